// Where a batch writes each image's result: DIR/NAME.spectrum.png for an
// input NAME.EXT, whatever folder the input is in; each character of NAME
// that Windows refuses in names (" < > | ? * :) becomes _.
#pragma once

#include <string>

std::string BatchOutputPath(const std::string& input, const std::string& outDir);

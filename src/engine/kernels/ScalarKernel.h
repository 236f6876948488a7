// The scalar kernel: the plain steps, one line at a time, on the calling
// thread. A build without vector kernels runs it; the vector kernels give
// its floats bit for bit.
#pragma once

#include "engine/kernels/LineKernel.h"

const LineKernel& ScalarLineKernel();

// The image sizes the speed targets are stated for.
#pragma once

struct BenchSize {
  int width, height;
};

constexpr BenchSize BenchSizes[] = {
    {1024, 1024}, {1920, 1080}, {3000, 2000}, {6000, 4000}, {4001, 3001},
};

#include "ui/PreviewPixelMap.h"

#include <cstring>

namespace {

// The proxy is always 8-bit, so the deep modes are shown as their 8-bit kin.
int32 ProxyImageMode(int16 hostMode) {
  if (hostMode == 10) return 1;
  if (hostMode == 11) return 3;
  return hostMode;
}

}  // namespace

bool BuildPreviewPixelMap(const InstanceData* instance, PSPixelMap* map, PSPixelMask* mask) {
  std::memset(map, 0, sizeof *map);
  std::memset(mask, 0, sizeof *mask);
  const FilterRecord* record = instance->filterRecord;
  const int32 width = instance->proxyRect.right - instance->proxyRect.left;
  const int32 height = instance->proxyRect.bottom - instance->proxyRect.top;
  if (record == nullptr || instance->proxyPixels == nullptr || width <= 0 || height <= 0)
    return false;
  const int32 samples = record->planes + (instance->hasTransparency != 0 ? 1 : 0);
  // Without a sample per pixel there is no image, and the transparency mask
  // would start before the buffer.
  if (samples <= 0) return false;

  map->version = 1;
  map->bounds = VRect{0, 0, height, width};
  map->imageMode = ProxyImageMode(record->imageMode);
  map->rowBytes = samples * width;
  map->colBytes = samples;
  map->planeBytes = 1;
  map->baseAddr = instance->proxyPixels;

  if (record->isFloating) {
    if (instance->proxyMask == nullptr) return true;
    mask->maskData = instance->proxyMask;
    mask->rowBytes = width;
    mask->colBytes = 1;
  } else if (record->inLayerPlanes != 0 && record->inTransparencyMask != 0) {
    mask->maskData = instance->proxyPixels + samples - 1;
    mask->rowBytes = samples * width;
    mask->colBytes = samples;
  } else {
    return true;
  }
  map->masks = mask;
  return true;
}

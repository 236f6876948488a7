/*
 * Describes the instance's interleaved 8-bit proxy as a pixel map, with a mask taken from a
 * separate buffer or from the last sample of each pixel. BuildPreviewPixels starts from that map
 * and, for gray on a host that draws it wrong, points it at an allocated RGB copy. The map holds
 * bare pointers to these buffers, so ReleasePreviewPixels may only follow the drawing.
 */
#include "ui/PreviewPixelMap.h"

#include <cstring>

#include "engine/memory/EngineMemory.h"

namespace {

// The proxy is always 8-bit, so the deep modes are shown as their 8-bit kin.
int32 ProxyImageMode(int16 hostMode) {
  if (hostMode == 10) return 1;
  if (hostMode == 11) return 3;
  return hostMode;
}

}  // namespace

bool BuildPreviewPixelMap(const InstanceData* instance, PSPixelMap* map, PSPixelMask* mask) {
  // Cleared before the first return, so that a map without a mask has null in masks.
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
  // VRect runs top, left, bottom, right, so right is the width and bottom the height, as
  // BuildPreviewPixels reads them back.
  map->bounds = VRect{0, 0, height, width};
  map->imageMode = ProxyImageMode(record->imageMode);
  // Rows carry no padding: 10 pixels of gray with transparency have 2 samples each and take 20
  // bytes.
  map->rowBytes = samples * width;
  map->colBytes = samples;
  map->planeBytes = 1;
  map->baseAddr = instance->proxyPixels;

  if (record->isFloating) {
    // A floating selection has its mask in a buffer of its own, one byte per pixel; without that
    // buffer the image is drawn unmasked.
    if (instance->proxyMask == nullptr) return true;
    mask->maskData = instance->proxyMask;
    mask->rowBytes = width;
    mask->colBytes = 1;
  } else if (record->inLayerPlanes != 0 && record->inTransparencyMask != 0) {
    // With 4 samples the mask starts at byte 3 and steps by 4, sharing the rows of the image.
    mask->maskData = instance->proxyPixels + samples - 1;
    mask->rowBytes = samples * width;
    mask->colBytes = samples;
  } else {
    return true;
  }
  // The map points at the caller's mask structure, so a copy of a built PreviewPixels would still
  // refer to the original's mask.
  map->masks = mask;
  return true;
}

bool HostDrawsGrayWrong(OSType hostSig) {
  // 'GIMP' as a four-character code, and the same bytes read the other way.
  return hostSig == 0x47494D50u || hostSig == 0x504D4947u;
}

bool BuildPreviewPixels(const InstanceData* instance, PreviewPixels* pixels) {
  pixels->widened = nullptr;
  if (!BuildPreviewPixelMap(instance, &pixels->map, &pixels->mask)) return false;
  PSPixelMap& map = pixels->map;
  if (map.imageMode != 1 || !HostDrawsGrayWrong(instance->filterRecord->hostSig)) return true;
  const int32 width = map.bounds.right;
  const int32 height = map.bounds.bottom;
  const int32 samples = map.colBytes;
  // The last of several samples is the one a transparency mask reads.
  const int32 widenedBytes = samples > 1 ? 4 : 3;
  auto* widened = static_cast<unsigned char*>(
      EngineAllocate(uint64_t(width) * uint64_t(height), size_t(widenedBytes)));
  if (widened == nullptr) return true;
  const auto* from = static_cast<const unsigned char*>(map.baseAddr);
  unsigned char* to = widened;
  for (int32 i = 0; i < width * height; ++i, from += samples, to += widenedBytes) {
    // Gray 90 with transparency 255 becomes 90, 90, 90, 255; without a second sample it is just
    // 90, 90, 90.
    to[0] = to[1] = to[2] = from[0];
    if (widenedBytes == 4) to[3] = from[samples - 1];
  }
  // A mask in its own buffer keeps its address and strides, as widening changes only the proxy's
  // samples.
  const bool maskInPixels = map.masks != nullptr && pixels->mask.maskData != instance->proxyMask;
  map.imageMode = 3;
  map.rowBytes = widenedBytes * width;
  map.colBytes = widenedBytes;
  map.baseAddr = widened;
  if (maskInPixels) {
    pixels->mask.maskData = widened + 3;
    pixels->mask.rowBytes = 4 * width;
    pixels->mask.colBytes = 4;
  }
  pixels->widened = widened;
  return true;
}

void ReleasePreviewPixels(PreviewPixels* pixels) {
  EngineFree(pixels->widened);
  // Cleared so that a second release does not free the copy twice.
  pixels->widened = nullptr;
}

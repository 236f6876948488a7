#include <cstdint>

#include "engine/memory/EngineMemory.h"
#include "preview/PreviewComposition.h"
#include "preview/PreviewNumbers.h"

namespace {

// Each factor comes from 16-bit fields (at most 65536), so the product of
// three is exact in 64 bits. The buffers are indexed with 32-bit offsets in
// the plug-in's own build, so every build refuses what those cannot reach.
unsigned char* AllocateBytes(int64 a, int64 b, int64 c) {
  if (a < 0 || b < 0 || c < 0) return nullptr;
  const int64 size = a * b * c;
  if (size > INT32_MAX) return nullptr;
  // A zero-sized buffer still counts as present. The engine's heap, so that
  // test builds count these blocks and fail them with the render's.
  return static_cast<unsigned char*>(EngineAllocate(uint64_t(size > 0 ? size : 1), 1));
}

void Release(unsigned char** buffer) {
  EngineFree(*buffer);
  *buffer = nullptr;
}

}  // namespace

OSErr AllocPreviewBuffers(InstanceData* instance) {
  const FilterRecord* record = instance->filterRecord;
  const int64 width = ProxyWidth(instance);
  const int64 height = ProxyHeight(instance);
  // A negative plane count would size the proxy below what a pixel needs.
  if (instance->proxyPixels == nullptr && record->planes >= 0)
    instance->proxyPixels = AllocateBytes(int64(record->planes) + 1, width, height);
  if (instance->proxyMask == nullptr) instance->proxyMask = AllocateBytes(1, width, height);
  if (instance->hasTransparency != 0 && instance->transparencyCopy == nullptr)
    instance->transparencyCopy = AllocateBytes(1, record->imageSize.h, record->imageSize.v);

  const bool complete = instance->proxyPixels != nullptr && instance->proxyMask != nullptr &&
                        (instance->hasTransparency == 0 || instance->transparencyCopy != nullptr);
  return complete ? noErr : memFullErr;
}

void FreePreviewBuffers(InstanceData* instance) {
  Release(&instance->proxyPixels);
  Release(&instance->proxyMask);
  Release(&instance->transparencyCopy);
}

#include <cstring>

#include "api/HostDelivery.h"
#include "api/HostRequest.h"
#include "api/ImageMode.h"
#include "preview/PreviewComposition.h"
#include "preview/PreviewNumbers.h"
#include "preview/PreviewSamples.h"

namespace {

// A failed request leaves the host's pointers undefined; clearing them is how
// the composition later knows that nothing was delivered. Buffers whose rows
// are shorter than the image's count as not delivered: the copy and the
// composition read whole rows.
OSErr Deliver(InstanceData* instance, int buffers) {
  FilterRecord* record = instance->filterRecord;
  OSErr result =
      record->advanceState != nullptr ? record->advanceState() : OSErr(userCanceledErr);
  if (result == noErr && !DeliveryHolds(*record, WholeImage(*record), buffers))
    result = filterBadParameters;
  SetResultWord(instance, result);
  if (result != noErr) {
    record->inData = nullptr;
    record->outData = nullptr;
    record->maskData = nullptr;
  }
  return result;
}

void RequestWholeImage(FilterRecord* record) { RequestArea(record, WholeImage(*record)); }

void CentreView(InstanceData* instance) {
  const Rect& area = instance->filterRecord->filterRect;
  instance->centreRow = double(area.top + Halved(int(area.bottom) - int(area.top)));
  instance->centreColumn = double(area.left + Halved(int(area.right) - int(area.left)));
  instance->zoomLevel = 1;
}

// The transparency plane follows the colour planes, so it is the last sample
// of each pixel once planes counts it.
void CopyTransparency(InstanceData* instance) {
  const FilterRecord* record = instance->filterRecord;
  const int b = BytesPerSample(record->imageMode);
  const int planes = record->planes;
  unsigned char* copy = instance->transparencyCopy;
  for (int r = 0; r < record->imageSize.v; ++r)
    for (int c = 0; c < record->imageSize.h; ++c) {
      const unsigned sample =
          ReadSample(record->inData, record->inRowBytes, planes, b, r, c, planes - 1);
      *copy++ = b == 1 ? static_cast<unsigned char>(sample) : EightBitOf16(sample);
    }
}

void StageTransparency(InstanceData* instance) {
  FilterRecord* record = instance->filterRecord;
  const size_t pixels = size_t(record->imageSize.v > 0 ? record->imageSize.v : 0) *
                        size_t(record->imageSize.h > 0 ? record->imageSize.h : 0);
  record->planes = int16(record->planes + 1);
  record->inHiPlane = int16(record->planes - 1);
  if (Deliver(instance, DeliveredInput) == noErr && record->inData != nullptr)
    CopyTransparency(instance);
  else
    std::memset(instance->transparencyCopy, 0, pixels);  // unknown: shown as transparent
  record->planes = int16(record->planes - 1);
  record->inHiPlane = int16(record->planes - 1);
}

}  // namespace

OSErr InitPreview(InstanceData* instance) {
  RequestWholeImage(instance->filterRecord);
  CentreView(instance);
  // Without its buffer there is nothing to copy into; the composition refuses
  // to run without it, so the extra request would serve nothing.
  if (instance->hasTransparency != 0 && instance->transparencyCopy != nullptr)
    StageTransparency(instance);
  const FilterRecord* record = instance->filterRecord;
  return Deliver(instance, DeliveredInput | DeliveredOutput |
                               (record->haveMask ? DeliveredMask : 0));
}

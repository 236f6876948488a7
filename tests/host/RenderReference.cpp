#include "RenderReference.h"

#include "engine/MagnitudeRender.h"

std::vector<uint8_t> ReferenceSpectrum(const std::vector<uint8_t>& samples, int width, int height,
                                       int planes, int16 imageMode, int16 brightness) {
  std::vector<uint8_t> in = samples, out = samples;
  int bytes = imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1;
  Parameters block{brightness};
  char* master = reinterpret_cast<char*>(&block);
  FilterRecord record{};
  record.parameters = &master;
  record.imageMode = imageMode;
  record.planes = int16(planes);
  record.imageSize = Point{int16(height), int16(width)};
  record.filterRect = record.inRect = record.outRect = Rect{0, 0, int16(height), int16(width)};
  record.inHiPlane = record.outHiPlane = int16(planes - 1);
  record.inData = in.data();
  record.outData = out.data();
  record.inRowBytes = record.outRowBytes = width * planes * bytes;
  int16 result = 0;
  InstanceData instance{};
  instance.result = &result;
  instance.filterRecord = &record;
  instance.workRect = record.filterRect;
  RenderSpectrum(&instance);
  if (result != noErr) out.clear();
  return out;
}

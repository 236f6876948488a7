#include "BenchHost.h"

#include <chrono>
#include <random>

#include "engine/MagnitudeRender.h"

BenchHost* BenchHost::current = nullptr;

double Seconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

BenchHost::BenchHost(int width, int height, int planes, int16 imageMode) {
  const int bytes = imageMode == plugInModeGray16 || imageMode == plugInModeRGB48 ? 2 : 1;
  const int rowBytes = width * planes * bytes;
  in.resize(size_t(rowBytes) * height);
  out.resize(in.size());
  std::mt19937 random(12345);
  for (unsigned char& b : in) b = static_cast<unsigned char>(random() >> 24);
  master = reinterpret_cast<char*>(&parameters);
  record.parameters = &master;
  record.planes = int16(planes);
  record.imageMode = imageMode;
  record.inData = in.data();
  record.outData = out.data();
  record.inRowBytes = rowBytes;
  record.outRowBytes = rowBytes;
  record.inColumnBytes = planes * bytes;
  record.outColumnBytes = planes * bytes;
  record.abortProc = &BenchHost::Abort;
  instance.result = &result;
  instance.filterRecord = &record;
  instance.workRect = Rect{0, 0, int16(height), int16(width)};
}

int16 BenchHost::Render() {
  current = this;
  polls.clear();
  startSeconds = Seconds();
  RenderSpectrum(&instance);
  current = nullptr;
  return result;
}

Boolean PSAPI BenchHost::Abort() {
  BenchHost* host = current;
  if (host == nullptr) return false;
  const double now = Seconds() - host->startSeconds;
  if (host->recordPolls) host->polls.push_back(now);
  return false;
}

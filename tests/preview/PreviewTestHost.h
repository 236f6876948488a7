// A small host for the preview tests: a FilterRecord over whole-image buffers
// built by the test, delivered through an advanceState callback, and a
// renderer that renders through the host layer's render, as the dialog's.
#pragma once

#include <cstring>
#include <vector>

#include "api/InstanceData.h"
#include "preview/PreviewComposition.h"

// Compares edge by edge, so that a failure names the edge.
void ExpectRect(const Rect& actual, const Rect& expected);

struct TestImage {
  int rows = 0, columns = 0, planes = 1, bytesPerSample = 1;
  int32 rowBytes = 0;  // wider than the pixels, to catch strides taken for widths
  std::vector<unsigned char> bytes;

  void Reset(int r, int c, int p, int b) {
    rows = r, columns = c, planes = p, bytesPerSample = b;
    rowBytes = c * p * b + 3;
    bytes.assign(size_t(rowBytes) * size_t(r > 0 ? r : 0), 0);
  }
  unsigned char* At(int r, int c, int p) {
    return bytes.data() + size_t(r) * size_t(rowBytes) + (size_t(c) * planes + p) * bytesPerSample;
  }
  void Set(int r, int c, int p, unsigned value) {
    if (bytesPerSample == 1) {
      *At(r, c, p) = static_cast<unsigned char>(value);
    } else {
      const uint16 v = static_cast<uint16>(value);
      std::memcpy(At(r, c, p), &v, 2);
    }
  }
  unsigned Get(int r, int c, int p) {
    if (bytesPerSample == 1) return *At(r, c, p);
    uint16 v;
    std::memcpy(&v, At(r, c, p), 2);
    return v;
  }
  void Fill(unsigned value) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        for (int p = 0; p < planes; ++p) Set(r, c, p, value);
  }
};

class PreviewTestHost {
 public:
  FilterRecord record{};
  InstanceData instance{};
  PreviewRenderer renderer{};
  int16 resultWord = 0;
  Parameters parameters{DefaultBrightness};
  char* parameterMaster = reinterpret_cast<char*>(&parameters);

  TestImage in, out, transparentIn;  // transparentIn: delivered while planes is raised
  std::vector<unsigned char> mask;
  int32 maskRowBytes = 0;

  // Results of the successive advanceState calls; calls beyond the list succeed.
  std::vector<OSErr> advanceResults;
  std::vector<int16> planesSeen, inHiPlaneSeen, outHiPlaneSeen, resultWordSeen;
  bool abortAnswer = false;
  int abortCalls = 0;
  void (*onAbortPoll)(PreviewTestHost*) = nullptr;

  PreviewTestHost();
  ~PreviewTestHost();
  PreviewTestHost(const PreviewTestHost&) = delete;
  PreviewTestHost& operator=(const PreviewTestHost&) = delete;

  // An image of the given size with all planes requested at its full extent.
  void SetImage(int rows, int columns, int planes, int16 imageMode);
  void SetMask(unsigned value);
  void SetProxy(int width, int height);
  void SetView(int16 zoom, double centreRow, double centreColumn);
  // Allocates the preview buffers and has InitPreview stage the image;
  // returns what InitPreview returned.
  OSErr Stage();

  unsigned char Pixel(int y, int x, int byte) const;
  unsigned char Mask(int y, int x) const;
  int ProxyBytesPerPixel() const;
  int ProxyWidth() const { return instance.proxyRect.right - instance.proxyRect.left; }
  int ProxyHeight() const { return instance.proxyRect.bottom - instance.proxyRect.top; }

  static PreviewTestHost* current;
};

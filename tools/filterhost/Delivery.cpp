// advanceState: the buffers a host delivers for the plug-in's request, and
// the way the output comes back into the image.
#include <algorithm>
#include <cstring>
#include <new>

#include "FilterHost.h"

namespace {

// The part of an image the plug-in asks for. The bottom and right edges are exclusive, but hiPlane
// is inclusive, so planes 0 to 2 are three planes.
struct Request {
  Rect rect;
  int16 loPlane;
  int16 hiPlane;
};

bool Empty(const Rect& r) { return r.top >= r.bottom || r.left >= r.right; }

bool Valid(const Request& q, int planes) {
  if (q.rect.top > q.rect.bottom || q.rect.left > q.rect.right) return false;
  // An empty rectangle asks for nothing, so its plane numbers are not looked at.
  return Empty(q.rect) || (q.loPlane >= 0 && q.loPlane <= q.hiPlane && q.hiPlane < planes);
}

// Tells whether the buffer already holds this request and can be kept. An empty buffer never
// matches, which also covers a delivery that ran out of memory.
bool Same(const Delivery& d, const Request& q) {
  return std::memcmp(&d.rect, &q.rect, sizeof(Rect)) == 0 && d.loPlane == q.loPlane &&
         d.hiPlane == q.hiPlane && !d.buffer.empty();
}

// Sample of plane p at (y, x) or, outside the image, the padding: a value
// from 0 to 255, or the nearest edge pixel for any negative padding.
void CopyPixel(const Image& image, int y, int x, const Request& q, int16 padding, uint8_t* out) {
  int bytes = image.BytesPerSample();
  bool inside = y >= 0 && y < image.height && x >= 0 && x < image.width;
  if (!inside && padding >= 0) {
    for (int p = q.loPlane; p <= q.hiPlane; ++p, out += bytes) {
      // In 16 bits white is 32768, so the padding is scaled: 255 gives 32768 and 128 gives 16448.
      if (bytes == 1) *out = uint8_t(padding);
      else *reinterpret_cast<uint16_t*>(out) = uint16_t((padding * 32768 + 127) / 255);
    }
    return;
  }
  // Pixels inside the image pass through unchanged; outside, column -3 becomes 0 and column width
  // + 2 becomes width - 1.
  y = std::clamp(y, 0, image.height - 1);
  x = std::clamp(x, 0, image.width - 1);
  // Samples are interleaved, so the requested planes of a pixel are adjacent and one copy takes
  // them all.
  const uint8_t* in = image.Row(y) + (size_t(x) * image.Planes() + q.loPlane) * bytes;
  std::memcpy(out, in, size_t(q.hiPlane - q.loPlane + 1) * bytes);
}

// One row of the request: the part inside the image in one copy when the
// request takes every plane, the rest (padding, single planes) pixel by pixel.
void CopyRow(const Image& image, int y, const Request& q, int16 padding, uint8_t* out, size_t pixelBytes) {
  bool whole = q.loPlane == 0 && q.hiPlane == image.Planes() - 1 && y >= 0 && y < image.height;
  // For a request of -2 to 103 on an image 100 wide, columns 0 to 99 go in one copy and the five
  // others singly. When a row can't be copied whole, both limits sit at the right edge, which x
  // never reaches inside the loop.
  int insideFrom = whole ? std::clamp<int>(q.rect.left, 0, image.width) : q.rect.right;
  int insideTo = whole ? std::clamp<int>(q.rect.right, 0, image.width) : q.rect.right;
  for (int x = q.rect.left; x < q.rect.right;) {
    // The second condition matters for a request that starts just past the image, say at column
    // 100 of 100: both limits are then 100, and an empty copy would leave x where it is for ever.
    if (x == insideFrom && insideFrom < insideTo) {
      size_t bytes = size_t(insideTo - x) * pixelBytes;
      std::memcpy(out, image.Row(y) + size_t(x) * pixelBytes, bytes);
      out += bytes;
      x = insideTo;
      continue;
    }
    CopyPixel(image, y, x, q, padding, out);
    out += pixelBytes;
    ++x;
  }
}

// Fills d with the request's pixels of image; false when memory runs out.
bool Deliver(Delivery& d, const Image& image, const Request& q, int16 padding) {
  d.rect = q.rect;
  d.loPlane = q.loPlane;
  d.hiPlane = q.hiPlane;
  d.buffer.clear();
  if (Empty(q.rect)) return true;
  size_t pixelBytes = size_t(q.hiPlane - q.loPlane + 1) * image.BytesPerSample();
  size_t rowBytes = size_t(q.rect.right - q.rect.left) * pixelBytes;
  try {
    d.buffer.resize(rowBytes * size_t(q.rect.bottom - q.rect.top));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = q.rect.top; y < q.rect.bottom; ++y)
    CopyRow(image, y, q, padding, d.buffer.data() + size_t(y - q.rect.top) * rowBytes, pixelBytes);
  return true;
}

// Without a mask the buffer stays empty and the plug-in gets a null pointer. With one, the buffer
// starts as zeros and only the part inside the image is filled, so everything outside counts as
// unselected.
bool DeliverMask(Delivery& d, const FilterHost& host, const Rect& rect) {
  d.rect = rect;
  d.buffer.clear();
  if (Empty(rect) || host.settings.mask.empty()) return true;
  const Image& image = host.source;
  size_t width = size_t(rect.right - rect.left);
  try {
    d.buffer.assign(width * size_t(rect.bottom - rect.top), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, image.height); ++y) {
    for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, image.width); ++x)
      d.buffer[size_t(y - rect.top) * width + size_t(x - rect.left)] =
          host.settings.mask[size_t(y) * image.width + x];
  }
  return true;
}

// Hands out the buffer itself, not a copy, so the pointer holds only until the next delivery
// refills the buffer. Rows are packed without gaps.
void Publish(const Delivery& d, int bytesPerSample, void*& data, int32& rowBytes) {
  data = d.buffer.empty() ? nullptr : const_cast<uint8_t*>(d.buffer.data());
  int width = d.rect.right - d.rect.left;
  rowBytes = d.buffer.empty() ? 0 : int32(width * (d.hiPlane - d.loPlane + 1) * bytesPerSample);
}

}  // namespace

// Answers one request of the plug-in: it takes back the previous output, checks the new
// rectangles, fills the buffers and puts their addresses into the record.
OSErr PSAPI HostAdvanceState() {
  FilterHost& host = *CurrentHost();
  FilterRecord& r = host.record;
  // Must come first. The delivery below may overwrite the buffer with the plug-in's samples, and a
  // new output rectangle is filled from the result, which has to contain them by then. A request
  // that is refused afterwards has still had its earlier output stored.
  if (host.outPending) CommitOutput(host);
  Request in{r.inRect, r.inLoPlane, r.inHiPlane};
  Request out{r.outRect, r.outLoPlane, r.outHiPlane};
  int planes = host.source.Planes();
  if (!Valid(in, planes) || !Valid(out, planes) || r.maskRect.top > r.maskRect.bottom ||
      r.maskRect.left > r.maskRect.right)
    return filterBadParameters;
  // This host delivers at full resolution only; 0 is what old plug-ins leave.
  if ((r.inputRate != FixedOne && r.inputRate != 0) || (r.maskRate != FixedOne && r.maskRate != 0))
    return filterBadParameters;
  // Input comes from the untouched source, output from the result so far, so the plug-in finds its
  // earlier work where output areas overlap. A repeated output request keeps the buffer as the
  // plug-in left it. The mask is refilled on each call.
  bool delivered = (Same(host.in, in) || Deliver(host.in, host.source, in, r.inputPadding)) &&
                   (Same(host.out, out) || Deliver(host.out, host.result, out, r.outputPadding)) &&
                   DeliverMask(host.mask, host, r.maskRect);
  if (!delivered) return memFullErr;
  int bytes = host.source.BytesPerSample();
  Publish(host.in, bytes, r.inData, r.inRowBytes);
  Publish(host.out, bytes, r.outData, r.outRowBytes);
  // Publish multiplies by the number of planes; equal plane numbers make that one.
  host.mask.loPlane = host.mask.hiPlane = 0;
  Publish(host.mask, 1, r.maskData, r.maskRowBytes);
  // From here the plug-in may write to the output buffer; the flag makes the next commit collect
  // it.
  host.outPending = !host.out.buffer.empty();
  return noErr;
}

bool RequestPending(const FilterRecord& r) {
  return !Empty(r.inRect) || !Empty(r.outRect) || !Empty(r.maskRect);
}

namespace {

// The blend of a masked filter: the mask's share of the filtered sample.
uint32_t Blend(uint32_t original, uint32_t filtered, uint32_t mask) {
  // Signed, because a filter may darken a sample: 100 filtered to 50 gives a difference of -50.
  int64_t difference = int64_t(filtered) - int64_t(original);
  int64_t scaled = difference * int64_t(mask);
  // Rounds by magnitude, so that brightening and darkening behave alike. With the mask at 128 the
  // -50 becomes -6400 and then -25, giving 75. A mask of 0 returns the original.
  int64_t rounded = scaled >= 0 ? (scaled + 127) / 255 : -((-scaled + 127) / 255);
  return uint32_t(int64_t(original) + rounded);
}

uint32_t Sample(const uint8_t* p, int bytes) {
  return bytes == 1 ? *p : *reinterpret_cast<const uint16_t*>(p);
}

void StoreSample(uint8_t* p, int bytes, uint32_t value) {
  // Limits the value to the top of the range, which is 32768 and not 65535 in 16 bits: a plug-in
  // that writes 40000 gets 32768 stored.
  if (bytes == 1) *p = uint8_t(std::min<uint32_t>(value, 255));
  else *reinterpret_cast<uint16_t*>(p) = uint16_t(std::min<uint32_t>(value, 32768));
}

}  // namespace

// Copies the delivered output into the result, clipped to the filter rectangle and the image and
// weighted by the mask. Padding the plug-in wrote to is thereby dropped.
void CommitOutput(FilterHost& host) {
  // Cleared before anything else, so one delivery is not committed a second time.
  host.outPending = false;
  const Delivery& d = host.out;
  if (d.buffer.empty()) return;
  const Rect& f = host.record.filterRect;
  Image& image = host.result;
  int bytes = image.BytesPerSample();
  int width = d.rect.right - d.rect.left;
  size_t pixelBytes = size_t(d.hiPlane - d.loPlane + 1) * bytes;
  // A delivery from row -4 with a filter rectangle from row 10 starts at 10. If the areas don't
  // meet, the loops don't run.
  int top = std::max({int(d.rect.top), int(f.top), 0});
  int bottom = std::min({int(d.rect.bottom), int(f.bottom), image.height});
  int left = std::max({int(d.rect.left), int(f.left), 0});
  int right = std::min({int(d.rect.right), int(f.right), image.width});
  bool masked = !host.settings.mask.empty();
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // The buffer is addressed relative to the delivered rectangle, the images by their own
      // coordinates.
      const uint8_t* from = d.buffer.data() + (size_t(y - d.rect.top) * width + (x - d.rect.left)) * pixelBytes;
      size_t at = (size_t(x) * image.Planes() + d.loPlane) * bytes;
      uint8_t* to = image.Row(y) + at;
      // Blending starts from the source, not from the result; otherwise a pixel committed twice
      // would have the mask applied twice.
      const uint8_t* original = host.source.Row(y) + at;
      uint32_t m = masked ? host.settings.mask[size_t(y) * image.width + x] : 255;
      for (int p = 0; p <= d.hiPlane - d.loPlane; ++p) {
        uint32_t value = Sample(from + p * bytes, bytes);
        if (m != 255) value = Blend(Sample(original + p * bytes, bytes), value, m);
        StoreSample(to + p * bytes, bytes, value);
      }
    }
  }
}

#include "engine/render/VectorRender.h"

#include <atomic>

#include "engine/render/SpectrumRender.h"
#include "engine/render/VectorColourPlane.h"
#include "engine/kernels/VectorSampleSteps.h"
#include "engine/threads/WorkerPool.h"

namespace {

unsigned char* PlaneSamples(const RenderWorkspace& workspace, const SampleLayout& layout, int p) {
  return workspace.samples +
         size_t(p) * size_t(workspace.pixels) * size_t(layout.bytesPerSample);
}

// Rows of outData in bands that the threads take in turn: a worker that is
// not up yet takes none, and every row is written once.
constexpr int32_t BandRows = 16;

struct PackedWrite {
  const SampleLayout* layout;
  const unsigned char* const* packed;
  int packedCount;
  std::atomic<int32_t> next;
};

void WritePackedBands(void* context, int) {
  PackedWrite* write = static_cast<PackedWrite*>(context);
  const int32_t height = write->layout->height;
  for (;;) {
    const int32_t first = write->next.fetch_add(BandRows, std::memory_order_relaxed);
    if (first >= height) return;
    const int32_t count = height - first < BandRows ? height - first : BandRows;
    WritePackedRows(*write->layout, write->packed, write->packedCount, first, count);
  }
}

void WritePacked(const SampleLayout& layout, const unsigned char* const* packed, int packedCount,
                 WorkerPool* pool) {
  PackedWrite write{&layout, packed, packedCount, {0}};
  if (pool == nullptr) {
    WritePackedBands(&write, 0);
    return;
  }
  pool->Run(&WritePackedBands, &write);
}

// The plans go however the render ends.
struct PlansHeld {
  PlanePassPlans held{};
  PlansHeld() = default;
  PlansHeld(const PlansHeld&) = delete;
  PlansHeld& operator=(const PlansHeld&) = delete;
  ~PlansHeld() { ReleasePlanePassPlans(&held); }
};

}  // namespace

RenderStatus RenderWithLanes(const LineKernel& kernel, const SampleLayout& layout,
                             const RenderHooks& hooks, RenderWorkspace* workspace, int threads) {
  const int colour = layout.colourPlanes;
  const uint64_t pixels = uint64_t(layout.width) * uint64_t(layout.height);
  if (!FitRenderWorkspace(workspace, colour > 0 ? 1 : 0, pixels, colour * layout.bytesPerSample))
    return RenderNoMemory;
  WorkerPool* pool = nullptr;
  const int used = colour > 0 ? threads : 1;
  if (!FitWorkerPool(workspace, used, &pool)) return RenderNoMemory;
  // Every plane has the same rows and columns: their plans are made once.
  PlansHeld plans;
  if (colour > 0 && CreatePlanePassPlans(&plans.held, kernel, pool, layout.width,
                                         layout.height) != 0)
    return RenderNoMemory;
  for (int p = 0; p < colour; ++p) {
    RenderStatus status = TransformColourPlaneToSamples(
        kernel, plans.held, pool, layout, hooks, p, workspace->planes[0], workspace->imaginary,
        PlaneSamples(*workspace, layout, p));
    if (status != RenderDone) return status;
    // Done with the plans and the floats: they go before the last poll, so
    // that little work follows it (the interleaving copy, and the freeing
    // of the samples).
    if (p + 1 == colour) {
      ReleasePlanePassPlans(&plans.held);
      ReleaseFloatPlanes(workspace);
    }
    status = FinishColourPlane(layout, hooks, p);
    if (status != RenderDone) return status;
  }
  const unsigned char* packed[MaxPlaneBuffers];
  for (int p = 0; p < colour; ++p) packed[p] = PlaneSamples(*workspace, layout, p);
  // After the last poll: outData is written only here, by every thread.
  WritePacked(layout, packed, colour, pool);
  return RenderDone;
}

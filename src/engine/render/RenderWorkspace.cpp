/*
 * Keeps a render's buffers and worker pool between calls and replaces only what no longer matches.
 * Fitting first drops buffers of another size, then fills whatever is null or not yet counted, so
 * a partly released workspace is simply topped up. The pool has a separate lifetime: releasing
 * buffers carries it over, and only a different thread count or the full release ends it.
 */
#include "engine/render/RenderWorkspace.h"

#include <new>

#include "engine/memory/EngineMemory.h"
#include "engine/threads/WorkerPool.h"

namespace {

// Holding fewer planes than asked still fits, as the rest are added later; holding more does not,
// so the surplus is given back.
bool Fits(const RenderWorkspace& workspace, int planeCount, uint64_t pixels, int sampleBytes) {
  return workspace.pixels == pixels && workspace.sampleBytes == sampleBytes &&
         workspace.planeCount <= planeCount;
}

bool AllocateMissing(RenderWorkspace* workspace, int planeCount, uint64_t pixels, int sampleBytes) {
  workspace->pixels = pixels;
  workspace->sampleBytes = sampleBytes;
  for (int p = workspace->planeCount; p < planeCount; ++p) {
    workspace->planes[p] = static_cast<float*>(EngineAllocate(pixels, sizeof(float)));
    if (workspace->planes[p] == nullptr) return false;
    // Raised only after each success, so a release after a failure frees exactly the planes
    // obtained.
    workspace->planeCount = p + 1;
  }
  if (workspace->imaginary == nullptr)
    workspace->imaginary = static_cast<float*>(EngineAllocate(pixels, sizeof(float)));
  if (workspace->imaginary == nullptr) return false;
  if (sampleBytes > 0 && workspace->samples == nullptr)
    workspace->samples = static_cast<unsigned char*>(EngineAllocate(pixels, size_t(sampleBytes)));
  return sampleBytes == 0 || workspace->samples != nullptr;
}

void ReleaseWorkerPool(RenderWorkspace* workspace) {
  if (workspace->pool == nullptr) return;
  // The pool was built by placement new in an engine block, so its destructor must run explicitly
  // before the block is freed.
  workspace->pool->~WorkerPool();
  EngineFree(workspace->pool);
  workspace->pool = nullptr;
}

}  // namespace

bool FitRenderWorkspace(RenderWorkspace* workspace, int planeCount, uint64_t pixels,
                        int sampleBytes) {
  if (!Fits(*workspace, planeCount, pixels, sampleBytes)) ReleaseRenderBuffers(workspace);
  if (AllocateMissing(workspace, planeCount, pixels, sampleBytes)) return true;
  ReleaseRenderBuffers(workspace);
  return false;
}

bool FitWorkerPool(RenderWorkspace* workspace, int threads, WorkerPool** pool) {
  *pool = nullptr;
  if (threads <= 1) return true;
  if (workspace->pool != nullptr && workspace->pool->Asked() == threads) {
    *pool = workspace->pool;
    return true;
  }
  ReleaseWorkerPool(workspace);
  void* block = EngineAllocate(1, sizeof(WorkerPool));
  if (block == nullptr) return false;
  workspace->pool = new (block) WorkerPool(threads);
  *pool = workspace->pool;
  return true;
}

void ReleaseFloatPlanes(RenderWorkspace* workspace) {
  for (int p = 0; p < workspace->planeCount; ++p) EngineFree(workspace->planes[p]);
  workspace->planeCount = 0;
  EngineFree(workspace->imaginary);
  // Pixels and sampleBytes stay set, so the next fit of the same size keeps the samples and
  // allocates only the floats.
  workspace->imaginary = nullptr;
}

void ReleaseRenderBuffers(RenderWorkspace* workspace) {
  ReleaseFloatPlanes(workspace);
  EngineFree(workspace->samples);
  // Saved across the reset below, which would otherwise lose the only pointer to the pool.
  WorkerPool* pool = workspace->pool;
  *workspace = RenderWorkspace{};
  workspace->pool = pool;
}

void ReleaseRenderWorkspace(RenderWorkspace* workspace) {
  ReleaseRenderBuffers(workspace);
  ReleaseWorkerPool(workspace);
}

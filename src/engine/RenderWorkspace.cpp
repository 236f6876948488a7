/*
 * Keeps a render's buffers fitted to its size, reusing what is there. A fit first drops buffers of
 * the wrong size, then allocates only the missing ones, and a failure at any point empties the
 * workspace.
 */
#include "engine/RenderWorkspace.h"

#include "engine/EngineMemory.h"

namespace {

// Fewer planes than asked for still fit, since the missing ones are added later; more do not. A
// workspace left with its samples alone, after ReleaseFloatPlanes, therefore keeps them for the
// next render of the same size.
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
    // Counted only once allocated, so a release after a failure at plane 2 frees planes 0 and 1.
    workspace->planeCount = p + 1;
  }
  if (workspace->imaginary == nullptr)
    workspace->imaginary = static_cast<float*>(EngineAllocate(pixels, sizeof(float)));
  if (workspace->imaginary == nullptr) return false;
  if (sampleBytes > 0 && workspace->samples == nullptr)
    workspace->samples = static_cast<unsigned char*>(EngineAllocate(pixels, size_t(sampleBytes)));
  return sampleBytes == 0 || workspace->samples != nullptr;
}

}  // namespace

bool FitRenderWorkspace(RenderWorkspace* workspace, int planeCount, uint64_t pixels,
                        int sampleBytes) {
  if (!Fits(*workspace, planeCount, pixels, sampleBytes)) ReleaseRenderWorkspace(workspace);
  if (AllocateMissing(workspace, planeCount, pixels, sampleBytes)) return true;
  ReleaseRenderWorkspace(workspace);
  return false;
}

void ReleaseFloatPlanes(RenderWorkspace* workspace) {
  for (int p = 0; p < workspace->planeCount; ++p) EngineFree(workspace->planes[p]);
  workspace->planeCount = 0;
  EngineFree(workspace->imaginary);
  workspace->imaginary = nullptr;
}

void ReleaseRenderWorkspace(RenderWorkspace* workspace) {
  ReleaseFloatPlanes(workspace);
  EngineFree(workspace->samples);
  *workspace = RenderWorkspace{};
}

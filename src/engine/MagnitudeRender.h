// The filter's effect: each colour plane of workRect replaced by its centred
// two-dimensional magnitude spectrum.
#pragma once

#include "host/InstanceData.h"

// Renders workRect of inData into outData. The result word holds 0,
// userCanceledErr after a stop, or memFullErr when memory runs out; outData is
// written only once every colour plane is finished.
void RenderSpectrum(InstanceData* instance);

// A render that the dialog's stop poll stops keeps its buffers for the next
// render of the same size; this frees them. Called when the preview's own
// buffers go, at the latest when the dialog ends.
void ReleaseKeptRenderBuffers();

// Transforms the rows, then the columns, of a w x h plane pair (row-major);
// on 0 the planes are left transposed (w rows of h samples). 1: out of memory
// for a plan or a transposition; 2: stopped, with userCanceledErr in the
// result word. A pass over lines of one sample is the identity.
int Transform2D(InstanceData* instance, int centre, int inverse, int w, int h, float* re, float* im);

// 0: the plane now holds w rows of h floats; 1: out of memory, plane unchanged.
int TransposePlane(int w, int h, float* plane);

// Fills in column strides that the host left at 0 or below.
void DefaultColumnBytes(InstanceData* instance);

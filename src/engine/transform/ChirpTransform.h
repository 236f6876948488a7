// The transform of one line by its chirp plan: the plain steps, one line at a
// time, that the scalar kernel runs and that the vector kernels reproduce
// bit for bit in every lane.
#pragma once

#include "engine/transform/ChirpPlan.h"

// Replaces the first M samples of re and im (N floats each) by the transform:
// forward scaled by 1/N, inverse unscaled. Writes the plan's work block only.
void ChirpTransform(ChirpPlan* plan, int inverse, float* re, float* im);

// Transforms one line of plan->length samples; with centre set, the odd
// samples are negated before and after, which shifts the zero frequency to
// the middle.
void TransformLine(ChirpPlan* plan, int centre, int inverse, float* re, float* im);

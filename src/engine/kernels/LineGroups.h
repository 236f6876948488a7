// The group transforms of the vector kernels, one per instruction set.
#pragma once

#include "engine/transform/LanePlan.h"

// Entry points with one common signature, so that a caller can exchange them freely. The AVX2 and
// NEON ones run the same LineLanes steps, on eight and four lanes.
void TransformGroupSse2(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group);
void TransformGroupAvx2(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group);
void TransformGroupNeon(const ChirpPlan& plan, const LanePlan& lanePlan, LaneScratch* scratch,
                        int centre, int inverse, const LineGroup& group);

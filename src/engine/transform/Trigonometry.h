// Sine and cosine in double precision that come out the same in every build.
#pragma once

// The C libraries of the native and the Windows builds disagree in the last
// bits near the zeros of sine and cosine beyond the first octant (x87 reduces
// with its own pi). Reducing to |r| <= pi/4 here, exactly enough for angles
// below a few turns, leaves the libraries only the octant where they agree.
struct SineCosine {
  double sine;
  double cosine;
};

SineCosine SinCos(double angle);

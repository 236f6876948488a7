// The line transform with one line per register lane, written once over a
// small set of vector operations (the lane types of LineGroupsSse2.cpp and
// LineGroupsAvx2.cpp). Every lane runs
// exactly the scalar steps of ChirpTransform and TransformLine: the same
// products, sums and differences in the same order, only several lines at
// once. Butterflies of one stage are independent, so doing them in another
// order, or two stages in one sweep over memory, changes no bit.
// Include this only inside an anonymous namespace: each instruction set
// needs its own copy.

template <class S>
struct LineLanes {
  using V = typename S::V;
  static constexpr int L = S::Lanes;
  // Element j of the work line: its L real parts at j x W, its L imaginary
  // parts right after, so that one address serves both.
  static constexpr size_t W = 2 * L;
  // Stages of butterflies within blocks of this many elements run block by
  // block while the block stays in the first-level cache.
  static constexpr size_t BlockSpan = 2048 / L;
  static_assert(BlockSpan % (64 / L) == 0, "whole chunks per block");

  struct Tables {
    const float* twiddleRe;
    const float* twiddleIm;
    bool inverse;
  };

  static inline void Butterfly(V& ur, V& ui, V& xr, V& xi, V wr, V wi) {
    const V tr = S::Add(S::Mul(wr, xr), S::Mul(wi, xi));
    const V ti = S::Sub(S::Mul(wr, xi), S::Mul(wi, xr));
    xr = S::Sub(ur, tr);
    xi = S::Sub(ui, ti);
    ur = S::Add(ur, tr);
    ui = S::Add(ui, ti);
  }

  static inline void Twiddle(const Tables& t, size_t index, V* wr, V* wi) {
    *wr = S::Set1(t.twiddleRe[index]);
    const float im = t.inverse ? 0.0f - t.twiddleIm[index] : t.twiddleIm[index];
    *wi = S::Set1(im);
  }

  static inline void Pair(float* re, size_t at, size_t h, V wr, V wi) {
    float* a = re + at * W;
    float* ai = a + L;  // im is re + L
    V ur = S::Load(a), ui = S::Load(ai);
    V xr = S::Load(a + h * W), xi = S::Load(ai + h * W);
    Butterfly(ur, ui, xr, xi, wr, wi);
    S::Store(a, ur);
    S::Store(ai, ui);
    S::Store(a + h * W, xr);
    S::Store(ai + h * W, xi);
  }

  // One stage h over [0, len), len a multiple of 2h, in cache: the twiddles
  // are the outer loop, read once per stage.
  static void Radix2(float* re, size_t len, size_t h, const Tables& t) {
    V wr, wi;
    for (size_t k = 0; k < h; ++k) {
      Twiddle(t, h + k, &wr, &wi);
      for (size_t g = k; g < len; g += 2 * h) Pair(re, g, h, wr, wi);
    }
  }

  // Stages h and 2h on the four elements g + k + {0, 1, 2, 3} h.
  static inline void Quad(float* re, size_t at, size_t h, const V* w) {
    const size_t q = h * W;
    float* p = re + at * W;
    float* pi = p + L;  // im is re + L
    V ar = S::Load(p), ai = S::Load(pi);
    V br = S::Load(p + q), bi = S::Load(pi + q);
    V cr = S::Load(p + 2 * q), ci = S::Load(pi + 2 * q);
    V dr = S::Load(p + 3 * q), di = S::Load(pi + 3 * q);
    Butterfly(ar, ai, br, bi, w[0], w[1]);
    Butterfly(cr, ci, dr, di, w[0], w[1]);
    Butterfly(ar, ai, cr, ci, w[2], w[3]);
    Butterfly(br, bi, dr, di, w[4], w[5]);
    S::Store(p, ar);
    S::Store(pi, ai);
    S::Store(p + q, br);
    S::Store(pi + q, bi);
    S::Store(p + 2 * q, cr);
    S::Store(pi + 2 * q, ci);
    S::Store(p + 3 * q, dr);
    S::Store(pi + 3 * q, di);
  }

  static inline void QuadTwiddles(const Tables& t, size_t h, size_t k, V* w) {
    Twiddle(t, h + k, &w[0], &w[1]);
    Twiddle(t, 2 * h + k, &w[2], &w[3]);
    Twiddle(t, 3 * h + k, &w[4], &w[5]);
  }

  // Stages h and 2h in one sweep over [0, len), len a multiple of 4h, in
  // cache like Radix2.
  static void Radix4(float* re, size_t len, size_t h, const Tables& t) {
    V w[6];
    for (size_t k = 0; k < h; ++k) {
      QuadTwiddles(t, h, k, w);
      for (size_t g = k; g < len; g += 4 * h) Quad(re, g, h, w);
    }
  }

  // The stages from, 2 from, ... below to: two in one sweep where the lane
  // type has the registers for it, the odd one out first.
  template <class OneStage, class TwoStagesAtOnce>
  static void Schedule(size_t from, size_t to, OneStage one, TwoStagesAtOnce two) {
    size_t h = from;
    if (!S::TwoStages) {
      for (; h < to; h *= 2) one(h);
      return;
    }
    size_t count = 0;
    for (size_t s = from; s < to; s *= 2) ++count;
    if (count % 2 == 1) {
      one(h);
      h *= 2;
    }
    for (; h < to; h *= 4) two(h);
  }

  // Stages from, 2 from, ... below to, over [0, len).
  static void Stages(float* re, size_t len, size_t from, size_t to, const Tables& t) {
    Schedule(from, to, [&](size_t h) { Radix2(re, len, h, t); },
             [&](size_t h) { Radix4(re, len, h, t); });
  }

  // The stages h >= BlockSpan only ever combine elements that agree modulo
  // BlockSpan: they are b / BlockSpan point transforms over the elements
  // c + BlockSpan t. Done for Chunk neighbouring c at a time, all of them
  // run on a piece that stays in the first-level cache, instead of sweeping
  // the whole line once or twice per stage.
  static constexpr size_t Chunk = 64 / L;

  static void UpperRadix2(float* re, size_t b, size_t h, size_t c0, const Tables& t) {
    V wr, wi;
    for (size_t g = 0; g < b; g += 2 * h) {
      for (size_t u = 0; u < h; u += BlockSpan) {
        for (size_t k = u + c0; k < u + c0 + Chunk; ++k) {
          Twiddle(t, h + k, &wr, &wi);
          Pair(re, g + k, h, wr, wi);
        }
      }
    }
  }

  static void UpperRadix4(float* re, size_t b, size_t h, size_t c0, const Tables& t) {
    V w[6];
    for (size_t g = 0; g < b; g += 4 * h) {
      for (size_t u = 0; u < h; u += BlockSpan) {
        for (size_t k = u + c0; k < u + c0 + Chunk; ++k) {
          QuadTwiddles(t, h, k, w);
          Quad(re, g + k, h, w);
        }
      }
    }
  }

  static void UpperStages(float* re, size_t b, size_t last, const Tables& t) {
    for (size_t c0 = 0; c0 < BlockSpan; c0 += Chunk)
      Schedule(BlockSpan, last, [&](size_t h) { UpperRadix2(re, b, h, c0, t); },
               [&](size_t h) { UpperRadix4(re, b, h, c0, t); });
  }

  // The stages first <= h < last of a bit-reversed line of b elements.
  static void Fft(float* re, size_t b, size_t first, size_t last, const Tables& t) {
    if (b <= BlockSpan) {
      Stages(re, b, first, last, t);
      return;
    }
    const size_t lowerLast = last < BlockSpan ? last : BlockSpan;
    for (size_t base = 0; base < b; base += BlockSpan)
      Stages(re + base * W, BlockSpan, first, lowerLast, t);
    if (last > BlockSpan) UpperStages(re, b, last, t);
  }

  // Element j of every line of the group into v[0..count), lanes past the
  // group's lines zero.
  static void Gather(const LineGroup& g, const float* base, int32_t j, int count, V* v) {
    if (g.lines == L && g.lineStride == 1) {
      for (int t = 0; t < count; ++t) v[t] = S::Load(base + (j + t) * g.elementStride);
      return;
    }
    if (g.lines == L && g.elementStride == 1 && count == 4) {
      S::LoadTransposed(base + j, g.lineStride, v);
      return;
    }
    for (int t = 0; t < count; ++t) {
      float lanes[L];
      for (int l = 0; l < L; ++l)
        lanes[l] = l < g.lines ? base[(j + t) * g.elementStride + l * g.lineStride] : 0.0f;
      v[t] = S::Load(lanes);
    }
  }

  static void Scatter(const LineGroup& g, float* base, int32_t j, int count, const V* v) {
    if (g.lines == L && g.lineStride == 1) {
      for (int t = 0; t < count; ++t) S::Store(base + (j + t) * g.elementStride, v[t]);
      return;
    }
    if (g.lines == L && g.elementStride == 1 && count == 4) {
      S::StoreTransposed(base + j, g.lineStride, v);
      return;
    }
    for (int t = 0; t < count; ++t) {
      float lanes[L];
      S::Store(lanes, v[t]);
      for (int l = 0; l < g.lines; ++l) base[(j + t) * g.elementStride + l * g.lineStride] = lanes[l];
    }
  }

  static inline V Negated(V x) { return S::Sub(S::Zero(), x); }

  // The first stage of the forward transform pairs every element below b/2,
  // now at an even place, with padding (+0) at the odd place after it: its
  // twiddled partner is the constant t below, and the pair becomes
  // (v + t, v - t), the full butterfly's values bit for bit.
  struct FirstStage {
    V tr, ti;
  };

  static FirstStage FirstStageOf(const LanePlan& lp) {
    V wr, wi;
    Twiddle(Tables{lp.twiddleRe, lp.twiddleIm, false}, 1, &wr, &wi);
    const V zero = S::Zero();
    return FirstStage{S::Add(S::Mul(wr, zero), S::Mul(wi, zero)),
                      S::Sub(S::Mul(wr, zero), S::Mul(wi, zero))};
  }

  static inline void StoreFirstStage(const FirstStage& f, float* wr, float* wi, size_t at, V re,
                                     V im) {
    S::Store(wr + at, S::Add(re, f.tr));
    S::Store(wi + at, S::Add(im, f.ti));
    S::Store(wr + at + W, S::Sub(re, f.tr));
    S::Store(wi + at + W, S::Sub(im, f.ti));
  }

  // Centred and chirped elements j0 .. j0 + count - 1 of four, stored where
  // the bit-reversal permutation puts them, through the first stage; the
  // rest of the four, padding, become zeros there.
  static inline void ChirpIn(const ChirpPlan& p, const FirstStage& f, float* wr, float* wi,
                             int centre, int inverse, const LineGroup& g, int32_t j0, int count) {
    V xr[4], xi[4];
    Gather(g, g.re, j0, count, xr);
    if (g.imaginaryZero) {
      for (int t = 0; t < count; ++t) xi[t] = S::Zero();
    } else {
      Gather(g, g.im, j0, count, xi);
    }
    for (int t = 0; t < count; ++t) {
      const int32_t j = j0 + t;
      if (centre && (j & 1)) {
        xr[t] = Negated(xr[t]);
        xi[t] = Negated(xi[t]);
      }
      const V cr = S::Set1(p.chirpRe[j]);
      const V ci = S::Set1(inverse ? 0.0f - p.chirpIm[j] : p.chirpIm[j]);
      const size_t at = size_t(p.fft.bitReverse[j]) * W;
      StoreFirstStage(f, wr, wi, at, S::Sub(S::Mul(xr[t], cr), S::Mul(xi[t], ci)),
                      S::Add(S::Mul(xr[t], ci), S::Mul(xi[t], cr)));
    }
    // Short lines (b = 4) have fewer than four elements below b/2.
    const int32_t end = p.convolutionSize / 2 - j0 < 4 ? p.convolutionSize / 2 - j0 : 4;
    for (int t = count; t < end; ++t) {
      const size_t at = size_t(p.fft.bitReverse[j0 + t]) * W;
      StoreFirstStage(f, wr, wi, at, S::Zero(), S::Zero());
    }
  }

  // Centring, chirp products, the bit-reversal permutation and the first
  // stage in one pass, over the elements below b/2 in groups of four in the
  // lane plan's order.
  static void LoadChirped(const ChirpPlan& p, const LanePlan& lp, float* wr, float* wi, int centre,
                          int inverse, const LineGroup& g) {
    const int32_t n = p.length;
    const FirstStage f = FirstStageOf(lp);
    for (int32_t i = 0; i < lp.loadGroups; ++i) {
      const int32_t j0 = lp.loadOrder[i];
      if (j0 + 4 <= n) {
        ChirpIn(p, f, wr, wi, centre, inverse, g, j0, 4);
      } else {
        ChirpIn(p, f, wr, wi, centre, inverse, g, j0, j0 < n ? n - j0 : 0);
      }
    }
  }

  // The forward transform's 1/b scale and the kernel product of element k.
  static inline void KernelProduct(const ChirpPlan& p, const float* wr, const float* wi, int inverse,
                                   V scale, size_t k, V* outRe, V* outIm) {
    const V xr = S::Mul(S::Load(wr + k * W), scale);
    const V xi = S::Mul(S::Load(wi + k * W), scale);
    const V kr = S::Set1(p.kernelRe[k]);
    const V ki = S::Set1(inverse ? 0.0f - p.kernelIm[k] : p.kernelIm[k]);
    *outRe = S::Sub(S::Mul(xr, kr), S::Mul(xi, ki));
    *outIm = S::Add(S::Mul(xr, ki), S::Mul(xi, kr));
  }

  // Scale, kernel product and the inverse transform's permutation in one
  // pass; the permutation is its own inverse, so pairs swap in place. The
  // lane plan lists the pairs and the fixed points, which spares a branch
  // that no predictor could learn.
  static void MultiplyKernel(const ChirpPlan& p, const LanePlan& lp, float* wr, float* wi,
                             int inverse) {
    const V scale = S::Set1(float(1.0 / p.fft.size));
    const int32_t* pairs = lp.swaps;
    for (int32_t i = 0; i < lp.swapPairs; ++i) {
      const size_t k = size_t(pairs[2 * i]);
      const size_t r = size_t(pairs[2 * i + 1]);
      V kr, ki, rr, ri;
      KernelProduct(p, wr, wi, inverse, scale, k, &kr, &ki);
      KernelProduct(p, wr, wi, inverse, scale, r, &rr, &ri);
      S::Store(wr + k * W, rr);
      S::Store(wi + k * W, ri);
      S::Store(wr + r * W, kr);
      S::Store(wi + r * W, ki);
    }
    const int32_t* fixed = pairs + 2 * lp.swapPairs;
    for (int32_t i = 0; i < lp.fixedPoints; ++i) {
      const size_t k = size_t(fixed[i]);
      V kr, ki;
      KernelProduct(p, wr, wi, inverse, scale, k, &kr, &ki);
      S::Store(wr + k * W, kr);
      S::Store(wi + k * W, ki);
    }
  }

  // Output l of the inverse transform's last stage, which pairs l with
  // l + b/2; the outputs from b/2 on are never used.
  static inline void LastStage(const ChirpPlan& p, const LanePlan& lp, const float* wr,
                               const float* wi, size_t l, V* outRe, V* outIm) {
    const size_t h = size_t(p.convolutionSize) / 2;
    V twr, twi;
    Twiddle(Tables{lp.twiddleRe, lp.twiddleIm, true}, h + l, &twr, &twi);
    V ur = S::Load(wr + l * W), ui = S::Load(wi + l * W);
    V xr = S::Load(wr + (l + h) * W), xi = S::Load(wi + (l + h) * W);
    Butterfly(ur, ui, xr, xi, twr, twi);
    *outRe = ur;
    *outIm = ui;
  }

  // Elements l0 .. l0 + count - 1 through the last stage, chirped, scaled
  // and centred back into the lines.
  static inline void ChirpOut(const ChirpPlan& p, const LanePlan& lp, const float* wr,
                              const float* wi, int centre, int inverse, const LineGroup& g,
                              int32_t l0, int count) {
    const V scale = S::Set1(float(1.0 / p.length));
    V yr[4], yi[4];
    for (int t = 0; t < count; ++t) {
      const int32_t l = l0 + t;
      const V cr = S::Set1(p.chirpRe[l]);
      const V ci = S::Set1(inverse ? 0.0f - p.chirpIm[l] : p.chirpIm[l]);
      V xr, xi;
      LastStage(p, lp, wr, wi, size_t(l), &xr, &xi);
      V vr = S::Sub(S::Mul(xr, cr), S::Mul(xi, ci));
      V vi = S::Add(S::Mul(xr, ci), S::Mul(xi, cr));
      if (!inverse) {
        vr = S::Mul(vr, scale);
        vi = S::Mul(vi, scale);
      }
      if (centre && (l & 1)) {
        vr = Negated(vr);
        vi = Negated(vi);
      }
      yr[t] = vr;
      yi[t] = vi;
    }
    Scatter(g, g.re, l0, count, yr);
    Scatter(g, g.im, l0, count, yi);
  }

  static void StoreChirped(const ChirpPlan& p, const LanePlan& lp, const float* wr,
                           const float* wi, int centre, int inverse, const LineGroup& g) {
    const int32_t m = p.outputs;
    int32_t l0 = 0;
    for (; l0 + 4 <= m; l0 += 4) ChirpOut(p, lp, wr, wi, centre, inverse, g, l0, 4);
    if (l0 < m) ChirpOut(p, lp, wr, wi, centre, inverse, g, l0, m - l0);
  }

  static void Transform(const ChirpPlan& p, const LanePlan& lp, LaneScratch* scratch, int centre,
                        int inverse, const LineGroup& g) {
    float* wr = scratch->workRe;
    float* wi = scratch->workIm;
    const size_t b = size_t(p.convolutionSize);
    // Every input lies below b/2 and every output too (N + M <= b), so the
    // first forward stage goes into the load and the last inverse stage,
    // for the outputs alone, into the store.
    LoadChirped(p, lp, wr, wi, centre, inverse, g);
    Fft(wr, b, 2, b, Tables{lp.twiddleRe, lp.twiddleIm, false});
    MultiplyKernel(p, lp, wr, wi, inverse);
    Fft(wr, b, 1, b / 2, Tables{lp.twiddleRe, lp.twiddleIm, true});
    StoreChirped(p, lp, wr, wi, centre, inverse, g);
  }
};

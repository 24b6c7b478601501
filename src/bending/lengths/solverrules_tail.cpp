// The dispatch tail of the per-type stage: overall lengths as sums of the legs and of the runs
// of inclined legs, and the half-circle ties of leading number 10.
//
// A sum that does not fit 32 bits stores nothing: the O the bar had (typed or computed) is
// kept rather than wiped.

#include <cmath>

#include "bending/types/typetext.h"
#include "bending/lengths/solverrules.h"
#include "bending/lengths/solverrules_util.h"
#include "core/mathconst.h"

namespace bending {

using namespace dimslot;
using rules::floor32;
using rules::nearest32;
using rules::numberin;
using rules::sum32;

namespace {

// Run of an inclined leg: the root of leg squared less offset squared.
double run(std::int32_t leg, std::int32_t offset) {
  return std::sqrt(static_cast<double>(leg) * leg - static_cast<double>(offset) * offset);
}

void storeifsum(solverstate& st, std::initializer_list<std::int64_t> terms) {
  std::int32_t s = 0;
  if (sum32(s, terms)) st.dim(O) = s;
}

void type4crule(solverstate& st) {
  const std::int32_t c = st.dim(C), h = st.dim(H), e = st.dim(E), k = st.dim(K);
  std::int16_t t1 = 0, t2 = 0;
  if (h > 0 && c > h && !core::tryint16(run(c, h), t1)) t1 = 0;
  if (k > 0 && e > k && !core::tryint16(run(e, k), t2)) t2 = 0;
  storeifsum(st, {st.dim(R), st.dim(B), st.dim(D), st.dim(F), st.dim(J), t1, t2});
}

// Leading number 7 and 7B: D plus K for each inclined leg; 7B counts E only when it matches C.
void type7rule(solverstate& st, bool only7b) {
  double v = st.dim(D);
  if (st.dim(C) > 0) v += st.dim(K);
  if (st.dim(E) > 0 && (!only7b || st.dim(E) == st.dim(C))) v += st.dim(K);
  st.runningvalue = v;
  storerunningvalue(st);
}

// Leading numbers 3 to 6, 27 and 33: straight legs plus K, or plus the runs of C and E over H.
void familya(solverstate& st) {
  const std::int16_t n = st.leadingnumber;
  const bool n34 = n == 3 || n == 4;
  const std::int32_t b = st.dim(B), c = st.dim(C), d = st.dim(D), e = st.dim(E), f = st.dim(F),
                     h = st.dim(H), k = st.dim(K);
  if (c < h && !(c == 0 && n34 && e >= h)) return;
  std::int32_t s = 0;
  if (k > 0) {
    const bool twice = e > 0 && e >= h && n34 && c != 0;
    if (twice ? !sum32(s, {b, d, f, k, k}) : !sum32(s, {b, d, f, k})) return;
    st.runningvalue = s;
  } else if (h == 0 && (c > 0 || e > 0)) {
    st.runningvalue = 0;
  } else {
    if (!sum32(s, {b, d, f})) return;
    // An absent C leg adds no run (its offset belongs to E alone).
    st.runningvalue = s + (c == 0 ? 0 : run(c, h));
    if (e > 0 && e >= h) st.runningvalue += run(e, h);
  }
  if (rules::usable(st.runningvalue)) storerunningvalue(st);
}

// "22A", leading numbers 22 and 23: as family A, with E measured against K.
void familyb(solverstate& st) {
  const std::int32_t b = st.dim(B), c = st.dim(C), d = st.dim(D), e = st.dim(E), f = st.dim(F),
                     h = st.dim(H), k = st.dim(K);
  if (c < h) return;
  if ((c > 0 && h == 0) || (e > 0 && k == 0)) {
    st.runningvalue = 0;
  } else {
    std::int32_t s = 0;
    if (!sum32(s, {b, d, f})) return;
    st.runningvalue = s + run(c, h);
    if (e > 0 && e >= k) st.runningvalue += run(e, k);
  }
  if (rules::usable(st.runningvalue)) storerunningvalue(st);
}

// Leading numbers 14 and 19: C plus the runs of the diagonals B over H and D over K.
void familyc(solverstate& st) {
  const std::int16_t n = st.leadingnumber;
  if ((settings::gs.isvariant101 != 0 && n == 19) || (settings::gs.parmsline289 != 0 && n == 14))
    return;
  if (n == 14) {
    if (st.dim(K) == 0 && st.dim(D) > 0 && st.dim(H) > 0) st.dim(K) = st.dim(H);
    if (st.dim(A) > 0 && st.dim(E) > 0 && (st.dim(B) == 0 || st.dim(D) == 0) &&
        st.dim(O) > st.dim(C) && st.dim(C) > 0 && st.dim(H) > 0 && st.dim(K) > 0) {
      // F carries the half run of both diagonals while they are solved; O stays.
      std::int32_t span = 0;
      if (sum32(span, {st.dim(O), -std::int64_t{st.dim(C)}})) nearest32(span / 2.0, st.dim(F));
      solverighttriangle(st, B, H, F);
      solverighttriangle(st, D, K, F);
      st.dim(F) = 0;
      return;
    }
  }
  const std::int32_t b = st.dim(B), c = st.dim(C), d = st.dim(D), f = st.dim(F), h = st.dim(H),
                     j = st.dim(J), k = st.dim(K);
  st.runningvalue = c;
  if (st.dim(O) == 0 && n == 19 && c > 0 && f > 0 && j > 0) {
    std::int32_t s = 0;
    if (!sum32(s, {c, f, j})) return;
    st.runningvalue = s;
  } else {
    if (b > 0 && h > 0 && b > h) st.runningvalue += run(b, h);
    if (d > 0 && k > 0 && d > k) st.runningvalue += run(d, k);
  }
  storerunningvalue(st);
}

void type10crule(solverstate& st) {
  if (st.dim(R) > 0 && st.dim(C) == 0) floor32(core::pi * st.dim(R), st.dim(C));
  if (st.dim(R) == 0 && st.dim(C) > 0) floor32((0.5 * st.dim(C)) / (0.5 * core::pi), st.dim(R));
}

// O = 2 R and B = pi R of a half circle, whichever are missing.
void leading10rule(solverstate& st) {
  std::int32_t& r = st.dim(R);
  std::int32_t& o = st.dim(O);
  std::int32_t& b = st.dim(B);
  for (int pass = 0; pass < 2; ++pass) {
    if (r == 0 && o > 0) floor32(o / 2.0, r);
    if (o == 0 && r > 0) sum32(o, {r, r});
    if (r == 0 && b > 0) floor32(b / core::pi, r);
    if (b == 0 && r > 0) floor32(core::pi * r, b);
    if (o == 0) {
      if (r > 0)
        sum32(o, {r, r});
      else if (b > 0)
        nearest32(2.0 * b / core::pi, o);
    }
    if (r > 0 || o > 0) return;
    st.runningvalue = 2.0 * b / core::pi;
    storerunningvalue(st);
    nearest32(st.runningvalue / 2, r);
  }
}

}  // namespace

void dispatchtail(solverstate& st) {
  const std::int16_t n = st.leadingnumber;
  if (isoneof(st.type, "6A") && st.dim(J) == 0 && st.dim(B) > 0 && st.dim(K) > 0)
    sum32(st.dim(J), {st.dim(B), st.dim(K)});

  if (isoneof(st.type, "4C")) {
    type4crule(st);
  } else if (isoneof(st.type, "T50")) {
    if (st.dim(D) > 0 && st.dim(E) > 0 && st.dim(J) > 0 && st.dim(O) == 0) {
      st.runningvalue = st.dim(D) / 1.414 + st.dim(E) + 0.5 * st.dim(J);
      storerunningvalue(st);
    }
  } else if (isoneof(st.type, "7C", "7D")) {
    storeifsum(st, {st.dim(D), st.dim(K), st.dim(J)});
  } else if (isoneof(st.type, "7B")) {
    if (st.dim(O) == 0) type7rule(st, true);
  } else if (isoneof(st.type, "10C")) {
    type10crule(st);
  } else if (numberin(n, {3, 4, 5, 6, 27, 33})) {
    familya(st);
  } else if (n == 7) {
    type7rule(st, false);
  } else if (n == 10) {
    leading10rule(st);
  } else if (n == 11) {
    storeifsum(st, {st.dim(D), st.dim(R)});
  } else if (n == 14 || n == 19) {
    familyc(st);
  } else if (isoneof(st.type, "22A") || n == 22 || n == 23) {
    familyb(st);
  } else if (isoneof(st.type, "12")) {
    storeifsum(st, {st.dim(C), st.dim(K), st.dim(E)});
  }
}

}  // namespace bending

#pragma once
// Small helpers the rule groups of the dependent-dimension solver share. A rule step that
// cannot be carried out (a 32-bit sum that overflows, the square root of a negative number, a
// division by zero, a value beyond the 32-bit range) is skipped: each helper says false and
// writes nothing, and the rule leaves its target as it was.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "bending/lengths/solver.h"
#include "bending/types/typetext.h"
#include "core/basic.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "data/settingsstate.h"

namespace bending::rules {

// The terms summed left to right as 32-bit whole numbers; false when a partial sum overflows.
inline bool sum32(std::int32_t& out, std::initializer_list<std::int64_t> terms) {
  std::int64_t s = 0;
  for (std::int64_t t : terms) {
    s += t;
    if (s < INT32_MIN || s > INT32_MAX) return false;
  }
  out = static_cast<std::int32_t>(s);
  return true;
}

// Nearest whole number, halves to even.
inline bool nearest32(double x, std::int32_t& out) { return core::tryint32(x, out); }

// The largest whole number not above x.
inline bool floor32(double x, std::int32_t& out) {
  if (!std::isfinite(x)) return false;
  const double f = std::floor(x);
  if (f < -2147483648.0 || f > 2147483647.0) return false;
  out = static_cast<std::int32_t>(f);
  return true;
}

// The square root of a number not below 0.
inline bool rootof(double x, double& out) {
  if (!(x >= 0) || !std::isfinite(x)) return false;
  out = std::sqrt(x);
  return true;
}

// A Double result that came out as a number (no division by zero, no root of a negative).
inline bool usable(double x) { return std::isfinite(x); }

// Half of a length, rounded (halves to even).
inline std::int32_t halved(std::int32_t v) {
  return static_cast<std::int32_t>(core::roundhalfeven(v / 2.0));
}

// One of the numbers.
inline bool numberin(std::int16_t n, std::initializer_list<std::int16_t> numbers) {
  for (std::int16_t k : numbers)
    if (n == k) return true;
  return false;
}

inline bool imperiallengths() { return settings::gs.isimperiallengths != 0; }

// Nominal diameter, in the job's length unit, of the bar whose imperial bar number the solver
// was given: the size number is turned back into the job's own size numbering first, which is
// what the diameter lookup reads.
inline double solverbardiameter(std::int16_t bar) {
  if (settings::gs.isimperialsizes != 0) return core::bardiameterlength(bar);
  const std::int16_t metric = core::softmetricsizeforbar(bar);
  return core::bardiameterlength(metric);
}

}  // namespace bending::rules

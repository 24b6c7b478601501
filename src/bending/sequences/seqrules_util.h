#pragma once
// Small helpers the computed parts of the sequence rules share (internal to src/bending).
#include <cstdint>
#include <string>

#include "bending/sequences/devlength.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "units/bendseqfields.h"

namespace bending::seqrule {

// The program's pi and degrees per radian (core/mathconst.h).
using core::degreesperradian;
using core::pi;

// A whole number as an angle text: the last three characters of "000" and its digits, so a
// negative angle keeps its sign ("0-5", "-15") and 1080 gives "080".
// The rules write these for most bends: a whole number from 0 on is its last three digits.
inline std::string angletext(std::int64_t n) {
  if (n >= 0) {
    std::string text(3, '0');
    text[0] = static_cast<char>('0' + n / 100 % 10);
    text[1] = static_cast<char>('0' + n / 10 % 10);
    text[2] = static_cast<char>('0' + n % 10);
    return text;
  }
  return core::right("000" + std::to_string(n), 3);
}
// The number an angle text holds ("0-5" reads as 0, "-15" as -15); a text of three digits,
// which the rules mostly write, is read directly.
inline std::int64_t num(const std::string& angle) {
  if (angle.size() == 3 && angle[0] >= '0' && angle[0] <= '9' && angle[1] >= '0' &&
      angle[1] <= '9' && angle[2] >= '0' && angle[2] <= '9')
    return (angle[0] - '0') * 100 + (angle[1] - '0') * 10 + (angle[2] - '0');
  return static_cast<std::int64_t>(core::val(angle));
}
// A rounded angle (halves to even) as its text.
inline std::string nearesttext(double degrees) {
  return angletext(static_cast<std::int64_t>(core::roundhalfeven(degrees)));
}

// Bend k of the results, the list grown when a rule writes past its letters.
inline std::string& bend(sequenceresults& res, std::size_t k) {
  if (k >= res.bendangles.size()) res.bendangles.resize(k + 1);
  return res.bendangles[k];
}
inline std::int64_t bendnum(const sequenceresults& res, std::size_t k) {
  return k < res.bendangles.size() ? num(res.bendangles[k]) : 0;
}
inline void setdirections(sequenceresults& res, const std::string& codes) {
  for (std::size_t k = 1; k < res.directioncodes.size() && k <= codes.size(); ++k)
    res.directioncodes[k] = codes.substr(k - 1, 1);
}

// A letter's value in single precision.
inline float fvalue(const sequenceinput& in, const char* letter) {
  return static_cast<float>(in.value(letter));
}
// θ(X,Y) as a number.
inline std::int64_t thetanum(const sequenceinput& in, const char* longer, const char* side) {
  return num(in.theta(longer, side));
}

}  // namespace bending::seqrule

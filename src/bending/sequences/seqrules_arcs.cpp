// Sequence rules of the arc types: R is the radius of the bar's arc, and the arc length (B or
// C) or the arc height (H) gives the angle the arc turns through.
#include <cmath>

#include "bending/sequences/seqrules.h"
#include "bending/sequences/seqrules_util.h"
#include "bending/types/envelope.h"

namespace bending {

namespace {

using namespace seqrule;

// φ(X): the whole degrees an arc of length X turns through on the radius R; 0 without a radius.
std::int64_t arcangle(const sequenceinput& in, const char* length) {
  const float r = fvalue(in, "R");
  if (r == 0) return 0;
  return static_cast<std::int64_t>(
      core::roundhalfeven(360.0 * fvalue(in, length) / (2 * pi * static_cast<double>(r))));
}

// ψ: half the supplement of the arc's angle.
std::int64_t halfsupplement(std::int64_t phi) {
  return static_cast<std::int64_t>(core::roundhalfeven(static_cast<double>(180 - phi) * 0.5));
}

// 37A, 37B, 37C and the 9B family: the arc B between the legs A and G.
bool arcbetweenlegs(const sequenceinput& in, sequenceresults& res) {
  const std::string& t = in.type();
  const std::int64_t phi = arcangle(in, "B");
  bend(res, 2) = angletext(phi);
  if (t == "9B") {
    bend(res, 1) = bend(res, 3) = angletext(halfsupplement(phi));
  } else if (t == "9E") {
    // The legs share the arc's angle, the first taking the smaller half.
    const std::int64_t a1 =
        static_cast<std::int64_t>(std::floor(static_cast<double>(num(res.bendangles[2]) - 90) * 0.5 + 45));
    bend(res, 1) = angletext(a1);
    bend(res, 3) = angletext(num(res.bendangles[2]) - num(res.bendangles[1]));
  }
  return true;
}

// 9, 9A, 37: the arc of height H on the radius R; beyond a half circle when H exceeds R.
bool archeight(const sequenceinput& in, sequenceresults& res) {
  const float r = fvalue(in, "R");
  const float h = fvalue(in, "H");
  std::int64_t angle = 0;
  if (r != 0) {
    const bool beyondhalf = h > r;
    const double ratio = beyondhalf ? static_cast<double>(h - r) / r : static_cast<double>(r - h) / r;
    // A negative radius or height can give a ratio without an arc cosine: no angle then.
    if (ratio > -1) {
      const double turn = 2 * static_cast<double>(degreesperradian) * arccosratio(ratio);
      angle = static_cast<std::int64_t>(core::roundhalfeven(beyondhalf ? 360 - turn : turn));
    }
  }
  bend(res, 1) = angletext(angle);
  return true;
}

}  // namespace

void addarctyperules(sequenceregistry& r) {
  r.add("37A 9G 9H", {"ABRG", "111", {"090", "", "090"}, arcbetweenlegs});
  r.add("37B", {"ABRG", "111", {"135", "", "135"}, arcbetweenlegs});
  r.add("37C", {"ABRG", "111", {"090", "", "135"}, arcbetweenlegs});
  // 9FX holds a number of arcs in J and is counted from its turns by the engine: it has no
  // bending sequence. It is left unnamed so the builder gives the empty text without taking
  // the bar for one whose dimensions do not allow the shape.
  r.add("9F", {"ABCDBCE", "111111", {"090", "", "090", "090", "", "090"},
               [](const sequenceinput& in, sequenceresults& res) {
                 bend(res, 2) = angletext(arcangle(in, "C"));
                 bend(res, 5) = res.bendangles[2];
                 return true;
               }});
  r.add("9M", {"DABRGE", "11111", {"090", "", "", "", "090"},
               [](const sequenceinput& in, sequenceresults& res) {
                 const std::int64_t phi = arcangle(in, "B");
                 bend(res, 2) = angletext(halfsupplement(phi));
                 bend(res, 3) = angletext(phi);
                 bend(res, 4) = res.bendangles[2];
                 bend(res, 5) = res.bendangles[1];
                 return true;
               }});
  r.add("9B", {"ABRG", "111", {}, arcbetweenlegs});
  r.add("9C", {"ABRG", "212", {"180", "", "180"}, arcbetweenlegs});
  r.add("9D", {"ABRG", "111", {"180", "", "180"}, arcbetweenlegs});
  r.add("9E", {"ABRG", "212", {}, arcbetweenlegs});
  r.add("9 9A 37", {"BR", "1", {}, archeight});
}

}  // namespace bending

// Path rules of the arc-length types 10B and 9F, whose arcs are given by an arc length and a
// radius. An arc is written as an item of its radius letter, masked as "*": its length code is
// the radius and its bend angle the sweep of the arc length on that radius.
#include <cstdint>
#include <string>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

constexpr double twopi = 2 * core::pi;

// The last three digits of a whole number of degrees, zero-filled. Not angletext: the sweeps are
// already whole and a sweep past 999 keeps its last digits rather than being held at 16 bits.
std::string degreestext(std::int64_t degrees) { return core::right("000" + std::to_string(degrees), 3); }

// The sweep of arc length l on radius r in whole degrees, halves up.
std::string sweep(float l, float r) {
  return degreestext(static_cast<std::int64_t>(core::wholepart(l / (twopi * r) * 360 + 0.5)));
}

// Leg A, three arcs (B on R, C on J, D on K) and leg E. The three sweeps are widened one degree
// at a time until they turn the bar at least 179 degrees.
bool tenbstep(pathwork& work) {
  const float b = len(work, "B"), c = len(work, "C"), d = len(work, "D"), r = len(work, "R"),
              j = len(work, "J"), k = len(work, "K");
  if (r <= 0 || b <= 0 || j <= 0 || c <= 0 || k <= 0 || d <= 0) return false;
  work.angles[3] = sweep(c, j);
  work.angles[2] = sweep(b, r);
  work.angles[4] = sweep(d, k);
  const auto widen = [&work](std::size_t i) {
    work.angles[i] = degreestext(static_cast<std::int64_t>(core::val(work.angles[i])) + 1);
  };
  for (;;) {
    const double sum = core::roundhalfeven(core::val(work.angles[2]) + core::val(work.angles[3]) +
                                           core::val(work.angles[4]));
    if (sum >= 179) break;
    if (sum == 178) {
      widen(2);
      widen(4);
    } else {
      widen(2);
      widen(3);
      widen(4);
    }
  }
  work.masked = "RJK";
  return true;
}

// Two arcs of arc length C on radius R, the second drawn as G: G takes R's text for the
// assembly and is cleared afterwards, R gets its own text back.
bool ninefstep(pathwork& work) {
  work.masked = "RG";
  heldlengths held(work);
  std::int16_t radius = 0;
  // A radius beyond 16 bits keeps its own text; a negative one is written as it is.
  if (core::tryint16(work.value("R"), radius)) held.putcoded("R", radius);
  work.settext("G", work.text("R"));
  for (std::size_t i : {1, 5, 6, 10}) work.directions[i] = "2";
  const float r = len(work, "R"), c = len(work, "C");
  double w = 0;
  if (r != 0) w = core::roundhalfeven(360 * c / (twopi * r));
  const double h = core::roundhalfeven((180 - w) * 0.5);
  std::int16_t n = 0;
  if (core::tryint16(w, n)) work.angles[3] = core::threedigitfield(n);
  if (core::tryint16(h, n)) work.angles[2] = core::threedigitfield(n);
  work.angles[4] = work.angles[2];
  work.angles[7] = work.angles[2];
  work.angles[8] = work.angles[3];
  work.angles[9] = work.angles[4];
  assemblesegmentpath(work);
  // G only stood for the second arc: cleared, not put back.
  work.settext("G", "");
  return true;
}

}  // namespace

void addarclengthpathrules(pathregistry& registry) {
  registry.add("10B", {"ARJKE", "1111", {"000"}, tenbstep, pathfinish::segments});
  registry.add("9F", {"ABRFBDBGFBE", "1111111111",
                      {"090", "", "", "", "090", "090", "", "", "", "090"}, ninefstep,
                      pathfinish::none});
}

}  // namespace bending

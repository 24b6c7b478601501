// The right-triangle step of the bar line check: every triangle of the bend type must be
// plausible (legs shorter than the hypotenuse), have a leg, and give back its shorter leg when
// that leg is solved from the other two sides, within a tolerance that grows for nearly flat
// and for long triangles.
#include <cmath>
#include <cstdlib>

#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/files.h"
#include "lines/barcheck_steps.h"
#include "data/settingsstate.h"

namespace lines::barcheck {

namespace {

// Types whose two legs are not interchangeable for the solver.
bool keepslegorder(const run& r) {
  return r.is({"25", "14", "19", "22", "22A", "23", "23A", "35", "35A", "35B", "48", "T18", "4C"});
}

// The solved shorter leg against the entered one. False when the triangle fails.
bool legrecomputepasses(const run& r, int t, int q, int rs, int ss) {
  store::barline copy = r.line;
  if (r.is({"7C", "7D"}) && t == 2) {
    copy = store::barline{};
    copy.typ = r.line.typ;
    copy.dim[q] = r.d(q);
    copy.dim[rs] = r.d(rs);
    copy.dim[ss] = r.d(ss);
  }
  if (!keepslegorder(r) && copy.dim[rs] > copy.dim[ss]) std::swap(copy.dim[rs], copy.dim[ss]);
  const store::barline before = copy;
  copy.dim[rs] = 0;
  std::int16_t err = 0;
  copy = recomputed(copy, err);
  const std::int32_t cq = copy.dim[q], cr = copy.dim[rs], cs = copy.dim[ss];
  if (cq == 0 && before.dim[q] == 0) return true;
  if (err != 0) return false;

  double tolerance = 5;
  if (r.imperial && before.dim[rs] < cr && (cs == cq - 1 || cs == cq - 2 || cq == 0))
    tolerance = 48;
  if (std::abs(cs - cq) == 1 || std::abs(cr - cq) == 1) tolerance = 48;
  if (r.imperial && cq > 960) tolerance *= 2;
  if (r.imperial && tolerance > 5) {
    if (cr < tolerance) tolerance = cr;
    if (cs < tolerance) tolerance = cs;
    // A raised tolerance only for an entered leg not far above the solved one.
    const std::int32_t entered = r.d(rs) < r.d(ss) ? r.d(rs) : r.d(ss);
    if (!(entered <= 1.3 * cr && (cq >= 288 || entered <= 1.1 * cr))) tolerance = 5;
  }
  if (!r.imperial && settings::gs.parmsline362 != 0 && tolerance < 6) tolerance = 6;

  if (cr == 0) return true;
  const double off = std::abs(cr - before.dim[rs]);
  return r.imperial ? off <= tolerance : off <= tolerance / 4 * 25.4;
}

}  // namespace

next trianglestep(run& r) {
  bool anyfailed = false;
  for (std::int32_t t = 1; t <= 5; ++t) {
    std::int32_t q = 0, rs = 0, ss = 0;
    bending::bendtypeset1(r.line.typ, t, q, rs, ss);
    if (q < 1 || q > 12 || rs < 0 || rs > 12 || ss < 0 || ss > 12) continue;
    const std::int32_t hyp = r.d(q), leg1 = r.line.dim[rs], leg2 = r.line.dim[ss];
    bool failed = false;
    if (hyp > 0)
      failed = leg1 >= hyp || (r.utype == "25" ? leg2 >= 2 * hyp : leg2 >= hyp);
    if (!failed && hyp > 0 && leg1 == 0 && leg2 == 0) failed = true;
    if (!failed && leg1 >= 1 && leg2 >= 1 && !r.is({"T4", "T4A"}))
      failed = !legrecomputepasses(r, t, q, rs, ss);
    if (!failed) continue;
    anyfailed = true;
    if (settings::gs.parmsline311 == 0)
      r.warn("Warning: Bad right triangle! Please check these dimensions: " +
             bending::dimensionletter(static_cast<std::int16_t>(q)) +
             bending::dimensionletter(static_cast<std::int16_t>(rs)) +
             bending::dimensionletter(static_cast<std::int16_t>(ss)));
  }
  if (!anyfailed) return next::go;
  r.problem = core::flagtrue;
  return next::stop;
}

}  // namespace lines::barcheck

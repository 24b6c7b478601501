// Path rules of the computed single-arc types: one arc, drawn as the segment R with R's radius
// as its length and its letter masked, whose arc angle (or the angle of a leg next to it) is
// worked out from the dimensions. Several rules write worked-out lengths into the field array
// for the time of the assembly and put the old texts back afterwards, also when they refuse
// the dimensions, so the caller's array comes back as it went in.
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "bending/types/envelope.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// A negative leg has no coded form; it is drawn as no leg.
constexpr auto asnoleg = negativelength::writezero;

// The arc angle of the arc length B on the radius R; 0 without a radius.
double arcangle(const pathwork& work) {
  const double r = len(work, "R");
  if (r == 0) return 0;
  return core::roundhalfeven(len(work, "B") * 360.0 / (r * 2 * core::pi));
}

// Half of what the arc leaves of a half turn.
double halfrest(double w) { return core::roundhalfeven((180 - w) * 0.5); }

// The arc angle of the radius r and the rise k of the arc; 0 where the ratio has no angle.
double risearc(float r, float k) {
  if (r == k) return 180;
  try {
    if (r < k) return core::roundhalfeven(360 - 2 * (core::degreesperradian * arccosratio((k - r) / r)));
    return core::roundhalfeven(2 * (core::degreesperradian * arccosratio((r - k) / r)));
  } catch (const std::domain_error&) {
    return 0;
  }
}

bool maskarc(pathwork& work) {
  work.masked = "R";
  return true;
}

// Legs A and G on either side of the arc R of length B; D stands for nothing and is drawn as a
// leg of 0. An empty end angle is half of what the arc leaves of a half turn; an empty second
// end angle is the first one.
pathstep sidearc(const std::string& end1, const std::string& end3) {
  return [end1, end3](pathwork& work) {
    work.masked = "R";
    heldlengths held(work);
    held.put("D", 0, asnoleg);
    const double w = arcangle(work);
    work.angles[2] = angletext(w);
    work.angles[1] = end1.empty() ? angletext(halfrest(w)) : end1;
    work.angles[3] = end3.empty() ? work.angles[1] : end3;
    assemblesegmentpath(work);
    return true;
  };
}

// The end bends split the arc angle, the smaller half first.
bool splitarc(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("D", 0, asnoleg);
  work.angles[2] = angletext(arcangle(work));
  const double arc = core::val(work.angles[2]);
  work.angles[1] = angletext(std::floor((arc - 90) * 0.5 + 45));
  work.angles[3] = angletext(std::floor(arc - core::val(work.angles[1])));
  assemblesegmentpath(work);
  return true;
}

bool closedarc(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("F", 0, asnoleg);
  const double w = arcangle(work);
  work.angles[3] = angletext(w);
  work.angles[2] = angletext(halfrest(w));
  work.angles[4] = work.angles[2];
  work.angles[1] = "090";
  work.angles[5] = work.angles[1];
  assemblesegmentpath(work);
  return true;
}

// The arc alone, its angle from the radius and the rise H; its one item keeps the angle at the
// end of the path because its letter is masked.
bool risearconly(pathwork& work) {
  work.masked = "R";
  work.setbendcount(1);
  const float r = len(work, "R");
  work.directions[1] = "1";
  work.angles[1] = angletext(r != 0 ? risearc(r, len(work, "H")) : 0);
  return true;
}

bool risearcwithlegs(pathwork& work) {
  work.masked = "R";
  const float r = len(work, "R");
  if (!(r > 0)) return false;
  work.angles[1] = "000";
  work.angles[2] = angletext(risearc(r, len(work, "H")));
  return true;
}

// The arc of length C on the radius R; false when either is missing.
bool arcoflengthc(pathwork& work, double& a) {
  const float c = len(work, "C"), r = len(work, "R");
  if (!(c > 0) || !(r > 0)) return false;
  a = core::roundhalfeven(180 / core::pi * c / r);
  return true;
}

pathstep arcbetweenlegs(const std::string& lastbend) {
  return [lastbend](pathwork& work) {
    work.masked = "R";
    double a = 0;
    if (!arcoflengthc(work, a)) return false;
    work.angles[1] = "000";
    work.angles[2] = angletext(a);
    work.angles[3] = lastbend;
    return a >= 1;
  };
}

// With an empty last bend, the last leg slopes by the ratio of H to E.
pathstep arcafterhook(const std::string& lastbend) {
  return [lastbend](pathwork& work) {
    work.masked = "R";
    double a = 0;
    if (!arcoflengthc(work, a)) return false;
    work.angles[1] = angletext(a);
    work.angles[2] = "000";
    work.angles[3] = angletext(a + 90);
    work.angles[4] = lastbend.empty()
                         ? angletext(core::roundhalfeven(
                               90 - core::val(core::sequencebendangle("E", "H", work.fields))))
                         : lastbend;
    return true;
  };
}

bool spiralstart(pathwork& work) {
  work.masked = "R";
  const float x = len(work, "H") - len(work, "R");
  double a = 0;
  if (x != 0) {
    try {
      a = core::roundhalfeven(180 - core::degreesperradian * arcsinratio(len(work, "D") / x));
    } catch (const std::domain_error&) {
      a = 0;
    }
  }
  work.angles[1] = "000";
  work.angles[2] = angletext(a);
  return true;
}

// A hoop: a full turn on half of O plus the lap K.
double hoopangle(const pathwork& work) {
  const double r = len(work, "R");
  if (r == 0) return 0;
  return core::roundhalfeven((len(work, "K") / (r * 2 * core::pi) + 1) * 360);
}

bool hooponly(pathwork& work) {
  work.masked = "R";
  work.setbendcount(1);
  work.directions[1] = "1";
  heldlengths held(work);
  held.put("R", core::roundhalfeven(len(work, "O") / 2), asnoleg);
  work.angles[1] = angletext(hoopangle(work));
  assemblesegmentpath(work);
  return true;
}

pathstep hoopwithlegs(const std::string& end1, const std::string& end3) {
  return [end1, end3](pathwork& work) {
    work.masked = "R";
    heldlengths held(work);
    held.put("R", core::roundhalfeven(len(work, "O") / 2), asnoleg);
    held.put("D", 0, asnoleg);
    work.angles[1] = end1;
    work.angles[2] = angletext(hoopangle(work));
    work.angles[3] = end3;
    assemblesegmentpath(work);
    return true;
  };
}

// The arc on half of C between two sloped legs: S20 slopes both end legs with the legs next to
// the arc, S21 keeps them at 135.
pathstep slopedlegsarc(bool fixedends) {
  return [fixedends](pathwork& work) {
    work.masked = "R";
    const float k = len(work, "K"), h = len(work, "H"), c = len(work, "C");
    heldlengths held(work);
    held.put("R", core::roundhalfeven(c / 2), asnoleg);
    if (!(c > 0 && c <= k && h > 0)) return false;
    const double f = core::roundhalfeven(core::degreesperradian * std::atan((k - c) * 0.5 / h));
    work.angles[2] = "000";
    work.angles[3] = angletext(180 - 2 * f);
    work.angles[1] = fixedends ? "135" : angletext(90 - f);
    work.angles[4] = work.angles[1];
    assemblesegmentpath(work);
    return true;
  };
}

bool arclengthc(pathwork& work) {
  work.masked = "R";
  const float r = len(work, "R"), c = len(work, "C");
  heldlengths held(work);
  held.put("R", core::roundhalfeven(c / 2), asnoleg);
  if (!(r > 0)) return false;
  const float ratio = c / r;
  work.angles[3] = angletext(core::roundhalfeven(core::degreesperradian * ratio));
  work.angles[2] = "000";
  work.angles[4] = angletext(std::floor((180 - core::val(work.angles[3])) * 0.5));
  work.angles[1] = angletext(core::roundhalfeven(90 - core::val(core::sequencebendangle("A", "H", work.fields)) -
                                           core::val(work.angles[4])));
  assemblesegmentpath(work);
  return true;
}

// The arc on half of A between B and C, opened by the spread of O over A.
bool spreadarc(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("R", core::roundhalfeven(len(work, "A") / 2), asnoleg);
  const float a = len(work, "A"), b = len(work, "B"), o = len(work, "O");
  if (!(b > 0 && o >= a)) return false;
  const double f = core::roundhalfeven(core::degreesperradian * std::atan((o - a) * 0.5 / b));
  work.angles[1] = "000";
  work.angles[2] = angletext(180 - 2 * f);
  assemblesegmentpath(work);
  return true;
}

bool spreadarcunrounded(pathwork& work) {
  work.masked = "R";
  const float a = len(work, "A"), b = len(work, "B"), o = len(work, "O");
  if (!(b > 0 && o >= a)) return false;
  const float c = static_cast<float>(arccosratio((o - a) * 0.5 / b));
  work.angles[1] = "000";
  work.angles[2] = angletext(core::roundhalfeven(std::floor(180 - core::degreesperradian * c)));
  return true;
}

}  // namespace

void addcomputedsinglearcpathrules(pathregistry& registry) {
  const auto done = pathfinish::none;
  registry.add("9B", {"ARDG", "111", {}, sidearc("", ""), done});
  registry.add("9C", {"ARDG", "212", {}, sidearc("180", ""), done});
  registry.add("9D", {"ARDG", "111", {}, sidearc("180", ""), done});
  registry.add("9E", {"ARDG", "212", {}, splitarc, done});
  registry.add("9G", {"ARDG", "111", {}, sidearc("090", ""), done});
  registry.add("9H", {"ARDG", "212", {}, sidearc("090", ""), done});
  registry.add("9M", {"DARFGE", "11111", {}, closedarc, done});
  registry.add("37A", {"ARDG", "111", {}, sidearc("090", "090"), done});
  registry.add("37B", {"ARDG", "111", {}, sidearc("135", "135"), done});
  registry.add("37C", {"ARDG", "111", {}, sidearc("090", "135"), done});
  registry.add("9 9A 37", {"R", "", {}, risearconly});
  registry.add("13", {"BRDG", "111", {}, arcbetweenlegs("180")});
  registry.add("13A", {"BRDG", "111", {}, arcbetweenlegs("090")});
  registry.add("13B", {"ABRDE", "2111", {}, arcafterhook("090")});
  registry.add("13C", {"ABRDE", "2111", {}, arcafterhook("")});
  registry.add("81", {"BRD", "21", {}, risearcwithlegs});
  registry.add("S33", {"EDRB", "111", {"90-sDH", "000", "180-b1"}, maskarc});
  registry.add("SP1", {"BRD", "22", {}, spiralstart});
  registry.add("T3", {"R", "", {}, hooponly, done});
  registry.add("T3A", {"ARDG", "111", {}, hoopwithlegs("135", "135"), done});
  registry.add("T3B", {"ARDG", "111", {}, hoopwithlegs("090", "090"), done});
  registry.add("T3G", {"ARDG", "111", {}, hoopwithlegs("090", "135"), done});
  registry.add("T3H", {"ARDG", "111", {}, hoopwithlegs("180", "180"), done});
  registry.add("S20", {"ABRDG", "2112", {}, slopedlegsarc(false), done});
  registry.add("S21", {"ABRDG", "1111", {}, slopedlegsarc(true), done});
  registry.add("S31", {"ABRDG", "2112", {}, arclengthc, done});
  registry.add("S19 DTS", {"BRC", "11", {}, spreadarc, done});
  registry.add("S19xx DTSxx", {"BRC", "11", {}, spreadarcunrounded});
}

}  // namespace bending

// Path rules of the fixed-angle arc types and the sloped and hooked straight types. The arc
// types draw their arc as the segment R with its letter masked; S11, S12, S16 and T15 work out
// the radius and the legs next to the arc from the overall dimensions and write them into the
// field array for the time of the assembly, putting the old texts back afterwards.
#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"

namespace bending {

namespace {

// A negative leg has no coded form; it is drawn as no leg.
constexpr auto asnoleg = negativelength::writezero;

bool maskarc(pathwork& work) {
  work.masked = "R";
  return true;
}

// A half turn on half of O between two D legs, each H less the radius.
bool halfturn(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("R", halflength(work.value("O")), asnoleg);
  held.put("D", static_cast<double>(work.value("H")) - work.value("R"), asnoleg);
  assemblesegmentpath(work);
  return true;
}

// A half turn on half of O between the legs D and F, H and K less the radius.
bool hookedhalfturn(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("R", halflength(work.value("O")), asnoleg);
  const double r = work.value("R");
  held.put("D", work.value("H") - r, asnoleg);
  held.put("F", work.value("K") - r, asnoleg);
  assemblesegmentpath(work);
  return true;
}

// Three half turns on half of H.
bool serpentine(pathwork& work) {
  work.masked = "R";
  heldlengths held(work);
  held.put("R", halflength(work.value("H")), asnoleg);
  assemblesegmentpath(work);
  return true;
}

// The drawing shows these without their last leg; other callers get it.
bool hookwithoutleg(pathwork& work) {
  if (work.flag == 0) work.settext("G", "0");
  return true;
}

}  // namespace

void addfixedanglearcpathrules(pathregistry& registry) {
  const auto done = pathfinish::none;
  registry.add("83", {"ABCD", "111", {"90-sAH", "90-sCK", "sCK"}, {}});
  registry.add("82", {"BCDEF", "1222", {"sBH", "090", "090", "sFK"}, {}});
  registry.add("82A", {"BCDEF", "2222", {"sBH", "090", "090", "sFK"}, {}});
  registry.add("T36", {"ABRDEG", "12211", {"090", "000", "180", "090", "090"}, maskarc});
  registry.add("T59", {"ABRDEG", "12211", {"135", "000", "180", "090", "135"}, maskarc});
  registry.add("T60", {"ABRDG", "1221", {"090", "000", "180", "090"}, maskarc});
  registry.add("10", {"ARC", "22", {"000", "180"}, maskarc});
  registry.add("11 32", {"ABRD", "111", {"180", "000", "090"}, maskarc});
  registry.add("S11", {"DRD", "11", {"000", "180"}, halfturn, done});
  registry.add("S12", {"ADRFG", "2212", {"090", "000", "180", "090"}, hookedhalfturn, done});
  registry.add("S16", {"ADRFG", "1212", {"090", "000", "180", "090"}, hookedhalfturn, done});
  registry.add("T15", {"ARORORG", "222222", {"000", "180", "000", "180", "000", "180"}, serpentine, done});
  registry.add("1A 1B", {"ABG", "11", {"180", "090"}, hookwithoutleg});
}

}  // namespace bending

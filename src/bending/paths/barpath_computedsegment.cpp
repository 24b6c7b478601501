// Path rules of the multi-leg and computed-segment types. The multi-leg types are runs of legs
// joined by right-angle bends (some with 135-degree end hooks); the computed-segment types draw
// a few segments with lengths worked out from other dimensions: those lengths are written into
// the dimension texts for the time of the assembly only, and the caller's texts come back after.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace bending {

namespace {

// Every bend "090", all turning one way; hooked runs start and end with a 135-degree bend.
pathrule legrun(const std::string& letters, char direction, bool hooked) {
  const std::size_t bends = letters.size() - 1;
  std::vector<std::string> angles = hooked ? hookedrun(bends) : std::vector<std::string>(bends, "090");
  return {letters, std::string(bends, direction), angles, {}, pathfinish::segments};
}

// A worked-out length as the 16-bit whole number the dimension texts are coded from: rounded
// half to even, and held at the nearest end of the range when it lies beyond it.
std::int16_t codedlength(double length) {
  const double v = core::roundhalfeven(length);
  if (!(v > std::numeric_limits<std::int16_t>::min())) return std::numeric_limits<std::int16_t>::min();
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

// A closed tie drawn with its hook legs: R and A are the bend-to-bend offsets across the bar,
// D the straight between.
bool t42step(pathwork& work) {
  work.masked = "RA";
  const double h = work.value("H");
  const double o = work.value("O");
  const double d = diameterindimensionunit(work);
  heldlengths legs(work);
  legs.putcoded("R", codedlength((h - 2 * d - 2) / 2));
  legs.putcoded("A", codedlength((h - d) / 2));
  legs.putcoded("D", codedlength(o - h));
  assemblesegmentpath(work);
  return true;
}

// R is the half-turn of the sloped crank, drawn as half of J.
bool halfjstep(pathwork& work) {
  work.masked = "R";
  heldlengths legs(work);
  legs.putcoded("R", codedlength(work.value("J") * 0.5));
  assemblesegmentpath(work);
  return true;
}

// R is the turn of the arc, drawn as its diameter from the arc length C.
bool arcdiameterstep(pathwork& work) {
  work.masked = "R";
  heldlengths legs(work);
  legs.putcoded("R", codedlength(work.value("C") / core::pi));
  assemblesegmentpath(work);
  return true;
}

}  // namespace

void addcomputedsegmentpathrules(pathregistry& registry) {
  registry.add("20A", {"ABCD", "112", {"090", "090", "090"}, {}, pathfinish::segments});
  registry.add("B5", legrun("ABCBDBDEDG", '1', true));
  registry.add("B5A", legrun("AKBCBDBDEDFG", '1', false));
  registry.add("B15", legrun("ABCDEFGJOHK", '2', false));
  registry.add("B18", legrun("ABCDEFGJOHKR", '1', false));
  registry.add("B6", legrun("ABCDEFGJ", '1', false));
  registry.add("B7", legrun("ABCDCECFCGCA", '1', true));
  registry.add("B8", legrun("ABCBDEDFDGDFDEDA", '1', true));
  registry.add("B9", legrun("ABCBDEDFDGDFDGDFDA", '1', true));
  registry.add("B10", legrun("ABCBDBEBFBGBHBRBJKJA", '1', true));
  registry.add("B13", legrun("ABCBDBDEDFDJDHKBG", '1', true));
  registry.add("T42", {"KRDAD", "2222", {"000", "180", "000", "180"}, t42step, pathfinish::none});
  registry.add("T51", {"ABCRDE", "12211", {"090", "sDH", "000", "180", "b2"}, halfjstep,
                       pathfinish::none});
  registry.add("T63", {"ABCRDEG", "122112", {"090", "sDH", "000", "180", "b2", "090"}, halfjstep,
                       pathfinish::none});
  registry.add("S22", {"BRDE", "111", {"000", "180-sBJ", "sBJ"}, arcdiameterstep, pathfinish::none});
  registry.add("T33", legrun("ABCDEFEG", '1', true));
  registry.add("T31", legrun("ABCDEFEG", '1', false));
}

}  // namespace bending

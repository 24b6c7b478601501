// Path rules of the types whose letters, angles and directions come whole from the special
// types' segment tables (specialtypesegments). TR1 and TR2 draw their R with the length D + E.
#include <cstdint>
#include <string>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"

namespace bending {

namespace {

// A worked-out length below zero has no text; the letter keeps its own.
constexpr auto keepown = negativelength::keeptext;

// The tables leave a bend unset where the dimensions give no shape there; such a bend is
// drawn as a straight run so every path item keeps its width.
void filltablesegments(pathwork& work) {
  specialtypesegments(work.bendtype, work.fields, work.letters, work.directions, work.angles);
  for (std::size_t k = 1; k < work.angles.size(); ++k) {
    if (work.angles[k].empty()) work.angles[k] = "000";
  }
  for (std::size_t k = 1; k < work.directions.size(); ++k) {
    if (work.directions[k].empty()) work.directions[k] = "1";
  }
}

bool tablestep(pathwork& work) {
  filltablesegments(work);
  return true;
}

// R stands for D + E while the tables read the bar and the path is assembled; a sum that no
// dimension text can hold leaves R's own text.
bool tr1tr2step(pathwork& work) {
  heldlengths held(work);
  held.put("R", static_cast<double>(work.value("D")) + work.value("E"), keepown);
  filltablesegments(work);
  assemblesegmentpath(work);
  return true;
}

}  // namespace

void addsegmenttablepathrules(pathregistry& registry) {
  registry.add(
      "T7F S9T S9U T7D T7E 44 S5A T45 H12 H16 H13 H14 H15 T52 74C S2D 74D 74E 42 43 72 72C 40 49 "
      "S4E T5B B14 B17 T1A T1B S5B S5C S9N S25 T43 T53 T27 12B 12C T89 T92 S9P S9S S9A S9D S9F S9K "
      "S9L S9M S9Q 48 5B 47 S9R T91 S32 T18 T20 72B T5A 14 19 S34 T47 T58 T9B T35 T32 14X 4A T62 "
      "T93 36A 36B 3E T41 T64 T22 T7G",
      {"", "", {}, tablestep});
  registry.add("TR1 TR2", {"", "", {}, tr1tr2step, pathfinish::none});
}

}  // namespace bending

// Path rules of the zig-zag, polygon, closed and sloped multi-leg types. Every one of them is a
// fixed walk of legs whose angles come from one or two slopes of the bar; none rewrites a
// dimension, masks a letter or draws out of the plane.
#include <cstdint>
#include <string>

#include "bending/paths/barpath.h"
#include "core/basic.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// A regular polygon of n sides between the two straight ends A and G: every bend turns by the
// outer angle, the inner angle cut to whole degrees first (seven sides give 52, not 51).
pathrule polygonrule(int n) {
  const int inner = static_cast<int>(core::wholepart((n * 180.0 - 360.0) / n));
  const std::string angle = core::right("000" + std::to_string(180 - inner), 3);
  pathrule rule;
  rule.letters = "A" + std::string(static_cast<std::size_t>(n), 'C') + "G";
  rule.directions = std::string(static_cast<std::size_t>(n) + 1, '1');
  rule.angles.assign(static_cast<std::size_t>(n) + 1, angle);
  return rule;
}

// The sloped six-bend types 3, 4 and 4B take the slope of E on H for the second pair of bends
// when C has no length but E has; otherwise both pairs share the slope of C.
bool secondslopestep(pathwork& work) {
  if (work.value("C") == 0 && work.value("E") > 0) {
    const std::string e = core::sequencebendangle("E", "H", work.fields);
    work.angles[4] = e;
    work.angles[5] = e;
  }
  return true;
}

}  // namespace

void addmultilegpathrules(pathregistry& registry) {
  // Zig-zags: the slope a of C on H, its complement between the runs.
  registry.add("T3K", {"ABCBCBCBCG", "111111111",
                       {"sCH", "90-b1", "b2", "b1", "b1", "b2", "b2", "b1", "b1"}, {}});
  // b is the complement of the slope of C on K.
  registry.add("T3L", {"ABCDCBCDCG", "111111111",
                       {"90-sCK", "b1", "90-b1", "b3", "b1", "b1", "b3", "b3", "b1"}, {}});
  registry.add("T3P", {"ABCDCBCDCG", "111111111",
                       {"135", "90-sCK", "90-b2", "b3", "b2", "b2", "b3", "b3", "135"}, {}});

  // Polygons: the side count is the last letter of the type's code less 62.
  registry.add("T3C", polygonrule('C' - 62));
  registry.add("T3D", polygonrule('D' - 62));
  registry.add("T3E", polygonrule('E' - 62));
  registry.add("T3F", polygonrule('F' - 62));
  pathrule octagonwithhooks = polygonrule(8);
  octagonwithhooks.angles.front() = "135";
  octagonwithhooks.angles.back() = "135";
  registry.add("T3J", octagonwithhooks);
  // Hexagon runs with a slope a of C on H: a, 180 - 2a, a, a, 180 - 2a, a (and a again).
  registry.add("T3M", {"ACCBCCBG", "1111111",
                       {"sCH", "180-b1-b1", "180-b1-b2", "b1", "b2", "b1", "b1"}, {}});
  registry.add("T3N", {"ACCDCCG", "222222", {"sCH", "180-b1-b1", "180-b1-b2", "b1", "b2", "b1"}, {}});

  // Closed types: A is both the first and the last leg; d is the slope of D on H.
  registry.add("T88", {"ABCDEFGA", "1111111", {"135", "090", "sDH", "90-b3", "b4", "b3", "135"}, {}});
  registry.add("T87", {"ABCDEFGA", "1111111", {"090", "090", "sDH", "90-b3", "b4", "b3", "090"}, {}});

  // Sloped six-bend types: c is the slope of C on H, k that of E on K.
  registry.add("3", {"ABCDEFG", "221122", {"180", "sCH", "b2", "b2", "b2", "180"}, secondslopestep});
  registry.add("4", {"ABCDEFG", "221122", {"090", "sCH", "b2", "b2", "b2", "090"}, secondslopestep});
  registry.add("4B", {"ABCDEFG", "121121", {"090", "sCH", "b2", "b2", "b2", "090"}, secondslopestep});
  registry.add("22", {"ABCDEFG", "221122", {"180", "sCH", "b2", "sEK", "b4", "180"}, {}});
  registry.add("22A", {"ABCDEFG", "121121", {"180", "sCH", "b2", "sEK", "b4", "180"}, {}});
  registry.add("23", {"ABCDEFG", "221122", {"090", "sCH", "b2", "sEK", "b4", "090"}, {}});
  registry.add("23A", {"ABCDEFG", "121121", {"090", "sCH", "b2", "sEK", "b4", "090"}, {}});
  registry.add("4C", {"ABCDEFG", "121121", {"90-sAR", "sCH", "b2", "sEK", "b4", "90-sGJ"}, {}});
}

}  // namespace bending

// Path rules of the sloped-leg types: every slope is the angle whose sine is one dimension over
// another (core::sequencebendangle), and the bends next to a slope are its complement or
// supplement. S26 and S24 need their second slope steeper than the first and are not drawn
// otherwise.
#include <string>

#include "bending/paths/barpath.h"
#include "core/basic.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// S26 and S24 climb by the slope D over J and come back by C over K; the bar closes only when
// the climb is the steeper one.
bool steeperclimb(pathwork& work) {
  const double kappa = core::val(core::sequencebendangle("C", "K", work.fields));
  const double delta = core::val(core::sequencebendangle("D", "J", work.fields));
  return kappa < delta;
}

}  // namespace

void addslopedlegpathrules(pathregistry& registry) {
  registry.add("48B", {"ABCD", "121", {"180-sBK", "180-sCR-sBK", "180-sCR"}, {}});
  registry.add("46B", {"ABCDE", "2221", {"sAK", "090", "90-sDO", "90-sER"}, {}});
  registry.add("46C", {"ABCDE", "2221", {"180-sAK", "090", "90-sDO", "90-sER"}, {}});
  registry.add("48A", {"ABCD", "222", {"sBK", "180-sCR-sBK", "sCR"}, {}});
  registry.add("S9C", {"ABCDEFG", "111111", {"sAH", "090", "090", "090", "090", "sGK"}, {}});
  registry.add("S9H", {"ABCDEFG", "222112", {"090", "090", "sDH", "sDH", "sFJ", "sFJ"}, {}});
  registry.add("S9E", {"ABCDEFGJR", "22211222", {"090", "090", "sDH", "sDH", "sDH", "sDH", "090", "090"}, {}});
  registry.add("S9B", {"ABCDEG", "11111", {"135", "90-sCH", "90-b2", "090", "135"}, {}});
  registry.add("S9G", {"ABCDEG", "11111", {"180", "90-sCH", "90-b2", "090", "180"}, {}});
  registry.add("T39", {"ABCDEFGAB", "11111111",
                       {"090", "090", "090", "sEH", "90-sEH+sFR", "90-sFR", "090", "090"}, {}});
  registry.add("T40", {"ACDEFGA", "111111", {"135", "090", "sEH", "90-sEH+sFR", "90-sFR", "135"}, {}});
  registry.add("T38", {"ABCDEFGAB", "11111211",
                       {"090", "090", "090", "090", "sFH+90", "sFH", "090", "090"}, {}});
  registry.add("S26", {"EDCB", "212", {"90+sDJ", "sDJ-sCK", "90-sCK"}, steeperclimb});
  registry.add("S24", {"DCBCD", "1221", {"sDJ-sCK", "90-sCK", "90-sCK", "sDJ-sCK"}, steeperclimb});
  registry.add("T25", {"ABCDG", "2221", {"090", "090", "sDK", "090"}, {}});
  registry.add("T23", {"ABCDG", "2221", {"180", "090", "90-sDK", "sGH+b3"}, {}});
  registry.add("T24", {"ABCDG", "2221", {"180", "090", "90-sDK", "b3"}, {}});
}

}  // namespace bending

// Path rules of the two-slope offset types 25 and 25B: leg B, a slope C rising by H (25) or J
// (25B), a run D, a slope E dropping by H and leg F, each slope also stepping K / 2 out of the
// plane, and B and F pointing back along x. The bar is drawn from its point list; with
// parmsline439 a flat segment run replaces it, and with parmsline462 type 25 is drawn square
// (four right-angle bends) whatever else holds.
#include <cmath>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// The x extent of a slope of length s that rises by r; a slope shorter than its rise has none.
double run(float s, float r) {
  const double v = static_cast<double>(s * s - r * r);
  return v < 0 ? 0.0 : std::sqrt(v);
}

bool twoslopestep(pathwork& work) {
  const float b = len(work, "B"), c = len(work, "C"), d = len(work, "D"), e = len(work, "E"),
              f = len(work, "F"), h = len(work, "H"), k = len(work, "K"), j = len(work, "J");
  const bool twentyfive = work.bendtype == "25";
  const bool common = c > 0 && d > 0 && e > 0 && h > 0 && k > 0;
  // 25B compares E with C, not C with J.
  const bool drawn = common && (twentyfive ? c > h : e > h && e > c);
  if (drawn) {
    const float rise = twentyfive ? h : j;
    if (b > 0) work.addpoint() = {-b, 0, 0};
    work.addpoint() = {run(c, rise), rise, k / 2};
    work.addpoint() = {d, twentyfive ? 0.0f : h - j, 0};
    work.addpoint() = {run(e, h), -h, k / 2};
    if (f > 0) work.addpoint() = {-f, 0, 0};
    assemblepointlist(work);
  }
  // The table part holds the flat run.
  if (settings::gs.parmsline439 != 0) assemblesegmentpath(work);
  if (twentyfive && settings::gs.parmsline462 != 0) {
    work.setletters("BCDEF");
    for (std::size_t i = 1; i <= 4; ++i) {
      work.angles[i] = "090";
      work.directions[i] = "1";
    }
    assemblesegmentpath(work);
  }
  return true;
}

}  // namespace

void addtwoslopeoffsetpathrules(pathregistry& registry) {
  registry.add("25", {"BCDEF", "1111", {"180-sCH", "sCH", "sCH", "180-sCH"}, twoslopestep,
                      pathfinish::none});
  // Bends 2 and 3 turn by the slopes less (and plus) the complement of the run's own slope
  // D over R; a negative bend 2 is written as no bend.
  registry.add("25B", {"BCDEF", "1111", {"180-sCJ", "sCJ-90+sDR", "270-sEH-sDR", "180-sEH"},
                       twoslopestep, pathfinish::none});
}

}  // namespace bending

// Path rule of the multi-pitch spiral SPR: five sections of turns, each with its own number of
// turns and pitch. Every turn is drawn as the four sides of a K by H rectangle, the fourth side
// rising by the pitch; the very last turn of the spiral does not rise. The detailing-and-drawing
// product draws no spiral turns; with parmsline439 a flat run of four right-angle bends
// replaces the point list.
#include <cstdint>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

bool spiralstep(pathwork& work) {
  if (settings::gs.cadproductmode == 0) {
    // A number of turns is entered as a length: one foot per turn in imperial lengths.
    const double turnunit = settings::gs.isimperiallengths != 0 ? 48.0 : 1.0;
    const float k = len(work, "K"), h = len(work, "H");
    const double diameter = diameterindimensionunit(work);
    struct section {
      double turns, pitch;
    };
    const section sections[] = {
        {len(work, "A") / turnunit, diameter},
        {len(work, "B") / turnunit, static_cast<double>(len(work, "C"))},
        {len(work, "D") / turnunit, static_cast<double>(len(work, "E"))},
        {len(work, "F") / turnunit, static_cast<double>(len(work, "G"))},
        {len(work, "J") / turnunit, diameter},
    };
    for (std::size_t s = 0; s < 5; ++s) {
      const double t = sections[s].turns;
      // A count beyond 16 bits is no count of turns: the section is left out.
      std::int16_t n = 0;
      if (!core::tryint16(t, n)) n = 0;
      for (std::int32_t i = 1; i <= n; ++i) {
        work.addpoint() = {k, 0, 0};
        work.addpoint() = {0, h, 0};
        work.addpoint() = {-k, 0, 0};
        const bool lastturn = s == 4 && static_cast<double>(i) == t;
        work.addpoint() = {0, -h, lastturn ? 0.0 : sections[s].pitch};
      }
    }
    assemblepointlist(work);
  }
  // The table part holds the flat run.
  if (settings::gs.parmsline439 != 0) assemblesegmentpath(work);
  return true;
}

}  // namespace

void addmultipitchspiralpathrules(pathregistry& registry) {
  registry.add("SPR", {"BCDEF", "1111", {"090", "090", "090", "090"}, spiralstep, pathfinish::none});
}

}  // namespace bending

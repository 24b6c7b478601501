// Path rules of the masked-segment types T37, T57, T67, T56, T66, T61 and T50. Their R (and for
// T50 also O) is drawn as a masked segment with a worked-out length: half of J, or for T50 half
// of J plus one bar diameter, with G along the diagonal of F and R. The worked-out
// lengths stand in the bar's dimension texts only while the path is assembled.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// A worked-out length below zero has no text; the letter keeps its own.
constexpr auto keepown = negativelength::keeptext;

using substitution = std::function<void(pathwork&, heldlengths&)>;

// The table part has set the letters, directions and angles; the substitution writes the
// worked-out lengths, then the path is assembled with the masked letters and the bar's texts
// are put back.
pathrule maskedrule(const char* letters, const char* directions, std::vector<std::string> angles,
                    const char* masked, substitution substitute) {
  const std::string mask = masked;
  pathstep step = [substitute, mask](pathwork& work) {
    work.masked = mask;
    heldlengths fields(work);
    substitute(work, fields);
    assemblesegmentpath(work);
    return true;
  };
  return {letters, directions, std::move(angles), step, pathfinish::none};
}

void halfjasr(pathwork& w, heldlengths& f) { f.put("R", halflength(w.value("J")), keepown); }

}  // namespace

void addmaskedsegmentpathrules(pathregistry& registry) {
  // The arc R between bends 2 and 4 of the slope C on H; the end bends differ by type.
  registry.add("T37", maskedrule("ABCRDEG", "211112", {"180", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T57", maskedrule("ABCRDEG", "111111", {"135", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T67", maskedrule("ABCRDEG", "111111", {"090", "sCH", "000", "180-b2-b2", "b2", "b1"}, "R", halfjasr));
  registry.add("T56", maskedrule("ABCRDG", "11111", {"135", "sCH", "000", "180-b2", "b1"}, "R", halfjasr));
  registry.add("T66", maskedrule("ABCRDG", "11111", {"090", "sCH", "000", "180-b2", "b1"}, "R", halfjasr));
  registry.add("T61", maskedrule("BCRDE", "1111", {"sCH+90", "000", "180-sCH-sCH", "b1"}, "R", halfjasr));
  // Bend 6 reads the bar's own R, before R is rewritten.
  registry.add("T50", maskedrule("EDOCRBGA", "2111121", {"045", "000", "135", "000", "90-sBH", "sFR", "180"}, "OR",
                                 [](pathwork& w, heldlengths& f) {
                                   const std::int64_t fv = w.value("F"), rv = w.value("R");
                                   f.put("G", std::floor(std::sqrt(static_cast<double>(fv * fv + rv * rv))), keepown);
                                   const double o =
                                       core::roundhalfeven((w.value("J") + 2 * diameterindimensionunit(w)) * 0.5);
                                   f.put("O", o, keepown);
                                   f.put("R", o, keepown);
                                 }));
}

}  // namespace bending

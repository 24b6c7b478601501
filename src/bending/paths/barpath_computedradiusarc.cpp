// Path rules of the arc types with a computed radius: S30, T48, T26, T29, 24A, T46 and T44.
// Each draws its arc as a masked segment R whose length is a radius worked out from other
// dimensions (for T46 also a worked-out E). The worked-out lengths stand in the bar's dimension
// texts only while the path is assembled; the caller gets its own texts back.
#include <cmath>
#include <cstdint>
#include <functional>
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

// A worked-out length below zero has no text; the letter keeps its own.
constexpr auto keepown = negativelength::keeptext;

using substitution = std::function<void(pathwork&, heldlengths&)>;

// The table part has set the letters, the directions and the angles that read the bar's own
// texts; the substitution writes the worked-out lengths (and any angle that reads them), then
// the path is assembled with R masked and the texts are put back.
pathrule arcrule(const char* letters, const char* directions, std::vector<std::string> angles,
                 substitution substitute) {
  pathstep step = [substitute](pathwork& work) {
    work.masked.assign(1, 'R');
    heldlengths fields(work);
    substitute(work, fields);
    assemblesegmentpath(work);
    return true;
  };
  return {letters, directions, std::move(angles), step, pathfinish::none};
}

// R drawn as half of the letter's dimension.
substitution radiusofhalf(const char* letter) {
  return [letter](pathwork& w, heldlengths& f) { f.put("R", halflength(w.value(letter)), keepown); };
}

}  // namespace

void addcomputedradiusarcpathrules(pathregistry& registry) {
  // The radius of an arc of length C turning through bend 2.
  registry.add("S30", arcrule("BRDE", "212", {"000", "180+sBJ", "sEH"}, [](pathwork& w, heldlengths& f) {
                 const double turn = core::val(w.angles[2]);
                 if (turn != 0) f.put("R", core::wholepart(360.0 / turn * w.value("C") / (2 * core::pi)), keepown);
               }));
  registry.add("T48", arcrule("ABRDE", "1111", {"180", "000", "180", "sEH"}, [](pathwork& w, heldlengths& f) {
                 f.put("R", core::roundhalfeven(w.value("C") / core::pi), keepown);
               }));
  registry.add("T26", arcrule("ABCRDG", "11111", {"090", "sCH+90", "000", "180-sCH", "090"},
                              radiusofhalf("J")));
  registry.add("T29", arcrule("ACRD", "221", {"180", "000", "180-sCH"},
                              radiusofhalf("J")));
  registry.add("24A", arcrule("ABRCG", "2112", {"180", "000", "180", "180"},
                              radiusofhalf("H")));
  // E is the diagonal of F and the bar's own R; bend 3 is read from the worked-out E and R.
  registry.add("T46", arcrule("DRBEA", "1121", {"000", "90+sBK", "", "180"}, [](pathwork& w, heldlengths& f) {
                 const std::int64_t fv = w.value("F"), rv = w.value("R");
                 f.put("E", std::floor(std::sqrt(static_cast<double>(fv * fv + rv * rv))), keepown);
                 f.put("R", core::roundhalfeven((w.value("J") + 2 * diameterindimensionunit(w)) * 0.5), keepown);
                 w.angles[3] = core::sequencebendangle("E", "R", w.fields);
               }));
  // Bend 1 reads the bar's own R; bend 4 is 180 - (90 - c) x 2, that is 2c.
  registry.add("T44", arcrule("ABCRCBA", "121121", {"180-sBR", "sCH-sBR", "000", "sCH+sCH", "b2", "b1"},
                              radiusofhalf("O")));
}

}  // namespace bending

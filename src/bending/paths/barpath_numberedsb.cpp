// Path rules of the numbered types 39, 41, 45, 45A, 46, 48C, 72A, 74, 74B and 75, the S-types
// S9J and S27 and the multi-leg stirrup types B1 to B19. The B types are fixed runs of right
// angles, most of them closed by 135-degree hooks; 74, 74B and 39 take their slopes from the rise
// H over one or two legs.
#include <stdexcept>
#include <string>
#include <vector>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "bending/types/envelope.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// The angle in whole degrees whose sine is rise over leg (90 from a ratio of 1 on); nothing when
// the ratio has no angle.
bool sineangle(float rise, float leg, double& degrees) {
  try {
    degrees = core::roundhalfeven(arcsinratio(static_cast<double>(rise / leg)) *
                                  static_cast<double>(core::degreesperradian));
    return true;
  } catch (const std::domain_error&) {
    return false;
  }
}

// 46 is drawn from A to G with the slope at D where the shop uses those letters, else from B to
// F with the slope at E; 45 keeps its right angles and letters.
bool type46step(pathwork& work) {
  if (work.bendtype != "46") return true;
  const bool alternative = settings::gs.parmsline289 != 0;
  if (alternative) {
    work.setletters("ABCDG");
    work.directions = {"", "2", "2", "2", "1"};
    work.angles = {"", "090", "090", "090", "090"};
  }
  work.angles[3] = core::sequencebendangle(alternative ? "D" : "E", "H", work.fields);
  work.angles[4] = work.angles[3];
  return true;
}

// 74 and 74B: the legs C and D rise by H to the apex. Without C or D there is no slope to work
// out and the bends stay "000", so the items keep their width.
bool type74step(pathwork& work) {
  const float c = static_cast<float>(work.value("C"));
  const float d = static_cast<float>(work.value("D"));
  const float h = static_cast<float>(work.value("H"));
  if (c == 0 || d == 0) return true;
  double w = 0, v = 0;
  sineangle(h, c, w);
  sineangle(h, d, v);
  work.angles[2] = angletext(180.0 - w - v);
  if (work.bendtype == "74") {
    work.angles[1] = angletext(w);
    work.angles[3] = angletext(v);
  } else {
    work.angles[1] = "180";
    work.angles[3] = "180";
  }
  return true;
}

bool type39step(pathwork& work) {
  const float b = static_cast<float>(work.value("B"));
  const float h = static_cast<float>(work.value("H"));
  double w = 0;
  if (b != 0) sineangle(h, b, w);
  work.angles[1] = angletext(w);
  work.angles[2] = angletext(90.0 - w);
  work.angles[5] = work.angles[2];
  work.angles[6] = work.angles[1];
  return true;
}

}  // namespace

void addnumberedsbpathrules(pathregistry& registry) {
  registry.add("S9J", {"ACDG", "212", {"sCH", "sCH+90", "090"}, {}});
  registry.add("S27", {"ABCDEFG", "111111", {"sBH", "90-sBH", "090", "090", "90-sFJ", "sFJ"}, {}});
  registry.add("45 46", {"BCDEF", "2221", {"090", "090", "090", "090"}, type46step});
  registry.add("45A", {"ABCDEFG", "211112", {"090", "090", "090", "090", "090", "090"}, {}});
  registry.add("72A", {"BCDEF", "1212", {"090", "090", "090", "90-sFH"}, {}});
  registry.add("75", {"BCDEFG", "12221", {"090", "090", "090", "090", "090"}, {}});
  registry.add("41", {"ABCDEG", "11111", hookedrun(5), {}});
  registry.add("74 74B", {"BCDE", "121", {}, type74step});
  registry.add("39", {"ABCDEFG", "112211", std::vector<std::string>(6, "090"), type39step});
  registry.add("48C", {"BCDE", "111", {"90-sBK", "090", "sER"}, {}});
  registry.add("B1", {"ABCBCDCECFGBHBJ", std::string(14, '1'), hookedrun(14), {}});
  registry.add("B3", {"ABCBCDCECFCGHKJ", std::string(14, '1'), hookedrun(14), {}});
  registry.add("B2", {"ABCDEDFDGHCJ", std::string(11, '1'), hookedrun(11), {}});
  registry.add("B2A", {"AKBCDEDFDGHCJO", std::string(13, '1'), std::vector<std::string>(13, "090"), {}});
  std::vector<std::string> b12(11, "090");
  b12.front() = "135";
  registry.add("B12", {"ABCDEFEDGDHK", std::string(11, '2'), b12, {}});
  registry.add("B11", {"ABCDCEFGFH", std::string(9, '1'), hookedrun(9), {}});
  registry.add("B16", {"ABCDEDFBGH", std::string(9, '1'), hookedrun(9), {}});
  registry.add("B19", {"ABCDEDFBHG", std::string(9, '1'), hookedrun(9), {}});
  registry.add("B4", {"ABCDCECFCG", std::string(9, '1'), hookedrun(9), {}});
}

}  // namespace bending

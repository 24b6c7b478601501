// Path rules of the T-series types. Most are fixed runs of right-angle and 135-degree bends with
// at most one slope worked out from two dimensions; T4, T4A, T12 and T13 take their bends from
// the rise H over the run K, and T21 and T54 from the chord C over the leg E of their loop.
// T12 and T13 cannot be drawn without both H and K.
#include <cmath>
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

// The slope of the centre legs of T11 sits at C or at E, by the letters the shop uses.
bool t11step(pathwork& work) {
  if (settings::gs.parmsline289 != 0) {
    work.angles[2] = core::complementangletext(core::sequencebendangle("C", "H", work.fields));
    work.angles[3] = core::complementangletext(work.angles[2]);
  } else {
    work.angles[4] = core::complementangletext(core::sequencebendangle("E", "H", work.fields));
    work.angles[5] = core::complementangletext(work.angles[4]);
  }
  return true;
}

// T4 and T4A: a zig-zag whose inner bends are twice the angle whose tangent is H over K. Without
// both the bends stay right angles (T4A then without its hooks).
bool t4step(pathwork& work) {
  const float h = len(work, "H");
  const float k = len(work, "K");
  if (!(k > 0 && h > 0)) return true;
  const float t = static_cast<float>(std::atan(static_cast<double>(h / k)) * 360.0 / core::pi);
  const std::int16_t twice = core::cint16(core::roundhalfeven(t));
  work.angles[2] = core::threedigitfield(twice);
  work.angles[4] = work.angles[2];
  work.angles[1] = work.bendtype == "T4" ? angletext(180.0 - twice) : std::string("135");
  work.angles[3] = angletext((360.0 - 2.0 * twice) / 2.0);
  work.angles[5] = work.angles[1];
  return true;
}

// T13 and T12: the end legs leave at the angle whose tangent is H over K; no H or no K, no bar.
bool t13t12step(pathwork& work) {
  const float h = len(work, "H");
  const float k = len(work, "K");
  if (!(h > 0) || !(k > 0)) return false;
  const float u = static_cast<float>(std::atan(static_cast<double>(h / k)) * 180.0 / core::pi);
  const double inner = 180.0 - core::roundhalfeven(u);
  if (work.bendtype == "T13") {
    work.angles[1] = angletext(u + 90.0f);
  } else {
    const float r = 180.0f - 2.0f * u;
    work.angles[1] = angletext(180.0 - core::roundhalfeven(r));
  }
  work.angles[4] = work.angles[1];
  work.angles[2] = angletext(inner);
  work.angles[3] = work.angles[2];
  return true;
}

// T21 and T54: the closing loop turns by the angle whose cosine is half of C over E; 0 without
// E or when the chord is as long as two legs.
bool t21step(pathwork& work) {
  const float c = len(work, "C");
  const float e = len(work, "E");
  double w = 0;
  if (e != 0) {
    try {
      w = core::roundhalfeven(arccosratio(static_cast<double>(c / 2.0f / e)) *
                              static_cast<double>(core::degreesperradian));
    } catch (const std::domain_error&) {
      w = 0;  // a ratio without an angle leaves the loop unturned
    }
  }
  work.angles[6] = angletext(90.0 - w);
  work.angles[7] = angletext(2.0 * w);
  work.angles[8] = angletext(180.0 - 2.0 * w);
  work.angles[9] = work.angles[7];
  work.angles[10] = work.angles[8];
  return true;
}

}  // namespace

void addttypespathrules(pathregistry& registry) {
  registry.add("T1", {"ABCDEG", "11111", {"135", "090", "090", "090", "135"}, {}});
  registry.add("T2 T10", {"ABCDEG", "11111", {"090", "090", "090", "090", "090"}, {}});
  registry.add("T6", {"ABCDEG", "11111", {"090", "090", "090", "090", "135"}, {}});
  registry.add("T7", {"ABCDEG", "11111", {"090", "090", "180-b4", "sDH", "090"}, {}});
  registry.add("T7B", {"ABCDEG", "11111", {"135", "090", "180-b4", "sDH", "135"}, {}});
  registry.add("T8", {"ABCDEG", "11111", {"090", "090", "180-b4", "sDH", "135"}, {}});
  registry.add("T4 T4A", {"ABCDEG", "22222", {"090", "090", "090", "090", "090"}, t4step});
  registry.add("T11", {"ABCDEFG", "111111", {"090", "090", "090", "090", "090", "090"}, t11step});
  registry.add("T30", {"ABCDEFG", "111111", {"090", "090", "090", "090", "090", "090"}, {}});
  registry.add("21", {"ABCD", "111", {"180", "090", "180-sDH"}, {}});
  registry.add("T7A T14", {"ABCDEG", "11111", {"90-sBJ", "180-b1", "180-b4", "sDH", "b1"}, {}});
  registry.add("T7C", {"ABCDEG", "11111", {"135", "90+sBJ", "180-b4", "sDH", "135"}, {}});
  registry.add("T13 T12", {"ABCDG", "1111", {"090", "090", "090", "090"}, t13t12step});
  registry.add("T28", {"ABCDCBCECG", "111111111", hookedrun(9), {}});
  registry.add("T21", {"ABCBCDEEEEG", "1111111111", std::vector<std::string>(10, "090"), t21step});
  std::vector<std::string> t54(10, "090");
  t54.front() = "135";
  registry.add("T54", {"ABCBCDEEEEG", "1111111111", t54, t21step});
  registry.add("T90", {"ABCDEFGA", "1111111", {"135", "90-b3", "sCH", "090", "90-b6", "sFJ", "135"}, {}});
}

}  // namespace bending

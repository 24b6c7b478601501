// Path rules of the inclined-leg types: at least one leg of each is not square to its
// neighbours, and its angle comes from its length and an offset dimension (H, J, K or R) of the
// same bar. Types 71, 35, 35A and 35B refuse dimensions that give no such shape.
#include <cmath>
#include <cstdint>
#include <string>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

double anglevalue(const std::string& angle) { return core::val(angle); }

// Type 36 takes its first bend from the slope of A on H in the alternative letter set, a full
// return otherwise.
bool firstbendof36(pathwork& work) {
  work.angles[1] = settings::gs.parmsline289 != 0 ? core::sequencebendangle("A", "H", work.fields) : "180";
  return true;
}

// Type 71 closes a triangle of the leg E on the rise K - D: bend 3 is the angle whose cosine is
// (K - D) / E and bend 4 its complement. Without E the bar has square bends only; a triangle
// that does not close is no bar.
bool triangleof71(pathwork& work) {
  const float d = static_cast<float>(work.value("D"));
  const float k = static_cast<float>(work.value("K"));
  const float e = static_cast<float>(work.value("E"));
  const float x = k - d;
  if (e == 0) return true;
  if (!(x > 0) || e < x) return false;
  // Times 180, then divided by pi, all in single precision (not core::degreesperradian, which
  // can differ in the last place): this slope was always drawn so.
  const float t = std::atan(std::sqrt(e * e - x * x) / x) * 180.0f / core::pisingle;
  work.angles[3] = angletext(t);
  work.angles[4] = angletext(90 - anglevalue(work.angles[3]));
  return true;
}

// Types 35, 35A and 35B: two slopes on one bar, D on its offset and E on R; the bend between
// them is their difference. The alternative letter set drops the last leg J.
bool twoslopesof35(pathwork& work) {
  if (settings::gs.parmsline289 != 0) {
    work.setletters("ABCDE");
    work.directions = {"", "2", "2", "2", "1"};
    work.angles = {"", "090", "090", core::sequencebendangle("D", "J", work.fields), "000"};
    const std::string b = core::sequencebendangle("E", "R", work.fields);
    // A slope of E steeper than that of D leaves a negative difference, drawn as no bend.
    work.angles[4] = angletext(anglevalue(core::complementangletext(b)) -
                               anglevalue(core::complementangletext(work.angles[3])));
    return true;
  }
  work.setletters("ABCDEJ");
  work.directions = {"", "2", "2", "2", "1", "1"};
  work.angles = {"",
                 "090",
                 "090",
                 core::sequencebendangle("D", "H", work.fields),
                 "000",
                 core::sequencebendangle("E", "R", work.fields)};
  const double a = anglevalue(work.angles[3]);
  const double b = anglevalue(work.angles[5]);
  if (work.bendtype == "35A") {
    if (b >= a) {
      work.directions[4] = "2";
      work.angles[4] = angletext(b - a);
      work.angles[5] = angletext(anglevalue(work.angles[3]) + anglevalue(work.angles[4]));
    } else if (work.value("E") != 0) {
      return false;
    }
    // Otherwise E has no length and D's slope ends the bar: bend 4 stays "000", so the item
    // keeps its full width.
    return true;
  }
  if (b > a) return false;
  work.angles[4] = angletext(a - b);
  if (work.bendtype == "35B") {
    work.angles[5] = angletext(90 - b);
    work.directions[5] = "2";
  }
  return true;
}

}  // namespace

void addinclinedlegpathrules(pathregistry& registry) {
  registry.add("33A", {"BCDEF", "2121", {"sCH", "b1", "sEJ", "b3"}, {}});
  registry.add("33B", {"BCDEF", "2122", {"sCH", "b1", "sEJ", "90-b3"}, {}});

  // One sloped leg C between two square or returned ends. The last bend turns the other way
  // when the type's code holds an A, and for 27 and 6E.
  registry.add("5", {"ABCDG", "2211", {"180", "sCH", "b2", "180"}, {}});
  registry.add("5A", {"ABCDG", "2212", {"180", "sCH", "b2", "180"}, {}});
  registry.add("6 33", {"ABCDG", "2211", {"090", "sCH", "b2", "090"}, {}});
  registry.add("6A 27", {"ABCDG", "2212", {"090", "sCH", "b2", "090"}, {}});
  registry.add("6F", {"ABCDG", "2121", {"090", "sCH", "b2", "090"}, {}});
  registry.add("6D", {"ABCDEF", "22112", {"090", "sCH", "b2", "090", "090"}, {}});
  registry.add("6E", {"ABCDEF", "22121", {"090", "sCH", "b2", "090", "090"}, {}});

  registry.add("71", {"BCDEF", "2222", {"090", "090", "000", "000"}, triangleof71});

  // Sloped legs C and E between two ends; the second pair of senses flips for the codes with
  // an A, and 7B, 7C and 7D turn both ends the first way.
  registry.add("7", {"ACDEG", "2112", {"180", "sCH", "b2", "180"}, {}});
  registry.add("7A", {"ACDEG", "2121", {"180", "sCH", "b2", "180"}, {}});
  registry.add("7B", {"ACDEG", "1111", {"180", "sCH", "b2", "180"}, {}});
  registry.add("7C", {"ACDEG", "1111", {"135", "sCH", "sEH", "135"}, {}});
  registry.add("7D", {"ACDEG", "1111", {"180-b2", "sCH", "sEH", "b1"}, {}});

  registry.add("12", {"ABCDE", "2221", {"180", "090", "sDH", "b3"}, {}});
  registry.add("16", {"ABCDE", "2221", {"090", "090", "sDH", "000"}, {}});
  registry.add("12A", {"ABCDE", "2221", {"180", "090", "180-sDH", "000"}, {}});

  registry.add("34", {"BCD", "11", {"sBH", "180-sDJ"}, {}});
  registry.add("36", {"ABC", "11", {"", "180-sCH"}, firstbendof36});

  registry.add("35 35A 35B", {"", "", {}, twoslopesof35});
}

}  // namespace bending

// Sequence rules of the numeric types 27 to 84 (those not sharing a rule of the types 1 to 26
// and not arc types).
#include <cmath>

#include "bending/sequences/seqrules.h"
#include "bending/sequences/seqrules_util.h"
#include "bending/types/envelope.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using namespace seqrule;

// 35, 35A, 35B: an offset run ending in the slope E over R; with line 289 the form without the
// J leg.
bool rule35(const sequenceinput& in, sequenceresults& res) {
  const std::string& t = in.type();
  if (settings::gs.parmsline289) {
    // The letters must be set before any bend or direction is written, because setletters sizes
    // both lists and leaves their entries empty. In this form J is no leg but the side that gives
    // D its slope.
    res.setletters("ABCDE");
    setdirections(res, "2221");
    bend(res, 1) = bend(res, 2) = "090";
    bend(res, 3) = in.theta("D", "J");
    // The bend between the two sloping legs is the difference of their slopes: D at 45 degrees and
    // E at 30 give "015".
    bend(res, 4) = angletext(num(res.bendangles[3]) - thetanum(in, "E", "R"));
    return true;
  }
  res.setletters("ABCDEJ");
  setdirections(res, "22211");
  bend(res, 1) = bend(res, 2) = "090";
  // Both slopes are held as rounded angle texts and the bend between D and E is worked out from
  // these, so the angles written for one bar agree to the whole degree.
  const std::string dh = in.theta("D", "H");
  const std::string er = in.theta("E", "R");
  bend(res, 3) = dh;
  bend(res, 5) = er;
  if (t == "35A") {
    // 35A needs E at least as steep as D. The fourth bend then turns the other way from the "1"
    // set above: slopes of 30 for D and 45 for E give "015" with direction "2". A flatter E with a
    // length ends the builder as an impossible shape.
    if (num(er) >= num(dh)) {
      res.directioncodes[4] = "2";
      bend(res, 4) = angletext(num(er) - num(dh));
    } else if (in.value("E") != 0) {
      return false;
    } else {
      // Without the E leg there is no bend between D and E; an angle must still stand there so
      // every item keeps its width.
      bend(res, 4) = "000";
    }
    return true;
  }
  // For 35 and 35B the condition is reversed: E may not be steeper than D, which keeps the
  // difference below from going negative. Equal slopes pass and give "000".
  if (num(er) > num(dh)) return false;
  bend(res, 4) = angletext(num(dh) - num(er));
  if (t == "35B") {
    res.directioncodes[5] = "2";
    bend(res, 5) = core::complementangletext(er);
  }
  return true;
}

// 39: the slope of H over B, mirrored about the middle.
bool rule39(const sequenceinput& in, sequenceresults& res) {
  // Bends 3 and 4 keep the "090" of the table; only the two outer pairs are filled here. With H 10
  // and B 20 the slope is 30 degrees, so bends 1 and 6 are "030". Without B, or with a ratio of -1
  // or less, the slope stays 0.
  const float b = fvalue(in, "B");
  std::int64_t phi = 0;
  if (b != 0) {
    const double ratio = static_cast<double>(fvalue(in, "H") / b);
    if (ratio > -1)
      phi = static_cast<std::int64_t>(
          core::roundhalfeven(arcsinratio(ratio) * static_cast<double>(degreesperradian)));
  }
  const std::string p = angletext(phi);
  const std::string q = core::complementangletext(p);
  bend(res, 1) = bend(res, 6) = p;
  bend(res, 2) = bend(res, 5) = q;
  return true;
}

// 48: the legs D and E close on the height H over the run K.
bool rule48(const sequenceinput& in, sequenceresults& res) {
  const float d = fvalue(in, "D"), k = fvalue(in, "K"), h = fvalue(in, "H"), e = fvalue(in, "E");
  // These stand when the legs cannot close. The rule still returns true, so such a bar keeps a
  // sequence and is not reported as impossible.
  bend(res, 3) = bend(res, 4) = "000";
  float v = 0;
  // D is the long side over the run K, so the root is the height D covers and v is what remains of
  // H for E to climb. With D 50, K 30 and H 70, D covers 40 and v is 30.
  if (d >= k) v = static_cast<float>(h - std::sqrt(static_cast<double>(d) * d - static_cast<double>(k) * k));
  if (e > v && v > 0) {
    // w is the level run of E. Continuing with E 50, w is 40 and the slope of E about 36.87
    // degrees, so bend 3 becomes "053".
    const float w = static_cast<float>(std::sqrt(static_cast<double>(e) * e - static_cast<double>(v) * v));
    if (w > 0) {
      const float slope = static_cast<float>(std::atan(static_cast<double>(v) / w));
      bend(res, 3) = nearesttext(90.0 - static_cast<double>(degreesperradian) * slope);
      // Bend 2 comes from the table part ("90-tDK", here 53), which has to run first. Bends 2 to 4
      // then add up to 180: 180 - (53 + 53) = 74.
      bend(res, 4) =
          nearesttext(180.0 - static_cast<double>(bendnum(res, 2) + bendnum(res, 3)));
    }
  }
  return true;
}

// 71: the leg E spans the rise K - D.
bool rule71(const sequenceinput& in, sequenceresults& res) {
  const float v = fvalue(in, "K") - fvalue(in, "D");
  const float e = fvalue(in, "E");
  bend(res, 3) = bend(res, 4) = "000";
  // E must be at least as long as the rise; otherwise both bends stay "000" and the rule still
  // succeeds. Testing v first also keeps the division by v below from meeting zero.
  if (v > 0 && e >= v) {
    const double run = std::sqrt(static_cast<double>(e) * e - static_cast<double>(v) * v);
    // The angle is measured from the rise, not from the level. With K 70, D 30 and E 50 the rise
    // is 40 and the run 30, which gives "037".
    const float slope = static_cast<float>(std::atan(run / v));
    bend(res, 3) = nearesttext(static_cast<double>(degreesperradian) * slope);
    // Taken from the rounded bend 3, not from the slope, so that the two always make 90: 37 and
    // 53.
    bend(res, 4) = nearesttext(90.0 - static_cast<double>(bendnum(res, 3)));
  }
  return true;
}

// 74, 74A, 74B: a peak of height H over the width K.
bool rule74(const sequenceinput& in, sequenceresults& res) {
  const std::string& t = in.type();
  // Fixed angles for a bar that lacks C, D, K or H; all three bends are written here since the
  // table gives none.
  bend(res, 1) = "045";
  bend(res, 2) = "045";
  bend(res, 3) = "135";
  const float k = fvalue(in, "K"), h = fvalue(in, "H");
  if (in.value("C") > 0 && in.value("D") > 0 && k > 0 && h > 0) {
    // Half of K is the base of one side of the peak. With K 40 and H 20 each side rises at 45
    // degrees, so bends 1 and 3 are "045" and the peak turns through twice that, "090".
    const std::int64_t a = static_cast<std::int64_t>(core::roundhalfeven(
        180 * std::atan(static_cast<double>(h) / (static_cast<double>(k) * 0.5)) / pi));
    bend(res, 1) = angletext(a);
    bend(res, 3) = res.bendangles[1];
    bend(res, 2) = angletext(2 * a);
  }
  // These come last because they replace outer bends set above, whether computed or fixed; the
  // peak angle in bend 2 stays as it is.
  if (t == "74A") bend(res, 1) = "090";
  if (t == "74B") bend(res, 1) = bend(res, 3) = "180";
  return true;
}

// 80, 80A: the arc C on the radius R after a leg A (or G when A is missing).
bool rule80(const sequenceinput& in, sequenceresults& res) {
  const bool four = in.type() == "80A";
  // The letters depend on the bar, so the table entry is empty and the letters, directions and
  // angles are all set here. 80A has the extra segment D and with it a third bend.
  res.setletters(std::string(in.value("A") > 0 ? "ABC" : "GBC") + (four ? "D" : ""));
  setdirections(res, "111");
  bend(res, 1) = "090";
  bend(res, 2) = "000";
  const float c = fvalue(in, "C"), rr = fvalue(in, "R");
  if (c > 0 && rr > 0) {
    // Arc length over radius, turned into degrees and cut down to whole ones: C 20 on R 20 is
    // 57.29 degrees, giving "057". Without C or R the bend stays "000".
    const float x = static_cast<float>((180 / pi) * static_cast<double>(c) / rr);
    bend(res, 2) = angletext(static_cast<std::int64_t>(std::floor(x)));
  }
  // The last bend of 80A makes up the rest of a right angle after the arc: 90 - 57 = 33.
  if (four) bend(res, 3) = angletext(90 - bendnum(res, 2));
  return true;
}

// 84: the arcs A on R (twice) and C on J.
bool rule84(const sequenceinput& in, sequenceresults& res) {
  bend(res, 1) = bend(res, 2) = bend(res, 3) = "000";
  // One missing dimension leaves all three bends at "000", and the bar still gets a sequence. B
  // enters no angle but is required too. The test also keeps a zero radius out of the division in
  // turn.
  for (const char* l : {"A", "R", "B", "C", "J"})
    if (!(in.value(l) > 0)) return true;
  // The share of the full circle that an arc covers, in degrees rounded half up: a length of 10 on
  // a radius of 10 gives 57.3 and so "057".
  auto turn = [&](const char* len, const char* radius) {
    const double x = fvalue(in, len) / (2 * pi * static_cast<double>(fvalue(in, radius))) * 360;
    return angletext(static_cast<std::int64_t>(std::floor(x + 0.5)));
  };
  bend(res, 1) = turn("A", "R");
  bend(res, 2) = res.bendangles[1];
  bend(res, 3) = turn("C", "J");
  return true;
}

}  // namespace

void addnumerictyperules27to45(sequenceregistry& r) {
  // Types parted by blanks in one text share a rule. Each rule needs one letter more than it has
  // directions, since a bend lies between two segments.
  r.add("33A", {"BCDEF", "2121", {"tCH", "tCH", "tEJ", "tEJ"}, {}});
  r.add("33B", {"BCDEF", "2122", {"tCH", "tCH", "tEJ", "90-tEJ"}, {}});
  r.add("34", {"BCD", "11", {"tBH", "180-tDJ"}, {}});
  r.add("35 35A 35B", {"", "", {}, rule35});
  r.add("36", {"ABC", "11", {"180", "180-tCH"},
               [](const sequenceinput& in, sequenceresults& res) {
                 // Replaces the "180" from the table; bend 2 keeps its table value with either
                 // setting.
                 if (settings::gs.parmsline289) bend(res, 1) = in.theta("A", "H");
                 return true;
               }});
  r.add("36A", {"BCD", "12", {"180-tCH", "180-tCH"}, {}});
  r.add("36B", {"BCDEFG", "12211", {"180-tCH", "180-tCH", "090", "090", "090"}, {}});
  // The empty angles are the places rule39 fills.
  r.add("39", {"ABCDEFG", "112211", {"", "", "090", "090", "", ""}, rule39});
  r.add("40 49", {"AB", "1", {"090"}, {}});
  r.add("41", {"ABCDEG", "11111", {"135", "090", "090", "090", "135"}, {}});
  r.add("42 43", {"BCDEF", "1111", {"090", "090", "090", "090"}, {}});
  r.add("44", {"BCD", "12", {"tCH", "090"}, {}});
  r.add("45", {"BCDEF", "2221", {"090", "090", "090", "090"}, {}});
  r.add("46", {"", "", {},
               [](const sequenceinput& in, sequenceresults& res) {
                 const bool alt = settings::gs.parmsline289 != 0;
                 // Either way the sloping leg is the fourth segment, D or E, and H is the side it
                 // climbs. Bend 4 reads bend 3, so their order matters.
                 res.setletters(alt ? "ABCDG" : "BCDEF");
                 setdirections(res, "2221");
                 bend(res, 1) = bend(res, 2) = "090";
                 bend(res, 3) = alt ? in.theta("D", "H") : in.theta("E", "H");
                 bend(res, 4) = core::complementangletext(res.bendangles[3]);
                 return true;
               }});
  r.add("45A", {"ABCDEFG", "211112", {"090", "090", "090", "090", "090", "090"}, {}});
}

void addnumerictyperules46to84(sequenceregistry& r) {
  r.add("46B", {"ABCDE", "2221", {"tAK", "090", "90-tDO", "90-tER"}, {}});
  r.add("46C", {"ABCDE", "2221", {"180-tAK", "090", "90-tDO", "90-tER"}, {}});
  r.add("47", {"ABCDE", "2221", {"180", "090", "090", "090"}, {}});
  // The second angle is more than a default: rule48 reads it to work out bend 4.
  r.add("48", {"BCDEF", "1111", {"090", "90-tDK", "000", "000"}, rule48});
  // The middle bend of 48A, 48B, 74C and 74D turns through both complements.
  const sequencestep bothcomplements = [](const sequenceinput& in, sequenceresults& res) {
    // Slopes of 30 and 40 degrees have complements of 60 and 50, so the bend is "110". The four
    // types below leave their second angle empty for this step.
    bend(res, 2) = angletext(num(core::complementangletext(in.theta("C", "R"))) +
                             num(core::complementangletext(in.theta("B", "K"))));
    return true;
  };
  r.add("48A", {"ABCD", "222", {"tBK", "", "tCR"}, bothcomplements});
  r.add("48B", {"ABCD", "121", {"180-tBK", "", "180-tCR"}, bothcomplements});
  r.add("48C", {"BCDE", "111", {"90-tBK", "090", "tER"}, {}});
  r.add("71", {"BCDEF", "2222", {"090", "090", "000", "000"}, rule71});
  r.add("72", {"BCDE", "121", {"090", "090", "090"}, {}});
  r.add("72A", {"BCDEF", "1212", {"090", "090", "090", "90-tFH"}, {}});
  r.add("72B", {"ABCDE", "1121", {"090", "090", "090", "090"}, {}});
  r.add("72C", {"ABCDEF", "11212", {"090", "090", "090", "090", "090"}, {}});
  r.add("74 74A 74B", {"BCDE", "121", {}, rule74});
  r.add("74C", {"ABCG", "121", {"180-tBK", "", "90-tCR"}, bothcomplements});
  r.add("74D", {"ABCG", "121", {"90-tBK", "", "90-tCR"}, bothcomplements});
  r.add("74E", {"ABCG", "222", {"180-tBH"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // Needs bend 1 from the table. With slopes of 40 for B over H and 60 for C over
                  // J, bend 1 is 140, bend 2 is 100 and bend 3 is 40 + 80 = 120: the three bends
                  // make a full turn of 360.
                  bend(res, 2) = angletext(thetanum(in, "C", "J") + thetanum(in, "B", "H"));
                  bend(res, 3) = angletext((180 - bendnum(res, 1)) + (180 - bendnum(res, 2)));
                  return true;
                }});
  r.add("75", {"BCDEFG", "12221", {"090", "090", "090", "090", "090"}, {}});
  r.add("80 80A", {"", "", {}, rule80});
  r.add("82A", {"BCDEF", "2222", {"tBH", "090", "090", "tFK"}, {}});
  r.add("83", {"ABCD", "111", {"90-tAH", "90-tCK", "tCK"}, {}});
  // C stands twice in the letters, so the last two segments both take their length from the C
  // entry.
  r.add("84", {"ABCC", "122", {}, rule84});
}

}  // namespace bending

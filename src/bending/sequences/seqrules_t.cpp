// Sequence rules of the T types (ties, stirrups and hoops) and of 21 and ST, which share them.
#include <cmath>
#include <limits>

#include "bending/paths/barpath.h"
#include "bending/sequences/seqrules.h"
#include "bending/sequences/seqrules_util.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using namespace seqrule;

// The rule of a regular polygon tie: a leg A, n sides C, a leg G; every bend the exterior angle
// of the polygon (its interior angle cut to whole degrees first).
sequencerule polygonrule(int n, const char* endangle) {
  // The rule has n + 2 letters and so n + 1 bends: five sides give ACCCCCG and six bends.
  sequencerule rule;
  rule.letters = "A" + std::string(static_cast<std::size_t>(n), 'C') + "G";
  rule.directions = std::string(static_cast<std::size_t>(n) + 1, '1');
  // The cut shows only where 180 is not shared out evenly: seven sides have an interior angle of
  // 128.57, cut to 128, so each bend is 52 and not 51. Five, six and eight sides give 72, 60 and
  // 45.
  const double interior = std::floor(static_cast<double>((n - 2) * 180) / n);
  const std::string angle = angletext(180 - static_cast<std::int64_t>(interior));
  rule.angles.assign(static_cast<std::size_t>(n) + 1, angle);
  // A null endangle keeps the polygon's angle at both ends. T3J passes "135", which leaves the 45
  // of its eight sides at the seven bends between.
  if (endangle) rule.angles.front() = rule.angles.back() = endangle;
  return rule;
}

// T3M and T3N: a triangle of sides C on the slope H, repeated.
bool triangletie(const sequenceinput& in, sequenceresults& res) {
  const std::size_t bends = static_cast<std::size_t>(res.bendcount);
  // Bend 1 is the base angle of the triangle, bend 2 the angle left at its top and bend 3 the
  // other base angle. A slope of 50 gives 50, 80 and 50. Each line reads the ones before it, so
  // they must stay in this order.
  bend(res, 1) = in.theta("C", "H");
  bend(res, 2) = angletext(180 - 2 * bendnum(res, 1));
  bend(res, 3) = angletext(180 - bendnum(res, 1) - bendnum(res, 2));
  // From here on the first triangle's angles are repeated: 50, 80, 50 for bends 4, 5 and 6. Entry
  // 0 of bendangles is not a bend, so index 1 is bend 1.
  bend(res, 4) = res.bendangles[1];
  bend(res, 5) = res.bendangles[2];
  bend(res, 6) = res.bendangles[1];
  // T3M has seven bends and T3N six. Without the test, bend() would grow T3N's list by an entry
  // that has no leg.
  if (bends >= 7) bend(res, 7) = res.bendangles[1];
  return true;
}

// T4, T4A: the two middle bends take twice the slope of H over K.
bool rulet4(const sequenceinput& in, sequenceresults& res) {
  const float k = fvalue(in, "K"), h = fvalue(in, "H");
  // Without K or H the type is not refused: the step returns true and leaves the right angles the
  // rule was filled with.
  if (!(k > 0 && h > 0)) return true;
  const float t = static_cast<float>(std::atan(static_cast<double>(h) / k));
  // The slope is doubled before it is rounded. H 100 over K 200 is 26.57 degrees, doubled 53.13
  // and so 53, where rounding first would give 54. Bends 2 and 4 are then 53 and bend 3 is 127.
  const float x = static_cast<float>(2 * 180 * static_cast<double>(t) / pi);
  const std::int64_t beta = static_cast<std::int64_t>(core::roundhalfeven(x));
  bend(res, 2) = bend(res, 4) = angletext(beta);
  bend(res, 3) = angletext(180 - beta);
  // T4A has fixed hooks at its ends; T4 repeats bend 3 there.
  bend(res, 1) = bend(res, 5) = in.type() == "T4A" ? "135" : angletext(180 - beta);
  return true;
}

// T11: the slope on H at bends 2 and 3 (line 289) or at bends 4 and 5.
bool rulet11(const sequenceinput& in, sequenceresults& res) {
  // The choice hangs on a global setting and not on the input, so the same fields can give two
  // different sequences. The pair not written keeps its "090" from the rule, and the pair written
  // adds up to 90, such as 60 and 30.
  if (settings::gs.parmsline289) {
    bend(res, 2) = core::complementangletext(in.theta("C", "H"));
    bend(res, 3) = in.theta("C", "H");
  } else {
    bend(res, 4) = core::complementangletext(in.theta("E", "H"));
    bend(res, 5) = in.theta("E", "H");
  }
  return true;
}

// T12, T13: the slope of H over K; no shape without both.
bool rulet12t13(const sequenceinput& in, sequenceresults& res) {
  const float h = fvalue(in, "H"), k = fvalue(in, "K");
  // Both values are needed before the division below, and a refusal here leaves the bends
  // unwritten.
  if (!(h > 0) || !(k > 0)) return false;
  // Phi keeps its fraction because bend 1 is worked from it, while bends 2 and 3 use the rounded
  // nphi. H 100 over K 200 gives 26.57 and 27.
  const float phi = static_cast<float>((180 / pi) * std::atan(static_cast<double>(h) / k));
  const std::int64_t nphi = static_cast<std::int64_t>(core::roundhalfeven(phi));
  if (in.type() == "T13") {
    // Rounding comes after the sum: 116.57 gives 117 at bends 1 and 4, with 153 at bends 2 and 3.
    bend(res, 1) = nearesttext(90.0 + static_cast<double>(phi));
  } else {
    // Twice the unrounded phi is taken from 180 and the rest rounded: 126.87 becomes 127 and bend
    // 1 is 53. Doubling nphi would give 54.
    const float y = 180 - 2 * phi;
    bend(res, 1) = angletext(180 - static_cast<std::int64_t>(core::roundhalfeven(y)));
  }
  bend(res, 2) = bend(res, 3) = angletext(180 - nphi);
  // Bend 4 copies bend 1, so it has to follow both branches above.
  bend(res, 4) = res.bendangles[1];
  return true;
}

// A rule whose every bend is "090" before its own angles.
sequencerule rightangled(const std::string& letters, char direction) {
  // The letters must not be empty, since the number of bends is their count less one in an
  // unsigned type.
  sequencerule rule;
  rule.letters = letters;
  rule.directions = std::string(letters.size() - 1, direction);
  rule.angles.assign(letters.size() - 1, "090");
  return rule;
}
// Builds the plain right-angled rule and then replaces single bends, so a caller lists only those
// that differ from "090".
sequencerule rightangled(const std::string& letters, char direction,
                         std::initializer_list<std::pair<std::size_t, const char*>> angles) {
  sequencerule rule = rightangled(letters, direction);
  // The pairs count bends from 1 but the rule's angle list starts at 0. The index is not checked,
  // so k must lie between 1 and the number of letters less one.
  for (const auto& [k, e] : angles) rule.angles[k - 1] = e;
  return rule;
}

// T52: the leg E runs along the diagonal of F and J; the sequence shows it with that length.
bool rulet52(const sequenceinput& in, sequenceresults& res) {
  // The values are held in 64 bits so that the squares can be summed before the size test that
  // follows.
  const std::int64_t f = in.value("F"), j = in.value("J");
  const std::int64_t square = f * f + j * j;
  // The diagonal is cut to a whole number: F 300 and J 400 give exactly 500, while 100 and 100
  // give 141.
  const double root = std::floor(std::sqrt(static_cast<double>(square)));
  // A diagonal beyond what a dimension text holds keeps E's own length.
  if (square <= std::numeric_limits<std::int32_t>::max() && root <= 32767) {
    // The work is done on a copy, so the caller's fields keep the E that was entered.
    sequencefieldarray fields = in.fields();
    // This flag is global. It takes the input's own unit setting just for the quarterstocode call
    // and then gets its old value back, so later code sees no change.
    const core::flag saved = core::savedimperiallengths;
    core::savedimperiallengths = in.imperialfields();
    // The cast to 16 bits is why the root is held to 32767 above.
    quarterstocode("E", static_cast<std::int16_t>(root), fields);
    core::savedimperiallengths = saved;
    const std::size_t e = 19;  // E's entry of the field array
    // The new text of E is recorded in the result as well, so that the length shown agrees with
    // the one the angle is taken from.
    res.substitutedtexts.emplace_back("E", fields[e]);
    // A second input is built over the changed fields, because theta() on the first one would
    // still read the old E.
    const sequenceinput diagonal(fields, in.imperialfields(), in.type());
    bend(res, 3) = diagonal.theta("E", "J");
  } else {
    bend(res, 3) = in.theta("E", "J");
  }
  return true;
}

}  // namespace

void addttyperules1to29(sequenceregistry& r) {
  r.add("T1B", rightangled("ABCDEFG", '1'));
  r.add("T1A", rightangled("ABCDEFG", '1', {{1, "135"}, {6, "135"}}));
  // A slope of 30 runs 30, 60, 60, 30, 30, 60, 60, 30, 30, so each inner corner pairs an angle
  // with its complement.
  r.add("T3K", {"ABCBCBCBCG", "111111111",
                {"tCH", "90-tCH", "90-tCH", "tCH", "tCH", "90-tCH", "90-tCH", "tCH", "tCH"}, {}});
  const std::vector<std::string> t3l = {"90-tCK", "90-tCK", "tCK", "tCK", "90-tCK",
                                        "90-tCK", "tCK", "tCK", "90-tCK"};
  r.add("T3L", {"ABCDCBCDCG", "111111111", t3l, {}});
  // T3P is T3L with hooks of 135 at both ends. The change is made on a copy, and t3l itself stays
  // as registered.
  auto t3p = t3l;
  t3p.front() = t3p.back() = "135";
  r.add("T3P", {"ABCDCBCDCG", "111111111", t3p, {}});
  r.add("T3C", polygonrule(5, nullptr));
  r.add("T3D", polygonrule(6, nullptr));
  r.add("T3E", polygonrule(7, nullptr));
  r.add("T3F", polygonrule(8, nullptr));
  r.add("T3J", polygonrule(8, "135"));
  r.add("T3M", {"ACCBCCBG", "1111111", {}, triangletie});
  r.add("T3N", {"ACCDCCG", "222222", {}, triangletie});
  r.add("T27", {"ABCD", "111", {"135", "090", "135"}, {}});
  r.add("T5B", {"ABCDG", "1211", {"180", "090", "090", "180"}, {}});
  r.add("T19", rightangled("ABCDEFG", '1', {{1, "180"}, {6, "135"}}));
  r.add("T29", {"ACD", "12", {"180", "180-tCH"}, {}});
  r.add("T5A", {"ABCE", "112", {"180", "090", "090"}, {}});
  r.add("T7F", {"ABCDEG", "11111", {"180-tBH", "tBH", "180-tDJ", "tDJ", "180-tDJ"}, {}});
  r.add("T7E", {"ABCDEG", "22222", {"135", "090", "tDH"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // Slopes of 60 for D on H and 50 for E on R give 30 + 50 = 80 here and 40 + 135
                  // = 175 at bend 5.
                  bend(res, 4) = angletext(num(core::complementangletext(in.theta("D", "H"))) +
                                           thetanum(in, "E", "R"));
                  bend(res, 5) = angletext(num(core::complementangletext(in.theta("E", "R"))) + 135);
                  return true;
                }});
  r.add("T7D", {"ABCDEFG", "222222", {"090", "tCH", "tDJ", "", "090", "090"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // With D missing the two slopes meet at one point, and the bend there still
                  // closes them: the same angle stands at bend 4 whether or not D is given.
                  if (bendnum(res, 3) >= bendnum(res, 2) && in.value("D") != 0) return false;
                  // Bends 2 and 3 come from the table and must be in place before this step runs.
                  // With 60 and 40 bend 4 is 80, so that the three add up to 180.
                  bend(res, 4) = angletext(180 - bendnum(res, 2) - bendnum(res, 3));
                  return true;
                }});
  // Bends 3 and 4 add up to 180: with D on K at 30 they are 60 and 120.
  r.add("T7G", {"ABCDEG", "22222", {"135", "090", "90-tDK", "180-b3", "135"}, {}});
  // The ties with five or six right-angle bends and their variants.
  r.add("T1", rightangled("ABCDEG", '1', {{1, "135"}, {5, "135"}}));
  r.add("T2 T10", rightangled("ABCDEG", '1'));
  r.add("T30", rightangled("ABCDEFG", '1'));
  r.add("T6", rightangled("ABCDEG", '1', {{5, "135"}}));
  // T7, T7B and T8 share the slope at bends 3 and 4, whose angles add up to 180, and differ only
  // in the end bends.
  r.add("T7", rightangled("ABCDEG", '1', {{3, "180-tDH"}, {4, "tDH"}}));
  r.add("T7B", rightangled("ABCDEG", '1', {{1, "135"}, {3, "180-tDH"}, {4, "tDH"}, {5, "135"}}));
  r.add("T8", rightangled("ABCDEG", '1', {{3, "180-tDH"}, {4, "tDH"}, {5, "135"}}));
  // The right angles matter here: rulet11 writes two bends, and the other four keep what this rule
  // gives them.
  auto t11 = rightangled("ABCDEFG", '1');
  t11.computed = rulet11;
  r.add("T11", t11);
  r.add("21", rightangled("ABCD", '1', {{1, "180"}, {3, "180-tDH"}}));
  r.add("ST", rightangled("ABCDEG", '1', {{3, "tBK"}, {4, "90-tBK"}}));
  auto t4 = rightangled("ABCDEG", '2');
  // The "090" entries of this rule are the result itself when rulet4 finds no K or H; otherwise
  // all five are overwritten.
  t4.computed = rulet4;
  r.add("T4 T4A", t4);
  r.add("T7A T14 T7C", {"ABCDEG", "11111", {"90-tBJ", "", "180-tDH", "tDH", "90-tBJ"},
                        [](const sequenceinput& in, sequenceresults& res) {
                          // Bend 2 is 90 plus the slope that bends 1 and 5 take off 90: a slope of
                          // 20 gives 70, 110 and 70 there.
                          bend(res, 2) = angletext(90 + thetanum(in, "B", "J"));
                          // T7C shares the rule but has fixed hooks, so the table's angles at both
                          // ends are replaced.
                          if (in.type() == "T7C") bend(res, 1) = bend(res, 5) = "135";
                          return true;
                        }});
  r.add("T18", {"ABCDEFG", "111111", {"090", "tCH", "90-tDJ", "", "090", "090"},
                [](const sequenceinput&, sequenceresults& res) {
                  // Bends 2, 3 and 4 close to 180 as in T7D, but bend 3 is a complement here and
                  // no input is refused. With 50 and 60 bend 4 is 70.
                  bend(res, 4) = angletext(180 - (bendnum(res, 2) + bendnum(res, 3)));
                  return true;
                }});
  // The table holds no angles, so rulet12t13 has to write all four bends or refuse.
  r.add("T13 T12", {"ABCDG", "1111", {}, rulet12t13});
  r.add("T28", {"ABCDCBCECG", "111111111",
                {"135", "090", "090", "090", "090", "090", "090", "090", "135"}, {}});
  r.add("T9B", {"ABCG", "222", {"135", "tCH", "180"}, {}});
}

// Works like the group for T1 to T29. Of the steps here, those of T46, T47, T58 and T62 can refuse
// an input.
void addttyperules32to93(sequenceregistry& r) {
  r.add("T32", {"ABCG", "111", {"180", "090", "180"}, {}});
  r.add("T33", rightangled("ABCDEFEG", '1', {{1, "135"}, {7, "135"}}));
  r.add("T34", {"ABCDEFJG", "2222212", {"090", "090", "090", "090", "090", "090", "090"}, {}});
  r.add("T55", {"ABCDEFJG", "1111121", {"135", "090", "090", "090", "090", "090", "135"}, {}});
  r.add("T35", {"ABCDEG", "11111", {"135", "090", "tDH", "180-b3", "135"}, {}});
  r.add("T36", {"ACDEG", "1211", {"090", "180", "090", "090"}, {}});
  r.add("T59", {"ACDEG", "1211", {"135", "180", "090", "135"}, {}});
  // A leg on each side of the slope C over H, the ends bent by type.
  const sequencestep slopepair = [](const sequenceinput&, sequenceresults& res) {
    // Bend 2 must already hold its slope. Together with bend 4, which repeats bend 2, the three
    // add up to 180: a slope of 30 gives 30, 120, 30.
    if (res.bendcount == 5) bend(res, 3) = angletext(180 - 2 * bendnum(res, 2));
    return true;
  };
  r.add("T37", {"ABCDEG", "21112", {"180", "tCH", "", "b2", "180"}, slopepair});
  r.add("T57", {"ABCDEG", "11111", {"135", "tCH", "", "b2", "135"}, slopepair});
  r.add("T67", {"ABCDEG", "11111", {"090", "tCH", "", "b2", "090"}, slopepair});
  r.add("T56", {"ABCDG", "1111", {"135", "tCH", "180-b2", "135"}, {}});
  r.add("T66", {"ABCDG", "1111", {"090", "tCH", "180-b2", "090"}, {}});
  r.add("T41", {"ABCDEF", "11111", {"090", "090", "tDH", "090", "090"}, {}});
  r.add("T42", {"OHO", "11", {"180", "180"}, {}});
  r.add("T43", {"ABCDEDCA", "1121121", {"135", "tCH", "", "180-tDR", "180-tDR"},
                [](const sequenceinput& in, sequenceresults& res) {
                  const std::int64_t dr = thetanum(in, "D", "R");
                  // Bend 2 holds the slope of C on H. With that at 50 and D on R at 20, bend 3 is
                  // 30, bend 6 is 70 - 40 = 30 and bend 7 is 105.
                  bend(res, 3) = angletext(bendnum(res, 2) - dr);
                  bend(res, 6) = angletext(num(core::complementangletext(in.theta("D", "R"))) -
                                           num(core::complementangletext(res.bendangles[2])));
                  bend(res, 7) = angletext(135 - bendnum(res, 6));
                  return true;
                }});
  r.add("T44", {"ABCCBA", "12121", {"180-tBR"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // With C on H at 50 and B on R at 20, bend 1 is 160, bend 2 is 30 and bend 3 is
                  // 180 - 2 * 40 = 100. Bends 4 and 5 then mirror bends 2 and 1, so those must be
                  // written first.
                  bend(res, 2) = angletext(thetanum(in, "C", "H") - thetanum(in, "B", "R"));
                  bend(res, 3) = angletext(
                      180 - num(core::complementangletext(in.theta("C", "H"))) * 2);
                  bend(res, 4) = res.bendangles[2];
                  bend(res, 5) = res.bendangles[1];
                  return true;
                }});
  r.add("T45", {"ABCDEDCA", "1111111", {"090", "", "90-tDR"},
                [](const sequenceinput& in, sequenceresults& res) {
                  bend(res, 2) = angletext(num(core::complementangletext(in.theta("C", "H"))) + 90);
                  // This is how far bend 2 goes past a right angle, and bends 4 and 6 both take it
                  // off. With C on H at 60 and D on R at 70, bends 2 to 7 are 120, 20, 40, 40, 20
                  // and 120.
                  const std::int64_t over = bendnum(res, 2) - 90;
                  bend(res, 4) = angletext((90 - bendnum(res, 3)) - over);
                  bend(res, 5) = res.bendangles[4];
                  bend(res, 6) = angletext((90 - bendnum(res, 5)) - over);
                  bend(res, 7) = angletext(180 - (bendnum(res, 5) + bendnum(res, 6)));
                  return true;
                }});
  r.add("T46", {"DBFA", "121", {"180-(90-tBK)", "", "180"},
                [](const sequenceinput& in, sequenceresults& res) {
                  const float f = fvalue(in, "F"), rr = fvalue(in, "R");
                  if (!(f > 0) || !(rr > 0)) return false;
                  const float slope = static_cast<float>(std::atan(static_cast<double>(rr) / f));
                  // The angle is cut and not rounded: R 100 over F 200 is 26.57 degrees and gives
                  // 26.
                  bend(res, 2) = angletext(
                      static_cast<std::int64_t>(std::floor(static_cast<double>(slope) * 180 / pi)));
                  return true;
                }});
  const sequencestep complementgap = [](const sequenceinput& in, sequenceresults& res) {
    const std::string u = core::complementangletext(in.theta("B", "K"));
    const std::string w = core::complementangletext(in.theta("C", "R"));
    // The second complement must be the larger, and equal ones are refused too, so bend 2 is at
    // least 1. Complements of 20 and 50 give 30 at bend 2 and 50 at bend 3.
    if (!(num(u) < num(w))) return false;
    bend(res, 2) = angletext(num(w) - num(u));
    bend(res, 3) = w;
    return true;
  };
  r.add("T47", {"ABCDEFG", "212222", {"180", "", "", "090", "090", "090"}, complementgap});
  r.add("T58", {"ABCDEFG", "212122", {"180", "", "", "090", "090", "090"}, complementgap});
  r.add("T48", {"ABDE", "111", {"180", "180", "tEH"}, {}});
  r.add("T50", {"EDCBGA", "21111", {"045", "135", "90-tBH", "tFR", "180"}, {}});
  r.add("T51", {"ABCDE", "1221", {"090", "tDH", "180", "tDH"}, {}});
  r.add("T63", {"ABCDEG", "12212", {"090", "tDH", "180", "tDH", "090"}, {}});
  r.add("T52", {"DCBEA", "1121", {"090", "tBK", "", "180"}, rulet52});
  r.add("T53", {"GEDCBCDEG", "11211211", {"090", "90-tDR", "", "", "tCH", "", "b2", "090"},
                [](const sequenceinput& in, sequenceresults& res) {
                  bend(res, 3) = angletext(thetanum(in, "C", "H") - thetanum(in, "D", "R"));
                  // 90 less bend 2 is the slope of D on R again, so bend 4 comes back to the slope
                  // of C on H: with slopes of 50 and 20 it is 20 + 30 = 50. Bend 3 must be written
                  // before this line.
                  bend(res, 4) = angletext((90 - bendnum(res, 2)) + bendnum(res, 3));
                  bend(res, 6) = res.bendangles[3];
                  return true;
                }});
  r.add("T60", {"ACDG", "111", {"090", "180", "090"}, {}});
  r.add("T61", {"BCDE", "111", {},
                [](const sequenceinput& in, sequenceresults& res) {
                  const std::int64_t ch = thetanum(in, "C", "H");
                  // The three bends add up to 360 whatever the slope: 40 gives 130, 100 and 130.
                  bend(res, 1) = angletext(ch + 90);
                  bend(res, 2) = angletext(180 - 2 * ch);
                  bend(res, 3) = res.bendangles[1];
                  return true;
                }});
  r.add("T62", {"ABCD", "121", {"90-tBO", "90-tCH"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // Bend 2 is read from the table's angle: with D on R at 30 and C on H at 50 this
                  // is 60 - 40 = 20.
                  bend(res, 3) =
                      angletext(num(core::complementangletext(in.theta("D", "R"))) - bendnum(res, 2));
                  for (std::size_t k = 1; k <= 3; ++k)
                    if (bendnum(res, k) < 0) return false;
                  return true;
                }});
  r.add("T64", {"ABCDEFG", "111112", {"090", "090", "tDH", "090", "090", "b3"}, {}});
  // T87 and T88 differ only at bend 1, and "b1" makes the last bend follow it. With D on H at 30
  // the bends between are 90, 30, 60, 60 and 30.
  r.add("T87", {"ABCDEFGA", "1111111", {"090", "090", "tDH", "90-b3", "b4", "b3", "b1"}, {}});
  r.add("T88", {"ABCDEFGA", "1111111", {"135", "090", "tDH", "90-b3", "b4", "b3", "b1"}, {}});
  r.add("T89", {"ABCEFGA", "222222", {"135", "090", "090", "tFK", "90-b4", "135"}, {}});
  // Bends 2 and 5 refer forward to bends 3 and 6, so these angles cannot be worked out strictly
  // from left to right.
  r.add("T90", {"ABCDEFGA", "1111111", {"135", "90-b3", "tCH", "090", "90-b6", "tFJ", "135"}, {}});
  r.add("T91", {"ABCDEFOG", "2222222", {"090", "090", "tDH", "90-b3", "90-tFJ", "tFJ", "090"}, {}});
  r.add("T92", {"ABCEFGA", "222222", {"135", "090", "tEH", "90-b3", "090", "135"}, {}});
  r.add("T93", {"ABEGHOKA", "1211111", {"", "tED", "", "090", "090"},
                [](const sequenceinput& in, sequenceresults& res) {
                  const std::int64_t bc = thetanum(in, "B", "C");
                  const std::int64_t kj = thetanum(in, "K", "J");
                  // The table stops at bend 5, so bends 6 and 7 exist only through this step. With
                  // B on C at 20, E on D at 50 and K on J at 30, bends 1, 3, 6 and 7 are 155, 30,
                  // 120 and 105.
                  bend(res, 1) = angletext(135 + bc);
                  bend(res, 3) = angletext(thetanum(in, "E", "D") - bc);
                  bend(res, 6) = angletext(90 + kj);
                  bend(res, 7) = angletext(135 - kj);
                  return true;
                }});
}

}  // namespace bending

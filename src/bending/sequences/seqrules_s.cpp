// Sequence rules of the S types (S1 to S34).
#include <cmath>

#include "bending/paths/segsequences.h"
#include "bending/sequences/seqrules.h"
#include "bending/sequences/seqrules_util.h"

namespace bending {

namespace {

using namespace seqrule;

// Whole degrees of an arc tangent, halves to even.
std::int64_t atandegrees(double ratio) {
  // The cast would cut towards zero, so the rounding comes first: a ratio of 1 gives 45, and 0.5
  // gives 26.57 and so 27.
  return static_cast<std::int64_t>(
      core::roundhalfeven(static_cast<double>(degreesperradian) * std::atan(ratio)));
}

// S24, S26: only when the slope of K on C is less than that of J on D.
bool slopesinorder(const sequenceinput& in) {
  // The test compares whole degrees, so two slopes that come out at the same degree count as out
  // of order and the type is refused. The difference that S24 and S26 write as a bend is therefore
  // at least 1.
  return thetanum(in, "C", "K") < thetanum(in, "D", "J");
}

// S20, S21, S31 share the letters ABDG.
bool rules20s21s31(const sequenceinput& in, sequenceresults& res) {
  const std::string& t = in.type();
  const float c = fvalue(in, "C"), k = fvalue(in, "K"), h = fvalue(in, "H"), rr = fvalue(in, "R");
  if (t == "S31") {
    // S31 divides by R, so a zero or negative R is refused before that.
    if (!(rr > 0)) return false;
    // C over R is an angle in radians, as an arc is to its radius: C 100 and R 100 give 57.3
    // degrees, so bend 2 is "057".
    const std::int64_t alpha =
        static_cast<std::int64_t>(core::roundhalfeven(static_cast<double>(c / rr * degreesperradian)));
    bend(res, 2) = angletext(alpha);
    // Bend 3 is half of what bend 2 leaves of 180, cut to whole degrees: 57 leaves 123, and 61.5
    // becomes 61. Bend 2 must be written first, and bend 1 below needs bend 3 in the same way.
    bend(res, 3) = angletext(static_cast<std::int64_t>(
        std::floor(static_cast<double>(180 - bendnum(res, 2)) / 2)));
    bend(res, 1) = angletext(90 - thetanum(in, "A", "H") - bendnum(res, 3));
    return true;
  }
  // S20 and S21 need K at least as long as C and an H to divide by. K equal to C passes and gives
  // a beta of 0, so bend 2 becomes "180".
  if (!(c > 0 && k >= c && h > 0)) return false;
  // Beta is the slope of half the difference of K and C over H. With C 200, K 300 and H 50 it is
  // 45, which makes bend 2 "090" and the outer bends of S20 "045".
  const std::int64_t beta = atandegrees(static_cast<double>((k - c) / 2) / h);
  bend(res, 2) = angletext(180 - 2 * beta);
  if (t == "S20") {
    bend(res, 1) = bend(res, 3) = angletext(90 - beta);
  } else {
    // Only S21 gets here, and its outer bends stay at 135 whatever beta is.
    bend(res, 1) = bend(res, 3) = "135";
  }
  return true;
}

// S34: two slopes each side, each bend read back from the one before.
bool rules34(const sequenceinput& in, sequenceresults& res) {
  // The three bends of a side add up to 90, so each one takes off those already written and their
  // order matters. Complements of 20 for B on H and 50 for C on J give 20, 30 and 40.
  bend(res, 1) = core::complementangletext(in.theta("B", "H"));
  bend(res, 2) = angletext(num(core::complementangletext(in.theta("C", "J"))) - bendnum(res, 1));
  bend(res, 3) = angletext(90 - bendnum(res, 1) - bendnum(res, 2));
  // The other side is worked from its end inwards, bend 6 before 5 before 4, as the mirror of
  // bends 1 to 3.
  bend(res, 6) = core::complementangletext(in.theta("F", "K"));
  bend(res, 5) = angletext(num(core::complementangletext(in.theta("E", "R"))) - bendnum(res, 6));
  bend(res, 4) = angletext(90 - bendnum(res, 5) - bendnum(res, 6));
  return true;
}

// S28, S29: the slopes C on H and D on R between two end hooks.
bool rules28s29(const sequenceinput& in, sequenceresults& res) {
  const pathfieldlayout layout(in.imperialfields());
  // The rule brings no angles of its own; the result's directions, angles, bend count and letters
  // all go to this call. The step then returns true for any input, so it never refuses a type.
  s28s29segments(in.type(), res.directioncodes, res.bendangles, res.bendcount, res.segmentletters,
                 in.fields());
  return true;
}

}  // namespace

// Each rule here gives its letters, one direction digit for each bend (one fewer than the
// letters), the angles from bend 1 on, and an optional step. Angles left blank or out are written
// by the step, which numbers bends from 1 and returns false to refuse the input.
void addstyperules(sequenceregistry& r) {
  r.add("S5C", {"BCDEFG", "11121", {"090", "090", "090", "tFK", "090"}, {}});
  r.add("S5B", {"BCDEF", "1112", {"090", "tDK", "90-tDK", "090"}, {}});
  r.add("S32", {"ABCDEDCBA", "21222212", {"180", "tCH", "tCH", "090", "090", "tCH", "tCH", "180"}, {}});
  r.add("S23", {"ABCDCBA", "122221", {"tBH", "tBH", "090", "090", "tBH", "tBH"}, {}});
  r.add("S26", {"EDCB", "212", {"", "", "90-tCK"},
                [](const sequenceinput& in, sequenceresults& res) {
                  if (!slopesinorder(in)) return false;
                  // With D on J at 50 and C on K at 30, bend 1 is 140, bend 2 is 20 and the
                  // table's bend 3 is 60.
                  bend(res, 1) = angletext(90 + thetanum(in, "D", "J"));
                  bend(res, 2) = angletext(thetanum(in, "D", "J") - thetanum(in, "C", "K"));
                  return true;
                }});
  r.add("S24", {"DCBCD", "1221", {"", "90-tCK", "90-tCK", "b1"},
                [](const sequenceinput& in, sequenceresults& res) {
                  if (!slopesinorder(in)) return false;
                  // The letters DCBCD read the same both ways, so bends 1 and 4 take one value:
                  // slopes of 50 and 30 give 20.
                  bend(res, 1) = bend(res, 4) =
                      angletext(thetanum(in, "D", "J") - thetanum(in, "C", "K"));
                  return true;
                }});
  r.add("S25", {"DCBCD", "1221", {},
                [](const sequenceinput& in, sequenceresults& res) {
                  // The slopes are added here, so no order test is needed: 30 for D on J and 40
                  // for C on K give 70 at bends 1 and 4 and 130 at bends 2 and 3.
                  const std::int64_t ck = thetanum(in, "C", "K");
                  bend(res, 1) = bend(res, 4) = angletext(thetanum(in, "D", "J") + ck);
                  bend(res, 2) = bend(res, 3) = angletext(90 + ck);
                  return true;
                }});
  r.add("S3B", {"ABCDG", "1111", {"180-tAK", "090", "090", "180-tAK"}, {}});
  r.add("S2B", {"ABCDG", "2112", {"tAK", "090", "090", "090"}, {}});
  r.add("S2C", {"ABCDG", "2112", {"tAK", "090", "090", "180-tGR"}, {}});
  r.add("S4E", {"ABCDEFG", "121121", {"180", "090", "090", "090", "090", "180"}, {}});
  r.add("S4D", {"BCDEFGK", "221122", {"090", "090", "090", "090", "090", "090"}, {}});
  r.add("S5A", {"ABCDEF", "11112", {"090", "090", "090", "090", "090"}, {}});
  // The hooked bars ABCDG: two right-angle bends between end hooks chosen by type.
  struct hooked {
    const char* type;
    const char* directions;
    // Angles of bend 1 and bend 4; the loop below puts "090" at the two bends between them.
    const char* first;
    const char* last;
  };
  static const hooked hookedbars[] = {
      {"S1", "2112", "135", "135"}, {"S2", "1112", "135", "135"}, {"S2A", "1112", "135", "090"},
      {"S3", "1111", "135", "135"}, {"S4", "2112", "090", "090"}, {"S5", "1112", "090", "090"},
      {"S6", "1111", "090", "090"}, {"S7", "2112", "180", "180"}, {"S7A", "2112", "180", "090"},
      {"S7B", "2111", "180", "090"}, {"S8", "1112", "180", "180"}, {"S9", "1111", "180", "180"}};
  for (const auto& h : hookedbars) r.add(h.type, {"ABCDG", h.directions, {h.first, "090", "090", h.last}, {}});
  r.add("S27", {"ABCDEFG", "111111", {"tBH", "90-tBH", "090", "090", "90-tFJ", "tFJ"}, {}});
  r.add("S2D", {"ABCDE", "2112", {"090", "090", "090", "180-tEK"}, {}});
  r.add("S34", {"ABCDEFG", "111111", {}, rules34});
  r.add("S28 S29", {"ABCDEG", "11111", {}, rules28s29});
  r.add("S30", {"BDE", "21", {"", "tEH"},
                [](const sequenceinput& in, sequenceresults& res) {
                  // This bend goes past 180: a slope of 20 gives "200".
                  bend(res, 1) = angletext(180 + thetanum(in, "B", "J"));
                  return true;
                }});
  r.add("S33", {"EDB", "11", {"90-tDH", "180-b1"}, {}});
  // One step serves three types and tells them apart by in.type(). S21 has an entry of its own
  // because its directions differ.
  r.add("S20 S31", {"ABDG", "212", {}, rules20s21s31});
  r.add("S21", {"ABDG", "111", {}, rules20s21s31});
  r.add("S19", {"CC", "1", {},
                [](const sequenceinput& in, sequenceresults& res) {
                  const float a = fvalue(in, "A"), b = fvalue(in, "B"), o = fvalue(in, "O");
                  if (!(b > 0 && o >= a)) return false;
                  // Gamma is the slope of half the excess of O over A along B. With A 100, O 300
                  // and B 100 it is 45 and the bend 90; O equal to A gives 0 and a bend of 180.
                  const std::int64_t gamma = atandegrees(static_cast<double>((o - a) / 2) / b);
                  bend(res, 1) = angletext(180 - 2 * gamma);
                  return true;
                }});
}

}  // namespace bending

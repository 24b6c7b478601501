#include "bending/sequences/devlength.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "bending/types/bendletters.h"
#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "sequencefixture.h"
#include "data/settingsstate.h"

namespace {

using namespace sequencetest;

class devlengthtest : public sequencefixture {
 protected:
  static double deduction(const std::string& type, std::int16_t size, const dimarray& d,
                          std::int32_t tag = 400, bool* impossible = nullptr,
                          std::int32_t* bends = nullptr) {
    std::int16_t pinclass = 0;
    std::int32_t count = 0;
    const double r = bending::developedlength(bending::linetype(type), size, d, tag, pinclass, count, impossible);
    if (bends) *bends = count;
    return r;
  }
  // The results of a built-in rule: letters, directions and angles run together.
  static std::string ruletext(const std::string& type, const dimarray& d, bool* ended = nullptr) {
    const auto* rule = bending::sequencerules().find(type);
    if (!rule) return "no rule";
    const auto f = fieldsfor(type, d);
    bending::sequenceinput in(f, core::flagtrue, type);
    bending::sequenceresults res;
    const bool ok = bending::applysequencerule(*rule, in, res);
    if (ended) *ended = !ok;
    return resultstext(res);
  }
};


// --- the sequence builder ---

TEST_F(devlengthtest, sequenceitemsandtrimming) {
  dimarray d{};
  d[A] = 265;  // 5-06 1/4
  d[B] = 240;  // 5-00
  EXPECT_EQ(sequence("UX", d), "A050610901@A050610901@B050000000@<XXXX");
  EXPECT_EQ(sequence("UX", dimarray{}), "");
  d[A] = 0;  // both leading A items drop
  EXPECT_EQ(sequence("UX", d), "B050000000@<XXXX");
  dimarray gu{};
  gu[C] = gu[E] = gu[F] = 48;
  EXPECT_EQ(sequence("GU", gu), "C010000901@E010000901@F010000000@<XXXX");
  dimarray cu{};
  cu[B] = cu[C] = 4;  // the last leg D is missing
  EXPECT_EQ(sequence("CU", cu), "B000100901@C000100000@<XXXX");
  EXPECT_EQ(sequence("ZZ9", cu), "");  // no rule
}

TEST_F(devlengthtest, trimmingstopsatamisalignedtail) {
  // A body whose last length field holds "@" is left as built.
  const std::string odd = "A010000901@B0100000@<XXXX";
  EXPECT_EQ(bending::trimsequence(odd), odd);
  EXPECT_EQ(bending::trimsequence("A000000901@B010000901@C000000000@<XXXX"),
            "B010000000@<XXXX");
  EXPECT_EQ(bending::trimsequence("A000000901@B000000000@<XXXX"), "<XXXX");
}

TEST_F(devlengthtest, anegativeangleiswrittenaszero) {
  bending::sequenceresults r;
  r.setletters("AB");
  r.directioncodes[1] = "1";
  r.bendangles[1] = "-15";
  dimarray d{};
  d[A] = d[B] = 48;
  EXPECT_EQ(bending::buildsequenceitems(r, fieldsfor("X", d)), "A010000001@B010000000@<XXXX");
}

TEST_F(devlengthtest, rulesofthenumerictypes) {
  struct c {
    const char* type;
    const char* result;
  };
  const c cases[] = {
      {"1", "ABG 11 180 180"},
      {"1A", "ABG 11 090 090"},
      {"24", "ABG 12 180 180"},
      {"8", "ABG 12 090 090"},
      {"18", "ABC 12 180 090"},
      {"T9A", "ABG 11 135 180"},
      {"17", "BCD 11 090 090"},
      {"2D", "ABCD 111 090 090 090"},
      {"20A", "ABCD 112 090 090 090"},
      {"3", "ABCDEFG 221122 180 030 030 030 030 180"},
      {"4B", "ABCDEFG 121121 090 030 030 030 030 090"},
      {"4C", "ABCDEFG 121121 029 030 030 045 045 076"},
      {"22A", "ABCDEFG 121121 180 030 030 045 045 180"},
      {"23A", "ABCDEFG 221122 090 030 030 045 045 090"},
      {"3E", "ABCDCECFCGA 2122112212 090 030 030 030 030 030 030 030 030 090"},
      {"4A", "ABCDEFG 221122 053 030 030 030 030 053"},
      {"5A", "ABCDG 2212 180 030 030 180"},
      {"6E", "ABCDEF 22121 090 030 030 090 090"},
      {"6D", "ABCDEF 22112 090 030 030 090 090"},
      {"6F", "ABCDG 2121 090 030 030 090"},
      {"5B", "ABCG 111 180 030 180"},
      {"7A", "ACDEG 2121 180 030 030 180"},
      {"7C", "ACDEG 1111 135 030 030 135"},
      {"7D", "ACDEG 1111 150 030 030 150"},
      {"10A", "ACCG 111 090 180 090"},
      {"10C", "ABCA 111 030 180 030"},
      {"32", "ABD 11 180 090"},
      {"12", "ABCDE 2221 180 090 030 030"},
      {"12A", "ABCDE 2221 090 090 150 000"},
      {"16", "ABCDE 2221 090 090 030 000"},
      {"12B", "ABCD 112 135 090 090"},
      {"12C", "ABC 21 135 030"},
      {"13", "BDG 11 065 180"},
      {"13A", "BDG 11 065 090"},
      {"13B", "ABDE 211 065 155 090"},
      {"13C", "ABDE 211 065 155 060"},
      {"14", "ABCDE 1111 060 030 045 045"},
      {"14X", "ABCDEFG 211112 090 060 030 045 045 090"},
      {"19", "BCD 12 030 045"},
      {"24A", "ABCG 212 180 180 180"},
      {"25B", "BCDEF 1111 166 -15 179 150"},
      {"GU", "BCEF 111 090 090 090"},
      {"HJ", "ABCD 111 090 090 090"},
  };
  const auto d = slopes();
  for (const auto& x : cases) EXPECT_EQ(ruletext(x.type, d), x.result) << x.type;
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(ruletext("19", d), "BCD 12 030 030");
}

TEST_F(devlengthtest, offsetbarswithoutc) {
  auto d = slopes();
  d[C] = 0;
  EXPECT_EQ(ruletext("4", d), "ABCDEFG 221122 090 000 000 030 030 090");
  EXPECT_EQ(ruletext("22", d), "ABCDEFG 221122 180 000 000 045 045 180");
}

TEST_F(devlengthtest, arcsof10bareveneduptoahalfcircle) {
  struct c {
    std::int32_t b, c, d;
    const char* result;
  };
  // Arcs of 59/59/59, 60/59/59 and 58/60/58 degrees on radii of 100.
  const c cases[] = {{103, 103, 103, "ABCDE 1111 000 060 060 060"},
                     {105, 103, 103, "ABCDE 1111 000 061 059 060"},
                     {101, 105, 101, "ABCDE 1111 000 059 061 059"}};
  for (const auto& x : cases) {
    dimarray d{};
    d[B] = x.b;
    d[C] = x.c;
    d[D] = x.d;
    d[R] = d[J] = d[K] = 100;
    EXPECT_EQ(ruletext("10B", d), x.result) << x.b;
  }
}

TEST_F(devlengthtest, shapesthedimensionsdonotallow) {
  bool ended = false;
  auto d = slopes();
  d[R] = d[O];  // O must exceed R
  ruletext("4A", d, &ended);
  EXPECT_TRUE(ended);
  bool impossible = false;
  EXPECT_EQ(sequence("4A", d, &impossible), "");
  EXPECT_TRUE(impossible);
  auto arcs = slopes();
  arcs[K] = 0;
  EXPECT_EQ(sequence("10B", arcs, &impossible), "");
  EXPECT_TRUE(impossible);
  // A type without a rule is no impossible shape.
  EXPECT_EQ(sequence("ZZ9", arcs, &impossible), "");
  EXPECT_FALSE(impossible);
  // The engine passes it on.
  std::int32_t bends = 0;
  EXPECT_EQ(deduction("4A", 5, d, 400, &impossible, &bends), 0);
  EXPECT_TRUE(impossible);
  EXPECT_EQ(bends, -1);
  EXPECT_EQ(deduction("17", 5, slopes(), 400, &impossible), 6);
  EXPECT_FALSE(impossible);
}

TEST_F(devlengthtest, rule13angles) {
  auto d = slopes();
  d[C] = 0;
  d[K] = 0;
  EXPECT_EQ(ruletext("13B", d), "ABDE 211 090 180 090");
  d[K] = 60;  // K / B of 1 or more
  EXPECT_EQ(ruletext("13B", d), "ABDE 211 180 270 090");
  d[B] = 0;
  EXPECT_EQ(ruletext("13B", d), "ABDE 211 000 090 090");
  d[R] = 0;
  EXPECT_EQ(ruletext("13", d), "BDG 11 000 180");
}

TEST_F(devlengthtest, anglesdonotdependonthedrawingsavedunit) {
  const auto d = slopes();
  core::savedimperiallengths = core::flagfalse;
  const std::string before = sequence("14", d);
  core::savedimperiallengths = core::flagtrue;
  EXPECT_EQ(sequence("14", d), before);
  core::savedimperiallengths = core::flagfalse;
  EXPECT_NE(before.find("060"), std::string::npos) << before;
  // The builder leaves the drawing code's flag as it found it.
  EXPECT_EQ(core::savedimperiallengths, core::flagfalse);
  // Millimetre fields read as millimetres when the caller says so.
  bending::sequencefieldarray mm(bending::sequencefieldcount);
  mm[14] = " 19";
  mm[16] = "1200";  // B
  mm[18] = "1200";  // D
  mm[22] = "600";   // H
  mm[23] = "849";   // K
  const bending::sequenceinput in(mm, core::flagfalse, "19");
  EXPECT_EQ(in.value("B"), 1200);
  EXPECT_EQ(in.theta("B", "H"), "030");
  EXPECT_EQ(in.theta("D", "K"), "045");
  EXPECT_EQ(core::savedimperiallengths, core::flagfalse);
}

// --- user shapes ---

class usershapetest : public devlengthtest {
 protected:
  void addshape(const std::string& type, std::initializer_list<std::pair<int, std::string>> slots) {
    bending::shaperecord r;
    r.bendtype = type;
    for (const auto& [k, text] : slots) r.segments[static_cast<std::size_t>(k)] = text;
    bending::bs.shapes.push_back(r);
  }
  double extrafor(const std::string& slot10, std::int16_t size) {
    bending::resetbendingstate();
    addshape("Q1", {{1, "AB PI/2"}, {10, slot10}});
    dimarray d{};
    d[A] = d[B] = 48;
    auto f = fieldsfor("Q1", d);
    double extra = 0;
    bending::bendingsequence(f, extra, size);
    return extra;
  }
};

TEST_F(usershapetest, slotsgivelettersandangles) {
  addshape("17", {{1, "AB PI/2"}, {2, "BC PI/4++"}, {3, "+PI/4"}, {4, "CD PI/4"}});
  dimarray d{};
  d[A] = d[B] = d[C] = d[D] = 48;
  // The shapes file wins over the built-in rule of 17; slot 3 continues slot 2.
  EXPECT_EQ(sequence("17", d), "A010000901@B010000901@C010000451@D010000000@<XXXX");
  d[D] = 0;  // an angle needs both legs
  EXPECT_EQ(sequence("17", d), "A010000901@B010000901@C010000000@<XXXX");
}

TEST_F(usershapetest, typesnotcountedfromasequencekeeptheirbends) {
  // A shapes record for a fixed-count, straight-count or pitched type (kept there for its
  // letters or hooks) leaves its bends as the engine counts them.
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  dimarray d{};
  d[A] = d[B] = d[G] = 48;
  const double b1 = deduction("B1", 5, d);
  const double s12 = deduction("S12", 5, d);
  dimarray p{};
  p[O] = 100;
  p[B] = p[F] = 10;
  p[D] = p[J] = 20;
  const double s4a = deduction("S4A", 5, p);
  EXPECT_NEAR(b1, 2 * 12 * 1.7, 1e-9);  // B1 is pin class 2
  for (const char* type : {"B1", "S12", "S4A"}) addshape(type, {{1, "AB PI/2"}});
  EXPECT_EQ(deduction("B1", 5, d), b1);
  EXPECT_EQ(deduction("S12", 5, d), s12);
  EXPECT_EQ(deduction("S4A", 5, p), s4a);
}

TEST_F(usershapetest, lengthslot) {
  // Inches: a feet-inch length in quarter-inches divided by 4.
  EXPECT_DOUBLE_EQ(extrafor("[1-06]", 5), 18);
  EXPECT_DOUBLE_EQ(extrafor("[1-06-]", 5), -18);
  EXPECT_DOUBLE_EQ(extrafor("[0-011]", 5), 1.25);
  EXPECT_NEAR(extrafor("[450]", 5), 450 * 0.03937, 1e-9);
  EXPECT_DOUBLE_EQ(extrafor("[1-00][<8,2-00]", 5), 12);
  EXPECT_DOUBLE_EQ(extrafor("[1-00][<8,2-00]", 8), 24);
  EXPECT_DOUBLE_EQ(extrafor("A+B", 5), 24);  // a formula in quarter-inches
}

// --- the engine ---

TEST_F(devlengthtest, twonintetydegreebendsandthetagquarters) {
  dimarray d{};
  d[B] = d[C] = d[D] = 480;
  struct c {
    std::int32_t tag, roundedtag;
    double result;
  };
  // 3.0 inches of deduction; the tag's quarters move into it before it is rounded.
  const c cases[] = {{100, 100, 6}, {101, 100, 4}, {102, 100, 4}, {103, 104, 6}};
  for (const auto& x : cases) {
    std::int32_t tag = x.tag;
    std::int16_t pinclass = 0;
    std::int32_t bends = 0;
    EXPECT_EQ(bending::developedlength(bending::linetype("17"), 4, d, tag, pinclass, bends), x.result) << x.tag;
    EXPECT_EQ(tag, x.roundedtag);
    EXPECT_EQ(pinclass, 1);
    EXPECT_EQ(bends, 2);
  }
}

TEST_F(devlengthtest, metricjob) {
  metric();
  dimarray d{};
  d[B] = d[C] = d[D] = 1000;
  std::int32_t tag = 3001;
  std::int16_t pinclass = 0;
  std::int32_t bends = 0;
  EXPECT_EQ(bending::developedlength(bending::linetype("17"), 4, d, tag, pinclass, bends), 6);
  EXPECT_EQ(tag, 3001);  // millimetres are not rounded to inches
  EXPECT_EQ(bends, 2);
}

TEST_F(devlengthtest, roundingsettings) {
  dimarray d{};
  d[B] = d[C] = d[D] = 480;
  bending::bs.pinsizes90[4][1] = 1.3f;  // total 2.6
  EXPECT_EQ(deduction("17", 4, d), 4);
  settings::gs.parmsline295 = -1;
  EXPECT_EQ(deduction("17", 4, d), 6);
  settings::gs.parmsline16 = 0;  // unrounded: twice the amounts
  EXPECT_NEAR(deduction("17", 4, d), 5.2, 1e-6);
}

TEST_F(devlengthtest, generalangleamount) {
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  auto d = slopes();
  d[K] = 34;  // 45 degrees: bend 1 of 14 is 90 - 30 = 60, bend 3 is 45
  // 2 * Rc * tan(phi / 2) - phi * D / 2 on a 3-inch pin with a #4 bar (Rc = 2).
  auto amount = [](double deg) {
    const double r = deg * 2 * 3.14159 / 360;
    const double rc = 2.0;
    return 2 * (rc / std::cos(r) - rc) / std::tan(r) - r * 1.5;
  };
  EXPECT_NEAR(amount(45), 0.4788, 1e-4);
  const double expected = 2 * (amount(60) + amount(30) + amount(45) + amount(45));
  EXPECT_NEAR(deduction("14", 4, d), expected, 1e-9);
  // A pin of a quarter-inch or less gives nothing for bends other than right angles.
  bending::bs.pinsizes[4][1] = 1;
  EXPECT_NEAR(deduction("14", 4, d), 0, 1e-12);
}

TEST_F(devlengthtest, ninetydegreeamounts) {
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  dimarray d{};
  d[B] = d[C] = d[D] = 480;
  bending::bs.pinsizes90[11][1] = 5.0f;
  EXPECT_NEAR(deduction("17", 12, d), 20, 1e-6);  // size 12 reads the row of size 11
  EXPECT_NEAR(deduction("17", 13, d), 0, 1e-12);  // no table value, no default
  EXPECT_NEAR(deduction("17", 18, d), 4 * 8.9, 1e-6);
  EXPECT_EQ(deduction("17", 19, d), 0);  // beyond the pin table
  EXPECT_EQ(deduction("17", 0, d), 0);
}

TEST_F(devlengthtest, pitchedbars) {
  dimarray d{};
  d[O] = 100;
  d[B] = 10;
  d[F] = 10;
  d[D] = 20;
  d[J] = 20;
  std::int32_t bends = 0;
  bool impossible = false;
  deduction("S4A", 5, d, 400, &impossible, &bends);
  EXPECT_EQ(bends, 17);  // 4 * 3 + 3, and B and F given
  EXPECT_FALSE(impossible);
  // 60 is no whole number of pitches of 25: no deduction, but no unformable bar either.
  d[J] = 25;
  EXPECT_EQ(deduction("S4A", 5, d, 400, &impossible, &bends), 0);
  EXPECT_FALSE(impossible);
  // The 3 family alternates 90 - slope and the slope: H = K gives 45 and 45.
  dimarray t{};
  t[O] = 200;
  t[K] = 20;
  t[H] = 20;
  t[J] = 40;
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  deduction("3A", 5, t, 400, &impossible, &bends);
  EXPECT_FALSE(impossible);
  EXPECT_EQ(bends, 4 * 4 + 2);
  t[H] = 0;
  EXPECT_EQ(deduction("3A", 5, t, 400, &impossible), 0);
  EXPECT_FALSE(impossible);
}

TEST_F(devlengthtest, spiralsandfixedcounts) {
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  dimarray d{};
  d[A] = 480;
  d[B] = 240;
  std::int32_t bends = 0;
  const double spr = deduction("SPR", 5, d, 400, nullptr, &bends);
  EXPECT_EQ(bends, 15);
  // SPR is pin class 2: 1.7 inches a bend.
  EXPECT_NEAR(spr, 2 * 15 * 1.7, 1e-6);
  dimarray t{};
  t[A] = t[B] = 48;
  deduction("T22", 5, t, 400, nullptr, &bends);
  EXPECT_EQ(bends, 2);
  deduction("B10", 5, t, 400, nullptr, &bends);
  EXPECT_EQ(bends, 17);
}

TEST_F(devlengthtest, enddirectioncodes) {
  dimarray d{};
  EXPECT_EQ(deduction("C", 5, d, 400), -2);  // -1 inch, kept negative
  EXPECT_EQ(deduction("LK9", 5, d, 400), 0);
  d[B] = 48;
  EXPECT_EQ(deduction("555", 6, d, 400), -8);  // (-3.86 + 0.25) * 2 rounded down
  settings::gs.parmsline128 = -1;  // amounts off
  EXPECT_EQ(deduction("C", 5, dimarray{}, 400), 0);
  settings::gs.parmsline128 = 0;
  settings::gs.parmsline269 = 2;
  EXPECT_EQ(deduction("U", 8, dimarray{}, 401), 6);  // 2 * 3.0 unrounded
}

TEST_F(devlengthtest, enddirectioncodesinametricjob) {
  // The amounts are the same inches; millimetre tags take no quarters and are not rounded.
  metric();
  dimarray d{};
  std::int32_t tag = 3001, bends = 0;
  std::int16_t pinclass = 0;
  EXPECT_EQ(bending::developedlength(bending::linetype("C"), 5, d, tag, pinclass, bends), -2);
  EXPECT_EQ(tag, 3001);
  d[B] = 300;
  EXPECT_EQ(bending::developedlength(bending::linetype("555"), 6, d, tag, pinclass, bends), -8);
  EXPECT_EQ(tag, 3001);
}

TEST_F(devlengthtest, excludedtypesandtype9) {
  const auto d = slopes();
  EXPECT_EQ(deduction("9", 5, d), 0);
  EXPECT_NE(deduction("17", 5, d), 0);
  settings::gs.parmsline317 = "X1, 17";
  EXPECT_EQ(deduction("17", 5, d), 0);
}

TEST_F(devlengthtest, helpers) {
  EXPECT_EQ(bending::roundtowholeinch(101), 100);
  EXPECT_EQ(bending::roundtowholeinch(102), 100);
  EXPECT_EQ(bending::roundtowholeinch(103), 104);
  EXPECT_EQ(bending::roundtowholeinch(-3), 0);
  EXPECT_DOUBLE_EQ(bending::enddirectionallowance(11, false), -2.99);
  EXPECT_DOUBLE_EQ(bending::enddirectionallowance(6, true), -3.86);
  EXPECT_DOUBLE_EQ(bending::enddirectionallowance(12, true), 0);
  EXPECT_TRUE(bending::istype2526(" 26b"));
  EXPECT_FALSE(bending::istype2526("26D"));
  EXPECT_EQ(bending::sequencedimensionfield(265), "   5061");
  EXPECT_EQ(bending::sequencedimensionfield(0), "       ");
}

// --- bends beyond a right angle, pin classes, the loop form and the extra settings file ---

// 2 * Rc * tan(phi / 2) - phi * D / 2 on the default 3-inch pin with a #4 bar (Rc = 2).
double amount4(double deg) {
  const double r = deg * 2 * 3.14159 / 360;
  return 2 * (2.0 / std::cos(r) - 2.0) / std::tan(r) - r * 1.5;
}

// The slopes of slopes() in millimetres that come to the same quarter-inches.
dimarray metricslopes() {
  dimarray d{};
  for (int s : {A, B, C, D, E, F, G}) d[static_cast<std::size_t>(s)] = 305;  // 48
  d[H] = 152;  // 24
  d[K] = 216;  // 34
  d[J] = 76;   // 12
  d[R] = 267;  // 42
  d[O] = 635;  // 100
  return d;
}

TEST_F(devlengthtest, widebendsinbothunits) {
  // Over 48: theta(B,H) = theta(D,H) = 30, theta(B,J) = theta(D,J) = 14. Unrounded results
  // (twice the total in inches) so every amount shows.
  const double n1 = 1.5, n2 = 1.2;  // right-angle defaults of a #4 bar, pin class 1 and 2
  struct c {
    const char* type;
    bool line302;
    double line593;
    double inches;
  };
  const c cases[] = {
      // 150, 030, 166, 014, 166: each bend its angle's amount (if any) and a right angle again.
      {"T7F", false, 0, amount4(30) + amount4(14) + 5 * n2},
      // 180, 090, 150: the wide bend takes the amount of its supplement.
      {"21", false, 0, n1 + amount4(30)},
      // Preference 593 takes a quarter of its value off each 180-degree bend.
      {"21", false, 2, n1 + amount4(30) - 0.5},
      // 076, 104, 150, 030, 076: the wide bends take half the amount of their supplements.
      {"T7A", false, 0, 2 * amount4(76) + amount4(30) + (amount4(76) + amount4(30)) / 2},
      // With preference 302 the wide bends of T7A count as right angles instead.
      {"T7A", true, 0, 2 * amount4(76) + amount4(30) + 2 * n2},
      // A wide bend of a type no rule names adds nothing: 12 is 180, 090, 030, 030.
      {"12", false, 0, n1 + 2 * amount4(30)},
  };
  for (bool metricjob : {false, true}) {
    for (const auto& x : cases) {
      reset();
      if (metricjob) metric();
      settings::gs.parmsline16 = 0;
      settings::gs.parmsline295 = -1;
      settings::gs.parmsline302 = x.line302 ? -1 : 0;
      settings::gs.parmsline593 = x.line593;
      const dimarray d = metricjob ? metricslopes() : slopes();
      EXPECT_NEAR(deduction(x.type, 4, d), 2 * x.inches, 1e-9)
          << x.type << (metricjob ? " metric" : " imperial");
    }
  }
}

TEST_F(devlengthtest, worked45degreebendinbothunits) {
  // 14: 90 - theta(B,H) = 60, 90 - 60 = 30, theta(D,K) = 45, 90 - 45 = 45; the 45-degree bend
  // of a #4 bar on a 3-inch pin is 0.4788 inch in either unit of the job.
  const double expected = 2 * (amount4(60) + amount4(30) + amount4(45) + amount4(45));
  for (bool metricjob : {false, true}) {
    reset();
    if (metricjob) metric();
    settings::gs.parmsline16 = 0;
    settings::gs.parmsline295 = -1;
    EXPECT_NEAR(deduction("14", 4, metricjob ? metricslopes() : slopes()), expected, 1e-9);
  }
  // Rounded, with a tag of whole inches: 1.99 inches less the half-inch allowance rounds to 1
  // inch, 2 half-inches.
  reset();
  EXPECT_EQ(deduction("14", 4, slopes()), 2);
}

TEST_F(devlengthtest, pitchandspiralcountsinbothunits) {
  // The pitch of S4A reads the dimensions as they stand, so the unit does not matter.
  dimarray d{};
  d[O] = 100;
  d[B] = 10;
  d[F] = 10;
  d[D] = 20;
  d[J] = 20;
  for (bool metricjob : {false, true}) {
    reset();
    if (metricjob) metric();
    std::int32_t bends = 0;
    deduction("S4A", 5, d, 400, nullptr, &bends);
    EXPECT_EQ(bends, 17);
  }
  // A spiral counts 48 quarter-inches (a foot) as one turn, but millimetres one by one.
  dimarray s{};
  s[A] = 3;
  s[B] = 2;
  std::int32_t bends = 0;
  metric();
  deduction("SPR", 5, s, 400, nullptr, &bends);
  EXPECT_EQ(bends, 5);
}

TEST_F(devlengthtest, loopformlosesonebend) {
  // A 3-family bar whose R holds the loop mark (96 quarter-inches, 2 mm) and no F or G.
  dimarray t{};
  t[O] = 200;
  t[K] = 20;
  t[H] = 20;
  t[J] = 40;
  struct c {
    bool metricjob;
    std::int32_t r, g;
    std::int32_t bends;
  };
  const c cases[] = {{false, 0, 0, 18}, {false, 96, 0, 17}, {false, 96, 5, 18},
                     {true, 2, 0, 17},  {true, 96, 0, 18}};
  for (const auto& x : cases) {
    reset();
    if (x.metricjob) metric();
    t[R] = x.r;
    t[G] = x.g;
    std::int32_t bends = 0;
    deduction("3A", 5, t, 400, nullptr, &bends);
    EXPECT_EQ(bends, x.bends) << x.r << " " << x.g << " " << x.metricjob;
  }
}

TEST_F(devlengthtest, pinclasses) {
  struct c {
    const char* type;
    std::int16_t size;
    bool line127;
    std::int16_t pinclass;
  };
  const c cases[] = {
      {"L1", 5, false, 2},  {"T9B", 5, false, 1}, {"T58", 5, false, 1}, {"T3C", 5, false, 2},
      {"17", 5, true, 1},   {"17", 3, true, 2},   {"17", 3, false, 1},  {"9", 5, true, 2},
      {"10", 5, false, 1},  {"26X", 5, false, 2}, {"37B", 5, false, 2}, {"2E", 5, false, 2},
      {"S3", 5, false, 2},  {"3E", 5, false, 2},  // 3E: ten bends
  };
  const auto d = slopes();
  for (const auto& x : cases) {
    settings::gs.parmsline127 = x.line127 ? -1 : 0;
    std::int32_t tag = 400, bends = 0;
    std::int16_t pinclass = 0;
    bending::developedlength(bending::linetype(x.type), x.size, d, tag, pinclass, bends);
    EXPECT_EQ(pinclass, x.pinclass) << x.type << " #" << x.size;
  }
}

TEST_F(devlengthtest, pindiameterfromthenearestsizegiven) {
  // No diameter for #4 in class 1: the sizes below are searched first, then those above.
  settings::gs.parmsline16 = 0;
  settings::gs.parmsline295 = -1;
  bending::bs.pinsizes[2][1] = 8;    // 2 inches
  bending::bs.pinsizes[6][1] = 16;   // 4 inches
  std::int16_t pinclass = 0;
  double pin = 0;
  std::int32_t tag = 400, bends = 0;
  bending::developedlengthengine(bending::linetype("14"), 4, slopes(), tag, pinclass, pin, bends);
  EXPECT_EQ(pinclass, 1);
  EXPECT_DOUBLE_EQ(pin, 2.0);
  bending::bs.pinsizes[2][1] = 0;
  bending::developedlengthengine(bending::linetype("14"), 4, slopes(), tag, pinclass, pin, bends);
  EXPECT_DOUBLE_EQ(pin, 4.0);
}

TEST_F(devlengthtest, extrasettingsfile) {
  // Millimetre pin tables: two right angles of 38.1 mm on a 17.
  settings::gs.pinfilevariant = -1;
  settings::gs.extrasizetable[4] = "16 mm";
  bending::bs.pinsizes90[4][1] = bending::bs.pinsizes90[4][2] = 38.1f;
  dimarray d{};
  d[B] = d[C] = d[D] = 480;
  std::int32_t tag = 101, bends = 0;
  std::int16_t pinclass = 0;
  // Imperial job: 3.0 inches with the tag's quarters moved in, rounded, in quarter-inches.
  EXPECT_EQ(bending::developedlength(bending::linetype("17"), 4, d, tag, pinclass, bends), 8);
  EXPECT_EQ(tag, 100);
  tag = 103;
  EXPECT_EQ(bending::developedlength(bending::linetype("17"), 4, d, tag, pinclass, bends), 12);
  EXPECT_EQ(tag, 104);
  // Metric job: the millimetres as they are; the tag is left alone.
  metric();
  d[B] = d[C] = d[D] = 3000;
  tag = 3001;
  EXPECT_NEAR(bending::developedlength(bending::linetype("17"), 4, d, tag, pinclass, bends), 2 * 38.1, 1e-4);
  EXPECT_EQ(tag, 3001);
}

TEST_F(devlengthtest, extrasettingsfileaddsinchamountsinmillimetres) {
  // A "C" end on a #5 bar takes an inch off; with the extra settings file the total is in
  // millimetres, so that inch counts as 25.4 mm.
  settings::gs.pinfilevariant = -1;
  metric();
  std::int32_t tag = 3000, bends = 0;
  std::int16_t pinclass = 0;
  EXPECT_NEAR(bending::developedlength(bending::linetype("C"), 5, dimarray{}, tag, pinclass, bends), -25.4, 1e-9);
}

TEST_F(devlengthtest, dimensionfieldsasthesketchfieldlaysthemout) {
  for (std::int32_t q = -60; q < 4900; ++q) {
    std::string sketch;
    core::fixedlengthfield(q, sketch);
    const std::string expected = q == 0 ? sketch : "  " + core::left(sketch, 5);
    ASSERT_EQ(bending::sequencedimensionfield(q), expected) << q;
  }
}

}  // namespace

// The jumped sum must equal one addition after another to the last bit, across range
// boundaries, for steps that round up, down, to nothing, and from a zero or negative start.
TEST(addrepeated, sameasaddingonebyone) {
  struct sumcase {
    double total, step;
    std::int32_t count;
  };
  const sumcase cases[] = {
      {0, 1.8, 5000},        {0, 2.2, 192},         {12.5, 0.7, 100000},
      {0, 0.1, 1000000},     {1e16, 1.0, 50},       {1e16, 3.0, 50},
      {4503599627370496.0, 0.5, 40},                {1.0, 1e-17, 1000},
      {-30, 2.8, 400},       {0, 4.8, 0},           {7, -1.5, 20},
      {0, 6.7, 31},          {0, 1.0 / 3.0, 77777}, {-0.0, 0, 5000}, {3.5, 0, 9},
      {-0.0, -0.0, 3},
      // Long runs whose step's rest below the spacing is exactly half of it, or crossing
      // many ranges, the first onto a total at a range's start.
      {4503599627370496.0, 0.5, 1000}, {1.0 + 0x1p-52, 3 * 0x1p-53, 5000},
      {1e16, 3.0, 500},      {7, -1.5, 2000},       {0, 6.7, 3100},
  };
  for (const auto& c : cases) {
    double slow = c.total;
    for (std::int32_t i = 0; i < c.count; ++i) slow += c.step;
    double fast = c.total;
    bending::addrepeated(fast, c.step, c.count);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(slow), std::bit_cast<std::uint64_t>(fast))
        << c.total << " + " << c.step << " x " << c.count;
  }
}

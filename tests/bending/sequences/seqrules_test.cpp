/*
 * Checks the built-in bending rules, which turn a bar type and its dimensions into segment
 * letters, bend directions and bend angles. One path runs a rule alone and compares its raw
 * results as text; the other goes through the sequence builder or the length engine and looks at
 * the finished string, the bend count and the impossible flag. Dimensions are quarter-inches
 * unless a test says otherwise, and start from slopes() with a few letters changed per case.
 * Settings and the saved-unit flag are globals, so a test that changes one affects what the later
 * calls in it see.
 */
#include "bending/sequences/seqrules.h"

#include <cctype>
#include <set>

#include <gtest/gtest.h>

#include "bending/paths/barpath.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"
#include "sequencefixture.h"
#include "data/settingsstate.h"

namespace {

using namespace sequencetest;

// Both helpers apply a registry rule directly, so their results have not passed through the item
// builder: legs without a length are still listed and negative angles still carry their sign.
class seqrulestest : public sequencefixture {
 protected:
  // Returns false both for a type without a rule and for a rule that ends the builder. Callers
  // that must tell the two apart look the type up first, as ruletext and the walk over all types
  // do. The imperial flag makes the rule read the fields as feet, inches and quarters.
  static bool runrule(const std::string& type, const dimarray& d, bending::sequenceresults& res) {
    const auto* rule = bending::sequencerules().find(type);
    if (!rule) return false;
    const auto f = fieldsfor(type, d);
    bending::sequenceinput in(f, core::flagtrue, type);
    return bending::applysequencerule(*rule, in, res);
  }
  // The results of a built-in rule: letters, directions and angles run together; "ended" when
  // the rule ends the builder with the empty sequence.
  static std::string ruletext(const std::string& type, const dimarray& d) {
    // Looked up before the run because runrule gives false in this case too, and a misspelt type
    // would otherwise read as "ended" and satisfy a test that expects a failed gate.
    if (!bending::sequencerules().find(type)) return "no rule";
    bending::sequenceresults res;
    if (!runrule(type, d, res)) return "ended";
    return resultstext(res);
  }
};

// Starts from slopes() and overwrites the named letters; a letter listed twice keeps its last
// value, and 0 stands for a dimension that is not given. The base is taken by value, so cases do
// not affect each other.
dimarray with(std::initializer_list<std::pair<int, std::int32_t>> changes, dimarray d = slopes()) {
  for (const auto& [s, v] : changes) d[static_cast<std::size_t>(s)] = v;
  return d;
}

// A built sequence is whole: 11-character items of a dimension letter, five digits, a
// three-digit angle, a direction and "@", the last with "0000@", then "<XXXX".
::testing::AssertionResult wellformed(const std::string& s, std::size_t items) {
  // The length is checked first because the fixed offsets below rely on it: with 11 * items + 5
  // characters assured, no substr call can start past the end. Two items, for example, must give
  // exactly 27 characters.
  if (s.size() != 11 * items + 5) return ::testing::AssertionFailure() << "length of " << s;
  if (s.substr(s.size() - 5) != "<XXXX") return ::testing::AssertionFailure() << "closing " << s;
  const std::string letters = bending::dimensionletters;
  for (std::size_t i = 0; i < items; ++i) {
    const std::string item = s.substr(11 * i, 11);
    bool ok = letters.find(item[0]) != std::string::npos && item[10] == '@';
    // Positions 1 to 5 are the length and 6 to 8 the angle, so a sign or a blank in either fails
    // here. In "A010000901@" they are 01000 (1 foot, 0 inches, 0 quarters) and 090. The cast is
    // needed because isdigit is undefined for negative char values.
    for (std::size_t c = 1; c <= 8; ++c) ok = ok && std::isdigit(static_cast<unsigned char>(item[c]));
    const char dir = item[9];
    // Position 9 is the direction of the bend after the leg. The last leg has no bend after it, so
    // its angle and direction together must read "0000"; every earlier item needs a 1 or a 2.
    ok = ok && (i + 1 == items ? item.substr(6, 4) == "0000" : (dir == '1' || dir == '2'));
    if (!ok) return ::testing::AssertionFailure() << "item " << i + 1 << " of " << s;
  }
  return ::testing::AssertionSuccess();
}

// Every type the built-in rules name, family by family, with the dimensions that let the gated
// rules build (on top of slopes()).
struct walkrow {
  // One set of dimension changes shared by a space-separated list of types, which split() takes
  // apart.
  const char* types;
  std::initializer_list<std::pair<int, std::int32_t>> changes;
};
// Adjacent string literals are joined without a separator, so a row that runs over two lines needs
// the space at the end of the first; without it the last type of one line and the first of the
// next would merge into one unknown name. Types with a gate on their dimensions stand in rows of
// their own when slopes() does not satisfy it.
const walkrow walkrows[] = {
    // stub types and the numeric types 1 to 26 with the types sharing their rules
    {"GU HJ CU UX", {}},
    {"1 1A 1B 2 2A 2B 9L 8 24 17 S10 20 18 T5 T9 T9A T17 2C 2D 2E 20A 3 4 4B 4C 22 22A 23 23A 3E "
     "4A 5 5A 6 33 6A 27 6F 6D 6E 5B 7 7A 7B 7C 7D 10A 10B 10C 11 32 12 12A 16 12B 12C 13 13A 13B "
     "13C 14 14X 19 24A 25B",
     {{O, 120}, {R, 24}, {J, 30}, {K, 40}}},
    // arc types
    {"37A 37B 37C 9F 9M 9B 9C 9D 9E 9G 9H 9 9A 37", {}},
    // numeric types 27 to 84
    {"33A 33B 34 35A 36 36A 36B 39 40 49 41 42 43 44 45 46 45A", {}},
    {"35 35B", {{R, 12}}},
    {"46B 46C 47 48 48A 48B 48C 71 72 72A 72B 72C 74 74A 74B 74C 74D 74E 75 80 80A 82A 83 84", {}},
    // T types
    {"T1B T1A T3K T3L T3P T3C T3D T3E T3F T3J T3M T3N T27 T5B T19 T29 T5A T7F T7E T7D T7G T1 T2 "
     "T10 T30 T6 T7 T7B T8 T11 21 ST T4 T4A T7A T14 T7C T18 T13 T12 T28 T9B",
     {}},
    {"T32 T33 T34 T55 T35 T36 T59 T37 T57 T67 T56 T66 T41 T42 T43 T44 T45 T46 T48 T50 T51 T63 T52 "
     "T53 T60 T61 T64 T87 T88 T89 T90 T91 T92 T93",
     {}},
    {"T47 T58", {{K, 42}, {R, 34}}},
    {"T62", {{O, 24}, {R, 0}}},
    // S, H and S9 types
    {"S5C S5B S32 S23 S25 S3B S2B S2C S4E S4D S5A S1 S2 S2A S3 S4 S5 S6 S7 S7A S7B S8 S9 S27 S2D "
     "S34 S28 S29 S30 S33 S31 S19",
     {}},
    {"S24 S26", {{K, 12}, {J, 34}}},
    {"S20 S21", {{K, 60}}},
    {"H12 H13 H14 H15 H16", {}},
    {"S9N S9J S9S S9P S9A S9D S9F S9K S9M S9Q S9L S9T S9U S9C S9H S9E S9R S9B S9G", {}},
};

// Cuts at single spaces and drops empty pieces, so leading, doubled or trailing spaces give no
// empty type name. When no further space is found, end becomes the text's size and the next start
// lies past it, which ends the loop.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

TEST_F(seqrulestest, everybuiltintypegivesawholesequence) {
  // Collects the types met so far. It catches a type listed in two rows, and its final size is
  // compared with the registry's, so a new rule also needs an entry in walkrows or this test
  // fails.
  std::set<std::string> walked;
  for (const auto& row : walkrows) {
    const auto d = with(row.changes);
    for (const auto& type : split(row.types)) {
      EXPECT_TRUE(walked.insert(type).second) << type << " twice in the walk";
      bending::sequenceresults res;
      // Asserted apart from the run so that the message tells a missing rule from a rule that
      // ended. ASSERT is used because the results examined below mean nothing in either case.
      ASSERT_TRUE(bending::sequencerules().find(type)) << type;
      ASSERT_TRUE(runrule(type, d, res)) << type << " ended the builder";
      // Every bend has a direction and a three-character angle, so no item comes out short.
      ASSERT_EQ(res.directioncodes.size(), static_cast<std::size_t>(res.bendcount) + 1) << type;
      for (std::size_t k = 1; k <= static_cast<std::size_t>(res.bendcount); ++k) {
        // Counts characters and not digits: a negative angle such as "-30" is a valid rule result
        // of three characters. The builder writes it as zero, which is why the digits can be
        // insisted on in the finished string.
        EXPECT_EQ(res.bendangles[k].size(), 3u) << type << " bend " << k;
        EXPECT_TRUE(res.directioncodes[k] == "1" || res.directioncodes[k] == "2") << type;
      }
      // Starts as true so that the check below passes only if sequence() clears it.
      bool impossible = true;
      const std::string s = sequence(type, d, &impossible);
      EXPECT_FALSE(impossible) << type;
      // Expects one item for each segment letter, so nothing may have been trimmed. The dimensions
      // of a row must therefore give a length to the first and last legs of each of its types, or
      // the string comes out shorter than expected.
      EXPECT_TRUE(wellformed(s, res.segmentletters.size())) << type;
    }
  }
  // The walk names every type of the registry.
  EXPECT_EQ(walked.size(), bending::sequencerules().size());
}

TEST_F(seqrulestest, nofamilynamesatypeofanother) {
  // Each family is added twice: to a registry of its own, whose size goes into the sum, and to one
  // shared by all families. A type named by two families counts twice in the sum but takes one
  // place in a registry keyed by type, so the sizes would differ.
  bending::sequenceregistry all;
  std::size_t sum = 0;
  using family = void (*)(bending::sequenceregistry&);
  for (family f : {&bending::addstubtyperules, &bending::addarctyperules,
                   &bending::addnumerictyperules1to26, &bending::addnumerictyperules27to45,
                   &bending::addnumerictyperules46to84, &bending::addttyperules1to29,
                   &bending::addttyperules32to93, &bending::addstyperules, &bending::addhtyperules,
                   &bending::adds9typerules}) {
    bending::sequenceregistry one;
    f(one);
    f(all);
    sum += one.size();
  }
  EXPECT_EQ(all.size(), sum);
  // Ties the list above to the registry the program uses: a family registered there but missing
  // from this list makes the sum too small.
  EXPECT_EQ(bending::sequencerules().size(), sum);
}

// One case for checkexamples: the type, the changes to slopes(), and the expected letters,
// directions and angles, or "ended". The initializer_list refers to its elements without owning
// them, so examples have to be written inside the call that uses them; a vector of them kept in a
// variable would outlive the dimension changes.
struct example {
  const char* type;
  std::initializer_list<std::pair<int, std::int32_t>> changes;
  const char* result;
  bool line289 = false;
};

// Applies each rule by itself and compares the text. The checks are EXPECT and not ASSERT, so a
// failing case does not hide the ones after it and the setting is still put back at the end.
void checkexamples(const std::vector<example>& examples) {
  for (const auto& x : examples) {
    // Written for each case, in both directions, so a case that needs the setting on does not
    // leave it on for the next.
    settings::gs.parmsline289 = x.line289 ? -1 : 0;
    const auto d = with(x.changes);
    bending::sequenceresults res;
    std::string text;
    const auto* rule = bending::sequencerules().find(x.type);
    if (!rule) {
      text = "no rule";
    } else {
      const auto f = [&] {
        bending::sequencefieldarray a(bending::sequencefieldcount);
        // Places each dimension in the field the rules read it from. The numbers follow the
        // alphabet from A at 15 to H at 22, but then run K 23, O 24, J 25, R 26, so they cannot be
        // worked out from the letter. The other fields keep their default content; the type
        // reaches the rule through the sequenceinput argument instead.
        const std::pair<int, int> entries[] = {{A, 15}, {B, 16}, {C, 17}, {D, 18},
                                               {E, 19}, {F, 20}, {G, 21}, {J, 25},
                                               {O, 24}, {H, 22}, {K, 23}, {R, 26}};
        for (auto [s, e] : entries)
          a[static_cast<std::size_t>(e)] =
              bending::sequencedimensionfield(d[static_cast<std::size_t>(s)]);
        return a;
      }();
      bending::sequenceinput in(f, core::flagtrue, x.type);
      if (!bending::applysequencerule(*rule, in, res)) {
        text = "ended";
      } else {
        text = res.segmentletters + " ";
        // Starts at 1 because slot 0 belongs to no bend. The directions run together and the
        // angles are spaced, giving text such as "ABRG 111 090 091 090".
        for (std::size_t k = 1; k < res.directioncodes.size(); ++k) text += res.directioncodes[k];
        for (std::size_t k = 1; k < res.bendangles.size(); ++k) text += " " + res.bendangles[k];
      }
    }
    EXPECT_EQ(text, x.result) << x.type << (x.line289 ? " with line 289" : "");
  }
  // The setting is global, so it is turned off again for whatever runs after the last case.
  settings::gs.parmsline289 = 0;
}

TEST_F(seqrulestest, arctypes) {
  // The angle of an arc is its length over its radius: 38 / 24 = 1.583 radians, or 90.7 degrees,
  // written 091. In the rows of 9, 9A and 37 it follows from the height H instead: with R 24, H 12
  // gives (24 - 12) / 24 = 0.5, whose arc cosine is 60, doubled to 120. H 48 closes the circle at
  // 360 and a larger H stays there. A zero radius or height gives 000 and does not end the rule.
  checkexamples({
      {"37A", {{R, 24}, {B, 38}}, "ABRG 111 090 091 090"},
      {"37A", {{R, 0}, {B, 38}}, "ABRG 111 090 000 090"},
      {"37B", {{R, 24}, {B, 38}}, "ABRG 111 135 091 135"},
      {"37C", {{R, 24}, {B, 38}}, "ABRG 111 090 091 135"},
      {"9M", {{R, 0}}, "DABRGE 11111 090 090 000 090 090"},
      {"9M", {{R, 24}, {B, 38}}, "DABRGE 11111 090 044 091 044 090"},
      {"9B", {{R, 24}, {B, 38}}, "ABRG 111 044 091 044"},
      {"9B", {{R, 100}, {B, 155}}, "ABRG 111 046 089 046"},
      {"9E", {{R, 24}, {B, 38}}, "ABRG 212 045 091 046"},
      {"9C", {{R, 24}, {B, 38}}, "ABRG 212 180 091 180"},
      {"9D", {{R, 24}, {B, 38}}, "ABRG 111 180 091 180"},
      {"9G", {{R, 24}, {B, 38}}, "ABRG 111 090 091 090"},
      {"9H", {{R, 24}, {B, 38}}, "ABRG 111 090 091 090"},
      {"9F", {{R, 24}, {C, 38}}, "ABCDBCE 111111 090 091 090 090 091 090"},
      {"9", {{R, 24}, {H, 12}}, "BR 1 120"},
      {"9", {{R, 24}, {H, 24}}, "BR 1 180"},
      {"9A", {{R, 24}, {H, 36}}, "BR 1 240"},
      {"37", {{R, 24}, {H, 48}}, "BR 1 360"},
      {"9", {{R, 24}, {H, 60}}, "BR 1 360"},
      {"9", {{R, 24}, {H, 0}}, "BR 1 000"},
      {"9", {{R, 0}, {H, 24}}, "BR 1 000"},
  });
}

TEST_F(seqrulestest, ninefxhasnosequenceandisnofault) {
  // Starts as true, so sequence() has to clear it: an empty result from a type without a rule must
  // stay distinct from a shape the dimensions do not allow.
  bool impossible = true;
  EXPECT_EQ(sequence("9FX", slopes(), &impossible), "");
  EXPECT_FALSE(impossible);
  std::int32_t tag = 2000, bends = 0;
  std::int16_t pinclass = 0;
  // J of 96 quarter-inches is two feet, which the engine counts as two turns, without needing a
  // sequence.
  bending::developedlength(bending::linetype("9FX"), 5, with({{J, 96}}), tag, pinclass, bends, &impossible);
  EXPECT_FALSE(impossible);
  EXPECT_EQ(bends, 4);  // two turns of J, two bends each
}

TEST_F(seqrulestest, numerictypes27to45) {
  // A bend between two sloping legs is the difference of their slopes. For 35A, H 24 over 48 is 30
  // degrees and R 42 over 48 is 61, which leaves 31; R 24 makes both 30 and the bend 000. For 35B
  // the order is reversed: R 12 is 14 degrees, so the bend is 16 and the last one 90 - 14 = 76.
  // Setting 289 picks another form for some types, such as 46, where 24 over a D of 96 gives 14
  // and 76.
  checkexamples({
      {"33A", {}, "BCDEF 2121 030 030 014 014"},
      {"33B", {}, "BCDEF 2122 030 030 014 076"},
      {"34", {}, "BCD 11 030 166"},
      // 35: E's slope steeper than D's cannot be built; equal slopes leave bend 4 at 000.
      {"35", {}, "ended"},
      {"35", {{R, 24}}, "ABCDEJ 22211 090 090 030 000 030"},
      {"35B", {}, "ended"},
      {"35B", {{R, 12}}, "ABCDEJ 22212 090 090 030 016 076"},
      {"35A", {{R, 24}}, "ABCDEJ 22221 090 090 030 000 030"},
      {"35A", {}, "ABCDEJ 22221 090 090 030 031 061"},
      {"35A", {{R, 12}}, "ended"},
      // Without E there is no bend between D and E: the angle stands as 000, not missing.
      {"35A", {{E, 0}}, "ABCDEJ 22211 090 090 030 000 000"},
      {"35", {}, "ABCDE 2221 090 090 014 -47", true},
      {"36", {}, "ABC 11 180 150"},
      {"36", {}, "ABC 11 030 150", true},
      {"36A", {}, "BCD 12 150 150"},
      {"36B", {}, "BCDEFG 12211 150 150 090 090 090"},
      {"39", {{B, 0}}, "ABCDEFG 112211 000 090 090 090 090 000"},
      {"39", {{H, 48}}, "ABCDEFG 112211 090 000 090 090 000 090"},
      {"39", {}, "ABCDEFG 112211 030 060 090 090 060 030"},
      {"40", {}, "AB 1 090"},
      {"49", {}, "AB 1 090"},
      {"41", {}, "ABCDEG 11111 135 090 090 090 135"},
      {"44", {}, "BCD 12 030 090"},
      {"45", {}, "BCDEF 2221 090 090 090 090", true},
      {"46", {{D, 96}}, "ABCDG 2221 090 090 014 076", true},
      {"46", {{D, 96}}, "BCDEF 2221 090 090 030 060"},
      {"45A", {}, "ABCDEFG 211112 090 090 090 090 090 090"},
  });
}

// 35A without E and T7D without D used to leave a bend without an angle, so every later item
// stood three characters early and the engine read its angles from the wrong places.
TEST_F(seqrulestest, abendthatstandswithoutaleghasanangle) {
  bool impossible = true;
  const std::string s35a = sequence("35A", with({{E, 0}}), &impossible);
  EXPECT_FALSE(impossible);
  EXPECT_TRUE(wellformed(s35a, 6));
  // The fourth item starts at 3 * 11 = 33. D is 48 quarter-inches, written 01000, followed by the
  // angle 000 and direction 1. Were the angle missing, the direction and "@" would move forward
  // and this comparison would fail.
  EXPECT_EQ(s35a.substr(33, 11), "D010000001@");
  // E has no length but keeps its item, because J follows it; trimming takes items off the two
  // ends of a sequence, not out of its middle.
  EXPECT_EQ(s35a.substr(44, 11), "E000000001@");
  const std::string st7d = sequence("T7D", with({{D, 0}, {H, 0}}), &impossible);
  EXPECT_FALSE(impossible);
  EXPECT_TRUE(wellformed(st7d, 7));
  // With H also 0 both slopes are 000, so the bend after the absent D is the full 180.
  EXPECT_EQ(st7d.substr(33, 11), "D000001802@");
}

TEST_F(seqrulestest, numerictypes46to84) {
  // In 71, K 58 is 10 more than a leg of 48. On an E of 20 that is a slope of 30 degrees, giving
  // 060 and 030; on an E of 10 it is a right angle, giving 000 and 090. In 80A the last bend is 90
  // less the arc: C 100 on R 48 is 119 degrees, so the rule yields -29. For 80 and 80A the letter
  // G takes the place of A when A is 0.
  checkexamples({
      {"46B", {}, "ABCDE 2221 045 090 090 029"},
      {"46C", {}, "ABCDE 2221 135 090 090 029"},
      {"47", {}, "ABCDE 2221 180 090 090 090"},
      {"48", {{D, 30}}, "BCDEF 1111 090 090 000 000"},
      {"48", {{D, 34}}, "BCDEF 1111 090 014 060 106"},
      {"48A", {}, "ABCD 222 045 074 061"},
      {"48B", {}, "ABCD 121 135 074 119"},
      {"48C", {}, "BCDE 111 045 090 061"},
      {"71", {}, "BCDEF 2222 090 090 000 000"},
      {"71", {{K, 58}, {E, 10}}, "BCDEF 2222 090 090 000 090"},
      {"71", {{K, 58}, {E, 20}}, "BCDEF 2222 090 090 060 030"},
      {"72A", {}, "BCDEF 1212 090 090 090 060"},
      {"74", {{C, 0}}, "BCDE 121 045 045 135"},
      {"74A", {{C, 0}}, "BCDE 121 090 045 135"},
      {"74B", {{C, 0}}, "BCDE 121 180 045 180"},
      {"74", {{K, 100}, {H, 21}}, "BCDE 121 023 046 023"},
      {"74C", {}, "ABCG 121 135 074 029"},
      {"74D", {}, "ABCG 121 045 074 029"},
      {"74E", {}, "ABCG 222 150 044 166"},
      {"80", {{C, 48}, {R, 48}}, "ABC 11 090 057"},
      {"80", {{A, 0}}, "GBC 11 090 065"},
      {"80A", {{A, 0}}, "GBCD 111 090 065 025"},
      {"80A", {{C, 100}, {R, 48}}, "ABCD 111 090 119 -29"},
      {"80A", {{C, 0}}, "ABCD 111 090 000 090"},
      {"80", {{C, 4000}, {R, 4}}, "ABC 11 090 295"},  // 57295 degrees keep their last digits
      {"82A", {}, "BCDEF 2222 030 090 090 045"},
      {"83", {{H, 60}}, "ABCD 111 090 045 045"},
      {"84", {{R, 24}, {J, 24}, {A, 38}, {C, 76}}, "ABCC 122 091 091 181"},
      {"84", {{B, 0}, {R, 24}, {J, 24}}, "ABCC 122 000 000 000"},
  });
}

TEST_F(seqrulestest, ttypes1to29) {
  // T3C, T3D, T3E and T3F share a full circle among their C legs and have one bend more than C
  // legs: five legs give 72, six 60, eight 45, and seven 51.4, written 052. T12 and T13 take H
  // over K as a tangent. With 10 over 40 that is 14 degrees, so the inner bends are 180 - 14 = 166
  // and the outer ones 90 + 14 = 104 for T13 but 2 * 14 = 28 for T12.
  checkexamples({
      {"T3E", {}, "ACCCCCCCG 11111111 052 052 052 052 052 052 052 052"},
      {"T3F", {}, "ACCCCCCCCG 111111111 045 045 045 045 045 045 045 045 045"},
      {"T3J", {}, "ACCCCCCCCG 111111111 135 045 045 045 045 045 045 045 135"},
      {"T3C", {}, "ACCCCCG 111111 072 072 072 072 072 072"},
      {"T3D", {}, "ACCCCCCG 1111111 060 060 060 060 060 060 060"},
      {"T3N", {}, "ACCDCCG 222222 030 120 030 030 120 030"},
      {"T3M", {}, "ACCBCCBG 1111111 030 120 030 030 120 030 030"},
      {"T3K", {}, "ABCBCBCBCG 111111111 030 060 060 030 030 060 060 030 030"},
      {"T3L", {{K, 24}}, "ABCDCBCDCG 111111111 060 060 030 030 060 060 030 030 060"},
      {"T3P", {{K, 24}}, "ABCDCBCDCG 111111111 135 060 030 030 060 060 030 030 135"},
      {"T4", {{K, 0}}, "ABCDEG 22222 090 090 090 090 090"},
      {"T4A", {{K, 0}}, "ABCDEG 22222 090 090 090 090 090"},
      {"T4", {{K, 24}}, "ABCDEG 22222 090 090 090 090 090"},
      {"T4", {}, "ABCDEG 22222 110 070 110 070 110"},
      {"T4A", {}, "ABCDEG 22222 135 070 110 070 135"},
      {"T12", {{H, 0}}, "ended"},
      {"T13", {{K, 0}}, "ended"},
      {"T13", {{K, 24}}, "ABCDG 1111 135 135 135 135"},
      {"T12", {{K, 24}}, "ABCDG 1111 090 135 135 090"},
      {"T13", {{H, 10}, {K, 40}}, "ABCDG 1111 104 166 166 104"},
      {"T12", {{H, 10}, {K, 40}}, "ABCDG 1111 028 166 166 028"},
      // T7D: J's slope on D not below H's on C cannot be built while D is given; without D the
      // bend between D and E still closes the two slopes.
      {"T7D", {}, "ABCDEFG 222222 090 030 014 136 090 090"},
      {"T7D", {{J, 30}}, "ended"},
      {"T7D", {{D, 0}, {H, 0}}, "ABCDEFG 222222 090 000 000 180 090 090"},
      {"T11", {}, "ABCDEFG 111111 090 090 090 060 030 090"},
      {"T11", {}, "ABCDEFG 111111 090 060 030 090 090 090", true},
      {"T7E", {{R, 24}}, "ABCDEG 22222 135 090 030 090 195"},
      {"T7C", {{J, 24}}, "ABCDEG 11111 135 120 150 030 135"},
      {"T7A", {{J, 24}}, "ABCDEG 11111 060 120 150 030 060"},
      {"T7", {}, "ABCDEG 11111 090 090 150 030 090"},
      {"T7B", {}, "ABCDEG 11111 135 090 150 030 135"},
      {"T8", {}, "ABCDEG 11111 090 090 150 030 135"},
      {"T1", {}, "ABCDEG 11111 135 090 090 090 135"},
      {"T6", {}, "ABCDEG 11111 090 090 090 090 135"},
      {"T30", {}, "ABCDEFG 111111 090 090 090 090 090 090"},
      {"21", {}, "ABCD 111 180 090 150"},
      {"ST", {}, "ABCDEG 11111 090 090 045 045 090"},
      {"T1A", {}, "ABCDEFG 111111 135 090 090 090 090 135"},
      {"T19", {}, "ABCDEFG 111111 180 090 090 090 090 135"},
      {"T18", {}, "ABCDEFG 111111 090 030 076 074 090 090"},
      {"T7F", {}, "ABCDEG 11111 150 030 166 014 166"},
      {"T7G", {}, "ABCDEG 22222 135 090 045 135 135"},
      {"T29", {}, "ACD 12 180 150"},
      {"T9B", {}, "ABCG 222 135 030 180"},
      {"T5", {}, "ABG 11 180 090"},  // shares the numeric types' rule
  });
}

TEST_F(seqrulestest, ttypes32to93) {
  // Worked cases: for T47, K 77 over B 100 is 50 degrees and R 34 over C 100 is 20, giving the
  // bends 50 - 20 = 30 and 90 - 20 = 70. T58 has the same angles and differs in its fourth
  // direction. For T44, R 24 and H 42 over 48 are 30 and 61 degrees, giving 61 - 30 = 31 and 2 *
  // 61 = 122. The -30 of T45 is the rule's own result, before the builder writes it as zero.
  checkexamples({
      {"T61", {{H, 60}}, "BCDE 111 090 180 090"},
      {"T61", {{C, 100}, {H, 100}}, "BCDE 111 172 016 172"},
      {"T62", {{R, 31}}, "ended"},  // 90 - 40 less 60 is below zero
      {"T62", {{O, 24}, {R, 0}}, "ABCD 121 060 060 030"},
      {"T46", {{F, 0}}, "ended"},
      {"T46", {{R, 0}}, "ended"},
      {"T46", {{F, 40}, {R, 40}}, "DBFA 121 135 045 180"},
      {"T46", {{F, 4}, {R, 3}}, "DBFA 121 135 036 180"},
      {"T47", {{B, 100}, {K, 77}, {C, 100}, {R, 34}}, "ABCDEFG 212222 180 030 070 090 090 090"},
      {"T58", {{B, 100}, {K, 77}, {C, 100}, {R, 34}}, "ABCDEFG 212122 180 030 070 090 090 090"},
      {"T47", {{K, 42}}, "ended"},  // both complements 29
      {"T50", {}, "EDCBGA 21111 045 135 060 061 180"},
      {"T60", {}, "ACDG 111 090 180 090"},
      {"T56", {}, "ABCDG 1111 135 030 150 135"},
      {"T66", {}, "ABCDG 1111 090 030 150 090"},
      {"T37", {}, "ABCDEG 21112 180 030 120 030 180"},
      {"T57", {}, "ABCDEG 11111 135 030 120 030 135"},
      {"T67", {}, "ABCDEG 11111 090 030 120 030 090"},
      {"T51", {}, "ABCDE 1221 090 030 180 030"},
      {"T63", {}, "ABCDEG 12212 090 030 180 030 090"},
      {"T35", {}, "ABCDEG 11111 135 090 030 150 135"},
      {"T43", {{R, 24}}, "ABCDEDCA 1121121 135 030 000 150 150 000 135"},
      {"T44", {{R, 24}, {H, 42}}, "ABCCBA 12121 150 031 122 031 150"},
      {"T45", {{R, 24}}, "ABCDEDCA 1111111 090 150 060 -30 -30 060 150"},
      {"T53", {{R, 12}}, "GEDCBCDEG 11211211 090 076 016 030 030 016 076 090"},
      {"T64", {}, "ABCDEFG 111112 090 090 030 090 090 030"},
      {"T87", {}, "ABCDEFGA 1111111 090 090 030 060 060 030 090"},
      {"T88", {}, "ABCDEFGA 1111111 135 090 030 060 060 030 135"},
      {"T89", {}, "ABCEFGA 222222 135 090 090 045 045 135"},
      {"T90", {}, "ABCDEFGA 1111111 135 060 030 090 076 014 135"},
      {"T91", {}, "ABCDEFOG 2222222 090 090 030 060 076 014 090"},
      {"T92", {}, "ABCEFGA 222222 135 090 030 060 090 135"},
      {"T93", {{B, 96}, {C, 48}, {K, 48}, {J, 24}}, "ABEGHOKA 1211111 165 078 048 090 090 120 105"},
      {"T42", {}, "OHO 11 180 180"},
      {"T32", {}, "ABCG 111 180 090 180"},
      {"T55", {}, "ABCDEFJG 1111121 135 090 090 090 090 090 135"},
      {"T59", {}, "ACDEG 1211 135 180 090 135"},
  });
}

TEST_F(seqrulestest, t52runsthelegeonthediagonalandleavesthefieldsasgiven) {
  // F 30 and J 40 make a diagonal of 50. J over it, 40 / 50, is the slope of 53 degrees; over the
  // given E of 48 it would be 56, so the expected angle also shows which length was used.
  auto d = with({{F, 30}, {J, 40}, {E, 48}});
  EXPECT_EQ(ruletext("T52", d), "DCBEA 1121 090 045 053 180");
  auto f = fieldsfor("T52", d);
  // Copied before the build, because the rule replaces E's text for its own items and that
  // replacement must not reach the caller's fields.
  const auto before = f;
  double extra = 0;
  const std::string s = bending::bendingsequence(f, extra, 5);
  EXPECT_EQ(f, before);
  // The E item carries the diagonal of 50 quarter-inches: 1 foot and 2 quarters.
  EXPECT_EQ(s.substr(33, 11), "E010021801@");
  EXPECT_TRUE(wellformed(s, 5));
  // Without F the diagonal equals J, which then counts as one less.
  EXPECT_EQ(ruletext("T52", with({{F, 0}, {J, 40}})), "DCBEA 1121 090 045 077 180");
  // A diagonal beyond what a length holds (30 metres each way in millimetres) leaves E as it is.
  bending::sequencefieldarray metric(bending::sequencefieldcount);
  // The fields are plain millimetre numbers here, matching the false imperial flag passed to
  // sequenceinput below.
  metric[20] = metric[25] = "30000";  // F and J
  metric[19] = "1000";                // E
  const auto* rule = bending::sequencerules().find("T52");
  ASSERT_TRUE(rule);
  bending::sequenceresults res;
  ASSERT_TRUE(bending::applysequencerule(*rule, bending::sequenceinput(metric, core::flagfalse, "T52"), res));
  EXPECT_TRUE(res.substitutedtexts.empty());
  EXPECT_EQ(res.bendangles[3], "000");  // J longer than E
}

TEST_F(seqrulestest, stypes) {
  // Several cases sit on the edge of a gate: S20 with K 48 still builds, with a full 180, while K
  // 40 ends the rule, and S19 does the same with O 48 and O 40. Angles are padded to three
  // characters with the sign kept, so -1 appears as "0-1" and -5 as "0-5", while -16 and -30
  // already fill the width.
  checkexamples({
      {"S26", {{K, 48}, {J, 48}}, "ended"},
      {"S24", {}, "ended"},
      {"S26", {{C, 100}, {K, 34}, {D, 100}, {J, 77}}, "EDCB 212 140 030 070"},
      {"S24", {{C, 100}, {K, 34}, {D, 100}, {J, 77}}, "DCBCD 1221 030 070 070 030"},
      {"S25", {{C, 100}, {K, 34}, {D, 100}, {J, 77}}, "DCBCD 1221 070 110 110 070"},
      {"S31", {{R, 0}}, "ended"},
      {"S20", {{K, 40}}, "ended"},
      {"S21", {{C, 0}}, "ended"},
      {"S20", {{K, 60}, {H, 0}}, "ended"},
      {"S19", {{B, 0}}, "ended"},
      {"S19", {{O, 40}}, "ended"},
      {"S20", {{K, 48}}, "ABDG 212 090 180 090"},
      {"S21", {{K, 96}}, "ABDG 111 135 090 135"},
      {"S20", {{K, 96}}, "ABDG 212 045 090 045"},
      {"S19", {{O, 48}}, "CC 1 180"},
      {"S19", {{O, 144}}, "CC 1 090"},
      {"S31", {{R, 48}}, "ABDG 212 0-1 057 061"},
      {"S31", {{C, 0}}, "ABDG 212 -30 000 090"},
      {"S5C", {{F, 100}, {K, 100}}, "BCDEFG 11121 090 090 090 082 090"},
      {"S5B", {}, "BCDEF 1112 090 045 045 090"},
      {"S7A", {}, "ABCDG 2112 180 090 090 090"},
      {"S7B", {}, "ABCDG 2111 180 090 090 090"},
      {"S2A", {}, "ABCDG 1112 135 090 090 090"},
      {"S1", {}, "ABCDG 2112 135 090 090 135"},
      {"S9", {}, "ABCDG 1111 180 090 090 180"},
      {"S34", {{C, 100}, {J, 57}}, "ABCDEFG 111111 060 0-5 030 061 -16 045"},
      {"S34", {{C, 100}, {J, 71}, {R, 0}}, "ABCDEFG 111111 060 -15 045 000 045 045"},
      {"S28", {{H, 0}, {R, 0}}, "ABCDEG 11111 135 000 090 090 135"},
      {"S29", {{H, 0}}, "ABCDEG 11111 180 000 151 029 180"},
      {"S29", {}, "ABCDEG 11111 180 030 121 029 180"},
      {"S30", {}, "BDE 21 194 030"},
      {"S33", {}, "EDB 11 060 120"},
      {"S3B", {}, "ABCDG 1111 135 090 090 135"},
      {"S2C", {}, "ABCDG 2112 045 090 090 119"},
      {"S2D", {}, "ABCDE 2112 090 090 090 135"},
      {"S23", {}, "ABCDCBA 122221 030 030 090 090 030 030"},
      {"S27", {}, "ABCDEFG 111111 030 060 090 090 076 014"},
  });
}

TEST_F(seqrulestest, htypes) {
  // The first two bends of H15 add up to a right angle: 8 + 82, or 90 + 0 when K is missing or is
  // longer than B.
  checkexamples({
      {"H15", {{K, 60}}, "ABCDEG 22111 090 000 090 090 180"},
      {"H15", {{K, 0}}, "ABCDEG 22111 090 000 090 090 180"},
      {"H15", {{B, 100}, {K, 100}}, "ABCDEG 22111 008 082 090 090 180"},
      {"H12", {{H, 0}}, "ABCDE 1111 180 000 090 090"},
      {"H13", {}, "ABCDE 1122 180 030 090 090"},
      {"H14", {}, "ABCDE 1122 090 030 090 090"},
      {"H16", {}, "ABCDEG 11111 180 045 090 090 090"},
  });
}

TEST_F(seqrulestest, s9types) {
  // In S9J the second bend is the first plus a right angle: 0 and 90, or 82 and 172. S9K and S9M
  // have the same bends with the last two angles exchanged, and S9A, S9D and S9F share their inner
  // 60 and 120.
  checkexamples({
      {"S9J", {{H, 60}}, "ACDG 212 000 090 090"},
      {"S9J", {{C, 100}, {H, 100}}, "ACDG 212 082 172 090"},
      {"S9L", {{H, 0}}, "ABCDG 1112 135 090 180 270"},
      {"S9K", {}, "ABCDG 2111 090 090 150 030"},
      {"S9M", {}, "ABCDG 2111 090 090 030 150"},
      {"S9Q", {}, "ABCDG 1112 090 090 030 030"},
      {"S9D", {}, "ABCDG 1111 090 060 120 090"},
      {"S9F", {}, "ABCDG 2112 090 060 120 090"},
      {"S9A", {}, "ABCDG 1111 180 060 120 180"},
      {"S9T", {}, "ABCD 222 030 150 014"},
      {"S9U", {}, "ABCD 111 150 030 014"},
      {"S9N", {}, "ABCDEF 11112 090 045 045 090 090"},
      {"S9S", {}, "ABCDEG 11111 135 045 090 090 135"},
      {"S9P", {}, "ABCDEG 11112 030 060 090 014 014"},
      {"S9C", {}, "ABCDEFG 111111 030 090 090 090 090 045"},
      {"S9H", {}, "ABCDEFG 222112 090 090 030 030 014 014"},
      {"S9E", {}, "ABCDEFGJR 22211222 090 090 030 030 030 030 090 090"},
      {"S9R", {}, "ABCDEG 21122 090 090 090 090 180"},
      {"S9B", {}, "ABCDEG 11111 135 060 030 090 135"},
      {"S9G", {}, "ABCDEG 11111 180 060 030 090 180"},
  });
}

// The engine takes its bends from these rules: the count, the angle of each bend and the
// dimensions that do not allow a shape.
TEST_F(seqrulestest, theenginecountsanddeductsthebendsoftheserules) {
  // Fills the right-angle amount of a size 4 bar for three pin classes, so the expected total does
  // not depend on the class the engine picks. The value is a float, hence the tolerance in the
  // comparison below: 4 * 1.3 = 5.2, less 0.5 is 4.7, and twice that is 9.4.
  for (std::int16_t c = 1; c <= 3; ++c) bending::bs.pinsizes90[4][static_cast<std::size_t>(c)] = 1.3f;
  settings::gs.parmsline16 = 0;  // no rounding to whole inches
  // The engine takes the tag by reference and may round it, so it is set to 400 again before each
  // call. Bends and pin class are outputs and need no reset.
  std::int32_t tag = 400, bends = 0;
  std::int16_t pinclass = 0;
  bool impossible = true;
  // Four right-angle bends of 1.3 inches, less the half inch of rounding, in half-inches.
  EXPECT_NEAR(bending::developedlength(bending::linetype("42"), 4, slopes(), tag, pinclass, bends, &impossible), 9.4,
              1e-5);
  EXPECT_EQ(bends, 4);
  EXPECT_FALSE(impossible);
  // T3E: eight bends of 52 degrees.
  tag = 400;
  bending::developedlength(bending::linetype("T3E"), 4, slopes(), tag, pinclass, bends, &impossible);
  EXPECT_EQ(bends, 8);
  // A missing leg at the end drops its bend.
  tag = 400;
  // Type 42 runs B to F with four bends. Without F the builder trims the last item, E becomes the
  // end of the bar, and the bend between them is no longer counted.
  bending::developedlength(bending::linetype("42"), 4, with({{F, 0}}), tag, pinclass, bends, &impossible);
  EXPECT_EQ(bends, 3);
  // A gate that fails reports the shape as impossible.
  tag = 400;
  // H 0 fails the gate of T12, and the engine then returns no deduction at all. The flag is what
  // tells this 0 from a bar that simply needs none.
  EXPECT_EQ(bending::developedlength(bending::linetype("T12"), 4, with({{H, 0}}), tag, pinclass, bends, &impossible),
            0);
  EXPECT_TRUE(impossible);
  tag = 400;
  bending::developedlength(bending::linetype("S19"), 4, with({{O, 20}}), tag, pinclass, bends, &impossible);
  EXPECT_TRUE(impossible);
}

TEST_F(seqrulestest, quarterstocodewritesthelengthandhandsbacktheoldtext) {
  // Just large enough for the highest dimension field, R at 26.
  std::vector<std::string> f(27);
  f[26] = "old R";
  // This global flag selects the written form: feet, inches and quarters when true, a plain number
  // when false.
  core::savedimperiallengths = core::flagtrue;
  EXPECT_EQ(bending::quarterstocode("R", 74, f), "old R");
  // 74 quarter-inches are 1 foot (48), 6 inches (24) and 2 quarters, written as three, two and one
  // digits after the letter: 001, 06, 2. Reading the field back below must give the same 74.
  EXPECT_EQ(f[26], "R001062");
  EXPECT_EQ(core::dimensionlettervalue("R", f), 74);
  EXPECT_EQ(bending::quarterstocode("E", 50, f), "");
  EXPECT_EQ(f[19], "E001002");
  core::savedimperiallengths = core::flagfalse;
  // The text handed back is the one written earlier in the imperial form; it is returned as it
  // stood, so a caller can restore the field whatever the unit is now.
  EXPECT_EQ(bending::quarterstocode("R", 1500, f), "R001062");
  EXPECT_EQ(f[26], "R001500");
  EXPECT_EQ(core::dimensionlettervalue("R", f), 1500);
  // A letter without a field changes nothing.
  const auto before = f;
  // An empty result is also what E gave above for a blank field, so the return value alone does
  // not show whether anything was written.
  EXPECT_EQ(bending::quarterstocode("X", 10, f), "");
  EXPECT_EQ(f, before);
  // A short array grows to hold the letter's field.
  std::vector<std::string> shortone(3);
  // A's field is number 15, so three elements grow to sixteen and no further. The flag is still
  // false, which is why 48 is written as a plain number and not as one foot.
  bending::quarterstocode("A", 48, shortone);
  ASSERT_EQ(shortone.size(), 16u);
  EXPECT_EQ(shortone[15], "A000048");
}

// The plain rules that the walk only checks for a well-formed sequence: their letters,
// directions and angles over slopes() (H 30 degrees, K 45, J 14 over a leg of 48).
TEST_F(seqrulestest, rulesofthefixedshapes) {
  // The slopes appear directly or as complements and supplements. In T14, J's 14 degrees gives 90
  // - 14 = 76 and 180 - 76 = 104, and H's 30 gives 180 - 30 = 150.
  const std::pair<const char*, const char*> rows[] = {
      {"CU", "BCD 11 090 090"},
      {"UX", "AAB 11 090 090"},
      {"2", "ABG 11 090 090"},
      {"2B", "ABG 11 090 090"},
      {"9L", "ABG 11 090 090"},
      {"20", "BCD 12 090 090"},
      {"T5", "ABG 11 180 090"},
      {"T9", "ABG 11 135 090"},
      {"T17", "ABG 11 135 135"},
      {"2C", "ABCD 111 090 090 090"},
      {"2E", "ABCD 112 090 090 090"},
      {"4", "ABCDEFG 221122 090 030 030 030 030 090"},
      {"22", "ABCDEFG 221122 180 030 030 045 045 180"},
      {"23", "ABCDEFG 221122 090 030 030 045 045 090"},
      {"5", "ABCDG 2211 180 030 030 180"},
      {"6", "ABCDG 2211 090 030 030 090"},
      {"27", "ABCDG 2212 090 030 030 090"},
      {"33", "ABCDG 2211 090 030 030 090"},
      {"7", "ACDEG 2112 180 030 030 180"},
      {"7B", "ACDEG 1111 180 030 030 180"},
      {"11", "ABD 11 180 090"},
      {"42", "BCDEF 1111 090 090 090 090"},
      {"43", "BCDEF 1111 090 090 090 090"},
      {"72", "BCDE 121 090 090 090"},
      {"72B", "ABCDE 1121 090 090 090 090"},
      {"72C", "ABCDEF 11212 090 090 090 090 090"},
      {"75", "BCDEFG 12221 090 090 090 090 090"},
      {"T1B", "ABCDEFG 111111 090 090 090 090 090 090"},
      {"T2", "ABCDEG 11111 090 090 090 090 090"},
      {"T10", "ABCDEG 11111 090 090 090 090 090"},
      {"T14", "ABCDEG 11111 076 104 150 030 076"},
      {"T27", "ABCD 111 135 090 135"},
      {"T5A", "ABCE 112 180 090 090"},
      {"T5B", "ABCDG 1211 180 090 090 180"},
      {"T28", "ABCDCBCECG 111111111 135 090 090 090 090 090 090 090 135"},
      {"T33", "ABCDEFEG 1111111 135 090 090 090 090 090 135"},
      {"T34", "ABCDEFJG 2222212 090 090 090 090 090 090 090"},
      {"T36", "ACDEG 1211 090 180 090 090"},
      {"T41", "ABCDEF 11111 090 090 030 090 090"},
      {"T48", "ABDE 111 180 180 030"},
      // E runs along the diagonal of F and J, 49 long: J over it is 14 degrees.
      {"T52", "DCBEA 1121 090 045 014 180"},
      {"S2", "ABCDG 1112 135 090 090 135"},
      {"S3", "ABCDG 1111 135 090 090 135"},
      {"S4", "ABCDG 2112 090 090 090 090"},
      {"S5", "ABCDG 1112 090 090 090 090"},
      {"S6", "ABCDG 1111 090 090 090 090"},
      {"S7", "ABCDG 2112 180 090 090 180"},
      {"S8", "ABCDG 1112 180 090 090 180"},
      {"S2B", "ABCDG 2112 045 090 090 090"},
      {"S4E", "ABCDEFG 121121 180 090 090 090 090 180"},
      {"S4D", "BCDEFGK 221122 090 090 090 090 090 090"},
      {"S5A", "ABCDEF 11112 090 090 090 090 090"},
      {"S32", "ABCDEDCBA 21222212 180 030 030 090 090 030 030 180"},
  };
  // The type is added to the message because all rows share this one check.
  for (const auto& [type, expected] : rows) EXPECT_EQ(ruletext(type, slopes()), expected) << type;
}

}  // namespace

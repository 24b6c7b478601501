/*
 * Checks the bars and ties generated from a BEAM function line, whose numbered inputs and extra
 * dimensions carry spans, supports, laps and counts. The first group runs the whole generator and
 * picks result lines by a word in their note; the second calls the tie zone, type, name and note
 * routines directly. Lengths are in quarter inches, 48 to the foot, and tie positions are counted
 * from 1. Generating can write back into the function line, as input 42 shows, so a test that
 * generates repeatedly passes on a line the earlier run may have changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/ties/beamties.h"
#include "functions/inputs/structureinputs.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class beamtest : public handlersfixture {
 protected:
  // One span of 80 ft between 4 ft supports, 2" end clearance, two #8 top and bottom bars
  // with 10 ft laps, #4 ties at 12".
  static store::barline beam(std::int32_t style) {
    // Each pair is an input number and its value: 192 is a 4 ft support, 8 a 2 inch clearance, 48
    // a 12 inch tie spacing. Tests overwrite single inputs afterwards, so a changed default here
    // shifts the expected lengths below.
    return fnline("BEAM", "4", {{1, style},   {2, 8},    {3, 192},  {4, 960},  {5, 192}, {6, 120},
                                {7, 120},     {9, 8},    {10, 8},   {11, 48},  {13, 4},  {14, 96},
                                {15, 144},    {16, 8},   {17, 8},   {18, 8},   {19, 8},  {24, 48},
                                {31, 2},      {32, 2}});
  }
  // Keeps the generated order, which the tests index into. The match is case-sensitive and finds
  // the word anywhere in the note, so "TOP" returns outer and lap bars alike while "BOT OUTER"
  // narrows to one.
  static std::vector<store::barline> withnote(const std::vector<store::barline>& out, const std::string& word) {
    std::vector<store::barline> r;
    for (const auto& l : bars(out))
      if (note(l).find(word) != std::string::npos) r.push_back(l);
    return r;
  }
};

TEST_F(beamtest, oneSpanBarsByLabelAndHook) {
  store::barline fl = beam(50);
  const auto out = generate(fl);
  const auto top = withnote(out, "TOP");
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(note(top[0]), "GB5 TOP OUTER");
  // A hooked bar's mark joins its size, the beam label and T for top or B for bottom.
  EXPECT_EQ(mark(top[0]), "8GB5T");
  EXPECT_EQ(type(top[0]), "2");
  EXPECT_EQ(top[0].dim[1], 48);
  // From the end clearance through the support to midspan, plus half the 120 lap: 184 + 480 + 60 =
  // 724. The 48 hook is held in dim[1] and comes on top, making the tag length 772.
  EXPECT_EQ(top[0].dim[2], 192 - 8 + 480 + 60);
  EXPECT_EQ(top[0].taglen, 48 + 724);
  EXPECT_EQ(top[0].qty, 2);
  // The far end of the only span is an end: the lap bar and the bottom bar stop at the end
  // clearance there.
  EXPECT_EQ(top[1].taglen, 60 + 480 + 192 - 8);
  EXPECT_EQ(core::trimvariant(top[1].szgr), "8");
  const auto bot = withnote(out, "BOT OUTER");
  ASSERT_EQ(bot.size(), 1u);
  EXPECT_EQ(mark(bot[0]), "8GB5B");
  EXPECT_EQ(bot[0].dim[2], 192 - 8 + 960 + 192 - 8);
  // The function line keeps its own size.
  EXPECT_EQ(core::trimvariant(fl.szgr), "4");
}

// One span of 20 ft between 2 ft supports, 3" end clearance, 30" laps: every bar ends at the
// clearance at both ends (the concrete from 0 to 1152, the bars within 12 and 1140).
TEST_F(beamtest, theOnlySpanEndsAtTheClearanceAtBothEnds) {
  struct row {
    std::int32_t style, centrelaps;
    std::vector<std::pair<std::string, std::int32_t>> bars;  // note and length
  };
  // Expected bars are in generated order, since the whole vectors are compared. A full-length bar
  // is 1152 - 24 = 1128; a lapped half is 576 - 12 + 60 = 624 with the 120 lap, or 564 + 24 = 588
  // with the 48 centre lap.
  const std::vector<row> rows{
      {50, 0, {{"GB5 TOP OUTER", 624}, {"GB5 TOP, LAP 30\"", 624}, {"GB5 BOT OUTER", 1128}, {"GB5 CENTER BARS", 1128}}},
      {51, 1, {{"GB5 TOP OUTER", 624}, {"GB5 TOP, LAP 30\"", 624}, {"GB5 BOT OUTER", 1128}, {"GB5 CTR OUTER", 588},
               {"GB5 CTR, LAP 12\"", 588}}},
      {52, 1, {{"GB5 SINGLE TOP", 1128}, {"GB5 BOT OUTER", 1128}, {"GB5 CTR, LAP 12\"", 1128}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.style);
    store::barline fl = beam(r.style);
    for (const auto& [k, v] : std::initializer_list<std::pair<int, std::int32_t>>{
             {2, 12}, {3, 96}, {4, 960}, {5, 96}, {6, 120}, {7, 120}, {11, 0}, {36, 2}, {37, 5}, {39, 48}})
      fl.dfinputs[static_cast<std::size_t>(k)] = v;
    fl.dfinputs[33] = r.centrelaps;
    std::vector<std::pair<std::string, std::int32_t>> got;
    // Ties are dropped so that just the lengthwise bars are compared.
    for (const auto& l : bars(generate(fl)))
      if (note(l).find("TIES") == std::string::npos) got.emplace_back(note(l), l.taglen);
    EXPECT_EQ(got, r.bars);
  }
}

TEST_F(beamtest, bottomHookByInput34) {
  struct row {
    std::int32_t input34;
    std::int32_t hook;
  };
  // An input of 1 means no hook, 0 falls back to the 48 the top bar also has, and a larger length
  // such as 72 is used as given. Without a hook the bar is straight, so type and mark stay blank.
  for (const row r : {row{1, 0}, row{0, 48}, row{72, 72}}) {
    SCOPED_TRACE(r.input34);
    store::barline fl = beam(50);
    fl.dfinputs[34] = r.input34;
    const auto bot = withnote(generate(fl), "BOT OUTER");
    ASSERT_EQ(bot.size(), 1u);
    EXPECT_EQ(bot[0].dim[1], r.hook);
    EXPECT_EQ(type(bot[0]), r.hook ? "2" : "");
    EXPECT_EQ(mark(bot[0]), r.hook ? "8GB5B" : "");
  }
}

TEST_F(beamtest, styleZeroRunsOneContinuousRunEach) {
  store::barline fl = beam(3);
  fl.dfinputs[37] = 5;
  fl.dfinputs[36] = 3;
  fl.dfinputs[38] = 600;
  const auto out = generate(fl);
  for (const auto& l : bars(out)) EXPECT_EQ(note(l).find("GB5"), std::string::npos) << note(l);
  EXPECT_TRUE(withnote(out, "OUTER").empty());
  std::int32_t top = 0, centre = 0;
  // Bars are told apart by size here because this style's notes lack the beam label. The centre
  // bars are #5, three to a set, so their total must divide by 3; the #8 sum takes in every bar of
  // that size.
  for (const auto& l : bars(out)) {
    const std::string s = core::trimvariant(l.szgr);
    if (s == "5") centre += l.qty;
    if (s == "8") top += l.qty;
  }
  EXPECT_GT(top, 0);
  EXPECT_EQ(centre % 3, 0);
  EXPECT_GT(centre, 0);
}

TEST_F(beamtest, tieAndCapMarks) {
  store::barline fl = beam(50);
  fl.dfinputs[46] = 1;
  const auto out = generate(fl);
  const auto ties = withnote(out, "TIES");
  ASSERT_EQ(ties.size(), 1u);
  EXPECT_EQ(mark(ties[0]), "4GB5-1");
  EXPECT_EQ(core::trimvariant(ties[0].szgr), "4");
  // 20 remaining ties and one outer tie at each end, all at the remaining spacing.
  EXPECT_EQ(ties[0].qty, 2 + (192 * 2 + 960 - 2 * 32 - 1) / 48);
  const auto caps = withnote(out, "Beam Caps");
  ASSERT_EQ(caps.size(), 1u);
  EXPECT_EQ(mark(caps[0]), "4GB5-2");
  EXPECT_EQ(type(caps[0]), "T5");
  EXPECT_EQ(note(caps[0]), "GB5 Beam Caps");
}

TEST_F(beamtest, twoSpansSetSupportTiesAndSkipTheSecondLap) {
  store::barline fl = beam(51);
  fl.dim[1] = 192;    // span 2's left support, no further span
  fl.dfinputs[12] = 480;
  const auto out = generate(fl);
  EXPECT_EQ(fl.dfinputs[42], 1);
  // Span 1 its outer bar at the left end and its lap bar over the central support, span 2 only
  // its outer bar.
  const auto top = withnote(out, "TOP");
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(note(top[0]), "GB5 TOP OUTER");
  EXPECT_EQ(top[0].taglen, 192 - 8 + 480 + 60);
  // Half a lap, half of span 1, the central support, half of span 2 and half a lap: 1032 in all.
  EXPECT_EQ(top[1].taglen, 60 + 480 + 192 + 240 + 60);
  EXPECT_EQ(note(top[2]), "GB5 TOP OUTER");
  // With a span before it, span 1's left support is lapped over from the middle of that span.
  fl.dfinputs[27] = 240;
  const auto continued = withnote(generate(fl), "TOP");
  ASSERT_EQ(continued.size(), 3u);
  EXPECT_EQ(note(continued[0]), "GB5 TOP, LAP 30\"");
  // Input 27 is the length of the preceding span, so its half, 120, replaces the end clearance and
  // the bar becomes a lap bar of 912.
  EXPECT_EQ(continued[0].taglen, 60 + 120 + 192 + 480 + 60);
  EXPECT_EQ(withnote(out, "TIES over LT supp").size(), 2u);
}

TEST_F(beamtest, lappedTopBarsJoinWithinTheLongestBar) {
  // Three spans: the first span's outer bar and its lap bar join while the joined bar stays
  // shorter than input 25.
  for (auto& row : store::stg.stocklaptable) row = {0, 2880, 96};
  store::barline fl = beam(51);
  fl.dfinputs[4] = 240;
  fl.dfinputs[12] = 240;
  // One value packs two lengths: the support in the lower four digits and the further span above
  // them, so 2400048 is a 240 span with a 48 support. A plain 192, as in the two-span test, means
  // no further span.
  fl.dim[1] = 240 * 10000 + 48;
  fl.dim[2] = 48;
  fl.dfinputs[10] = 0;
  fl.dfinputs[11] = 0;
  const auto apart = withnote(generate(fl), "TOP");
  ASSERT_EQ(apart.size(), 4u);
  // Each bar reaches 60 past the middle of the lap, so the shared 120 is counted twice in the sum
  // and comes off once.
  const std::int32_t joined = apart[0].taglen + apart[1].taglen - 120;
  // Zero turns joining off rather than setting a limit of nothing.
  fl.dfinputs[25] = 0;
  EXPECT_EQ(withnote(generate(fl), "TOP").size(), 4u);
  fl.dfinputs[25] = joined;  // not shorter: the first bar stays as it is
  EXPECT_EQ(withnote(generate(fl), "TOP")[0].taglen, apart[0].taglen);
  fl.dfinputs[25] = joined + 1;
  const auto together = withnote(generate(fl), "TOP");
  ASSERT_LT(together.size(), 4u);
  EXPECT_EQ(together[0].taglen, joined);
}

TEST_F(beamtest, gradeAndPlacementNotes) {
  // Setting 2 switches the notes to the placement form, with the bar count in place of the beam
  // label.
  settings::gs.parmsline561 = 2;
  store::barline fl = beam(50);
  const auto out = generate(fl);
  EXPECT_EQ(note(withnote(out, "@ TOP")[0]), "2 @ TOP");
  const auto ties = withnote(out, "TIES");
  ASSERT_EQ(ties.size(), 1u);
  EXPECT_EQ(note(ties[0]).substr(0, 5), "TIES ");
  EXPECT_EQ(note(ties[0]).substr(note(ties[0]).size() - 3), " OC");
}

class beamtiestest : public handlersfixture {};

TEST_F(beamtiestest, oneSpanWithOnlyTheRemainingSpacing) {
  store::barline fl = fnline("BEAM", "4", {{1, 50}, {3, 48}, {4, 960}, {5, 48}, {24, 48}});
  beamzones z;
  beamtiezones(false, 1, 1, fl, z);
  ASSERT_GE(z.count, 2);
  EXPECT_DOUBLE_EQ(z.positions[1], 24);
  EXPECT_DOUBLE_EQ(z.positions[2], 1056 - 24);
  // Ties start half a spacing in: 24 + 21 x 48 = 1032, which is 1056 - 24, hence 22 ties, all in
  // zone 4.
  EXPECT_EQ(z.zonecounts[4], 22);
  EXPECT_EQ(z.zonecounts[5] + z.zonecounts[6] + z.zonecounts[2] + z.zonecounts[3], 0);
  EXPECT_EQ(z.count, z.zonecounts[4]);

  fl.dfinputs[2] = 8;
  fl.dfinputs[20] = 1;
  fl.dfinputs[21] = 24;
  beamtiezones(false, 1, 1, fl, z);
  // With an outer tie, the first position is the end clearance plus half the outer spacing of 24.
  EXPECT_DOUBLE_EQ(z.positions[1], 8 + 12);
}

TEST_F(beamtiestest, supportTiesAndMirroredLastSpan) {
  store::barline fl = fnline("BEAM", "4", {{1, 51}, {3, 48}, {4, 480}, {5, 48}, {12, 480}, {24, 48}});
  fl.dim[1] = 48;
  beamzones z;
  beamtiezones(false, 1, 2, fl, z);
  EXPECT_EQ(fl.dfinputs[42], 1);
  EXPECT_EQ(z.zonecounts[1], 1);

  fl.dfinputs[43] = 2;
  fl.dfinputs[44] = 4;
  fl.dfinputs[45] = 4;
  beamzones plain, drawn;
  beamtiezones(false, 2, 2, fl, plain);
  // The flag measures positions from the other end without reordering them: with 576 over the span
  // and supports, the tie at 52 is drawn at 524.
  beamtiezones(true, 2, 2, fl, drawn);
  ASSERT_EQ(plain.count, drawn.count);
  const beamspan s = beamspanparams(2, 2, fl);
  const double whole = s.leftsupport + s.clearspan + s.rightsupport;
  for (std::int32_t i = 1; i <= plain.count; ++i) EXPECT_DOUBLE_EQ(drawn.positions[i], whole - plain.positions[i]);
  // Support ties over the left support (1) and the right one (2), then the outer left tie.
  EXPECT_DOUBLE_EQ(plain.positions[4], s.leftsupport + 4);
}

TEST_F(beamtiestest, tieTypesAndNames) {
  struct row {
    std::int32_t i46, i47, i48;
    const char* type;
    const char* name;
  };
  // Input 48 from 1 to 9 gives an S type and wins over input 47, as 4 with 3 gives S3; 10 is out
  // of that range and gives blank. Input 46 picks the name separately, the same one the caps carry
  // as their type.
  for (const row r : {row{1, 2, 0, "", "T5"}, row{2, 1, 0, "T1", "T9"}, row{3, 10, 0, "T10", "2"},
                      row{4, 4, 3, "S3", "1"}, row{5, 0, 9, "S9", "T17"}, row{6, 0, 10, "", ""}}) {
    store::barline fl = fnline("BEAM", "4", {{46, r.i46}, {47, r.i47}, {48, r.i48}});
    EXPECT_EQ(beamtietype(fl), r.type) << r.i47 << " " << r.i48;
    EXPECT_EQ(beamtiename(fl), r.name) << r.i46;
  }
}

TEST_F(beamtiestest, placementTexts) {
  store::barline fl = fnline("BEAM", "4", {{31, 3}, {32, 4}, {36, 5}});
  std::vector<store::barline> lines(6);
  lines[1].comment = "#4 GB5 TIES @12\"";
  lines[2].comment = "GB5 T.B. Lap 30\" w/stk";
  lines[3].comment = "GB5 BOT, LAP 30\"";
  lines[4].comment = "GB5 CTR OUTER";
  lines[5].comment = "GB5 SINGLE";
  // Settings 0 and 1 must leave the comments untouched, so the raw text is compared.
  for (std::int32_t setting : {0, 1}) {
    settings::gs.parmsline561 = setting;
    auto same = lines;
    beamtiesplacement(same, fl);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(same[i].comment, lines[i].comment);
  }
  settings::gs.parmsline561 = 2;
  // Counts come from inputs 31, 32 and 36 for top, bottom and centre. A note naming none of these
  // places, such as "GB5 SINGLE", keeps its text.
  beamtiesplacement(lines, fl);
  EXPECT_EQ(note(lines[1]), "TIES @12\" OC");
  EXPECT_EQ(note(lines[2]), "3 @ TOP LAP 30\"");
  EXPECT_EQ(note(lines[3]), "4 @ BOT LAP 30\"");
  EXPECT_EQ(note(lines[4]), "5 @ CTR");
  EXPECT_EQ(note(lines[5]), "GB5 SINGLE");
}

}  // namespace

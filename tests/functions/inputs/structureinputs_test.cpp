// The structure-element lines: answers stored by question and read back through the unpackers.
#include "functions/inputs/structureinputs.h"

#include <cmath>

#include "bending/types/hooklengths.h"
#include "functions/inputs/structurestore.h"
#include "functions/functionsfixture.h"

namespace {

using namespace functions;
namespace in = functions::inputs;

// Answers go in through storestructureinput or straight into the slots, and come out through the
// reader of the element: detailinginputs for columns, tietypeinputs for piers, footingwallinputs
// for footings, structureinputs for pads and beamspanparams for beams. The readers return their
// own set of values, in which some are derived rather than copied.
class structureinputstest : public functionstest::functionsfixture {
 protected:
  // Types each answer into its question as the function grid does; every one must be taken.
  static void type(store::barline& line, std::int16_t code, int question, std::int16_t kind,
                   const std::string& answer) {
    const in::storeresult r = storestructureinput(line, code, question, kind, answer);
    // A fatal assertion in a helper leaves the helper alone: the failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(r.ok) << "question " << question << " '" << answer << "': " << r.message;
  }
  // Two separate flags describe the length unit, so both are switched together.
  static void setmetric() {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  }
};

TEST_F(structureinputstest, aColumnWithItsNextStoreyReadsBackAsTyped) {
  store::barline line;
  const std::int16_t C = in::colmindex;
  struct answer {
    int q;
    std::int16_t kind;
    const char* text;
    std::int32_t stored;
  };
  // Lengths count quarter inches: 1-10 is 48 + 40 = 88, 0-012 is 1 1/2 inches or 6, and a bare 12
  // means feet, 576. Brackets make question 12 negative.
  const answer answers[] = {{1, in::lengthtype, "2-00", 96},   {2, in::lengthtype, "1-06", 72},
                            {3, in::lengthtype, "0-012", 6},  {4, in::lengthtype, "1-10", 88},
                            {5, in::lengthtype, "1-04", 64},   {6, in::lengthtype, "0-01", 4},
                            {7, in::lengthtype, "0-01", 4},    {8, in::lengthtype, "0-02", 8},
                            {9, in::lengthtype, "0-02", 8},    {10, in::lengthtype, "12", 576},
                            {11, in::sizetype, "8", 8},        {12, in::lengthtype, "[0-03]", -12},
                            {15, in::lengthtype, ".001", 1},   {16, in::sizetype, "7", 7},
                            {17, in::numbertype, "3", 3},      {33, in::sizetype, "4", 4},
                            {47, in::numbertype, "2", 2}};
  for (const answer& a : answers) type(line, C, a.q, a.kind, a.text);
  type(line, C, 34, in::textcodetype, "t3a");
  type(line, C, 51, in::texttype, "w12x26");
  type(line, C, 52, in::lengthtype, "0-02");
  type(line, C, 53, in::texttype, "Yes");
  type(line, C, 54, in::texttype, "0-06");
  // Questions 51 to 54 share the comment text as fixed columns: 1 to 7, 8 to 13, 14, and 15 to 20.
  // Yes is cut to its one column, and the beam name stays in lower case here; the reader raises
  // it.
  EXPECT_EQ(core::trimrightnulsandblanks(line.commentexpanded), "w12x26 0-02  Y0-06");
  EXPECT_EQ(line.commentexpanded.size(), 50u);

  const columninputs c = detailinginputs(line);
  for (const answer& a : answers) EXPECT_EQ(c.p[static_cast<std::size_t>(a.q)], a.stored) << a.q;
  EXPECT_EQ(c.tietype, "T3A");
  EXPECT_EQ(c.wbeamdesignation, "W12X26");
  EXPECT_EQ(c.wbeamclearance, 8);
  EXPECT_FALSE(c.nocrank);
  EXPECT_EQ(c.zonetiespacing, 24);
}

TEST_F(structureinputstest, columnCommentFieldsAndAlignmentTies) {
  store::barline line;
  line.dfinputs[47] = 5;
  // A comment that was never written must read as blanks and zeros, with the typed tie count
  // passed through.
  columninputs c = detailinginputs(line);  // the comment never written
  EXPECT_EQ(c.wbeamdesignation, "");
  EXPECT_EQ(c.wbeamclearance, 0);
  EXPECT_FALSE(c.nocrank);
  EXPECT_EQ(c.zonetiespacing, 0);
  EXPECT_EQ(c.p[47], 5);

  // No crank, zone spacing 6": Int((192 - 1) / 24 + 1) from the lap length when 31 is 0.
  line.dfinputs[15] = 192;
  type(line, in::colmindex, 53, in::texttype, "no");
  type(line, in::colmindex, 54, in::texttype, "0-06");
  c = detailinginputs(line);
  EXPECT_TRUE(c.nocrank);
  // (192 - 1) / 24 + 1 is 8.96, cut to 8. This count replaces the typed 5 in the result alone.
  EXPECT_EQ(c.p[47], 8);
  EXPECT_EQ(line.dfinputs[47], 5) << "the line keeps what was typed";
  line.dfinputs[31] = 96;
  // Slot 31, once filled, takes the place of the lap length in slot 15.
  EXPECT_EQ(detailinginputs(line).p[47], 4);  // Int(95 / 24 + 1)

  // A width-1 field keeps its first character; a length cut to its field is refused.
  EXPECT_EQ(core::mid(line.commentexpanded, 14, 1), "n");
  const std::string before = line.commentexpanded;
  // Seven characters for a field of six: cut to 10-06- the length would lose its last part, so the
  // answer is refused and the comment stays as it was.
  const in::storeresult r = storestructureinput(line, in::colmindex, 54, in::texttype, "10-06-2");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(" 6 characters"), std::string::npos) << r.message;
  EXPECT_EQ(line.commentexpanded, before);

  std::int16_t start = 99, width = 99;
  // Question 55 has no comment field, so both outputs keep their preset 99. Start columns count
  // from 1.
  columncommentfields(55, start, width);
  EXPECT_EQ(start, 99);
  EXPECT_EQ(width, 99);
  columncommentfields(54, start, width);
  EXPECT_EQ(start, 15);
  EXPECT_EQ(width, 6);
}

TEST_F(structureinputstest, pierTieTypesAndPackedCommentFields) {
  struct row {
    const char* typed;
    const char* tietype;
  };
  // The T is optional, case and outer blanks do not matter, and a type the pier cannot have gives
  // an empty name.
  for (row r : {row{"3a", "T3A"}, row{"t12", "T12"}, row{"T5", ""}, row{"X", ""}, row{"", ""}, row{" 99 ", "T99"}})
    EXPECT_EQ(piertietype(r.typed), r.tietype) << r.typed;

  // Fields without separators are cut apart by their columns.
  store::barline line;
  // Columns 1 to 6 hold the length, 7 and 8 the 12, and 9 to 11 the tie type. The following 25 is
  // two fields, read as 2 and 5, so shifting one column would corrupt the fields after it.
  line.commentexpanded = core::padright("0-06  12T3A25 4 7 ", 50);
  pierinputs p = tietypeinputs(line);
  EXPECT_EQ(p.p[51], 24);
  EXPECT_EQ(p.p[52], 12);
  EXPECT_EQ(p.tietype, "T3A");
  // The tie type is text and has its own member, so its numeric place stays 0.
  EXPECT_EQ(p.p[53], 0);
  EXPECT_EQ(p.p[54], 2);
  EXPECT_EQ(p.p[55], 5);
  EXPECT_EQ(p.p[56], 4);
  EXPECT_EQ(p.p[57], 7);

  // The three bar sets of twelve items, as stored.
  for (int k = 7; k <= 42; ++k) line.dfinputs[static_cast<std::size_t>(k)] = k * 10;
  p = tietypeinputs(line);
  // Item i of set s comes from slot 6 + 12 * (s - 1) + i: set 2 starts at slot 19, and item 12 of
  // set 3 is slot 42.
  EXPECT_EQ(p.bars[1][1], 70);
  EXPECT_EQ(p.bars[2][1], 190);
  EXPECT_EQ(p.bars[3][12], 420);
}

TEST_F(structureinputstest, pierAnswersAreStoredInTheirColumns) {
  store::barline line;
  const std::int16_t D = in::drprindex;
  type(line, D, 52, in::numbertype, "12");
  type(line, D, 53, in::texttype, "T3A");
  type(line, D, 58, in::lengthtype, "20-06");
  type(line, D, 65, in::textcodetype, "75");
  EXPECT_EQ(core::mid(line.commentexpanded, 7, 2), "12");
  EXPECT_EQ(core::mid(line.commentexpanded, 9, 3), "T3A");
  // Question 65 is kept outside the comment, as an encoded text in dim[12].
  EXPECT_EQ(line.dim[12], core::encodecharcodes("75"));

  // "Ties QTY Cap" 100 would read back 10 from its 2 characters.
  const store::barline before = line;
  const in::storeresult r = storestructureinput(line, D, 52, in::numbertype, "100");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find(" 2 characters"), std::string::npos) << r.message;
  EXPECT_EQ(line.commentexpanded, before.commentexpanded);
  // A text may still be cut to its field, and an empty answer blanks it.
  type(line, D, 53, in::texttype, "T12X");
  EXPECT_EQ(core::mid(line.commentexpanded, 9, 3), "T12");
  type(line, D, 53, in::texttype, "");
  EXPECT_EQ(core::mid(line.commentexpanded, 9, 3), "   ");

  const pierinputs p = tietypeinputs(line);
  // Still 12 after the refused 100 and after rewriting the neighbouring field: storing one field
  // must not disturb the others.
  EXPECT_EQ(p.p[52], 12);
  EXPECT_EQ(p.p[58], 984);
}

TEST_F(structureinputstest, footingNormalisationsReachOnlyTheOutputs) {
  store::barline line;
  line.dfinputs[40] = 5;
  line.dfinputs[33] = 960;
  footinginputs f = footingwallinputs(line);
  // The reader fills in what the slots leave open: slot 1 is 0 but reads as 3, the 5 in slot 40
  // reads as 2, and the empty slot 32 takes the 960 of slot 33.
  EXPECT_EQ(f.p[1], 3);
  EXPECT_EQ(f.p[40], 2);
  EXPECT_EQ(f.p[32], 960);
  EXPECT_EQ(f.p[26], 0) << "no dowel spacing";
  EXPECT_EQ(f.p[29], 0);
  line.dfinputs[35] = 1;
  line.dfinputs[27] = 5;
  line.dfinputs[28] = 48;
  line.dfinputs[41] = 4;
  line.dfinputs[42] = 36;
  f = footingwallinputs(line);
  EXPECT_EQ(f.p[1], 1);
  EXPECT_EQ(f.p[26], 1);
  // With a dowel size and spacing in slots 27 and 28, the reader supplies the hook length of a
  // size 5 bar itself; slot 29 was never filled.
  EXPECT_EQ(f.p[29], bending::hooklength(1, "2", 5, false));
  EXPECT_GT(f.p[29], 0);
  EXPECT_EQ(f.p[43], 1);
  // The line must still hold the raw values, since a later reading starts from them again.
  EXPECT_EQ(line.dfinputs[1], 0);
  EXPECT_EQ(line.dfinputs[40], 5);

  // The footing ID and the keyway fields.
  type(line, in::fconindex, 2, in::textcodetype, "F1");
  type(line, in::fconindex, 52, in::lengthtype, "1-00");
  type(line, in::fconindex, 53, in::numbertype, "2.5");
  type(line, in::fconindex, 54, in::sizetype, "5");
  f = footingwallinputs(line);
  EXPECT_EQ(f.footingid, "F1");
  EXPECT_EQ(f.p[52], 48);
  EXPECT_EQ(f.p[53], 2) << "halves to even";
  EXPECT_EQ(f.p[54], 5);
  EXPECT_EQ(core::mid(line.commentexpanded, 7, 6), "1-00  ");
}

TEST_F(structureinputstest, padClearancesAreWrittenIntoTheLine) {
  struct row {
    bool metric, estimating;
    std::int32_t top, sides, bottom;
  };
  // Clearances are 2, 3 and 3 inches in quarter inches, or 50, 75 and 75 mm; estimating gives
  // zeros. Metric mode is switched on and not taken back between rows, so the imperial row has to
  // come first.
  for (row c : {row{false, false, 8, 12, 12}, row{true, false, 50, 75, 75}, row{true, true, 0, 0, 0}}) {
    if (c.metric) setmetric();
    settings::gs.isestimatingmode = c.estimating ? -1 : 0;
    store::barline line;
    line.dfinputs[1] = core::encodecharcodes("F4");
    line.dfinputs[3] = 2000;
    line.dfinputs[4] = 3000;
    const padinputs p = structureinputs(line);
    // Unlike the footing reader, this one changes the line it is given, so the defaults appear
    // both there and in the result.
    EXPECT_EQ(line.dfinputs[20], c.top);
    EXPECT_EQ(line.dfinputs[21], c.sides);
    EXPECT_EQ(line.dfinputs[22], c.bottom);
    EXPECT_EQ(p.p[20], c.top);
    EXPECT_EQ(p.p[22], c.bottom);
    EXPECT_EQ(p.name, "F4");
  }
  store::barline nolength;
  nolength.dfinputs[3] = 2000;
  // The last row left estimating on, which gives zeros by itself; with it off, the 0 below shows
  // that a pad without a length gets no defaults.
  settings::gs.isestimatingmode = 0;
  structureinputs(nolength);
  EXPECT_EQ(nolength.dfinputs[20], 0);
}

TEST_F(structureinputstest, packedSlotsAndSpanCounts) {
  // One slot carries two lengths as high * 10000 + low, so the low part has to stay below 10000.
  EXPECT_EQ(paramhigh(2400 * 10000 + 12), 2400);
  EXPECT_EQ(paramlow(2400 * 10000 + 12), 12);
  struct row {
    std::int32_t style;
    std::array<std::int32_t, 13> dims;
    std::int16_t spans;
  };
  std::array<std::int32_t, 13> all{};
  for (int k = 1; k <= 12; ++k) all[static_cast<std::size_t>(k)] = 960 * 10000 + 24;
  // In dim[1] the high part is the clear span of span 3 and the low part the support after span 2.
  // Hence 12 alone makes 2 spans, and 2400 with 12 makes 3. Counting stops at an empty slot, so a
  // value in dim[2] behind an empty dim[1] leaves 1, and it ends at 13. Styles 50 and 53 have one
  // span whatever dim holds.
  for (const row& r : {row{52, {0, 2400 * 10000 + 12, 0}, 3}, row{52, {0, 12}, 2}, row{51, all, 13},
                       row{53, all, 1}, row{50, all, 1}, row{52, {0, 0, 960 * 10000}, 1}}) {
    store::barline line;
    line.dfinputs[1] = r.style;
    line.dim = r.dims;
    EXPECT_EQ(beamspancount(line), r.spans) << r.style;
  }
}

TEST_F(structureinputstest, aBeamOfThirteenSpansReadsBackSpanBySpan) {
  store::barline line;
  const std::int16_t B = in::beamindex;
  type(line, B, 1, in::numbertype, "52");
  type(line, B, 2, in::lengthtype, "0-03");   // 12
  type(line, B, 3, in::lengthtype, "1-00");   // 48 outer support
  type(line, B, 4, in::lengthtype, "20");     // 960 span 1
  type(line, B, 5, in::lengthtype, "1-04");   // 64 between spans 1 and 2
  type(line, B, 11, in::lengthtype, "1-06");  // 72 hook
  type(line, B, 12, in::lengthtype, "21");    // 1008 span 2
  type(line, B, 27, in::lengthtype, "19");    // 912 prior span
  // Span s (3..13) clear span s feet, support right of span t (2..13) t inches.
  for (int row = 51; row <= 73; ++row) {
    // Odd rows are supports and even rows clear spans: row 51 is the support after span 2, row 52
    // the length of span 3, row 73 the support after span 13. Values grow with the span number, so
    // a mix-up of two spans shows.
    const int span = row % 2 == 1 ? (row - 49) / 2 + 1 : (row - 50) / 2 + 2;
    const std::string text = row % 2 == 1 ? "0-" + std::string(span < 10 ? "0" : "") + std::to_string(span)
                                          : std::to_string(span);
    type(line, B, row, in::lengthtype, text);
  }
  ASSERT_EQ(beamspancount(line), 13);
  for (int row = 51; row <= 73; ++row) {
    const int span = row % 2 == 1 ? (row - 49) / 2 + 1 : (row - 50) / 2 + 2;
    // A support of n inches is stored as n * 4, a span of n feet as n * 48.
    EXPECT_EQ(beamspanrow(line, row), row % 2 == 1 ? span * 4 : span * 48) << row;
  }

  const beamspan first = beamspanparams(1, 13, line);
  // Style 52 is split into its digits, 5 and 2. Span 1 has its own questions: 3, 4 and 5 for the
  // support, span and next support, 12 for span 2 and 27 for the span before.
  EXPECT_EQ(first.beamnumber, 5);
  EXPECT_EQ(first.styledigit, 2);
  EXPECT_EQ(first.leftsupport, 48);
  EXPECT_EQ(first.clearspan, 960);
  EXPECT_EQ(first.rightsupport, 64);
  EXPECT_EQ(first.nextclearspan, 1008);
  EXPECT_EQ(first.priorclearspan, 912);
  EXPECT_EQ(first.endclearance, 0) << "span 1 of 13 is an inner span";
  const beamspan second = beamspanparams(2, 13, line);
  EXPECT_EQ(second.leftsupport, 64);
  // From here the right support comes out of the packed rows: row 51 gave 2 inches.
  EXPECT_EQ(second.clearspan, 1008);
  EXPECT_EQ(second.rightsupport, 2 * 4);
  EXPECT_EQ(second.nextclearspan, 3 * 48);
  EXPECT_EQ(second.priorclearspan, 960);
  for (std::int16_t i = 3; i <= 12; ++i) {
    const beamspan s = beamspanparams(i, 13, line);
    EXPECT_EQ(s.leftsupport, (i - 1) * 4) << i;
    EXPECT_EQ(s.clearspan, i * 48) << i;
    EXPECT_EQ(s.rightsupport, i * 4) << i;
    EXPECT_EQ(s.nextclearspan, (i + 1) * 48) << i;
    // Span 2 is the 1008 of question 12, outside the regular i * 48 series, so its neighbour needs
    // the exception.
    EXPECT_EQ(s.priorclearspan, i == 3 ? 1008 : (i - 1) * 48) << i;
    EXPECT_EQ(s.hooklength, 0) << i;
  }
  // The last span from the beam's right end: its left support is the outer one.
  const beamspan last = beamspanparams(13, 13, line);
  // Left and right are swapped as seen from the far end: the outer support after span 13 is on the
  // left, the one shared with span 12 on the right, and span 12 counts as the next span.
  EXPECT_EQ(last.leftsupport, 13 * 4);
  EXPECT_EQ(last.rightsupport, 12 * 4);
  EXPECT_EQ(last.clearspan, 13 * 48);
  EXPECT_EQ(last.nextclearspan, 12 * 48);
  EXPECT_EQ(last.priorclearspan, 0);
  EXPECT_EQ(last.endclearance, 12);
  EXPECT_EQ(last.hooklength, 72);
  EXPECT_EQ(last.endspan, -1);
}

TEST_F(structureinputstest, beamSpanEdgesOfShortBeams) {
  store::barline line;
  line.dfinputs[1] = 52;
  line.dfinputs[2] = 12;
  line.dfinputs[3] = 48;
  line.dfinputs[4] = 960;
  line.dfinputs[5] = 64;
  line.dfinputs[11] = 72;
  line.dfinputs[12] = 1008;
  line.dfinputs[27] = 912;
  // Span 3 is 1200 long with a support of 40 before it, and dim[2] gives the outer support of 36
  // after it.
  line.dim[1] = 1200 * 10000 + 40;
  line.dim[2] = 36;
  ASSERT_EQ(beamspancount(line), 3);
  // Span 3 of 3 keeps end clearance and hook; its left support is the right outer support.
  beamspan s = beamspanparams(3, 3, line);
  EXPECT_EQ(s.endclearance, 12);
  EXPECT_EQ(s.hooklength, 72);
  EXPECT_EQ(s.leftsupport, 36);
  EXPECT_EQ(s.rightsupport, 40);
  EXPECT_EQ(s.clearspan, 1200);
  EXPECT_EQ(s.nextclearspan, 1008);
  // The middle span of three touches neither end, so end clearance, hook and end flag are all 0.
  s = beamspanparams(2, 3, line);
  EXPECT_EQ(s.endclearance, 0);
  EXPECT_EQ(s.hooklength, 0);
  EXPECT_EQ(s.endspan, 0);
  // Span 2 of 2.
  line.dim[1] = 40;
  // Without a high part in dim[1] there is no span 3, even though dim[2] still holds 36.
  ASSERT_EQ(beamspancount(line), 2);
  s = beamspanparams(2, 2, line);
  EXPECT_EQ(s.leftsupport, 40);
  EXPECT_EQ(s.rightsupport, 64);
  EXPECT_EQ(s.nextclearspan, 912);
  EXPECT_EQ(s.clearspan, 1008);
  EXPECT_EQ(s.priorclearspan, 0);

  // A single-span style; the span fraction; the right-end tie zones.
  line.dfinputs[1] = 53;
  ASSERT_EQ(beamspancount(line), 1);
  line.dfinputs[20] = 2;
  line.dfinputs[21] = 12;
  line.dfinputs[22] = 0;
  line.dfinputs[23] = 24;
  for (auto [percent, fraction] : {std::pair{33, 0.333333}, std::pair{50, 0.5}, std::pair{0, 0.0}}) {
    line.dfinputs[26] = percent;
    s = beamspanparams(1, 1, line);
    // 33 percent stands for a third, as 0.333333; the tolerance is tight enough to tell that from
    // both 0.33 and 1/3.
    EXPECT_NEAR(s.spanfraction, fraction, 1e-9) << percent;
  }
  EXPECT_EQ(s.leftsupport, 48);
  EXPECT_EQ(s.endclearance, 12);
  EXPECT_EQ(s.nextleftspacing, 0) << "a zone without ties has no spacing";
  // The right-end slots 28 and 29 are still empty, so the right zone repeats the left one, 2 ties
  // at 12. Once they are filled, as below, their 3 at 6 are used instead.
  EXPECT_EQ(s.outerrightqty, 2);
  EXPECT_EQ(s.outerrightspacing, 12);
  EXPECT_EQ(s.nextrightqty, 0);
  line.dfinputs[28] = 3;
  line.dfinputs[29] = 6;
  s = beamspanparams(1, 1, line);
  EXPECT_EQ(s.outerrightqty, 3);
  EXPECT_EQ(s.outerrightspacing, 6);
}

}  // namespace

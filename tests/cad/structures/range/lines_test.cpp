// The bar lines a range returns: identical runs merged, the range line's grade carried over,
// the runs report, bend types substituted and stock shipped in place of cut bars.
#include "cad/structures/range/rangefixture.h"

namespace {

using namespace rangetest;

store::barline bar(const std::string& structure, std::int32_t taglen, std::int32_t qty = 1,
                   const std::string& size = "5") {
  store::barline l;
  l.structure = core::padright(structure, 15);
  l.taglen = taglen;
  l.qty = qty;
  l.szgr = core::padright(size, 12);
  return l;
}

std::vector<std::pair<std::int32_t, std::int32_t>> taglengthsandreq(const std::vector<store::barline>& lines) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (std::size_t i = 1; i < lines.size(); ++i) out.emplace_back(lines[i].taglen, lines[i].req);
  return out;
}

// Consecutive runs of the same bars merge into the first, Rq multiplied; a run that differs
// starts a group of its own; the vertical and the horizontal runs never merge with each other.
TEST(rangmerge, consecutiveIdenticalRunsMergeIntoTheFirst) {
  std::vector<store::barline> lines(1);
  int counter = 0;
  auto run = [&](int number, std::initializer_list<std::int32_t> taglengths, const std::string& phase = "VV") {
    for (std::int32_t t : taglengths)
      lines.push_back(bar(phase + "STRN" + std::to_string(++counter) + "#" + std::to_string(number), t));
  };
  run(1, {480, 200});
  lines[1].structure = core::padright("FV" + core::trimvariant(lines[1].structure), 15);
  lines[1].comment = core::padright("Plc L-R @ 12\"", 30);
  run(2, {480, 200});
  run(3, {480, 200});
  run(4, {480, 300});
  run(5, {480, 300});
  lines[9].comment = core::padright("lost with its run", 30);
  run(1, {300}, "HH");
  lines.back().structure = core::padright("FH" + core::trimvariant(lines.back().structure), 15);
  lines.back().comment = core::padright("Plc B-T @ 12\"", 30);
  run(2, {300}, "HH");
  cad::rangmergeidenticalruns(lines);
  EXPECT_EQ(taglengthsandreq(lines), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                         {480, 3}, {200, 3}, {480, 2}, {300, 2}, {300, 2}}));
  EXPECT_EQ(core::trimvariant(lines[1].comment), "Plc L-R @ 12\"");
  EXPECT_EQ(core::trimvariant(lines[5].comment), "Plc B-T @ 12\"");
  EXPECT_EQ(core::trimvariant(lines[3].comment), "");
}

// A hooked bar entered end for end takes the form of the first and then merges with it.
TEST(rangmerge, aReversedHookedBarMergesWithItsTwin) {
  std::vector<store::barline> lines(1);
  for (int run = 1; run <= 2; ++run) {
    store::barline l = bar("VVRN" + std::to_string(run) + "#" + std::to_string(run), 600);
    l.typ = "2  ";
    l.dim[1] = run == 1 ? 48 : 24;
    l.dim[2] = 528;
    l.dim[7] = run == 1 ? 24 : 48;
    lines.push_back(l);
  }
  cad::rangmergeidenticalruns(lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].req, 2);
  EXPECT_EQ(lines[1].dim[1], 48);

  // A line without a run number keeps its range from merging.
  std::vector<store::barline> plain{store::barline{}, bar("VVRN1#1", 480), bar("VV", 480), bar("VVRN3#3", 480)};
  cad::rangmergeidenticalruns(plain);
  EXPECT_EQ(plain.size(), 4u);
}

class rebuilt : public range {
 protected:
  std::vector<store::barline> barlines{store::barline{}, store::barline{}};
  cad::dispatchcall call;
  cad::rangstate s;
  void SetUp() override {
    range::SetUp();
    call.code = "RANG";
    call.barlines = &barlines;
    call.editedline = rang({});
    s.call = &call;
  }
};

// The grade of the range line's size goes with each line's own size; lines without a positive
// quantity are dropped, and a range that keeps none returns no line at all.
TEST_F(rebuilt, theRangeLinesGradeGoesWithEachSize) {
  materials::materialrecord graded;
  graded.category = "R";
  graded.ish = " ";
  graded.mat6 = "5GR60 ";
  graded.keycode = "5-60  ";
  graded.wtfactor = "L ";
  graded.lbsperunit = 1.043;
  materials::mg.materials[static_cast<std::size_t>(materials::mg.materialcount)] = graded;
  materials::setmaterialcount();
  call.editedline.szgr = core::padright("5-60", 12);
  std::vector<store::barline> lines{store::barline{}, bar("VVSTRN1#1", 480), bar("VVSTRN2#1", 480, 0),
                                    bar("HHSTRN3#1", 240, 2, "4")};
  cad::rangrebuildlines(s, lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(trimmed(lines[1].szgr), "5-60");
  EXPECT_EQ(trimmed(lines[2].szgr), "4-60");
  EXPECT_EQ(lines[2].qty, 2);
  EXPECT_EQ(lines[1].callno, 7);

  std::vector<store::barline> none{store::barline{}, bar("VVSTRN1#1", 480, 0)};
  cad::rangrebuildlines(s, none);
  EXPECT_EQ(none.size(), 1u);
}

// The runs report: runs and, with openings, pieces; each line ended by CR LF. Off with line 86.
TEST_F(rebuilt, theRunsReportCountsRunsAndPieces) {
  cad::cg.cadprefline86 = -1;
  s.vertruns = s.vertpieces = 6;
  s.horzruns = 10;
  s.horzpieces = 13;
  EXPECT_EQ(cad::rangrunsreporttext(s),
            "6 Vertical Runs\r\n\r\n\r\n10 Horizontal Runs\r\n13 Horizontal Runs (considering openings)\r\n");
  s.vertruns = s.vertpieces = 0;
  EXPECT_EQ(cad::rangrunsreporttext(s), "10 Horizontal Runs\r\n13 Horizontal Runs (considering openings)\r\n");
  cad::cg.cadprefline86 = 0;
  EXPECT_EQ(cad::rangrunsreporttext(s), "");
}

store::barline bent(const std::string& type, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                    std::int32_t g) {
  store::barline l;
  l.typ = core::padright(type, 3);
  l.dim[1] = a, l.dim[2] = b, l.dim[3] = c, l.dim[4] = d, l.dim[7] = g;
  l.comment = core::padright("plc l-r", 30);
  return l;
}

// The customer's hooked bars become 2A; line 58 turns hooked bars into 17 and 20 where the line
// has both hooks when line 78 asks for them.
TEST_F(rebuilt, bendTypesAreSubstitutedAsTheSettingsAsk) {
  struct row {
    bool customer, line58, line78;
    store::barline in;
    std::string type;
    std::array<std::int32_t, 5> abcdg;
  };
  const row cases[] = {
      {true, false, false, bent("17", 3, 0, 80, 12, 0), "2A", {12, 80, 0, 0, 0}},
      {true, false, false, bent("17", 5, 9, 120, 0, 0), "2A", {9, 120, 0, 0, 0}},
      {true, false, false, bent("2", 0, 100, 0, 0, 8), "2A", {8, 100, 0, 0, 0}},
      {true, false, false, bent("2", 10, 100, 0, 0, 8), "2", {10, 100, 0, 0, 8}},
      {false, true, true, bent("2", 0, 100, 0, 0, 8), "2", {0, 100, 0, 0, 8}},
      {false, true, true, bent("2", 6, 100, 0, 0, 8), "17", {0, 6, 100, 8, 0}},
      {false, true, false, bent("8", 0, 100, 0, 0, 8), "20", {0, 0, 100, 8, 0}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.type + " " + std::to_string(c.in.dim[1]));
    settings::gs.iscustomerpeloqua = c.customer ? -1 : 0;
    cad::cg.cadprefline58 = c.line58 ? -1 : 0;
    cad::cg.cadprefline78 = c.line78 ? -1 : 0;
    std::vector<store::barline> lines{store::barline{}, c.in};
    cad::cadbendsubstitute(lines);
    EXPECT_EQ(trimmed(lines[1].typ), c.type);
    const auto& dm = lines[1].dim;
    EXPECT_EQ((std::array<std::int32_t, 5>{dm[1], dm[2], dm[3], dm[4], dm[7]}), c.abcdg);
  }
  cad::cg.cadprefline45 = -1;
  std::vector<store::barline> notes{store::barline{}, bent("", 0, 0, 0, 0, 0)};
  cad::cadbendsubstitute(notes);
  EXPECT_EQ(trimmed(notes[1].comment), "PLC L-R");
  cad::cg.cadprefline56 = -1;
  cad::cadbendsubstitute(notes);
  EXPECT_EQ(trimmed(notes[1].comment), "");
}

class stock : public range {
 protected:
  // The stock lines as (quantity, tag length, size, note).
  using stockline = std::tuple<std::int32_t, std::int32_t, std::string, std::string>;
  static std::vector<stockline> ship(const store::barline& rangeline, std::vector<store::barline> lines) {
    cad::cadrangstocklengths(rangeline, lines);
    std::vector<stockline> out;
    for (std::size_t i = 1; i < lines.size(); ++i)
      out.emplace_back(lines[i].qty, lines[i].taglen, trimmed(lines[i].szgr), trimmed(lines[i].comment));
    return out;
  }
};

// Input 27 at 1: the weight of each size shipped as stock bars, counts rounded up.
TEST_F(stock, stockLinesReplaceTheCutBars) {
  const std::int32_t forty = 40 * 48, sixty = 60 * 48;
  const store::barline horz = rang({{2, forty}, {27, 1}});
  // 1,000 feet of #5 weigh 1,043 pounds: 25 bars of 40 feet; a foot more makes 26.
  EXPECT_EQ(ship(horz, {store::barline{}, bar("HHSTRN1#1", forty, 25)}),
            (std::vector<stockline>{{25, forty, "5", "Stock for Horz & Vert"}}));
  EXPECT_EQ(ship(horz, {store::barline{}, bar("HHSTRN1#1", forty, 25), bar("HHSTRN2#2", 48)}),
            (std::vector<stockline>{{26, forty, "5", "Stock for Horz & Vert"}}));
  // The same size both ways at 40 and 60 feet: the vertical runs' 1,000 feet ship as 17 bars
  // of 60 feet.
  const std::int32_t twenty = 20 * 48;
  const store::barline both = rang({{2, forty}, {10, sixty}, {27, 1}});
  EXPECT_EQ(ship(both, {store::barline{}, bar("FVVVSTRN1#1", twenty, 50), bar("HHSTRN2#1", forty, 25)}),
            (std::vector<stockline>{{25, forty, "5", "Stock for Horz runs"}, {17, sixty, "5", "Stock for Vert runs"}}));
  // Vertical runs only ship at the vertical stock length.
  const store::barline vonly = rang({{2, forty}, {10, sixty}, {17, 1}, {27, 1}});
  EXPECT_EQ(ship(vonly, {store::barline{}, bar("FVVVSTRN1#1", twenty, 50)}),
            (std::vector<stockline>{{17, sixty, "5", "Stock for Vert runs"}}));
  // A bar of a third size stays after the stock lines as it was.
  const store::barline twosizes = rang({{2, forty}, {8, 4}, {27, 1}});
  EXPECT_EQ(ship(twosizes, {store::barline{}, bar("VVSTRN1#1", forty, 10, "4"), bar("HHSTRN2#1", forty, 10),
                            bar("HHSTRN3#1", 96, 3, "6")}),
            (std::vector<stockline>{{10, forty, "5", "Stock for Horz runs"},
                                    {10, forty, "4", "Stock for Vert runs"},
                                    {3, 96, "6", ""}}));
  std::vector<store::barline> kept{store::barline{}, bar("HHSTRN2#1", forty, 10), bar("HHSTRN3#1", 96, 3, "6")};
  std::vector<std::string> sizes;
  cad::cadrangstocklengths(twosizes, kept, sizes);
  EXPECT_EQ(cad::rangkeptsizesnote(sizes), "Shipped as cut bars, no stock line stands for them: #6");
  // Without input 27 the lines stay.
  const store::barline cut = rang({{2, forty}});
  EXPECT_EQ(ship(cut, {store::barline{}, bar("HHSTRN1#1", forty, 25)}),
            (std::vector<stockline>{{25, forty, "5", ""}}));
}

}  // namespace

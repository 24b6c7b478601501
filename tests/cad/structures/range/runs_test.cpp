// A range of bars drawn over an outline: its label, its runs cut at the outline and at an
// opening, the pieces they leave and the runs whose crossings cannot be paired.
#include <cmath>
#include <set>

#include "cad/calloutredo/calloutredo.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"

namespace {

using namespace rangetest;

// Spacing 12 inches both ways, lap 24, vertical stock 40 over a 60-inch height (laps needed),
// horizontal stock 240 over 120 (none), general clearance 2 inches and no side clearance.
store::barline wall(std::initializer_list<std::pair<int, std::int32_t>> more = {}) {
  store::barline l = range::rang({{1, 48}, {9, 48}, {3, 96}, {2, 960}, {10, 160}, {12, 8}});
  for (const auto& [k, v] : more) l.dfinputs[static_cast<std::size_t>(k)] = v;
  return l;
}

TEST_F(range, theLabelSaysSizeSpacingAndLapsOverTheOutline) {
  struct row {
    std::int32_t only;
    std::string label, structure, note;
  };
  // The first line of the range carries the tags of its run and the placing note.
  const row cases[] = {
      {0, "Structure below:  #5 Spac @ 12\"   Lap 24\" ", "FVVVSTRN1#1", "Plc L-R @ 12\" Lap 24\""},
      {2, "Structure below:  Horz #5 @ 12\" ", "FHHHSTRN1#1", "Plc B-T @ 12\""},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.only);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    entity* outline = rectangle(0, 0, 120, 60);
    const auto lines = draw(wall({{17, c.only}}), outline);
    entity* label = nullptr;
    for (entity* e : all())
      if (e->kind == entitykind::text && e->text.rfind("Structure below:", 0) == 0) label = e;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, c.label);
    near(label->points[0], 0, 60 + cad::cadcurrenttextheight() * 0.25);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(trimmed(lines[1].structure), c.structure);
    EXPECT_EQ(trimmed(lines[1].comment), c.note);
    // Clearances of 0 on every side take the general 2 inches: the first bar starts 2 in.
    const auto b = bars();
    ASSERT_FALSE(b.empty());
    near(b.front().first, 2, 2);
  }
}

// A wall 240 inches long with an opening from 100 to 130: clearances of 3 at the ends and the
// general 2 at the opening leave 3 to 98 and 132 to 237 on each run; two runs of the same
// pieces merge into one pair of lines wanted twice.
TEST_F(range, runsStopAtTheOutlineAndAtAnOpening) {
  entity* outline = rectangle(0, 0, 240, 30);
  entity* opening = rectangle(100, 5, 30, 20);
  const store::barline line =
      range::rang({{1, 48}, {2, 1200}, {3, 96}, {12, 8}, {13, 12}, {14, 12}, {15, 40}, {16, 40}, {17, 2}});
  const auto lines = draw(line, outline);
  std::vector<std::pair<point, point>> expected = {{{3, 10, 0}, {98, 10, 0}}, {{132, 10, 0}, {237, 10, 0}},
                                                   {{3, 20, 0}, {98, 20, 0}}, {{132, 20, 0}, {237, 20, 0}}};
  const auto b = bars();
  ASSERT_EQ(b.size(), expected.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    near(b[i].first, expected[i].first.x, expected[i].first.y);
    near(b[i].second, expected[i].second.x, expected[i].second.y);
  }
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].taglen, 95 * 4);
  EXPECT_EQ(lines[2].taglen, 105 * 4);
  for (std::size_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(lines[i].qty, 1);
    EXPECT_EQ(lines[i].req, 2);
    EXPECT_EQ(trimmed(lines[i].szgr), "5");
  }
  EXPECT_EQ(trimmed(lines[1].structure), "FHHHSTRN1#1");
  EXPECT_EQ(trimmed(lines[2].structure), "HHSTRN2#1");
  EXPECT_EQ(trimmed(lines[1].comment), "Plc B-T @ 12\"");

  // The opening named in a dimension field of the line is no opening: the bars run through.
  for (const auto& h : std::vector<std::string>(doc->order()))
    if (h != outline->handle && h != opening->handle) doc->erase(h);
  store::barline through = line;
  through.dim[3] = static_cast<std::int32_t>(std::stoul(opening->handle, nullptr, 16));
  const auto again = draw(through, outline);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].taglen, 234 * 4);
}

// Runs whose outline crossings stay odd after the sideways retries are named, with the report
// off, so that the detailer looks at their bars.
TEST_F(range, aRunWhoseCrossingsStayOddIsNamed) {
  entity l;
  l.kind = entitykind::lwpolyline;
  l.points = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}};
  entity* outline = doc->byhandle(doc->add(l).handle);
  cad::cg.cadprefline86 = 0;
  draw(range::rang({{1, 96}, {2, 960}, {3, 96}, {12, 8}, {17, 2}}), outline);
  EXPECT_NE(cad::sg.rangrunsreport.find("Horizontal run 1: the outline's crossings stay odd"), std::string::npos)
      << cad::sg.rangrunsreport;
}

class rangeunits : public range {
 protected:
  std::vector<store::barline> lines{store::barline{}, store::barline{}}, generated{store::barline{}};
  cad::dispatchcall call;
  cad::rangstate s;
  void SetUp() override {
    range::SetUp();
    call.code = "RANG";
    call.barlines = &lines;
    call.newlines = &generated;
    call.editedline = rang({});
    s.call = &call;
    s.d = 1;
    s.maxx = 240, s.maxy = 60;
    s.stock = 480;
    s.spacing = 12;
  }
  static cad::crossingtable crossings(std::initializer_list<double> xs, double y = 10) {
    cad::crossingtable t(1);
    for (double x : xs) t.push_back({0, x, y, 0});
    return t;
  }
};

// A run through a vertex of the outline is moved aside by 0.1 and then crosses twice.
TEST_F(rangeunits, aRunThroughAVertexIsMovedAside) {
  entity d;
  d.kind = entitykind::lwpolyline;
  d.points = {{50, 0, 0}, {100, 25, 0}, {50, 50, 0}, {0, 25, 0}};
  d.closed = true;
  s.boundary = doc->byhandle(doc->add(d).handle);
  s.maxx = 100, s.maxy = 50;
  const cad::crossingtable t = cad::rangclip(s, 1, 0, 0, 100, 0);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NEAR(t[1][2], 0.1, 1e-9);
  EXPECT_NEAR(t[1][1], 49.8, 1e-9);
  EXPECT_NEAR(t[2][1], 50.2, 1e-9);
  EXPECT_TRUE(s.problems.empty());
}

// A run of two outline crossings is also tried 1 unit to either side; the side that crosses
// strictly fewer opening sides than both others is used.
TEST_F(rangeunits, aRunThatGrazesAnOpeningIsMovedOffIt) {
  s.boundary = rectangle(0, 0, 240, 30);
  entity* opening = rectangle(100, 5, 30, 5.5);
  s.inbox = {nullptr, s.boundary, opening};
  s.inboxcount = 2;
  const cad::crossingtable grazing = cad::rangclip(s, 1, 0, 10, 240, 10);
  ASSERT_EQ(grazing.size(), 3u);
  EXPECT_DOUBLE_EQ(grazing[1][2], 11);
  EXPECT_DOUBLE_EQ(grazing[2][1], 240);
  // Through the middle all three lines cross it: the run's own line is cut.
  const cad::crossingtable through = cad::rangclip(s, 2, 0, 7, 240, 7);
  ASSERT_EQ(through.size(), 5u);
  EXPECT_DOUBLE_EQ(through[2][1], 100);
  EXPECT_DOUBLE_EQ(through[2][2], 7);
  EXPECT_EQ(through[2][3], -1);
}

// An opening whose crossings stay odd leaves the piece uncut on its own line, and the run is
// named.
TEST_F(rangeunits, anOpeningWhoseCrossingsStayOddIsNamed) {
  s.boundary = rectangle(0, 0, 240, 30);
  entity stroke;
  stroke.kind = entitykind::lwpolyline;
  stroke.points = {{120, 0, 0}, {120, 30, 0}};
  s.inbox = {nullptr, s.boundary, doc->byhandle(doc->add(stroke).handle)};
  s.inboxcount = 2;
  const cad::crossingtable t = cad::rangclip(s, 3, 0, 10, 240, 10);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_DOUBLE_EQ(t[1][2], 10);
  EXPECT_DOUBLE_EQ(t[2][2], 10);
  ASSERT_EQ(s.problems.size(), 1u);
  EXPECT_EQ(s.problems[0], "Horizontal run 3: an opening's crossings stay odd, the bars run through it");
}

// The shortest piece line 17 keeps, and the short bar's quarters with quarter-inch precision.
TEST_F(rangeunits, shortPiecesAreDroppedAndQuartersKept) {
  cad::cg.cadprefline17 = 10;
  rangrecordpieces(s, 1, crossings({0, 8.9, 20, 29, 50, 90.3}));
  ASSERT_EQ(s.pieces.size(), 2u);
  EXPECT_DOUBLE_EQ(s.pieces[0].runlength, 9);
  EXPECT_EQ(s.pieces[0].piece, 3);
  EXPECT_EQ(s.horzruns, 0);
  EXPECT_EQ(s.horzpieces, 2);

  s.pieces.clear();
  s.stock = 35;
  s.lap = 25;
  call.editedline.dfinputs[35] = 1;
  rangrecordpieces(s, 1, crossings({0, 40.3}));
  ASSERT_EQ(s.pieces.size(), 1u);
  EXPECT_DOUBLE_EQ(s.pieces[0].fullbars, 1);
  EXPECT_DOUBLE_EQ(s.pieces[0].endpiece, 30.25);
}

// Clearances that pass the piece's other end leave it without length: it is recorded but no bar
// is drawn or listed; clearances that only cross the trimmed ends keep what lies between them.
TEST_F(rangeunits, clearancesLongerThanThePieceLeaveNoBar) {
  struct row {
    double start, end, length, x1, x2;
  };
  const row cases[] = {{20, 0, 0, 20, 15}, {10, 10, 5, 10, 5}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.start);
    s.pieces.clear();
    s.clearstart = c.start;
    s.clearend = c.end;
    rangrecordpieces(s, 1, crossings({0, 15}));
    ASSERT_EQ(s.pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(s.pieces[0].runlength, c.length);
    EXPECT_DOUBLE_EQ(s.pieces[0].startx, c.x1);
    EXPECT_DOUBLE_EQ(s.pieces[0].endx, c.x2);
  }
  s.clearstart = 20;
  s.pieces.clear();
  s.boundary = rectangle(0, 0, 15, 20);
  rangrecordpieces(s, 1, crossings({0, 15}));
  cad::rangfinishdirection(s);
  EXPECT_EQ(doc->count(), 1u);
  EXPECT_EQ(generated.size(), 1u);
}

// Ends on an opening take the opening's hook; a vertical piece takes its kind even at length 0.
TEST_F(rangeunits, endsOnAnOpeningTakeTheOpeningHooks) {
  call.editedline.dfinputs[4] = 24;  // left hook 6
  call.editedline.dfinputs[5] = 24;
  call.editedline.dfinputs[20] = 0;
  call.editedline.dfinputs[22] = 2;
  call.editedline.dfinputs[24] = 2;
  cad::crossingtable t = crossings({0, 40, 70, 120});
  t[2][3] = t[3][3] = -1;
  s.cleargeneral = 1.5;
  s.clearstart = s.clearend = 2;
  rangrecordpieces(s, 1, t);
  ASSERT_EQ(s.pieces.size(), 2u);
  const cad::rangrun &a = s.pieces[0], &b = s.pieces[1];
  EXPECT_DOUBLE_EQ(a.startx, 2);
  EXPECT_DOUBLE_EQ(a.endx, 38.5);
  EXPECT_DOUBLE_EQ(b.startx, 71.5);
  EXPECT_DOUBLE_EQ(b.endx, 118);
  EXPECT_EQ(a.starthook, 6);
  EXPECT_EQ(a.endhook, 0);
  EXPECT_FALSE(a.hooksdiffer);
  EXPECT_EQ(a.hookkind, 0);

  s.pieces.clear();
  s.d = 2;
  cad::crossingtable v(1);
  for (double y : {0.0, 40.0}) v.push_back({0, 10, y, 0});
  v[2][3] = -1;
  rangrecordpieces(s, 1, v);
  ASSERT_EQ(s.pieces.size(), 1u);
  EXPECT_EQ(s.pieces[0].endhook, 0);
  EXPECT_TRUE(s.pieces[0].hooksdiffer);
  EXPECT_EQ(s.pieces[0].endhookkind, 2);
}

}  // namespace

namespace {

// Hooked pieces become bent lines; their labels are collected for drawing with the callouts,
// the line keeping its label's number, and the pieces held back in its group and made one line
// with it draw no label of their own.
TEST_F(range, hookedPiecesBecomeBentLinesWithCollectedLabels) {
  entity* outline = rectangle(0, 0, 120, 30);
  auto lines = draw(rang({{1, 48}, {2, 960}, {3, 96}, {4, 24}, {5, 24}, {12, 8}, {17, 2}}), outline);
  ASSERT_EQ(lines.size(), 2u);
  const store::barline& l = lines[1];
  EXPECT_EQ(trimmed(l.typ), "2");
  EXPECT_EQ(l.dim[1], 24);
  EXPECT_EQ(l.dim[2], 116 * 4);
  EXPECT_EQ(l.dim[7], 24);
  EXPECT_EQ(l.req, 3);
  EXPECT_EQ(trimmed(l.structure), "FHHHRN1#1");
  EXPECT_EQ(l.k9, 1);
  cad::rangbentlabelsdraw(lines);
  int marks = 0;
  for (entity* e : all())
    if (e->kind == entitykind::text && e->text.rfind("MK", 0) == 0) ++marks;
  EXPECT_EQ(marks, 1);
}

}  // namespace

namespace {

// In millimetres: a wall 6000 long with an opening from 2500 to 3250, 75 clear at the ends and
// 50 at the opening.
TEST_F(range, metricRunsStopAtTheOpeningInMillimetres) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  entity* outline = rectangle(0, 0, 6000, 750);
  rectangle(2500, 125, 750, 500);
  const auto lines = draw(
      rang({{1, 300}, {2, 12000}, {3, 600}, {12, 50}, {13, 75}, {14, 75}, {15, 250}, {16, 250}, {17, 2}}), outline);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].taglen, 2375);
  EXPECT_EQ(lines[2].taglen, 2625);
  EXPECT_EQ(lines[1].req, 2);
}

}  // namespace

namespace {

// A slab barred both ways: each way's runs say their spacing, beside them where a place is free,
// else from outside the slab with a leader, whatever the text's height against the spacing.
TEST_F(range, eachWayOfASlabSaysItsSpacing) {
  for (const double height : {3.0, 6.0, 9.0, 12.0, 18.0}) {
    SCOPED_TRACE(height);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    detailing::dg.dwgsettings[1] = core::numtext(height);
    doc->style(doc->activestyle)->height = height;
    entity* outline = rectangle(0, 0, 240, 72);
    draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}}), outline);
    std::set<long> ways;
    std::size_t leaders = 0;
    for (entity* e : all()) {
      if (e->kind == entitykind::leader) ++leaders;
      if (e->kind != entitykind::text || e->text.find("@ ") == std::string::npos || e->text.rfind("Structure", 0) == 0)
        continue;
      ways.insert(((std::lround(e->rotation * 180 / 3.14159265358979323846) % 180) + 180) % 180);
    }
    EXPECT_EQ(ways, (std::set<long>{0, 90})) << leaders << " leaders";
  }
  detailing::dg.dwgsettings[1].clear();
}

}  // namespace

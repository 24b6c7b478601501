// The dispatcher and the straight runs it draws over a four-sided outline, the runs of one
// direction, the row sort and clearances, and the generators' least drawing.
#include "cad/structures/dispatch.h"

#include <cmath>

#include "cad/cadtextfixture.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "cad/structures/textoverlaps.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/generatedlines.h"
#include "functions/inputs/inputslots.h"
#include "units/lengths.h"

namespace {

using namespace cadtest;

class dispatch : public cadprims {
 protected:
  std::vector<functions::functionhandler> savedhandlers;
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
    cad::resetstructureglobals();
    functions::loadfunctioncodetable();
    savedhandlers = functions::functionhandlers();
    dialogs->allowunscripted();
  }
  void TearDown() override {
    functions::functionhandlers() = savedhandlers;
    cadprims::TearDown();
  }
  // A rectangle w by h inches from (0, 0), counter-clockwise.
  entity* rectangle(double w, double h) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    r.closed = true;
    const std::string handle = doc->add(r).handle;
    return doc->byhandle(handle);
  }
  static store::barline fn(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    store::barline l;
    l.code = core::padright(code, 4);
    l.szgr = core::padright("5", 12);
    l.callno = 7;
    for (const auto& [k, v] : inputs) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }
  // The bars drawn after the outline (the outline is the first entity): their two ends.
  std::vector<std::vector<point>> bars() {
    std::vector<std::vector<point>> out;
    for (entity* e : all())
      if ((e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline) && !e->closed)
        out.push_back(e->points);
    return out;
  }
  std::vector<store::barline> run(const store::barline& line, entity* outline) {
    std::vector<store::barline> lines{store::barline{}, line};
    std::vector<store::barline> generated(1);
    cad::cadstructuredispatch(outline, 1, lines, generated, 0);
    EXPECT_EQ(cad::sg.rangrunactive, 0);
    return generated;
  }
  // The column's generated lines: count bars of 2, 4, 6... feet marked C1, C2...
  static void columnofbars(int count) {
    functions::functionhandlers()[functions::inputs::colmindex] = [count](functions::engineframe& f) {
      for (int i = 1; i <= count; ++i) {
        functions::appendgeneratedline(f.lines, f.count, f.functionline, 2);
        f.lines[static_cast<std::size_t>(f.count)].taglen = 96 * i;
        f.lines[static_cast<std::size_t>(f.count)].mark = "C" + std::to_string(i);
      }
    };
  }
  void clear() {
    const std::vector<std::string> handles = doc->order();
    for (const auto& h : handles) doc->erase(h);
  }
  static double length(const std::vector<point>& p) {
    return std::hypot(p.back().x - p.front().x, p.back().y - p.front().y);
  }
};

TEST_F(dispatch, theBarsRunAlongTheSideNearestTheirLength) {
  for (const auto& [feet, vertical] : {std::pair{3, true}, std::pair{8, false}}) {
    SCOPED_TRACE(feet);
    clear();
    entity* r = rectangle(96, 36);
    run(fn("LINE", {{1, feet * 48}, {2, 480}, {3, 48}, {4, 2880}}), r);
    const auto b = bars();
    ASSERT_FALSE(b.empty());
    if (vertical) {
      EXPECT_DOUBLE_EQ(b[0].front().x, b[0].back().x);
    } else {
      EXPECT_DOUBLE_EQ(b[0].front().y, b[0].back().y);
    }
  }
}

TEST_F(dispatch, aLineSpreadsItsBarsOverTheSpanAndDrawsAtMostLine14OfThem) {
  cad::cg.cadprefline14 = 0;
  entity* r = rectangle(120, 36);
  const auto generated = run(fn("LINE", {{1, 144}, {2, 480}, {3, 48}, {4, 2880}}), r);
  EXPECT_EQ(generated.size(), 1u);  // runs add no lines
  const auto b = bars();
  ASSERT_EQ(b.size(), 11u);
  for (std::size_t i = 1; i < b.size(); ++i) EXPECT_NEAR(b[i].front().x - b[i - 1].front().x, 12, 1e-9);
  clear();
  cad::cg.cadprefline14 = 1;
  run(fn("LINE", {{1, 144}, {2, 480}, {3, 48}, {4, 2880}}), rectangle(120, 36));
  EXPECT_EQ(bars().size(), 1u);
}

TEST_F(dispatch, codesAreTrimmedAndUpperCasedAndOthersDrawNothing) {
  cad::cg.cadprefline14 = 0;
  entity* r = rectangle(48, 48);
  run(fn("grid", {{1, 192}, {2, 192}, {3, 48}, {4, 2880}}), r);
  const auto b = bars();
  ASSERT_EQ(b.size(), 10u);  // 5 each way
  clear();
  r = rectangle(48, 48);
  std::vector<store::barline> lines{store::barline{}, fn("MESH", {})};
  std::vector<store::barline> generated(1);
  generated[0].qty = 3;
  cad::cadstructuredispatch(r, 1, lines, generated, 0);
  EXPECT_EQ(doc->count(), 1u);
  ASSERT_EQ(generated.size(), 1u);
  EXPECT_EQ(generated[0].qty, 3);
}

TEST_F(dispatch, aPanelSaysItIsWorkingAndWhenItIsDone) {
  functions::functionhandlers()[functions::inputs::panlindex] = [](functions::engineframe&) {};
  run(fn("PANL", {}), rectangle(48, 48));
  std::string shown;
  for (const auto& t : dialogs->transcript()) shown += t + "\n";
  const auto wait = shown.find("Please Wait . . .");
  ASSERT_NE(wait, std::string::npos) << shown;
  EXPECT_NE(shown.find("All Done", wait), std::string::npos) << shown;
}

TEST_F(dispatch, anOutlineThatIsNoRectangleDrawsNothing) {
  entity c;
  c.kind = entitykind::circle;
  c.points = {{0, 0, 0}};
  c.radius = 10;
  const std::string h = doc->add(c).handle;
  run(fn("LINE", {{1, 144}, {2, 480}, {3, 48}}), doc->byhandle(h));
  EXPECT_EQ(doc->count(), 1u);
  EXPECT_NE(std::find(picks->transcript.begin(), picks->transcript.end(),
                      "prompt: The structure is not a four-sided outline"),
            picks->transcript.end());
}

// A wall of 24 feet, 2 inches clear, lifts of 12 feet lapped 24 inches: a run of 286 inches in
// a bar of 168 and a short bar of 142.
TEST_F(dispatch, aMasonryWallSplitsItsRunIntoLifts) {
  cad::cg.cadprefline14 = 1;
  run(fn("CMUV", {{1, 1152}, {2, 8}, {3, 384}, {4, 192}, {6, 576}, {7, 96}}), rectangle(96, 300));
  const auto b = bars();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(length(b[0]), 168, 1e-9);
  EXPECT_NEAR(length(b[1]), 142, 1e-9);
}

// The spacing label is the spacing's length text, also under a foot and off the whole inch.
TEST_F(dispatch, aRunIsLabelledWithItsSpacingsLengthText) {
  cad::cg.cadprefline14 = 0;
  const std::string half = settings::gs.parmsline4;
  struct row {
    std::int32_t span;  // quarter-inches, five bars
    const char* fraction;
    const char* label;
  };
  for (const row& r : {row{192, "\xBD", "@ 12\""}, row{184, "\xBD", "@ 11\xBD\""}, row{184, "", "@ 0-112"},
                       row{2208, "", "@ 11-06"}}) {
    SCOPED_TRACE(r.label);
    clear();
    settings::gs.parmsline4 = r.fraction;
    run(fn("LINE", {{1, 144}, {2, r.span}, {3, r.span / 4}, {4, 2880}}), rectangle(36, r.span / 4.0));
    std::vector<std::string> labels;
    for (entity* e : all())
      if (e->kind == entitykind::text) labels.push_back(e->text);
    EXPECT_EQ(labels, (std::vector<std::string>{r.label}));
  }
  settings::gs.parmsline4 = half;
}

// Labels of runs drawn over the same outline (a LINE and then a range of bars, or a line drawn
// twice) never overprint: a later label moves along its bar to a free place.
TEST_F(dispatch, labelsOfNeighbouringRunsDoNotOverprint) {
  cad::cg.cadprefline14 = 1;
  entity* r = rectangle(120, 72);
  const store::barline line = fn("LINE", {{1, 480}, {2, 288}, {3, 48}});
  for (int k = 0; k < 3; ++k) run(line, r);
  std::vector<platform::cad::bbox> boxes;
  for (entity* e : all())
    if (e->kind == entitykind::text) {
      EXPECT_EQ(e->text, "@ 12\"");
      boxes.push_back(*doc->boundingbox(*e));
    }
  ASSERT_EQ(boxes.size(), 3u);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& a = boxes[i];
      const auto& b = boxes[j];
      const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
      EXPECT_FALSE(overlap) << i << " and " << j;
    }
}

// One bar (a quantity of 1) gives no spacing instead of a division by zero.
TEST_F(dispatch, aSingleBarHasNoSpacing) {
  cad::cg.cadprefline14 = 0;
  run(fn("CMUV", {{1, 480}, {3, 384}, {4, 48}, {5, 1}, {6, 2880}}), rectangle(96, 120));
  EXPECT_EQ(bars().size(), 1u);
  for (entity* e : all()) EXPECT_NE(e->kind, entitykind::text) << e->text;
}

TEST_F(dispatch, varyingBarsChangeLengthEvenlyAcrossTheSpan) {
  run(fn("VARY", {{1, 120}, {2, 240}, {3, 360}, {4, 72}, {5, 2880}}), rectangle(90, 60));
  std::vector<double> lengths;
  for (const auto& b : bars()) lengths.push_back(std::round(length(b)));
  EXPECT_EQ(lengths, (std::vector<double>{30, 36, 42, 48, 54, 60}));
}

// The runs of a range: the last run sits at the far clearance and is dropped within 2 inches of
// the one before it; the placing order lays them from the far side. Each run is clipped at the
// outline and recorded at its offset.
TEST_F(dispatch, rangeRunsAreClippedAndRecordedAtTheirOffsets) {
  struct row {
    double width;
    std::int32_t runs, order;
    std::vector<double> offsets;
  };
  const row cases[] = {{40, 5, 0, {3, 13, 23, 33, 37}}, {28, 4, 0, {3, 13, 23}}, {40, 5, 1, {37, 27, 17, 7, 3}}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.width);
    clear();
    std::vector<store::barline> lines(1), generated(1);
    cad::dispatchcall call;
    call.code = "RANG";
    call.barlines = &lines;
    call.newlines = &generated;
    cad::rangstate range;
    range.call = &call;
    range.boundary = rectangle(c.width, 20);
    range.maxx = c.width;
    range.maxy = 20;
    range.d = 2;
    range.stock = 100;
    call.range = &range;
    cad::runset r;
    r.pass = 2;
    r.width = c.width;
    r.height = 20;
    r.count = c.runs;
    r.spacing = 10;
    r.clearfirst = r.clearlast = 3;
    r.placingorder = c.order;
    r.p1x = 0, r.p1y = 0, r.p2x = c.width, r.p2y = 0, r.p3x = 0, r.p3y = 20, r.p4x = c.width, r.p4y = 20;
    cad::runofbars(call, r);
    std::vector<double> seen;
    for (const cad::rangrun& piece : range.pieces) seen.push_back(piece.startx);
    EXPECT_EQ(seen, c.offsets);
  }
}

TEST_F(dispatch, rowsSortByAColumnAndClearancesDefault) {
  std::vector<std::vector<double>> t{{}, {0, 4, 1, 0}, {0, 2, 3, 0}, {0, 9, 2, 0}};
  cad::sortrowsbycolumn(1, t);
  EXPECT_EQ(t, (std::vector<std::vector<double>>{{}, {0, 2, 3, 0}, {0, 4, 1, 0}, {0, 9, 2, 0}}));
  t = {{}, {0, 4, 1, 0}, {0, 2, 3, 0}, {0, 9, 2, 0}};
  cad::sortrowsbycolumn(2, t);
  EXPECT_EQ(t, (std::vector<std::vector<double>>{{}, {0, 4, 1, 0}, {0, 9, 2, 0}, {0, 2, 3, 0}}));
  EXPECT_EQ(cad::clearanceordefault(-0.5), 2);
  EXPECT_EQ(cad::clearanceordefault(0), 0);
  settings::gs.isimperiallengths = 0;
  EXPECT_EQ(cad::clearanceordefault(-0.5), 50);
}

// Until the generators place each bar, every generated bar is drawn once to the right of the
// outline with a marker of its mark, linked to the line's call number.
TEST_F(dispatch, generatorsDrawEachGeneratedBarBesideTheOutline) {
  columnofbars(4);
  entity* outline = rectangle(24, 24);
  run(fn("COLM", {}), outline);
  const auto b = bars();
  ASSERT_EQ(b.size(), 4u);
  std::size_t markers = 0;
  for (entity* e : all()) {
    if (e->kind == entitykind::circle) ++markers;
    if (e != outline) {
      EXPECT_EQ(links(e), (std::vector<std::string>{"7"})) << static_cast<int>(e->kind);
    }
  }
  EXPECT_EQ(markers, 4u);
  for (const auto& p : b) EXPECT_GT(p.front().x, 24);
  clear();
  functions::functionhandlers()[functions::inputs::colmindex] = [](functions::engineframe&) {};
  run(fn("COLM", {}), rectangle(24, 24));
  EXPECT_EQ(doc->count(), 1u);
}

// A structure drawn in more than one view (a footing pad's section and plan, a column's
// elevation and sections) hands back one of its outlines: the bars stand right of every view
// and text drawn for it (not of its callout), a row each, no row on another.
TEST_F(dispatch, generatedBarsStandClearOfEveryViewOfTheStructureAndOfEachOther) {
  columnofbars(3);
  entity* section = rectangle(24, 24);
  entity* plan = nullptr;
  cad::cadaddoutline(7, {{}, {40, 0, 0}, {88, 0, 0}, {88, 60, 0}, {40, 60, 0}}, 0, plan, 0, -1);
  core::flag error = 0;
  std::string handle;
  cad::cadaddtext(0, 0, 40, -10, "Plan View of the structure", 4, error, -1, 7, handle, 0, 0);
  double right = 0;
  for (entity* e : all())
    if (const auto b = doc->boundingbox(*e)) right = std::max(right, b->max.x);
  // The line's callout, wherever the detailer put it, is no part of the structure.
  std::string callout;
  cad::cadaddtext(0, 0, 2000, 0, "4 #8 11-09", 4, error, -1, 7, callout, -1, 0);
  const std::size_t before = doc->count();
  run(fn("COLM", {}), section);
  std::vector<platform::cad::bbox> rows;
  for (std::size_t i = before; i < doc->order().size(); ++i) {
    const entity* e = doc->byhandle(doc->order()[i]);
    const auto b = doc->boundingbox(*e);
    ASSERT_TRUE(b);
    EXPECT_GT(b->min.x, right) << static_cast<int>(e->kind);
    EXPECT_LT(b->max.x, 1000) << static_cast<int>(e->kind);
    if (e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline) rows.push_back(*b);
  }
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i].max.y, rows[i - 1].min.y);
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
}

// A straight run's spacing label stands outside its outline, beyond the edge its runs start
// from, where no bar of either direction crosses it.
TEST_F(dispatch, theSpacingLabelsStandOutsideTheOutline) {
  cad::cg.cadprefline14 = 0;
  detailing::dg.dwgsettings[1] = "3";
  for (const char* code : {"GRID", "LINE"}) {
    SCOPED_TRACE(code);
    clear();
    entity* r = rectangle(120, 96);
    run(fn(code, {{1, 384}, {2, 480}, {3, 48}, {4, 2880}}), r);
    std::size_t labels = 0;
    for (entity* e : all()) {
      if (e->kind != entitykind::text) continue;
      ++labels;
      const auto b = doc->boundingbox(*e);
      ASSERT_TRUE(b);
      const bool outside = b->max.x < 0 || b->min.x > 120 || b->max.y < 0 || b->min.y > 96;
      EXPECT_TRUE(outside) << e->text << " at " << b->min.x << "," << b->min.y << " - " << b->max.x << "," << b->max.y;
      EXPECT_FALSE(cad::crossedbyoutline(*doc, *e)) << e->text;
    }
    EXPECT_EQ(labels, std::string(code) == "GRID" ? 2u : 1u);
    EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  }
}

}  // namespace

#include "cad/structures/install.h"
#include "detailing/editing/codeqty.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridstate.h"
#include "functions/engine/handlers.h"

namespace {

// The function input grid's draw choice "DD": the structure placed at the picked point with its
// bars; a ring asks whether its line was picked as "DD".
TEST_F(dispatch, theFunctionGridsDrawChoicePlacesTheStructureAndItsBars) {
  cad::installstructures();
  cad::cg.cadprefline14 = 0;
  detailing::dg.linearray.assign(2, store::barline{});
  store::barline l = fn("GRID", {{1, 192}, {2, 192}, {3, 48}, {4, 2880}});
  l.callno = 0;
  detailing::dg.linearray[1] = l;
  detailing::cq = detailing::codeqtystate{};
  detailing::cq.pickedfunctioncode = "DD";
  EXPECT_TRUE(functions::ringhooks.pickeddd());
  picks->points = {point{5, 5, 0}};
  EXPECT_TRUE(detailing::functiongridhooks.cadpickstructure(functions::codedlineat(detailing::dg.linearray, 1)));
  const auto b = bars();
  EXPECT_EQ(b.size(), 10u);
  std::size_t outlines = 0;
  for (entity* e : all()) outlines += e->kind == entitykind::lwpolyline && e->closed;
  EXPECT_EQ(outlines, 1u);
  detailing::cq = detailing::codeqtystate{};
  detailing::resetfunctiongridhooks();
  functions::resetringhooks();
}

}  // namespace

// The bend-type chart: the sort keys, the layout of its cells, outlined cells for missing blocks,
// and the button's "ALL" on a fresh system folder with the program's own blocks.
#include <cmath>

#include "cad/bars/barsfixture.h"
#include "cad/bars/bendchart.h"
#include "cad/drawing/cadprefs.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "platform/files.h"

namespace {

using namespace barstest;

TEST(bendchartkeys, lettersRightAlignedThenTheNumber) {
  struct row {
    const char* entry;
    const char* key;
  };
  const row rows[] = {{"7", "   007"},   {"T52", "  T052"}, {"S11A", "  S011"}, {"SP", " SP000"},
                      {"T3B", "  T003"}, {"12", "   012"},  {"37A", "   037"},  {"t22", "  T022"}};
  for (const row& r : rows) EXPECT_EQ(cad::bendchartsortkey(r.entry), r.key) << r.entry;
}

class bendchart : public bars {
 protected:
  void SetUp() override {
    bars::SetUp();
    cad::cg.cadlayer3 = "REBAR";
  }
  // The lowest left corner of the outlines' sides, one a rectangle (its four lines).
  std::vector<point> outlines() {
    std::vector<point> out;
    const auto lines = ofkind(entitykind::line);
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
      point low = lines[i]->points[0];
      for (std::size_t k = i; k < i + 4; ++k)
        for (const point& p : lines[k]->points)
          if (p.y < low.y || (p.y == low.y && p.x < low.x)) low = p;
      out.push_back(low);
    }
    EXPECT_EQ(lines.size() % 4, 0u);
    return out;
  }
  entity* caption(const std::string& text) {
    for (entity* e : ofkind(entitykind::text))
      if (e->text == text) return e;
    return nullptr;
  }
};

TEST_F(bendchart, cellsAreLaidOutInRowsFromTheCornerAndMissingBlocksOutlined) {
  detailing::dg.dwgsettings[1] = "6";  // with bendchartscale 4: a = 0.5, cells 27 by 12
  host(false);                         // captions at the drawing's text height
  std::vector<std::string> types = {"", "1", "2", "3", "4", "5"};
  dialogs->expectmsgbox("sort the bend types", platform::resno);
  picks->points.push_back(point{100, 200, 0});
  dialogs->expectmsgbox("bend type blocks needed for this operation were not found", platform::resno);
  dialogs->expectinput("There are a total of 5 bend types.\r\n\r\n\r\nThere will be 3 rows with 2 Bend Types per Row",
                       "2");
  cad::bendchartblocks(types, 4 * 6, 0);
  // Each missing block: its cell's outline (two horizontal sides found here) and its name.
  const auto o = outlines();
  ASSERT_EQ(o.size(), 5u);
  near(o[1], 127, 200 - 12);
  near(o[4], 100, 200 - 36.3);
  EXPECT_EQ(types[5], "5.BMP");
  entity* five = caption("5");
  ASSERT_NE(five, nullptr);
  // Row 3's lower edge lies 0.5 x (24.3 x 3 - 0.3) = 36.3 below the corner.
  near(five->points[0], 100 + 2.7, 200 - 36.3 + 9.6, 1e-9);
  EXPECT_NEAR(five->height, 6.0 / 5, 1e-12);
  host(true);
  EXPECT_EQ(five->layer, "REBAR");
  near(caption("2")->points[0], 100 + 27 + 2.7, 200 - 12 + 9.6, 1e-9);
}

TEST_F(bendchart, aWideTypeTakesTwoCellsAndMovesOnRatherThanTakeTheLastColumn) {
  detailing::dg.dwgsettings[1] = "12";  // a = 1
  std::vector<std::string> types = {"", "1", "3A", "2"};
  dialogs->expectmsgbox("sort the bend types", platform::resno);
  picks->points.push_back(point{0, 0, 0});
  dialogs->expectmsgbox("not found", platform::resno);
  dialogs->expectinput("How Many Bend Types per Row do you want?", "2");
  cad::bendchartblocks(types, 4 * 12, 0);
  near(caption("1")->points[0], 5.4, -24 + 19.2, 1e-9);            // row 1
  near(caption("3A")->points[0], 5.4, -48.3 + 19.2, 1e-9);         // row 2, both columns
  near(caption("2")->points[0], 5.4, -(24.3 * 3 - 0.3) + 19.2, 1e-9);  // row 3
}

TEST_F(bendchart, aCancelledCornerOrALayoutOutOfRangeDrawsNothing) {
  std::vector<std::string> types = {"", "1", "2"};
  dialogs->expectmsgbox("sort the bend types", platform::resyes);
  cad::bendchartblocks(types, 4, 0);  // no point picked
  picks->points.push_back(point{0, 0, 0});
  dialogs->expectmsgbox("not found", platform::resno);
  dialogs->expectinput("How Many Bend Types per Row do you want?", "3");
  cad::bendchartblocks(types, 4, -1);
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_GE(errorsounds, 1);
}

TEST_F(bendchart, allOnAFreshSystemFolderChartsTheProgramsOwnBlocks) {
  auto& dg = detailing::dg;
  dg.linearray.assign(2, store::barline{});
  detailing::dg.dwgsettings[1] = "12";
  dialogs->expectinput("to include all built-in TRILK 97 bend types, enter: ALL", "all");
  dialogs->expectmsgbox("Do you want the program to write them now?", platform::resyes);
  picks->points.push_back(point{0, 0, 0});
  dialogs->expectinput("How Many Bend Types per Row do you want?", "10");
  cad::cmdInsertbendtypes_Click();
  const std::int32_t blocks = cad::bendblockcount();
  EXPECT_GT(blocks, 100);
  EXPECT_TRUE(platform::fileexists(cad::bendblockfolder() + "T22.DXF"));
  // Every type found its block: nothing outlined, one block reference a type on the rebar
  // layer, filling the cell at the chart's scales.
  EXPECT_TRUE(ofkind(entitykind::text).empty());
  ASSERT_EQ(doc->count(), static_cast<std::size_t>(blocks));
  for (entity* e : all()) {
    EXPECT_EQ(e->kind, entitykind::blockref);
    EXPECT_EQ(e->layer, "REBAR");
    EXPECT_NEAR(e->scale.x, 53.609 / 64.844, 1e-12);  // a = 4 x 12 / 48 = 1
    EXPECT_NEAR(e->scale.y, 24.016 / 36.5, 1e-12);
    ASSERT_NE(doc->block(e->blockname), nullptr);
    const auto box = doc->boundingbox(*e);
    ASSERT_TRUE(box);
    EXPECT_GE(box->min.x, e->points[0].x - 1e-9) << e->blockname;
    EXPECT_LE(box->max.x, e->points[0].x + 54 + 1e-9) << e->blockname;
    EXPECT_GE(box->min.y, e->points[0].y - 1e-9) << e->blockname;
    EXPECT_LE(box->max.y, e->points[0].y + 24 + 1e-9) << e->blockname;
  }
  // The independent reader sees the references and their blocks; they come back.
  platform::cad::document back;
  const std::string audit = saveandopen(back);
  EXPECT_NE(audit.find("INSERT " + all().front()->handle + " REBAR"), std::string::npos) << audit.substr(0, 400);
  EXPECT_EQ(back.count(), doc->count());
  EXPECT_EQ(back.blocks.size(), doc->blocks.size());
  ASSERT_NE(back.block("T22"), nullptr);
  EXPECT_EQ(back.block("T22")->entities.size(), doc->block("T22")->entities.size());
  // The file names are sorted by the type alone: T22.DXF by "  T022", in the cell after T21's
  // (10 a row; a = 1).
  auto cell = [&](const std::string& name) {
    for (entity* e : all())
      if (e->blockname == name) {
        const auto row = std::lround((0.3 - e->points[0].y) / 24.3), col = std::lround(e->points[0].x / 54) + 1;
        return (row - 1) * 10 + col;
      }
    return -1L;
  };
  for (const char* name : {"9", "10", "S9", "T21", "T22"}) EXPECT_GE(cell(name), 1) << name;
  EXPECT_GT(cell("T21"), cell("S9"));
  EXPECT_EQ(cell("T22"), cell("T21") + 1);
  EXPECT_LT(cell("9"), cell("10"));
  // An existing block file is kept.
  platform::cad::document keep;
  ASSERT_TRUE(platform::cad::opendxf(cad::bendblockfolder() + "T22.DXF", keep).ok);
  EXPECT_EQ(cad::writebendtypeblocks(), 0);
}

// The chart pictures a type with its standard hooks whatever the preference that leaves hooks
// blank on typed lines: a stirrup's hooks are shorter than its sides and do not cross them.
TEST_F(bendchart, aStirrupsPictureKeepsItsHooksWithHookDefaultsOff) {
  std::vector<std::vector<platform::cad::point>> shapes;
  for (const core::flag hooksoff : {core::flagfalse, core::flagtrue}) {
    settings::gs.parmsline10 = hooksoff;
    const std::string file = cad::bendblockfolder() + "T1.DXF";
    if (platform::fileexists(file)) {
      ASSERT_TRUE(platform::deletefile(file).ok);
    }
    cad::writebendtypeblocks();
    platform::cad::document t1;
    ASSERT_TRUE(platform::cad::opendxf(cad::bendblockfolder() + "T1.DXF", t1).ok);
    ASSERT_EQ(t1.count(), 1u);
    shapes.push_back(t1.bykey(t1.order().front())->points);
  }
  settings::gs.parmsline10 = 0;
  EXPECT_EQ(shapes[0], shapes[1]);
  const auto& p = shapes[1];
  ASSERT_EQ(p.size(), 7u);  // hook, four sides, hook
  auto length = [&](std::size_t i) { return std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y); };
  for (std::size_t hook : {0u, 5u}) EXPECT_LT(length(hook), length(2)) << hook;
  // Every point inside the block's cell of 64.844 by 36.5.
  for (const auto& q : p) {
    EXPECT_GE(q.x, 0);
    EXPECT_LE(q.x, 64.844);
    EXPECT_GE(q.y, 0);
    EXPECT_LE(q.y, 36.5);
  }
}

TEST_F(bendchart, noBentLineInTheRangeIsSaid) {
  auto& dg = detailing::dg;
  dg.linearray.assign(3, store::barline{});
  dg.linearray[1] = line("2", "5", {{'A', 48}});
  dg.linearray[1].qty = 0;  // no pieces: not charted
  dialogs->expectinput("Enter start line, end line for ", "1-2");
  dialogs->expectmsgbox("No Bends were Selected");
  cad::cmdInsertbendtypes_Click();
  dialogs->expectinput("Enter start line, end line for ", "");  // Cancel
  cad::cmdInsertbendtypes_Click();
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_GE(errorsounds, 2);
}

}  // namespace

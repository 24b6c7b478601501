// Each structure function typed in the grid of a job in feet and inches, its answers taken
// with Y and drawn with its bars at a point typed in the drawing window; the drawing saved and
// read back by the independent reader, which finds every outline with its size, no text or bar
// of the structure on another, on a text or on the outline, no line or circle through a text,
// and in each mark bubble the mark of its line in the list.
#include "cad/copying/stretchfixture.h"

#include <algorithm>
#include <fstream>
#include <cmath>
#include <string>
#include <vector>

#include "cad/structures/range/drawnoverlaps.h"
#include "cad/structures/savedoverlaps.h"
#include "cad/structures/state.h"
#include "core/text.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/leaving/leaving.h"
#include "detailing/releases.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/inputs/structureprompts.h"
#include "functions/inputs/structurestore.h"
#include "platform/cad.h"
#include "platform/files.h"
#include "support/kept.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

struct structurecase {
  const char* code;
  std::vector<std::pair<int, std::int32_t>> inputs;
  int drawchoice;  // the input that asks for the structure and its bars
  std::vector<std::pair<int, std::string>> answers = {};  // the text questions
};

class structuresroad : public cadtest::stretchscreen {
 protected:
  void SetUp() override {
    stretchscreen::SetUp();
    // The width factor the program reads from its CAD preferences, as the saved texts carry it.
    cad::cg.cadtextwidthfactor = 1;
  }
  // The code typed on line 2 over the answers the function grid shows, the answers taken with
  // Y in its "Act Y/N" cell, the structure placed at (10, 20).
  void typestructure(const structurecase& c) {
    functionlineattwo();
    for (const auto& [k, v] : c.inputs) line(2).dfinputs[static_cast<std::size_t>(k)] = v;
    line(2).dfinputs[static_cast<std::size_t>(c.drawchoice)] = 2;
    for (const auto& [q, a] : c.answers)
      EXPECT_TRUE(functions::storestructureinput(line(2), functions::traitsofcode(c.code).index, q,
                                                 functions::inputs::texttype, a)
                      .ok)
          << q << " " << a;
    detailing::dg.dwgsettings[1] = "3";
    cad::cg.cadprefline14 = 0;
    testsupport::kept<std::remove_reference_t<decltype(detailing::functiongridhooks)>> hooks(detailing::functiongridhooks);
    const std::int16_t slot = functions::traitsofcode(c.code).index;
    detailing::functiongridhooks.waitpass = [slot] {
      auto& g = detailing::fcg.zgridfcn;
      const bool wide = functions::structurequestioncount(slot) == 75;
      g.setactivecell(25, wide ? 6 : 4);
      g.setactivetext("Y");
      detailing::fcg.tfzgridfcndone = -1;
    };
    dialogs->allowunscripted();
    QTimer::singleShot(0, [&] { typeinwindow("10,20"); });
    type(2, edittest::ccode, c.code);
    QCoreApplication::processEvents();
  }
  void erasedrawing() {
    for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
  }
  std::string readback(const std::string& name, const char* mode) {
    return cadtest::savedoverlaps(*doc, drive.root() + "/" + name + ".dxf", mode);
  }
  // What the reader found standing on something, and the marks it found in bubbles.
  static std::string findings(const std::string& found) { return found.substr(0, found.find("bubbles ")); }
  static std::string bubbles(const std::string& found) {
    const std::size_t at = found.find("bubbles ");
    if (at == std::string::npos) return "?";
    const std::size_t from = at + 8;
    return found.substr(from, found.find('\n', from) - from);
  }
  // The marks of the bars the list holds after line 2, sorted, each followed by "|".
  static std::string listedmarks() {
    std::vector<std::string> marks;
    for (int i = 3; i <= detailing::dg.n(); ++i) {
      const store::barline& l = line(i);
      if (l.functiongroup != line(2).functiongroup || l.qty <= 0 || l.taglen <= 0) continue;
      if (!core::isblanktext(l.mark)) marks.push_back(core::trimvariant(l.mark));
    }
    std::sort(marks.begin(), marks.end());
    std::string out;
    for (const auto& m : marks) out += m + "|";
    return out;
  }
  // The most vertices of a polyline in the drawing: a spiral's zigzag has one pair a turn.
  std::size_t mostvertices() const {
    std::size_t most = 0;
    for (const auto& h : doc->order())
      if (const entity* e = doc->byhandle(h); e && (e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline))
        most = std::max(most, e->points.size());
    return most;
  }
  // A range of #5 at 1-00 each way typed on line 2 over the outline picked at (x, y).
  void rangeoveroutlineat(double x, double y, std::int32_t spacing = 96) {
    auto& in = line(2).dfinputs;
    in[1] = 48, in[2] = 960, in[3] = spacing, in[12] = 8;
    dialogs->allowunscripted();
    dialogs->expectinput("Size/Grade needs to be entered now.", "5");
    QTimer::singleShot(0, [&, x, y] { click(x, y); });
    type(2, edittest::ccode, "RANG");
    QCoreApplication::processEvents();
  }
  entity& rectangle(double x, double y, double width, double height) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = {{x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
    r.closed = true;
    return doc->add(r);
  }
};

// The structures drawn beside their outlines: every bar once in a row of its own with the
// bubble of its mark.
TEST_F(structuresroad, everyStructureHasItsSizeAndNothingOfItStandsOnAnother) {
  openjob();
  const std::vector<structurecase> cases = {
      // 8-00 x 10-00 x 2-00, #5 top and #6 bottom bars at 1-00.
      {"FPAD", {{3, 384}, {4, 480}, {5, 96}, {8, 5}, {10, 6}, {12, 48}, {13, 48}}, 49},
      // 16 x 16, #8 verticals two a face, #4 ties, a 10-00 storey.
      {"COLM", {{1, 64}, {2, 64}, {3, 6}, {10, 480}, {11, 8}, {15, 120}, {17, 2}, {18, 2}, {33, 4}, {35, 8}, {38, 24}}, 49},
      // 20-00 x 10-00 with a 4-00 x 3-00 opening, #5 mats at 1-00.
      {"PANL",
       {{1, 960}, {2, 480}, {3, 8}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 48}, {9, 48}, {13, 192}, {14, 144}, {15, 240},
        {16, 120}},
       47},
      // One stiffener 1-00 x 10-00: 4 #5 verticals, #3 ties at 1-00 over a 6" depth.
      {"STIF", {{1, 4}, {2, 48}, {3, 480}, {26, 5}, {27, 2}, {29, 3}, {31, 2}, {35, 24}, {38, 48}}, 49},
      // A 20-00 span between 1-00 supports, 16 x 24, two #6 top and bottom, #4 ties at 1-00.
      {"BEAM",
       {{1, 50}, {2, 8}, {3, 48}, {4, 960}, {9, 6}, {10, 6}, {13, 4}, {14, 64}, {15, 96}, {16, 6}, {17, 6}, {18, 6},
        {19, 6}, {24, 48}, {31, 2}, {32, 2}},
       49},
      // A 20-00 pier of 2-06, 8 #8 verticals, #4 ties at 1-00.
      {"DRPR", {{1, 960}, {2, 12}, {3, 12}, {4, 120}, {5, 12}, {7, 8}, {8, 8}, {45, 48}}, 49},
      // The same pier with a #4 spiral at 0-03 the whole height, then at 0-03 over the bottom
      // and top 3-00 and 0-06 between.
      {"DRPR",
       {{1, 960}, {2, 12}, {3, 12}, {4, 120}, {5, 12}, {7, 8}, {8, 8}, {43, 12}, {44, 144}, {45, 12}, {47, 12}, {48, 144}},
       49,
       {{53, "T99"}, {55, "4"}}},
      {"DRPR",
       {{1, 960}, {2, 12}, {3, 12}, {4, 120}, {5, 12}, {7, 8}, {8, 8}, {43, 12}, {44, 144}, {45, 24}, {47, 12}, {48, 144}},
       49,
       {{53, "T99"}, {55, "4"}}},
      // A 20-00 footing 3-00 x 1-00: 2 #5 on top, 3 #5 at the bottom, #4 across at 1-00, 3 clear.
      {"FCON",
       {{1, 1}, {3, 144}, {4, 48}, {6, 2}, {7, 5}, {8, 2880}, {11, 3}, {12, 5}, {13, 2880}, {19, 4}, {20, 48},
        {22, 12}, {23, 12}, {24, 12}, {33, 960}},
       49},
  };
  for (const structurecase& c : cases) {
    SCOPED_TRACE(c.code);
    erasedrawing();
    typestructure(c);
    screenshot(std::string("structure-") + c.code);
    const std::string found = readback(c.code, "beside");
    EXPECT_EQ(findings(found), "") << found << dialogs->transcripttext();
    EXPECT_EQ(bubbles(found), listedmarks()) << found;
    EXPECT_NE(found.find("outlines "), std::string::npos) << found;
    EXPECT_EQ(found.find("bars 0 "), std::string::npos) << found;
    // A spiral is drawn, whether wound at one pitch or zone by zone.
    if (!c.answers.empty()) {
      EXPECT_GT(mostvertices(), 40u);
      // The spiral's quantity typed again and the line left: the program does not call the
      // spiral it made bad.
      for (int i = 3; i <= detailing::dg.n(); ++i) {
        if (!core::sametextignorecase(core::trimvariant(line(i).typ), "T99")) continue;
        type(i, edittest::cqty, std::to_string(line(i).qty));
        detailing::Leavingline(i);
      }
      EXPECT_EQ(dialogs->transcripttext().find("Bad Spiral"), std::string::npos) << dialogs->transcripttext();
    }
  }
}

// The runs laid over their outline label each direction's spacing once, where no bar, no side
// of the outline and no circle runs through it: a grid's outside its edges, a circle's chords
// over its top and beside its left side, its radial bars beyond the circle in line with the
// first. A ring's bars go beside it.
TEST_F(structuresroad, runsOverTheirOutlineLabelTheirSpacingClearOfEveryLine) {
  openjob();
  struct runcase {
    const char* code;
    std::vector<std::int32_t> inputs;
    std::size_t labels;
    const char* mode;
  };
  const std::vector<runcase> cases = {
      {"GRID", {480, 384, 48, 2880}, 2, "over"},
      // 20-00 across at 1-00, each way, 3 clear.
      {"CIRC", {960, 48, 2880, 0, 12, 0, 0, 2}, 2, "over"},
      // 10-00 radius, bar ends 1-00 apart along the circle: the bars up to 30 degrees.
      {"RADI", {480, 48, 2880, 0, 12}, 1, "over"},
      // Rings of 5-00 and 2-06 at 1-00: their bars drawn beside them, with no spacing label.
      {"DNUT", {240, 120, 48, 2880, 0, 12}, 0, "beside"},
  };
  for (const runcase& c : cases) {
    SCOPED_TRACE(c.code);
    erasedrawing();
    drawstructure(c.code, "5DD", c.inputs);
    screenshot(std::string("structure-") + c.code);
    std::size_t labels = 0;
    for (const auto& h : doc->order())
      if (const entity* e = doc->byhandle(h); e && e->kind == entitykind::text && e->text.find("@ ") != std::string::npos)
        ++labels;
    EXPECT_EQ(labels, c.labels) << dialogs->transcripttext();
    const std::string found = readback(c.code, c.mode);
    EXPECT_EQ(findings(found), "") << found;
  }
}

// The straight and polygon runs drawn over their outlines: each draws its bars, and no label
// stands on another or under a bar, an outline's side or a line.
TEST_F(structuresroad, everyRunStructureDrawsItsBarsClearOfItsLabels) {
  openjob();
  struct runcase {
    const char* code;
    std::vector<std::int32_t> inputs;
  };
  const std::vector<runcase> cases = {
      // 8-00 bars over 10-00 at 1-00.
      {"LINE", {384, 480, 48, 2880}},
      // 10-00 x 8-00, #5 at 1-00 along, #4 at 1-06 across, 3 clear.
      {"GRIX", {480, 384, 48, 2880, 0, 0, 0, 0, 0, 4, 72, 2880, 0, 12}},
      // A 10-00 wall, 3 clear at the top, over 8-00 at 1-00, lifts of 4-00 lapped 2-00.
      {"CMUV", {480, 12, 384, 48, 0, 192, 96}},
      // From 10-00 down to 5-00 over 8-00 at 1-00, 3 clear.
      {"VARY", {480, 240, 384, 48, 2880, 0, 0, 12}},
      // 8-00 across its flats at 1-00.
      {"HEXA", {0, 384, 0, 48, 2880}},
      {"OCTA", {0, 384, 0, 48, 2880}},
  };
  for (const runcase& c : cases) {
    SCOPED_TRACE(c.code);
    erasedrawing();
    drawstructure(c.code, "5DD", c.inputs);
    screenshot(std::string("structure-") + c.code);
    const std::string found = readback(c.code, "over");
    EXPECT_EQ(findings(found), "") << found << dialogs->transcripttext();
    EXPECT_EQ(found.find("bars 0 "), std::string::npos) << found << dialogs->transcripttext();
  }
}

// A wall with an opening, barred by a range at 1-00 each way with its runs counted: the labels
// of the short runs over the opening stand clear of the range's header, of each other and of
// the outlines.
TEST_F(structuresroad, aWallWithAnOpeningHasItsRangeLabelsClear) {
  openjob();
  functionlineattwo();
  detailing::dg.dwgsettings[1] = "3";
  cad::cg.cadprefline15 = 1;
  // 20-00 x 10-00, the opening 4-00 x 3-00 with its top 1-06 under the wall's.
  rectangle(10, 20, 240, 120);
  rectangle(106, 86, 48, 36);
  rangeoveroutlineat(10, 60);
  screenshot("structure-wall");
  bool counted = false;
  for (const auto& h : doc->order())
    if (const entity* e = doc->byhandle(h); e && e->kind == entitykind::text && e->text.find(" @ ") == 1) counted = true;
  EXPECT_TRUE(counted) << "no run count among the labels";
  const std::string found = rangetest::drawnoverlaps(*doc, drive.root() + "/wall.dxf");
  EXPECT_EQ(findings(found), "") << found;
  EXPECT_NE(found.find("outlines 2 "), std::string::npos) << found;
}

// A range over a sloped outline (a varying wall, 10-00 high at one end and 5-00 at the other,
// 8-00 long) at 1-00 each way: its labels stand clear of each other and of its own bars, none is
// upside down, and no bar is shorter than a shop can cut.
TEST_F(structuresroad, aRangeOverASlopedOutlineHasItsLabelsClearAndNoStubs) {
  openjob();
  functionlineattwo();
  detailing::dg.dwgsettings[1] = "3";
  entity slope;
  slope.kind = entitykind::lwpolyline;
  slope.points = {{10, 20, 0}, {10, 140, 0}, {106, 80, 0}, {106, 20, 0}};
  slope.closed = true;
  doc->add(slope);
  rangeoveroutlineat(10, 60);
  screenshot("structure-slopedrange");
  const std::string found = rangetest::drawnoverlaps(*doc, drive.root() + "/slopedrange.dxf");
  EXPECT_EQ(findings(found), "") << found;
  for (const auto& h : doc->order())
    if (const entity* e = doc->byhandle(h); e && e->kind == entitykind::text) {
      // Reading from the right: turned past a right angle either way.
      const double pi = std::acos(-1.0), turn = 2 * pi, turned = std::fmod(std::fmod(e->rotation, turn) + turn, turn);
      EXPECT_FALSE(turned > pi / 2 + 1e-6 && turned < 3 * pi / 2 - 1e-6)
          << "upside down: " << e->text << " at " << e->rotation;
    }
  // The shortest bar a shop cuts: half a foot.
  for (int i = 3; i <= detailing::dg.n(); ++i) {
    if (line(i).functiongroup == line(2).functiongroup && line(i).qty > 0 && line(i).taglen > 0) {
      EXPECT_GE(line(i).taglen, 24) << "line " << i << " " << line(i).qty << " #" << core::trimvariant(line(i).szgr);
    }
  }
}

// A range whose pieces cannot all be labelled at the drawing's text height says so where the
// detailer reads the count of lines it made, naming the lines; one whose labels all fit says
// nothing more than the count.
TEST_F(structuresroad, aRangeWithPiecesLeftUnlabelledSaysSoOnTheStatusLine) {
  openjob();
  functionlineattwo();
  // A top of 2 in 1 barred at 6 in, texts 48 high: more pieces than places for their labels.
  doc->style(doc->activestyle)->height = 48;
  detailing::fcg.notice.clear();
  entity slope;
  slope.kind = entitykind::lwpolyline;
  slope.points = {{10, 20, 0}, {110, 20, 0}, {110, 316, 0}, {10, 116, 0}};
  slope.closed = true;
  doc->add(slope);
  // Walled in by other structures closer than a label is high: no room beside it or outside.
  rectangle(-100, -40, 310, 40), rectangle(-100, 336, 310, 40), rectangle(-100, 0, 90, 336), rectangle(130, 0, 80, 336);
  rangeoveroutlineat(10, 60, 24);
  const std::string notice = detailing::fcg.notice, unlabelled = cad::sg.rangunlabelled;
  ASSERT_NE(notice.find(" generated for the RANG function on line 2."), std::string::npos) << notice;
  ASSERT_NE(unlabelled, "");
  EXPECT_NE(notice.find(" " + unlabelled + "."), std::string::npos) << notice;
}

TEST_F(structuresroad, aRangeWithEveryPieceLabelledSaysOnlyItsCount) {
  openjob();
  functionlineattwo();
  doc->style(doc->activestyle)->height = 3;
  detailing::fcg.notice.clear();
  rectangle(10, 20, 40, 40);
  rangeoveroutlineat(10, 40);
  const std::string notice = detailing::fcg.notice;
  ASSERT_NE(notice.find(" generated for the RANG function on line 2."), std::string::npos) << notice;
  EXPECT_EQ(cad::sg.rangunlabelled, "");
  EXPECT_EQ(notice.find("no label"), std::string::npos) << notice;
}

std::string filebytes(const std::string& winpath) {
  std::string bytes;
  EXPECT_TRUE(platform::readall(winpath, bytes).ok) << winpath;
  return bytes;
}

// A drawn footing pad saved, then the release left and opened again twice: leaving writes the
// list the user saved and nothing else.
TEST_F(structuresroad, leavingADrawnStructuresReleaseKeepsItsListAsSaved) {
  openjob();
  typestructure({"FPAD", {{3, 384}, {4, 480}, {5, 96}, {8, 5}, {10, 6}, {12, 48}, {13, 48}}, 49});
  ASSERT_TRUE(detailing::savebarlst());
  const std::string path = detailing::dg.curbarlistpath;
  const std::string saved = filebytes(path);
  ASSERT_GT(saved.size(), 3000u);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(detailing::leavingreleasesub());
    const std::string left = filebytes(path);
    ASSERT_EQ(left.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
      ASSERT_EQ(left[i], saved[i]) << "byte " << i << " (line " << (i < 3000 ? 0 : (i - 3000) / 500 + 1)
                                   << ", offset " << (i < 3000 ? i : (i - 3000) % 500) << ")";
    ASSERT_TRUE(detailing::openrelease("24", "24-1"));
  }
}

}  // namespace

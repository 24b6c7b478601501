// Each structure function typed in the grid of a job in feet and inches, its answers taken
// with Y and drawn with its bars at a point typed in the drawing window; the drawing saved and
// read back by the independent reader, which finds every outline with its size and no text or
// bar of the structure on another, on a text or on the outline.
#include "cad/copying/stretchfixture.h"

#include <string>
#include <vector>

#include "cad/structures/savedoverlaps.h"
#include "core/text.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/releases.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/structureprompts.h"
#include "platform/cad.h"
#include "platform/files.h"
#include "support/kept.h"

namespace {

struct structurecase {
  const char* code;
  std::vector<std::pair<int, std::int32_t>> inputs;
  int drawchoice;  // the input that asks for the structure and its bars
};

class structuresroad : public cadtest::stretchscreen {
 protected:
  // The code typed on line 2 over the answers the function grid shows, the answers taken with
  // Y in its "Act Y/N" cell, the structure placed at (10, 20).
  void typestructure(const structurecase& c) {
    functionlineattwo();
    for (const auto& [k, v] : c.inputs) line(2).dfinputs[static_cast<std::size_t>(k)] = v;
    line(2).dfinputs[static_cast<std::size_t>(c.drawchoice)] = 2;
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
  std::string readback(const std::string& name, const char* mode) {
    return cadtest::savedoverlaps(*doc, drive.root() + "/" + name + ".dxf", mode);
  }
};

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
  };
  for (const structurecase& c : cases) {
    SCOPED_TRACE(c.code);
    for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
    typestructure(c);
    screenshot(std::string("structure-") + c.code);
    const std::string found = readback(c.code, "beside");
    EXPECT_EQ(found.substr(0, found.find("outlines ")), "") << found << dialogs->transcripttext();
    EXPECT_NE(found.find("outlines "), std::string::npos) << found;
    EXPECT_EQ(found.find("bars 0 "), std::string::npos) << found;
  }
  // A grid's bars lie over its outline: its spacing labels stand outside, on no bar.
  for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
  drawstructure("GRID", "5DD", {480, 384, 48, 2880});
  screenshot("structure-GRID");
  const std::string found = readback("GRID", "over");
  EXPECT_EQ(found.substr(0, found.find("outlines ")), "") << found;
  EXPECT_NE(found.find("texts 2"), std::string::npos) << found;
}

}  // namespace

namespace {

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

// The end of a range direction: short bars made alike, end splices grouped, repeated pieces
// drawn as one group.
#include "cad/structures/range/rangefixture.h"

namespace {

using namespace rangetest;

class finishing : public range {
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
  }
  // A vertical piece of run v at x, from y0, with its stock split.
  cad::rangrun& piece(double v, double x, double y0, double fullbars, double startpiece, double endpiece) {
    cad::rangrun r;
    r.runline = v;
    r.piece = 1;
    r.startx = r.endx = x;
    r.starty = y0;
    r.endy = y0 + 100;
    r.spacing = 12;
    r.fullbars = fullbars;
    r.startpiece = startpiece;
    r.endpiece = endpiece;
    s.pieces.push_back(r);
    return s.pieces.back();
  }
};

// Short bars within line 16's tolerance of a reference take the last shorter one's length.
TEST_F(finishing, shortBarsOfOnePositionAreMadeAlike) {
  cad::cg.cadprefline16 = 2;
  for (double l : {50.0, 49.0, 51.5, 53.0}) piece(s.pieces.size() + 1, 12.0 * s.pieces.size(), 0, 1, 0, l);
  piece(5, 60, 0, 1, 0, 50).piece = 3;  // another position is not tied to them
  cad::rangequaliseshortbars(s);
  std::vector<double> got;
  for (const auto& p : s.pieces) got.push_back(p.endpiece);
  EXPECT_EQ(got, (std::vector<double>{49, 49, 49, 53, 50}));
  EXPECT_TRUE(s.pieces[3].equalised);
}

// Start pieces of 40, 43 and 41 with 4 inches of extra lap: lengthened to the longest; the
// note line comes first among the generated lines.
TEST_F(finishing, endSplicesAreGroupedUpToTheLongestPiece) {
  s.extralap = 4;
  for (double l : {40.0, 43.0, 41.0}) piece(s.pieces.size() + 1, 12.0 * s.pieces.size(), 0, 1, l, 0);
  piece(4, 36, 0, 1, 40, 0).starty = 30;  // 24 inches or more along: no partner
  cad::rangendsplicegroup(s);
  std::vector<double> got;
  for (const auto& p : s.pieces) got.push_back(p.startextension);
  EXPECT_EQ(got, (std::vector<double>{3, 0, 2, 0}));
  ASSERT_TRUE(s.endsplicegrouped);

  generated.assign(2, store::barline{});
  generated[1].qty = 2;
  generated[1].szgr = core::padright("5", 12);
  generated[1].taglen = 480;
  cad::rangrebuildlines(s, generated);
  ASSERT_EQ(generated.size(), 3u);
  EXPECT_EQ(trimmed(generated[1].code), "C");
  // The note as the 50 characters of the field hold it.
  EXPECT_EQ(generated[1].commentexpanded, std::string("End splice has been grouped, Adjust Laps as needed.").substr(0, 50));
  EXPECT_EQ(generated[2].taglen, 480);

  // Without extra lap nothing is grouped.
  s.extralap = 0;
  for (auto& p : s.pieces) p.startextension = 0;
  cad::rangendsplicegroup(s);
  EXPECT_FALSE(s.endsplicegrouped);
}

// With line 15 at 1 a rectangle without openings draws its equal horizontal runs as one group:
// the first piece is labelled with the count of runs, the others without a label.
TEST_F(range, equalRunsOfARectangleAreDrawnAsOneGroup) {
  cad::cg.cadprefline15 = 1;
  entity* outline = rectangle(0, 0, 120, 60);
  const auto lines = draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}, {17, 2}}), outline);
  std::vector<std::string> spacing;
  for (const std::string& t : texts())
    if (t.find("@ ") != std::string::npos && t.rfind("Structure", 0) != 0) spacing.push_back(t);
  EXPECT_EQ(spacing, (std::vector<std::string>{"6 @ 12\""}));
  EXPECT_EQ(bars().size(), 6u);
  // The group's bar label counts the six bars it stands for.
  std::vector<std::string> marks;
  for (const std::string& t : texts())
    if (t.find(" x ") != std::string::npos) marks.push_back(t);
  EXPECT_EQ(marks, (std::vector<std::string>{"6-#5 x 9-08"}));
  // Six identical runs merge into one line wanted six times.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].req, 6);
  EXPECT_EQ(lines[1].taglen, 116 * 4);
}

// A direction with no pieces finishes without drawing anything.
TEST_F(finishing, aDirectionWithoutPiecesDrawsNothing) {
  rectangle(0, 0, 10, 10);
  s.boundary = all().front();
  const std::size_t before = doc->count();
  cad::rangfinishdirection(s);
  EXPECT_EQ(doc->count(), before);
  EXPECT_EQ(generated.size(), 1u);
}

}  // namespace

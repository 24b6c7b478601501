// A second range over an outline that carries one already: its header, its spacing labels and
// its pieces' mark labels stand clear of every text of the first range, as the reader of the
// drawing sees them, and no side of the outline runs through one.
#include "cad/calloutredo/calloutredo.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/drawnoverlaps.h"
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/textoverlaps.h"

namespace {

using namespace rangetest;

TEST_F(range, aSecondRangeOverTheSameOutlineStandsClearOfTheFirst) {
  entity* outline = rectangle(0, 0, 120, 60);
  // Both ways first, then the verticals alone, as a detailer adds them.
  auto withlabels = [&](const store::barline& line) {
    std::vector<store::barline> generated = draw(line, outline);
    cad::rangbentlabelsdraw(generated);
  };
  withlabels(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}}));
  ASSERT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  withlabels(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}, {17, 1}}));
  std::vector<entity*> headers;
  for (entity* e : all())
    if (e->kind == entitykind::text && e->text.rfind("Structure below:", 0) == 0) headers.push_back(e);
  ASSERT_EQ(headers.size(), 2u);
  // The first header over the outline's corner, the second a text height and a gap above it.
  const double h = cad::cadcurrenttextheight();
  near(headers[0]->points[0], 0, 60 + h * 0.25);
  EXPECT_NEAR(headers[1]->points[0].x, 0, 1e-9);
  EXPECT_GE(headers[1]->points[0].y, 60 + h * 1.25);
  EXPECT_LE(headers[1]->points[0].y, 60 + h * 2.5);
  // No two texts of the two ranges touch, and no outline's side or bar runs through a text, each
  // measured as it is drawn.
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  const std::string found = drawnoverlaps(*doc, drive.root() + "/second.dxf");
  EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
}

}  // namespace

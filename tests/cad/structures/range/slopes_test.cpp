// A range of bars over outlines of every slope a detailer draws (a flat top, a roof of 1 in 4,
// one of 1 in 1, a steep side), with short pieces under the slope and long ones beside them:
// no two of its texts meet and no bar runs through a text, as the independent reader of the
// saved drawing finds them.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadprefs.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/savedoverlaps.h"
#include "detailing/gridstate.h"

namespace {

using namespace rangetest;

class rangeslopes : public range {
 protected:
  // Texts of the height, the release's and the drawing style's.
  void textheight(double h) {
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
  }
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
  entity* polygon(std::initializer_list<point> corners) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = corners;
    r.closed = true;
    return doc->byhandle(doc->add(r).handle);
  }
};

TEST_F(rangeslopes, noTextMeetsAnotherOrABarWhateverTheSlope) {
  struct outline {
    const char* name;
    std::vector<point> corners;
  };
  // 20-00 long and 8-00 high at the low end; bars at 1-00 both ways.
  const outline cases[] = {
      {"flat", {{0, 0, 0}, {240, 0, 0}, {240, 96, 0}, {0, 96, 0}}},
      {"1 in 4", {{0, 0, 0}, {240, 0, 0}, {240, 156, 0}, {0, 96, 0}}},
      {"1 in 1", {{0, 0, 0}, {240, 0, 0}, {240, 336, 0}, {0, 96, 0}}},
      {"a steep side", {{0, 0, 0}, {240, 0, 0}, {216, 96, 0}, {0, 96, 0}}},
  };
  // Texts a third of the spacing high, and two thirds, where a label is as long as its piece.
  for (const double h : {4.0, 8.0})
  for (const outline& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", texts " + core::numtext(h) + " high");
    textheight(h);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    entity* o = polygon({});
    o->points = c.corners;
    std::vector<store::barline> generated = draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}}), o);
    cad::rangbentlabelsdraw(generated);
    const std::string found = cadtest::savedoverlaps(*doc, drive.root() + "/slope.dxf", "labels");
    EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
    // Every label by its piece: inside the outline's box or within a bubble's reach of it (five
    // text heights), as the reader's check of other structures has it.
    const auto outline = doc->boundingbox(*o);
    ASSERT_TRUE(outline);
    std::size_t texts = 0;
    for (entity* e : all()) {
      if (e->kind != entitykind::text) continue;
      ++texts;
      const auto b = doc->boundingbox(*e);
      ASSERT_TRUE(b);
      const double gapx = std::max({0.0, outline->min.x - b->max.x, b->min.x - outline->max.x});
      const double gapy = std::max({0.0, outline->min.y - b->max.y, b->min.y - outline->max.y});
      EXPECT_LE(std::hypot(gapx, gapy), 5 * h) << e->text << " at " << e->points[0].x << ", " << e->points[0].y;
    }
    EXPECT_GE(texts, 3u) << "the header and a label of each way's pieces at the least";
  }
}

}  // namespace

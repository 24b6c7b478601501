// The bar stretch edit: the picked leg's dimension (or a straight bar's tag length) changed by
// the distance of two picks, and the reasons it refuses.
#include "cad/bars/barsfixture.h"
#include "cad/bars/stretch.h"
#include "cad/drawing/cadprefs.h"

namespace {

using namespace barstest;

class stretch : public bars {
 protected:
  struct result {
    flag ok = 0;
    std::string message = "unchanged";
  };
  result edit(store::barline& l, const entity* e, double px, double py, double bx, double by, double sx, double sy) {
    result r;
    cad::barstretchedit(px, py, e, l, bx, by, sx, sy, r.ok, r.message);
    return r;
  }
  entity* drawn(store::barline& l) {
    cad::drawbaroptions o;
    o.nolabel = -1;
    return draw(l, o);
  }
};

TEST_F(stretch, thePickedLegGrowsByTheDistanceOfTheTwoPoints) {
  // Type 2 runs down its A leg, then along +x on its B leg.
  auto l = line("2", "5", {{'A', 48}, {'B', 96}});
  entity* e = drawn(l);
  const result r = edit(l, e, 10, -12, 0, 0, 1.25, 0);  // 1.25 inches: 5 quarter-inches
  EXPECT_NE(r.ok, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(l.dim[2], 101);
  EXPECT_EQ(l.dim[1], 48);
}

TEST_F(stretch, aSecondPointLeftOfTheBaseAsksWhetherToShorten) {
  auto l = line("2", "5", {{'A', 48}, {'B', 96}});
  entity* e = drawn(l);
  dialogs->expectmsgbox("Decrease length?", platform::resyes);
  EXPECT_NE(edit(l, e, 0, -6, 0, 0, -1.25, 0).ok, 0);  // the A leg
  EXPECT_EQ(l.dim[1], 43);
  dialogs->expectmsgbox("Decrease length?", platform::resno);
  EXPECT_NE(edit(l, e, 0, -6, 0, 0, 0, -1.25).ok, 0);  // straight below: No stretches it
  EXPECT_EQ(l.dim[1], 48);
}

TEST_F(stretch, aMetricStraightBarsTagLengthGoesToTensOfMillimetres) {
  imperial(false);
  struct row {
    std::int32_t before;
    double distance;
    std::int32_t after;
  };
  for (const row& r : {row{120, 15, 140}, row{120, 14, 130}, row{1000, 7, 1010}, row{1000, 4, 1000}}) {
    auto l = line("", "16", {}, r.before);
    EXPECT_NE(edit(l, nullptr, 0, 0, 0, 0, r.distance, 0).ok, 0);
    EXPECT_EQ(l.taglen, r.after) << r.before << " + " << r.distance;
  }
}

TEST_F(stretch, refusals) {
  cad::cg.cadprefline101 = -1;  // rounded bends: the bend is a segment of its own
  imperial(false);
  auto l = line("2", "16", {{'A', 300}, {'B', 600}});
  entity* e = drawn(l);
  // The chord of the bend lies between (0, -259) and (41.7, -300.7).
  result r = edit(l, e, 20.9, -279.9, 0, 0, 50, 0);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.message, cad::stretchbendmessage);
  r = edit(l, e, 200, -300.7, 0, 0, 0.4, 0);
  EXPECT_EQ(r.message, cad::stretchzeromessage);
  dialogs->expectmsgbox("Decrease length?", platform::resyes);
  r = edit(l, e, 200, -300.7, 0, 0, -700, 0);
  EXPECT_EQ(r.message, cad::stretchdimensionmessage);
  auto s = line("", "16", {}, 100);
  dialogs->expectmsgbox("Decrease length?", platform::resyes);
  r = edit(s, nullptr, 0, 0, 0, 0, -100, 0);
  EXPECT_EQ(r.message, cad::stretchlengthmessage);
  EXPECT_EQ(l.dim[1], 300);
  EXPECT_EQ(l.dim[2], 600);
  EXPECT_EQ(s.taglen, 100);
}

TEST_F(stretch, theNearestSegmentOfAPolyline) {
  auto l = line("2", "5", {{'A', 48}, {'B', 96}});
  entity* e = drawn(l);
  std::int32_t segment = 0;
  double length = 0;
  cad::cadnearestpolysegment(segment, e, e->points[1].x, e->points[1].y, length);  // the shared vertex
  EXPECT_EQ(segment, 1);
  EXPECT_NEAR(length, 305 * 0.03937, 1e-3);
  cad::cadnearestpolysegment(segment, e, 20, -11, length);
  EXPECT_EQ(segment, 2);
  // A lightweight polyline (a bar another program drew) is read by its own vertices.
  entity lw;
  lw.kind = entitykind::lwpolyline;
  lw.points = {{0, 0, 0}, {0, -12, 0}, {24, -12, 0}, {24, 0, 0}};
  const entity* p = &doc->add(lw);
  segment = 0, length = 0;
  cad::cadnearestpolysegment(segment, p, 23, -6, length);
  EXPECT_EQ(segment, 3);
  EXPECT_DOUBLE_EQ(length, 12);
  cad::cadnearestpolysegment(segment, p, 12, -11, length);
  EXPECT_EQ(segment, 2);
  EXPECT_DOUBLE_EQ(length, 24);
}

}  // namespace

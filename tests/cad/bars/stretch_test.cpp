// The bar stretch edit: the picked leg's dimension (or a straight bar's tag length) changed by
// the distance of two picks, and the reasons it refuses.
#include "cad/bars/barsfixture.h"
#include "cad/bars/drawpath.h"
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

namespace {

using namespace barstest;

// A bar drawn by the grid's right click is tied to its line (bar and label), and where and at
// what angle it was drawn is read back from its polyline, for the bent bars with rounded bends
// too; a polyline that is not the line's bar as section view draws it is no plain drawing of it.
TEST_F(bars, aPlainDrawingIsTiedToItsLineAndItsPlaceIsReadBack) {
  struct row {
    const char* type;
    std::initializer_list<std::pair<char, std::int32_t>> dims;
    std::int32_t taglen;
    double angle;
  };
  const row rows[] = {{"", {}, 480, 0}, {"17", {{'B', 48}, {'C', 96}, {'D', 48}}, 0, 30}, {"2", {{'A', 48}, {'B', 96}}, 0, 200}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.type);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    cad::ca = cad::calloutarrays{};
    cad::ca.callouts.resize(2);
    cad::ca.calloutlinks.resize(2);
    auto l = line(r.type, "5", r.dims, r.taglen);
    detailing::dg.linearray = {store::barline{}, l};
    auto& drawnline = detailing::dg.linearray[1];
    // The alignment point of the angle, as the drawing reads it back.
    double x2 = 0, y2 = 0;
    cad::alignmentpoint(5, 7, r.angle, x2, y2);
    EXPECT_NEAR(cad::lineangledegrees(5, 7, x2, y2), r.angle, 1e-9);
    entity* e = nullptr;
    cad::drawplainbar(cad::barlinebenddims(drawnline), drawnline, 5, 7, x2, y2, false, e);
    ASSERT_NE(e, nullptr);
    ASSERT_GT(drawnline.callno, 0) << "the line has a call number to be tied by";
    std::size_t tied = 0;
    for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
      if (cad::ca.calloutlinks[k].callno == drawnline.callno && cad::ca.calloutlinks[k].textflag == 0) ++tied;
    EXPECT_EQ(tied, 2u) << "the bar and its label";
    EXPECT_EQ(drawnline.calloutondrawing, 0);
    double x = 0, y = 0, angle = -1;
    ASSERT_TRUE(cad::plainbarplacement(e, drawnline, x, y, angle));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 7, 1e-9);
    EXPECT_NEAR(angle, r.angle, 1e-9);
    // The line changed since: its polyline is no longer its bar.
    store::barline changed = drawnline;
    if (r.taglen) changed.taglen += 48;
    else changed.dim[2] += 48;  // its B leg
    EXPECT_FALSE(cad::plainbarplacement(e, changed, x, y, angle));
  }
}

}  // namespace

// The drawing layer's entity queries, plane geometry and edits on the active drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadprefs.h"
#include "platform/cad.h"
#include "store/records.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

// Checks entity type codes, rectangle recognition, plane geometry and edits by handle on a drawing
// held in memory. SetUp clears the global drawing settings and opens a new document, because the
// calls under test work on that shared state. The tests build their entities with outline and
// choose the application with host. The edits by handle act on one line in turn, so their expected
// values depend on the calls before them.
class cadentities : public ::testing::Test {
 protected:
  void SetUp() override {
    cad::resetcadglobals();
    // The scale base a column's section left behind is no base of these edits.
    cad::cadscalebasex = cad::cadscalebasey = 0;
    platform::cad::resetapp();
    doc = platform::cad::app().add("J1-1.dxf").get();
  }
  void TearDown() override {
    platform::cad::resetapp();
    cad::resetcadglobals();
  }
  void host(bool intellicad) {
    cad::cg.isintellicadhost = intellicad ? -1 : 0;
    // The codes are set again after the flag changes, since they depend on which application is
    // chosen.
    cad::setcadentitycodes();
  }
  entity& outline(std::initializer_list<std::pair<double, double>> pts, entitykind k = entitykind::lwpolyline) {
    entity e;
    e.kind = k;
    for (auto [x, y] : pts) e.points.push_back({x, y, 0});
    // The reference is to the document's own entity, so a test can alter its points and see what
    // an edit did to them.
    return doc->add(e);
  }
  platform::cad::document* doc = nullptr;
};

TEST_F(cadentities, typecodesfollowthechosenapplication) {
  host(true);
  entity& m = outline({{0, 0}}, entitykind::mtext);
  // Code 23 is multiline text here but a polyline under the other application, so a code has
  // meaning only together with its host.
  EXPECT_EQ(cad::cadentitytype(m), 23);
  EXPECT_FALSE(cad::ispolylinecode(23));
  host(false);
  EXPECT_EQ(cad::cadentitytype(m), 21);
  EXPECT_TRUE(cad::ispolylinecode(23));
  EXPECT_TRUE(cad::ispolylinecode(25));  // counted as a 2-D polyline there
  // Vertices of a 3-D polyline read only where the application exposes them.
  entity& p3 = outline({{1, 2}, {3, 4}}, entitykind::polyline3d);
  p3.points[1].z = 7;
  // Vertices count from 1: vertex 2 is points[1], with x 3 and the z of 7 set above.
  EXPECT_EQ(cad::cadvertexx3d(&p3, 2), 3);
  EXPECT_EQ(cad::cadvertexz(&p3, 2), 7);
  host(true);
  EXPECT_EQ(cad::cadvertexx3d(&p3, 2), 0);
  EXPECT_EQ(cad::cadpolyvertexcount(&p3), 0);
  EXPECT_EQ(cad::cadlwpolyvertexcount(nullptr), 0);
}

TEST_F(cadentities, outlineangleandrectangles) {
  host(false);
  double x = 0, y = 0, a = 0;
  cad::cadentityangle(&outline({{5, 5}, {15, 5}, {15, 10}, {5, 10}}), x, y, a);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(a, 0);
  const double c = std::cos(3.14159265358979 / 6), s = std::sin(3.14159265358979 / 6);
  // A square of side 10 turned by 30 degrees, with corners near (0, 0), (8.66, 5), (3.66, 13.66)
  // and (-5, 8.66).
  entity& turned = outline({{0, 0}, {10 * c, 10 * s}, {10 * c - 10 * s, 10 * s + 10 * c}, {-10 * s, 10 * c}});
  cad::cadentityangle(&turned, x, y, a);
  EXPECT_NEAR(a, 30, 0.001);
  EXPECT_TRUE(cad::cadisrectangle(&turned));
  EXPECT_TRUE(cad::cadisrectangle(&outline({{10, 10}, {10, 0}, {0, 0}, {0, 10}})));
  // A rhombus: its four sides are 10 long but its corners are 60 and 120 degrees, so equal sides
  // are not enough.
  EXPECT_FALSE(cad::cadisrectangle(&outline({{0, 0}, {10, 0}, {15, 8.66}, {5, 8.66}})));
  EXPECT_FALSE(cad::cadisrectangle(&outline({{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}})));
  EXPECT_FALSE(cad::cadisrectangle(nullptr));
}

TEST_F(cadentities, planegeometry) {
  EXPECT_EQ(cad::pointlinedistance(3, 4, 0, 0, 0, 10), 3);
  EXPECT_EQ(cad::pointlinedistance(3, 4, 0, 2, 10, 2), 2);
  EXPECT_NEAR(cad::pointlinedistance(0, 2, 0, 0, 10, 10), std::sqrt(2.0), 1e-12);
  EXPECT_TRUE(cad::segmentsperpendicular(0, 0, 0, 5, 0, 0, 5, 0));
  EXPECT_TRUE(cad::segmentsperpendicular(0, 0, 0, 5, 1, 0, 1, 5));
  EXPECT_TRUE(cad::segmentsperpendicular(0, 0, 1, 1, 0, 0, 1, -1));
  EXPECT_FALSE(cad::segmentsperpendicular(0, 0, 1, 1, 0, 0, 1, -0.99));
  EXPECT_FALSE(cad::segmentsperpendicular(0, 0, 1, 1, 0, 0, 0, 5));
  double x = 0, y = 0;
  cad::pointalongline(0, 10, 0, 0, x, y, 3);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 7);
  // The distance is not held to the segment: 10 along a segment 5 long ends at twice its far
  // point, (6, 8).
  cad::pointalongline(0, 0, 3, 4, x, y, 10);
  EXPECT_NEAR(x, 6, 1e-12);
  EXPECT_NEAR(y, 8, 1e-12);
  double ax, ay, bx, by;
  // A positive distance shifts to the right of the direction of travel, here by (1, -1), whose
  // length is the square root of 2.
  cad::offsetsegment(0, 0, 10, 10, ax, ay, bx, by, std::sqrt(2.0));
  EXPECT_NEAR(ax, 1, 1e-9);
  EXPECT_NEAR(ay, -1, 1e-9);
  EXPECT_NEAR(bx, 11, 1e-9);
  EXPECT_NEAR(by, 9, 1e-9);
  double dx1, dy1, dx2, dy2;
  cad::columnplanoffsets(24, 144, 18, 0, 0, 0, 0, 24, 18, dx1, dy1, dx2, dy2);
  EXPECT_NEAR(dx1, 31.2, 1e-9);
  EXPECT_EQ(dy1, 120);
  EXPECT_NEAR(dx2, 31.2, 1e-9);
  EXPECT_EQ(dy2, 120);
  EXPECT_TRUE(cad::nearlyequal(1.0, 1.0000005));
  EXPECT_FALSE(cad::nearlyequal(1.0, 1.000002));
  // The limit itself is outside: a difference of exactly 0.5 fails a tolerance of 0.5.
  EXPECT_FALSE(cad::withintol(2, 2.5, 0.5));
  EXPECT_TRUE(cad::withintol(2, 2.4, 0.5));
}

TEST_F(cadentities, editsbyhandleonthedrawing) {
  entity& l = outline({{1, 0}, {2, 0}}, entitykind::line);
  // The blanks around the handle must not stop it from being found. The quarter turn takes (2, 0)
  // to (0, 2).
  cad::cadrotateentity(0, 0, 90, " " + l.handle + " ");
  EXPECT_NEAR(l.points[0].x, 0, 1e-5);
  EXPECT_NEAR(l.points[1].y, 2, 1e-5);
  cad::cadrotateentity(0, 0, 90, "FFFF");  // no such entity: nothing happens
  cad::cg.cadprefline49 = 1;
  cad::cadscaleentity(l.handle);
  EXPECT_NEAR(l.points[1].y, 2, 1e-5);
  // This preference is the scale factor. About the base (0, 0) from SetUp, a factor of 2 takes y
  // from 2 to 4.
  cad::cg.cadprefline49 = 2;
  cad::cadscaleentity(l.handle);
  EXPECT_NEAR(l.points[1].y, 4, 1e-5);
  cad::cadmoveentity(1, 1, &l);
  EXPECT_NEAR(l.points[0].x, 1, 1e-5);
  cad::cadmoveentity(1, 1, nullptr);
  store::barline plain, generated;
  generated.functiongroup = 3;
  EXPECT_FALSE(cad::isgeneratedline(plain));
  EXPECT_TRUE(cad::isgeneratedline(generated));
  EXPECT_EQ(cad::tickstocommas("A`B`C"), "A,B,C");
  std::int16_t v = 1;
  cad::cadblipmode(v, -1);
  // Cleared so that the 1 expected below can only come from the drawing.
  v = 0;
  cad::cadblipmode(v, 0);
  EXPECT_EQ(v, 1);
  doc->style("Standard")->height = 0;
  doc->style("Standard")->lastheight = 6;
  EXPECT_EQ(cad::cadcurrenttextheight(), 6);
}

}  // namespace

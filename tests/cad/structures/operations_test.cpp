// Lengths of entities and the points where two entities cross.
#include "cad/structures/operations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::cad::entity;
using platform::cad::entitykind;
using platform::cad::point;

entity line(double x1, double y1, double x2, double y2) {
  entity e;
  e.kind = entitykind::line;
  e.points = {{x1, y1, 0}, {x2, y2, 0}};
  return e;
}

entity rectangle(double w, double h) {
  entity e;
  e.kind = entitykind::lwpolyline;
  e.points = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  e.closed = true;
  return e;
}

entity circle(double x, double y, double r) {
  entity e;
  e.kind = entitykind::circle;
  e.points = {{x, y, 0}};
  e.radius = r;
  return e;
}

TEST(entityoperations, lengthsOfLinesPolylinesCirclesAndArcs) {
  EXPECT_DOUBLE_EQ(cad::entitylength(line(0, 0, 30, 40)), 50);
  EXPECT_DOUBLE_EQ(cad::entitylength(rectangle(100, 40)), 280);
  EXPECT_NEAR(cad::entitylength(circle(0, 0, 10)), 62.8318, 1e-4);
  entity arc = circle(0, 0, 10);
  arc.kind = entitykind::arc;
  arc.startangle = 0;
  arc.endangle = 3.14159265358979 / 2;
  EXPECT_NEAR(cad::entitylength(arc), 15.70796, 1e-4);
  // A half circle as a polyline segment with bulge 1.
  entity bent;
  bent.kind = entitykind::lwpolyline;
  bent.points = {{0, 0, 0}, {20, 0, 0}};
  bent.bulges = {1, 0};
  EXPECT_NEAR(cad::entitylength(bent), 31.4159, 1e-3);
  entity text;
  text.kind = entitykind::text;
  EXPECT_EQ(cad::entitylength(text), 0);
}

TEST(entityoperations, crossingsOfRunsWithOutlines) {
  const auto r = rectangle(100, 40);
  auto through = cad::intersectwith(line(50, -10, 50, 60), r, false);
  ASSERT_EQ(through.size(), 2u);
  EXPECT_DOUBLE_EQ(through[0].y, 0);
  EXPECT_DOUBLE_EQ(through[1].y, 40);
  // A run inside the outline reaches it only when extended.
  EXPECT_TRUE(cad::intersectwith(line(50, 10, 50, 30), r, false).empty());
  EXPECT_EQ(cad::intersectwith(line(50, 10, 50, 30), r, true).size(), 2u);
  // Parallel to a side: no crossing with it, the two ends with the others.
  EXPECT_EQ(cad::intersectwith(line(-10, 20, 110, 20), r, false).size(), 2u);
  const auto c = cad::intersectwith(line(-20, 0, 20, 0), circle(0, 0, 10), false);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(std::fabs(c[0].x), 10, 1e-9);
  EXPECT_EQ(cad::intersectwith(circle(0, 0, 10), circle(15, 0, 10), false).size(), 2u);
  EXPECT_TRUE(cad::intersectwith(circle(0, 0, 10), circle(50, 0, 10), false).empty());
  // A corner is one crossing, not two.
  EXPECT_EQ(cad::intersectwith(line(-10, -10, 10, 10), r, false).size(), 1u);
}

}  // namespace

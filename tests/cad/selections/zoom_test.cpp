// The working set of a callout, the zoom onto a callout or an area, and the side of a picked
// rectangle.
#include <cmath>

#include "cad/selections/selectionsfixture.h"

namespace {

using namespace cadtest;
using seltest::selections;

class zooms : public selections {
 protected:
  // The window the view was zoomed to: lower left x, y, width, height.
  static std::array<double, 4> zoomed() {
    const auto& w = platform::cad::app().zoomedwindow;
    if (!w) return {0, 0, 0, 0};
    return {w->min.x, w->min.y, w->max.x - w->min.x, w->max.y - w->min.y};
  }
  static void expectwindow(double x, double y, double w, double h, const std::string& what) {
    const auto z = zoomed();
    EXPECT_NEAR(z[0], x, 1e-9) << what;
    EXPECT_NEAR(z[1], y, 1e-9) << what;
    EXPECT_NEAR(z[2], w, 1e-9) << what;
    EXPECT_NEAR(z[3], h, 1e-9) << what;
  }
};

TEST_F(zooms, theSetHoldsTheLinkedEntitiesOfOneCallOrOfAll) {
  const std::string text1 = callouttext(1, 0, 0);
  const std::string bar1 = calloutbar(1, 0, 2, 10, 2);
  const std::string bar2 = calloutbar(2, 0, 4, 10, 4);
  link(bar2, 2, 0);             // named twice, held once
  link("FFFF", 2, 0);           // erased since: passed over
  link(addline(0, 9, 1, 9), 0, 0);  // no call number
  const std::string text2 = addline(0, 6, 10, 6);
  link(text2, 2, 1);            // flagged as text but a line: no text for a text-only set
  doc->selectionset("SX") = {"JUNK"};
  struct row {
    flag textonly;
    std::int32_t call;
    std::vector<std::string> set;
  };
  for (const row& r : {row{0, 1, {text1, bar1}}, row{0, 0, {text1, bar1, bar2, text2}}, row{-1, 0, {text1}},
                       row{-1, 2, {}}}) {
    const std::vector<std::string>* set = cad::getselectionset(r.textonly, r.call);
    ASSERT_EQ(set, &doc->selectionset("SX"));
    EXPECT_EQ(*set, r.set) << r.call << " " << r.textonly;
  }
}

// A callout 9 wide and 1 high grows more to the sides than one 2 by 1; the view holds for the
// preference's pause with the screen out of the way.
TEST_F(zooms, theViewTakesTheCalloutWithItsMargin) {
  cad::cg.cadprefline3 = 3;
  calloutbar(4, 0, 0, 9, 1);
  calloutbar(5, 20, 0, 22, 1);
  detailing::editinghooks.zoomcallout(4);
  expectwindow(-6.75, -0.75, 22.5, 2.5, "9 by 1");
  EXPECT_EQ(waits(), std::vector<double>{3});
  EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
  cad::zoomcallout(5, 0.5f);
  expectwindow(19.5, -0.25, 3, 1.5, "2 by 1");
  EXPECT_EQ(platform::cad::app().zoomcount, 2u);
}

TEST_F(zooms, nothingToShowOrZoomsSwitchedOff) {
  const std::string gone = calloutbar(4, 0, 0, 9, 1);
  calloutbar(5, 20, 0, 22, 1);
  // Preference line 27: not even the screen moves.
  cad::cg.cadprefline27 = -1;
  cad::zoomcallout(5, 2);
  cad::zoomcalloutbypts(0, 10, 10, 0, 2);
  cad::cg.cadprefline27 = 0;
  cad::zoomcallout(0, 2);
  EXPECT_TRUE(hidden.empty());
  // A callout whose entities were erased: the screen hides and comes back, the view stays.
  doc->erase(gone);
  cad::zoomcallout(4, 2);
  EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
  EXPECT_EQ(platform::cad::app().zoomcount, 0u);
  EXPECT_TRUE(waits().empty());
}

TEST_F(zooms, anAreaByItsCornersTakesTheSameMargin) {
  struct row {
    double x1, y1, x2, y2;  // upper left, lower right
    double left, bottom, width, height;
  };
  const row cases[] = {
      {0, 1, 4, 0, -2, -0.5, 8, 2},      // 4 by 1: each side out by half the extent
      {0, 5, 10, 5, -2.5, 5, 15, 0},     // no height: ratio 0, only the width grows
      {0, 1, 16, 0, -16, -1, 48, 3},     // 16 by 1 grows to three times
      {10, 20, 12, 18, 9.5, 17.5, 3, 3},  // square: one and a half times
  };
  for (const row& c : cases) {
    cad::zoomcalloutbypts(c.x1, c.y1, c.x2, c.y2, 1);
    expectwindow(c.left, c.bottom, c.width, c.height, std::to_string(c.x2));
  }
  EXPECT_EQ(waits().size(), 4u);
}

class rectangles : public selections {
 protected:
  std::string rect;
  void SetUp() override {
    selections::SetUp();
    rect = addpolyline({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}});
  }
};

TEST_F(rectangles, theSideNearestThePickAndTheLengths) {
  const std::string diamond = addpolyline({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}, {10, -10, 0}});
  struct row {
    std::string shape;
    double px, py;
    std::int32_t side;
    double length;
    flag rising;
  };
  const std::vector<row> cases = {
      {rect, 98, 20, 2, 40, 0},       // vertical: not 0 to 89 degrees
      {rect, 50, 1, 1, 100, -1},      // horizontal
      {rect, 50, 20, 1, 100, -1},     // as near sides 1 and 3: the first
      {rect, 5, 20, 4, 40, 0},
      {diamond, 6, 5, 1, std::hypot(10, 10), -1},   // rising from left to right
      {diamond, 16, 5, 2, std::hypot(10, 10), 0},   // descending
  };
  for (const row& c : cases) {
    std::int32_t side = 0;
    double side1 = 0, side2 = 0, length = 0;
    flag rising = 7;
    cad::rectanglepickedindex(side, doc->byhandle(c.shape), c.px, c.py, side1, side2, length, rising);
    EXPECT_EQ(side, c.side) << c.px << "," << c.py;
    EXPECT_NEAR(length, c.length, 1e-9) << c.px << "," << c.py;
    EXPECT_EQ(rising, c.rising) << c.px << "," << c.py;
    if (c.shape == rect) {
      EXPECT_EQ(side1, 100);
      EXPECT_EQ(side2, 40);
    }
  }
}

TEST_F(rectangles, otherShapesLeaveTheOutputsAsTheyWere) {
  const std::string five = addpolyline({{0, 0, 0}, {100, 0, 0}, {100, 40, 0}, {0, 40, 0}, {0, 0, 0}});
  const std::string circle = addcircle(0, 0, 5);
  for (const std::string& h : {five, circle}) {
    std::int32_t side = -3;
    double side1 = 1, side2 = 2, length = 3;
    flag rising = 5;
    cad::rectanglepickedindex(side, doc->byhandle(h), 50, 1, side1, side2, length, rising);
    EXPECT_EQ(side, -3);
    EXPECT_EQ(side1, 1);
    EXPECT_EQ(side2, 2);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(rising, 5);
  }
}

// The function input grid asks through its seam with the engine's view of the picked entity: a
// rectangle answers, a four-sided shape without right angles does not.
TEST_F(rectangles, theFunctionGridMeasuresAPickedRectangle) {
  const std::string skew = addpolyline({{0, 0, 0}, {100, 0, 0}, {120, 40, 0}, {20, 40, 0}});
  double side1 = 0, side2 = 0, nearest = 0;
  bool rising = true;
  detailing::cadentity picked;
  picked.handle = rect;
  picked.kind = detailing::entitykind::lwpolyline;
  ASSERT_TRUE(detailing::functiongridhooks.rectanglepickedindex(picked, 98, 20, side1, side2, nearest, rising));
  EXPECT_EQ(side1, 100);
  EXPECT_EQ(side2, 40);
  EXPECT_EQ(nearest, 40);
  EXPECT_FALSE(rising);
  picked.handle = skew;
  EXPECT_FALSE(detailing::functiongridhooks.rectanglepickedindex(picked, 98, 20, side1, side2, nearest, rising));
}

}  // namespace

// Structure markers (a linked circle with a label or strokes) and dashed lines.
#include "cadtextfixture.h"

#include <cmath>

#include "cad/drawing/cadmarker.h"

namespace {

using namespace cadtest;

// Checks structure markers, dashed lines and lapped bar runs by counting and measuring the
// entities they leave in the drawing. A marker is a linked circle with either a label or, when the
// label is blank, strokes across it. Tests sort the entities by kind with ofkind and compare
// places, sizes, layers and links. Several tests replace the application between cases, so that
// the counts cover one marker, and must then fetch doc again.
class cadmarker : public cadprims {
 protected:
  std::vector<entity*> ofkind(entitykind k) {
    std::vector<entity*> out;
    for (entity* e : all())
      if (e->kind == k) out.push_back(e);
    return out;
  }
};

TEST_F(cadmarker, labelledmarkers) {
  struct row {
    double mode;
    flag keep;
    double radius, cy, textheight;
  };
  // The size of 2 gives a radius of 1. Without keep the circle moves up by 0.8, except in mode -1,
  // which has a radius of 8 and no shift. The text height is 0.75 of the radius: 0.75 or 6.
  const row rows[] = {{0, -1, 1, 10, 0.75}, {0, 0, 1, 10.8, 0.75}, {-1, 0, 8, 10, 6}};
  for (const row& r : rows) {
    platform::cad::resetapp();
    doc = platform::cad::app().add("M.dxf").get();
    cad::cadstructurelabel(r.mode, "T1", 0, 4, 10, 10, 2, 0, 0, r.keep, -1);
    const auto circles = ofkind(entitykind::circle);
    const auto texts = ofkind(entitykind::text);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0]->radius, r.radius);
    near(circles[0]->points[0], 10, r.cy);
    EXPECT_DOUBLE_EQ(texts[0]->height, r.textheight);
    near(texts[0]->points[0], 10 - 0.3 * r.textheight, r.cy - 0.5 * r.textheight);
    EXPECT_EQ(links(circles[0]), std::vector<std::string>{"4"});
    EXPECT_EQ(links(texts[0]), std::vector<std::string>{"4"});
    EXPECT_TRUE(ofkind(entitykind::lwpolyline).empty());
  }
  // The circle is linked before its label, so record 1 is the first row's circle and record 2 its
  // text.
  EXPECT_EQ(cad::ca.calloutlinks[1].textflag, -1);  // the circle takes the flag, the text never
  EXPECT_EQ(cad::ca.calloutlinks[2].textflag, 0);
  // This is still the last row's drawing: with a height of 6, the text starts 0.3 * 6 = 1.8 to the
  // left and 0.5 * 6 = 3 below the centre.
  near(ofkind(entitykind::text)[0]->points[0], 10 - 1.8, 10 - 3);
}

TEST_F(cadmarker, scaledwiththestructure) {
  cad::cg.cadprefline49 = 2;
  cad::cadscalebasex = 0;
  cad::cadscalebasey = 0;
  // The factor of 2 about the base (0, 0) acts on place and size alike: centre 10 to 20, radius 1
  // to 2, text height 0.75 to 1.5.
  cad::cadstructurelabel(cad::markerscaled, "B", 0, 1, 10, 10, 2, 0, 0, -1, 0);
  EXPECT_DOUBLE_EQ(ofkind(entitykind::circle)[0]->radius, 2);
  near(ofkind(entitykind::circle)[0]->points[0], 20, 20);
  EXPECT_DOUBLE_EQ(ofkind(entitykind::text)[0]->height, 1.5);
  cad::cg.cadprefline49 = 1;
  cad::cadstructurelabel(cad::markerscaled, "B", 0, 1, 10, 10, 2, 0, 0, -1, 0);
  // The first circle is still in the drawing, so the second one is at index 1.
  EXPECT_DOUBLE_EQ(ofkind(entitykind::circle)[1]->radius, 1);
}

TEST_F(cadmarker, strokesandturns) {
  cad::cg.cadlayer3 = "REBAR";
  struct row {
    double strokes;
    std::size_t count;
  };
  // Code 0 draws both strokes, 1 the upright one and 2 the level one; -1 and 3 draw none.
  for (const row r : {row{0, 2}, row{1, 1}, row{2, 1}, row{-1, 0}, row{3, 0}}) {
    platform::cad::resetapp();
    doc = platform::cad::app().add("M.dxf").get();
    cad::cadstructurelabel(0, "", r.strokes, 9, 5, 5, 2, 0, 0, -1, 0);
    const auto strokes = ofkind(entitykind::lwpolyline);
    ASSERT_EQ(strokes.size(), r.count) << r.strokes;
    for (entity* s : strokes) {
      EXPECT_EQ(s->layer, "REBAR");
      EXPECT_EQ(links(s), std::vector<std::string>{"9"});
      // A stroke spans the full circle, so its length is the diameter of 2.
      EXPECT_DOUBLE_EQ(std::hypot(s->points[1].x - s->points[0].x, s->points[1].y - s->points[0].y), 2);
      EXPECT_EQ(s->startwidths, (std::vector<double>{0.25, 0.25}));
    }
    if (r.strokes == 1) {
      near(strokes[0]->points[0], 5, 4);
      near(strokes[0]->points[1], 5, 6);
    }
  }
  // Turned by 90 degrees about its centre: the circle stays, the strokes swap.
  platform::cad::resetapp();
  doc = platform::cad::app().add("M.dxf").get();
  // Stroke code 2 runs from (4, 5) to (6, 5); a quarter turn about (5, 5) stands it upright at x
  // 5. The circle's centre is the pivot and does not move.
  cad::cadstructurelabelcircle(0, "", 2, 9, 5, 5, 2, 0, 0, -1, 0, 5, 5, 90);
  near(ofkind(entitykind::circle)[0]->points[0], 5, 5, 1e-5);
  const entity* s = ofkind(entitykind::lwpolyline)[0];
  EXPECT_NEAR(s->points[0].x, 5, 1e-5);
  EXPECT_NEAR(std::fabs(s->points[1].y - s->points[0].y), 2, 1e-5);
  cad::cadstructurelabelcircle(0, "X", 0, 9, 5, 5, 2, 0, 0, -1, 0, 5, 5, 90);
  EXPECT_EQ(ofkind(entitykind::text)[0]->rotation, 0);  // the label stays upright
}

TEST_F(cadmarker, dashedlines) {
  cad::cg.cadlayer1 = "CONCRETE";
  flag ok = 0;
  // The count is of division points, not of dashes. 20 points make 19 steps of 1, and every second
  // step is drawn from the start, which gives 10 dashes, the last from 18 to 19.
  cad::caddrawdashedline(0, 0, 19, 0, ok, 5, 3, -1, 20);
  EXPECT_EQ(ok, -1);
  const auto pieces = ofkind(entitykind::line);
  ASSERT_EQ(pieces.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    near(pieces[k]->points[0], 2.0 * k, 0);
    near(pieces[k]->points[1], 2.0 * k + 1, 0);
    EXPECT_EQ(pieces[k]->layer, "CONCRETE");
  }
  EXPECT_EQ(cad::ca.calloutlinks.back().textflag, 0);
  // Three points make two steps of 1: one dash and one gap, so the line stops at 1.
  cad::caddrawdashedline(0, 0, 2, 0, ok, 0, 3, 0, 3);
  EXPECT_EQ(ofkind(entitykind::line).size(), 11u);
  near(last()->points[1], 1, 0);
  // One point leaves no step to divide the length by, so counts below 2 draw nothing.
  for (std::int32_t count : {1, 0, -3}) cad::caddrawdashedline(0, 0, 2, 0, ok, 0, 3, 0, count);
  EXPECT_EQ(ofkind(entitykind::line).size(), 11u);
}

TEST_F(cadmarker, barrunpieces) {
  std::int32_t ref = 0;
  // Three pieces of 10 lapped 2 along x, the last 5 long; the second shifted by 1.5 widths.
  cad::caddrawbarrun(0, 0, 0, 0, 0, 0, 0, 7, 1, 0, 0, 100, 0, 0, 10, 2, 2, 5, 0, 1, 0, ref, 0, 0);
  // A lap of 2 on pieces of 10 puts the starts 8 apart, at 0, 8 and 16; the last piece ends at 16
  // + 5 = 21.
  const auto pieces = ofkind(entitykind::lwpolyline);
  ASSERT_EQ(pieces.size(), 3u);
  near(pieces[0]->points[0], 0, 0);
  near(pieces[0]->points[1], 10, 0);
  near(pieces[1]->points[0], 8, 1.5);
  near(pieces[1]->points[1], 18, 1.5);
  near(pieces[2]->points[0], 16, 0);
  near(pieces[2]->points[1], 21, 0);
  cad::caddrawbarrun(0, 0, 0, 0, 0, 0, 0, 7, 1, 0, 0, 100, 0, 0, 10, 2, 2, 5, 0, 1, 0, ref, -1, 0);
  EXPECT_EQ(ofkind(entitykind::lwpolyline).size(), 3u);  // nodraw
}

TEST_F(cadmarker, markerssurviveasaveandanopen) {
  cad::cg.cadlayer3 = "REBAR";
  cad::cadstructurelabel(0, "", 0, 9, 5, 5, 2, 0, 0, -1, -1);
  platform::cad::document back;
  const std::string report = saveandopen(back);
  // With a blank label and stroke code 0, the marker is a circle and two strokes, and each has to
  // come back with its layer and link.
  EXPECT_EQ(back.count(), 3u);
  for (const std::string& h : doc->order()) EXPECT_NE(report.find(h + " REBAR ['9']"), std::string::npos) << report;
}

}  // namespace

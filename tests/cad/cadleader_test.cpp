// Leaders squared and linked to their callout, and bar labels placed beside their segment.
#include "cadtextfixture.h"

#include <cmath>

#include "cad/drawing/cadleader.h"

namespace {

using namespace cadtest;

// Checks how leaders are squared, drawn and linked to a callout, and where bar labels are placed,
// sized or collected for later. Leader tests pass a point list and then look at the entity, the
// link table and the list itself, which squaring changes in place. Label tests go through label
// for drawn text, and call cadmarklabeltext directly where the collected records or the returned
// text and handle matter. Preferences and collected labels are global, so later steps in a test
// still see what earlier ones set.
class cadleader : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    doc->style("Standard")->height = 1;  // the label height's base
  }
  // A label with the given flags; returns the drawn text or nullptr.
  entity* label(double x1, double y1, double x2, double y2, std::string text, double gap, double width,
                bool along = true, flag range = 0, std::int32_t count = 0) {
    std::int16_t f = 0;
    std::string handle = "x";
    // The count tells a new label from an older entity, which last() would otherwise return when
    // nothing was drawn.
    const std::size_t before = doc->count();
    cad::cadmarklabeltext(0, range, x1, y1, x2, y2, text, f, 0, false, along, gap, width, 0, handle, count, 0, 0, 0, 0);
    return doc->count() > before ? last() : nullptr;
  }
};

TEST_F(cadleader, pointsaresquaredunlesskept) {
  cad::cg.cadlayer2 = "CALLOUTS";
  // Element 0 is a filler, as points count from 1. That is why the leader has 5 points and its
  // points[1] is pts[2].
  cad::leaderpoints pts = {{}, {0, 0, 0}, {10, 1, 0}, {10, 20, 0}, {12, 30, 0}, {20, 36, 0}};
  // Each angle is taken from the point before it as already squared. The last leg runs from (10,
  // 30) to (20, 36), which gives 31 degrees; from the unsquared (12, 30) it would be about 37.
  cad::cadaddleader(pts, 7, -1, 0.5, 0, 2);
  near(pts[2], 10, 0);
  near(pts[3], 10, 20);
  near(pts[4], 10, 30);  // 78.7 degrees: plumb
  near(pts[5], 20, 36);  // 31 degrees: left
  entity* l = last();
  ASSERT_EQ(l->kind, entitykind::leader);
  EXPECT_EQ(l->points.size(), 5u);
  near(l->points[1], 10, 0);
  EXPECT_EQ(l->layer, "CALLOUTS");
  EXPECT_EQ(l->arrowsize, 0.5);
  EXPECT_EQ(l->leadertype, 2);
  EXPECT_EQ(links(l), std::vector<std::string>{"7"});
  EXPECT_EQ(cad::ca.calloutlinks.back().textflag, -1);

  cad::leaderpoints kept = {{}, {0, 0, 0}, {10, 1, 0}};
  // The -1 in the fifth argument keeps the points as given, so the slight slope to (10, 1)
  // survives.
  cad::cadaddleader(kept, 8, 0, 0, -1, 2);
  near(kept[2], 10, 1);
  near(last()->points[1], 10, 1);
  EXPECT_EQ(last()->arrowsize, 0);
}

TEST_F(cadleader, arrowsizeandpathbyapplicationandpreference) {
  doc->setvariable("DIMASZ", 0.18);
  cad::leaderpoints pts = {{}, {0, 0, 0}, {5, 5, 0}};
  entity* l = nullptr;
  cad::cg.cadprefline60 = -1;
  cad::cadleaderdraw(pts, l, 0.5, -1, 2);
  // The drawing's DIMASZ of 0.18 wins over the 0.5 passed in, because the preference above is set.
  EXPECT_DOUBLE_EQ(l->arrowsize, 0.18);
  host(false);
  cad::cg.cadprefline129 = -1;
  cad::cadleaderdraw(pts, l, 0.5, -1, 2);
  EXPECT_DOUBLE_EQ(l->arrowsize, 0.18);
  // The type passed was 2; the preference set for this application turns it into 3.
  EXPECT_EQ(l->leadertype, 3);
  // A DIMASZ of zero is not taken as a size, so the 0.5 passed in is used.
  doc->setvariable("DIMASZ", 0.0);
  cad::cadleaderdraw(pts, l, 0.5, -1, 2);
  EXPECT_DOUBLE_EQ(l->arrowsize, 0.5);
  // Kept as text because the leader is looked up again in another document after the save.
  const std::string h = l->handle;
  cad::cadaddleader(pts, 3, 0, 0, -1, 2);
  platform::cad::document back;
  const std::string report = saveandopen(back);
  EXPECT_NE(report.find("LEADER " + last()->handle + " 0 ['3']"), std::string::npos) << report;
  const entity* b = back.byhandle(h);
  ASSERT_NE(b, nullptr);
  EXPECT_DOUBLE_EQ(b->arrowsize, 0.5);
  EXPECT_EQ(b->leadertype, 3);
  EXPECT_EQ(b->points.size(), 2u);
  // Drawing a leader by itself adds no link; the callout number comes from cadaddleader.
  EXPECT_TRUE(b->xdata.empty());
}

TEST_F(cadleader, labelsbesidetheirsegment) {
  entity* t = label(0, 0, 10, 0, "A1B2", 0, 0.5);
  ASSERT_NE(t, nullptr);
  // The text is centred by an estimated width of half its height per letter: 5 - 4 * 0.5 = 3. The
  // 0.5 above the line is the width passed in.
  near(t->points[0], 3, 0.5);
  EXPECT_DOUBLE_EQ(t->height, 1);
  EXPECT_EQ(t->rotation, 0);
  t = label(2, 0, 2, 10, "AB", 0, 0.5);
  near(t->points[0], 2 - 0.5, 4);
  EXPECT_NEAR(t->rotation, 3.14159 / 2, 1e-12);
  t = label(0, 0, 10, 10, "AB", 0, 0.5);
  // On a sloping segment the label starts at the midpoint, (5, 5), raised by 0.5, with no shift
  // for its length.
  near(t->points[0], 5, 5.5);
  EXPECT_NEAR(t->rotation, std::atan(1.0), 1e-12);
  // With along off, the label stands at the segment's first point without a turn.
  t = label(4, 4, 10, 10, "AB", 0, 0.5, false);
  near(t->points[0], 4, 4);
  EXPECT_EQ(t->rotation, 0);
  EXPECT_EQ(t->layer, "0");
  EXPECT_TRUE(links(t).empty());
  EXPECT_EQ(label(0, 0, 10, 0, "  ", 0, 0.5), nullptr);
}

TEST_F(cadleader, thegaprulesizesthelabel) {
  cad::cg.cadprefline14 = 2;
  entity* t = label(0, 0, 10, 0, "AB", 0, 0.5);
  EXPECT_DOUBLE_EQ(t->height, 0.5);  // gap 0: half height
  t = label(0, 0, 10, 0, "AB", 1.0, 0.5);
  EXPECT_DOUBLE_EQ(t->height, 0.4);
  near(t->points[0], 5 - 0.4, 0.25 + 0.05);
  cad::cg.cadprefline43 = 2;  // a fixed factor wins
  EXPECT_DOUBLE_EQ(label(0, 0, 10, 0, "AB", 1.0, 0.5)->height, 2);
  // The fixed factor must be cleared, or it would also size the range labels below.
  cad::cg.cadprefline43 = 0;
  // Range labels with quantity placement: beside the midpoint.
  cad::cg.cadprefline14 = 1;
  cad::cg.cadprefline15 = 1;
  cad::cg.cadprefline119 = "Y";
  t = label(0, 0, 10, 0, "ABCD", 0, 0.5, true, -1, 3);
  near(t->points[0], 7, 0.5);
  // Labels off: nothing drawn or collected, the handle still cleared.
  cad::cg.cadprefline38 = -1;
  std::string text = "A", handle = "old";
  std::int16_t f = 0;
  cad::cadmarklabeltext(-1, -1, 0, 0, 1, 0, text, f, 1, false, true, 0, 0, 0, handle, 0, 0, 0, 0, 0);
  EXPECT_EQ(handle, "");
  EXPECT_EQ(cad::ranglabelcount, 0);
}

TEST_F(cadleader, rangelabelsarecollected) {
  cad::cg.pendingrangecount = 4;
  std::string text = "", handle = "old";
  std::int16_t f = 3;
  const double y2 = 0;
  // The first flag asks for collecting instead of drawing, and the index 6.6 is rounded to callout
  // 7.
  cad::cadmarklabeltext(-1, -1, 0, 0, 10, y2, text, f, 6.6, true, true, 2, 0.5, 0, handle, 0, 0, 9.5, 1, 0);
  EXPECT_EQ(text, "Mk402-02");
  EXPECT_EQ(doc->count(), 0u);
  ASSERT_EQ(cad::ranglabelcount, 1);
  // Records count from 1, so two collected labels make a list of three.
  const cad::ranglabelrecord& r = cad::ranglabels[1];
  EXPECT_EQ(r.x2, 10);
  EXPECT_EQ(r.flag, 3);
  EXPECT_EQ(r.calloutindex, 7);
  EXPECT_TRUE(r.kept);
  EXPECT_EQ(r.gap, 2);
  EXPECT_EQ(r.barcount, 4);
  EXPECT_EQ(r.extracount, 0);  // written only for more than one, or with the flag
  cad::cadmarklabeltext(-1, -1, 0, 0, 10, y2, text, f, 1, false, true, 2, 0.5, 0, handle, 0, 0, 9.5, 2, 0);
  EXPECT_EQ(cad::ranglabels.size(), 3u);
  EXPECT_EQ(cad::ranglabels[2].extracount, 2);
  EXPECT_EQ(cad::ranglabels[2].extravalue, 9.5);
  // Drawing mode with skip set draws nothing.
  text = "A";
  cad::cadmarklabeltext(0, -1, 0, 0, 10, y2, text, f, 1, false, true, 2, 0.5, 0, handle, 0, -1, 0, 0, 0);
  EXPECT_EQ(doc->count(), 0u);
}

}  // namespace

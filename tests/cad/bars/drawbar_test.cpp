// Bars drawn to scale, worked by hand: the polyline through the legs, the label, the callout's
// record, the plan view's markers, the 3-D bar, and the spiral that cannot be drawn.
#include <cmath>

#include "cad/bars/barsfixture.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/companion.h"
#include "core/mathconst.h"

namespace {

using namespace barstest;

void points(const entity* e, std::initializer_list<point> expected, double tol = 1e-3) {
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->points.size(), expected.size());
  std::size_t i = 0;
  for (const point& p : expected) {
    EXPECT_NEAR(e->points[i].x, p.x, tol) << "point " << i + 1;
    EXPECT_NEAR(e->points[i].y, p.y, tol) << "point " << i + 1;
    EXPECT_NEAR(e->points[i].z, p.z, tol) << "point " << i + 1;
    ++i;
  }
}

cad::drawbaroptions plain() { return {}; }
cad::drawbaroptions ascallout() {
  cad::drawbaroptions o;
  o.callout = o.link = -1;
  o.askview = true;
  return o;
}

TEST_F(bars, aStraightBarIsDrawnAtItsTagLengthWithItsLabelOverIt) {
  auto l = line("", "5", {}, 240);  // 5 feet of #5
  entity* e = draw(l, plain());
  points(e, {{0, 0, 0}, {1524 * 0.03937, 0, 0}});
  EXPECT_EQ(e->kind, entitykind::polyline);
  const auto texts = ofkind(entitykind::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "#5 x 5-00");
  EXPECT_NEAR(texts[0]->points[0].y, 1, 1e-9);  // half the text height (0.5 x 4) over the bar
  EXPECT_TRUE(links(texts[0]).empty());          // not the callout: not linked
  EXPECT_TRUE(links(e).empty());
}

TEST_F(bars, aHookedBarGetsItsRoundedBendAndLosesTheBarDiameterOffItsLeg) {
  imperial(false);
  cad::cg.cadprefline101 = -1;  // rounded bends
  auto l = line("2", "16", {{'A', 300}, {'B', 600}});
  entity* e = draw(l, plain());
  // Down 259 (type 2 starts at 270 degrees), a chord of 59 at 315 degrees drawn as a 45-degree
  // arc, then 600 - 41 - 16 along +x.
  auto leg = [](const point& p, double length, double degrees) {
    const double r = degrees * core::pi / 180;  // the program's pi, as every drawn angle uses it
    return point{p.x + length * std::cos(r), p.y + length * std::sin(r), 0};
  };
  const point p2 = leg({0, 0, 0}, 259, 270), p3 = leg(p2, 59, 315), p4 = leg(p3, 543, 360);
  points(e, {{0, 0, 0}, p2, p3, p4}, 1e-9);
  near(p3, 41.719, -300.719, 1e-3);
  ASSERT_EQ(e->bulges.size(), 4u);
  EXPECT_NEAR(e->bulges[0], 0, 1e-12);
  EXPECT_NEAR(e->bulges[1], std::tan(45 * core::pi / 180 / 4), 1e-9);
  EXPECT_NEAR(e->bulges[2], 0, 1e-12);
}

TEST_F(bars, aStirrupIsDrawnLegByLegFromItsStartDirection) {
  // T2 starts upwards from A; its B leg loses the bar diameter (16 mm).
  auto l = line("T2", "5", {{'A', 48}, {'B', 24}, {'C', 48}, {'D', 24}, {'E', 12}, {'G', 12}});
  cad::drawbaroptions o;
  o.nolabel = -1;
  entity* e = draw(l, o);
  const double a = 305 * 0.03937, b = 136 * 0.03937, d = 152 * 0.03937, g = 76 * 0.03937;
  points(e, {{0, 0, 0}, {0, a, 0}, {-b, a, 0}, {-b, 0, 0}, {d - b, 0, 0}, {d - b, g, 0}, {d - b - g, g, 0}});
  EXPECT_EQ(doc->count(), 1u);  // no label
}

TEST_F(bars, aBarBentOutOfItsPlaneIsDrawnThroughItsPointsAndTurned) {
  auto l = line("2A", "5", {{'A', 48}, {'B', 96}, {'G', 48}});
  entity* e = draw(l, plain(), 10, 20, 10, 30);  // aligned upwards: turned by 90 degrees
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, entitykind::polyline3d);
  const double a = 305 * 0.03937, b = 610 * 0.03937;
  points(e, {{10, 20, 0}, {10 + a, 20, 0}, {10 + a, 20 + b, 0}, {10 + a, 20 + b, a}});
}

TEST_F(bars, theCalloutsLabelIsLinkedAndRecordedAsADrawnBar) {
  auto l = line("", "4", {}, 288);
  l.qty = 8;
  l.callno = 3;
  l.ep = "";
  entity* e = draw(l, [] {
    auto o = ascallout();
    o.askview = false;
    return o;
  }(), 5, 6, 15, 6);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(links(e), (std::vector<std::string>{"3"}));
  const auto texts = ofkind(entitykind::text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "8-#4x6-00");
  EXPECT_EQ(links(texts[0]), (std::vector<std::string>{"3"}));
  EXPECT_EQ(core::trimvariant(l.cadentityhandle), texts[0]->handle);
  EXPECT_NE(l.calloutondrawing, 0);
  ASSERT_GE(cad::ca.callouts.size(), 4u);
  const auto& r = cad::ca.callouts[3];
  EXPECT_EQ(r.calloutformat, 11);
  EXPECT_EQ(r.placex, 5);
  EXPECT_EQ(r.placey, 6);
  EXPECT_EQ(r.rotation, 0);
  EXPECT_EQ(r.drawstate, 0);
  EXPECT_EQ(cad::cs.calloutformat, 0);  // the drawn-bar format only while recording
  platform::cad::document back;
  const std::string audit = saveandopen(back);
  EXPECT_NE(audit.find("TEXT " + texts[0]->handle), std::string::npos) << audit;
}

// A label wider than the leg it names stands where no leg of its bar runs through it: a U of
// 2-00 between two legs, in feet and inches and in millimetres.
TEST_F(bars, aLabelWiderThanItsLegIsClearOfTheBarsLegs) {
  for (const bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "metric" : "imperial");
    for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
    imperial(!metric);
    detailing::dg.dwgsettings[1] = metric ? "300" : "4";
    const std::int32_t foot = metric ? 300 : 48;
    auto l = line("17", metric ? "16" : "5", {{'B', 2 * foot}, {'C', 4 * foot}, {'D', foot}});
    l.qty = 4;
    l.mark = core::padright("501", 8);
    l.callno = 2;
    entity* e = draw(l, [] {
      auto o = ascallout();
      o.askview = false;
      return o;
    }());
    ASSERT_NE(e, nullptr);
    const auto texts = ofkind(entitykind::text);
    ASSERT_EQ(texts.size(), 1u);
    const auto box = doc->boundingbox(*texts[0]);
    ASSERT_TRUE(box);
    for (std::size_t i = 0; i + 1 < e->points.size(); ++i) {
      const point &p = e->points[i], &q = e->points[i + 1];
      const bool through = std::max(p.x, q.x) > box->min.x && std::min(p.x, q.x) < box->max.x &&
                           std::max(p.y, q.y) > box->min.y && std::min(p.y, q.y) < box->max.y;
      EXPECT_FALSE(through) << "leg " << i + 1 << " runs through " << texts[0]->text;
    }
  }
}

TEST_F(bars, theLabelsForms) {
  struct row {
    const char* name;
    bool callout;
    const char* mark;
    std::int32_t times;
    const char* rel;
    flag line75, line83, line107, line108;
    const char* expected;
  };
  const row rows[] = {
      {"callout", true, "", 0, "", 0, 0, 0, 0, "8-#4x6-00"},
      {"times first", true, "", 3, "", 0, 0, 0, -1, "3x8-#4x6-00"},
      {"REL label first", true, "", 3, "R2", 0, 0, -1, -1, "(R2) 3x8-#4x6-00"},
      {"REL label off", true, "", 3, "R2", 0, 0, 0, -1, "3x8-#4x6-00"},
      {"mark", true, "5A1", 0, "", -1, 0, 0, 0, "8-#4 MK5A1"},
      {"mark, prefix with blank", true, "5A1", 0, "", 0, 0, 0, 0, "8-#4 MK 5A1"},
      {"plain drawing", false, "", 0, "", 0, 0, 0, 0, "#4 x 6-00"},
      {"plain drawing, quantity form", false, "", 0, "", 0, -1, 0, 0, "8-#4x6-00"},
      {"plain drawing, mark", false, "5A1", 0, "", -1, 0, 0, 0, "MK5A1"},
  };
  for (const row& r : rows) {
    auto l = line("", "4", {}, 288);
    l.qty = 8;
    l.mark = r.mark;
    l.times = r.times;
    l.detlabel = r.rel;
    cad::cg.cadprefline75 = r.line75;
    cad::cg.cadprefline83 = r.line83;
    cad::cg.cadprefline107 = r.line107;
    cad::cg.cadprefline108 = r.line108;
    EXPECT_EQ(cad::drawnbarlabel(l, r.callout), r.expected) << r.name;
  }
  auto l = line("", "4", {}, 288);
  l.qty = 8;
  l.comment = "TOP";
  EXPECT_EQ(cad::drawnbarlabel(l, true), "8-#4x6-00 TOP");
}

TEST_F(bars, aBarAlignedPastAHalfTurnHasItsLabelTurnedBackUpright) {
  auto l = line("", "5", {}, 240);
  const double a = 190 * core::pi / 180;
  draw(l, plain(), 0, 0, std::cos(a), std::sin(a));
  const auto texts = ofkind(entitykind::text);
  ASSERT_EQ(texts.size(), 1u);
  // 190 degrees with the bar about its insertion point, then 180 about its own middle.
  const double angle = cad::lineangledegrees(0, 0, std::cos(a), std::sin(a));
  EXPECT_NEAR(angle, 190, 1e-3);
  EXPECT_NEAR(texts[0]->rotation, (angle + 180) * core::pi / 180, 1e-9);
  EXPECT_LT(texts[0]->points[0].x, 0);  // it stays over the bar, which runs to the left
}

TEST_F(bars, aPlanViewShowsTheBarItsPlanLengthLongWithItsHookMarkers) {
  // Type 8: 610 mm in plan, its first hook up, its second down.
  auto l = line("8", "5", {{'A', 48}, {'B', 96}, {'G', 48}});
  l.callno = 2;
  dialogs->expectinput("PLAN VIEW, showing first hook as +, enter either + or 1", "+");
  entity* e = draw(l, ascallout());
  // Half a bar diameter off at each end (594 mm); the bar starts 0.95 diameters in.
  points(e, {{0.95 * 0.625, 0, 0}, {594 * 0.03937, 0, 0}});
  const auto circles = ofkind(entitykind::circle);
  ASSERT_EQ(circles.size(), 2u);
  near(circles[0]->points[0], 0.3125, 0);
  near(circles[1]->points[0], 594 * 0.03937 + 0.45 * 0.625, 0);
  EXPECT_EQ(links(circles[0]), (std::vector<std::string>{"2"}));
  // The hook up in view 1 is a cross (two strokes), the one down a single stroke.
  auto strokesat = [&](double x) {
    int n = 0;
    for (entity* s : ofkind(entitykind::lwpolyline))
      if (std::fabs((s->points.front().x + s->points.back().x) / 2 - x) < 1e-6) ++n;
    return n;
  };
  EXPECT_EQ(strokesat(0.3125), 2);
  EXPECT_EQ(strokesat(594 * 0.03937 + 0.45 * 0.625), 1);
  EXPECT_EQ(cad::ca.callouts[2].drawstate, cad::viewplanplus);
}

TEST_F(bars, planPathsByType) {
  imperial(false);
  auto l = line("", "16", {{'A', 100}, {'B', 200}, {'C', 300}, {'D', 400}, {'E', 500}, {'F', 600}, {'G', 700}});
  auto plan = [&](const char* type, std::int16_t view, std::int32_t q, std::int32_t r) {
    l.typ = type;
    return cad::planviewpath(view, type, l, 1000, q, r, "x0@", 0, 0, 0, 0, false);
  };
  // A hook at the second end only: a full bar diameter off, no offset.
  cad::planview pv = plan("17", cad::viewplanplus, 0, 1);
  EXPECT_EQ(pv.path, "A009840000@");
  EXPECT_EQ(pv.offset, 0);
  EXPECT_EQ(pv.m2, 0);
  // Both ends: half a diameter off each, the line starting 0.95 diameters in.
  pv = plan("17", cad::viewplanminus, 1, 1);
  EXPECT_EQ(pv.path, "A009840000@");
  EXPECT_NEAR(pv.offset, 0.95 * 16, 1e-12);
  EXPECT_EQ(pv.m1, 1);
  // The special types get their own plan paths (the plan length is not shortened for them).
  EXPECT_EQ(plan("2D", cad::viewplanplus, 0, 0).path, "B010002701@C003000901@D004000000@");
  EXPECT_EQ(plan("2E", cad::viewplanminus, 0, 0).path, "B010002701@C003000901@D004000000@");
  EXPECT_EQ(plan("6C", cad::viewplanplus, 0, 0).path, "B001000901@D010000901@G007000000@");
  EXPECT_EQ(plan("25", cad::viewplanplus, 0, 0).path,  // K of 0: the turns are 0 and 180
            "B002000001@C003001801@D004001802@E005000002@F006000000@");
  EXPECT_EQ(plan("2E", cad::viewplanminus, 1, 0).m1, 1);  // a special type: by the view alone
}

TEST_F(bars, theViewQuestionOffersOnlyTheViewsTheBarHas) {
  // Type 3 has no plan length: "1" keeps the section view.
  auto l = line("3", "5", {{'A', 48}, {'B', 96}, {'C', 48}, {'D', 48}, {'G', 48}});
  l.callno = 1;
  dialogs->expectinput("SECTION VIEW, press ENTER or click OKAY\r\n\r\n\r\n3D VIEW, enter either * or 3\r\n\r\n", "1");
  draw(l, ascallout());
  EXPECT_EQ(cad::ca.callouts[1].drawstate, cad::viewsection);
  EXPECT_NE(dialogs->transcripttext().find("inputbox[Draw bar in SECTION VIEW or 3D?]"), std::string::npos);
  // Redone with the remembered view: nothing is asked.
  cad::ca.callouts[1].drawstate = cad::view3d;
  auto o = ascallout();
  o.reuse = -1;
  o.angle = 0;
  doc->count();
  entity* e = draw(l, o);
  ASSERT_NE(e, nullptr);
  EXPECT_GT(platform::cad::sweptbarradius(*e), 0);
}

TEST_F(bars, aClosedBarIn3DBecomesOneSweptBarLiftedAtItsClosingLeg) {
  auto l = line("T2", "5", {{'A', 48}, {'B', 24}, {'C', 48}, {'D', 24}, {'E', 12}, {'G', 12}});
  l.callno = 4;
  dialogs->expectinput("3D VIEW, enter either * or 3", "3");
  entity* e = draw(l, ascallout());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, entitykind::polyline3d);
  EXPECT_DOUBLE_EQ(platform::cad::sweptbarradius(*e), 0.3125);
  ASSERT_EQ(e->points.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(e->points[i].z, i >= 5 ? 0.65625 : 0) << i;
  EXPECT_EQ(links(e), (std::vector<std::string>{"4"}));
  EXPECT_EQ(core::trimvariant(l.cadentityhandle), e->handle);
  // The drawn polyline, the profile circle and the sweep path are gone: the bar and its label.
  EXPECT_EQ(doc->count(), 2u);
  EXPECT_TRUE(ofkind(entitykind::circle).empty());
  EXPECT_EQ(cad::ca.callouts[4].drawstate, cad::view3d);
  // The independent reader sees the bar's path; it comes back with its radius.
  platform::cad::document back;
  const std::string audit = saveandopen(back);
  EXPECT_NE(audit.find("POLYLINE " + e->handle), std::string::npos) << audit;
  EXPECT_DOUBLE_EQ(platform::cad::sweptbarradius(*back.byhandle(e->handle)), 0.3125);
}

TEST_F(bars, aBarIn3DWithoutALabelStaysAPolyline) {
  auto l = line("T2", "5", {{'A', 48}, {'B', 24}, {'C', 48}, {'D', 24}, {'E', 12}, {'G', 12}});
  dialogs->expectinput("3D VIEW, enter either * or 3", "*");
  cad::drawbaroptions o;
  o.nolabel = -1;
  o.askview = true;
  entity* e = draw(l, o);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(platform::cad::sweptbarradius(*e), 0);
  EXPECT_EQ(doc->count(), 1u);
}

TEST_F(bars, thePathAloneIsPreparedWithoutDrawing) {
  cad::cg.cadprefline101 = -1;
  imperial(false);
  auto l = line("2", "16", {{'A', 300}, {'B', 600}});
  l.callno = 5;
  entity* e = nullptr;
  std::string out;
  cad::drawbaroptions o;
  o.callout = -1;
  o.returnpath = -1;
  cad::caddrawbentbar(cad::barlinebenddims(l), l, 1, 2, 3, 2, o, e, out);
  EXPECT_EQ(out, "A002590451@X000595451@B005430000@");
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(doc->count(), 0u);
  ASSERT_GE(cad::ca.callouts.size(), 6u);  // the call's record is still written
  EXPECT_EQ(cad::ca.callouts[5].placex, 1);
}

TEST_F(bars, aSpiralWithoutItsDimensionsIsNotDrawn) {
  auto l = line("SP", "5", {{'B', 48}, {'C', 48}, {'D', 240}});
  entity* e = draw(l, plain());
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_GE(errorsounds, 1);
}

TEST_F(bars, aSpiralIsDrawnAsAZigzag) {
  // 5 turns (D 5 feet): 7 points over A less the bar diameter, B high.
  auto l = line("SP", "5", {{'A', 48}, {'B', 48}, {'C', 48}, {'D', 240}});
  cad::drawbaroptions o;
  o.nolabel = -1;
  entity* e = draw(l, o);
  ASSERT_NE(e, nullptr);
  const double ap = 12 - 0.625, p = ap / 2, t = (p / 12) * (p / 12) * 0.625 * 1.75;
  points(e, {{0, 0, 0}, {0, 12, 0}, {0.5 * p + 0, t, 0}, {p, 12 - t, 0}, {1.5 * p, t, 0}, {ap, 12, 0}, {ap, 0, 0}},
         1e-9);
}

}  // namespace

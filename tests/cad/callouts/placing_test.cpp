// Placing a callout's table in the drawing: geometry of heading, boxes, rows and columns, the
// links and records of a true callout, the pieces of a broken documentation schedule.
#include <algorithm>
#include <cmath>

#include "cad/callouts/calloutfixture.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/companion.h"

namespace {

using namespace callouttest;

class placing : public calloutroad {};

// A boxed schedule with a heading holding a "y" and two data rows under the column heads.
const std::vector<std::string> schedule = {"1", "BAR Schedy", " , , ", "QTY,SIZE,MK/LEN", "10,#5,A1{{{1", "4,#6,B22{{{2"};

TEST_F(placing, boxedschedulegeometry) {
  lines({bar(10, "5", 960, "A1", 3), bar(4, "6", 480, "B22", 3)});
  choices(1, 1, 2, true, "BAR Schedy");
  place(schedule, {0, 3, 3, 0});
  const double cw = width("X"), c1 = 1.05 * width("XXXX"), c2 = 1.05 * width("XXXXX"), c3 = 1.05 * width("XXXXXXX");
  const double x0 = 10 + cw;  // the left box line on the picked point
  // The heading: 3 high, 0.45 higher for its descender, centred over the columns.
  entity* h = textof("BAR Schedy");
  ASSERT_NE(h, nullptr);
  EXPECT_DOUBLE_EQ(h->height, 3);
  // At least as wide as a run of X one longer than the heading, at the heading's height.
  const double total = std::max(c1 + c2 + c3, width(std::string(11, 'X'), 3));
  cadtest::near(h->points[0], x0 + total / 2 - width("BAR Schedy", 3) / 2, 50 - (4.5 / 6 + 3) + 0.45, 1e-9);
  // Rows 3 apart below the 4.5 high header box; each column 1.05 x the width of one X more
  // than its longest cell.
  cadtest::near(textof("QTY")->points[0], x0 + 0.15 * cw, 50 - 4.5 - 3 + 0.5);
  cadtest::near(textof("#5")->points[0], x0 + c1 + 0.15 * cw, 50 - 4.5 - 6 + 0.5);
  cadtest::near(textof("B22")->points[0], x0 + c1 + c2 + 0.15 * cw, 50 - 4.5 - 9 + 0.5);
  // The header box's sides span 4.5; a row box 3.
  std::vector<double> heights;
  for (entity* e : all())
    if (e->kind == entitykind::line && e->points[0].x == e->points[1].x && e->points[0].x == x0 - cw)
      heights.push_back(std::abs(e->points[0].y - e->points[1].y));
  EXPECT_EQ(heights, (std::vector<double>{4.5, 3, 3, 3}));
  // The same heading without a descender sits 0.45 lower.
  newdrawing("J1-2.dxf");
  std::vector<std::string> plain = schedule;
  plain[1] = "BAR SCHEDULE";
  cad::cs.calloutchoices.heading = plain[1];
  place(plain, {0, 3, 3, 0});
  EXPECT_NEAR(textof("BAR SCHEDULE")->points[0].y, 50 - (4.5 / 6 + 3), 1e-9);
}

// A boxed label's frame draws each rule once: a row's top is the row above's bottom, and a
// label without a heading has no flat heading box on its top rule. No rule is a point.
TEST_F(placing, aframedrawseachruleonce) {
  struct framecase {
    const char* name;
    std::string heading;
    std::vector<std::string> rows;
    std::vector<double> across;  // the y of every horizontal rule, top down
  };
  // Picked at y 50; text 2 high: rows 3 apart, a heading row 4.5 under its 3 high heading.
  const framecase cases[] = {
      {"a label", "", {"1", "", "10,#5,A1", "4,#6,B22"}, {50, 47, 44}},
      {"a schedule", "BARS", {"1", "BARS", " , , ", "QTY,SIZE,MK", "10,#5,A1", "4,#6,B22"}, {50, 45.5, 42.5, 39.5, 36.5}},
  };
  for (const framecase& c : cases) {
    SCOPED_TRACE(c.name);
    newdrawing(std::string(c.name) + ".dxf");
    lines({bar(10, "5", 960, "A1", 3), bar(4, "6", 480, "B22", 3)});
    choices(1, 1, 2, true, c.heading);
    place(c.rows, std::vector<std::int32_t>(c.rows.size(), 3));
    std::vector<std::pair<platform::cad::point, platform::cad::point>> rules;
    std::vector<double> across;
    for (entity* e : all()) {
      if (e->kind != entitykind::line) continue;
      platform::cad::point a = e->points[0], b = e->points[1];
      EXPECT_FALSE(std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9) << "a rule without length at " << a.x << ", " << a.y;
      if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
      for (const auto& [p, q] : rules)
        EXPECT_FALSE(std::abs(p.x - a.x) + std::abs(p.y - a.y) + std::abs(q.x - b.x) + std::abs(q.y - b.y) < 1e-9)
            << "a rule drawn twice from " << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
      rules.push_back({a, b});
      if (std::abs(a.y - b.y) < 1e-9) across.push_back(std::round(a.y * 1000) / 1000);
    }
    std::sort(across.rbegin(), across.rend());
    EXPECT_EQ(across, c.across);
  }
}

TEST_F(placing, astylewithoutheighttakesthedrawingsheight) {
  platform::cad::textstyle* style = doc->style(doc->activestyle);
  style->height = style->lastheight = 0;
  detailing::dg.dwgsettings[1] = "3";
  choices(1, 1, 1, true);
  place({"1", "", "10,#5,A1", "4,#6,B2"}, {});
  ASSERT_NE(textof("10"), nullptr);
  EXPECT_DOUBLE_EQ(textof("10")->height, 3);
  EXPECT_NEAR(textof("10")->points[0].y - textof("4")->points[0].y, 4.5, 1e-9);  // rows 1.5 heights apart
}

TEST_F(placing, widerowhasnocolumnlinesandwidensthetable) {
  const std::string note(45, 'N');
  lines({bar(10, "5", 960, "A1", 3)});
  choices(1, 1, 1, true);
  place({"1", "", "10,#5,A1", note + ", , ", "4,#6,B2"}, {3, 3, 3, 0});
  const double cw = width("X");
  const double wide = width(note + "X");
  // The columns widen to the long first field; the last column takes the difference.
  double right = -1e9;
  for (entity* e : all())
    if (e->kind == entitykind::line) right = std::max({right, e->points[0].x, e->points[1].x});
  EXPECT_NEAR(right, 10 + cw + wide, 1e-9);
  // No column line crosses the wide row (row 2: from 50 - 3 down to 50 - 6).
  for (entity* e : all()) {
    if (e->kind != entitykind::line || e->points[0].x != e->points[1].x) continue;
    if (e->points[0].x == 10 || std::abs(e->points[0].x - right) < 1e-9) continue;  // the box sides
    const double lo = std::min(e->points[0].y, e->points[1].y), hi = std::max(e->points[0].y, e->points[1].y);
    EXPECT_FALSE(lo < 46.9 && hi > 44.1) << "a column line crosses the wide row";
  }
}

TEST_F(placing, truecalloutlinksrecordsandhandles) {
  lines({bar(10, "5", 960, "A1", 7), bar(2, "4", 480, "", 0)});
  choices(6, 1, 1);
  place({"0", "", "10 #5 A1{{{1"}, {7, 0});
  entity* t = textof("10 #5 A1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(links(t), std::vector<std::string>{"7"});
  EXPECT_EQ(core::trimvariant(line(1).cadentityhandle), t->handle);
  EXPECT_NE(line(1).calloutondrawing, 0);
  EXPECT_EQ(line(2).calloutondrawing, 0);
  const cad::calloutrecord& r = cad::ca.callouts.at(7);
  EXPECT_NE(r.hasplacement, 0);
  EXPECT_EQ(r.calloutformat, 6);
  EXPECT_DOUBLE_EQ(r.placex, 10);
  EXPECT_DOUBLE_EQ(r.placey, 52);  // raised by one text height: no boxes, no heading
  cadtest::near(t->points[0], 10, 49);

  // The same as a documentation callout: drawn, nothing linked, stored or marked.
  lines({bar(10, "5", 960, "A1", 8)});
  newdrawing("J1-2.dxf");
  cad::cs.calloutchoices.documentationonly = -1;
  place({"0", "", "10 #5 A1{{{1"}, {8, 0});
  ASSERT_NE(textof("10 #5 A1"), nullptr);
  EXPECT_TRUE(links(textof("10 #5 A1")).empty());
  EXPECT_TRUE(core::isblanktext(line(1).cadentityhandle));
  EXPECT_EQ(line(1).calloutondrawing, 0);
  EXPECT_TRUE(cad::ca.callouts.size() <= 8 || cad::ca.callouts[8].hasplacement == 0);
}

TEST_F(placing, rowsunderaheadinglinktheirowncallnumbers) {
  lines({bar(10, "5", 960, "A1", 3), bar(4, "6", 480, "B1", 5)});
  choices(3, 1, 2, true, "BARS");
  // The writer's list: one call number a written line, and a spare 0.
  place({"1", "BARS", " , ", "QTY,MARK", "10,A1", "4,B1"}, {3, 5, 0});
  EXPECT_EQ(links(textof("QTY")), std::vector<std::string>{"3"});
  EXPECT_EQ(links(textof("A1")), std::vector<std::string>{"3"});
  EXPECT_EQ(links(textof("B1")), std::vector<std::string>{"5"});
  EXPECT_NE(line(2).calloutondrawing, 0);
  // The second call's record: its own row's place, no heading, the boxes' width.
  const cad::calloutrecord& r = cad::ca.callouts.at(5);
  EXPECT_NE(r.hasplacement, 0);
  EXPECT_EQ(core::trimvariant(r.callouttext), "");
  EXPECT_GT(r.extraoffset, 0);
}

TEST_F(placing, coatingmarkersbysizecellandbarline) {
  cad::cg.cadepoxytextcolour = 3;
  cad::cg.cadcoatedtextcolour = 4;
  store::barline coated = bar(6, "5", 960, "C1", 2);
  coated.ep = "G ";
  lines({bar(10, "5", 960, "A1", 2), coated});
  choices(7, 1, 2, true, "BARS");
  place({"1", "BARS", " , , ", "SIZE,LENGTH,MARK", "#5E,20-0,E1", "#5B,20-0,B1", "#5G,20-0,G1", "#5,20-0,P1",
         "#5E,20-0,C1{{{2"},
        {2, 2, 2, 2, 2, 0});
  EXPECT_EQ(textof("E1")->color, 3);    // epoxy
  EXPECT_NE(textof("B1")->color, 3);    // black: no marker
  EXPECT_NE(textof("B1")->color, 4);
  EXPECT_EQ(textof("G1")->color, 4);    // another coating
  EXPECT_NE(textof("P1")->color, 4);    // a size ending in a digit: none
  EXPECT_EQ(textof("C1")->color, 4);    // the bar line's own coating code
  EXPECT_NE(textof("BARS")->color, 3);  // the heading has none
}

TEST_F(placing, labelellipsesofformat4) {
  lines({bar(10, "5", 960, "A1", 2)});
  choices(4, 1, 1, true, "LABELS");
  place({"1", "LABELS", " , , , , ", "LABEL,NO. REQ.,QTY,SIZE,MK/LEN", "W1,1,10,#5,A1", "_W2,1,4,#5,A2", "W3, , ,#5,A3"},
        {2, 2, 2, 0});
  std::vector<entity*> ellipses;
  for (entity* e : all())
    if (e->kind == entitykind::ellipse) ellipses.push_back(e);
  ASSERT_EQ(ellipses.size(), 2u);  // W1 and _W2; not the title, not W3 without a count
  const double cw = width("X"), c1 = 1.05 * width(std::string(6, 'X'));
  const double x0 = 10 + cw;
  // W1 centred in its ellipse; _W2 keeps its place.
  EXPECT_NEAR(textof("W1")->points[0].x, x0 + (c1 - width("W1")) / 2 - 0.9 * cw, 1e-9);
  EXPECT_NEAR(textof("_W2")->points[0].x, x0 + 0.15 * cw, 1e-9);
  EXPECT_NEAR(ellipses[0]->points[0].x, x0 - 0.75 * cw + c1 * 0.5 * 0.99, 1e-9);
}

TEST_F(placing, documentationschedulebreaksintopieces) {
  cad::co.schedulemaxrows = 10;
  choices(5, 1, 21, true, "PLACEMENT");
  cad::cs.calloutchoices.documentationonly = -1;
  const std::vector<std::pair<int, int>> pieces = {{1, 0}, {2, 0}, {11, 0}, {12, 1}, {21, 1}, {22, 2}};
  for (const auto& [row, piece] : pieces) EXPECT_EQ(cad::inserttextcalloutschedbreaknumber(row), piece) << row;
  cad::co.schedulemaxrows = 4;
  EXPECT_EQ(cad::inserttextcalloutschedbreaknumber(22), 0);
  cad::co.schedulemaxrows = 10;
  cad::cs.calloutchoices.documentationonly = 0;
  EXPECT_EQ(cad::inserttextcalloutschedbreaknumber(22), 0);  // a true callout is never broken

  // Drawn: row 12 stands beside row 2, as far into its box.
  cad::cs.calloutchoices.documentationonly = -1;
  std::vector<std::string> rows = {"1", "PLACEMENT", " , ", "MARK,QTY"};
  for (int k = 2; k <= 22; ++k) rows.push_back("M" + std::to_string(k) + "," + std::to_string(k));
  place(rows, {});
  const double cw = width("X");
  const double total = std::max(1.05 * width("XXXXX") + 1.05 * width("XXXX"), width(std::string(10, 'X'), 3));
  entity* second = textof("M2");
  entity* twelfth = textof("M12");
  ASSERT_TRUE(second && twelfth);
  cadtest::near(twelfth->points[0], second->points[0].x + total + 2 * cw, second->points[0].y, 1e-9);
  EXPECT_TRUE(links(twelfth).empty());
}

TEST_F(placing, schedulesurvivesthedxfreader) {
  lines({bar(10, "5", 960, "A1", 3), bar(4, "6", 480, "B22", 3)});
  choices(1, 1, 2, true, "BAR Schedy");
  place(schedule, {0, 3, 3, 0});
  platform::cad::document back;
  const std::string audit = saveandopen(back);
  EXPECT_EQ(back.count(), doc->count());
  const entity* t = nullptr;
  for (const std::string& h : back.order())
    if (back.byhandle(h)->text == "A1") t = back.byhandle(h);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(audit.find(t->handle), std::string::npos) << audit;
  EXPECT_EQ(links(t), std::vector<std::string>{"3"});
}

}  // namespace

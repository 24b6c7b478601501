// Chords and radial bars over a drawn circle.
#include <algorithm>
#include <cmath>
#include <map>

#include "cad/cadtextfixture.h"
#include "cad/drawing/companion.h"
#include "cad/structures/dispatch.h"
#include "data/settingsstate.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"

namespace {

using namespace cadtest;

class circleruns : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
    functions::loadfunctioncodetable();
  }
  void clear() {
    const std::vector<std::string> handles = doc->order();
    for (const auto& h : handles) doc->erase(h);
  }
  entity* circle(double r, double x = 100, double y = 200) {
    entity c;
    c.kind = entitykind::circle;
    c.points = {{x, y, 0}};
    c.radius = r;
    return doc->byhandle(doc->add(c).handle);
  }
  std::vector<std::vector<point>> drawn(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> in,
                                        entity* outline, std::int16_t req = 1, std::int16_t callno = 0) {
    store::barline l;
    l.code = code;
    l.callno = callno;
    l.szgr = "5";
    l.req = req;
    for (const auto& [k, v] : in) l.dfinputs[static_cast<std::size_t>(k)] = v;
    std::vector<store::barline> lines{store::barline{}, l}, generated(1);
    cad::cadstructuredispatch(outline, 1, lines, generated, 0);
    std::vector<std::vector<point>> bars;
    for (entity* e : all())
      if (e->kind == entitykind::lwpolyline) bars.push_back(e->points);
    return bars;
  }
};

TEST_F(circleruns, chordsStopAtTheClearRadius) {
  // Diameter 120, spacing 12, clearance 3: pairs at 6 to 54 inches, the sixth at 66 is outside.
  const auto bars = drawn("CIRC", {{1, 480}, {2, 48}, {3, 2880}, {5, 12}}, circle(60));
  ASSERT_EQ(bars.size(), 10u);
  EXPECT_DOUBLE_EQ(bars[0][0].y, 206);
  EXPECT_DOUBLE_EQ(bars[1][0].y, 194);
  const double chord = bars[0].back().x - bars[0].front().x;
  EXPECT_NEAR(chord, 2 * std::sqrt(57.0 * 57 - 36), 0.3);
}

TEST_F(circleruns, eachWayAndTheCentreBar) {
  EXPECT_EQ(drawn("CIRC", {{1, 480}, {2, 48}, {3, 2880}, {5, 12}, {8, 2}}, circle(60)).size(), 20u);
  clear();
  EXPECT_EQ(drawn("CIRC", {{1, 480}, {2, 48}, {3, 2880}, {5, 12}}, circle(60), 2).size(), 20u);
  clear();
  const auto bars = drawn("CIRC", {{1, 480}, {2, 48}, {3, 2880}, {5, 12}, {10, 1}}, circle(60));
  ASSERT_GE(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[0][0].y, 200);
  EXPECT_DOUBLE_EQ(bars[1][0].y, 200);
}

TEST_F(circleruns, radialBarsStopAfterThirtyDegreesOrAtTheSector) {
  struct row {
    std::int32_t sector;
    std::vector<double> angles;
  };
  for (const row& r : {row{0, {0, 15, 30, 45}}, row{90, {0, 15, 30, 45, 60, 75, 90}}, row{360, {0, 15, 30, 45}}}) {
    SCOPED_TRACE(r.sector);
    clear();
    // 24 bars around a circle of 120 inches at 137 quarter-inches.
    const auto bars = drawn("RADI", {{1, 480}, {2, 137}, {3, 2880}, {9, r.sector}}, circle(120));
    std::vector<double> angles;
    for (const auto& b : bars)
      angles.push_back(std::round(std::atan2(b.back().y - b.front().y, b.back().x - b.front().x) * 180 / 3.14159));
    EXPECT_EQ(angles, r.angles);
  }
}

// Over a full circle the drawing lays the bars the list counts, 360 / n degrees apart, and the
// groups of inner radii take turns from the first bar: R 10-00 at 1-00 with inner radii 5-00
// and 2-06 lists 32 + 32 bars at 5.625 degrees; R 6-00 lists 39 at 360 / 39.
TEST_F(circleruns, radialBarsOfAFullCircleAreTheListsBars) {
  struct row {
    std::int32_t radius, inner1, inner2, listed;
  } rows[] = {{480, 240, 120, 64}, {288, 0, 0, 39}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.radius);
    clear();
    const std::initializer_list<std::pair<int, std::int32_t>> in = {
        {1, r.radius}, {2, 48}, {3, 2880}, {6, r.inner1}, {7, r.inner2}};
    store::barline l;
    l.code = "RADI";
    l.szgr = "5";
    l.req = 1;
    l.times = 1;
    for (const auto& [k, v] : in) l.dfinputs[static_cast<std::size_t>(k)] = v;
    std::vector<store::barline> list(2);
    double weight = 0;
    functions::generatefunctionbars(l, list, weight);
    std::int32_t count = 0;
    std::vector<double> lengths;  // drawing units, by group
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].qty > 0) {
        count += list[i].qty;
        lengths.push_back(list[i].taglen / 4.0);
      }
    EXPECT_EQ(count, r.listed);

    const auto bars = drawn("RADI", in, circle(r.radius / 4.0));
    ASSERT_GE(bars.size(), 3u);
    const double step = 360.0 / count;
    for (std::size_t k = 0; k < bars.size(); ++k) {
      const auto& b = bars[k];
      const double a = std::atan2(b.back().y - b.front().y, b.back().x - b.front().x) * 180 / 3.14159;
      EXPECT_NEAR(a, k * step, 0.01) << k;
      // With two inner radii the 7-06 bars (listed second) and the 5-00 bars alternate, the
      // longer first.
      const double expected = lengths.size() == 2 ? lengths[(k + 1) % 2] : lengths[0];
      EXPECT_NEAR(std::hypot(b.back().x - b.front().x, b.back().y - b.front().y), expected, 0.01) << k;
    }
  }
}

// A detailer counting the drawn bars finds the list's groups, however the radii were typed
// and whatever the count: over a sector the drawing lays every bar the list cuts, each group
// as many as the list gives it, the groups taking turns with the long bars first.
TEST_F(circleruns, radialGroupsDrawnAreTheListsGroups) {
  struct row {
    const char* what;
    std::int32_t in6, in7, in8, spacing, sector;
    std::vector<std::int32_t> first;  // the first bars' lengths, quarter-inches
  } rows[] = {
      {"no radius, 90 degrees: 9 bars", 0, 0, 0, 96, 90, {480, 480}},
      {"one radius", 96, 0, 0, 48, 359, {384, 384}},
      {"one radius typed last, odd", 0, 0, 96, 49, 359, {384, 384}},
      {"two, larger first, odd", 240, 120, 0, 49, 359, {360, 240, 360}},
      {"two, larger last, even", 120, 240, 0, 48, 359, {360, 240, 360}},
      {"two, larger last, odd, a quarter circle", 0, 120, 240, 49, 90, {360, 240, 360}},
      {"stagger, larger first, 64", 240, 120, 60, 48, 359, {420, 240, 360, 240, 420}},
      {"stagger, larger last, 63", 60, 120, 240, 49, 359, {420, 240, 360, 240, 420}},
      {"stagger, mixed, 62", 240, 60, 120, 50, 359, {420, 240, 360, 240}},
      {"stagger, 57", 120, 240, 60, 54, 359, {420, 240, 360, 240}},
      {"thirds, larger first, 64", 360, 240, 120, 48, 359, {360, 240, 120, 360}},
      {"thirds, larger last, 59", 120, 240, 360, 52, 359, {360, 240, 120, 360}},
      {"thirds, 63", 240, 360, 120, 49, 359, {360, 240, 120, 360}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    clear();
    const std::initializer_list<std::pair<int, std::int32_t>> in = {
        {1, 480}, {2, r.spacing}, {3, 2880}, {6, r.in6}, {7, r.in7}, {8, r.in8}, {9, r.sector}};
    store::barline l;
    l.code = "RADI";
    l.szgr = "5";
    l.req = 1;
    l.times = 1;
    for (const auto& [k, v] : in) l.dfinputs[static_cast<std::size_t>(k)] = v;
    std::vector<store::barline> list(2);
    double weight = 0;
    functions::generatefunctionbars(l, list, weight);
    std::map<std::int32_t, std::int32_t> listed, laid;  // bars by length
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].qty > 0) listed[list[i].taglen] += list[i].qty;

    std::vector<std::int32_t> order;
    for (const auto& b : drawn("RADI", in, circle(120))) {
      order.push_back(static_cast<std::int32_t>(
          std::lround(4 * std::hypot(b.back().x - b.front().x, b.back().y - b.front().y))));
      ++laid[order.back()];
    }
    EXPECT_EQ(laid, listed);
    order.resize(std::min(order.size(), r.first.size()));
    EXPECT_EQ(order, r.first);
  }
}

// The centre is the structure point of the line's callout, not the circle's, once the circle
// was moved in the drawing.
TEST_F(circleruns, theCentreIsTheCalloutsPoint) {
  for (const char* code : {"CIRC", "RADI"}) {
    const auto inputs = {std::pair<int, std::int32_t>{1, 480}, {2, 48}, {3, 2880}, {5, 12}};
    clear();
    const auto atrecord = drawn(code, inputs, circle(60, 40, 30));
    ASSERT_FALSE(atrecord.empty()) << code;
    clear();
    cad::ca.callouts.resize(4);
    cad::ca.callouts[3].structureplaced = -1;
    cad::ca.callouts[3].pointx = 40, cad::ca.callouts[3].pointy = 30;
    EXPECT_EQ(drawn(code, inputs, circle(60, 7, 9), 1, 3), atrecord) << code;
  }
}

TEST_F(circleruns, onlyACircleCarriesThem) {
  entity r;
  r.kind = entitykind::lwpolyline;
  r.points = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  entity* outline = doc->byhandle(doc->add(r).handle);
  EXPECT_EQ(drawn("CIRC", {{1, 480}, {2, 48}, {3, 2880}}, outline).size(), 1u);
  EXPECT_EQ(drawn("RADI", {{1, 480}, {2, 137}, {3, 2880}}, outline).size(), 1u);
  EXPECT_TRUE(cad::radialpatterntest(100, 50, 25, 10));
  EXPECT_FALSE(cad::radialpatterntest(100, 25, 50, 10));
}

}  // namespace

// The concrete outlines of the run structures and circles.
#include "cad/structures/outlines/outline.h"

#include <cmath>

#include "cad/cadtextfixture.h"
#include "data/settingsstate.h"

namespace {

using namespace cadtest;

class outlines : public cadprims {
 protected:
  int untouchedmarker = 0;
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
  }
  static store::barline fn(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    store::barline l;
    l.code = code;
    l.callno = 3;
    for (const auto& [k, v] : inputs) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }
  entity* draw(const store::barline& line, std::int16_t alongx = 1, double angle = 0, double x = 10, double y = 20) {
    entity* out = nullptr;
    cad::cadstructureoutline(x, y, angle, line, out, alongx);
    return out;
  }
  static void corners(const entity* e, const std::vector<std::pair<double, double>>& want) {
    ASSERT_EQ(e->points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) near(e->points[i], want[i].first, want[i].second, 1e-6);
  }
};

TEST_F(outlines, rectanglesByTheLengthsOrientation) {
  entity* e = draw(fn("GRID", {{1, 480}, {2, 240}}));
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->closed);
  corners(e, {{10, 20}, {130, 20}, {130, 80}, {10, 80}});
  EXPECT_EQ(links(e), (std::vector<std::string>{"3"}));
  corners(draw(fn("GRID", {{1, 480}, {2, 240}}), 0), {{10, 20}, {70, 20}, {70, 140}, {10, 140}});
  // A wall: its span along x and its height up, whatever the orientation.
  corners(draw(fn("CMUV", {{1, 480}, {3, 960}}), 0), {{10, 20}, {250, 20}, {250, 140}, {10, 140}});
  // Turned about the reference point.
  entity* turned = draw(fn("GRID", {{1, 480}, {2, 240}}), 1, 30);
  near(turned->points[1], 10 + 120 * std::cos(30 * 3.14159 / 180), 20 + 120 * std::sin(30 * 3.14159 / 180), 1e-3);
  // A LINE with no span: drawn, hidden, handed back.
  entity* hidden = draw(fn("LINE", {{1, 480}}));
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->visible);
}

TEST_F(outlines, polygonsFromTheirSideCornerOrFlats) {
  entity* oct = draw(fn("OCTA", {{11, 400}}), 1, 0, 0, 0);
  ASSERT_TRUE(oct);
  ASSERT_EQ(oct->points.size(), 8u);
  const double s = oct->points[1].x - oct->points[0].x;
  EXPECT_NEAR(s, 41.42, 0.01);
  EXPECT_NEAR(oct->points[3].x - oct->points[7].x, 100, 1e-3);  // 100 across the flats (pi to five places)
  entity* untouched = reinterpret_cast<entity*>(&untouchedmarker);
  entity* out = untouched;
  cad::cadstructureoutline(0, 0, 0, fn("OCTA", {}), out, 1);
  EXPECT_EQ(out, untouched);
  entity* hex = draw(fn("HEXA", {{2, 48}}), 1, 0, 0, 0);
  ASSERT_EQ(hex->points.size(), 6u);
  near(hex->points[3], 12, 20.7846, 1e-3);
  // A trapezoid whose first length is 0 is a triangle.
  corners(draw(fn("VARY", {{2, 96}, {3, 192}}), 1, 0, 0, 0), {{0, 0}, {0, 0}, {48, 24}, {48, 0}});
}

TEST_F(outlines, circlesAndTheSectorOfADonut) {
  entity* c = draw(fn("CIRC", {{1, 480}}));
  ASSERT_EQ(c->kind, entitykind::circle);
  EXPECT_DOUBLE_EQ(c->radius, 60);
  const std::size_t before = doc->count();
  entity* d = draw(fn("DNUT", {{1, 480}, {2, 240}, {7, 90}}), 1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(d->radius, 60);
  EXPECT_EQ(doc->count() - before, 4u);  // two circles and two sector lines
  entity* right = doc->byhandle(doc->order().back());
  EXPECT_NEAR(std::atan2(right->points[1].y, right->points[1].x) * 180 / 3.14159, 45, 0.01);
  const std::size_t afterdonut = doc->count();
  draw(fn("DNUT", {{1, 480}, {2, 240}, {7, 360}}));
  EXPECT_EQ(doc->count() - afterdonut, 2u);
  entity* r = draw(fn("RADI", {{1, 480}, {6, 96}}));
  EXPECT_DOUBLE_EQ(r->radius, 120);
}

TEST_F(outlines, codesAsTypedOnly) {
  const std::size_t before = doc->count();
  for (const char* code : {"line", "LIN", "GRI ", "    "}) {
    entity* out = nullptr;
    cad::cadstructureoutline(0, 0, 0, fn(code, {{1, 480}, {2, 240}}), out, 1);
    EXPECT_EQ(out, nullptr) << code;
  }
  EXPECT_EQ(doc->count(), before);
}

}  // namespace

namespace {

TEST_F(outlines, continuousFootingSectionWithItsWallAndSlab) {
  entity* e = draw(fn("FCON", {{1, 1}, {3, 96}, {4, 48}}), 1, 0, 0, 0);
  ASSERT_TRUE(e);
  const std::vector<std::pair<double, double>> rows = {
      {0, 0},  {0, 12},   {24, 12}, {0, 12},  {6, 12},  {6, 48},  {13.98, 48}, {10.02, 47.52},
      {18, 47.52}, {18, 30}, {6, 30},  {48, 30}, {48, 24}, {6, 24}, {18, 24},   {18, 24},
      {18, 24}, {18, 12}, {24, 12}, {24, 0},  {24, 0},  {24, 0},  {24, 0},     {24, 0}};
  corners(e, rows);
  // Style 2: the slab meets the wall's right face.
  entity* b = draw(fn("FCON", {{1, 2}, {3, 96}, {4, 48}}), 1, 0, 0, 0);
  near(b->points[10], 18, 30, 1e-6);
  near(b->points[13], 18, 24, 1e-6);
  near(b->points[15], 18, 30, 1e-6);
  // A given wall height: a flat top 36 above the footing's bottom.
  entity* w = draw(fn("FCON", {{1, 1}, {3, 96}, {4, 48}, {37, 96}}), 1, 0, 0, 0);
  near(w->points[5], 6, 36, 1e-6);
  near(w->points[8], 18, 36, 1e-6);
  // The angle does not turn a footing.
  entity* turned = draw(fn("FCON", {{1, 1}, {3, 96}, {4, 48}}), 1, 30, 0, 0);
  near(turned->points[2], 24, 12, 1e-6);
}

TEST_F(outlines, footingPadSectionAndPlan) {
  entity* section = draw(fn("FPAD", {{3, 240}, {4, 360}, {5, 48}}), 1, 0, 0, 0);
  corners(section, {{0, 0}, {0, 12}, {60, 12}, {60, 0}});
  corners(last(), {{66, 0}, {66, 90}, {126, 90}, {126, 0}});
}

}  // namespace

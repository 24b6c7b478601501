// The concrete outlines of the run structures and circles.
#include "cad/structures/outlines/outline.h"

#include <cmath>

#include "cad/cadtextfixture.h"
#include "data/settingsstate.h"

namespace {

using namespace cadtest;

// Draws one structure straight from a made-up bar line and looks at the entities that land in the
// drawing. Lengths go in as quarters of an inch and come out in inches, so an input of 480 is 120
// in the expected corners; angles, styles and bar sizes go in as they are.
class outlines : public cadprims {
 protected:
  // Its address serves as a pointer value that is neither null nor an entity. A test puts it in
  // the result first and compares it afterwards, which proves the result was left alone and not
  // set to null. It is compared and not read through.
  int untouchedmarker = 0;
  void SetUp() override {
    cadprims::SetUp();
    // The setting is global, so it is set before each test. -1 stands for true; the expected
    // corners are in inches.
    settings::gs.isimperiallengths = -1;
  }
  // Builds a bar line from a structure code and pairs of input number and value; inputs not listed
  // keep the line's default. The call number 3 is what the tests later find as the entity's link
  // "3".
  static store::barline fn(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    store::barline l;
    l.code = code;
    l.callno = 3;
    for (const auto& [k, v] : inputs) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }
  // The result starts as null, so null coming back means that nothing was handed over. Tests that
  // must tell an untouched result from a cleared one call cadstructureoutline themselves with the
  // marker.
  entity* draw(const store::barline& line, std::int16_t alongx = 1, double angle = 0, double x = 10, double y = 20) {
    entity* out = nullptr;
    cad::cadstructureoutline(x, y, angle, line, out, alongx);
    return out;
  }
  // Compares vertices in order, so the starting corner and the direction count too. A wrong vertex
  // count leaves this helper before the loop can index past the end, but the calling test goes on.
  static void corners(const entity* e, const std::vector<std::pair<double, double>>& want) {
    ASSERT_EQ(e->points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) near(e->points[i], want[i].first, want[i].second, 1e-6);
  }
};

// Input 1 is the length and input 2 the width: 480 and 240 give 120 by 60. With alongx 1 the
// length runs along x, from 10 to 130; with 0 it runs along y, from 20 to 140. For the wall, input
// 3 is the span (960 gives 240) and input 1 the height.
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
  // Vertex 1 lies 120 along the base, so at 30 degrees it moves to about (113.92, 80). The
  // tolerance is wider here because the angle is converted with a shortened pi.
  near(turned->points[1], 10 + 120 * std::cos(30 * 3.14159 / 180), 20 + 120 * std::sin(30 * 3.14159 / 180), 1e-3);
  // A LINE with no span: drawn, hidden, handed back.
  entity* hidden = draw(fn("LINE", {{1, 480}}));
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->visible);
}

// The octagon is given by its flats, the hexagon by its side. 400 is 100 across the flats, so a
// side is 100 / (1 + sqrt 2) = 41.42. A hexagon side of 48 is 12, and the vertex opposite the
// start is 12 * sqrt 3 = 20.7846 up.
TEST_F(outlines, polygonsFromTheirSideCornerOrFlats) {
  entity* oct = draw(fn("OCTA", {{11, 400}}), 1, 0, 0, 0);
  ASSERT_TRUE(oct);
  ASSERT_EQ(oct->points.size(), 8u);
  const double s = oct->points[1].x - oct->points[0].x;
  EXPECT_NEAR(s, 41.42, 0.01);
  // Vertex 3 is on the right flat and vertex 7 on the left one, so their x differ by the full
  // width.
  EXPECT_NEAR(oct->points[3].x - oct->points[7].x, 100, 1e-3);  // 100 across the flats (pi to five places)
  // An octagon with no size draws nothing, and the result must keep the value it came with.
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

// Input 1 is a diameter for CIRC and DNUT (480 gives radius 60) but a radius for RADI (480 gives
// 120). Input 7 is the donut's sector in whole degrees: 90 adds two lines to the two circles,
// while a full 360 adds none.
TEST_F(outlines, circlesAndTheSectorOfADonut) {
  entity* c = draw(fn("CIRC", {{1, 480}}));
  ASSERT_EQ(c->kind, entitykind::circle);
  EXPECT_DOUBLE_EQ(c->radius, 60);
  const std::size_t before = doc->count();
  entity* d = draw(fn("DNUT", {{1, 480}, {2, 240}, {7, 90}}), 1, 0, 0, 0);
  EXPECT_DOUBLE_EQ(d->radius, 60);
  EXPECT_EQ(doc->count() - before, 4u);  // two circles and two sector lines
  // Relies on the drawing order: the sector's right-hand line is the last entity added. The donut
  // stands at 0,0, so the angle of the line's end can be taken from the origin.
  entity* right = doc->byhandle(doc->order().back());
  EXPECT_NEAR(std::atan2(right->points[1].y, right->points[1].x) * 180 / 3.14159, 45, 0.01);
  const std::size_t afterdonut = doc->count();
  draw(fn("DNUT", {{1, 480}, {2, 240}, {7, 360}}));
  EXPECT_EQ(doc->count() - afterdonut, 2u);
  entity* r = draw(fn("RADI", {{1, 480}, {6, 96}}));
  EXPECT_DOUBLE_EQ(r->radius, 120);
}

// The code is compared as stored, trimmed: a code in lower case, cut short or blank draws
// nothing and leaves the result as it was.
TEST_F(outlines, codesAreComparedAsStored) {
  const std::size_t before = doc->count();
  entity* untouched = reinterpret_cast<entity*>(&untouchedmarker);
  // "GRI " loses its blank and is still too short, and four blanks trim to nothing. Each code gets
  // real lengths, so a missing drawing can be due to the code alone.
  for (const char* code : {"line", "grid", "Hexa", "LIN", "GRI ", "    "}) {
    entity* out = untouched;
    cad::cadstructureoutline(0, 0, 0, fn(code, {{1, 480}, {2, 240}}), out, 1);
    EXPECT_EQ(out, untouched) << code;
  }
  EXPECT_EQ(doc->count(), before);
  // A leading blank is trimmed away, so this code does match.
  entity* grid = draw(fn(" GRID", {{1, 480}, {2, 240}}), 1, 0, 0, 0);
  ASSERT_TRUE(grid);
  corners(grid, {{0, 0}, {120, 0}, {120, 60}, {0, 60}});
  // Circles of no radius are not drawn and leave the result as it was.
  entity* none = nullptr;
  cad::cadstructureoutline(0, 0, 0, fn("CIRC", {}), none, 1);
  EXPECT_EQ(none, nullptr);
}

}  // namespace

namespace {

// The footing is 24 wide (96) and 12 thick (48). The 12 wide wall stands centred on it from x 6 to
// 18, and the slab runs from height 24 to 30 out to x 48. The section has 24 vertices; points it
// has no use for are repeated, as at the end of the list, so the tests can address a vertex by a
// fixed index.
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
  // 12 of footing and 24 of wall (96) make 36. Vertices 5 and 8, the two ends of the wall's top,
  // are level here, while without a given height they stood at 48 and 47.52.
  near(w->points[5], 6, 36, 1e-6);
  near(w->points[8], 18, 36, 1e-6);
  // The angle does not turn a footing.
  entity* turned = draw(fn("FCON", {{1, 1}, {3, 96}, {4, 48}}), 1, 30, 0, 0);
  near(turned->points[2], 24, 12, 1e-6);
}

// A stiffener is drawn as big as its width and height, each of the four where its distances
// from the left and the bottom put it; one sized by nothing is a marker at the point.
TEST_F(outlines, stiffenersHaveTheirSize) {
  const std::size_t before = doc->count();
  // Inputs 2 and 3 size the first stiffener: 12 by 120. The second takes its size from 14 and 15,
  // 6 by 60, and its place from 16 and 17, 24 from the left and 12 from the bottom: its corner is
  // at 10 + 24 = 34 and 20 + 12 = 32.
  entity* first = draw(fn("STIF", {{2, 48}, {3, 480}, {14, 24}, {15, 240}, {16, 96}, {17, 48}}), 1, 0, 10, 20);
  corners(first, {{10, 20}, {22, 20}, {22, 140}, {10, 140}});
  EXPECT_EQ(links(first), (std::vector<std::string>{"3"}));
  ASSERT_EQ(doc->count() - before, 2u);
  corners(last(), {{34, 32}, {40, 32}, {40, 92}, {34, 92}});
  // Turned with the structure about its point.
  entity* turned = draw(fn("STIF", {{2, 48}, {3, 480}}), 1, 90, 10, 20);
  // The far corner is 12 right and 120 up from the point; a quarter turn makes that 120 left and
  // 12 up: 10 - 120 = -110 and 20 + 12 = 32.
  near(turned->points[2], -110, 32, 1e-3);
  entity* marker = draw(fn("STIF", {{1, 4}}), 1, 0, 10, 20);
  corners(marker, {{10, 20}, {10, 20}, {10, 20}, {10, 20}});
}

// The section comes back as the result and the plan is the last entity drawn. The section is 60
// wide (240) and 12 thick (48); the plan, 60 by 90, starts 6 to the right of it, at x 66.
TEST_F(outlines, footingPadSectionAndPlan) {
  entity* section = draw(fn("FPAD", {{3, 240}, {4, 360}, {5, 48}}), 1, 0, 0, 0);
  corners(section, {{0, 0}, {0, 12}, {60, 12}, {60, 0}});
  corners(last(), {{66, 0}, {66, 90}, {126, 90}, {126, 0}});
}

}  // namespace

namespace {

// Panels add a drawing setting and a fixed-width comment, which carries the knockouts and the
// panel's name, to what the other outlines need.
class paneloutlines : public outlines {
 protected:
  void SetUp() override {
    outlines::SetUp();
    detailing::dg.dwgsettings[1].assign(1, '4');  // (not = "4": GCC 12 warns wrongly of an overlap)
  }
  // The comment field is 50 characters, read by position: knockout digits from index 36, the name
  // from index 42. Each text replaces as many blanks as it is long, so the field keeps its width
  // as long as the knockouts stay within 6 characters and the name within 8.
  static store::barline panel(std::initializer_list<std::pair<int, std::int32_t>> in, const std::string& knockouts = "",
                              const std::string& id = "") {
    store::barline l = fn("PANL", in);
    std::string c(50, ' ');
    c.replace(36, knockouts.size(), knockouts);
    c.replace(42, id.size(), id);
    l.commentexpanded = c;
    return l;
  }
  // Collects the texts of the whole drawing, so a test that draws twice sees the labels of both.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (entity* e : all())
      if (e->kind == entitykind::text) out.push_back(e->text);
    return out;
  }
};

// Inputs 1 and 2 are the panel's width and height, 48 the rise of the peak and 49 its distance
// from the left: the peak is at x 60 and 120 + 24 = 144 high. The peak makes a fifth vertex
// between the two upper corners.
TEST_F(paneloutlines, peakOpeningsAndLabels) {
  entity* p = draw(panel({{1, 480}, {2, 480}, {48, 96}, {49, 240}, {17, 96}, {18, 96}, {19, 48}, {20, 96}}, "", "W7"),
                   1, 0, 0, 0);
  ASSERT_TRUE(p);
  corners(p, {{0, 0}, {0, 120}, {60, 144}, {120, 120}, {120, 0}});
  bool opening2 = false;
  // The left edge of the second opening identifies it: 120 - 12 - 24 = 84. Asking for four
  // vertices keeps the five-vertex panel out.
  for (entity* e : all())
    if (e->kind == entitykind::lwpolyline && e != p && e->points.size() == 4 && std::fabs(e->points[0].x - 84) < 1e-9)
      opening2 = true;
  EXPECT_TRUE(opening2);  // 12 inches from the right edge, 24 wide: 84 from the left
  const auto t = texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "W7"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "Opg #2"), t.end());
}

TEST_F(paneloutlines, knockoutsAreDashedAndNamed) {
  const std::size_t before = doc->count();
  // The digits "23" name openings 2 and 3. Opening 3 has no size here, and the count below leaves
  // no room for anything drawn for it.
  draw(panel({{1, 480}, {2, 480}, {17, 96}, {18, 96}, {19, 48}, {20, 96}}, "23"), 1, 0, 0, 0);
  const auto t = texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "Knockout Opg #2"), t.end());
  // Panel, opening, two dashed diagonals of ten pieces each, the label.
  EXPECT_EQ(doc->count() - before, 1u + 1 + 20 + 1);
}

// With no height the peak's rise alone gives a triangle, and the opening's inputs bring no label.
// With neither height nor peak nothing is drawn and the result stays as it was.
TEST_F(paneloutlines, aPanelWithoutHeightIsItsPeakOrNothing) {
  entity* t = draw(panel({{1, 480}, {48, 96}, {49, 240}, {13, 48}, {14, 48}}), 1, 0, 0, 0);
  corners(t, {{0, 0}, {60, 24}, {120, 0}});
  EXPECT_TRUE(texts().empty());
  entity* marker = reinterpret_cast<entity*>(&untouchedmarker);
  entity* out = marker;
  cad::cadstructureoutline(0, 0, 0, panel({{1, 480}}), out, 1);
  EXPECT_EQ(out, marker);
}

// Inputs 6 and 7 are the two bar sizes, 8 and 9 the spacings, 32 the layers. Equal sizes and
// spacings give one common text, 48 becoming 12 inches; differing ones are written separately,
// beginning with the verticals. Without input 6 the label is empty. The blanks count: there are
// two before "1 layer" and one before "2 layers".
TEST_F(paneloutlines, theMatBarLabel) {
  settings::gs.isimperialsizes = -1;
  const std::string one = cad::panelmatbarlabel(panel({{6, 5}, {7, 5}, {8, 48}, {9, 48}}));
  EXPECT_EQ(one.rfind("Panel above: mat bars  1 layer  ", 0), 0u) << one;
  EXPECT_NE(one.find(" Spac @ 12\" "), std::string::npos) << one;
  EXPECT_EQ(cad::panelmatbarlabel(panel({{7, 5}})), "");
  const std::string two = cad::panelmatbarlabel(panel({{6, 4}, {7, 5}, {8, 48}, {9, 72}, {32, 2}}));
  EXPECT_EQ(two.rfind("Panel above: mat bars 2 layers  Verts ", 0), 0u) << two;
}

}  // namespace

namespace {

// The shaft is 24 wide and 120 high. Without a cap, vertices 1 to 9 all fall on its upper left
// corner, so the outline has 12 vertices either way. The inner circle of the plan has the radius
// 24 / 2 - 3 = 9, input 5 being 3. A cap of 24 (input 6) lifts the top to 144 and the circle's
// centre with it, from 144 to 168, and reaches 12 past the shaft on each side.
TEST_F(outlines, drilledPierWithAndWithoutItsCap) {
  entity* plain = draw(fn("DRPR", {{1, 480}, {4, 96}, {5, 12}}), 1, 0, 0, 0);
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->points.size(), 12u);
  for (std::size_t i = 1; i <= 9; ++i) near(plain->points[i], 0, 120, 1e-9);
  near(plain->points[10], 24, 120, 1e-9);
  entity* inner = last();
  ASSERT_EQ(inner->kind, entitykind::circle);
  near(inner->points[0], 12, 144, 1e-9);
  EXPECT_DOUBLE_EQ(inner->radius, 9);
  entity* capped = draw(fn("DRPR", {{1, 480}, {4, 96}, {6, 96}}), 1, 0, 0, 0);
  near(capped->points[5], -12, 144, 1e-9);
  near(capped->points[6], 36, 144, 1e-9);
  near(capped->points[2], -10.2, 120, 1e-9);
  near(capped->points[3], -10.2, 134.4, 1e-9);
  near(capped->points[4], -12, 129.6, 1e-9);
  near(last()->points[0], 12, 168, 1e-9);
}

TEST_F(outlines, gradeBeamOfOneSpan) {
  // The plain outlines fixture does not set this, so the test does it before drawing.
  detailing::dg.dwgsettings[1] = "4";
  const std::size_t before = doc->count();
  entity* e = draw(fn("BEAM", {{14, 48}, {15, 96}}), 1, 0, 0, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->points.size(), 12u);
  EXPECT_EQ(doc->count() - before, 2u);  // the cross-section and the elevation, no plan
  near(e->points[1], 0, 24, 1e-9);       // the top edge at the beam's depth
}

}  // namespace

namespace {

TEST_F(outlines, columnElevationAndSections) {
  // 24 by 24, the next column 20 by 20 shifted 2 to the right, a storey of 12 feet.
  const std::size_t before = doc->count();
  // The angle of 30 has no effect on the expected points: the elevation stays upright. Input 10 is
  // the storey, 576 for 144, and the outline goes on to 1.7 storeys, shifted by the 2 of input 6.
  entity* e = draw(fn("COLM", {{1, 96}, {2, 96}, {4, 80}, {5, 80}, {6, 8}, {10, 576}, {46, 48}}), 1, 30, 0, 0);
  ASSERT_TRUE(e);
  ASSERT_EQ(e->points.size(), 21u);
  near(e->points[3], -24, 0, 1e-9);
  near(e->points[13], 2, 1.7 * 144, 1e-9);
  EXPECT_EQ(doc->count() - before, 3u);  // the elevation and two sections
  entity* next = last();
  near(next->points[0], 30.6, 120, 1e-9);
  // These are globals left behind by the drawing, so they are read before the next column is
  // drawn. The next section starts at the base x plus the shift: 28.6 + 2 = 30.6.
  EXPECT_DOUBLE_EQ(cad::cadscalebasex, 28.6);
  EXPECT_DOUBLE_EQ(cad::cadscalebasey, 144);
  // A top column: the floor lines collapse onto the column and there is no next section.
  const std::size_t again = doc->count();
  // Inputs 4 and 5, the next column's size, are left out, and that makes it a top column. Vertices
  // 12 to 16 then repeat the upper right corner at (24, 144).
  entity* t = draw(fn("COLM", {{1, 96}, {2, 96}, {10, 576}}), 1, 0, 0, 0);
  near(t->points[3], 0, 0, 1e-9);
  near(t->points[7], 24, 144, 1e-9);
  for (std::size_t i = 12; i <= 16; ++i) near(t->points[i], 24, 144, 1e-9);
  EXPECT_EQ(doc->count() - again, 2u);
}

TEST_F(outlines, anEncasedSteelShapeWithItsHatch) {
  store::barline l = fn("COLM", {{1, 96}, {2, 96}, {10, 576}});
  // The steel shape is named in the line's comment, here in lower case and padded with blanks, and
  // must still be found.
  l.commentexpanded = core::padright("w14x90", 50);
  const std::size_t before = doc->count();
  draw(l, 1, 0, 0, 0);
  // The first 2 are the elevation and section that the same inputs gave without a shape; the other
  // 13 come with the steel.
  EXPECT_EQ(doc->count() - before, 2u + 1 + 8 + 4);
}

// Names are trimmed and matched whatever their case, but a blank inside one is not removed, so
// "W14 X90" is unknown. Unknown names give four zeros. -1 asks for inches and 0 for millimetres:
// 14.02 * 25.4 = 356.108.
TEST_F(outlines, wShapesByDesignation) {
  struct row {
    const char* name;
    std::int16_t imperial;
    double d, bf, tf, tw;
  };
  const row cases[] = {
      {" w14x90 ", -1, 14.02, 14.52, 0.71, 0.44}, {"W14X90", 0, 356.108, 368.808, 18.034, 11.176},
      {"W44X285", -1, 44.02, 11.811, 1.772, 1.024}, {"W14X730", -1, 22.42, 17.89, 4.91, 3.07},
      {"W8X31", -1, 8.0, 7.995, 0.435, 0.285}, {"W6X9", -1, 5.9, 3.94, 0.215, 0.17},
      {"W4X13", -1, 4.16, 4.06, 0.345, 0.28}, {"W6X15", -1, 5.99, 5.99, 0.26, 0.23},
      {"W6X16", -1, 6.28, 4.03, 0.405, 0.26}, {"W14X91", -1, 0, 0, 0, 0}, {"", 0, 0, 0, 0, 0},
      {"W14 X90", -1, 0, 0, 0, 0},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 1 shows that an unknown name really writes the zeros.
    double d = 1, bf = 1, tf = 1, tw = 1;
    cad::wshapedimensions(c.name, c.imperial, d, bf, tf, tw);
    EXPECT_NEAR(d, c.d, 1e-9);
    EXPECT_NEAR(bf, c.bf, 1e-9);
    EXPECT_NEAR(tf, c.tf, 1e-9);
    EXPECT_NEAR(tw, c.tw, 1e-9);
  }
}

}  // namespace

namespace {

// Draws a panel, reads the inputs back from its polyline and openings, and draws it again, so the
// drawing and the reading must agree on what each input means.
TEST_F(paneloutlines, aDrawnPanelGivesItsInputsBack) {
  store::barline drawn = panel({{1, 480}, {2, 384}, {48, 48}, {49, 240}, {13, 96}, {14, 144}, {15, 48}, {16, 72},
                                {46, 24}, {44, 120}, {45, 200}});
  entity* outline = draw(drawn, 1, 0, 0, 0);
  ASSERT_TRUE(outline);
  // The outline is handed back; find the panel itself (the five-vertex polyline).
  entity* shape = nullptr;
  for (entity* e : all())
    if (e->kind == entitykind::lwpolyline && e->points.size() == 5) shape = e;
  ASSERT_TRUE(shape);
  // The line read into starts with leftovers: input 13 has to be overwritten with 96, while input
  // 40 and dim[3], which the drawing does not supply, have to be cleared to 0.
  store::barline read = fn("PANL", {{13, 1}, {40, 7}});
  read.dim[3] = 9;
  ASSERT_TRUE(cad::cadpanelinit(read, *shape));
  for (int k : {1, 2, 48, 49, 13, 14, 15, 16, 44, 45, 46}) EXPECT_EQ(read.dfinputs[k], drawn.dfinputs[k]) << k;
  EXPECT_EQ(read.dfinputs[40], 0);
  EXPECT_EQ(read.dim[3], 0);
  // Drawn again from what it read, the panel is the same.
  const std::vector<point> first = shape->points;
  entity* again = nullptr;
  cad::paneloutline(0, 0, 0, read, again, 1);
  entity* shape2 = nullptr;
  for (entity* e : all())
    if (e != shape && e->kind == entitykind::lwpolyline && e->points.size() == 5) shape2 = e;
  ASSERT_TRUE(shape2);
  for (std::size_t i = 0; i < first.size(); ++i) near(shape2->points[i], first[i].x, first[i].y, 1e-9);
}

// The five-cornered polyline lies inside the 120 by 96 panel, so it counts as one of its openings
// but is no rectangle. The message has to be announced before the call. On refusal the line keeps
// its inputs: the 7 is not cleared, as it would be by a successful reading.
TEST_F(paneloutlines, aPanelWithAnOddOpeningIsRefused) {
  entity* p = draw(panel({{1, 480}, {2, 384}}), 1, 0, 0, 0);
  entity odd;
  odd.kind = entitykind::lwpolyline;
  odd.closed = true;
  odd.points = {{10, 10, 0}, {20, 10, 0}, {25, 15, 0}, {20, 20, 0}, {10, 20, 0}};
  doc->add(odd);
  store::barline line = fn("PANL", {{1, 7}});
  dialogs->expectmsgbox("PANL: Invalid Polyline or Openings was picked");
  EXPECT_FALSE(cad::cadpanelinit(line, *p));
  EXPECT_EQ(line.dfinputs[1], 7);
}

}  // namespace

namespace {

// Every designation of the steel table once, in the table's order.
TEST_F(outlines, theSteelTableHoldsEveryDesignationOnceInOrder) {
  // Equality of the lists catches a missing, doubled or moved name. Do not sort it: the number
  // after the X falls within each depth, except that W6X15 comes before W6X16.
  const std::vector<std::string> expected = {
      "W44X285", "W44X248", "W44X224", "W44X198", "W40X183", "W40X167", "W40X149", "W36X300", "W36X280", "W36X260",
      "W36X245", "W36X230", "W36X210", "W36X194", "W36X182", "W36X170", "W36X160", "W36X150", "W36X135", "W33X241",
      "W33X221", "W33X201", "W33X152", "W33X141", "W33X130", "W33X118", "W30X211", "W30X191", "W30X173", "W30X132",
      "W30X124", "W30X116", "W30X108", "W30X99", "W27X178", "W27X161", "W27X146", "W27X114", "W27X102", "W27X94",
      "W27X84", "W24X162", "W24X146", "W24X131", "W24X117", "W24X104", "W24X94", "W24X84", "W24X76", "W24X68",
      "W24X62", "W24X55", "W21X147", "W21X132", "W21X122", "W21X111", "W21X101", "W21X93", "W21X83", "W21X73",
      "W21X68", "W21X62", "W21X57", "W21X50", "W21X44", "W18X119", "W18X106", "W18X97", "W18X86", "W18X76", "W18X71",
      "W18X65", "W18X60", "W18X55", "W18X50", "W18X46", "W18X40", "W18X35", "W16X100", "W16X89", "W16X77", "W16X67",
      "W16X57", "W16X50", "W16X45", "W16X40", "W16X36", "W16X31", "W16X26", "W14X730", "W14X665", "W14X605",
      "W14X550", "W14X500", "W14X455", "W14X426", "W14X398", "W14X370", "W14X342", "W14X311", "W14X283", "W14X257",
      "W14X233", "W14X211", "W14X193", "W14X176", "W14X159", "W14X145", "W14X132", "W14X120", "W14X109", "W14X99",
      "W14X90", "W14X82", "W14X74", "W14X68", "W14X61", "W14X53", "W14X48", "W14X43", "W14X38", "W14X34", "W14X30",
      "W14X26", "W14X22", "W12X336", "W12X305", "W12X279", "W12X252", "W12X230", "W12X210", "W12X190", "W12X170",
      "W12X152", "W12X136", "W12X120", "W12X106", "W12X96", "W12X87", "W12X79", "W12X72", "W12X65", "W12X58",
      "W12X53", "W12X50", "W12X45", "W12X40", "W12X35", "W12X30", "W12X26", "W12X22", "W12X19", "W12X16", "W12X14",
      "W10X112", "W10X100", "W10X88", "W10X77", "W10X68", "W10X60", "W10X54", "W10X49", "W10X45", "W10X39", "W10X33",
      "W10X30", "W10X26", "W10X22", "W10X19", "W10X17", "W10X15", "W10X12", "W8X67", "W8X58", "W8X48", "W8X40",
      "W8X35", "W8X31", "W8X28", "W8X24", "W8X21", "W8X18", "W8X15", "W8X13", "W8X10", "W6X25", "W6X20", "W6X15",
      "W6X16", "W6X12", "W6X9", "W5X19", "W5X16", "W4X13"};
  EXPECT_EQ(cad::wshapedesignations(), expected);
}

}  // namespace

// The net area of a picked closed outline: the quantity calculator's pick and the MESH line's,
// one measure for both; the areas the drawing reports; an open outline closed for the range.
#include <cmath>
#include <numbers>

#include "cad/selections/selectionsfixture.h"
#include "cad/structures/picking/picking.h"

namespace {

using namespace cadtest;
using seltest::selections;

class areas : public selections {
 protected:
  std::string outline;
  void SetUp() override {
    selections::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    // 96 by 144 inches with a 12-inch circle inside (one opening of pi square feet).
    outline = addpolyline({{0, 0, 0}, {96, 0, 0}, {96, 144, 0}, {0, 144, 0}});
    addcircle(48, 72, 12);
  }
  const std::string report =
      "Outer Polyline Total sq ft = 96.\r\n1 Enclosed Polylines, Total sq ft = 3.14\r\n\r\n"
      "Net Total sq ft = 92.86\r\n\r\nSuggested Length and Width Inputs are:";
};

TEST_F(areas, theCalculatorTakesTheSideOfTheNetAreaAsTheUserSawIt) {
  struct row {
    flag wholeinches;
    std::string side;
    std::int32_t length;
  };
  for (const row& r : {row{0, "9-073", 463}, row{-1, "9-08", 464}}) {
    settings::gs.parmsline15 = r.wholeinches;
    pick(outline, 96, 10);
    dialogs->expectmsgbox(report + r.side);
    std::int32_t length = -1, width = -1;
    ASSERT_TRUE(detailing::codeqtyhooks.qtycalcpickarea(length, width));
    EXPECT_EQ(length, r.length) << r.side;
    EXPECT_EQ(width, r.length);
    EXPECT_NE(dialogs->transcript().back().find("msgbox[Polyline was Picked]"), std::string::npos)
        << dialogs->transcripttext();
  }
  EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false}));
}

TEST_F(areas, noMessageWhenTheOpeningsTakeItAllOrNothingIsPicked) {
  // Openings inside the outline whose areas sum to more than its own.
  for (double y : {40.0, 72.0, 104.0}) addcircle(48, y, 40);
  pick(outline, 0, 10);
  std::int32_t length = -1, width = -1;
  flag picked = 0;
  cad::qtycalcpickarea(length, width, picked);
  EXPECT_NE(picked, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(width, 0);
  // A line has no area: silent, lengths 0.
  pick(addline(0, 0, 50, 0), 10, 0);
  cad::qtycalcpickarea(length, width, picked);
  EXPECT_NE(picked, 0);
  EXPECT_EQ(length, 0);
  // The pick cancelled.
  cad::qtycalcpickarea(length, width, picked);
  EXPECT_EQ(picked, 0);
  EXPECT_TRUE(dialogs->transcript().empty()) << dialogs->transcripttext();
  // No drawing open: the calculator's user is told.
  platform::cad::app().active = nullptr;
  dialogs->expectmsgbox("No drawing is open");
  EXPECT_FALSE(detailing::codeqtyhooks.qtycalcpickarea(length, width));
}

// The MESH line measures the same way: the openings are the closed shapes inside, not the
// outline itself and not the circles of the callout layers; its inputs take the side.
TEST_F(areas, aMeshLineTakesTheSideIntoItsLengthAndWidth) {
  addcircle(30, 30, 5, "REBAR-TEXT");
  addcircle(60, 30, 5, "REBAR-BAR");
  addcircle(200, 30, 5);  // outside
  detailing::dg.linearray.assign(2, store::barline{});
  detailing::dg.linearray[1].code = "MESH";
  detailing::cq.pickedentity = cad::asstageentity(*doc->byhandle(outline));
  dialogs->expectmsgbox(report + "9-073");
  detailing::mesharea(1);
  EXPECT_EQ(detailing::dg.linearray[1].dfinputs[1], 463);
  EXPECT_EQ(detailing::dg.linearray[1].dfinputs[2], 463);
  EXPECT_NE(dialogs->transcript().back().find("msgbox[MESH Polyline was Picked]"), std::string::npos);
}

TEST_F(areas, metricDrawingsReportSquareMetres) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  const std::string slab = addpolyline({{1000, 1000, 0}, {5000, 1000, 0}, {5000, 4000, 0}, {1000, 4000, 0}});
  pick(slab, 1000, 2000);
  dialogs->expectmsgbox("Outer Polyline Total sq meters = 12.\r\n0 Enclosed Polylines, Total sq meters = 0.00\r\n\r\n"
                        "Net Total sq meters = 12.\r\n\r\nSuggested Length and Width Inputs are:3464");
  std::int32_t length = 0, width = 0;
  ASSERT_TRUE(detailing::codeqtyhooks.qtycalcpickarea(length, width));
  EXPECT_EQ(length, 3464);  // the square root of 12,000,000 square millimetres
}

TEST_F(areas, theAreasTheDrawingReports) {
  entity rounded;  // a 10 by 4 slot: two half circles of radius 2 on a 6 by 4 rectangle
  rounded.kind = entitykind::lwpolyline;
  rounded.points = {{0, 0, 0}, {6, 0, 0}, {6, 4, 0}, {0, 4, 0}};
  rounded.bulges = {0, 1, 0, 1};
  rounded.closed = true;
  entity clockwise = rounded;  // the same drawn the other way round
  std::reverse(clockwise.points.begin(), clockwise.points.end());
  clockwise.bulges = {0, -1, 0, -1};
  entity ellipse;
  ellipse.kind = entitykind::ellipse;
  ellipse.majoraxis = {0, 5, 0};
  ellipse.ratio = 0.4;
  entity circle;
  circle.kind = entitykind::circle;
  circle.radius = 3;
  entity line;
  line.points = {{0, 0, 0}, {5, 5, 0}};
  const double slot = 24 + std::numbers::pi * 4;
  struct row {
    const entity* e;
    double area;
    const char* what;
  };
  for (const row& r : {row{&rounded, slot, "slot"}, row{&clockwise, slot, "slot clockwise"},
                       row{&ellipse, std::numbers::pi * 10, "ellipse"}, row{&circle, std::numbers::pi * 9, "circle"},
                       row{&line, 0, "line"}})
    EXPECT_NEAR(cad::entityarea(*r.e), r.area, 1e-9) << r.what;
}

TEST_F(areas, anOpenOutlineIsClosedForTheRange) {
  const std::string open = addpolyline({{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}, false);
  detailing::cadentity e = cad::asstageentity(*doc->byhandle(open));
  ASSERT_TRUE(detailing::codeqtyhooks.closepolyline(e));
  EXPECT_TRUE(doc->byhandle(open)->closed);
  EXPECT_TRUE(e.closed);
  EXPECT_NEAR(e.area, 1250, 1e-9);
  detailing::cadentity line = cad::asstageentity(*doc->byhandle(addline(0, 0, 5, 5)));
  EXPECT_FALSE(detailing::codeqtyhooks.closepolyline(line));
}

}  // namespace

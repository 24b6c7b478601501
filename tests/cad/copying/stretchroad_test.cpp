// The stretch as a detailer walks it in the drawing window: a structure drawn by its function
// line (the line typed in the Code column with "DD") or a bar drawn to scale through the grid,
// then "-Stretch-": the structure or the bar picked with a click, the base and the displacement
// point typed on the window's command line; the line's inputs or lengths follow the picks.
#include "cad/copying/stretchfixture.h"
#include "cad/drawing/cadlink.h"
#include "data/settingsstate.h"
#include "detailing/gridclicks.h"
#include "detailing/leaving/leaving.h"
#include "platform/cad.h"

namespace {

using platform::cad::entitykind;

using stretchroad = cadtest::stretchscreen;

TEST_F(stretchroad, aDrawnLineStructureStretchesByItsFarEnd) {
  openjob();
  // Bars 8 feet long over a span of 10 feet at 12 inches.
  drawstructure("LINE", "5DD", {384, 480, 48, 2880});
  ASSERT_GE(cad::ca.callouts.size(), 2u);
  EXPECT_FALSE(core::isblanktext(cad::ca.callouts[1].handle1));
  const std::int32_t before = line(2).dfinputs[1];
  // The outline's right side at x = 10 + before/4, dragged 12 inches further right.
  const double right = 10 + before / 4.0;
  stretch(right, 30, QString("%1,30").arg(right), QString("%1,31").arg(right + 12));
  EXPECT_EQ(line(2).dfinputs[1], before + 48);
  // The record goes into the release's callout file with the save and comes back from it, so
  // the structure is found again after a restart.
  const std::string det = detailing::dg.curbarlistpath;
  ASSERT_FALSE(det.empty());
  const cad::calloutrecord kept = cad::ca.callouts[1];
  ASSERT_TRUE(cad::savereleasefiles(det));
  cad::resetcalloutarrays();
  cad::loaddecfile(cad::companionpath(det, ".DEC"));
  ASSERT_GE(cad::ca.callouts.size(), 2u);
  EXPECT_EQ(cad::ca.callouts[1].handle1, kept.handle1);
  EXPECT_EQ(cad::ca.callouts[1].structureplaced, kept.structureplaced);
  EXPECT_DOUBLE_EQ(cad::ca.callouts[1].pointx, kept.pointx);
}

TEST_F(stretchroad, aDrawnCircleGrowsByTwiceTheDisplacement) {
  openjob();
  // A circle of 20 feet across at (10, 20), bars at 12 inches.
  drawstructure("CIRC", "5DD", {960, 48, 2880, 120});
  ASSERT_GE(cad::ca.callouts.size(), 2u);
  EXPECT_DOUBLE_EQ(cad::ca.callouts[1].pointx, 10);
  // Its right side, pulled 3 inches further out: the diameter grows by 6 inches.
  stretch(130, 20, "130,20", "133,20");
  EXPECT_EQ(line(2).dfinputs[1], 960 + 24);
}

TEST_F(stretchroad, aBarDrawnThroughTheGridStretchesByItsLength) {
  openjob();
  fill(1);
  detailing::dg.dwgsettings[1] = "3";
  ASSERT_EQ(line(1).taglen, 480);
  // The straight bar double-clicked in the grid and drawn from (10, 20) towards +x.
  drawbar(1, true);
  ASSERT_GT(line(1).callno, 0);
  detailing::Leavingline(1);  // the cursor goes on to the next line
  // Its far end dragged 12 inches on: the tag length grows by 48 quarter-inches.
  dialogs->allowunscripted();
  dialogs->expectmsgbox("Drawn Bar Stretch Edit Succeeded!\r\n\r\nWould you like to Stretch another Drawn Bar?",
                        platform::resno);
  stretch(70, 20, "130,20", "142,20");
  EXPECT_EQ(line(1).taglen, 528);
  // Picked by its label the second time, after a restart of the stretch.
  const platform::cad::entity* label = nullptr;
  for (const auto& h : doc->order())
    if (doc->byhandle(h)->kind == entitykind::text) label = doc->byhandle(h);
  ASSERT_NE(label, nullptr);
  dialogs->expectmsgbox("Drawn Bar Stretch Edit Succeeded!\r\n\r\nWould you like to Stretch another Drawn Bar?",
                        platform::resno);
  stretch(label->points[0].x + 1, label->points[0].y + 1, "142,20", "154,20");
  EXPECT_EQ(line(1).taglen, 576);
}

// The structure picked by its callout text rather than its outline: the text leads to the
// function line as the outline does.
TEST_F(stretchroad, aStructurePickedByItsCalloutTextStretches) {
  openjob();
  drawstructure("LINE", "5DD", {384, 480, 48, 2880});
  platform::cad::entity t;
  t.kind = entitykind::text;
  t.text = "11-#5 x 8'-0\"";
  t.height = 3;
  t.points = {{10, -20, 0}};
  platform::cad::entity& text = doc->add(t);
  cad::cadlinkentity(&text, "1", -1);
  cad::ca.callouts[1].calloutformat = 2;
  const std::int32_t before = line(2).dfinputs[1];
  const double right = 10 + before / 4.0;
  stretch(12, -19, QString("%1,30").arg(right), QString("%1,31").arg(right + 12));
  EXPECT_EQ(line(2).dfinputs[1], before + 48);
}

// What a function line draws is found by a selection on the drawing: "Set F col by Select on
// Dwg Scr" over the LINE structure sets the line's F column and turns every entity of its
// callout green, on screen and in the saved drawing.
TEST_F(stretchroad, aDrawnStructureTakesTheColourOfTheFColumnCommand) {
  openjob();
  drawstructure("LINE", "5DD", {384, 480, 48, 2880});
  w->zoomextents();
  QCoreApplication::processEvents();
  QTimer::singleShot(0, [this] {
    selectall();
  });
  dialogs->expectinput("Enter one or two characters to be set in the F column.", "g")
      .expectinput("You can Color the drawing objects", "3")
      .expectmsgbox("Procedure Successfully Completed");
  cad::zsetfcolfromcadscreen();
  EXPECT_EQ(core::trimvariant(line(2).fab), "G");
  std::size_t green = 0;
  for (const auto& link : cad::ca.calloutlinks) {
    if (link.callno != 1) continue;
    const platform::cad::entity* e = doc->byhandle(core::trimvariant(link.handle));
    if (!e) continue;  // an entity the drawing gave up (the picked one the outline replaced)
    EXPECT_EQ(e->color, 3) << link.handle;
    ++green;
  }
  EXPECT_GT(green, 10u) << "the outline and its bars";
  EXPECT_EQ(doc->byhandle(core::trimvariant(cad::ca.callouts[1].handle1))->color, 3);
  // The drawing as its file holds it, read back.
  platform::cad::document back("back.DXF");
  ASSERT_TRUE(platform::cad::opendxftext(platform::cad::dxftext(*doc), "C:\\back.DXF", back).ok);
  const std::string outline = core::trimvariant(cad::ca.callouts[1].handle1);
  ASSERT_NE(back.byhandle(outline), nullptr);
  EXPECT_EQ(back.byhandle(outline)->color, 3);
}

}  // namespace

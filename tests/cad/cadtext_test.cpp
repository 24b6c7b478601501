// Texts and lines: placed on either application, linked, layered, and the callout record named
// by its first text.
#include "cadtextfixture.h"

#include "cad/drawing/cadtext.h"

namespace {

using namespace cadtest;

// The bool parameter picks the host: true sets isintellicadhost to -1, false sets it to 0. SetUp
// has already run host(true), so each test calls host(GetParam()) first to switch to its own case
// and renew the entity codes.
class cadtext : public cadprims, public ::testing::WithParamInterface<bool> {};

TEST_P(cadtext, calloutstextisplacedlinkedandnamedonce) {
  host(GetParam());
  cad::cg.cadtextwidthfactor = 0.8f;
  cad::cg.cadtextstyle = "ROMANS";
  cad::cg.cadlayer2 = "REBAR-TEXT";
  cad::cg.cadcolour2 = 3;
  doc->addstyle("ROMANS");
  // Six records make 5 the highest call number the table can hold; the first call below uses that
  // edge and the third, with 9, goes past it.
  cad::ca.callouts.resize(6);
  flag err = 0;
  std::string handle = "unchanged";
  const double refy = 12;
  // The record keeps the offset from the reference point to the text: 10 - 4 = 6 across and 12 - 5
  // = 7 up, checked as textdx and textdy below.
  cad::cadaddtext(10, refy, 4, 5, "3-#5`A", 2, err, 9, 5, handle, -1, 0);
  entity* t = last();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(handle, t->handle);
  // A backquote stands in for a comma in callout texts and is turned back when the text is drawn.
  EXPECT_EQ(t->text, "3-#5,A");
  near(t->points[0], 4, 5);
  // 0.8 has no exact binary form, so the factor is compared as a float, the type it was set in.
  EXPECT_FLOAT_EQ(static_cast<float>(t->scalefactor), 0.8f);
  EXPECT_EQ(t->style, "ROMANS");
  EXPECT_EQ(t->layer, "REBAR-TEXT");
  EXPECT_EQ(t->color, 3);
  EXPECT_EQ(t->rotation, 0);
  EXPECT_EQ(links(t), std::vector<std::string>{"5"});
  EXPECT_EQ(cad::ca.calloutlinks.back().callno, 5);
  EXPECT_EQ(cad::ca.calloutlinks.back().textflag, -1);
  const cad::calloutrecord& r = cad::ca.callouts[5];
  EXPECT_EQ(core::trimvariant(r.handle2), handle);
  EXPECT_DOUBLE_EQ(r.textdx, 6);
  EXPECT_DOUBLE_EQ(r.textdy, 7);

  // The same callout again, turned: linked as well, but the record keeps the first text.
  std::string second;
  // Had this text replaced the first in the record, textdx would be 0 - 20 = -20; the 6 checked
  // below shows that it did not.
  cad::cadaddtext(0, refy, 20, 30, "B", 2, err, 0, 5, second, -1, 3.14159 / 2);
  EXPECT_NE(second, handle);
  EXPECT_NEAR(last()->rotation, 3.14159 / 2, 1e-12);
  near(last()->points[0], 20, 30);
  EXPECT_EQ(core::trimvariant(cad::ca.callouts[5].handle2), handle);
  EXPECT_DOUBLE_EQ(cad::ca.callouts[5].textdx, 6);
  // Two texts give a size of 3, because the list already holds one element before the first text
  // is added.
  EXPECT_EQ(cad::ca.calloutlinks.size(), 3u);

  // A call number beyond the table: drawn and linked, the table left alone.
  cad::cadaddtext(0, refy, 0, 0, "C", 2, err, 0, 9, second, 0, -1);
  EXPECT_EQ(cad::ca.callouts.size(), 6u);
  EXPECT_EQ(last()->rotation, 0);  // a negative angle turns nothing
  EXPECT_EQ(err, 0);
}

TEST_P(cadtext, blanktextdrawsnothingandagraveaccentisacomma) {
  host(GetParam());
  cad::ca.callouts.resize(3);
  flag err = 0;
  std::string handle = "kept";
  // The length is passed explicitly because a string built from the bare literal would stop at the
  // NUL and hold a single blank. Blanks and NULs together still count as no text.
  cad::cadaddtext(0, 0, 1, 1, std::string(" \0 ", 3), 2, err, 0, 2, handle, -1, 0);
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_EQ(handle, "kept");
  EXPECT_TRUE(core::isblanktext(cad::ca.callouts[2].handle2));
  // The link entry is added even though nothing was drawn: one element at the start plus this one.
  EXPECT_EQ(cad::ca.calloutlinks.size(), 2u);
  cad::cadaddtextwrap(0, 0, 1, 1, "`", 2, err, 0, 0, handle);
  EXPECT_EQ(last()->text, ",");
  EXPECT_TRUE(links(last()).empty());  // call number 0 links nothing
}

TEST_P(cadtext, visibletextandmeasure) {
  host(GetParam());
  entity* e = nullptr;
  cad::cadaddtextvisible(7, 8, "AB`C", 3, 0, e);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->visible);
  EXPECT_EQ(e->text, "AB,C");
  near(e->points[0], 7, 8);
  EXPECT_TRUE(links(e).empty());
  entity* untouched = e;
  // A blank text leaves the caller's pointer as it was and does not set it to null, so a caller
  // that reuses the variable still holds the earlier entity.
  cad::cadaddtextvisible(7, 8, "  ", 3, 0, e);
  EXPECT_EQ(e, untouched);

  const std::size_t before = doc->count();
  double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  cad::cadmeasuretext("12-#5", 4, w1, h1);
  // Measuring must leave no entity behind in the drawing.
  EXPECT_EQ(doc->count(), before);
  EXPECT_GT(w1, 0);
  // The ink of the letters, about the text's height.
  EXPECT_NEAR(h1, 4, 0.4);
  cad::cg.cadtextwidthfactor = 1.5f;
  cad::cadmeasuretext("12-#5", 4, w2, h2);
  // w1 was measured at the factor of 1 that SetUp sets, so the width has to grow in exact
  // proportion to the factor.
  EXPECT_NEAR(w2, w1 * 1.5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(hosts, cadtext, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "intellicad" : "autocad"; });

TEST_F(cadprims, linesandrectangles) {
  cad::cg.cadlayer1 = "CONCRETE";
  flag ok = 0;
  cad::cadaddline(0, 0, 10, 0, ok, 5, 0, 0, 1);
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(last()->layer, "CONCRETE");
  EXPECT_EQ(last()->color, 256);  // lines keep the colour of their layer
  EXPECT_TRUE(links(last()).empty());
  // Call number 0 puts no link on the entity, yet the list still grows by one entry.
  EXPECT_EQ(cad::ca.calloutlinks.size(), 2u);

  ok = 0;
  const double x1 = 2, y1 = 3, x2 = 2, y2 = 9;  // no width: two sides of zero length
  cad::cadaddrectangle(x1, y1, x2, y2, ok, 0, 7, 0, 1);
  EXPECT_EQ(ok, -1);
  const auto es = all();
  ASSERT_EQ(es.size(), 5u);
  // Each row is x and y of the start, then of the end. The first and third sides shrink to a point
  // but are still drawn, so the count is the earlier line plus four, and the sides begin at es[1].
  const double sides[4][4] = {{2, 3, 2, 3}, {2, 9, 2, 3}, {2, 9, 2, 9}, {2, 3, 2, 9}};
  for (int i = 0; i < 4; ++i) {
    near(es[i + 1]->points[0], sides[i][0], sides[i][1]);
    near(es[i + 1]->points[1], sides[i][2], sides[i][3]);
    EXPECT_EQ(links(es[i + 1]), std::vector<std::string>{"7"});
  }
  ok = 0;
  cad::cadaddrectangle(x1, y1, x2, y2, ok, 0, -4, 0, 1);  // a negative link number links no side
  EXPECT_TRUE(links(last()).empty());
}

TEST_F(cadprims, withoutadrawingeveryaddsaysso) {
  // The drawing that SetUp added is no longer open after this, so the rest of the test looks at
  // output parameters and leaves doc and last() alone.
  platform::cad::resetapp();
  dialogs->expectmsgbox("No drawing is open").expectmsgbox("error adding line.");
  flag ok = 0;
  cad::cadaddline(0, 0, 1, 1, ok, 0, 3, 0, 1);
  EXPECT_EQ(ok, 0);
  // A rectangle is four separate lines, and each one reports its own failure, which makes eight
  // messages. TearDown fails the test if any scripted message was not shown.
  for (int side = 0; side < 4; ++side) dialogs->expectmsgbox("No drawing is open").expectmsgbox("error adding line.");
  const double a = 0, b = 1;
  cad::cadaddrectangle(a, a, b, b, ok, 0, 3, 0, 1);
  EXPECT_EQ(ok, 0);
  dialogs->expectmsgbox("No drawing is open").expectmsgbox("error adding text.");
  entity* e = nullptr;
  cad::cadaddtextvisible(0, 0, "A", 1, 0, e);
  EXPECT_EQ(e, nullptr);
  // The callout text adder reports nothing.
  flag err = 0;
  std::string h = "kept";
  cad::cadaddtext(0, 0, 0, 0, "A", 1, err, 0, 1, h, -1, 0);
  EXPECT_EQ(h, "kept");
  // Starting at -1 shows that a failed measurement writes zeros and does not leave the values as
  // they were.
  double w = -1, th = -1;
  dialogs->expectmsgbox("No drawing is open").expectmsgbox("error adding text.");
  cad::cadmeasuretext("A", 1, w, th);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(th, 0);
}

TEST_F(cadprims, textsandlinessurviveasaveandanopen) {
  cad::cg.cadlayer2 = "REBAR-TEXT";
  // 0.75 is exact in binary, so the factor can be compared to 1e-9 after the trip through the
  // file.
  cad::cg.cadtextwidthfactor = 0.75f;
  cad::cg.cadtextstyle = "ROMANS";
  doc->addstyle("ROMANS");
  flag err = 0, ok = 0;
  std::string th;
  cad::cadaddtext(0, 0, 3, 4, "2-#4 x 6'-0\"", 2.5, err, 0, 4, th, -1, 0.5);
  cad::cadaddline(0, 0, 5, 5, ok, 0, 4, 0, 0);
  // cadaddline hands back no handle, so it is read from the last entity before anything else is
  // drawn.
  const std::string lh = last()->handle;
  platform::cad::document back;
  const std::string report = saveandopen(back);
  EXPECT_NE(report.find("TEXT " + th + " REBAR-TEXT ['4']"), std::string::npos) << report;
  EXPECT_NE(report.find("LINE " + lh + " 0 ['4']"), std::string::npos) << report;
  // Handles are kept by the file, so the text is found in the opened drawing under the handle it
  // was given here.
  const entity* t = back.byhandle(th);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "2-#4 x 6'-0\"");
  EXPECT_EQ(t->style, "ROMANS");
  EXPECT_NEAR(t->scalefactor, 0.75, 1e-9);
  EXPECT_NEAR(t->rotation, 0.5, 1e-9);
  near(t->points[0], 3, 4);
}

}  // namespace

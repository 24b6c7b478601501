// The size, length and note pieces of callout texts.
#include "cad/drawing/calloutsize.h"

#include "callouttextfixture.h"

namespace {

// Checks the small conversions that callout texts are built from: bar sizes with their coatings,
// lengths with fraction signs or foot and inch marks, and notes turned between inches and
// millimetres. Results depend on the global settings in cg, gs and dg as well as on the arguments.
// A test switches these settings between its expectations and the switches add up, so moving a
// line changes the state that later expectations rely on.
class calloutsize : public testsupport::calloutstate {
 protected:
  const std::string quarter = q(static_cast<char>(188)), half = q(static_cast<char>(189));
};

TEST_F(calloutsize, barsizes) {
  EXPECT_EQ(cad::barsizecallouttext("5"), "#5");
  EXPECT_EQ(cad::barsizecallouttext("5E"), "#5E");
  EXPECT_EQ(cad::barsizecallouttext(""), "");
  EXPECT_EQ(cad::barsizecallouttext("3S"), "3SSM");
  cad::cg.cadtextstyle = "Arial Narrow";
  EXPECT_EQ(cad::barsizecallouttext("3S"), "3S" + q(static_cast<char>(216)));
  settings::gs.isimperialsizes = 0;
  settings::gs.ishardmetricsizes = -1;
  EXPECT_EQ(cad::barsizecallouttext("20"), "20m");
  settings::gs.parmsline384 = -1;
  EXPECT_EQ(cad::barsizecallouttext("20"), "#20");
}

TEST_F(calloutsize, coatingsuffixes) {
  const struct {
    const char* coating;
    const char* size;
    const char* result;
  } cases[] = {{"EP", "5", "5E"}, {"e ", "5", "5E"}, {"10", "5", "5E"}, {"7", "5", "5E"}, {"GA", "5", "5G"},
               {"SS", "5", "5SS"}, {"W", "5", "5W"}, {"FX", "5", "5F"}, {"FR", "5", "5FR"}, {"B", "5", "5"},
               {"EP", "", ""}, {"EP", "5   ", "5E"}};
  // EP, a lower case e with a blank, 10 and 7 all end in the suffix E. B adds nothing, an empty
  // size stays empty whatever the coating, and blanks after the size go before the suffix is
  // joined.
  for (const auto& c : cases) EXPECT_EQ(cad::coatingsuffixtext(c.coating, c.size), c.result) << c.coating;
  EXPECT_EQ(cad::sizegradetext("EP", "5"), "5E");
}

TEST_F(calloutsize, reversedsizemode) {
  EXPECT_EQ(cad::barsizeunitstext("5"), "5");  // the view is not reversed
  detailing::dg.reversesizemode = -1;
  // Size 5 is five eighths of an inch, 15.875 mm, which rounds to 16.
  EXPECT_EQ(cad::barsizeunitstext("5"), "16m");
  EXPECT_EQ(cad::sizegradetext("E", "5"), "16mE");
  settings::gs.parmsline384 = -1;
  EXPECT_EQ(cad::barsizeunitstext("5"), "#16");
  EXPECT_EQ(cad::sizegradetext("", "5"), "16");  // the "#" is dropped
  EXPECT_EQ(cad::barsizeunitstext("3S"), "3S");  // smooth bars keep their name
  softmetric();
  EXPECT_EQ(cad::barsizeunitstext("16"), "#5");
}

TEST_F(calloutsize, quarterinchdigitasfractioncharacter) {
  // The third digit after the dash counts quarter inches: 5-032 is 5 feet 3 inches and two
  // quarters, so the 2 becomes the half sign. In 5-034 the 4 is no such count and stays as text.
  EXPECT_EQ(cad::dimensiontextcad("5-032"), "5-03%%" + half);
  EXPECT_EQ(cad::dimensiontextcad(" 5-061 "), " 5-06%%" + quarter);
  EXPECT_EQ(cad::dimensiontextcad("5-03"), "5-03");
  EXPECT_EQ(cad::dimensiontextcad("5-123"), "5-123");
  EXPECT_EQ(cad::dimensiontextcad("5-034"), "5-034");
  // Trailing blanks go even when there is no fraction to replace, whereas the leading blank of
  // 5-061 above is kept.
  EXPECT_EQ(cad::dimensiontextcad("6000 "), "6000");
  cad::cg.cadprefline7 = " ";
  EXPECT_EQ(cad::dimensiontextcad("5-032"), "5-032");  // no character set for one half
  cad::cg.cadprefline7 = half;
  cad::cg.isintellicadhost = 0;
  EXPECT_EQ(cad::dimensiontextcad("5-032"), "5-03%%" + half);  // no class suffix
  cad::cg.acadclasssuffix = "0.2";
  EXPECT_EQ(cad::dimensiontextcad("5-032"), "5-03" + half);
  cad::cg.cadprefline5 = 0;
  EXPECT_EQ(cad::dimensiontextcad("5-032  "), "5-032  ");
}

TEST_F(calloutsize, marked) {
  EXPECT_EQ(cad::dimensiontextmarked("12-061"), "12-061");  // line 138 off
  cad::cg.cadprefline138 = -1;
  // A leading zero of the inches turns into a blank, so 06 and 10 take the same width. Zero feet
  // are left out altogether, and a text that is no length, such as 3D, comes back as it is.
  EXPECT_EQ(cad::dimensiontextmarked("12-061"), "12' 6 " + quarter + "\"");
  EXPECT_EQ(cad::dimensiontextmarked("12-10"), "12'10\"");
  EXPECT_EQ(cad::dimensiontextmarked("12-06%%" + quarter), "12' 6 %%" + quarter + "\"");  // as dimensiontextcad leaves it
  EXPECT_EQ(cad::dimensiontextmarked("0-06"), " 6\"");
  EXPECT_EQ(cad::dimensiontextmarked("3D"), "3D");
  EXPECT_EQ(cad::dimensiontextmarked(""), "");
}

TEST_F(calloutsize, fractionsincadcodes) {
  // Only a fraction followed directly by %% is replaced, and the %% goes with it. A bare 1/2 stays
  // as typed, and so does %%C, which follows no fraction.
  EXPECT_EQ(cad::fractionstocadcodes("@ 6 1/2%% O.C."), "@ 6 " + half + " O.C.");
  EXPECT_EQ(cad::fractionstocadcodes("@ 6 1/2 O.C."), "@ 6 1/2 O.C.");
  EXPECT_EQ(cad::fractionstocadcodes("1/4%% 3/4%% %%C"), quarter + " " + q(static_cast<char>(190)) + " %%C");
}

TEST_F(calloutsize, notesinmillimetres) {
  // 12 inches are 304.8 mm, rounded to 305; 2-06 is 30 inches, exactly 762 mm. The blank between @
  // and the number disappears, the one after LAP does not.
  EXPECT_EQ(cad::convertnotetext("@ 12\" O.C."), "@305m O.C.");
  EXPECT_EQ(cad::convertnotetext("LAP 2-06 EA"), "LAP 762m EA");
  EXPECT_EQ(cad::convertnotetext("   "), "   ");
  EXPECT_EQ(cad::calloutpiecewrap(0, "@ 12\" O.C."), "@ 12\" O.C.");
  EXPECT_EQ(cad::calloutpiecewrap(-1, "@ 12\" O.C."), "@305m O.C.");
  settings::gs.parmsline384 = -1;
  EXPECT_EQ(cad::convertnotetext("@ 12\" O.C."), "@#305 O.C.");
}

TEST_F(calloutsize, onlythefirst21values) {
  std::string note;
  for (int i = 0; i < 22; ++i) note += "1\" ";
  // Converting a value removes its inch mark, so one mark left out of 22 means that 21 values were
  // converted.
  const std::string converted = cad::convertnotetext(note);
  EXPECT_EQ(std::count(converted.begin(), converted.end(), '"'), 1) << converted;
}

TEST_F(calloutsize, notesinfeetandinches) {
  metric();
  // 300 mm are 11.8 inches, rounded to 12 and written as 1-00.
  EXPECT_EQ(cad::convertnotetext("@300"), "@1-00");
  EXPECT_EQ(cad::convertnotetext("@300 LAP 600"), "@1-00 LAP 2-00");
  EXPECT_EQ(cad::convertnotetext("@5 EW"), "@5 EW");  // one digit is no spacing
}

TEST_F(calloutsize, scanners) {
  std::int32_t p1 = 0, p2 = 0, v = 0;
  cad::findinchvalue(0, "@ 12\" O.C.", p1, p2, v);
  // Counting characters from 1, the found piece runs from the blank before 12 to the inch mark.
  // The value is in inches.
  EXPECT_EQ((std::vector<std::int32_t>{p1, p2, v}), (std::vector<std::int32_t>{2, 5, 12}));
  cad::findinchvalue(0, "NO INCHES", p1, p2, v);
  // The outputs still held 2, 5 and 12 from the call before, so a scan that finds nothing has to
  // clear them.
  EXPECT_EQ(p1 + p2 + v, 0);
  cad::findfeetinchvalue(0, "LAP 2-06 EA", p1, p2, v);
  // Here the start is the first digit and the end is the blank behind the length. The value is in
  // quarter inches: 30 inches times 4.
  EXPECT_EQ((std::vector<std::int32_t>{p1, p2, v}), (std::vector<std::int32_t>{5, 9, 120}));
  metric();
  cad::findspacingvalue(0, "X LAP 600", p1, p2, v);
  // The end is now the last digit itself, and the value is in millimetres. The three scanners mark
  // their ends differently, so a caller can't swap one for another.
  EXPECT_EQ((std::vector<std::int32_t>{p1, p2, v}), (std::vector<std::int32_t>{7, 9, 600}));
}

}  // namespace

// The callout text of one bar line, as the drawing shows it.
#include "cad/drawing/callouttext.h"

#include "callouttextfixture.h"

namespace {

// Checks how one bar line becomes a callout text: quantity, size, length or mark, and note, with
// the optional counts, labels and converted values around them. Most tests go through text(),
// which composes a copy of the line as entry 3 and returns that entry; the comment, accessory and
// required count tests also call the program directly. The last test looks across several lines
// sharing a call number. Settings switched within a test stay on for its later expectations.
class callouttext : public testsupport::calloutstate {
 protected:
  // Imperial lengths are held in quarter inches, 48 to the foot, so 20 feet are 960 and print as
  // 20-00.
  static constexpr std::int32_t feet20 = 20 * 48;
  // Entry n of a composition with n = 3.
  static std::string text(store::barline l, std::int16_t qtywidth = 1, cad::flag skipreq = -1, cad::flag convert = 0) {
    std::vector<std::string> out;
    // The line was taken by value, so what the composer changes in it doesn't reach the test's own
    // line. Entry 3 needs a list of four, with the entries before it left empty.
    cad::composecallouttext(l, 3, " ", convert, out, skipreq, qtywidth);
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1] + out[2], "");
    return out.size() == 4 ? out[3] : "";
  }
  static store::barline accessory() {
    store::barline l = bar(10, "ACC", 0);
    l.accunits = core::padright("EA", 5);
    l.accdesc = core::padright("CHAIRS, 3 IN", 30);
    return l;
  }
};

TEST_F(callouttext, straightandmarkedbars) {
  const struct {
    const char* name;
    store::barline line;
    const char* result;
  } cases[] = {
      {"straight", bar(10, "5", feet20), "10 #5 x 20-00"},
      {"marked", bar(10, "5", feet20, "A1"), "10 MKA1"},
      {"bent", bar(10, "5", feet20, "", "17"), "10 MK"},
      {"coated", [] { auto l = bar(10, "5", feet20); l.ep = "E "; return l; }(), "10 #5E x 20-00"},
      {"quarter inches", bar(10, "5", 20 * 48 + 6 * 4 + 2), "10 #5 x 20-06%%\xBD"},
      {"smooth", bar(4, "3S", 48), "4 -3SSM x 1-00"},
      {"no length", bar(10, "5", 0), "10 #5"},
  };
  // A mark stands in for both size and length, and a bent bar without a mark still shows the bare
  // MK. In the quarter inch case 6 * 4 + 2 is 26 quarters, 6 1/2 inches, hence 06 and the half
  // sign.
  for (const auto& c : cases) EXPECT_EQ(text(c.line), c.result) << c.name;
  cad::cg.cadprefline10 = 0;
  EXPECT_EQ(text(bar(10, "5", feet20, "A1")), "10 A1");
  cad::cg.cadprefline55 = -1;
  cad::cg.cadprefline30 = -1;
  EXPECT_EQ(text(bar(10, "5", feet20, "A1")), "10 MK A1");
}

TEST_F(callouttext, quantityalignedandzero) {
  // The quantity is set right-aligned in the width given: 5 in a width of 3 gets two blanks in
  // front.
  EXPECT_EQ(text(bar(5, "5", feet20), 3), "  5 #5 x 20-00");
  EXPECT_EQ(text(bar(0, "5", feet20)), "");
  // A quantity of 0 empties the bar's own text, but a line with a note still shows the note once
  // notes are chosen.
  cad::cs.calloutchoices.includenotes = -1;
  store::barline l = bar(0, "5", feet20);
  l.comment = core::padright("@ 12 O.C., EW", 30);
  EXPECT_EQ(text(l), "@ 12 O.C.` EW");  // never the size
}

TEST_F(callouttext, requiredcounts) {
  store::barline two = bar(10, "5", feet20);
  two.req = 2;
  EXPECT_EQ(text(two), "10 #5 x 20-00");  // skipped
  cad::cg.cadprefline12 = -1;
  // The count appears only when the caller also passes 0 for skipreq; with the default of -1 it
  // stays hidden.
  EXPECT_EQ(text(two, 1, 0), "(x2) 10 #5 x 20-00");
  cad::cg.cadprefline13 = 2;
  EXPECT_EQ(text(two, 1, 0), "2x 10 #5 x 20-00");
  EXPECT_EQ(text(bar(10, "5", feet20), 1, 0), "10 #5 x 20-00");  // style 2 shows no count of 1
  cad::cg.cadprefline13 = 0;
  store::barline none = bar(10, "5", feet20);
  none.req = 0;
  // Composed directly rather than through text(), because the raised count has to be seen in this
  // very line and not in a copy.
  std::vector<std::string> out;
  cad::composecallouttext(none, 1, " ", 0, out, 0, 1);
  EXPECT_EQ(out[1], "(x1) 10 #5 x 20-00");
  EXPECT_EQ(none.req, 1);  // raised in the caller's line
}

TEST_F(callouttext, timeslabelanddash) {
  store::barline l = bar(10, "5", feet20);
  l.times = 3;
  l.detlabel = "L1  ";
  EXPECT_EQ(text(l), "10 #5 x 20-00");
  cad::cs.calloutchoices.includetimesfield = -1;
  EXPECT_EQ(text(l), "3x 10 #5 x 20-00");
  settings::gs.parmsline130 = -1;
  // Label and times are switched separately, and the label goes first. Neither multiplies the
  // quantity, which stays 10.
  EXPECT_EQ(text(l), "(L1) 3x 10 #5 x 20-00");
  cad::cg.cadprefline51 = -1;
  EXPECT_EQ(text(l), "(L1) 3x 10-#5 x 20-00");
  cad::cg.cadprefline51 = 0;
  settings::gs.parmsline130 = 0;
  cad::cs.calloutchoices.includetimesfield = 0;
  settings::gs.iscustomertelworrin = -1;
  EXPECT_EQ(text(bar(5, "5", feet20), 3), "5-#5 x 20-00");  // no leading blanks
}

TEST_F(callouttext, style4andseparators) {
  cad::cg.cadprefline13 = 4;
  cad::cg.cadprefline113 = -1;
  cad::cg.cadprefline59 = -1;
  cad::cg.cadprefline55 = -1;
  // In style 4 a marked bar shows its size and length as well, with the mark at the end.
  EXPECT_EQ(text(bar(10, "5", feet20, "A1")), "10 #5 x  20-00 MKA1");
  cad::cg.cadprefline13 = 0;
  EXPECT_EQ(text(bar(10, "5", feet20)), "10 #5  20-00");  // separator gone
  cad::cg.cadprefline57 = -1;
  // One blank has to remain between size and length, or 5 and 20 would read as one number.
  EXPECT_EQ(text(bar(10, "5", feet20)), "10#5 20-00");  // blanks squeezed out, then the separator
  cad::cg.cadprefline59 = 0;
  EXPECT_EQ(text(bar(10, "5", feet20)), "10#5x20-00");
}

TEST_F(callouttext, othersizesandunits) {
  cad::cg.cadprefline64 = -1;
  store::barline coated = bar(10, "5", feet20);
  coated.ep = "EP";
  // The coating shows as [*] instead of a letter joined to the size.
  EXPECT_EQ(text(coated), "10 #5[*] x 20-00");
  cad::cg.cadprefline64 = 0;
  cad::cg.cadprefline66 = -1;
  EXPECT_EQ(text(bar(10, "5", feet20)), "10 #5[16m] x 20-00");
  cad::cg.cadprefline66 = 0;
  // Only the length is converted, 240 inches times 25.4; the size keeps its imperial name.
  EXPECT_EQ(text(bar(10, "5", feet20), 1, -1, -1), "10 #5 x 6096");  // converted to millimetres
  metric();
  softmetric();
  // After metric() a length is in millimetres, so 6000 prints as it is.
  EXPECT_EQ(text(bar(10, "16", 6000)), "10 #16 x 6000");
  cad::cg.cadprefline62 = -1;
  // 6000 mm are 236.2 inches, rounded to 236, which is 19 feet 8.
  EXPECT_EQ(text(bar(10, "16", 6000)), "10 #16[5] x 6000[19-08]");
}

TEST_F(callouttext, notes) {
  cad::cs.calloutchoices.includenotes = -1;
  store::barline l = bar(10, "5", feet20);
  l.comment = core::padright("@ 12\" O.C., EW", 30);
  // The comma of the note comes out as a backquote; rows placed in a table use commas between
  // their cells.
  EXPECT_EQ(text(l), "10 #5 x 20-00 @ 12\" O.C.` EW");
  EXPECT_EQ(text(l, 1, -1, -1), "10 #5 x 6096 @305m O.C.` EW");
  cad::cg.cadprefline30 = -1;
  EXPECT_EQ(text(l), "10 #5 x 20-00  @ 12\" O.C.` EW");
  cad::cg.cadprefline30 = 0;
  metric();
  cad::cg.cadprefline62 = -1;
  store::barline m = bar(10, "5", 0);
  m.comment = core::padright("@300MM", 30);
  // The converted spacing follows the unit when there is one, otherwise the number itself, as in
  // the next case. 300 mm round to 12 inches.
  EXPECT_EQ(text(m), "10 #5 @300MM[12\"]");
  m.comment = core::padright("@300 EW", 30);
  EXPECT_EQ(text(m), "10 #5 @300[12\"] EW");
}

TEST_F(callouttext, commentline) {
  store::barline c;
  c.code = "C   ";
  c.commentexpanded = core::padright("WALL W1, NORTH", 50);
  std::vector<std::string> out;
  cad::composecallouttext(c, 3, " ", 0, out, -1, 1);
  EXPECT_EQ(out[3], "");  // without the COMMENT choice
  cad::cs.calloutchoices.includecommentlines = -1;
  cad::composecallouttext(c, 3, " ", 0, out, -1, 1);
  ASSERT_EQ(out.size(), 4u);
  // A comment line goes into entry 1 even though entry 3 was asked for, and keeps its full padding
  // of 50.
  EXPECT_EQ(out[1], core::padright("WALL W1` NORTH", 50));
  EXPECT_EQ(out[2] + out[3], "");
}

TEST_F(callouttext, accessorydrawndirectly) {
  store::barline l = accessory();
  l.req = 2;
  const std::string t = cad::accessoriestext(l, 1, " ", 0, -1, 1);
  EXPECT_EQ(t, "2x 20 EA CHAIRS, 3 IN");  // the pieces keep their printed leading blank
  // The assignment hands over l itself, a line that can be changed. A plain bar composed as entry
  // 2 comes out behind 50 blanks.
  EXPECT_EQ(cad::accessoriestext(l = bar(10, "5", feet20), 2, " ", 0, -1, 1), std::string(50, ' ') + "10 #5 x 20-00");
}

TEST_F(callouttext, calloutlookups) {
  std::vector<store::barline> lines(5);
  lines[1] = bar(5, "5", feet20);
  lines[2] = bar(120, "5", feet20);
  lines[3] = bar(7, "5", feet20);
  lines[4] = bar(0, "5", feet20);
  lines[1].callno = lines[2].callno = 3;
  lines[3].callno = lines[4].callno = 4;
  lines[4].req = 2;
  EXPECT_EQ(cad::calloutlistlookuptext(lines, 1), 3);
  EXPECT_EQ(cad::calloutlistlookuptext(lines, 3), 1);  // the quantity 0 is left out
  EXPECT_EQ(cad::calloutlistlookup(lines, 1), -1);
  EXPECT_EQ(cad::calloutlistlookup(lines, 3), 0);
  EXPECT_EQ(cad::callqtydigits(lines, 2), 3);
  EXPECT_EQ(cad::callallreqone(lines, 4), 0);
}

}  // namespace

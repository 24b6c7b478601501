/*
 * Pins down when two bar lines count as the same, which difference gets a message, and which lines
 * count as blank. Most tests copy one line, change a field or two and compare again, so the
 * outcome hangs on those fields alone. Some differences make lines unequal yet leave the message
 * empty, so callers cannot use an empty message as a sign of equality. Settings flags, with -1 as
 * on, change the rules for estimating and CAD product modes.
 */
#include "lines/compare.h"

#include "core/text.h"

#include "linesfixture.h"

namespace {

using linestest::bar;

class comparetest : public linestest::linesfixture {};

TEST_F(comparetest, fieldsthatnevercountandonesthatcountsilently) {
  store::barline a = bar(10, "5", 960, "17", "501"), b = a;
  b.line = 7;
  b.callno = 3;
  b.lineweightlbs = 99;
  EXPECT_TRUE(lines::samebarline(a, b));
  b = a;
  b.rcshoplen = 5;
  // The old text must be gone after the call: a difference without a name clears the message
  // rather than leaving a stale one.
  std::string message = "old";
  EXPECT_FALSE(lines::comparelineswithmessage(a, b, message));
  EXPECT_EQ(message, "");
}

TEST_F(comparetest, firstdifferenceisnamed) {
  struct row {
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no other wrapper.
    void (*change)(store::barline&);
    const char* message;
  };
  const row cases[] = {
      {[](store::barline& l) { l.fab = "T"; }, "'F' fields are different"},
      {[](store::barline& l) { l.ep = "E"; }, "Epoxy codes are different"},
      {[](store::barline& l) { l.szgr = "6"; }, "Size/Grade are different"},
      {[](store::barline& l) { l.cutlen = 1; }, "Cutlengths are different"},
      {[](store::barline& l) { l.comment = "TOP"; }, "Notes are different"},
      {[](store::barline& l) { l.dim[4] = 1; }, "Bend Dimension(s) are different"},
  };
  for (const row& c : cases) {
    store::barline a = bar(10, "5", 960, "17", "501"), b = a;
    c.change(b);
    std::string message;
    EXPECT_FALSE(lines::comparelineswithmessage(a, b, message));
    EXPECT_EQ(message, c.message);
  }
  store::barline a = bar(10, "5", 960, "17"), b = a;
  b.dim[4] = 1;
  std::string message;
  // With false as the last argument, the same dim[4] change that was reported above no longer
  // makes the lines differ.
  EXPECT_TRUE(lines::comparelines(a, b, message, false));
}

TEST_F(comparetest, coatingblackequalsnoneandestmultoneequalszero) {
  store::barline a = bar(1, "5"), b = a;
  a.ep = "B ";
  EXPECT_TRUE(lines::samebarline(a, b));
  b.ep = "b";
  EXPECT_TRUE(lines::samebarline(a, b));
  a.estmult = 1;
  b.estmult = 0;
  EXPECT_TRUE(lines::samebarline(a, b));
  // The comparison writes to its argument: the multiplier of 1 is turned into 0 in the caller's
  // line. Pass a copy where the original value matters.
  EXPECT_EQ(a.estmult, 0);
}

TEST_F(comparetest, estimatefieldscountinestimatingonly) {
  store::barline a = bar(1, "5"), b = a;
  b.structure = "WALL";
  EXPECT_TRUE(lines::samebarline(a, b));
  settings::gs.isestimatingmode = -1;
  std::string message;
  EXPECT_FALSE(lines::comparelineswithmessage(a, b, message));
  // Estimate fields now make the lines differ, but no message names them.
  EXPECT_EQ(message, "");
}

TEST_F(comparetest, hookedbarreversedandtierotated) {
  store::barline a = bar(1, "5", 0, "2"), b = bar(9, "6", 0, "2");
  a.dim[1] = 24;
  a.dim[7] = 48;
  b.dim[1] = 48;
  b.dim[7] = 24;
  // End dimensions 24 and 48 match 48 and 24 crosswise. Quantity and size differ here too and do
  // not matter to this check.
  EXPECT_TRUE(lines::samehookedbarreversed(a, b));
  a.dim[7] = 24;
  // Equal ends are not a reversal, so a bar with 24 at both ends fails even against itself.
  EXPECT_FALSE(lines::samehookedbarreversed(a, a));

  store::barline t = bar(4, "4", 0, "T1"), r = t;
  t.dim[2] = 10; t.dim[3] = 20; t.dim[4] = 5; t.dim[5] = 7;
  // Rotation swaps the dimensions in pairs, 2 with 3 and 4 with 5. The same numbers fail below
  // once the type is T3.
  r.dim[2] = 20; r.dim[3] = 10; r.dim[4] = 7; r.dim[5] = 5;
  std::string message;
  EXPECT_TRUE(lines::sametierotated(t, r, message));
  t.typ = r.typ = "T3";
  EXPECT_FALSE(lines::sametierotated(t, r, message));
}

TEST_F(comparetest, blankandnoteonlylines) {
  store::barline note;
  note.comment = "SEE DETAIL";
  EXPECT_TRUE(lines::isnoteonlyline(note));
  EXPECT_FALSE(lines::islineblank(note));
  EXPECT_TRUE(lines::isblankexceptnote(note));

  store::barline counts;
  counts.req = 3;
  counts.times = 2;
  counts.line = 9;
  counts.varygroup = 4;
  counts.ep = "B";
  counts.callno = 5;
  EXPECT_TRUE(lines::islineblank(counts));
  // The blank check disregards these fields but must leave them in the line, so two are read back.
  EXPECT_EQ(counts.req, 3);
  EXPECT_EQ(counts.varygroup, 4);
  counts.qty = 1;
  EXPECT_FALSE(lines::islineblank(counts));
}

TEST_F(comparetest, clearlinebardatakeepsthegroupingfields) {
  store::barline l = bar(5, "5", 960, "17", "501");
  l.fab = "T";
  l.structure = "WALL";
  l.req = 2;
  l.callno = 4;
  lines::clearlinebardata(l);
  EXPECT_EQ(l.fab, "T");
  EXPECT_EQ(l.structure, "WALL");
  EXPECT_EQ(l.req, 2);
  EXPECT_EQ(l.qty, 0);
  EXPECT_TRUE(core::isblanktext(l.mark));
  EXPECT_EQ(l.callno, 0);
  // In this mode the call number survives the clearing, while it became 0 above.
  settings::gs.cadproductmode = -1;
  l.callno = 4;
  lines::clearlinebardata(l);
  EXPECT_EQ(l.callno, 4);
}

TEST_F(comparetest, caretsandsmallsizes) {
  store::barline l;
  l.comment = "TOP^ BARS";
  EXPECT_TRUE(lines::stripcarets(l));
  // The note is padded back to 30 characters after the caret is removed; the second call finds
  // none and returns false.
  EXPECT_EQ(l.comment, core::padright("TOP BARS", 30));
  EXPECT_FALSE(lines::stripcarets(l));
  EXPECT_TRUE(lines::issizeuptofive(5, -1));
  EXPECT_FALSE(lines::issizeuptofive(6, -1));
  // The second argument picks the limit: 5 with -1, 15 with 0.
  EXPECT_TRUE(lines::issizeuptofive(15, 0));
  EXPECT_FALSE(lines::issizeuptofive(16, 0));
}

}  // namespace

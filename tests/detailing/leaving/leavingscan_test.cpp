// The whole-list scan with its findings of one line, and recomputing all tag lengths; end to
// end, a line left in the screen shows its warning and the answer is kept.
#include <string>
#include <vector>

#include "detailing/programhooks.h"
#include "bending/lengths/linelengths.h"
#include "detailing/releases.h"
#include "detailing/leavingfixture.h"
#include "platform/dialogs.h"

using namespace leavingtest;
using detailing::dg;
using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;

namespace {

const std::string crlf = "\r\n";

// The line is taken by value, so the caller's copy stays as it was. What computetagcutlengths puts
// in failed is dropped: a shape it could not solve would come back from here without any sign of
// it.
store::barline solved(store::barline l) {
  std::int16_t failed = 0;
  bending::computetagcutlengths(l, failed);
  return l;
}

class leavingscan : public leavingfixture {};

struct findingcase {
  const char* name;
  store::barline line;
  std::vector<std::string> warnings;  // the boxes titled "Line  1 WARNING!", in order
};

TEST_F(leavingscan, thefindingsofonelineareeachshown) {
  // Changes only the cut length of a copy. 480 against 470 makes a straight bar whose two lengths
  // disagree by 10 quarter inches.
  auto withcut = [](store::barline l, std::int32_t cut) {
    l.cutlen = cut;
    return l;
  };
  // The warnings must match in number and order, so the text given twice in the first case means
  // two separate boxes. An empty list says that no box with the line's warning title may appear;
  // boxes with other titles are not looked at.
  const std::vector<findingcase> cases = {
      {"straight cut length: the line check and the scan", withcut(bar(1, "4", 480), 470),
       {"Straight bar line with Cutlength not equal to the Taglength!!",
        "Straight bar line with Cutlength not equal to the Taglength!!"}},
      {"placeholder mark", bar(1, "4", 480, "", "CHANGEME"), {"Changeme: Line 1 needs Mark to be changed!!"}},
      {"S12 of 7-4 passes", solved(bar(1, "4", 0, "S12", "501", {{A, 18}, {B, 100}, {C, 100}, {G, 18}, {O, 352}})), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old dialogs are destroyed before the new ones are built. With the assignment alone, the
    // new object would be constructed while the old one still existed, and the old one's
    // destructor would run last.
    dialogs.reset();
    dialogs = std::make_unique<testsupport::scripteddialogs>();
    (*dialogs)->allowunscripted();
    setlines({c.line});
    detailing::flag cancel = 0;
    detailing::errorandadjustmentcheck(1, cancel);
    std::vector<std::string> got;
    // The title prefix is 26 characters long, and " -> " stands between the text of a box and its
    // answer. Cutting from 26 up to that arrow leaves the bare warning text to compare.
    for (const auto& t : (*dialogs)->transcript())
      if (t.rfind("msgbox[Line  1 WARNING!]: ", 0) == 0) got.push_back(t.substr(26, t.find(" -> ") - 26));
    EXPECT_EQ(got, c.warnings) << (*dialogs)->transcripttext();
    EXPECT_EQ(cancel, 0);
  }
}

TEST_F(leavingscan, widthoverallandzerolegfindings) {
  (*dialogs)->allowunscripted();
  store::barline wide = bar(1, "4", 0, "S12", "501", {{A, 18}, {B, 100}, {C, 100}, {G, 18}});
  // Lengths are in quarter inches: 353 is 7 feet (336) plus 17 quarters, or 4 inches and 1
  // quarter, which the warning prints as 7-041. The same shape with O at 352 passes in the test
  // above, so this is the first value over the limit.
  wide.dim[O] = 353;
  wide.taglen = 300;  // shorter than O
  setlines({wide});
  detailing::flag cancel = 0;
  detailing::errorandadjustmentcheck(1, cancel);
  const std::string t = shown();
  EXPECT_NE(t.find("msgbox[Line  1 WARNING!]: Type S12, Mark 501 May be too wide, width =  7-041"), std::string::npos) << t;
  EXPECT_NE(t.find("Overall length (O) is greater than the Tag Length !!"), std::string::npos) << t;
}

TEST_F(leavingscan, abentlinewithoutmarkandquantity0getsonlythenomarkfinding) {
  (*dialogs)->allowunscripted();
  store::barline l = solved(bar(0, "4", 0, "17", "", {{A, 12}, {B, 48}, {C, 24}}));
  setlines({l});
  detailing::flag cancel = 0;
  detailing::errorandadjustmentcheck(1, cancel);
  EXPECT_NE(shown().find("Bent Line with No Mark!!"), std::string::npos) << shown();
  // With a blank mark there is nothing to match on, so quantity 0 alone must not bring up the
  // matching-line finding.
  EXPECT_EQ(shown().find("does Not Have a Matching Line"), std::string::npos) << shown();

  // With a mark and no other line of that mark.
  dialogs.reset();
  dialogs = std::make_unique<testsupport::scripteddialogs>();
  (*dialogs)->allowunscripted();
  l.mark = core::padright("A7", 8);
  setlines({l, bar(1, "4", 480, "", "A8")});
  detailing::errorandadjustmentcheck(1, cancel);
  EXPECT_NE(shown().find("Mark A7 with quantity = 0 does Not Have a Matching Line !!"), std::string::npos) << shown();
}

TEST_F(leavingscan, cancelatthemarkquestionstopsthescan) {
  settings::gs.parmsline14 = -1;
  settings::gs.parmsline606 = -1;
  store::barline marked = bar(1, "5", feet(20), "", "401");
  marked.fab = "X ";
  setlines({marked, bar(1, "5", feet(20), "", "401")});
  (*dialogs)->expectmsgbox("WARNING: Mark does Not Match the Size on Line 1!!", rescancel);
  detailing::flag cancel = 0;
  detailing::errorandadjustmentscan(cancel);
  EXPECT_NE(cancel, 0);
  EXPECT_EQ(settings::gs.parmsline606, -1);  // restored after the scan
  EXPECT_EQ((*dialogs)->transcript().size(), 1u) << shown();
}

TEST_F(leavingscan, thefieldcountsandthefunctiongroups) {
  store::barline a = bar(1, "5", feet(20), "", "501");
  a.fab = "X ";
  store::barline b = bar(1, "5", feet(10), "", "502");
  // The function line carries group 9 and Times 3, and the two derived lines are tied to it by the
  // same group number. One of them keeps Times 3 and the other drops to 1, so just the last one
  // disagrees with its function.
  store::barline func = bar(1, "5", 0);
  func.code = "LINE";
  func.times = 3;
  func.functiongroup = 9;
  store::barline derived = bar(1, "5", feet(8), "", "503");
  derived.functiongroup = 9;
  derived.times = 3;
  store::barline derived1 = derived;
  derived1.mark = core::padright("504", 8);
  derived1.times = 1;
  (*dialogs)->allowunscripted();
  setlines({a, b, func, derived, derived1});
  detailing::flag cancel = 0;
  settings::gs.parmsline606 = 0;
  detailing::errorandadjustmentscan(cancel);
  const std::string t = shown();
  EXPECT_NE(t.find("msgbox[File Scan F field results]: File Scan has found F fields marked with characters" + crlf +
                   crlf + crlf + "Valid (production) barlines with F field MARKED with characters         = 1" +
                   crlf + crlf + "Valid (production) barlines with F field NOT MARKED with characters = 3" + crlf +
                   crlf + " ->"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("msgbox[File Scan warning - please check lines 3 thru 5]: File Scan has found a Function Code on "
                   "line 3 with " + crlf + crlf + "a Required or Times value greater than 1, but" + crlf + crlf +
                   "line(s) derived from this function (e.g. line 5)" + crlf + crlf +
                   "have a Required or Times value equal to 1" + crlf + crlf + " ->"),
            std::string::npos)
      << t;

  // Every derived line keeps Times 3 and no F field is marked: neither box.
  dialogs.reset();
  dialogs = std::make_unique<testsupport::scripteddialogs>();
  (*dialogs)->allowunscripted();
  a.fab = "  ";
  setlines({a, b, func, derived});
  detailing::errorandadjustmentscan(cancel);
  // Both box titles begin with "File Scan", so this one search rules out the two of them.
  EXPECT_EQ(shown().find("File Scan"), std::string::npos) << shown();
}

TEST_F(leavingscan, recomputekeepstypedlengthsandcounts) {
  // Five lines, each with another reason to be recomputed or left alone: a typed tag length, a
  // typed cut length, neither typed, a bend type whose length is left as it is, and a straight
  // bar.
  store::barline typed = solved(bar(1, "4", 0, "17", "501", {{A, 12}, {B, 48}, {C, 24}}));
  typed.taglen = 200;
  typed.taglenentered = -1;
  typed.cutlen = 0;
  store::barline cutonly = solved(bar(1, "4", 0, "17", "502", {{A, 12}, {B, 60}, {C, 24}}));
  // The solved length is kept before taglen is spoiled with 1. The later comparison can then pass
  // only if the recompute really replaced the wrong value.
  const std::int32_t cutonlytag = cutonly.taglen;
  cutonly.taglen = 1;
  cutonly.cutlenentered = -1;
  store::barline plain = solved(bar(1, "4", 0, "17", "503", {{A, 12}, {B, 48}, {C, 24}}));
  const std::int32_t plaintag = plain.taglen;
  plain.taglen = 5;
  store::barline special = bar(1, "4", 77, "ZZQ", "504");
  store::barline straight = bar(1, "4", 480);
  straight.cutlen = 470;
  setlines({typed, cutonly, plain, special, straight});
  std::int16_t bent = 0, entered = 0;
  detailing::massageallbentlines(bent, entered);
  EXPECT_EQ(bent, 3);
  EXPECT_EQ(entered, 2);
  EXPECT_EQ(at(1).taglen, 200);
  // Typing the tag length protects that length alone: the cut length was set to 0 and must be
  // worked out again.
  EXPECT_GT(at(1).cutlen, 0);
  EXPECT_EQ(at(2).taglen, cutonlytag);
  EXPECT_EQ(at(3).taglen, plaintag);
  EXPECT_EQ(at(4).taglen, 77);
  EXPECT_EQ(at(5).cutlen, 470);
  // A depth of 0 means that each hourglass put up during the recompute was also taken down.
  EXPECT_EQ((*dialogs)->hourglassdepth(), 0);

  // A copy of the whole array, so its indexes match the line numbers. The second pass must give
  // the same counts and tag lengths, which shows that recomputing does not build on its own
  // earlier result.
  const std::vector<store::barline> once(dg.linearray);
  bent = entered = 0;
  detailing::massageallbentlines(bent, entered);
  EXPECT_EQ(bent, 3);
  EXPECT_EQ(entered, 2);
  for (int i = 1; i <= dg.n(); ++i) EXPECT_EQ(at(i).taglen, once[static_cast<std::size_t>(i)].taglen) << i;
}

TEST_F(leavingscan, recomputeofalonglistcountsandsolvesasashortone) {
  // Long enough to be spread over the machine's cores.
  store::barline typed = bar(1, "4", 0, "17", "501", {{A, 12}, {B, 48}, {C, 24}});
  typed.taglen = 200;
  typed.taglenentered = -1;
  const std::vector<store::barline> five = {typed, bar(1, "5", 0, "17", "502", {{A, 12}, {B, 60}, {C, 24}}),
                                            bar(1, "4", 0, "T1", "503", {{A, 12}, {B, 48}, {C, 24}, {D, 48}}),
                                            bar(1, "4", 77, "ZZQ", "504"), bar(1, "4", 480)};
  setlines(five);
  std::int16_t bent = 0, entered = 0;
  detailing::massageallbentlines(bent, entered);
  ASSERT_EQ(bent, 3);
  // The short run is the reference for the long one, so the count is asserted just before: if it
  // were wrong, comparing 4000 lines with it would mean nothing.
  const std::vector<store::barline> once(dg.linearray);

  std::vector<store::barline> many;
  // 800 copies of the five lines make 4000. Each copy has 3 bent lines and 1 typed tag length,
  // hence the expected counts of 2400 and 800.
  for (int k = 0; k < 800; ++k) many.insert(many.end(), five.begin(), five.end());
  setlines(many);
  bent = entered = 0;
  detailing::massageallbentlines(bent, entered);
  EXPECT_EQ(bent, 2400);
  EXPECT_EQ(entered, 800);
  for (int i = 1; i <= dg.n(); ++i) {
    const store::barline& want = once[static_cast<std::size_t>((i - 1) % 5 + 1)];
    ASSERT_EQ(at(i).taglen, want.taglen) << i;
    ASSERT_EQ(at(i).cutlen, want.cutlen) << i;
    ASSERT_EQ(at(i).dim, want.dim) << i;
  }
  EXPECT_EQ((*dialogs)->hourglassdepth(), 0);
}

// --- end to end: the screen loads, a line is left, its warning shows, the answer is kept ---

class leavingscreen : public leavingfixture {
 protected:
  // The screen is released first, while the scripted dialogs and hooks still exist; the base class
  // then checks and destroys the dialogs and resets the hooks.
  void TearDown() override {
    detailing::releaseinstance();
    leavingfixture::TearDown();
  }
};

TEST_F(leavingscreen, aleftlinewarnsandtheansweriskept) {
  detailing::installprogramhooks();  // as the program installs them, once
  ASSERT_TRUE(detailing::formloadsub());
  settings::gs.parmsline79 = -1;
  // Line 1: a bent bar with a missing B; line 2: a 61-foot straight bar; line 3 follows.
  setlines({solved(bar(1, "4", 0, "2", "401", {{A, 32}, {G, 32}})), bar(2, "5", feet(61), "", "502"),
            bar(1, "5", feet(10), "", "503")});
  dg.vsbCurrenttopindex.value = 1;
  detailing::showgridpageofindex(1);
  detailing::zactivaterowcol(1, 11);

  (*dialogs)->expectmsgbox("There is a MISSING BEND DIMENSION in this bent bar line!");
  detailing::zactivaterowcol(2, 11);  // leaves line 1
  EXPECT_TRUE((*dialogs)->done()) << shown();
  EXPECT_NE(shown().find("msgbox[Bent Bar Entry - Line #  1     Bend Type=2]"), std::string::npos) << shown();

  (*dialogs)->expectinput("Warning: Tag length is over 60 feet!" + crlf + "split line?", "20-0,2-0");
  detailing::zactivaterowcol(3, 11);  // leaves line 2: split into full and short bars
  EXPECT_TRUE((*dialogs)->done()) << shown();
  ASSERT_EQ(dg.n(), 4);
  EXPECT_EQ(at(2).qty, 6);
  EXPECT_EQ(at(2).taglen, feet(20));
  EXPECT_EQ(at(3).qty, 2);
  EXPECT_EQ(at(3).taglen, 336);
  EXPECT_EQ(core::trimvariant(at(4).mark), "503");
  EXPECT_EQ(core::trimvariant(dg.zgrid.celltext(2, 18)), core::trimvariant(detailing::gridcelltextbycolumn(2, 18)));
}

}  // namespace

/*
 * Checks the marks that markgeneratedlines() gives to the new lines of a function line. Marks
 * already in the list matter: new numbers continue after them, and an identical bar may take one
 * over. A test fills list and newlines, scripts the message boxes it expects, calls run() and
 * reads the result with marks().
 */
#include "functions/engine/markgenerated.h"

#include "functions/enginefixture.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::bar;
using functionstest::enginefixture;

// A list holding the function line at index 1 (and the lines given after it), and new lines.
class markstest : public enginefixture {
 protected:
  testsupport::scripteddialogs dialogs;
  std::vector<store::barline> list = std::vector<store::barline>(1);
  std::vector<store::barline> newlines = std::vector<store::barline>(1);

  void SetUp() override {
    enginefixture::SetUp();
    settings::gs.parmsline505 = -1;  // straight lines are marked too
  }
  void TearDown() override {
    // A scripted box that was never shown fails the test here, so the tests do not check for it
    // themselves.
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    enginefixture::TearDown();
  }
  void withline(const store::barline& fl) { list.push_back(fl); }
  void newbar(std::int32_t qty, const std::string& size, std::int32_t taglen, const std::string& note = "") {
    store::barline l = bar(qty, size, taglen);
    l.comment = core::padright(note, 30);
    newlines.push_back(l);
  }
  std::vector<std::string> marks() const {
    std::vector<std::string> m;
    for (std::size_t i = 1; i < newlines.size(); ++i) m.push_back(core::trimvariant(newlines[i].mark));
    return m;
  }
  void run() { markgeneratedlines(1, newlines, list); }
};

using strings = std::vector<std::string>;

TEST_F(markstest, gridSharesOneMarkOrNumbersADashSeries) {
  // With straight lines left unmarked, the two bars need a bend to get marks at all, hence type 2
  // and the hook of 24.
  settings::gs.parmsline505 = 0;
  newbar(11, "5", 960);
  newbar(21, "5", 480);
  newlines[1].typ = core::padright("2", 3);
  newlines[2].typ = core::padright("2", 3);
  newlines[1].dim[1] = newlines[2].dim[1] = 24;
  // Inputs 6 and 7 are 0 here, and the two lines share 501 in spite of their different lengths.
  // With all four inputs at 24 they become 501-1 and 501-2.
  withline(fnline("GRID", "5", {{6, 0}, {7, 0}, {8, 24}, {9, 24}}));
  run();
  EXPECT_EQ(marks(), (strings{"501", "501"}));
  for (std::size_t i = 1; i < newlines.size(); ++i) newlines[i].mark = core::padright("", 8);
  list[1] = fnline("GRID", "5", {{6, 24}, {7, 24}, {8, 24}, {9, 24}});
  run();
  EXPECT_EQ(marks(), (strings{"501-1", "501-2"}));
}

TEST_F(markstest, consecutiveMarksKeepTheNumberWidth) {
  // With this setting the numbers run on from the highest existing mark instead of forming a dash
  // series. The zero in front is kept, so 5A06 is followed by 5A07.
  settings::gs.cadprefsline45 = -1;
  struct row {
    const char* existing;
    strings want;
  };
  const row cases[] = {{"708", {"709", "710", "711"}}, {"5A06", {"5A07", "5A08", "5A09"}}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.existing);
    list.assign(1, store::barline{});
    newlines.assign(1, store::barline{});
    withline(fnline("GRID", "7", {{6, 24}, {7, 24}, {8, 24}, {9, 24}}));
    // The function line, the existing bar and the new bars get one size, which agrees with the
    // first digit of the mark. The lengths 200 to 202 and 100 keep any two bars from being
    // identical.
    list[1].szgr = core::padright(c.existing[0] == '5' ? "5" : "7", 12);
    list.push_back(bar(1, list[1].szgr, 100, "", c.existing));
    for (int k = 0; k < 3; ++k) newbar(1, list[1].szgr, 200 + k);
    run();
    EXPECT_EQ(marks(), c.want);
  }
}

TEST_F(markstest, panelIdAutomarkAndItsFailure) {
  setparm(560, "Y");
  store::barline panel = fnline("PANL", "5", {});
  // The panel ID stands in the text after the first 42 characters.
  panel.commentexpanded = core::padright(std::string(42, ' ') + "W7", 50);
  withline(panel);
  store::barline heading;
  heading.code = "C";
  heading.commentexpanded = core::padright("PANEL W7", 50);
  newlines.push_back(heading);
  newbar(2, "5", 480);
  newbar(2, "5", 300);
  newbar(2, "5", 200);
  // Index 3 is the second bar, since the heading took index 1. Its old mark is replaced, and the
  // heading neither gets a mark nor uses up a number.
  newlines[3].mark = core::padright("OLD", 8);
  run();
  EXPECT_EQ(marks(), (strings{"", "W7-1", "W7-2", "W7-3"}));

  // A second panel with the same ID marks nothing.
  for (std::size_t i = 1; i < newlines.size(); ++i) newlines[i].mark = core::padright("", 8);
  store::barline other = panel;
  // Lower case and the blanks around it do not make this a different ID.
  other.commentexpanded = core::padright(std::string(42, ' ') + " w7 ", 50);
  list.push_back(other);
  dialogs->expectmsgbox("Automark failed! A previous panel has this same ID number: W7");
  run();
  EXPECT_EQ(marks(), (strings{"", "", "", ""}));
}

TEST_F(markstest, longPanelIdsGiveDistinctMarks) {
  setparm(560, "Y");
  store::barline panel = fnline("PANL", "5", {});
  panel.commentexpanded = core::padright(std::string(42, ' ') + "ABCDEF", 50);
  withline(panel);
  for (int k = 1; k <= 10; ++k) newbar(1, "5", 100 * k);
  // The tenth mark would be ABCDEF-10, nine characters where marks are padded to eight. A message
  // is expected, and the marks then only have to stay distinct.
  dialogs->expectmsgbox("10");
  run();
  const strings m = marks();
  EXPECT_EQ(m[0], "ABCDEF-1");
  EXPECT_EQ(m[8], "ABCDEF-9");
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = i + 1; j < m.size(); ++j) EXPECT_NE(m[i], m[j]) << i << " " << j;
}

TEST_F(markstest, ringLapPairsTakeAAndB) {
  withline(fnline("DNUT", "5", {}));
  list[1].mark = core::padright("", 8);
  list.push_back(bar(1, "5", 50, "", "502"));
  newbar(2, "5", 900);
  // The note ties this bar to the one above, so the pair shares 503-1 with A and B added, and the
  // next bar is 503-2. The numbering goes on from the 502 in the list.
  newbar(2, "5", 300, "LAP WITH ABOVE BAR");
  newbar(2, "5", 700);
  run();
  EXPECT_EQ(marks(), (strings{"503-1A", "503-1B", "503-2"}));
}

TEST_F(markstest, newLinesTakeExistingMarksOnceAskedButRangNever) {
  withline(fnline("LINE", "5", {}));
  list.push_back(bar(4, "5", 960, "", "577"));
  // Same size and length as the 577 bar; the different quantity does not matter. After the yes
  // this bar takes 577, and the second one gets the next number with its own position, 578-2.
  newbar(11, "5", 960);
  newbar(3, "5", 700);
  dialogs->expectmsgbox("Identical to a Pre-existing Mark", platform::resyes);
  run();
  EXPECT_EQ(marks(), (strings{"577", "578-2"}));

  newlines.assign(1, store::barline{});
  newbar(11, "5", 960);
  newbar(11, "5", 960);
  // The 577 bar is still in the list and no box is scripted, so RANG has to number these bars
  // without asking.
  list[1] = fnline("RANG", "5", {{8, 5}});
  run();
  const strings m = marks();
  EXPECT_NE(m[0], "577");
  EXPECT_EQ(m[0], m[1]);  // identical new lines still share
  EXPECT_EQ(core::trimvariant(list[1].szgr), "5");
}

}  // namespace

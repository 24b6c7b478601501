#include "lines/conflicts.h"

#include "linesfixture.h"

namespace {

using linestest::bar;

// Holds the scripted dialogs and builds the line lists. An empty transcript proves that no dialog
// appeared at all, which the tests without expected questions rely on.
class conflictscan : public linestest::linesfixture {
 protected:
  testsupport::scripteddialogs boxes;

  // Nine lines; line 3 and line 9 carry mark 601 (copies of one bar unless changed).
  std::vector<store::barline> ninelines(const store::barline& at3, const store::barline& at9) {
    // Slot 0 stays unused. The filler marks run from 401 to 409, so they clash neither with each
    // other nor with 601.
    std::vector<store::barline> l(10);
    for (std::size_t i = 1; i <= 9; ++i) l[i] = bar(1, "4", 480, "", "40" + std::to_string(i));
    l[3] = at3;
    l[9] = at9;
    return l;
  }
  static store::barline six01() { return bar(2, "6", 960, "17", "601"); }
  std::string shown() { return boxes->transcripttext(); }
};

TEST_F(conflictscan, differentdataisreportedpairbypair) {
  store::barline other = six01();
  other.szgr = "5";
  auto l = ninelines(six01(), other);
  boxes->expectmsgbox("appears on both of these Lines: 3 and 9", platform::resno)
      .expectmsgbox("appears on both of these Lines: 9 and 3", platform::resno);
  lines::markconflictscan(l, 1, 9, true);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_NE(shown().find("msgbox[Mark Conflict 601]"), std::string::npos);
  EXPECT_NE(shown().find("(Size/Grade are different)"), std::string::npos);
  EXPECT_NE(shown().find("Change the mark on line 3\r\n\r\nto read 'Changeme'?"), std::string::npos);
}

TEST_F(conflictscan, renaminglineaendsthepair) {
  store::barline other = six01();
  other.dim[2] = 100;
  auto l = ninelines(six01(), other);
  boxes->expectmsgbox("(Bend Dimension(s) are different)", platform::resyes);
  lines::markconflictscan(l, 1, 9, true);
  EXPECT_EQ(l[3].mark, "Changeme");
  EXPECT_EQ(core::trimvariant(l[9].mark), "601");
  EXPECT_TRUE(boxes->done()) << shown();
}

TEST_F(conflictscan, quantitiesmultipliersandffieldnevercount) {
  store::barline other = six01();
  other.qty = 50;
  other.req = 2;
  other.times = 3;
  other.estmult = 2;
  other.fab = "T";
  auto l = ninelines(six01(), other);
  // The last argument is false, so notes are compared as well and the silence is not due to
  // skipping them.
  lines::markconflictscan(l, 1, 9, false);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
}

TEST_F(conflictscan, notesonlydifferences) {
  store::barline noted = six01();
  noted.comment = "TOP";
  auto l = ninelines(six01(), noted);
  // With true as the last argument, a pair that differs only in its notes passes without a
  // question.
  lines::markconflictscan(l, 1, 9, true);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();

  // Yes accepts every later notes difference of the scan.
  boxes->expectmsgbox("Different NOTES", platform::resyes);
  lines::markconflictscan(l, 1, 9, false);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_NE(shown().find("msgbox[Notes Different 601]"), std::string::npos);

  // A new scan asks again; No goes on to the conflict.
  boxes->expectmsgbox("Different NOTES", platform::resno)
      .expectmsgbox("(Notes are different)", platform::resno)
      .expectmsgbox("Different NOTES", platform::resno)
      .expectmsgbox("(Notes are different)", platform::resno);
  lines::markconflictscan(l, 1, 9, false);
  EXPECT_TRUE(boxes->done()) << shown();
}

TEST_F(conflictscan, cutlengthonlydifferences) {
  store::barline cut = six01();
  cut.cutlen = 12;
  auto l = ninelines(six01(), cut);
  // The cut length question comes up even though the last argument is true, which silences only
  // notes. After No, the conflict question gives no reason between its parentheses.
  boxes->expectmsgbox("Different CUTLENGTHS", platform::resno)
      .expectmsgbox("Different Data!! ()", platform::rescancel)
      .expectmsgbox("Cancelling Mark Conflict Scan", platform::resok);
  lines::markconflictscan(l, 1, 9, true);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(core::trimvariant(l[3].mark), "601");
  // Cancelling leaves the scan early, and the hourglass must still be taken down as often as it
  // was put up.
  EXPECT_EQ(boxes->hourglassdepth(), 0);
}

TEST_F(conflictscan, marksmustbetextequalbutneednodigits) {
  store::barline other = six01();
  other.szgr = "5";
  other.mark = "A601";
  auto l = ninelines(six01(), other);
  // A601 and 601 end in the same digits but are different marks, so the differing sizes raise no
  // conflict.
  lines::markconflictscan(l, 1, 9, true);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();

  store::barline abc1 = six01(), abc2 = six01();
  abc1.mark = "ABC";
  // Marks match regardless of case, so ABC and abc are a pair and the differing bend type is a
  // conflict.
  abc2.mark = "abc";
  abc2.typ = "2";
  l = ninelines(abc1, abc2);
  boxes->expectmsgbox("(Bend Types are different)", platform::resyes);
  lines::markconflictscan(l, 3, 3, true);  // only line 3 is scanned against the list
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(l[3].mark, "Changeme");
}

TEST_F(conflictscan, everyfieldthatnamesthebarisaconflict) {
  struct row {
    const char* what;
    void (*change)(store::barline&);
    const char* message;  // between the parentheses of the conflict question
  };
  const row cases[] = {
      {"labor", [](store::barline& l) { l.lab = "LB"; }, "(Labor codes are different)"},
      {"coating", [](store::barline& l) { l.ep = "E"; }, "(Epoxy codes are different)"},
      {"size", [](store::barline& l) { l.szgr = "5"; }, "(Size/Grade are different)"},
      {"tag length", [](store::barline& l) { l.taglen = 964; }, "(Taglengths are different)"},
      {"bend type", [](store::barline& l) { l.typ = "2"; }, "(Bend Types are different)"},
      {"dimension", [](store::barline& l) { l.dim[12] = 4; }, "(Bend Dimension(s) are different)"},
      {"deduct", [](store::barline& l) { l.plusminus = "-"; }, "()"},
      {"function code", [](store::barline& l) { l.code = "MESH"; }, "()"},
      {"tag length typed", [](store::barline& l) { l.taglenentered = -1; }, "()"},
      {"expanded note", [](store::barline& l) { l.commentexpanded = "TOP AND BOTTOM"; }, "()"},
      {"vary group", [](store::barline& l) { l.varygroup = 7; }, "()"},
      {"ship quantity", [](store::barline& l) { l.k9 = 3; }, "()"},
      {"recut code", [](store::barline& l) { l.rccode = "R"; }, "()"},
      {"recut length", [](store::barline& l) { l.rcshoplen = 100; }, "()"},
      {"function input", [](store::barline& l) { l.dfinputs[49] = 1; }, "()"},
  };
  for (const row& c : cases) {
    store::barline other = six01();
    c.change(other);
    auto l = ninelines(six01(), other);
    boxes->expectmsgbox(c.message, platform::resno);
    lines::markconflictscan(l, 3, 3, true);
    EXPECT_TRUE(boxes->done()) << c.what << "\n" << shown();
    // The answer was No, so the mark must be unchanged.
    EXPECT_EQ(core::trimvariant(l[3].mark), "601") << c.what;
  }
}

TEST_F(conflictscan, estimatefieldsconflictonlyinestimatingmode) {
  store::barline other = six01();
  other.structure = "WALL";
  other.adde = "2";
  auto l = ninelines(six01(), other);
  // Outside estimating mode these two fields are passed over, so the same list gives no dialog
  // until the flag is set below.
  lines::markconflictscan(l, 3, 3, true);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
  settings::gs.isestimatingmode = -1;
  boxes->expectmsgbox("Different Data!! ()", platform::resyes);
  lines::markconflictscan(l, 3, 3, true);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(l[3].mark, "Changeme");
}

}  // namespace

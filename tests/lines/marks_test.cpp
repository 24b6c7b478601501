/*
 * Checks how marks are read, padded, given coating letters and numbered, and how a line's mark is
 * checked when the line is entered. Lists count from 1, with a placeholder at index 0, so line
 * numbers passed in and returned are also vector indexes. The entry tests script the expected
 * boxes and answers first, then call checkmarkofline, which changes the line in place and reports
 * through changed. Answers live on in lines::lg.runchoices and settings::gs, so the order of calls
 * within a test decides what is still asked.
 */
#include "lines/marks.h"

#include "linesfixture.h"

namespace {

using linestest::bar;
using linestest::list;

class marktext : public linestest::linesfixture {};

TEST_F(marktext, sizeprefixbysizemode) {
  struct row {
    const char* mark;
    const char* expected;
  };
  // The size is cut off when digits follow it: 601 loses 6 and 1001 loses 10. A letter right after
  // the size or in front of it keeps the mark whole, as does a leading 0. 12 is all size, so
  // nothing is left.
  for (const row& c : {row{"601", "01"}, row{"1001", "01"}, row{"1A01", "1A01"}, row{"A601", "A601"},
                       row{"1", "1"}, row{"0601", "0601"}, row{"12", ""}, row{" 601", "01"}})
    EXPECT_EQ(lines::stripmarksizeprefix(c.mark), c.expected) << c.mark;
  softmetricsizes();
  EXPECT_EQ(lines::stripmarksizeprefix("1601"), "01");
  // Two-digit metric sizes are cut like 10 is, and under hard metric sizes 601 still loses its 6.
  hardmetricsizes();
  EXPECT_EQ(lines::stripmarksizeprefix("1501"), "01");
  EXPECT_EQ(lines::stripmarksizeprefix("601"), "01");
}

TEST_F(marktext, marknumbersandtheirparts) {
  struct row {
    const char* mark;
    std::int32_t number;
  };
  // The size is not part of the number, so 612 gives 12, but B601 gives 601 because the letter in
  // front stops the 6 from being read as a size. Marks without digits give 0, and a trailing
  // letter is ignored.
  for (const row& c : {row{"601", 1}, row{"612", 12}, row{"B601", 601}, row{"6A03", 3},
                       row{"1001", 1}, row{"", 0}, row{"ABC", 0}, row{"5-01", 1}, row{"601e", 1}})
    EXPECT_EQ(lines::marknumber(c.mark), c.number) << c.mark;
  // One trailing letter gives 0; two give the position of the last one, counted from 1.
  EXPECT_EQ(lines::letterendposition("601E"), 0);
  EXPECT_EQ(lines::letterendposition("601EE"), 5);
  EXPECT_EQ(lines::lengthbeforedash("B1-5"), 2);
  EXPECT_EQ(lines::lengthbeforedash("601"), 3);
}

TEST_F(marktext, coatingdashsuffixandzeropadding) {
  // The dash and number go only together with a coating letter before them, in either case. 601-2
  // has no such letter and stays, and E-1 stays because nothing stands before its letter.
  for (auto [in, out] : {std::pair{"601E-2", "601"}, {"6E-1", "6"}, {"E-1", "E-1"}, {"601-2", "601-2"},
                         {"6g-1", "6"}}) {
    std::string m = in;
    lines::stripcoatingdashsuffix(m);
    EXPECT_EQ(m, out) << in;
  }
  // The result is 8 characters wide. Digits after a dash are filled with zeros, so B1- leaves room
  // for 00005; with no dash, or nothing after it, spaces are added at the end.
  EXPECT_EQ(lines::zeropadmark("B1-5"), "B1-00005");
  EXPECT_EQ(lines::zeropadmark("A-"), "A-      ");
  EXPECT_EQ(lines::zeropadmark("601"), "601     ");
}

TEST_F(marktext, coatingletters) {
  const auto coated = [](const char* ep) {
    store::barline l = bar(1, "6");
    l.ep = ep;
    return l;
  };
  // A line coated like its release gets no letters, so GA on a GA release leaves 601 alone, while
  // E differs and is added.
  store::stg.currelease.matcode = "GA";
  EXPECT_EQ(lines::addcoatingtomark("601", coated("GA")), "601");
  EXPECT_EQ(lines::addcoatingtomark("601", coated("E")), "601E");
  EXPECT_EQ(lines::addcoatingtomark("601E", coated("EP")), "601E");
  // With a blank release code the line's own coating decides. G, SS and FX add one letter, FR adds
  // both of its letters, and BL adds none.
  store::stg.currelease.matcode = "  ";
  EXPECT_EQ(lines::addcoatingtomark("601", coated("G")), "601G");
  EXPECT_EQ(lines::addcoatingtomark("601", coated("SS")), "601S");
  EXPECT_EQ(lines::addcoatingtomark("601", coated("FX")), "601F");
  EXPECT_EQ(lines::addcoatingtomark("601", coated("FR")), "601FR");
  EXPECT_EQ(lines::addcoatingtomark("601", coated("BL")), "601");
  // Letters already there are not added twice.
  EXPECT_EQ(lines::addcoatingtomark("601FR", coated("FR")), "601FR");
  EXPECT_EQ(lines::addcoatingtomark("601F2", coated("F2")), "601F2");
  EXPECT_EQ(lines::addcoatingtomark("601f4", coated("F4")), "601f4");
  // An epoxy release takes no letters unless the variant asks for them.
  store::stg.currelease.matcode = "E ";
  EXPECT_EQ(lines::addcoatingtomark("601", coated("G")), "601");
  // The letter now comes from the release's E, not from the line's G.
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(lines::addcoatingtomark("601", coated("G")), "601E");
}

TEST_F(marktext, varygroups) {
  auto l = list({bar(1, "5", 0, "", "500"), bar(1, "5", 0, "", "501"), bar(1, "5", 0, "", "502"),
                 bar(1, "6", 0, "", "601"), bar(1, "5", 0, "", "")});
  l[2].varygroup = l[3].varygroup = l[4].varygroup = 7;
  l[5].varygroup = 8;
  EXPECT_EQ(lines::varygroupheading(l, 2), "VARY GROUP 501 TO 502");
  EXPECT_EQ(lines::varygroupheading(l, 4), "VARY GROUP 601 TO 601");
  EXPECT_EQ(lines::varygroupheading(l, 5), "VARY GROUP FOLLOWS");
  EXPECT_FALSE(lines::isvarygroupstart(l, 1));
  EXPECT_TRUE(lines::isvarygroupstart(l, 2));
  EXPECT_FALSE(lines::isvarygroupstart(l, 3));
  EXPECT_TRUE(lines::isvarygroupstart(l, 5));
}

TEST_F(marktext, findnextlinewithmarkcomparestrimmedwithcase) {
  auto l = list({bar(1, "5", 0, "", "A1"), bar(1, "5", 0, "", "a1"), bar(1, "5", 0, "", " A1 ")});
  EXPECT_EQ(lines::findnextlinewithmark("A1", 1, l, 1), 3);
  EXPECT_EQ(lines::findnextlinewithmark("a1", 0, l, 1), 2);
  EXPECT_EQ(lines::findnextlinewithmark("  ", 0, l, 1), 0);
}

// --- automatic marks ---

class automaticmarks : public linestest::linesfixture {
 protected:
  // Lines of (size, mark), then a new line of the size; the next mark for it.
  static std::string next(std::initializer_list<std::pair<const char*, const char*>> marked,
                          const char* size, bool samesize) {
    std::vector<store::barline> l(1);
    for (auto [s, m] : marked) l.push_back(bar(1, s, 480, "17", m));
    // The line to be numbered comes last and has no mark, so its index is the list's size less 1.
    l.push_back(bar(1, size, 480, "17"));
    return lines::nextmarkforline(l, static_cast<std::int32_t>(l.size()) - 1, samesize);
  }
};

TEST_F(automaticmarks, nextmarkwithinandacrosssizes) {
  EXPECT_EQ(next({{"6", "601"}, {"6", "602"}}, "6", true), "603");
  // With samesize true, marks of other sizes do not count and #4 starts at 401. With false, the 02
  // of 602 is carried over and gives 403.
  EXPECT_EQ(next({{"6", "601"}, {"6", "602"}}, "4", true), "401");
  EXPECT_EQ(next({{"6", "601"}, {"6", "602"}}, "4", false), "403");
  EXPECT_EQ(next({{"6", "601"}, {"4", "402"}, {"5", "503"}}, "3", false), "304");
  // Gaps are not filled: the highest number, 9, gives 10, written behind the size as 1010.
  EXPECT_EQ(next({{"10", "1001"}, {"10", "1005"}, {"10", "1009"}}, "10", true), "1010");
  // A letter between size and number is carried to the new size, and one in front of the mark is
  // kept too, as B601 shows in the next check.
  EXPECT_EQ(next({{"6", "6A01"}}, "4", false), "4A02");
  EXPECT_EQ(next({{"6", "B601"}}, "6", true), "B602");
  EXPECT_EQ(next({}, "5", true), "501");
  // 6CB09 takes no part, or the answer would be 610.
  EXPECT_EQ(next({{"6", "601"}, {"6", "6CB09"}}, "6", true), "602");
}

TEST_F(automaticmarks, stylemarks) {
  settings::gs.markstyle = 1;
  auto l = list({bar(1, "5", 576), bar(1, "5", 264), bar(1, "5", 4800, "", "X1"),
                 bar(1, "5", 576, "17", "501")});
  // Lengths are in quarter inches: 576 is 12 ft, giving 12-00 behind the size 5, and 264 is 5 ft 6
  // in, giving 05-06. The 100 ft line and the bent line keep the marks they have.
  EXPECT_EQ(lines::markfrommarkstyle(l, 1, -1), "512-00");
  EXPECT_EQ(lines::markfrommarkstyle(l, 2, -1), "505-06");
  EXPECT_EQ(lines::markfrommarkstyle(l, 3, -1), "X1");
  EXPECT_EQ(lines::markfrommarkstyle(l, 4, -1), "501");
  // Straight lines with size-and-length marks take no part in the running numbers.
  l[1].mark = "512-00";
  l.push_back(bar(1, "5", 576, "17"));
  EXPECT_EQ(lines::nextmarkforline(l, 5, true), "502");

  settings::gs.markstyle = 2;
  store::barline tie = bar(1, "4", 0, "T1");
  tie.dim[2] = 40;
  tie.dim[3] = 80;
  store::barline blocked = tie;
  blocked.mark = "4CB1";
  auto ties = list({tie, blocked});
  // Here the mark is the size, T and two sides in inches: 40 and 80 quarter inches become 10 and
  // 20. The tie already marked 4CB1 keeps its mark.
  EXPECT_EQ(lines::markfrommarkstyle(ties, 1, -1), "4T1020");
  EXPECT_EQ(lines::markfrommarkstyle(ties, 2, -1), "4CB1");
}

// --- checks on entering a line ---

class markchecks : public linestest::linesfixture {
 protected:
  testsupport::scripteddialogs boxes;
  bool changed = false;
  void SetUp() override {
    linestest::linesfixture::SetUp();
    // Turns on the check for identical bars with different marks, which the tests below rely on;
    // -1 means on in these settings.
    settings::gs.parmsline186 = -1;
  }
  // Two lines made here are the same bar whatever their mark and quantity, so a test that needs
  // different bars must change a size or dimension. The sides 48 and 432 add up to the length of
  // 480.
  static store::barline bent(const char* mark, std::int32_t qty = 1) {
    store::barline l = bar(qty, "5", 480, "17", mark);
    l.dim[1] = 48;
    l.dim[2] = 432;
    return l;
  }
};

TEST_F(markchecks, anemptymarktakestheidenticallinesmark) {
  store::barline first = bent("501");
  first.comment = "TOP";
  auto l = list({first, bent("", 7), bent("", 3)});
  boxes->expectmsgbox("Line  2 is Identical to the Bent Bar on Line 1.", platform::resyes)
      .expectmsgbox("WITHOUT ASKING", platform::resyes);
  lines::checkmarkofline(2, l, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(core::trimvariant(l[2].mark), "501");
  EXPECT_EQ(core::trimvariant(l[2].comment), "TOP");
  EXPECT_TRUE(lines::lg.runchoices.matchmarkwithoutasking);
  EXPECT_NE(boxes->transcripttext().find("Change the Mark on Line 2 From <EMPTY> To 501?"),
            std::string::npos);
  EXPECT_NE(boxes->transcripttext().find("For the duration of this TRILK 97 session"),
            std::string::npos);
  // From now on without a question.
  lines::checkmarkofline(3, l, changed);
  EXPECT_EQ(core::trimvariant(l[3].mark), "501");
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, arotatedtieisturnedtomatch) {
  store::barline a = bar(2, "4", 0, "T2", "401");
  a.dim[2] = 40; a.dim[3] = 80; a.dim[4] = 20; a.dim[5] = 28;
  store::barline b = bar(5, "4", 0, "T2", "409");
  // Sides 2 and 3 are exchanged with respect to the first tie, and so are 4 and 5. Accepting the
  // match therefore has to copy the dimensions along with the mark.
  b.dim[2] = 80; b.dim[3] = 40; b.dim[4] = 28; b.dim[5] = 20;
  auto l = list({a, b});
  boxes->expectmsgbox("From 409 To 401?", platform::resyes);
  lines::checkmarkofline(2, l, changed);
  EXPECT_EQ(core::trimvariant(l[2].mark), "401");
  EXPECT_EQ(l[2].dim[2], 40);
  EXPECT_EQ(l[2].dim[5], 28);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, refusingcanturnthecheckoff) {
  auto l = list({bent("501"), bent("509")});
  boxes->expectmsgbox("From 509 To 501?", platform::resno)
      .expectmsgbox("Turn OFF checking of same bars with different marks", platform::resyes);
  lines::checkmarkofline(2, l, changed);
  EXPECT_FALSE(changed);
  // The refusal is kept as a setting, so the next call finds the check off and raises no box.
  EXPECT_FALSE(settings::gs.parmsline186);
  lines::checkmarkofline(2, l, changed);  // no more questions
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, varyinggroupsareleftoutunlessaskedfor) {
  store::barline grouped = bent("501");
  grouped.varygroup = 3;
  auto l = list({grouped, bent("509")});
  lines::checkmarkofline(2, l, changed);  // nothing asked
  // With this setting on, a line in a varying group is compared too, and the box carries a note
  // about the mixed pair. Before it, the same call passed in silence.
  settings::gs.parmsline383 = -1;
  boxes->expectmsgbox("Note: One of these lines is in a Varying Group, the other is not!",
                      platform::resno)
      .expectmsgbox("Turn OFF checking", platform::resno);
  lines::checkmarkofline(2, l, changed);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, anemptymarkisofferedthenextmark) {
  settings::gs.parmsline605 = -1;
  store::barline other = bent("601");
  other.szgr = "6";
  store::barline another = bent("602");
  another.szgr = "6";
  auto l = list({other, another, bent("501"), bent("", 4)});
  l[4].dim[2] = 500;  // not identical to line 3
  // A lower case n is accepted. It numbers within the size, so the #5 mark 501 leads to 502 and
  // the #6 marks do not count.
  boxes->expectinput("then type N or NN below:", "n")
      .expectmsgbox("set the Empty Mark of new lines WITHOUT ASKING", platform::resno);
  lines::checkmarkofline(4, l, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(core::trimvariant(l[4].mark), "502");
  EXPECT_TRUE(lines::lg.runchoices.nextmarkquestionasked);
  EXPECT_FALSE(lines::lg.runchoices.nextmarkwithoutasking);

  // "NN" numbers across sizes; the without-asking question is not repeated.
  l[4].mark = "";
  // Across sizes the highest number is the 02 of 602, so the #5 line gets 503.
  boxes->expectinput("then type N or NN below:", "NN");
  lines::checkmarkofline(4, l, changed);
  EXPECT_EQ(core::trimvariant(l[4].mark), "503");

  // Any other answer, or cancelling, offers to turn the offer off.
  l[4].mark = "";
  boxes->expectinput("then type N or NN below:", "")
      .expectmsgbox("Turn OFF the setting of <Empty> Marks with the Next Mark?", platform::resyes);
  // Cleared by hand, because the earlier calls left it true and the check below must see what this
  // call does.
  changed = false;
  lines::checkmarkofline(4, l, changed);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(lines::lg.runchoices.nextmarkoff);
  EXPECT_EQ(lines::lg.runchoices.nextmarkanswer, "");
  lines::checkmarkofline(4, l, changed);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, alistenteredlinebylinegetsitsmarksinorder) {
  // Bent lines of sizes 6, 6, 4, 6, 4 and 10 entered one after the other with empty marks, the
  // next mark given without asking: "N" numbers within each size, "NN" across sizes.
  settings::gs.parmsline605 = -1;
  lines::lg.runchoices.nextmarkwithoutasking = true;
  const char* sizes[] = {"6", "6", "4", "6", "4", "10"};
  struct run {
    const char* answer;
    std::vector<std::string> marks;
  };
  // Under N each size has its own count, so the first #4 line is 401. Under NN the count runs on
  // whatever the size: the third line is 403 and the sixth, a #10, is 1006.
  const run runs[] = {{"N", {"601", "602", "401", "603", "402", "1001"}},
                      {"NN", {"601", "602", "403", "604", "405", "1006"}}};
  for (const run& r : runs) {
    // Stands in for a typed answer, since no box is to appear in this test.
    lines::lg.runchoices.nextmarkanswer = r.answer;
    std::vector<store::barline> l(1);
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      store::barline b = bent("");
      b.szgr = sizes[i];
      b.dim[3] = static_cast<std::int32_t>(4 * (i + 1));  // no two lines carry one bar
      l.push_back(b);
      changed = false;
      lines::checkmarkofline(static_cast<std::int32_t>(l.size()) - 1, l, changed);
      EXPECT_TRUE(changed) << r.answer << " " << i + 1;
      EXPECT_EQ(core::trimvariant(l.back().mark), r.marks[i]) << r.answer << " line " << i + 1;
    }
  }
  EXPECT_TRUE(boxes->transcript().empty()) << boxes->transcripttext();
}

TEST_F(markchecks, refusinganemptymarkmatchcanstoptheemptymarkchecks) {
  auto l = list({bent("501"), bent("")});
  boxes->expectmsgbox("From <EMPTY> To 501?", platform::resno)
      .expectmsgbox("Turn OFF the setting of <Empty> Marks for new lines?", platform::resyes);
  lines::checkmarkofline(2, l, changed);
  EXPECT_TRUE(lines::lg.runchoices.emptymarkchecksoff);
  lines::checkmarkofline(2, l, changed);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(markchecks, markusedbyanotherbar) {
  const store::barline mine = bent("601");
  store::barline othersize = mine;
  othersize.szgr = "6";
  store::barline otherdims = mine;
  otherdims.dim[2] = 500;
  const auto fresh = list({mine});
  // Shows that the message is left as it was when no clash is found.
  std::string message = "untouched";
  EXPECT_FALSE(lines::markusedbyotherbar(fresh, list({mine, mine}), 10, message));
  EXPECT_EQ(message, "untouched");
  EXPECT_TRUE(lines::markusedbyotherbar(fresh, list({mine, bar(1, "5"), othersize}), 10, message));
  EXPECT_EQ(message, "601 on line 3");
  EXPECT_TRUE(lines::markusedbyotherbar(fresh, list({otherdims}), 10, message));
  EXPECT_EQ(message, "601 on line 1");
  // The line itself and the two before it are not looked at.
  EXPECT_FALSE(lines::markusedbyotherbar(fresh, list({otherdims, otherdims, otherdims}), 3, message));
}

}  // namespace

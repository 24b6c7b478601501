/*
 * Checks the functions that reorder, merge, copy and load arrays of bar lines. The tests give
 * lines short marks and read the order back as one comma-separated string, so a move shows up at a
 * glance. Grouping functions rearrange the array in place and fill a table with the first and last
 * line of each group, along with a count. Arrays are 1-based, so a vector of size 3 holds two
 * lines.
 */
#include "lines/grouping.h"

#include "linesfixture.h"
#include "store/barlistfiles.h"

namespace {

using linestest::bar;
using linestest::list;

class arrays : public linestest::linesfixture {
 protected:
  static store::barline marked(const char* mark, const char* c = "", std::int32_t qty = 1) {
    store::barline l = bar(qty, "5", 480, "", mark);
    l.structure = c;
    return l;
  }
  static std::string marks(const std::vector<store::barline>& l) {
    std::string s;
    // Starts at 1 to pass over the unused slot 0; the comma goes before every mark but the first.
    for (std::size_t i = 1; i < l.size(); ++i) s += (i > 1 ? "," : "") + core::trimvariant(l[i].mark);
    return s;
  }
};

TEST_F(arrays, sortlinesbykeygatherssectionsofoneheading) {
  // The second wall heading differs in case and has a trailing blank, yet it names the same
  // section as the first. Lines without a heading belong to the one above them.
  auto l = list({marked("L1"), marked("L2"), marked("W1", ">WALL"), marked("W2"),
                 marked("F1", ">FOOTING"), marked("W3", ">wall "), marked("W4"), marked("X1", "<X")});
  std::int16_t count = 0;
  lines::grouptable table;
  lines::sortlinesbykey(l, 1, 8, count, table);
  EXPECT_EQ(marks(l), "L1,L2,W1,W2,W3,W4,F1,X1");
  // W3 now stands under the first WALL heading, so its own heading is blanked to keep the section
  // from starting twice.
  EXPECT_TRUE(core::isblanktext(l[5].structure));  // the second WALL heading
  ASSERT_EQ(count, 3);
  EXPECT_EQ(table[1].first, 3);
  EXPECT_EQ(table[1].last, 6);
  EXPECT_EQ(table[2].first, 7);
  EXPECT_EQ(table[3].last, 8);

  auto plain = list({marked("A"), marked("B")});
  lines::sortlinesbykey(plain, 1, 2, count, table);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(marks(plain), "A,B");
  // A range whose start lies after its end throws instead of being taken as empty.
  EXPECT_THROW(lines::sortlinesbykey(plain, 2, 1, count, table), std::out_of_range);
}

TEST_F(arrays, combineidenticallinessumsquantities) {
  store::barline est = marked("A", "", 5);
  est.estmult = 1;
  auto l = list({marked("A", "", 2), marked("B", "", 4), marked("A", "", 3), est, marked("C", "", 0)});
  lines::combineidenticallines(l);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(marks(l), "A,B");
  // 2 + 3 + 5 = 10: the line with multiplier 1 is merged too, as 1 counts the same as 0. Line C
  // has quantity 0 and is dropped.
  EXPECT_EQ(l[1].qty, 10);
  EXPECT_EQ(l[2].qty, 4);

  auto zeros = list({marked("A", "", 0), marked("B", "", 0)});
  lines::combineidenticallines(zeros);
  // When every quantity is 0, the lines are kept rather than leaving an empty array.
  EXPECT_EQ(zeros.size(), 3u);
}

TEST_F(arrays, regrouplinesbynumber) {
  auto l = list({marked("A"), marked("B"), marked("C"), marked("D")});
  l[1].functiongroup = l[2].functiongroup = l[4].functiongroup = 1;
  l[3].functiongroup = 2;
  lines::regrouplinesbynumber(l);
  EXPECT_EQ(marks(l), "A,D,C,B");
}

TEST_F(arrays, copylinearrayhasatleastoneline) {
  std::vector<store::barline> dst;
  lines::copylinearray(list({marked("A"), marked("B")}), dst);
  EXPECT_EQ(marks(dst), "A,B");
  lines::copylinearray(std::vector<store::barline>(1), dst);
  EXPECT_EQ(dst.size(), 2u);
}

TEST_F(arrays, loadlinesofbarlistskeepsthecurrentjobandrelease) {
  // The files are written under another job and release than the ones set before loading, so
  // values leaking in from a file would show in the checks below.
  store::stg.curjob.jobnumber = "OTHER";
  for (const char* name : {"X1", "X2"}) {
    store::stg.currelease.releasenumber = name;
    const std::string first = std::string(name) + "A", second = std::string(name) + "B";
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(name),
                                        list({marked(first.c_str()), store::barline{},
                                              marked(second.c_str())})));
  }
  store::stg.curjob.jobnumber = "MINE";
  store::stg.currelease.releasenumber = "MINE-1";
  std::vector<store::barline> l;
  std::int32_t count = -1;
  // Names are taken by their file-name part, blank ones and missing files are passed over.
  lines::loadlinesofbarlists({"x1", "  ", "D:\\ELSEWHERE\\X2", "NOSUCH"}, l, count);
  // Each file has three lines, the middle one blank; blank lines are left out, so 2 + 2 = 4.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(marks(l), "X1A,X1B,X2A,X2B");
  EXPECT_EQ(core::trimvariant(store::stg.curjob.jobnumber), "MINE");
  EXPECT_EQ(core::trimvariant(store::stg.currelease.releasenumber), "MINE-1");

  lines::loadlinesofbarlists({"NOSUCH"}, l, count);
  EXPECT_EQ(count, 0);
  // The earlier lines are replaced, not added to, and one line remains although the count is 0.
  EXPECT_EQ(l.size(), 2u);
}

TEST_F(arrays, groupbyffield) {
  auto l = list({marked("1"), marked("2"), marked("3"), marked("4"), marked("5")});
  // The empty first entry only fills index 0, so f[i] lines up with line i.
  const char* f[] = {"", "A", "B", "a", "", "B"};
  for (std::size_t i = 1; i <= 5; ++i) l[i].fab = f[i];
  std::int16_t count = 0;
  lines::grouptable table;
  lines::grouplinesbyffield(l, count, table);
  EXPECT_EQ(marks(l), "1,3,2,5,4");
  // A blank F field is filled with ZZ, which changes the line itself and gives such lines a group
  // of their own.
  EXPECT_EQ(l[5].fab, "ZZ");
  ASSERT_EQ(count, 3);
  EXPECT_EQ(table[1].first, 1);
  EXPECT_EQ(table[1].last, 2);
  EXPECT_EQ(table[3].first, 5);
  EXPECT_EQ(table[3].last, 5);

  auto zzfirst = list({marked("1"), marked("2")});
  zzfirst[2].fab = "A";
  lines::grouplinesbyffield(zzfirst, count, table);
  EXPECT_EQ(count, 2);
  // Groups follow first appearance, not the alphabet: the blank line came first, so ZZ stays ahead
  // of A.
  EXPECT_EQ(zzfirst[1].fab, "ZZ");
}

TEST_F(arrays, groupbyestimateelement) {
  auto l = list({marked("1", "A"), marked("2", ""), marked("3", "<NOTE"), marked("4", "B"),
                 marked("5", "A")});
  for (std::size_t i = 1; i <= 5; ++i) l[i].adde = "7";
  std::int16_t count = 0;
  lines::grouptable table;
  lines::grouplinesbyestimatefields(l, count, table);
  EXPECT_EQ(marks(l), "1,2,3,5,4");
  EXPECT_TRUE(core::isblanktext(l[4].structure));
  EXPECT_TRUE(core::isblanktext(l[4].adde));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(table[1].last, 4);
  EXPECT_EQ(table[2].first, 5);

  auto cafields = list({marked("1", "A"), marked("2", "A")});
  cafields[1].adde = "1";
  cafields[2].adde = "2";
  lines::grouplinesbyestimatefields(cafields, count, table);
  // The same structure with a different adde makes a separate group.
  EXPECT_EQ(count, 2);

  auto loose = list({marked("1", ""), marked("2", "")});
  lines::grouplinesbyestimatefields(loose, count, table);
  // With no element on any line there is nothing to group by: the count is 0 and the order stays.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(marks(loose), "1,2");

  auto one = list({marked("1", "A")});
  lines::grouplinesbyestimatefields(one, count, table);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(table[1].last, 1);
}

}  // namespace

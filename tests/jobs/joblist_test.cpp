#include "jobs/joblist.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/jobsfile.h"
#include "support/tempdrive.h"

namespace {

jobs::joblist listof(const std::vector<std::string>& numbers) {
  jobs::joblist l(numbers.size() + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) l[i + 1].jobnumber = core::padright(numbers[i], 8);
  return l;
}

TEST(JobList, HighestJobNumberForNext) {
  testsupport::tempdrive drive;
  struct row {
    std::vector<std::string> numbers;
    std::int32_t limit, expected;
  } rows[] = {
      {{"1040", "2001-17", "B_9"}, 0, 2001},
      {{"1040", "2001-17", "B_9"}, 2000, 1040},
      {{"17-"}, 0, 17},
      {{"A-B"}, 0, 0},
      {{"12-345"}, 0, 345},
      {{"", "ABC"}, 0, 0},
  };
  for (const row& r : rows) {
    settings::gs.parmsline449 = r.limit;
    EXPECT_EQ(jobs::maxvaljobs(listof(r.numbers)), r.expected) << r.numbers[0] << " limit " << r.limit;
  }
}

TEST(JobList, DeletingLinesClosesTheGapAndIgnoresBadRanges) {
  jobs::joblist l = listof({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  jobs::deletejoblines(l, 3, 11);
  EXPECT_EQ(jobs::linecount(l), 10);
  jobs::deletejoblines(l, 3, 4);
  ASSERT_EQ(jobs::linecount(l), 8);
  EXPECT_EQ(core::trimvariant(l[3].jobnumber), "5");
  EXPECT_EQ(core::trimvariant(l[8].jobnumber), "10");
  jobs::deletejoblines(l, 1, 8);
  EXPECT_EQ(jobs::linecount(l), 1);
  EXPECT_TRUE(core::isblanktext(l[1].jobnumber));
}

TEST(JobList, TotalTextAndResizing) {
  EXPECT_EQ(jobs::totallinestext(12), " 12 Jobs");
  EXPECT_EQ(jobs::totallinestext(1), " 1 Job");
  jobs::joblist l = listof({"1", "2"});
  std::int32_t count = 0;
  jobs::resizejoblist(l, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(jobs::linecount(l), 1);
  EXPECT_TRUE(core::isblanktext(l[1].jobnumber));
}

TEST(JobList, FindsTheRememberedJobIgnoringCase) {
  testsupport::tempdrive drive;
  const jobs::joblist l = listof({"AB12", "CD34"});
  EXPECT_EQ(jobs::Zlastjobline(l, "cd34"), 2);
  EXPECT_EQ(jobs::Zlastjobline(l, "ZZ"), 1);
  settings::lastjobput("CD34");
  EXPECT_EQ(jobs::Zlastjobline(l, ""), 2);
}

// Every field of the two lists alike: what the jobs screen compares its edits with must be the
// list it kept, texts and marks as they were.
void expectsamelists(const jobs::joblist& a, const jobs::joblist& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(store::packjobrecord(a[i]), store::packjobrecord(b[i])) << "job " << i;
    EXPECT_EQ(a[i].jobname, b[i].jobname) << "job " << i;
    EXPECT_EQ(a[i].writemarker, b[i].writemarker) << "job " << i;
    EXPECT_EQ(a[i].recordcount, b[i].recordcount) << "job " << i;
  }
}

TEST(JobListImage, GivesBackExactlyTheListItKept) {
  testsupport::tempdrive drive;
  settings::gs.isbarlistingmode = -1;
  jobs::joblist written = listof({"AB12", "cd34", "EF56"});
  written[2].lbstable[20][4] = 7031;
  written[3].enotes[10] = core::padright("last note", 30);
  ASSERT_TRUE(store::writejobfile(written).ok);

  // As read: the bytes the reader hands over, its jobs packed with their marks cleared, become
  // the image as they are.
  jobs::joblist read(2);
  std::string bytes;
  ASSERT_TRUE(store::readjobfile(read, bytes));
  ASSERT_EQ(bytes.size(), 3 * store::jobrecordsize);
  jobs::joblistimage fromfile;
  fromfile.keep(read, std::move(bytes));
  EXPECT_TRUE(fromfile.ispacked());
  expectsamelists(fromfile.list(), read);
  EXPECT_EQ(fromfile.job(2).lbstable[20][4], 7031);
  EXPECT_EQ(fromfile.find(" CD34 "), 2);
  EXPECT_EQ(fromfile.find("ZZ"), 0);
  EXPECT_EQ(fromfile.find("  "), 0);

  // Bytes that are not the list's (a list padded after the read) are not taken.
  jobs::joblist longer = read;
  longer.resize(6);
  std::string wrong(3 * store::jobrecordsize, 'x');
  jobs::joblistimage padded;
  padded.keep(longer, std::move(wrong));
  expectsamelists(padded.list(), longer);

  // A job typed into with a text shorter than its field is kept as typed, whole list as a copy.
  jobs::joblist edited = read;
  edited[1].jobname = "Harbour Deck";
  jobs::joblistimage copied;
  copied.keep(edited);
  EXPECT_FALSE(copied.ispacked());
  expectsamelists(copied.list(), edited);

  // Laying such a job into a packed image keeps it as given too; the other jobs stay.
  fromfile.setjob(3, edited[1]);
  EXPECT_EQ(fromfile.job(3).jobname, "Harbour Deck");
  EXPECT_EQ(fromfile.job(2).jobnumber, read[2].jobnumber);
  jobs::joblistimage packed;
  packed.keep(read);
  EXPECT_TRUE(packed.ispacked());
  jobs::joblist changed = read;
  changed[2].contracttons = 44;
  packed.setjob(2, changed[2]);
  EXPECT_TRUE(packed.ispacked());
  expectsamelists(packed.list(), changed);
}

}  // namespace

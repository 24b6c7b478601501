#include "jobs/joblist.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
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

}  // namespace

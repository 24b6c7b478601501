/*
 * Checks the ordering of the jobs list, first as bare sort keys and then through the screen. The
 * key tests pass job numbers to jobnumbersortkeys and feed the keys to sortorder. The screen tests
 * write a jobs file, load a jobscreen, click a button by name and read the new order from joblst.
 * Lists, keys and order vectors count from 1 with slot 0 unused, while the expected names count
 * from 0. Dialog answers must be scripted before the click that asks.
 */
#include "jobs/jobsort.h"

#include <gtest/gtest.h>

#include "jobs/jobview.h"
#include "jobsfixture.h"
#include "settings/remembered.h"

namespace {

using platform::resno;
using platform::resyes;

jobs::joblist listof(const std::vector<std::string>& numbers) {
  jobs::joblist list(numbers.size() + 1);
  for (std::size_t i = 0; i < numbers.size(); ++i) list[i + 1].jobnumber = core::padright(numbers[i], 8);
  return list;
}

// Turns the order vector back into names: order[k] is the 1-based line that lands in place k,
// hence the -1. Keys and names must describe the same lines.
std::vector<std::string> sortedby(const std::vector<std::string>& keys, bool up, bool blankslast,
                                  const std::vector<std::string>& names) {
  const std::vector<std::int32_t> order = jobs::sortorder(keys, up, blankslast);
  std::vector<std::string> out;
  for (std::size_t k = 1; k < order.size(); ++k) out.push_back(names[static_cast<std::size_t>(order[k]) - 1]);
  return out;
}

// The key form is chosen for the whole list, so one number that does not fit changes the key of
// its neighbours: ABC123 gives 00123 beside XYZ45 but stays text beside 1234. In pattern A the
// letter is dropped, so 1A100 becomes 1000100.
TEST(JobSortKeys, JobNumberPatterns) {
  struct row {
    std::vector<std::string> numbers;
    std::vector<std::string> keys;
  } rows[] = {
      {{"1234", "1234A", "99", "ABC"}, {"00001234", "00001234", "00000099", "ABC     "}},
      {{"1A100", "2B050", "1C200"}, {"1000100", "2000050", "1000200"}},  // pattern A
      {{"ABC123", "XYZ45"}, {"00123", "00045"}},                         // pattern C
      {{"ABC123", "1234"}, {"ABC123  ", "00001234"}},                    // mixed: neither pattern
      {{"b-17", "", "12"}, {"B-17    ", "        ", "00000012"}},        // a blank line breaks both
  };
  for (const row& r : rows) {
    const std::vector<std::string> keys = jobs::jobnumbersortkeys(listof(r.numbers));
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.end()), r.keys) << r.numbers.front();
  }
}

TEST(JobSortKeys, OrdersWithTiesKeptInPlace) {
  const std::vector<std::string> names = {"1234", "1234A", "99", "ABC"};
  const auto keys = jobs::jobnumbersortkeys(listof(names));
  // 1234 and 1234A share the key 00001234. Descending order must still leave them as they stood,
  // so reversing an ascending result would fail here.
  EXPECT_EQ(sortedby(keys, false, false, names), (std::vector<std::string>{"ABC", "1234", "1234A", "99"}));
  const std::vector<std::string> blanks = {"20", "", "10"};
  EXPECT_EQ(sortedby(jobs::jobnumbersortkeys(listof(blanks)), true, true, blanks),
            (std::vector<std::string>{"10", "20", ""}));
  const std::vector<std::string> a = {"1A100", "2B050", "1C200"};
  EXPECT_EQ(sortedby(jobs::jobnumbersortkeys(listof(a)), true, true, a),
            (std::vector<std::string>{"1A100", "1C200", "2B050"}));
  // Numbers with a point compare by value.
  EXPECT_EQ(sortedby({"", "10.5", "9", "100"}, true, false, {"a", "b", "c"}),
            (std::vector<std::string>{"b", "a", "c"}));
}

class JobSorts : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
  }
  // Jobs: number, name, customer, company index, start date, bid date, unshipped pounds.
  void writetable() {
    // The rows hold deliberate traps: customers equal but for case, a shared company index 7,
    // equal pounds of 900, blank dates, and a year 00 that must follow 99.
    struct j {
      const char *number, *name, *customer;
      int company;
      const char *start, *bid;
      int unshipped;
    } rows[] = {
        {"1001", "Pier", "acme steel", 12, "01/01/00", "03/01/98", 900},
        {"1002", "bridge", "Zenith", 7, "12/31/99", "", 12000},
        {"1003", "Annex", "ACME Steel", 30, "", "01/15/98", 0},
        {"1004", "Culvert", "Baker", 7, "06/15/98", "02/01/98", 900},
    };
    std::vector<store::jobrecord> list(5);
    for (int i = 0; i < 4; ++i) {
      store::jobrecord& r = list[static_cast<std::size_t>(i + 1)];
      r.jobnumber = core::padright(rows[i].number, 8);
      r.jobname = core::padright(rows[i].name, 25);
      r.customer = core::padright(rows[i].customer, 25);
      r.companyindex = static_cast<std::int16_t>(rows[i].company);
      r.startdate = core::padright(rows[i].start, 8);
      r.biddate = core::padright(rows[i].bid, 8);
      // The pounds are split over two cells that add up to the total, 900 becoming 300 and 600.
      r.lbstable[20][3] = rows[i].unshipped / 3;
      r.lbstable[20][4] = rows[i].unshipped - rows[i].unshipped / 3;
      r.szish = "I";
      r.lenim = "I";
    }
    ASSERT_TRUE(store::writejobfile(list).ok);
  }
  // Gives one digit per job, the fourth character of its number, so 1003 shows as 3. Numbers must
  // have at least three characters, since substr throws on shorter ones.
  static std::string order(const jobs::jobscreen& s) {
    std::string out;
    for (std::int32_t i = 1; i <= s.n(); ++i) out += core::trimvariant(s.joblst[static_cast<std::size_t>(i)].jobnumber).substr(3);
    return out;
  }
};

// The steps run on one screen, each starting from the order the last one left, so they can't be
// rearranged freely. After the name sort gives 3241, job 3 stands before job 1, and the customer
// tie keeps them so: 3142.
TEST_F(JobSorts, EachSortOnASmallTable) {
  writetable();
  settings::gs.parmsline391 = -1;
  jobs::jobscreen s;
  s.Form_Load();
  struct step {
    const char* button;
    const char* question;  // "" for none
    platform::msgboxresult answer;
    const char* order;
  } steps[] = {
      {"Command2", "", resyes, "3241"},                                        // name, case ignored
      {"Command3", "Sort by Customer rather than Company Index", resyes, "3142"},  // ties keep their order
      {"Command3", "Sort by Customer rather than Company Index", resno, "4213"},   // 07 07 12 30
      {"Command4", "", resyes, "3421"},                                        // no date first; 99 before 00
      {"Command1", "", resyes, "1234"},
  };
  for (const step& st : steps) {
    if (*st.question) dialogs->expectmsgbox(st.question, st.answer);
    s.buttonclicked(st.button);
    EXPECT_EQ(order(s), st.order) << st.button << " " << st.answer;
  }
  EXPECT_EQ(jobs::jg.lastjobsort, 0);  // single-user: nothing remembered
  jobs::jobsortbyunshippedtonssub(s);
  // Heaviest first: 12000, then the two jobs of 900 in their former order, then 0.
  EXPECT_EQ(order(s), "2143");
}

TEST_F(JobSorts, EstimatingBidDateAndTheRememberedSortInMultiUserMode) {
  settings::gs.isbarlistingmode = 0;
  settings::gs.isestimatingmode = -1;
  settings::gs.ismultiuser = -1;
  writetable();
  {
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Sort by Bid Date (rather than Start Date) ", resyes);
    s.buttonclicked("Command4");
    EXPECT_EQ(order(s), "2341");
    // The value is kept in the global jg, so it outlives this screen's block and is there for the
    // next one to load.
    EXPECT_EQ(jobs::jg.lastjobsort, 42);
  }
  jobs::jobscreen again;  // the next opening sorts the same way, without asking
  again.Form_Load();
  EXPECT_EQ(order(again), "2341");
}

TEST_F(JobSorts, TheCursorFollowsTheRememberedJob) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= 40; ++i) numbers.push_back(std::to_string(100 + i));
  writejobs(numbers);
  settings::lastjobput("112");
  jobs::jobscreen s;
  s.Form_Load();
  // Set after loading, so the sort has to read it at the click.
  settings::gs.parmsline68 = -1;  // descending
  s.buttonclicked("Command1");
  // Numbers 101 to 140 descending put 112 at 140 - 112 + 1 = 29. With 25 lines to a page, that is
  // on the page starting at 26.
  EXPECT_EQ(core::trimvariant(s.joblst[29].jobnumber), "112");
  EXPECT_EQ(s.zindexforrow(s.activerow()), 29);
  EXPECT_EQ(s.activecol(), 1);
  EXPECT_EQ(s.top(), 26);
}

TEST_F(JobSorts, OneUsedLineIsLeftAlone) {
  writejobs({"500"});
  jobs::jobscreen s;
  s.Form_Load();
  // Only the grid cell changes here; the job's name in joblst stays as loaded, which is what makes
  // a repaint visible.
  s.setcell(1, 2, "painted");  // a repaint would overwrite it
  s.buttonclicked("Command2");
  EXPECT_EQ(s.cell(1, 2), "painted");
  EXPECT_EQ(s.zindexforrow(s.activerow()), 1);
}

TEST_F(JobSorts, EmptyLinesAtTheEndAreErasedOnlyWhenAsked) {
  // The last three lines have blank numbers but are still written with modes and the name "Job",
  // and must count as empty all the same.
  writejobs({"1", "2", "", "", ""});
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Job Lines 3 thru 5 appear to be empty.\r\nDo you want to erase these empty lines?", resno)
      .expectmsgbox("No Job Lines have been erased");
  s.buttonclicked("cmdTruncatejobmasemptylinesatend");
  // Each record takes 1000 bytes and slot 0 is not stored, so five lines make 5000. The size is
  // checked right after the click, without closing the screen, so erasing must shorten the file at
  // once.
  EXPECT_EQ(std::filesystem::file_size(drive.host(store::jobfilepath(settings::gs.datadrive))), 5000u);
  dialogs->expectmsgbox("appear to be empty", resyes);
  s.buttonclicked("cmdTruncatejobmasemptylinesatend");
  EXPECT_EQ(std::filesystem::file_size(drive.host(store::jobfilepath(settings::gs.datadrive))), 2000u);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1", "2"}));
  dialogs->expectmsgbox("There are no empty Job Lines to erase");
  s.buttonclicked("cmdTruncatejobmasemptylinesatend");

  settings::gs.ismultiuser = -1;  // without the permission: the error sound only
  s.buttonclicked("cmdTruncatejobmasemptylinesatend");
}

}  // namespace

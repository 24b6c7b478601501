// A detailer's day on a new drive, through every library at once: a job and a release are
// made, a bar list is typed (sizes and lengths as text), its lengths, weights and marks are
// worked out, it is saved and read back, and two workstations share the job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/state.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "detailing/programhooks.h"
#include "lines/marks.h"
#include "lines/state.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

constexpr double kgperlb = 0.45359237;

// Dimension letters in the order of the line's dimension array (1-based).
std::size_t dimindex(char letter) {
  const std::string order = "ABCDEFGJOHKR";
  return order.find(letter) + 1;
}

class workflow : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::resetglobals();
    detailing::installprogramhooks();
    ASSERT_TRUE(detailing::loadprogramdata());
  }

  void TearDown() override { EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext(); }

  // A new job with one release, made current, with the unit modes taken from it.
  void newjob(const std::string& number, const std::string& sizemode,
              const std::string& lengthmode) {
    store::jobrecord job;
    job.jobnumber = core::padright(number, 8);
    job.jobname = core::padright("PARKING DECK", 25);
    job.customer = core::padright("NORTH CONCRETE", 25);
    job.szish = sizemode;
    job.lenim = lengthmode;
    std::vector<store::jobrecord> jobs(2);
    jobs[1] = job;
    ASSERT_TRUE(store::writejobfile(jobs).ok);

    store::releaserecord rel;
    rel.jobnumber = job.jobnumber;
    rel.releasenumber = core::padright(number + "-1", 12);
    rel.materialusage = core::padright("FOOTINGS", 30);
    std::vector<store::releaserecord> rels(2);
    rels[1] = rel;
    ASSERT_TRUE(store::writereleasefile(number, rels).ok);

    // What the jobs screen does on opening the release: read both back and make them current.
    std::vector<store::jobrecord> readjobs;
    ASSERT_TRUE(store::readjobfile(readjobs));
    ASSERT_GE(readjobs.size(), 2u);
    EXPECT_EQ(core::trimvariant(readjobs[1].jobnumber), number);
    std::vector<store::releaserecord> readrels;
    ASSERT_TRUE(store::readreleasefile(number, readrels).ok);
    ASSERT_GE(readrels.size(), 2u);
    EXPECT_EQ(core::trimvariant(readrels[1].releasenumber), number + "-1");
    store::stg.curjob = readjobs[1];
    store::stg.currelease = readrels[1];
    core::setunitmodesfromjob();
  }

  // A line as typed in the grid: quantity, size text, bend type, and letter=length pairs
  // ("A=5-061") read by the length parser of the job's unit. A straight bar's length goes into
  // the tag length as typed.
  static store::barline typed(std::int32_t qty, const std::string& size, const std::string& type,
                              const std::vector<std::pair<char, std::string>>& dims,
                              const std::string& straightlength = "") {
    store::barline l;
    l.qty = qty;
    l.szgr = core::padright(size, 12);
    l.typ = core::padright(type, 3);
    for (const auto& [letter, text] : dims) l.dim[dimindex(letter)] = core::parselength(text);
    if (!straightlength.empty()) {
      l.taglen = core::parselength(straightlength);
      l.cutlen = l.taglen;
      l.taglenentered = -1;
    }
    return l;
  }

  // Lengths, marks and weights as the grid works them out when a line is entered.
  static void workout(std::vector<store::barline>& list) {
    for (std::size_t n = 1; n < list.size(); ++n) {
      auto& l = list[n];
      l.line = static_cast<std::int32_t>(n);
      std::int16_t flag = 0;
      bending::computelinelengths(l, flag, 0, 0, 0);
      EXPECT_EQ(flag, 0) << "line " << n << " type " << l.typ;
    }
    for (std::size_t n = 1; n < list.size(); ++n) {
      auto& l = list[n];
      l.mark = core::padright(lines::nextmarkforline(list, static_cast<std::int32_t>(n), true), 8);
      l.lineweightlbs = static_cast<std::int32_t>(lines::lineweight(l) + 0.5);
    }
  }

  // Saves the list as the release's detailing list and reads it back with its header; every
  // field of every line and of both header records comes back as written.
  static std::vector<store::barline> saveandreadback(const std::vector<store::barline>& list) {
    const std::string path = store::barlistfullpath(core::trimvariant(store::stg.currelease.releasenumber));
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(store::writebarlistfile(path, list).ok);
    const std::string job = store::packjobrecord(store::stg.curjob);
    const std::string rel = store::packreleaserecord(store::stg.currelease);
    store::stg.curjob = store::jobrecord{};
    store::stg.currelease = store::releaserecord{};
    std::vector<store::barline> back(1);
    EXPECT_TRUE(store::readbarlistwithheader(path, back).ok);
    EXPECT_EQ(store::packjobrecord(store::stg.curjob), job);
    EXPECT_EQ(store::packreleaserecord(store::stg.currelease), rel);
    EXPECT_EQ(store::countbarlistlines(path), static_cast<std::int16_t>(list.size() - 1));
    EXPECT_EQ(back.size(), list.size());
    for (std::size_t n = 1; n < list.size() && n < back.size(); ++n)
      EXPECT_EQ(store::packbarline(back[n]), store::packbarline(list[n])) << "line " << n;
    return back;
  }

  // Line weights summed by size (pounds) against the totals of the list (pounds in imperial
  // lengths, kilograms in metric ones).
  static void expecttotalsmatchlines(std::vector<store::barline>& list, double tounit) {
    std::map<std::string, double> bysize;
    double all = 0;
    for (std::size_t n = 1; n < list.size(); ++n) {
      const double w = lines::lineweight(list[n]) * lines::linemultiplier(list[n]);
      bysize[core::trimvariant(list[n].szgr)] += w;
      all += w;
    }
    lines::weighttotals totals;
    lines::totalalllines(list, totals, false);
    for (const auto& [size, pounds] : bysize) {
      const std::int32_t row = materials::materialindexbysize(size);
      ASSERT_GT(row, 0) << size;
      EXPECT_NEAR(totals(row, lines::groupall, lines::qtyweight, lines::portionall, 1),
                  pounds * tounit, 0.05)
          << "size " << size;
    }
    EXPECT_NEAR(totals(totals.rows, lines::groupall, lines::qtyweight, lines::portionall, 1),
                all * tounit, 0.05);
  }
};

TEST_F(workflow, imperialReleaseIsWorkedOutSavedAndReadBackWhole) {
  newjob("1234", "I", "I");
  ASSERT_NE(settings::gs.isimperiallengths, 0);
  ASSERT_NE(settings::gs.isimperialsizes, 0);

  std::vector<store::barline> list(1);
  list.push_back(typed(10, "5", "", {}, "20-00"));
  list.push_back(typed(6, "6", "17", {{'B', "1-00"}, {'C', "5-061"}, {'D', "1-00"}}));
  list.push_back(typed(24, "4", "T1", {{'A', "0-06"}, {'B', "1-06"}, {'C', "2-00"}, {'G', "0-04"}}));
  list.push_back(typed(3, "5", "", {}, "12-06"));
  workout(list);

  // The straight bars are what was typed: 20-00 is 960 quarter-inches, shown as typed.
  EXPECT_EQ(list[1].taglen, 960);
  EXPECT_EQ(list[1].cutlen, 960);
  EXPECT_EQ(core::formatlength(list[1].taglen), core::formatlength(core::parselength("20-00")));
  EXPECT_EQ(core::trimvariant(core::formatlength(list[1].taglen)), "20-00");
  EXPECT_EQ(list[4].taglen, 600);
  // The U bar: its tag length is its legs, 1-00 + 5-061 + 1-00 (to the inch when the setup
  // rounds tag lengths); the cut is shorter by its two right-angle bends of #6, 2 inches each.
  EXPECT_EQ(list[2].dim[dimindex('C')], (5 * 12 + 6) * 4 + 1);
  EXPECT_EQ(list[2].taglen, core::roundtowholeinchifset(7 * 48 + 6 * 4 + 1));
  EXPECT_EQ(list[2].taglen - list[2].cutlen, 4 * 4);
  // The tie: the solver fills the far sides D and E from B and C, the tag length is the sides
  // and the hook, 6 + 18 + 24 + 18 + 24 + 4 inches, and the bends of #4 take 3 inches.
  EXPECT_EQ(list[3].dim[dimindex('D')], list[3].dim[dimindex('B')]);
  EXPECT_EQ(list[3].dim[dimindex('E')], list[3].dim[dimindex('C')]);
  EXPECT_EQ(list[3].taglen, 94 * 4);
  EXPECT_EQ(list[3].taglen - list[3].cutlen, 3 * 4);

  // 10 bars of #5 at 20 feet weigh 10 x 20 x 1.043 pounds (a line weighs whole pounds).
  EXPECT_NEAR(lines::lineweight(list[1]), 10 * 20 * 1.043, 0.5);
  EXPECT_EQ(list[1].lineweightlbs, 209);
  EXPECT_NEAR(lines::lineweight(list[4]), 3 * 12.5 * 1.043, 0.5);

  // Every line got a mark of its own, numbered within its size.
  EXPECT_EQ(core::trimvariant(list[2].mark), "601");
  EXPECT_EQ(core::trimvariant(list[3].mark), "401");
  for (std::size_t a = 1; a < list.size(); ++a) {
    EXPECT_FALSE(core::trimvariant(list[a].mark).empty()) << "line " << a;
    for (std::size_t b = a + 1; b < list.size(); ++b)
      EXPECT_NE(core::trimvariant(list[a].mark), core::trimvariant(list[b].mark));
  }

  auto back = saveandreadback(list);
  expecttotalsmatchlines(back, 1.0);
}

TEST_F(workflow, metricReleaseKeepsMillimetresAndWeighsByKilogramsPerMetre) {
  newjob("2400", "H", "M");
  ASSERT_NE(settings::gs.ismetriclengths, 0);
  ASSERT_NE(settings::gs.ishardmetricsizes, 0);

  std::vector<store::barline> list(1);
  list.push_back(typed(100, "15", "", {}, "6000"));
  list.push_back(typed(4, "20", "17", {{'B', "300"}, {'C', "1500"}, {'D', "300"}}));
  list.push_back(typed(12, "10", "T1", {{'A', "150"}, {'B', "450"}, {'C', "600"}, {'G', "100"}}));
  workout(list);

  EXPECT_EQ(list[1].taglen, 6000);
  EXPECT_EQ(core::trimvariant(core::formatlength(list[1].taglen)), "6000");
  // Millimetres in, millimetres out: no quarter-inch figure lands in a metric line.
  // The bends are those of the imperial bar the size stands for (20M: #7, two bends of 2 1/2
  // inches; 10M: #4, the tie's 3 inches), taken off in millimetres.
  EXPECT_EQ(list[2].dim[dimindex('C')], 1500);
  EXPECT_EQ(list[2].taglen, 2100);
  EXPECT_EQ(list[2].taglen - list[2].cutlen, core::quarterinchestomm(5 * 4));
  EXPECT_EQ(list[3].dim[dimindex('E')], 600);
  EXPECT_EQ(list[3].taglen, 150 + 450 + 600 + 450 + 600 + 100);
  EXPECT_EQ(list[3].taglen - list[3].cutlen, core::quarterinchestomm(3 * 4));

  // Published masses: 15M 1.570 kg/m, 10M 0.785 kg/m (a line weighs whole pounds).
  EXPECT_NEAR(lines::lineweight(list[1]) * kgperlb, 100 * 6.0 * 1.570, 0.5 * kgperlb);
  const double tiemetres = list[3].taglen / 1000.0;
  EXPECT_NEAR(lines::lineweight(list[3]) * kgperlb, 12 * tiemetres * 0.785, 0.5 * kgperlb);

  EXPECT_EQ(core::trimvariant(list[2].mark), "2001");
  EXPECT_EQ(core::trimvariant(list[3].mark), "1001");
  for (std::size_t a = 1; a < list.size(); ++a)
    for (std::size_t b = a + 1; b < list.size(); ++b)
      EXPECT_NE(core::trimvariant(list[a].mark), core::trimvariant(list[b].mark));

  auto back = saveandreadback(list);
  expecttotalsmatchlines(back, kgperlb);
}

// Two workstations on one data drive are told apart by the user each runs as.
class asuser {
 public:
  explicit asuser(const char* name) {
    const char* old = std::getenv("USER");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("USER", name, 1);
  }
  ~asuser() {
    if (had_) setenv("USER", old_.c_str(), 1);
    else unsetenv("USER");
  }
  asuser(const asuser&) = delete;
  asuser& operator=(const asuser&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

TEST_F(workflow, secondWorkstationIsRefusedTheJobUntilTheFirstLetsGo) {
  newjob("1234", "I", "I");
  std::string first;
  {
    asuser anna("anna");
    first = store::thisworkstation();
    const auto took = store::setjoblock(true, "1234");
    ASSERT_TRUE(took.ok) << took.error;
  }
  EXPECT_TRUE(store::joblocked("1234"));
  {
    asuser ben("ben");
    ASSERT_NE(store::thisworkstation(), first);
    const auto refused = store::setjoblock(true, "1234");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.heldbyother);
    EXPECT_EQ(refused.holder, first);
    EXPECT_NE(store::lockbusymessage(refused.holder, refused.since).find(first), std::string::npos);
  }
  {
    asuser anna("anna");
    EXPECT_TRUE(store::setjoblock(false, "1234").ok);
  }
  EXPECT_FALSE(store::joblocked("1234"));
  {
    asuser ben("ben");
    const auto took = store::setjoblock(true, "1234");
    EXPECT_TRUE(took.ok) << took.error;
    std::string holder, since;
    store::readlockholder(store::joblockpath("1234"), holder, since);
    EXPECT_EQ(holder, store::thisworkstation());
    EXPECT_TRUE(store::setjoblock(false, "1234").ok);
  }
}

TEST_F(workflow, listShrunkFromTenLinesToThreeReadsBackAsThree) {
  newjob("1234", "I", "I");
  std::vector<store::barline> list(1);
  for (int n = 1; n <= 10; ++n)
    list.push_back(typed(n, "5", "", {}, std::to_string(n) + "-00"));
  workout(list);
  saveandreadback(list);

  list.resize(4);
  auto back = saveandreadback(list);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[3].taglen, 3 * 48);
  expecttotalsmatchlines(back, 1.0);
}

}  // namespace

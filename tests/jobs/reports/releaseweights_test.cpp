// A saved bar list carries its weights into its release and its job: what the releases screen
// (Tons, Shpd, Unsh), the jobs screen (Shpd, Unsh) and "Job Weight" show afterwards.
#include "jobs/releaseweights.h"

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "units/sizes.h"
#include "data/storestate.h"
#include "jobs/jobcolumns.h"
#include "jobs/jobscreen.h"
#include "jobs/relscreen.h"
#include "jobs/reports/jobweight.h"
#include "reportsfixture.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"

namespace {

using platform::resno;

class ReleaseWeights : public reportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    writejoblist({job("4711", "River Bridge", "Acme")});
    writerels("4711", {release("4711", "4711-1"), release("4711", "4711-2")});
    jobs::installreleaseweights();
  }
  void TearDown() override {
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  // Saves the list of a release as the bar list screen does: the job and release current.
  static void save(const std::string& number, const std::vector<store::barline>& lines) {
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    store::stg.currelease = release("4711", number);
    std::vector<store::barline> all(1);
    all.insert(all.end(), lines.begin(), lines.end());
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(number), all).ok);
  }
  static store::barline shipped(store::barline l) {
    l.fab = "T ";
    return l;
  }
  // The releases screen's Tons, Shpd and Unsh of a release row.
  static std::vector<std::string> releasecells(int index) {
    jobs::releasescreen s;
    s.formload();
    std::vector<std::string> out;
    for (int gcol : {9, 10, 11}) out.push_back(core::trimvariant(s.zreleasefieldtext(index, gcol)));
    return out;
  }
  static std::vector<std::string> jobcells() {
    jobs::jobscreen s;
    s.Form_Load();
    return {core::trimvariant(jobs::zjobfieldtext(s.joblst[1], 7)), core::trimvariant(jobs::zjobfieldtext(s.joblst[1], 8))};
  }
};

TEST_F(ReleaseWeights, SavedListsReachTheReleasesAndJobsScreens) {
  // 100 #5 of 40 ft straight and tagged (shipped), 100 #4 of 40 ft bent T1 not yet shipped.
  save("4711-1", {shipped(bar(100, "5", 1920)), bar(100, "4", 1920, "T1", {480, 960, 480})});
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("4711", rels).ok);
  const auto& t = rels[1].lbstable;
  EXPECT_EQ(t[4][1], 4172);  // #5 shipped straight: 4000 ft x 1.043
  EXPECT_EQ(t[3][4], 2672);  // #4 unshipped bent: 4000 ft x 0.668
  EXPECT_EQ(t[20][1], 4172);
  EXPECT_EQ(t[20][4], 2672);
  EXPECT_EQ(t[20][2] + t[20][3], 0);
  EXPECT_EQ(store::stg.currelease.lbstable[20][4], 2672);

  // Tons, Shpd, Unsh of the release; Shpd and Unsh of the job (whole tons).
  EXPECT_EQ(releasecells(1), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(jobcells(), (std::vector<std::string>{"2", "1"}));

  // A second release adds to the job; saving the first again replaces its table.
  save("4711-2", {bar(100, "5", 1920)});
  save("4711-1", {shipped(bar(100, "5", 1920))});
  EXPECT_EQ(releasecells(1), (std::vector<std::string>{"2", "2", ""}));
  EXPECT_EQ(releasecells(2), (std::vector<std::string>{"2", "", "2"}));
  EXPECT_EQ(jobcells(), (std::vector<std::string>{"2", "2"}));

  // "Job Weight" shows the job's table by size.
  std::vector<std::vector<std::string>> shown;
  jobs::jobreportshooks.showtotals20viewer = [&] { shown.push_back(tempfile()); };
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For Job 4711", resno)
      .expectmsgbox("Printout 'Wt Per Size' Report For ALL Jobs", resno);
  jobs::jobscreen s;
  s.Form_Load();
  s.zactivaterowcol(1, 1);
  jobs::cmdJobweight_Click(s);
  ASSERT_FALSE(shown.empty());
  std::string total;
  for (const std::string& l : shown[0])
    if (l.rfind("Total", 0) == 0) total = l;
  EXPECT_EQ(core::trimvariant(total.substr(8, 9)), "4172") << total;
  EXPECT_EQ(core::trimvariant(total.substr(26, 9)), "4172") << total;
  EXPECT_EQ(core::trimvariant(total.substr(44)), "8344") << total;
}

TEST_F(ReleaseWeights, AListOfNoReleaseOfTheJobChangesNothing) {
  save("9999-1", {bar(10, "5", 960)});
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("4711", rels).ok);
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(rels[1].lbstable[20][3], 0);
  EXPECT_EQ(jobcells(), (std::vector<std::string>{"", ""}));
}

// Classes by the F field and the bend, rows by size, mesh and accessories in their own rows,
// row 20 the sum of the weighed rows; a metric job's kilograms as pounds.
TEST_F(ReleaseWeights, TableRowsAndClasses) {
  std::vector<store::barline> lines(1);
  lines.push_back(shipped(bar(10, "5", 960, "T1", {240, 480, 240})));
  lines.push_back(bar(3, "11", 480));
  const store::poundstable t = jobs::releasepoundstable(lines);
  EXPECT_EQ(t[4][2], 209);
  EXPECT_EQ(t[10][3], static_cast<std::int32_t>(core::roundhalfeven(30 * 5.313)));
  EXPECT_EQ(t[20][2], 209);
  EXPECT_EQ(t[20][3], t[10][3]);
  EXPECT_EQ(t[20][1] + t[20][4], 0);

  // A metric-length job: lengths in millimetres, the table still in whole pounds.
  store::stg.curjob.lenim = "M";
  core::setunitmodesfromjob();
  std::vector<store::barline> metric(1);
  metric.push_back(bar(10, "5", 6096));  // 20 ft
  EXPECT_EQ(jobs::releasepoundstable(metric)[4][3], 209);
}

}  // namespace

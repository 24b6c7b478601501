// A list file's header names the list's own job and release at every write: when the release is
// left for another one (of the same job or of another job with other modes, whose records the
// choosing screen has made current by then), at an explicit Save (with the totals that save
// weighed) and at the close after it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/nodrawing.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "units/sizes.h"

namespace {

class LeaveHeader : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;

  void SetUp() override {
    reportsfixture::SetUp();
    settings::gs.isbarlistingmode = 0;  // detailing lists (.DET)
    testsupport::qtapp();
    store::jobrecord one = job("1", "Harbour"), two = job("2", "Metric");
    two.szish = "S";
    two.lenim = "M";
    writejoblist({one, two});
    store::releaserecord walls = release("1", "1-1"), slabs = release("1", "1-2"), deck = release("2", "2-1");
    walls.materialusage = core::padright("Walls", 30);
    slabs.materialusage = core::padright("Slabs", 30);
    writerels("1", {walls, slabs});
    writerels("2", {deck});
    jobs::installreleaseweights();
    screen = new detailing::CADfrmBarlst;
    detailing::installprogramhooks();
    ASSERT_TRUE(screen->loadform());
    // Every list on the drive, written under its own header.
    for (const auto& [j, r] : {std::pair{one, walls}, {one, slabs}, {two, deck}}) {
      store::stg.curjob = j;
      store::stg.currelease = r;
      writebarlist(core::trimvariant(r.releasenumber), {bar(1, "4", 480)});
    }
  }
  void TearDown() override {
    if (screen) {
      detailing::dg.curbarlistpath.clear();
      delete screen;
    }
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }

  // Opens 1-1 and types two bars into it (100 #5 of 40 ft, 100 #4 of 40 ft).
  void openwalls() {
    ASSERT_TRUE(detailing::openrelease("1", "1-1"));
    int count = 2;
    detailing::resetarraytotallines(count);
    detailing::dg.linearray[1] = bar(100, "5", 1920);
    detailing::dg.linearray[2] = bar(100, "4", 1920);
    detailing::renumberlines();
  }
  static void header(const std::string& release, store::jobrecord& j, store::releaserecord& r) {
    ASSERT_TRUE(store::readbarlistheaderfrompath(store::barlistfullpath(release), j, r).ok);
  }
  static store::releaserecord fromreleasefile(const std::string& job, const std::string& release) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile(job, rels).ok);
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) return rels[i];
    ADD_FAILURE() << release << " is not in the release file of job " << job;
    return {};
  }
  // The list's header as it must be: its job, its release record with the totals its lines weigh.
  static void expectownheader(const std::string& jobnumber, const std::string& name, const std::string& sizes,
                              const std::string& lengths) {
    store::jobrecord j;
    store::releaserecord r;
    header("1-1", j, r);
    EXPECT_EQ(core::trimvariant(j.jobnumber), jobnumber);
    EXPECT_EQ(core::trimvariant(j.szish), sizes);
    EXPECT_EQ(core::trimvariant(j.lenim), lengths);
    EXPECT_EQ(core::trimvariant(r.releasenumber), "1-1");
    EXPECT_EQ(core::trimvariant(r.materialusage), name);
    const store::releaserecord kept = fromreleasefile("1", "1-1");
    EXPECT_GT(kept.lbstable[20][3], 0) << "the save weighs the release";
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(r.lbstable[20][static_cast<std::size_t>(c)], kept.lbstable[20][static_cast<std::size_t>(c)]) << "class " << c;
  }
};

// The releases screen (1-2 of the same job) or the jobs screen (2-1 of job 2, other modes)
// made the next release current; leaving 1-1 then writes 1-1 under 1-1's own header.
TEST_F(LeaveHeader, LeavingForAnotherReleaseWritesTheLeftListsOwnHeader) {
  struct next {
    std::string job, release, sizes, lengths;
  };
  for (const next& n : {next{"1", "1-2", "I", "I"}, next{"2", "2-1", "S", "M"}}) {
    SCOPED_TRACE(n.release);
    openwalls();
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[n.job == "1" ? 1 : 2];
    store::stg.currelease = fromreleasefile(n.job, n.release);
    core::setunitmodesfromjob();
    ASSERT_TRUE(detailing::leavingreleasesub());
    expectownheader("1", "Walls", "I", "I");
    // The next release's records and modes stay the current ones.
    EXPECT_EQ(core::trimvariant(store::stg.currelease.releasenumber), n.release);
    EXPECT_EQ(core::trimvariant(store::stg.curjob.jobnumber), n.job);
    EXPECT_EQ(settings::gs.ismetriclengths != 0, n.lengths == "M");
    EXPECT_EQ(core::trimvariant(fromreleasefile(n.job, n.release).releasenumber), n.release);
    // And the next release's own list still names itself.
    store::jobrecord j;
    store::releaserecord r;
    header(n.release, j, r);
    EXPECT_EQ(core::trimvariant(r.releasenumber), n.release);
    EXPECT_EQ(core::trimvariant(j.jobnumber), n.job);
  }
}

// An explicit Save writes the totals it weighed, and the close after it writes the same bytes.
TEST_F(LeaveHeader, ASaveWritesTheTotalsItWeighedAndTheCloseChangesNothing) {
  openwalls();
  ASSERT_TRUE(detailing::savebarlst());
  expectownheader("1", "Walls", "I", "I");
  std::string saved, closed;
  ASSERT_TRUE(platform::readall(store::barlistfullpath("1-1"), saved).ok);
  ASSERT_TRUE(detailing::leavingreleasesub());
  ASSERT_TRUE(platform::readall(store::barlistfullpath("1-1"), closed).ok);
  ASSERT_EQ(saved.size(), closed.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
    if (saved[i] != closed[i]) {
      ADD_FAILURE() << "the close rewrote byte " << i << " of the saved list";
      break;
    }
}

}  // namespace

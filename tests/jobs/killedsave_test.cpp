// A copy ended inside a bar list save, between its release's weights and the job's roll-up:
// the job's total would stay behind its releases, told nowhere, until the list is saved again.
// The next start rolls it up.
#include <filesystem>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/killcheck.h"

namespace {

class killedsave : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;

  void SetUp() override {
    reportsfixture::SetUp();
    store::datafilehooks.waitseconds = [](double) {};
    writejoblist({job("4711", "River Bridge")});
    writerels("4711", {release("4711", "4711-1")});
    jobs::installreleaseweights();
    detailing::installprogramhooks();
    ASSERT_TRUE(detailing::formloadsub());
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    store::stg.currelease = release("4711", "4711-1");
    writebarlist("4711-1", {bar(1, "4", 480)});
  }
  void TearDown() override {
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  // The release's straight pounds not yet shipped, read from the file's bytes as they stand (no
  // file step of the program's, which would pause).
  static int releasepounds() {
    std::string bytes;
    if (!platform::readall(store::releasefilepath("4711"), bytes).ok) return -1;
    for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize) {
      const store::releaserecord r = store::unpackreleaserecord(bytes, at);
      if (core::trimvariant(r.releasenumber) == "4711-1") return r.lbstable[20][3];
    }
    return -1;
  }
  static int jobpounds() {
    std::vector<store::jobrecord> jobs(2);
    EXPECT_TRUE(store::readjobfile(jobs));
    return jobs[1].lbstable[20][3];
  }
  static std::vector<std::string> marks() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(platform::workstationfolder() + "ROLLUP/", ec))
      names.push_back(e.path().filename().string());
    // Nothing of this workstation's own goes onto the drives the shop shares.
    EXPECT_EQ(platform::listfiles(settings::gs.systemfolder + "ROLLUP\\*"), std::vector<std::string>{});
    return names;
  }
};

TEST_F(killedsave, thenextstartrollsupajobthesavedidnot) {
  ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
  const int before = jobpounds();
  ASSERT_NE(before, 4172);
  detailing::dg.linearray[1] = bar(100, "5", 1920);  // 100 #5 of 40 ft: 4172 lb
  // Ended at the first pause after the release file took the list's weights: the pause of the
  // release file's own write, before the roll-up.
  const int status = testsupport::inchild([] {
    store::datafilehooks.waitseconds = [](double) {
      if (releasepounds() == 4172) ::_exit(9);
    };
    (void)detailing::savebarlst();
    return 0;
  });
  ASSERT_EQ(status, 9);
  std::vector<store::barline> saved(2);
  ASSERT_TRUE(store::readbarlistlines(store::barlistfullpath("4711-1"), saved, true).ok);
  EXPECT_EQ(saved[1].qty, 100);
  ASSERT_EQ(releasepounds(), 4172);
  ASSERT_EQ(jobpounds(), before) << "the kill came after the roll-up";

  jobs::finishinterruptedrollups();
  EXPECT_EQ(jobpounds(), 4172);
  EXPECT_EQ(marks(), std::vector<std::string>{});

  // A save that ends as it should leaves nothing due.
  ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
  detailing::dg.linearray[1] = bar(50, "5", 1920);
  EXPECT_TRUE(detailing::savebarlst());
  EXPECT_EQ(jobpounds(), 2086);
  EXPECT_EQ(marks(), std::vector<std::string>{});
}

}  // namespace

// How file steps of the record files fail: bounded, without throwing, under one name rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

class filesteps : public ::testing::Test {
 protected:
  void SetUp() override {
    store::datafilehooks.waitseconds = [this](double s) { waited += s; };
  }
  double waited = 0;
  testsupport::tempdrive drive;
};

// A write that cannot succeed (the target is a folder) fails after one bounded retry, not
// after a retry of retries.
TEST_F(filesteps, LastingWriteFailureEndsAfterAboutASecond) {
  std::filesystem::create_directories(drive.host("C:\\TRILK97\\DATA\\REL\\1234.REL"));
  std::vector<store::releaserecord> rels(2);
  rels[1].releasenumber = "1234-1";
  platform::fileresult r = store::writereleasefile("1234", rels);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("1234.REL"), std::string::npos) << r.error;
  EXPECT_LT(waited, 2.0);

  waited = 0;
  std::filesystem::create_directories(drive.host("C:\\TRILK97\\DATA\\JOBMAS.TXT"));
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "1";
  EXPECT_FALSE(store::writejobfile(jobs).ok);
  EXPECT_LT(waited, 2.0);
}

// Record 1 claims three records, record 3 is not marked, and the file does not change between
// reads: it is damaged, not being rewritten, so the reader gives up at once.
TEST_F(filesteps, DamagedJobsFileFailsWithoutWaitingForARewrite) {
  std::vector<store::jobrecord> jobs(4);
  for (int i = 1; i <= 3; ++i) jobs[static_cast<std::size_t>(i)].jobnumber = std::to_string(i);
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::string bytes = drive.read(store::jobfilepath("C:"));
  bytes[2 * 1000 + 939] = 7;  // record 3's count no longer says 3
  drive.write(store::jobfilepath("C:"), bytes);
  waited = 0;
  std::vector<store::jobrecord> back(2);
  EXPECT_FALSE(store::readjobfile(back));
  EXPECT_LT(waited, 0.3);
}

// Names far beyond what the system allows fail the step; nothing throws out of it.
TEST_F(filesteps, OverlongNamesFailTheStepInsteadOfThrowing) {
  const std::string longname(300, 'A');
  EXPECT_FALSE(platform::makefolders("C:\\" + longname + "\\B").ok);
  EXPECT_FALSE(platform::writeall("C:\\" + longname + ".TXT", "x").ok);
  EXPECT_FALSE(platform::fileexists("C:\\" + longname + ".TXT"));
  std::vector<store::releaserecord> rels(2);
  bool ok = false;
  EXPECT_NO_THROW({
    platform::fileresult r = store::readreleasefilefromdrive("1234", rels, ok, "C:\\" + longname);
    (void)r;  // either outcome; it must only come back
  });
  gs.datadrive = "C:\\" + longname;
  EXPECT_NO_THROW({
    platform::fileresult r = store::writereleasefile("1234", rels);
    EXPECT_FALSE(r.ok);
  });
}

// A job number with a letter outside ASCII: its release file is written and found under one
// name, whichever case the number is typed in.
TEST_F(filesteps, AccentedJobNumberNamesOneReleaseFile) {
  const std::string lower = "\xe9" "1", upper = "\xc9" "1";  // é1 and É1 in the code page
  std::vector<store::releaserecord> rels(2);
  rels[1].releasenumber = lower + "-1";
  ASSERT_TRUE(store::writereleasefile(lower, rels).ok);
  EXPECT_TRUE(platform::fileexists(store::releasefilepath(lower)));
  std::vector<store::releaserecord> back(2);
  ASSERT_TRUE(store::readreleasefile(upper, back).ok);
  EXPECT_EQ(back[1].releasenumber.substr(0, 4), lower + "-1");
  const auto names = platform::listfiles("C:\\TRILK97\\DATA\\REL\\*.REL");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], upper + ".REL");
}

// With copies to DELETED asked for, a copy that fails keeps the originals.
TEST_F(filesteps, FailedCopyToDeletedKeepsTheOriginals) {
  gs.parmsline407 = -1;
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\77-1.DAT", "list");
  // DELETED\BARLISTS\77-1.DAT cannot be written: a folder stands in its place.
  std::filesystem::create_directories(drive.host("C:\\TRILK97\\DATA\\DELETED\\BARLISTS\\77-1.DAT"));
  testsupport::scripteddialogs d;
  d->expectmsgbox("were not deleted");
  EXPECT_FALSE(store::deletereleasefiles("77-1"));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\BARLISTS\\77-1.DAT"), "list");
}

}  // namespace

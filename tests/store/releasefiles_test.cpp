/*
 * Checks how a job's release file is written, read back, backed up and zipped, on a temporary
 * drive that stands in for absolute paths such as C:\TRILK97. Release vectors start at slot 1, so
 * a vector of size 4 carries three records, and reading an existing file resizes the vector to
 * match it. On disk each record takes 693 bytes with nothing in between. The fixture resets the
 * global settings around each test, because the data drive and the zipped mode are taken from
 * there.
 */
#include "store/releasefiles.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::releaserecord;

const std::string relpath = "C:\\TRILK97\\DATA\\REL\\1234.REL";

// Slot 0 stays blank: releases(2) gives three elements, with 1234-01 and 1234-02 in slots 1 and 2.
std::vector<releaserecord> releases(int n) {
  std::vector<releaserecord> v(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    v[static_cast<std::size_t>(i)].jobnumber = "1234";
    v[static_cast<std::size_t>(i)].releasenumber = "1234-0" + std::to_string(i);
  }
  return v;
}

// The drive is a member, so it exists before SetUp runs and outlives TearDown. The empty wait hook
// keeps the tests from sitting through real delays.
class releasefiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  testsupport::tempdrive drive;
};

TEST_F(releasefiles, WrittenByteForByteAndReadBack) {
  auto v = releases(3);
  // The blanks around the number are dropped, so this lands in 1234.REL and reads back under the
  // bare number.
  ASSERT_TRUE(store::writereleasefile(" 1234 ", v).ok);
  const std::string b = drive.read(relpath);
  ASSERT_EQ(b.size(), 3u * 693);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(b.substr((i - 1) * 693, 693), store::packreleaserecord(v[i]));
  std::vector<releaserecord> back(2);
  ASSERT_TRUE(store::readreleasefile("1234", back).ok);
  ASSERT_EQ(back.size(), 4u);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(store::packreleaserecord(back[i]), store::packreleaserecord(v[i]));
}

TEST_F(releasefiles, CountIsTheWholeRecordsAndFileNeverShrinks) {
  drive.write(relpath, std::string(2079, '\0'));
  std::vector<releaserecord> back(2);
  EXPECT_TRUE(store::readreleasefile("1234", back));
  EXPECT_EQ(back.size(), 4u);
  // 2000 bytes hold two whole records (1386 bytes) and 614 bytes over. The partial record is not
  // counted, which leaves slot 0 plus two.
  drive.write(relpath, std::string(2000, '\0'));
  EXPECT_TRUE(store::readreleasefile("1234", back));
  EXPECT_EQ(back.size(), 3u);

  auto four = releases(4);
  ASSERT_TRUE(store::writereleasefile("1234", four).ok);
  auto two = releases(2);
  ASSERT_TRUE(store::writereleasefile("1234", two).ok);
  // Two releases written over four leave the length at 4 * 693 = 2772, and the caller's vector
  // grows to slot 0 plus the file's four records.
  EXPECT_EQ(drive.read(relpath).size(), 2772u);
  EXPECT_EQ(two.size(), 5u);
}

TEST_F(releasefiles, BlankReleaseNumbersTakeTheJobNumber) {
  releaserecord r;
  r.jobnumber = "1234";
  drive.write(relpath, store::packreleaserecord(r));
  std::vector<releaserecord> back(2);
  EXPECT_TRUE(store::readreleasefile("1234", back));
  EXPECT_EQ(back[1].releasenumber.substr(0, 4), "1234");
}

TEST_F(releasefiles, BackupOnTheFirstReadOfTheDay) {
  auto v = releases(1);
  ASSERT_TRUE(store::writereleasefile("1234", v).ok);
  std::vector<releaserecord> back(2);
  EXPECT_TRUE(store::readreleasefile("1234", back));
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\REL\\1234.BAK")) << "written today";
  // Backdating the file makes the next read the first one on a later day, which is when the backup
  // is due.
  ASSERT_TRUE(platform::setfilemodified(relpath, {2020, 5, 1, 9, 0, 0}).ok);
  EXPECT_TRUE(store::readreleasefile("1234", back));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\REL\\1234.BAK"));
}

TEST_F(releasefiles, OtherDrivesAndPaths) {
  bool ok = false;
  std::vector<releaserecord> back(2);
  ASSERT_TRUE(store::readreleasefilefromdrive("1234", back, ok, "D").ok);
  EXPECT_TRUE(ok) << "no file on another drive reports ok";
  EXPECT_EQ(back.size(), 2u);
  drive.write("D:\\TRILK97\\DATA\\REL\\1234.REL", store::packreleaserecord(releases(1)[1]));
  // Cleared first, so that a true value afterwards can only come from the call. The drive is
  // accepted with or without its colon.
  ok = false;
  EXPECT_TRUE(store::readreleasefilefromdrive("1234", back, ok, "D:"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(back[1].releasenumber.substr(0, 7), "1234-01");

  gs.datadrive = "d:";
  EXPECT_EQ(store::releasefilepath("1234"), "D:\\TRILK97\\DATA\\REL\\1234.REL");
  // A full path is returned as it stands, without the data drive or a change of case.
  EXPECT_EQ(store::releasefilepath("x:\\a.rel"), "x:\\a.rel");
}

TEST_F(releasefiles, UnsafeJobNumbersAreRefused) {
  auto v = releases(1);
  EXPECT_FALSE(store::writereleasefile("..\\..\\SYSTEM\\PARMS", v).ok);
  std::vector<releaserecord> back(2);
  EXPECT_FALSE(store::readreleasefile("..\\X", back).ok);
  // A number containing a folder separator gives an empty path, so callers must check for that
  // before using it.
  EXPECT_EQ(store::releasefilepath("A\\B"), "");
}

TEST_F(releasefiles, ZippedModeKeepsTheArchive) {
  gs.iszipdatamode = -1;
  auto v = releases(2);
  ASSERT_TRUE(store::writereleasefile("1234", v).ok);
  EXPECT_TRUE(platform::fileexists(relpath + ".zip"));
  std::vector<releaserecord> back(2);
  ASSERT_TRUE(store::readreleasefile("1234", back).ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].releasenumber.substr(0, 7), "1234-02");
}

// A release file written before zipped-data mode was switched on is still the job's releases:
// it is read (and packed), and a later write keeps them.
TEST_F(releasefiles, PlainFileIsReadWhenZippedModeComesOn) {
  auto v = releases(2);
  ASSERT_TRUE(store::writereleasefile("1234", v).ok);
  gs.iszipdatamode = -1;
  std::vector<releaserecord> back(2);
  ASSERT_TRUE(store::readreleasefile("1234", back).ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].releasenumber.substr(0, 7), "1234-02");
  EXPECT_TRUE(platform::fileexists(relpath + ".zip"));
  // Slots 1 and 2 hold what was read from the plain file; the new slot 3 becomes the third
  // release.
  back.resize(4);
  back[3].releasenumber = "1234-03";
  ASSERT_TRUE(store::writereleasefile("1234", back).ok);
  std::vector<releaserecord> again(2);
  ASSERT_TRUE(store::readreleasefile("1234", again).ok);
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(again[1].releasenumber.substr(0, 7), "1234-01");
}

}  // namespace

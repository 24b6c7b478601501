/*
 * Runs the data file store against a temporary drive, with the wait and end-program hooks replaced
 * by counters. In zipped mode a data file lives in an archive named after it plus ".zip", and
 * reads and writes pass through a plain work copy in the misc folder. The tests follow that path
 * in both directions, then break it at different points: a missing work copy, a damaged archive, a
 * work folder that cannot be made. Scripted dialogs fix how many tries are made and what each
 * answer leads to. The last tests cover the local copy of a file on another data drive, deletion,
 * job counts and the preferences file.
 */
#include "store/datafile.h"

#include <zip.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"
#include "platform/dialogs.h"
#include "store/filelock.h"

namespace {

using settings::gs;

const std::string jobmas = "C:\\TRILK97\\DATA\\JOBMAS.TXT";

class datafilefixture : public ::testing::Test {
 protected:
  // The settings and hooks are globals shared between tests, so they are reset first and then set;
  // resetting afterwards would undo the values given here.
  void SetUp() override {
    testsupport::resetglobals();
    // Retries take no real time; the seconds asked for are added up so a test can check them.
    store::datafilehooks.waitseconds = [this](double s) { waited += s; };
    // Counts the request and returns, so the code after a Yes to quitting still runs in these
    // tests.
    store::datafilehooks.endprogram = [this] { ++quits; };
    gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  }
  void TearDown() override { testsupport::resetglobals(); }
  void zipmode() {
    // The mode is a number used as a flag, with -1 for on.
    gs.iszipdatamode = -1;
    gs.datadrive = "C:";
  }
  // The one entry of an archive as stored.
  std::string entry(const std::string& archive, std::string* name = nullptr) {
    int err = 0;
    zip_t* z = zip_open(platform::hostpath(archive).c_str(), ZIP_RDONLY, &err);
    if (!z) return "<no archive>";
    std::string out;
    // Contents are returned just for an archive with exactly one entry. Otherwise the text gives
    // the count, so a second entry left beside the first fails the comparison and shows why.
    if (zip_get_num_entries(z, 0) == 1) {
      if (name) *name = zip_get_name(z, 0, 0);
      zip_file_t* f = zip_fopen_index(z, 0, 0);
      char buf[4096];
      zip_int64_t got;
      while ((got = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
      zip_fclose(f);
    } else {
      out = "<entries: " + std::to_string(zip_get_num_entries(z, 0)) + ">";
    }
    // Closes the archive without writing anything back to it.
    zip_discard(z);
    return out;
  }
  testsupport::tempdrive drive;
  double waited = 0;
  int quits = 0;
};

TEST_F(datafilefixture, ZippedSetByName) {
  struct c {
    std::string path;
    bool zipped;
  } cases[] = {{"C:\\TRILK97\\DATA\\jobmas.txt", true}, {"C:\\TRILK97\\DATA\\JOBMAS.BAK", false},
               {"C:\\TRILK97\\DATA\\REL\\1234.rel", true}, {"C:\\TRILK97\\SYSTEM\\PARMS.TXT", true},
               {"C:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT", true},
               {"C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", false}};
  // With the mode off, no name counts as zipped, whatever its folder or extension.
  for (const auto& k : cases) EXPECT_FALSE(store::iszippedfile(k.path)) << "mode off: " << k.path;
  zipmode();
  for (const auto& k : cases) EXPECT_EQ(store::iszippedfile(k.path), k.zipped) << k.path;
}

TEST_F(datafilefixture, SeenNamesRingOfThirtyOnTheDataDriveOnly) {
  zipmode();
  // Starts as true so that the false expected below must have been set by the call.
  bool seen = true;
  // A name on another drive still counts as zipped; it is just not remembered.
  ASSERT_TRUE(store::iszippedfile("D:\\TRILK97\\DATA\\JOBMAS.TXT", seen));
  store::iszippedfile("D:\\TRILK97\\DATA\\JOBMAS.TXT", seen);
  EXPECT_FALSE(seen) << "other drives are never remembered";

  // Thirty names fill the ring exactly. Had the D: name taken a slot, 30.REL would have pushed out
  // 1.REL and the next check would fail.
  for (int i = 1; i <= 30; ++i) store::iszippedfile("C:\\R\\" + std::to_string(i) + ".REL", seen);
  // Finding a name takes no new slot, so the next new name still goes to slot 1.
  store::iszippedfile("C:\\R\\1.REL", seen);
  EXPECT_TRUE(seen);
  store::iszippedfile("C:\\R\\31.REL", seen);  // overwrites slot 1
  EXPECT_FALSE(seen);
  // This lookup misses, and so stores 1.REL again, in slot 2.
  store::iszippedfile("C:\\R\\1.REL", seen);
  EXPECT_FALSE(seen);
  store::iszippedfile("C:\\R\\2.rel", seen);
  EXPECT_FALSE(seen) << "slot 2 was overwritten by 1.REL just now";
}

TEST_F(datafilefixture, ZippedRoundTripAndFirstAccessConversion) {
  zipmode();
  // A file still kept plain is packed on its first read and read from the work copy.
  drive.write(jobmas, "plain jobs");
  std::string bytes;
  ASSERT_TRUE(store::readdatafile(jobmas, bytes).ok);
  EXPECT_EQ(bytes, "plain jobs");
  EXPECT_EQ(entry(jobmas + ".zip"), "plain jobs");
  EXPECT_FALSE(platform::fileexists(gs.miscfolder + "JOBMAS.TXT")) << "work copy removed after reading";

  // A write goes into the archive; the next read unpacks it.
  ASSERT_TRUE(store::putdatafile(jobmas, std::string("new\0jobs", 8)).ok);
  std::string name;
  EXPECT_EQ(entry(jobmas + ".zip", &name), std::string("new\0jobs", 8));
  EXPECT_EQ(name, "JOBMAS.TXT");
  EXPECT_TRUE(platform::fileexists(gs.miscfolder + "JOBMAS.TXT")) << "misc work copy stays after packing";
  ASSERT_TRUE(store::readdatafile(jobmas, bytes).ok);
  EXPECT_EQ(bytes, std::string("new\0jobs", 8));
  // The size is that of the unpacked contents, 8 bytes here, and a missing archive gives 0.
  EXPECT_EQ(store::zipcontentsize(jobmas + ".zip"), 8);
  EXPECT_EQ(store::zipcontentsize("C:\\nothing.zip"), 0);
}

TEST_F(datafilefixture, EntryOfAnotherCaseIsReplaced) {
  zipmode();
  const std::string rel = "C:\\TRILK97\\DATA\\REL\\1234.rel";
  drive.write(rel, "v1");
  ASSERT_TRUE(store::zipdatafile(rel, rel + ".zip"));
  // A save has three steps in this order: ask for the work path, write the file there, then pack
  // it. The work name is in upper case although the data file's extension is not.
  std::string work = store::zipspeedupsubjustbeforeput(rel);
  EXPECT_EQ(work, gs.miscfolder + "1234.REL");
  drive.write(work, "v2");
  store::zipspeedupsubjustafterput(rel, work);
  std::string name;
  // Reading "v2" also shows that the archive has one entry: the new one took the old one's place
  // instead of joining it.
  EXPECT_EQ(entry(rel + ".zip", &name), "v2");
  EXPECT_EQ(name, "1234.REL");
}

TEST_F(datafilefixture, FailedPackLeavesTheOldArchiveWhole) {
  zipmode();
  drive.write(jobmas, "precious");
  ASSERT_TRUE(store::zipdatafile(jobmas, jobmas + ".zip"));
  const std::string before = drive.read(jobmas + ".zip");

  // The work copy has gone missing: every try fails with its error number, then the user is
  // asked whether to quit.
  testsupport::scripteddialogs d;
  // Five failed tries lead to the question; No starts five more, and Yes then ends the program,
  // which makes ten failure boxes and one quit.
  for (int i = 0; i < 5; ++i) d->expectmsgbox("Zip Unsuccessful. Error #  9 occurred. Description: ");
  d->expectmsgbox("It is suggested you now quit TRILK 97 and investigate.", platform::resno);
  for (int i = 0; i < 5; ++i) d->expectmsgbox("Zip Unsuccessful.");
  d->expectmsgbox("Quit TRILK 97?", platform::resyes);
  store::zipspeedupsubjustafterput(jobmas, gs.miscfolder + "JOBMAS.TXT");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(drive.read(jobmas + ".zip"), before);
  EXPECT_EQ(entry(jobmas + ".zip"), "precious");
  // No temporary archive may remain beside the real one after the failures.
  EXPECT_FALSE(platform::fileexists(jobmas + ".zip.tmp"));
}

TEST_F(datafilefixture, DamagedArchiveIsRebuiltOnTheLastTry) {
  zipmode();
  drive.write(jobmas + ".zip", "not a zip archive");
  drive.write(gs.miscfolder + "JOBMAS.TXT", "fresh");
  testsupport::scripteddialogs d;
  // Four tries fail on the damaged archive and the fifth builds a new one from the work copy, so
  // no question about quitting follows.
  for (int i = 0; i < 4; ++i) d->expectmsgbox("Zip Unsuccessful.");
  store::zipspeedupsubjustafterput(jobmas, gs.miscfolder + "JOBMAS.TXT");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(entry(jobmas + ".zip"), "fresh");
}

TEST_F(datafilefixture, UnreadableArchiveAsksWhetherToQuit) {
  zipmode();
  drive.write(jobmas + ".zip", "garbage");
  testsupport::scripteddialogs d;
  // No gives another round of five tries; Yes ends the program.
  for (int i = 0; i < 5; ++i) d->expectmsgbox("Unzip Unsuccessful. Error # ");
  d->expectmsgbox("File error C:\\TRILK97\\DATA\\JOBMAS.TXT.zip", platform::resno);
  for (int i = 0; i < 5; ++i) d->expectmsgbox("Unzip Unsuccessful. Error # ");
  d->expectmsgbox("File error C:\\TRILK97\\DATA\\JOBMAS.TXT.zip", platform::resyes);
  std::string actual;
  store::openeddatafile o = store::opendatafile(actual, jobmas);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // The waits of both rounds together, as counted by the hook.
  EXPECT_GE(waited, 5.1);
}

// Under a save lock the zipped file's troubles ask nothing: every other workstation's save of
// that file would wait on the answer. The step fails, nothing is written, and what the boxes
// said comes once the lock is given back.
TEST_F(datafilefixture, UnderASaveLockAZipFailureAsksNothingAndTheStepFails) {
  zipmode();
  drive.write(jobmas + ".zip", "garbage");
  testsupport::scripteddialogs d;
  // Boxes may appear without being scripted, so the transcript can be examined afterward instead.
  d->allowunscripted();
  std::string actual;
  store::openeddatafile o;
  platform::fileresult put, unpacked;
  std::size_t shownunderlock = 0;
  // The steps run while the lock on the job file is held, and their results are kept outside the
  // lambda to be checked after it is released.
  const platform::fileresult r = store::withsharedfile(jobmas, [&] {
    o = store::opendatafile(actual, jobmas);
    // The work copy is written but cannot be packed where its archive should be.
    unpacked = store::putdatafile("C:\\TRILK97\\DATA\\NOFOLDER\\1234.REL", "bytes");
    // A file in the way of the work folder: the work copy can never be written or packed.
    drive.write("C:\\TRILK97\\SYSTEM\\misc", "in the way");
    put = store::putdatafile("C:\\TRILK97\\DATA\\REL\\1234.REL", "bytes");
    // Taken before the lambda returns, so anything counted here was shown while the lock was held.
    shownunderlock = d->transcripttext().size();
    return platform::fileresult{};
  });
  // The lambda returns a default result, so this covers the locking itself; the failures inside it
  // show in o, put and unpacked.
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(put.ok);
  EXPECT_FALSE(unpacked.ok) << "a file that was not packed reads as saved";
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(platform::boxesunderlock().empty()) << platform::boxesunderlock().front();
  EXPECT_EQ(shownunderlock, 0u) << "a box was shown under the lock";
  const std::string shown = d->transcripttext();
  EXPECT_NE(shown.find("Unzip Unsuccessful."), std::string::npos) << shown;
  EXPECT_NE(shown.find("File error C:\\TRILK97\\DATA\\JOBMAS.TXT.zip"), std::string::npos) << shown;
  EXPECT_EQ(drive.read(jobmas + ".zip"), "garbage");
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\REL\\1234.REL.zip"));
}

TEST_F(datafilefixture, WorkFolderThatCannotBeMadeReportsAndAsks) {
  zipmode();
  // A file where the misc folder should be: the work folder can never be made.
  drive.write("C:\\TRILK97\\SYSTEM\\misc", "in the way");
  testsupport::scripteddialogs d;
  // Making the folder is tried three times, with a box for each failure, before the question about
  // quitting.
  for (int i = 0; i < 3; ++i)
    d->expectmsgbox("error in sub zipspeedupsubjustbeforeput. press enter to continue:", platform::resok);
  d->expectmsgbox("Quit TRILK 97?", platform::resyes);
  // The work path comes back even when its folder could not be made, so the return value alone
  // does not tell a caller of the failure.
  EXPECT_EQ(store::zipspeedupsubjustbeforeput(jobmas), gs.miscfolder + "JOBMAS.TXT");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(quits, 1);
}

TEST_F(datafilefixture, MissingPlainFileIsNotRememberedOrPacked) {
  zipmode();
  std::string actual;
  EXPECT_FALSE(store::opendatafile(actual, jobmas).ok);
  // The path is set to the archive's name even though the open failed.
  EXPECT_EQ(actual, jobmas + ".zip");
  EXPECT_FALSE(platform::fileexists(jobmas + ".zip"));
  // Written later in the run: the next read finds and unpacks it, no file error.
  drive.write(jobmas, "later");
  std::string bytes;
  EXPECT_TRUE(store::readdatafile(jobmas, bytes).ok);
  EXPECT_EQ(bytes, "later");
}

TEST_F(datafilefixture, LocalCopyOnANetworkDataDrive) {
  // Zipped mode stays off here. This setting, with a data drive other than C:, makes an open copy
  // the file to the misc folder and use the copy.
  gs.parmsline378 = -1;
  gs.datadrive = "D:";
  const std::string path = "D:\\TRILK97\\DATA\\REL\\55.REL";
  drive.write(path, "releases");
  std::string actual = path;
  store::openeddatafile o = store::opendatafile(actual, path);
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(actual, gs.miscfolder + "55.REL");
  EXPECT_EQ(o.path, actual);
  EXPECT_EQ(drive.read(actual), "releases");
  std::string bytes;
  ASSERT_TRUE(store::readdatafile(path, bytes).ok);
  // Reading the whole file removes the local copy afterward, while the file on the data drive
  // stays.
  EXPECT_FALSE(platform::fileexists(gs.miscfolder + "55.REL"));
  EXPECT_TRUE(platform::fileexists(path));
}

TEST_F(datafilefixture, DeleteWithRetryTakesPatternsAndMissingFiles) {
  drive.write("C:\\X\\a.LOC", "");
  drive.write("C:\\X\\b.loc", "");
  drive.write("C:\\X\\c.TXT", "");
  store::deletefileretry("C:\\X\\*.LOC");
  store::deletefileretry("C:\\X\\none.TXT");
  EXPECT_EQ(platform::listfiles("C:\\X\\*.*"), std::vector<std::string>{"c.TXT"});
  // A missing file counts as already deleted: no retry and no wait.
  EXPECT_EQ(waited, 0);
}

// Offsets 939 and 2939 are the same place two records apart, so a record is 1000 bytes and record
// 3 starts at 2000. Its marker is at 2937 and its count at 2939, each stored low byte first.
TEST_F(datafilefixture, JobFileCountsNeedTheMarker) {
  std::string file(3000, '\0');
  auto put16 = [&](std::size_t at, int v) {
    file[at] = static_cast<char>(v & 0xff);
    file[at + 1] = static_cast<char>((v >> 8) & 0xff);
  };
  put16(2937, 2468);
  put16(2939, 3);
  put16(939, 77);  // no marker in record 1
  drive.write(jobmas, file);
  std::int16_t first = -5, last = -5;
  store::readjobfilecounts(jobmas, 3, first, last, true);
  // Record 1 has a count of 77 but no marker, so the caller's -5 is left as it was.
  EXPECT_EQ(first, -5);
  EXPECT_EQ(last, 3);
}

TEST_F(datafilefixture, PreferencesGoThroughTheZippedMode) {
  // Sends the preferences reads and writes through the data file store; the hooks are global, so
  // the test takes them out again at its end.
  store::installsettingshooks();
  zipmode();
  gs.zipworkfolder = "D:";
  std::string text;
  // Each line has 40 filler characters before its value, and most values are empty.
  for (int n = 1; n <= 800; ++n)
    text += std::string(40, ' ') +
            (n == 1 ? "C:" : n == 601 ? "Y" : n == 602 ? "D" : n == 8 ? "ZIPPED" : "") + "\r\n";
  drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", text);
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline8, "ZIPPED");
  EXPECT_EQ(gs.zipworkfolder, "D:");
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\SYSTEM\\PARMS.TXT.zip"));
  settings::setparmsvalue(8, "CHANGED ");
  settings::writeparmsfile();
  // The changed value must be found in the archive, since that is where the write goes in zipped
  // mode.
  EXPECT_NE(entry("C:\\TRILK97\\SYSTEM\\PARMS.TXT.zip").find("CHANGED"), std::string::npos);
  EXPECT_FALSE(platform::fileexists("D:\\PARMS.TXT")) << "work copy on the work drive is removed";
  settings::resetparmshooks();
}

}  // namespace

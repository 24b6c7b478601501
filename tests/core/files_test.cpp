/*
 * Checks the file, drive, sound and message helpers against a temporary drive that stands in for
 * the DOS-style paths. Tests write files through the drive, call a helper, then read back the
 * result, the recorded platform calls or the transcript of scripted dialogs. Settings and hooks
 * are shared globals, so the order of steps inside a test matters: several expectations rest on
 * what an earlier line wrote or set.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"
#include "platform/os.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

using namespace core;

namespace {
// The drive is a member, so each test gets its own and sees no files from another.
class coreFiles : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  // The list of calls belongs to the platform layer, not to the fixture, so it is emptied here;
  // the sound test counts its entries from zero.
  void SetUp() override { platform::recordedcalls().clear(); }
};
}  // namespace

TEST_F(coreFiles, existenceOfFilesFoldersAndPatterns) {
  drive.write("C:\\DATA\\JOBMAS.TXT", "x");
  // A folder with a file's extension, so that the pattern SUB*.TXT below has a folder as its one
  // match.
  std::filesystem::create_directories(drive.host("C:\\DATA") + "/SUBDIR.TXT");
  EXPECT_EQ(fileexists("c:\\data\\jobmas.txt"), flagtrue);
  EXPECT_EQ(fileexists("C:\\DATA"), flagtrue);  // a folder counts
  EXPECT_EQ(fileexists("C:\\DATA\\MISSING.TXT"), flagfalse);
  EXPECT_EQ(fileexists(""), flagfalse);
  EXPECT_EQ(fileexists("C:\\DATA\\JOB*.TXT"), flagtrue);
  EXPECT_EQ(fileexists("C:\\DATA\\SUB*.TXT"), flagfalse);  // only a folder matches
  // A path that climbs above the drive's root counts as not existing.
  EXPECT_EQ(fileexists("C:\\..\\x"), flagfalse);

  EXPECT_EQ(directoryexists("C:\\DATA\\"), flagtrue);
  EXPECT_EQ(directoryexists("C:\\DATA"), flagtrue);
  EXPECT_EQ(directoryexists("C:\\DATA\\JOBMAS.TXT"), flagtrue);  // a file of that name too
  EXPECT_EQ(directoryexists("C:\\NOPE\\"), flagfalse);
  EXPECT_EQ(directoryexists(""), flagfalse);
  EXPECT_EQ(directoryexists("C:"), flagtrue);
}

TEST_F(coreFiles, drives) {
  EXPECT_EQ(driveisavailable("d"), flagtrue);
  // The drive letter alone decides, in either case and whatever path follows it.
  EXPECT_EQ(driveisavailable("D:\\X"), flagtrue);
  EXPECT_EQ(driveisavailable("Q:"), flagfalse);
  EXPECT_EQ(driveisavailable(""), flagfalse);
  EXPECT_EQ(driveisready("C:"), flagtrue);
  EXPECT_EQ(driveisready("Q:"), flagfalse);
}

TEST_F(coreFiles, makeDirectoryPathMakesEveryLevel) {
  // Blanks around the path and the closing backslash are ignored.
  ASSERT_TRUE(makedirectorypath(" C:\\A\\B\\C\\ "));
  EXPECT_TRUE(std::filesystem::is_directory(drive.host("C:\\A")));
  EXPECT_TRUE(std::filesystem::is_directory(drive.host("C:\\A\\B\\C")));
  EXPECT_TRUE(makedirectorypath("c:\\a\\b"));  // existing, other case: nothing to do
  // The second step up leaves the root of C:, so the path is refused.
  EXPECT_FALSE(makedirectorypath("C:\\A\\..\\..\\OUT"));
}

TEST_F(coreFiles, lengthCopyAndPlaceholder) {
  drive.write("C:\\F.TXT", "12345");
  EXPECT_EQ(filelenretry("C:\\f.txt"), 5);
  EXPECT_EQ(copyfileapi("C:\\F.TXT", "C:\\G.TXT", flagfalse), flagtrue);
  EXPECT_EQ(drive.read("C:\\G.TXT"), "12345");
  drive.write("C:\\H.TXT", "old");
  // The third argument forbids overwriting: the copy fails and the old text stays, as the next
  // line checks.
  EXPECT_EQ(copyfileapi("C:\\F.TXT", "C:\\H.TXT", flagtrue), flagfalse);
  EXPECT_EQ(drive.read("C:\\H.TXT"), "old");
  EXPECT_EQ(copyfileapi("C:\\F.TXT", "C:\\H.TXT", flagfalse), flagtrue);
  EXPECT_EQ(drive.read("C:\\H.TXT"), "12345");
  EXPECT_EQ(copyfileapi("C:\\NONE.TXT", "C:\\I.TXT", flagfalse), flagfalse);
  // The folder C:\P was not made before; writing the placeholder creates it.
  writetextplaceholderfile("C:\\P\\PLACE.TXT");
  EXPECT_EQ(drive.read("C:\\P\\PLACE.TXT"), "text\r\n");
}

TEST_F(coreFiles, lengthOfAMissingFileGivesUpWithMinusOne) {
  // -1 tells a missing file from an empty one, whose length is 0.
  EXPECT_EQ(filelenretry("C:\\NOSUCH.TXT"), -1);
}

TEST_F(coreFiles, readTextFileEndsEveryLineWithCrLf) {
  drive.write("C:\\T.TXT", "one\r\ntwo");
  // A last line without an ending gets one, and below a bare LF becomes CR LF. A missing file
  // reads as empty text, the same as an empty file would.
  EXPECT_EQ(readtextfile("C:\\T.TXT"), "one\r\ntwo\r\n");
  drive.write("C:\\U.TXT", "a\nb\n");
  EXPECT_EQ(readtextfile("C:\\U.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(readtextfile("C:\\MISSING.TXT"), "");
}

TEST_F(coreFiles, listFilesIsOneBasedAndNeverEmpty) {
  std::vector<std::string> names;
  listfiles("C:\\REL\\*.REL", names);
  // Slot 0 is unused, and with no match slot 1 holds an empty name. The size is 2 for no match as
  // well as for one file, so a caller has to look at names[1].
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "");
  drive.write("C:\\REL\\1.REL", "");
  drive.write("C:\\REL\\2.rel", "");
  drive.write("C:\\REL\\3.TXT", "");
  // The same vector is passed again: its old content is replaced, not added to. The pattern
  // ignores case, and the names keep their own.
  listfiles("c:\\rel\\*.REL", names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], "1.REL");
  EXPECT_EQ(names[2], "2.rel");
}

TEST_F(coreFiles, diskFreeSpace) {
  // Starts as true to show that an empty drive name returns 0 without touching the flag.
  flag err = flagtrue;
  EXPECT_EQ(diskfreespace("", err), 0);
  EXPECT_EQ(err, flagtrue);  // untouched
  err = flagfalse;
  EXPECT_GT(diskfreespace("C", err), 0);
  EXPECT_EQ(err, flagfalse);
  EXPECT_EQ(diskfreespace("Q:", err), 0);
  EXPECT_EQ(err, flagtrue);
  // With this setting on, a missing drive reports a large fixed amount and clears the error that
  // the call before had set.
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(diskfreespace("Q:", err), 9999999);
  EXPECT_EQ(err, flagfalse);
}

TEST_F(coreFiles, pathOnDriveC) {
  EXPECT_EQ(pathondrivec(" D:\\X\\Y.TXT"), "C:\\X\\Y.TXT");
  // A name without a drive is only trimmed; no C: is put before it.
  EXPECT_EQ(pathondrivec(" Y.TXT "), "Y.TXT");
}

TEST_F(coreFiles, cleanAndValidFileNames) {
  // validfilename drops inner blanks and dots, while cleanfilename keeps an inner blank, as "MY
  // JOB" shows below.
  EXPECT_EQ(validfilename(" my job.1 "), "MYJOB1");
  EXPECT_EQ(cleanfilename(" a+b/c\\d[e]f:g;h|i=j*k?l,m<n>o\"p'q "), "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(cleanfilename("my job"), "MY JOB");
  EXPECT_EQ(isreservedname(" creator owner "), flagtrue);
  // The whole name is compared, so one that merely begins with a reserved word passes.
  EXPECT_EQ(isreservedname("CON1"), flagfalse);
}

TEST_F(coreFiles, reservedNamesAreRefusedWithTheMessage) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("prn -- is a Microsoft Reserved Name, and is Invalid for usage here.\r\n\r\n"
                  "Please try entering a different name.");
  EXPECT_EQ(validfilename("prn"), "");
  // Reserved once cleaned: the trailing dot does not make it a different name.
  d->expectmsgbox("CON. -- is a Microsoft Reserved Name");
  EXPECT_EQ(cleanfilename("CON."), "");
  // The expected text may be just a part of the message. "N U L" is refused because the check also
  // sees the name with its blanks removed.
  d->expectmsgbox("Reserved Name");
  EXPECT_EQ(validfilename("N U L"), "");
  // True only once each scripted box has been shown, so a refusal without its message fails here.
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("msgbox[Invalid Name: prn]"), std::string::npos) << d->transcripttext();
}

TEST_F(coreFiles, formsLoadedComeFromTheInstalledList) {
  EXPECT_EQ(isformloaded("frmJobmaster"), flagfalse);
  // Installs the source of the form names; until then no form counts as loaded. It is a global, so
  // it is taken out again below.
  loadedformnames = [] { return std::vector<std::string>{"CADfrmBarlst", "frmJobmaster"}; };
  EXPECT_EQ(isformloaded(" FRMJOBMASTER "), flagtrue);
  EXPECT_EQ(isformloaded("frmOther"), flagfalse);
  loadedformnames = nullptr;
  EXPECT_EQ(findwindowtitle("IntelliCAD", "AutoCAD"), "");
  EXPECT_EQ(taskbarside(), "L");
}

TEST_F(coreFiles, soundFilesAreChosenInTheirOrder) {
  auto& gs = settings::gs;
  EXPECT_EQ(soundfileforkind(1), "");  // no file of the list exists: silent
  playdonesound();
  EXPECT_TRUE(platform::recordedcalls().empty());

  // The files are added from the lowest choice to the highest, so each new one has to change the
  // answer. In the opposite order a wrong ranking would go unseen.
  drive.write("C:\\winnt\\media\\tada.wav", "w");
  EXPECT_EQ(soundfileforkind(1), "C:\\winnt\\media\\tada.wav");
  drive.write("C:\\SOUNDS\\DONE.WAV", "w");
  gs.donesoundfile = "C:\\SOUNDS\\DONE.WAV";
  EXPECT_EQ(soundfileforkind(1), "C:\\SOUNDS\\DONE.WAV");
  playdonesound();
  ASSERT_EQ(platform::recordedcalls().size(), 1u);
  EXPECT_EQ(platform::recordedcalls()[0], "sound:done");
  // The word none, in either case, silences the sound even though files from the list exist.
  gs.donesoundfile = "none";
  EXPECT_EQ(soundfileforkind(1), "");
  // Returns true although nothing is played: the count below stays at the one earlier sound.
  EXPECT_TRUE(beepunlesssoundsoff());
  EXPECT_EQ(platform::recordedcalls().size(), 1u);  // no beep either

  // Error sound: a missing configured file falls through the list.
  gs.errorsoundfile = "C:\\SOUNDS\\MISSING.WAV";
  drive.write("C:\\windows\\media\\Windows Critical Stop.wav", "w");
  EXPECT_EQ(soundfileforkind(2), "C:\\windows\\media\\Windows Critical Stop.wav");
  drive.write("C:\\windows\\media\\Windows XP Error.wav", "w");
  EXPECT_EQ(soundfileforkind(2), "C:\\windows\\media\\Windows XP Error.wav");
  drive.write("C:\\windows\\media\\ir_begin.wav", "w");
  EXPECT_EQ(soundfileforkind(2), "C:\\windows\\media\\ir_begin.wav");
  drive.write("C:\\windows\\media\\music~16.wav", "w");
  EXPECT_EQ(soundfileforkind(2), "C:\\windows\\media\\music~16.wav");
  gs.errorsoundfile = "NONE";
  EXPECT_EQ(soundfileforkind(2), "");
  EXPECT_EQ(soundfileforkind(3), "");
}

TEST_F(coreFiles, displayBoxAndConfirmation) {
  testsupport::scripteddialogs d;
  // The text and the duration are kept in the shared state as well as being shown.
  showdisplaybox("All Done", 0.5f);
  EXPECT_EQ(crg.displayboxtext, "All Done");
  EXPECT_FLOAT_EQ(crg.displayboxseconds, 0.5f);
  EXPECT_EQ(d->transcript().back(), "displaybox: All Done");

  d->expectmsgbox("Do you want to continue ?\r\n\r\n\r\nClick YES below to proceed with:\r\n\r\nDelete Job",
                  platform::resyes);
  EXPECT_EQ(confirmproceed("Delete Job"), flagtrue);
  EXPECT_EQ(crg.lastproceedanswer, flagtrue);
  // An empty action leaves out the "with:" part of the question. Answering no must also overwrite
  // the yes kept from the call before.
  d->expectmsgbox("Do you want to continue ?\r\n\r\nClick YES below to proceed:", platform::resno);
  EXPECT_EQ(confirmproceed(""), flagfalse);
  EXPECT_EQ(crg.lastproceedanswer, flagfalse);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

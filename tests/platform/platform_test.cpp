/*
 * Checks file access, path spelling, code page text and dialogs through what a caller can see. The
 * file tests use Windows-style names on a temporary drive, then often look at the host folder
 * itself, so that a wrongly spelled second file or a leftover temporary shows. The dialog tests
 * put scripted dialogs in place for as long as a local object lives; msgbox and inputbox then take
 * their answers from that script, and a transcript records what was asked.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/headless/scriptdialogs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/tempdrive.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
// GoogleTest builds a new fixture object for each test, so every test has a drive object of its
// own and must first write the files it needs.
class platformFiles : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  // Names in a host folder, our own temporaries included.
  std::vector<std::string> hostnames(const std::string& winfolder) const {
    // The order of a directory iterator is unspecified, so compare the whole result only where one
    // name is expected, as the tests here do. Subfolders are listed too, and a missing folder
    // throws.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(drive.host(winfolder))) out.push_back(e.path().filename().string());
    return out;
  }
};

// Limits the size of files this process may write, so that a write fails part-way even for
// root; the signal that would end the process is ignored meanwhile.
class filesizelimit {
 public:
  explicit filesizelimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // Ignored before the limit is lowered: a write past the limit then fails with an error instead
    // of ending the process.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    // Only the soft limit changes. A process without privileges could not raise a lowered hard
    // limit again, and the destructor could not put the old one back.
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  // The limit goes back first and the signal's handling second, so the default action is never in
  // force while the low limit stands. Both belong to the whole process, so keep the object's scope
  // short: writes to other files are limited meanwhile too.
  ~filesizelimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  void (*previous_)(int) = nullptr;
};
}  // namespace

TEST_F(platformFiles, mixedCasePathsResolveToTheExistingFile) {
  drive.write("C:\\TRILK97\\DATA\\JOBMAS.TXT", "jobs");
  std::string bytes;
  // The last spelling names no drive and must still reach the file on C, which agrees with the
  // driveletter check further down.
  for (const char* p : {"C:\\TRILK97\\DATA\\JOBMAS.TXT", "c:\\trilk97\\data\\jobmas.TXT", "C:/Trilk97/Data/Jobmas.txt",
                        "\\TRILK97\\data\\JOBMAS.txt"}) {
    ASSERT_TRUE(readall(p, bytes)) << p;
    EXPECT_EQ(bytes, "jobs") << p;
    EXPECT_TRUE(fileexists(p)) << p;
  }
  // Writing through another spelling replaces the one file rather than making a second.
  ASSERT_TRUE(writeall("c:\\trilk97\\DATA\\jobmas.txt", "new"));
  EXPECT_EQ(hostnames("C:\\TRILK97\\DATA"), std::vector<std::string>{"JOBMAS.TXT"});
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBMAS.TXT"), "new");
  EXPECT_TRUE(folderexists("c:\\TRILK97\\data\\"));
  // A file is no folder, while pathexists accepts the same name.
  EXPECT_FALSE(folderexists("C:\\TRILK97\\DATA\\JOBMAS.TXT"));
  EXPECT_TRUE(pathexists("C:\\TRILK97\\DATA\\JOBMAS.TXT"));
  // Trailing dots and blanks do not make another file.
  ASSERT_TRUE(writeall("C:\\TRILK97\\DATA\\JOBMAS.TXT. ", "same"));
  EXPECT_EQ(hostnames("C:\\TRILK97\\DATA"), std::vector<std::string>{"JOBMAS.TXT"});
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBMAS.TXT"), "same");
  EXPECT_EQ(driveletter("d:\\x"), 'D');
  EXPECT_EQ(driveletter("\\x"), 'C');
  EXPECT_NE(hostpath("D:\\X").find("/d/"), std::string::npos);
}

// A path not there as written is matched folder by folder below the deepest folder that is;
// what is found in no spelling keeps the rest as written.
TEST_F(platformFiles, pathsNotThereAsWrittenFindTheirSpellingOnTheDisk) {
  drive.write("C:\\Trilk97\\System\\misc\\lastjob.TXT", "1");
  drive.write("C:\\Trilk97\\System\\NOTADIR", "file");
  const std::string c = drive.host("C:\\") + "/";
  struct t {
    const char* asked;
    const char* found;  // below the drive's folder
  };
  // Take C:\TRILK97\NOFOLDER\MISC\X.TXT: TRILK97 is found as Trilk97, NOFOLDER is found nowhere,
  // and from there on the asked spelling stays, so MISC keeps its capitals although System holds a
  // misc. In the notadir row a file stands where a folder is asked for: its spelling is taken, but
  // nothing can be matched below it.
  for (const t& k : {t{"C:\\TRILK97\\SYSTEM\\MISC\\LASTJOB.txt", "Trilk97/System/misc/lastjob.TXT"},
                     t{"C:\\Trilk97\\System\\misc\\LASTJOB.txt", "Trilk97/System/misc/lastjob.TXT"},
                     t{"C:\\Trilk97\\System\\misc\\none.txt", "Trilk97/System/misc/none.txt"},
                     t{"C:\\trilk97\\system\\t97modlk.txt", "Trilk97/System/t97modlk.txt"},
                     t{"C:\\TRILK97\\NOFOLDER\\MISC\\X.TXT", "Trilk97/NOFOLDER/MISC/X.TXT"},
                     t{"C:\\trilk97\\system\\notadir\\X.TXT", "Trilk97/System/NOTADIR/X.TXT"},
                     t{"C:\\NODRIVEFOLDER\\X.TXT", "NODRIVEFOLDER/X.TXT"}}) {
    const std::string host = hostpath(k.asked);
    // This must stop the test on a mismatch, because substr below throws when the path is shorter
    // than the prefix.
    ASSERT_EQ(host.substr(0, c.size()), c) << k.asked;
    EXPECT_EQ(host.substr(c.size()), k.found) << k.asked;
  }
  EXPECT_TRUE(fileexists("c:\\TRILK97\\system\\MISC\\lastjob.txt"));
  EXPECT_FALSE(fileexists("C:\\TRILK97\\SYSTEM\\t97modlk.txt"));
}

// A buffer made ready as long as the file, longer or shorter, reads back as exactly the file;
// a failed read leaves it empty.
TEST_F(platformFiles, readOverAPreparedBufferGivesTheFileExactly) {
  const std::string file = "0123456789abcdef";
  drive.write("C:\\DATA\\F.DAT", file);
  // The file has 16 bytes, so the sizes cover an empty buffer, an exact fit, one byte too many,
  // too few and far too many. An x left at the end would show that the buffer was not cut to the
  // file's length.
  for (std::size_t made : {std::size_t{0}, file.size(), file.size() + 1, std::size_t{3}, std::size_t{100000}}) {
    std::string bytes(made, 'x');
    ASSERT_TRUE(readall("C:\\DATA\\F.DAT", bytes)) << made;
    EXPECT_EQ(bytes, file) << made;
  }
  std::string bytes(40, 'x');
  EXPECT_FALSE(readall("C:\\DATA\\NONE.DAT", bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST_F(platformFiles, wildcardsListFilesOnly) {
  for (const char* n : {"C:\\REL\\100.REL", "C:\\REL\\101.rel", "C:\\REL\\1000.REL", "C:\\REL\\NOTES", "C:\\REL\\A.TXT"})
    drive.write(n, "");
  // A folder whose name fits *.REL, to show that it is left out unless folders are asked for.
  fs::create_directories(drive.host("C:\\REL") + "/SUB.REL");
  // The names come sorted: 100.REL is before 1000.REL because a dot sorts before 0, and 1000.REL
  // is before 101.rel because their third characters are 0 and 1.
  EXPECT_EQ(listfiles("c:\\rel\\*.REL"), (std::vector<std::string>{"100.REL", "1000.REL", "101.rel"}));
  // A question mark stands for exactly one character, so 1000.REL does not fit.
  EXPECT_EQ(listfiles("C:\\REL\\10?.REL"), (std::vector<std::string>{"100.REL", "101.rel"}));
  EXPECT_EQ(listfiles("C:\\REL\\*.*").size(), 5u);  // a name without a dot too
  EXPECT_EQ(listfiles("C:\\REL\\*", true), std::vector<std::string>{"SUB.REL"});
  EXPECT_TRUE(listfiles("C:\\NOFOLDER\\*.*").empty());

  struct c {
    const char* p;
    const char* n;
    bool m;
  };
  // A pattern must cover the whole name, so *.TXT refuses a.txt.bak. The ending .* also fits a
  // name with no dot, but a question mark never stands for nothing.
  for (const c& k : {c{"*.*", "NAME", true}, c{"NAME.*", "name", true}, c{"*.TXT", "a.txt", true},
                     c{"A?C", "abc", true}, c{"A?C", "ac", false}, c{"*B*", "abc", true},
                     c{"*.TXT", "a.txt.bak", false}, c{"J*.DAT", "JOB.DAT", true}})
    EXPECT_EQ(wildcardmatch(k.p, k.n), k.m) << k.p << " ~ " << k.n;
}

TEST_F(platformFiles, namesThatLeaveTheirFolderAreRefused) {
  // Starts as true, so that the false seen below can only have come from the call.
  bool ok = true;
  EXPECT_EQ(hostpath("C:\\TRILK97\\..\\..\\etc\\passwd", &ok), "");
  EXPECT_FALSE(ok);
  std::string bytes;
  fileresult r = readall("C:\\DATA\\..\\..\\x", bytes);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("not allowed"), std::string::npos) << r.error;
  EXPECT_FALSE(writeall("C:\\..\\OUT.TXT", "x"));
  // The drives' folders lie below the root, so one step up from C would have put the file here.
  EXPECT_FALSE(fs::exists(fs::path(drive.root()) / "OUT.TXT"));
  EXPECT_FALSE(createexclusive("C:\\.\\LOCK", ""));
  EXPECT_FALSE(makefolders("C:\\A\\..\\..\\B"));
  EXPECT_FALSE(writeall("C:\\A\\...\\B", "x"));
  // Stricter than a path check: the argument must be one plain name, so separators, drive letters,
  // wildcards and the empty name fail. Two dots together fail even inside a name, as in A..B,
  // while the single dots of A.B.C pass.
  for (const char* n : {"..", ".", "", "A\\B", "A/B", "D:X", "C:", "*.TXT", "A?", "..\\X", "A..B"})
    EXPECT_FALSE(issafefilename(n)) << n;
  for (const char* n : {"JOB123.TXT", "my job", "A.B.C"}) EXPECT_TRUE(issafefilename(n)) << n;
}

TEST_F(platformFiles, failedWriteLeavesTheOldFileWhole) {
  // Written before the limit is set, since its 12 bytes would not fit into the 4 allowed below.
  drive.write("C:\\DATA\\BARLIST.DAT", "old contents");
  {
    filesizelimit limit(4);
    fileresult r = writeall("C:\\DATA\\BARLIST.DAT", std::string(100000, 'x'));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(createexclusive("C:\\DATA\\LOCK.LCK", std::string(100, 'y')));
  }
  EXPECT_EQ(drive.read("C:\\DATA\\BARLIST.DAT"), "old contents");
  EXPECT_FALSE(fileexists("C:\\DATA\\LOCK.LCK"));  // no half-written lock stands
  EXPECT_EQ(hostnames("C:\\DATA"), std::vector<std::string>{"BARLIST.DAT"});  // no temporary left
}

TEST_F(platformFiles, writeOverAFolderFailsAndLeavesIt) {
  // Makes JOBS.TXT a folder with a file in it, so the write below meets a folder under the name it
  // wants.
  drive.write("C:\\DATA\\JOBS.TXT\\INSIDE.TXT", "keep");
  fileresult r = writeall("C:\\DATA\\JOBS.TXT", "x");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("JOBS.TXT"), std::string::npos) << r.error;
  EXPECT_EQ(drive.read("C:\\DATA\\JOBS.TXT\\INSIDE.TXT"), "keep");
  EXPECT_EQ(hostnames("C:\\DATA"), std::vector<std::string>{"JOBS.TXT"});
  EXPECT_FALSE(writelines("C:\\DATA\\JOBS.TXT", {"a"}));
}

TEST_F(platformFiles, exclusiveCreationRefusesTheSecondTake) {
  ASSERT_TRUE(createexclusive("C:\\LOCKS\\JOB1.LCK", "station 1"));
  // Another spelling of the same name must meet the same lock, or two stations could both hold it.
  fileresult second = createexclusive("c:\\locks\\job1.lck", "station 2");
  EXPECT_FALSE(second);
  EXPECT_NE(second.error.find("exists"), std::string::npos) << second.error;
  EXPECT_EQ(drive.read("C:\\LOCKS\\JOB1.LCK"), "station 1");
  ASSERT_TRUE(deletefile("C:\\LOCKS\\JOB1.LCK"));
  EXPECT_TRUE(createexclusive("C:\\LOCKS\\JOB1.LCK", "station 2"));
}

TEST_F(platformFiles, textLinesWithCrLf) {
  // CR LF, a lone LF and a lone CR each end a line, and the last line counts without any end.
  drive.write("C:\\P.TXT", "one\r\ntwo\nthree\rfour");
  std::vector<std::string> lines;
  ASSERT_TRUE(readlines("C:\\P.TXT", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  // The blank line in the middle is kept, but the closing CR LF adds no empty line after b. The
  // vector still holds the four earlier lines, which must be replaced.
  drive.write("C:\\Q.TXT", "a\r\n\r\nb\r\n");
  ASSERT_TRUE(readlines("C:\\Q.TXT", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));
  ASSERT_TRUE(writelines("C:\\R.TXT", {"x", "", "\xE9t\xE9"}));
  EXPECT_EQ(drive.read("C:\\R.TXT"), "x\r\n\r\n\xE9t\xE9\r\n");
  ASSERT_TRUE(appendline("C:\\R.TXT", "more"));
  EXPECT_EQ(drive.read("C:\\R.TXT"), "x\r\n\r\n\xE9t\xE9\r\nmore\r\n");
  EXPECT_FALSE(readlines("C:\\MISSING.TXT", lines));
}

// A kept copy holds the file's bytes and time, replaces what its name held, and keeps the
// old bytes when the file is then replaced whole; nothing temporary is left.
TEST_F(platformFiles, keptCopyOutlivesTheFileItKept) {
  drive.write("C:\\A.DAT", "old list");
  // A time long past, so that a copy stamped with the moment of copying would fail the check of
  // the year.
  ASSERT_TRUE(setfilemodified("C:\\A.DAT", filetime{2021, 3, 4, 5, 6, 7}));
  drive.write("C:\\BACK\\A.BAK", "an older backup");
  ASSERT_TRUE(keepcopy("C:\\A.DAT", "C:\\BACK\\A.BAK"));
  EXPECT_EQ(drive.read("C:\\BACK\\A.BAK"), "old list");
  auto t = filemodified("C:\\BACK\\A.BAK");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 2021);
  EXPECT_EQ(t->second, 7);
  // Were the copy to share its storage with the file, writing into the file in place would change
  // both; the old bytes must stand in the copy either way.
  ASSERT_TRUE(writeall("C:\\A.DAT", "new list"));
  EXPECT_EQ(drive.read("C:\\A.DAT"), "new list");
  EXPECT_EQ(drive.read("C:\\BACK\\A.BAK"), "old list");
  EXPECT_EQ(hostnames("C:\\BACK"), std::vector<std::string>{"A.BAK"});
  EXPECT_FALSE(keepcopy("C:\\NONE.DAT", "C:\\BACK\\A.BAK"));
  EXPECT_EQ(drive.read("C:\\BACK\\A.BAK"), "old list");
}

TEST_F(platformFiles, copyRenameDeleteAndPositionedReads) {
  drive.write("C:\\A.DAT", "0123456789");
  EXPECT_EQ(filelength("c:\\a.dat"), 10);
  EXPECT_FALSE(filelength("C:\\NONE.DAT"));
  // Nothing has made the folder SUB before this, so the copy has to create it.
  ASSERT_TRUE(copyfile("C:\\A.DAT", "C:\\SUB\\B.DAT"));
  // With true as third argument an existing target is a failure, not something to replace.
  EXPECT_FALSE(copyfile("C:\\A.DAT", "C:\\SUB\\B.DAT", true));
  EXPECT_FALSE(copyfile("C:\\NONE.DAT", "C:\\C.DAT"));
  std::string bytes;
  ASSERT_TRUE(readat("C:\\SUB\\B.DAT", 3, 4, bytes));
  EXPECT_EQ(bytes, "3456");
  // Two of the ten bytes asked for remain after offset 8; the short read still succeeds.
  ASSERT_TRUE(readat("C:\\SUB\\B.DAT", 8, 10, bytes));
  EXPECT_EQ(bytes, "89");  // short at the end
  ASSERT_TRUE(renamefile("C:\\SUB\\B.DAT", "C:\\SUB\\C.DAT"));
  EXPECT_FALSE(fileexists("C:\\SUB\\B.DAT"));
  EXPECT_TRUE(fileexists("C:\\SUB\\C.DAT"));
  ASSERT_TRUE(deletefile("C:\\SUB\\C.DAT"));
  EXPECT_FALSE(deletefile("C:\\SUB\\C.DAT"));  // a missing file is a failure
  // The folder is empty by now: B.DAT was renamed to C.DAT, and that was deleted.
  EXPECT_TRUE(deletefolder("C:\\SUB"));
  ASSERT_TRUE(setfilemodified("C:\\A.DAT", filetime{2020, 2, 29, 13, 45, 10}));
  auto t = filemodified("C:\\A.DAT");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->year, 2020);
  EXPECT_EQ(t->day, 29);
  EXPECT_EQ(t->minute, 45);
  auto free = freespace("C:\\");
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0u);
}

TEST(platformText, cp1252RoundTrip) {
  // Byte E9 becomes two bytes in UTF-8 and byte 80, the euro sign in this code page, becomes
  // three.
  EXPECT_EQ(cp1252toutf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(utf8tocp1252("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
  EXPECT_EQ(utf8tocp1252("\xE2\x9C\x93"), "?");  // a check mark has no place in the code page
}

TEST(platformDialogs, scriptAnswersExpectedBoxesInOrder) {
  testsupport::scripteddialogs d;
  // An expectation needs only part of the prompt: "Save changes" answers "Save changes to job 5?".
  // The last one names no answer, and its box returns OK.
  d->expectmsgbox("Save changes", resno).expectinput("Enter Release", "12").expectmsgbox("Done");
  EXPECT_EQ(msgbox("Save changes to job 5?", yesnocancel + question, "Save"), resno);
  EXPECT_EQ(inputbox("Enter Release Number", "Release", "1"), "12");
  EXPECT_EQ(msgbox("Done"), resok);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(d->transcript().size(), 3u);
  EXPECT_EQ(d->transcript()[0], "msgbox[Save]: Save changes to job 5? -> No");
  ui().displaybox("Please Wait . . .", 0.2);
  ui().hourglass(true);
  EXPECT_EQ(d->hourglassdepth(), 1);
  ui().hourglass(false);
  // The display box needed no expectation but is recorded, while the hourglass calls after it
  // added no line.
  EXPECT_EQ(d->transcript().back(), "displaybox: Please Wait . . .");
}

TEST(platformDialogs, anUnexpectedPromptThrowsWithTheTranscript) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("First");
  msgbox("First box");
  try {
    msgbox("Delete everything?", yesno, "Careful");
    // Reached only if the box returned; FAIL then leaves the test at once.
    FAIL() << "no exception";
  } catch (const headless::unexpecteddialog& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("First box -> OK"), std::string::npos) << what;
    EXPECT_NE(what.find("msgbox[Careful]: Delete everything? -> UNEXPECTED"), std::string::npos) << what;
  }
  // An input box where a message box is expected is unexpected too, and the missing one is shown.
  d->expectmsgbox("Really");
  // The refused input box does not use up the waiting message box, so done stays false and the
  // transcript still lists it.
  EXPECT_THROW(inputbox("Name?"), headless::unexpecteddialog);
  EXPECT_FALSE(d->done());
  EXPECT_NE(d->transcripttext().find("still expected:\n    msgbox: Really"), std::string::npos) << d->transcripttext();
}

TEST(platformDialogs, unscriptedBoxesTakeTheirDefaultWhenAllowed) {
  testsupport::scripteddialogs d;
  d->allowunscripted();
  // The default button counts by position: the second of Yes and No is No, and the third of Yes,
  // No and Cancel is Cancel. Without such a flag the first button answers, and an icon flag
  // changes nothing. An input box gives back its third argument.
  EXPECT_EQ(msgbox("Q1", yesno + defaultbutton2), resno);
  EXPECT_EQ(msgbox("Q2", yesnocancel + defaultbutton3), rescancel);
  EXPECT_EQ(msgbox("Q3", retrycancel), resretry);
  EXPECT_EQ(msgbox("Q4", okcancel + exclamation), resok);
  EXPECT_EQ(inputbox("Name?", "", "DEFAULT"), "DEFAULT");
  EXPECT_NE(d->transcripttext().find("(unscripted)"), std::string::npos);
}

TEST(platformDialogs, theInstalledDialogsAreRestored) {
  dialogs* before = &ui();
  {
    // The inner block ends this object's life before the last check, which needs the earlier
    // dialogs back in place.
    testsupport::scripteddialogs d;
    EXPECT_NE(&ui(), before);
  }
  EXPECT_EQ(&ui(), before);
}

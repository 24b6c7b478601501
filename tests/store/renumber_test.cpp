/*
 * Checks renumbering of jobs and estimates, deletion of their files, and the small helpers for
 * names and bar lines. Most tests build a job on the temporary drive with makejob, run one store
 * operation, then look at which files exist and what their records say. A renumbering has to
 * change both the file names and the job, release and order numbers stored inside the files. It
 * checks its targets first, may then ask about the order numbers, and only after that renames, so
 * the tests can fail it at each stage and see that the old job survives.
 */
#include "store/renumber.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::releaserecord;

const std::string data = "C:\\TRILK97\\DATA\\";

// Each test gets its own drive and freshly reset globals, so settings such as zipped or estimating
// mode must be set inside the test, and before makejob if they are to affect how the files are
// written.
class renumber : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // A job with its release file, each release's bar list and the job-level files.
  void makejob(const std::string& job, std::initializer_list<const char*> rels, const std::string& orderno = "") {
    // Slot 0 is a blank placeholder; the releases are appended from slot 1.
    std::vector<releaserecord> v(1);
    for (const char* r : rels) {
      releaserecord rec;
      rec.jobnumber = job;
      rec.releasenumber = r;
      rec.orderno = orderno;
      v.push_back(rec);
      // The header of a bar list is filled from the current job and release in stg, so both must
      // be set before each list is written.
      store::stg.curjob.jobnumber = job;
      store::stg.currelease = rec;
      std::vector<store::barline> lines(2);
      lines[1].mark = "A1";
      ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(r), lines).ok);
      drive.write(data + "BARLISTS\\" + r + ".DAK", "backup");
    }
    ASSERT_TRUE(store::writereleasefile(job, v).ok);
    // Each job-level file contains its own folder name, so a test can tell that a renamed file
    // kept its content and did not come from another folder.
    for (const char* f : {"UNITPRIC\\", "BUNDLING\\", "MACROS\\", "STOCKLAP\\"}) drive.write(data + f + job, f);
  }
  testsupport::tempdrive drive;
};

TEST_F(renumber, CheckOfTheNewNumber) {
  makejob("1234", {"1234-0001", "999-01"});
  struct c {
    const char* newjob;
    // The releases are checked in order. 12345678 passes as a job number, but 1234-0001 would
    // become 12345678-0001, which is too long. 5678 gives 5678-0001, which fits, so the check goes
    // on to 999-01 and stops because that name does not start with the job.
    const char* message;
  } cases[] = {{"123456789", "Too many characters: 123456789"},
               {"12345678", "Release Name would be too long: 12345678-0001"},
               {"5678", "Release Name prefix does not match Job: 999-01 versus 1234"}};
  for (const auto& k : cases) {
    bool ok = true;
    std::string message;
    store::checkreleasenamesforjobrenumber(false, "1234", k.newjob, ok, message);
    EXPECT_FALSE(ok) << k.newjob;
    EXPECT_EQ(message, k.message);
  }
  bool ok = true;
  std::string message;
  // The same job that was just refused passes here, since the first argument marks it as an
  // estimate.
  store::checkreleasenamesforjobrenumber(true, "1234", "5678", ok, message);
  EXPECT_TRUE(ok) << "estimates have no releases to check";
  store::checkreleasenamesforjobrenumber(false, "1234", "..\\X", ok, message);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(message.empty());
}

// Job 97 lives under \TRILK97\: only the file names change, never the folders.
TEST_F(renumber, JobNumberThatAlsoOccursInTheFolders) {
  // The order number equals the old job number, which is what brings up the question scripted
  // below.
  makejob("97", {"97-01", "97-02"}, "97");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Order # matching the OLD Job #", platform::resno);
  ASSERT_TRUE(store::renumberjobfiles(false, "97", "98").ok);
  EXPECT_TRUE(d->done()) << d->transcripttext();

  for (const char* gone : {"BARLISTS\\97-01.DAT", "BARLISTS\\97-02.DAK", "REL\\97.REL", "MACROS\\97"})
    EXPECT_FALSE(platform::fileexists(data + gone)) << gone;
  for (const char* there : {"BARLISTS\\98-01.DAT", "BARLISTS\\98-02.DAT", "BARLISTS\\98-01.DAK", "REL\\98.REL",
                            "UNITPRIC\\98", "BUNDLING\\98", "MACROS\\98", "STOCKLAP\\98"})
    EXPECT_TRUE(platform::fileexists(data + there)) << there;
  // The old content under the new name shows that the file was moved and not created afresh.
  EXPECT_EQ(drive.read(data + "UNITPRIC\\98"), "UNITPRIC\\");

  store::jobrecord job;
  releaserecord rel;
  // The numbers inside the bar list must follow as well. Only the leading characters are compared,
  // so padding at the end of a field does not matter.
  EXPECT_TRUE(store::readbarlistheader(data + "BARLISTS\\98-01.DAT", job, rel));
  EXPECT_EQ(job.jobnumber.substr(0, 2), "98");
  EXPECT_EQ(rel.releasenumber.substr(0, 5), "98-01");

  std::vector<releaserecord> rels(2);
  EXPECT_TRUE(store::readreleasefile("98", rels));
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(rels[2].releasenumber.substr(0, 5), "98-02");
  EXPECT_EQ(rels[1].orderno.substr(0, 2), "97") << "No keeps the order numbers";
}

// Every target is checked before the first rename: a job whose new names do not all fit, or
// whose new names are taken, stays whole under its old number.
TEST_F(renumber, ATargetThatDoesNotFitRenamesNothing) {
  struct tcase {
    std::string oldjob, newjob;
    std::string taken;  // a file already under a new name, or ""
    const char* message;
  };
  // In the first case 12345678-01 still fits and the second release is the one that fails, so a
  // check made release by release while renaming would already have moved the first. The other
  // cases put the obstacle in a backup, a job-level file and the release file in turn.
  const tcase cases[] = {
      {"11", "12345678", "", "Release Name would be too long: 12345678-0001"},
      {"22", "29", "BARLISTS\\29-0001.DAK", "already exists"},
      {"33", "39", "MACROS\\39", "already exists"},
      {"44", "49", "REL\\49.REL", "already exists"},
  };
  // All cases share one drive and leave their jobs on it, so each needs job numbers of its own.
  for (const tcase& c : cases) {
    SCOPED_TRACE(c.oldjob + " to " + c.newjob);
    const std::string r1 = c.oldjob + "-01", r2 = c.oldjob + "-0001";
    makejob(c.oldjob, {r1.c_str(), r2.c_str()});
    if (!c.taken.empty()) drive.write(data + c.taken, "theirs");
    const platform::fileresult r = store::renumberjobfiles(false, c.oldjob, c.newjob);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    for (const std::string& kept : {"REL\\" + c.oldjob + ".REL", "BARLISTS\\" + r1 + ".DAT", "BARLISTS\\" + r2 + ".DAT",
                                    "BARLISTS\\" + r2 + ".DAK", "MACROS\\" + c.oldjob, "UNITPRIC\\" + c.oldjob})
      EXPECT_TRUE(platform::fileexists(data + kept)) << kept;
    // The first release has nothing wrong with it, so its new name would show up here if renaming
    // had begun too early.
    EXPECT_FALSE(platform::fileexists(data + "BARLISTS\\" + c.newjob + "-01.DAT"));
    if (!c.taken.empty()) {
      EXPECT_EQ(drive.read(data + c.taken), "theirs");
    }
  }
}

// Dialogs that, when the order-number question comes (after the checks, before the first
// rename), put a folder where one of the new files is to go, so that rename fails.
struct blockingdialogs : platform::dialogs {
  // Full path at which the folder is made; a file cannot be renamed to a name that a folder holds.
  std::string blocked;
  // Every message box triggers the block, whatever its text, and is answered with No so that the
  // renumbering goes on.
  platform::msgboxresult msgbox(const std::string&, int, const std::string&) override {
    (void)platform::makefolders(blocked);
    return platform::resno;
  }
  std::string inputbox(const std::string&, const std::string&, const std::string& d) override { return d; }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};

TEST_F(renumber, ARenameThatFailsPutsBackTheOnesDone) {
  // The order number must equal the job number here: without the question the blocking folder
  // would never be made.
  makejob("1234", {"1234-01", "1234-02"}, "1234");
  auto dialogs = std::make_shared<blockingdialogs>();
  // Blocking the second release lets some renames succeed first, so there is something to put
  // back.
  dialogs->blocked = data + "BARLISTS\\5678-02.DAT";
  auto previous = platform::setui(dialogs);
  const platform::fileresult r = store::renumberjobfiles(false, "1234", "5678");
  // The earlier dialogs are restored before any check, so a failing ASSERT cannot leave the
  // blocking ones in place for later tests.
  platform::setui(previous);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("left under its old number"), std::string::npos) << r.error;
  for (const char* kept : {"REL\\1234.REL", "BARLISTS\\1234-01.DAT", "BARLISTS\\1234-01.DAK",
                           "BARLISTS\\1234-02.DAT", "BARLISTS\\1234-02.DAK"})
    EXPECT_TRUE(platform::fileexists(data + kept)) << kept;
  // These names were not blocked, so finding one of them would mean a finished rename had not been
  // undone.
  for (const char* gone : {"REL\\5678.REL", "BARLISTS\\5678-01.DAT", "BARLISTS\\5678-01.DAK"})
    EXPECT_FALSE(platform::fileexists(data + gone)) << gone;
  std::vector<releaserecord> rels(2);
  EXPECT_TRUE(store::readreleasefile("1234", rels));
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(rels[1].releasenumber.substr(0, 7), "1234-01");
}

TEST_F(renumber, OrderNumbersFollowOnYesAndDrawingsMove) {
  makejob("1234", {"1234-01"}, "1234");
  // The drawings folder is taken from the fourth line of this file, after 40 blanks, that is from
  // column 41.
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", "1\r\n2\r\n3\r\n" + std::string(40, ' ') + "C:\\CADDWGS\\\r\n");
  drive.write("C:\\CADDWGS\\1234-01.DXF", "drawing");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Order # matching the OLD Job #", platform::resyes);
  ASSERT_TRUE(store::renumberjobfiles(false, "1234", "5678").ok);
  std::vector<releaserecord> rels(2);
  EXPECT_TRUE(store::readreleasefile("5678", rels));
  EXPECT_EQ(rels[1].orderno.substr(0, 4), "5678");
  EXPECT_FALSE(platform::fileexists("C:\\CADDWGS\\1234-01.DXF")) << "the drawing moves, no copy stays";
  EXPECT_TRUE(platform::fileexists("C:\\CADDWGS\\5678-01.DXF"));
}

// The release record's first field names the job, or (typed on the releases screen, at most 8
// characters) the release: in the release file and in the lists' headers it follows either way.
TEST_F(renumber, TheReleaseRecordsFirstFieldFollows) {
  struct firstfield {
    const char* job;
    const char* before;
    const char* after;
  };
  // The three cases are a field that names the job, one that names the release, and one that names
  // neither and must stay as it is.
  const std::vector<firstfield> cases = {{"4712", "4712", "4713"}, {"5712", "5712-1", "5713-1"},
                                         {"6712", "OTHER", "OTHER"}};
  for (const firstfield& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string job = c.job, release = job + "-1";
    // The new job is the old number plus one: 4712 becomes 4713 and release 4712-1 becomes 4713-1.
    const std::string fresh = std::to_string(std::stoi(job) + 1), freshrelease = fresh + "-1";
    makejob(job, {release.c_str()});
    std::vector<releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile(job, rels));
    // makejob stored the job number in this field, so the case's own text is put over it, first in
    // the release file and then, through currelease, in the header of the bar list.
    rels[1].jobnumber = c.before;
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
    store::stg.currelease = rels[1];
    std::vector<store::barline> lines(2);
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(release), lines).ok);

    // makejob left the order number blank, so it does not match the old job and no dialog has to
    // be scripted.
    ASSERT_TRUE(store::renumberjobfiles(false, job, fresh).ok);
    ASSERT_TRUE(store::readreleasefile(fresh, rels));
    EXPECT_EQ(core::trimvariant(rels[1].jobnumber), c.after);
    store::jobrecord j;
    releaserecord header;
    ASSERT_TRUE(store::readbarlistheader(freshrelease, j, header, true).ok);
    EXPECT_EQ(core::trimvariant(header.jobnumber), c.after);
    EXPECT_EQ(core::trimvariant(header.releasenumber), freshrelease);
  }
}

TEST_F(renumber, ZippedModeDropsTheOldArchiveOnlyAfterTheNewOne) {
  // Set before makejob, so that the release file is an archive from the start.
  gs.iszipdatamode = -1;
  makejob("1234", {"1234-01"});
  ASSERT_TRUE(platform::fileexists(data + "REL\\1234.REL.zip"));
  ASSERT_TRUE(store::renumberjobfiles(false, "1234", "5678").ok);
  EXPECT_TRUE(platform::fileexists(data + "REL\\5678.REL.zip"));
  EXPECT_FALSE(platform::fileexists(data + "REL\\1234.REL.zip"));
  std::vector<releaserecord> rels(2);
  EXPECT_TRUE(store::readreleasefile("5678", rels));
  EXPECT_EQ(rels[1].releasenumber.substr(0, 7), "5678-01");
}

TEST_F(renumber, EstimateRenaming) {
  // Estimating mode has to be on before barlistfullpath is called, since it makes the list go to
  // the ESTIMATE folder instead of BARLISTS.
  gs.isestimatingmode = -1;
  store::stg.curjob.jobnumber = "E12";
  std::vector<store::barline> lines(2);
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("E12"), lines).ok);
  drive.write(data + "ESTIMATE\\E12.PRI", "prices");
  drive.write(data + "MACROS\\E12", "m");
  drive.write(data + "UNITPRIC\\E12", "u");
  ASSERT_TRUE(store::renumberjobfiles(true, "E12", "E13").ok);
  EXPECT_TRUE(platform::fileexists(data + "ESTIMATE\\E13.DAT"));
  EXPECT_TRUE(platform::fileexists(data + "ESTIMATE\\E13.PRI"));
  EXPECT_TRUE(platform::fileexists(data + "MACROS\\E13"));
  EXPECT_TRUE(platform::fileexists(data + "UNITPRIC\\E12")) << "estimates keep their unit prices";
  store::jobrecord job;
  releaserecord rel;
  EXPECT_TRUE(store::readbarlistheader(data + "ESTIMATE\\E13.DAT", job, rel));
  // An estimate has no release file, but the release number in its list header still follows the
  // new name.
  EXPECT_EQ(rel.releasenumber.substr(0, 3), "E13");
}

TEST_F(renumber, DeletingKeepsCopiesWhenAsked) {
  makejob("1234", {"1234-01"});
  // With this setting at -1 a deleted file is kept under DELETED, in a subfolder of the same name
  // as the one it came from; at 0 it is simply removed.
  gs.parmsline407 = -1;
  ASSERT_TRUE(store::deletereleasefiles("1234-01"));
  EXPECT_FALSE(platform::fileexists(data + "BARLISTS\\1234-01.DAT"));
  EXPECT_TRUE(platform::fileexists(data + "DELETED\\BARLISTS\\1234-01.DAT"));
  EXPECT_TRUE(platform::fileexists(data + "DELETED\\BARLISTS\\1234-01.DAK"));

  gs.parmsline407 = 0;
  // The job's only bar list has gone already, and deleting the job must still succeed and take the
  // release file.
  ASSERT_TRUE(store::deletejobreleasefiles("1234", false));
  EXPECT_FALSE(platform::fileexists(data + "REL\\1234.REL"));
  EXPECT_FALSE(platform::fileexists(data + "DELETED\\REL\\1234.REL"));

  // A file outside the data folder is removed from its place even while copies are being kept.
  drive.write("D:\\OTHER\\X.DAT", "x");
  gs.parmsline407 = -1;
  store::deletefilestodeleted("D:\\OTHER\\X.*");
  EXPECT_FALSE(platform::fileexists("D:\\OTHER\\X.DAT"));
}

TEST_F(renumber, DeletePatternsFromUnsafeNumbersAreRefused) {
  // An empty number joined to a pattern such as .* would match this file, whose name is nothing
  // but an extension.
  drive.write(data + "BARLISTS\\.KEEP", "k");
  // Seen from DATA\BARLISTS, the number ..\..\SYSTEM\PARMS climbs two folders and would reach this
  // file.
  drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", "p");
  EXPECT_FALSE(store::deletereleasefiles(""));
  EXPECT_FALSE(store::deletereleasefiles("..\\..\\SYSTEM\\PARMS"));
  EXPECT_FALSE(store::deleteestimatefiles("*"));
  EXPECT_FALSE(store::deletejobreleasefiles("C:\\X", false));
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\.KEEP"));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\SYSTEM\\PARMS.TXT"));
}

TEST_F(renumber, DetailerArchivesLoseTheRelease) {
  gs.archivefolder = "D:";
  // The folder name JSMITH is padded to ten characters before the description. The second line is
  // shorter than that and must not stop the first from being used.
  drive.write("D:\\barlists\\detailer.txt", "JSMITH    detailer one\r\nshort\r\n");
  drive.write("D:\\BARLISTS\\JSMITH\\archived\\1234-01.DET", "x");
  drive.write("D:\\BARLISTS\\JSMITH\\archived\\1234-02.DET", "y");
  store::deletefromdetailerarchives("1234-01");
  EXPECT_FALSE(platform::fileexists("D:\\BARLISTS\\JSMITH\\archived\\1234-01.DET"));
  EXPECT_TRUE(platform::fileexists("D:\\BARLISTS\\JSMITH\\archived\\1234-02.DET"));
}

TEST_F(renumber, RenameOntoItselfAndReplacing) {
  drive.write(data + "A.TXT", "a");
  drive.write(data + "B.TXT", "b");
  // Both names mean the same file, differing only in case. Clearing the target before the rename
  // would delete the source, so this must succeed with the content intact.
  EXPECT_TRUE(store::renamefilereplacing(data + "A.TXT", data + "a.txt").ok);
  EXPECT_EQ(drive.read(data + "A.TXT"), "a");
  EXPECT_TRUE(store::renamefilereplacing(data + "A.TXT", data + "B.TXT").ok);
  EXPECT_EQ(drive.read(data + "B.TXT"), "a");
  EXPECT_FALSE(platform::fileexists(data + "A.TXT"));
}

TEST_F(renumber, ShortTextsAndLineRanges) {
  EXPECT_EQ(store::shortento8chars(" 12345678 "), "12345678");
  // Nine characters are one too many: two dots and the last six make eight, keeping the end of the
  // name, where releases differ.
  EXPECT_EQ(store::shortento8chars("123456789"), "..456789");

  std::vector<store::barline> lines(6);
  for (std::size_t i = 1; i <= 5; ++i) lines[i].mark = "M" + std::to_string(i);
  lines[1].noteonnextline = -1;
  store::deletebarlinerange(lines, 2, 3);
  // The range includes both ends. M4 and M5 move up to slots 2 and 3, slots 4 and 5 become blank,
  // and the vector keeps its size.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2].mark.substr(0, 2), "M4");
  EXPECT_EQ(lines[3].mark.substr(0, 2), "M5");
  EXPECT_TRUE(store::islineblank(lines[4]));
  EXPECT_TRUE(store::islineblank(lines[5]));
  EXPECT_EQ(lines[1].noteonnextline, 0);
  // Line numbers are set again to match the slots, in the blank lines at the end too.
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(lines[i].line, static_cast<std::int32_t>(i));
  store::deletebarlinerange(lines, 3, 9);
  EXPECT_EQ(lines[3].mark.substr(0, 2), "M5") << "a range past the end changes nothing";
}

// Drawings follow the bar lists: only the job part at the start of the name changes, also when
// the release part repeats the job number.
TEST_F(renumber, DrawingNamesChangeOnlyInTheirJobPart) {
  // Replacing every 12 would turn 12-12-1 into 56-56-1; the right result is 56-12-1.
  makejob("12", {"12-12-1"});
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", "1\r\n2\r\n3\r\n" + std::string(40, ' ') + "C:\\CADDWGS\\\r\n");
  drive.write("C:\\CADDWGS\\12-12-1.DXF", "drawing");
  ASSERT_TRUE(store::renumberjobfiles(false, "12", "56").ok);
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\56-12-1.DAT"));
  EXPECT_TRUE(platform::fileexists("C:\\CADDWGS\\56-12-1.DXF"));
  EXPECT_FALSE(platform::fileexists("C:\\CADDWGS\\56-56-1.DXF"));
}

// A release file that exists but cannot be read: renumbering must not write an empty release
// file in its place, and deleting the job must not remove the release file while its bar lists
// stay behind.
TEST_F(renumber, UnreadableReleaseFileIsNeitherOverwrittenNorDeleted) {
  gs.iszipdatamode = -1;
  makejob("1234", {"1234-01"});
  const std::string archive = data + "REL\\1234.REL.zip";
  // The archive stays in place but can no longer be unpacked, which is a different case from a job
  // with no release file.
  drive.write(archive, "not an archive");
  bool ended = false;
  // This hook only records the call, so the test can go on after the file error is answered with
  // Yes.
  store::datafilehooks.endprogram = [&] { ended = true; };
  testsupport::scripteddialogs d;
  d->allowunscripted();  // the unzip failures
  d->expectmsgbox("File error", platform::resyes);
  EXPECT_FALSE(store::renumberjobfiles(false, "1234", "5678").ok);
  EXPECT_EQ(drive.read(archive), "not an archive");
  EXPECT_FALSE(platform::fileexists(data + "REL\\5678.REL.zip"));
  EXPECT_FALSE(platform::fileexists(data + "REL\\5678.REL"));

  // Deleting reads the release file again, so the error comes up a second time and needs its own
  // scripted answer.
  d->expectmsgbox("File error", platform::resyes);
  EXPECT_FALSE(store::deletejobreleasefiles("1234", false));
  EXPECT_TRUE(platform::fileexists(archive));
  // The bar lists are found through the release file. Since that cannot be read, both must stay,
  // or the lists would be left without a job.
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\1234-01.DAT"));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(ended);
}

}  // namespace

/*
 * Runs the jobs screen's import of bar list files from a folder on drive D into the data drive. A
 * test lays real lists on both drives, queues the expected boxes with their answers in the order
 * they come up, then clicks the import button, which runs the whole import before it returns. What
 * happened is read back from the list headers, the jobs file, the release file and the transcript
 * of boxes. The material usage, or the job name in estimating mode, marks each list, so a test can
 * tell whether the old or the imported file ended up under a name.
 */
#include "jobs/jobimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "jobs/jobutility.h"
#include "jobsfixture.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"

namespace {

using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;

class JobImport : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
  }
  // A bar list file at a path of the drive, its header naming the job and the material usage.
  static void makelist(const std::string& path, const std::string& job, const std::string& usage,
                       const std::string& jobname = "") {
    // writebarlistfile is given no header: it takes the job and release from these shared records.
    // Both are reset first so that nothing of the list made before carries over, and a test that
    // needs its own curjob must set it after calling makelist.
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.curjob.jobname = core::padright(jobname.empty() ? "Job " + job : jobname, 25);
    store::stg.curjob.szish = "I";
    store::stg.curjob.lenim = "I";
    store::stg.currelease = store::releaserecord{};
    // The release is named after the file, so the header and the file name agree.
    store::stg.currelease.releasenumber = core::padright(store::releasenamefrompath(path), 12);
    store::stg.currelease.materialusage = core::padright(usage, 30);
    // Lines count from 1: element 0 is a filler, and the list has a single bar line.
    std::vector<store::barline> lines(2);
    lines[1].mark = core::padright("A1", lines[1].mark.size());
    ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  }
  // The usage serves as the file's fingerprint: makelist writes a different one into each version
  // a test has to tell apart.
  static std::string usageof(const std::string& path) { return store::barlistmaterialusage(path); }
  // The release numbers in file order, trimmed of their padding. Slot 0 is not a release and blank
  // slots are passed over, so the result compares directly with a plain list of names.
  static std::vector<std::string> releasesof(const std::string& job) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile(job, rels).ok);
    std::vector<std::string> out;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (!core::isblanktext(rels[i].releasenumber)) out.push_back(core::trimvariant(rels[i].releasenumber));
    return out;
  }
  // The opening questions up to the confirmation of the list.
  void opening(const std::string& path, int files) {
    // The expected texts are parts of the boxes, not necessarily all of their wording. Answering
    // No to browsing leads to the typed path, and the third box names drive D, so this opening
    // fits import folders on that drive.
    dialogs->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", path)
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = " + std::to_string(files), resok);
  }
  // Gives the first box in the transcript that contains the part, with its title, or an empty
  // string when there was none. A test that clicks more than once gets the earliest match.
  std::string shown(const std::string& part) {
    for (const std::string& t : dialogs->transcript())
      if (t.find(part) != std::string::npos) return t;
    return "";
  }
  // The import runs to its end inside this call, so every answer must be queued before it.
  void click(jobs::jobscreen& s) { s.buttonclicked("cmdImportmergedatdetfiles"); }
};

TEST_F(JobImport, NewFilesAreCopiedAndRegistered) {
  // Job 1234 is not listed yet, so the import has to add one job line as well as the two release
  // lines the summary counts.
  writejobs({"1000"});
  makelist("D:\\IMPORT\\1234-1.DAT", "1234", "WALLS");
  makelist("D:\\IMPORT\\1234-2.DAT", "1234", "FOOTINGS");
  jobs::jobscreen s;
  s.Form_Load();
  // Typed in small letters here; the path is remembered in capitals, as checked below.
  opening("d:\\import", 2);
  dialogs->expectmsgbox("Importing NEW File 1234-1.DAT\r\n\r\n (1 of 2)\r\n", resok)
      .expectmsgbox("Importing NEW File 1234-2.DAT\r\n\r\n (2 of 2)\r\n", resok)
      .expectmsgbox("Files on Import Drive = 2\r\n\r\nFiles Imported = 2\r\n\r\nFiles Skipped = 0\r\n\r\n"
                    "Job Screen: new lines added = 1\r\n\r\nRelease Screen: new lines added = 2\r\n\r\n 1234-1 1234-2",
                    resok)
      .expectmsgbox("Would you like to EMPTY (ERASE all files from) the Import FOLDER?", resno);
  click(s);
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT"), "FOOTINGS");
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1000", "1234"}));
  EXPECT_EQ(releasesof("1234"), (std::vector<std::string>{"1234-1", "1234-2"}));
  EXPECT_NE(shown("Importing NEW File 1234-1"), "");
  // A transcript entry starts with the kind of box and its title in brackets, which shows the
  // file's name without its extension in the title.
  EXPECT_NE(shown("msgbox[Importing NEW File 1234-1]"), "") << dialogs->transcripttext();
  std::string last;
  settings::lastimpoget(last);
  EXPECT_EQ(last, "D:\\IMPORT");
  // The cursor stands on the first line after the last job of the re-read list.
  EXPECT_EQ(s.n(), 3);
  EXPECT_EQ(s.zindexforrow(s.activerow()), 3);
  // Answering No to emptying the folder leaves the imported files where they were.
  EXPECT_TRUE(exists("D:\\IMPORT\\1234-1.DAT"));
}

TEST_F(JobImport, RenameTakesTheNextFreeReleaseNumber) {
  writejobs({"1234"});
  // The gaps matter: the number offered is one above the highest, 7 + 1 = 8, and not the unused 6.
  writereleases("1234", {"1234-1", "1234-5", "1234-7"});
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT", "1234", "WALLS");
  makelist("D:\\IMPORT\\1234-5.DAT", "1234", "SLAB");
  jobs::jobscreen s;
  s.Form_Load();
  opening("D:\\IMPORT", 1);
  // An answer that is none of the choices brings the question up again, while " n " is taken as N
  // despite its blanks and small letter.
  dialogs->expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB", "x")
      .expectinput("Replace, RALL=replace all, reName to", " n ")
      .expectinput("Next available Release # is: 1234-8\r\nEnter New name for 1234-5.DAT", "1234-8")
      .expectmsgbox("1234-5 has been RENAMED to 1234-8\r\n", resok)
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  click(s);
  EXPECT_EQ(shown("inputbox[Importing File 1234-5  (1 of 1)]").empty(), false) << dialogs->transcripttext();
  // A rename leaves the existing list untouched and puts the imported one beside it, with a
  // release line of its own.
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT"), "WALLS");
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-8.DAT"), "SLAB");
  EXPECT_EQ(releasesof("1234"), (std::vector<std::string>{"1234-1", "1234-5", "1234-7", "1234-8"}));
}

TEST_F(JobImport, RenameRefusesBlankTakenAndOutsideNames) {
  writejobs({"1234"});
  writereleases("1234", {"1234-5"});
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT", "1234", "WALLS");
  // This file has no release line. The highest registered number is 5, so the next would be 6, and
  // it is the file that makes 6 unavailable.
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-6.DAT", "1234", "TAKEN");
  makelist("D:\\IMPORT\\1234-5.DAT", "1234", "SLAB");
  jobs::jobscreen s;
  s.Form_Load();
  // The refusals lead back to different places: an empty name returns to the Replace question, so
  // N has to be given again, while a taken or unusable name asks just for another name.
  opening("D:\\IMPORT", 1);
  // 1234-6 exists, so nothing is offered.
  dialogs->expectinput("Replace,", "N")
      .expectinput("Enter New name for 1234-5.DAT", "")
      .expectmsgbox("RENAME TO file name must not be empty. Please try again", resok)
      .expectinput("Replace,", "N")
      .expectinput("Enter New name for", "1234-6")
      .expectmsgbox("1234-6: File already exists.\r\nPlease enter a different release name", resok)
      .expectinput("Enter New name for", "..\\..\\SYSTEM\\X")
      .expectmsgbox("cannot be used as a file name", resok)
      .expectinput("Enter New name for", "1234-9")
      .expectmsgbox("has been RENAMED to 1234-9", resok)
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  click(s);
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-9.DAT"), "SLAB");
  // Seen from the BARLISTS folder, the refused name would have led two folders up and into SYSTEM.
  EXPECT_FALSE(exists("C:\\TRILK97\\SYSTEM\\X.DAT"));
}

TEST_F(JobImport, StandingAnswersAcrossFiles) {
  writejobs({"1234"});
  // 1234-3 is left out on purpose: it is the new file that comes in the middle of the existing
  // ones, after a standing answer has been given.
  writereleases("1234", {"1234-1", "1234-2", "1234-4"});
  for (const char* n : {"1234-1", "1234-2", "1234-4"})
    makelist(std::string("C:\\TRILK97\\DATA\\BARLISTS\\") + n + ".DAT", "1234", "OLD");
  for (const char* n : {"1234-1", "1234-2", "1234-3", "1234-4"})
    makelist(std::string("D:\\IMPORT\\") + n + ".DAT", "1234", "NEW");
  // One way of answering: the boxes it expects, the usages left in the three existing lists, and
  // the counts in the summary.
  struct run {
    const char* name;
    std::function<void(testsupport::scripteddialogs&)> script;
    std::vector<std::string> usages;  // of 1234-1, -2, -4 afterwards
    const char* summary;
  } runs[] = {
      {"SALL skips every later file that exists, the new one still comes",
       [](testsupport::scripteddialogs& d) {
         // S answers for 1234-1 alone. SALL, given at 1234-2, also covers 1234-4 without asking,
         // and 1234-3 is still imported because nothing stands in its place: 3 skipped, 1
         // imported.
         d->expectinput("Replace,", "S")
             .expectmsgbox("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT\r\n\r\nSkipping this File \r\n", resok)
             .expectinput("Replace,", "SALL")
             .expectmsgbox("Importing NEW File 1234-3.DAT", resok);
       },
       {"OLD", "OLD", "OLD"}, "Files Imported = 1\r\n\r\nFiles Skipped = 3"},
      {"RALL replaces the rest without a question",
       [](testsupport::scripteddialogs& d) { d->expectinput("Replace,", "R").expectinput("Replace,", "rall"); },
       {"NEW", "NEW", "NEW"}, "Files Imported = 4\r\n\r\nFiles Skipped = 0"},
  };
  for (const run& r : runs) {
    SCOPED_TRACE(r.name);
    // The runs share one drive, so the lists are put back to OLD and 1234-3 is removed again;
    // otherwise the second run would start from the first one's results. Removing a file that is
    // not there is no error, which covers the first run.
    for (const char* n : {"1234-1", "1234-2", "1234-4"})
      makelist(std::string("C:\\TRILK97\\DATA\\BARLISTS\\") + n + ".DAT", "1234", "OLD");
    std::filesystem::remove(drive.host("C:\\TRILK97\\DATA\\BARLISTS\\1234-3.DAT"));
    jobs::jobscreen s;
    s.Form_Load();
    opening("D:\\IMPORT", 4);
    r.script(dialogs);
    dialogs->expectmsgbox(r.summary, resok).expectmsgbox("EMPTY", resno);
    click(s);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ((std::vector<std::string>{usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"),
                                        usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT"),
                                        usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-4.DAT")}),
              r.usages);
    // 1234-3 comes in under both standing answers. After RALL it does so without the box that
    // announces a new file, as that script expects none.
    EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-3.DAT"), "NEW");
  }
}

TEST_F(JobImport, CancelKeepsWhatCameBefore) {
  writejobs({"1234"});
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT", "1234", "OLD");
  makelist("D:\\IMPORT\\1234-1.DAT", "1234", "NEW");
  makelist("D:\\IMPORT\\1234-2.DAT", "1234", "NEW");
  jobs::jobscreen s;
  s.Form_Load();
  opening("D:\\IMPORT", 2);
  // The cancel comes at the second file, when the first is already copied. Neither the summary nor
  // the question about emptying the folder is expected afterwards.
  dialogs->expectmsgbox("Importing NEW File 1234-1.DAT", resok)
      .expectinput("Replace,", "C")
      .expectmsgbox("File Import CANCELLED by User ", resok);
  click(s);
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"), "NEW");
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT"), "OLD");
}

TEST_F(JobImport, PathsThatEndTheRun) {
  settings::gs.datadrive = "C:";
  // remembered tells whether the typed path is kept as the last import path although the run
  // ended. In these rows a refused drive is kept, while an empty answer and a folder that does not
  // exist are not.
  struct row {
    const char* typed;
    const char* message;
    bool remembered;
  } rows[] = {
      {"", "Import cancelled by user.", false},
      {"C:\\", "C is an Invalid Drive for this procedure - Must cancel.", true},
      {"1:\\X", "1 is an Invalid Drive for this procedure - Must cancel.", true},
      {"C:\\NOWHERE", "C:\\NOWHERE: Invalid Import Path for this procedure - Must cancel.", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    // Starts each row with no remembered path, so one found afterwards was written by this run.
    std::filesystem::remove(drive.host("C:\\TRILK97\\SYSTEM\\misc\\lastimpo.TXT"));
    writejobs({"1000"});
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Browse for Import", resno).expectinput("Import and Merge Barlist", r.typed);
    dialogs->expectmsgbox(r.message, resok);
    click(s);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    std::string last;
    settings::lastimpoget(last);
    EXPECT_EQ(!last.empty(), r.remembered) << last;
  }
}

TEST_F(JobImport, ListingLimitsAndTheOtherKindHint) {
  writejobs({"1000"});
  // The content need not be a real bar list, because the run is cancelled at the box that counts
  // the files.
  for (int i = 1; i <= 60; ++i) drive.write("D:\\MANY\\1234-" + std::to_string(i) + ".DAT", "x");
  drive.write("D:\\DETONLY\\1234-1.DET", "x");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Browse", resno)
      .expectinput("Import and Merge", "D:\\MANY")
      .expectmsgbox("Insert USB", resok)
      .expectmsgbox("Files to be Imported = 60", rescancel)
      .expectmsgbox("Import cancelled by user.", resok);
  click(s);
  const std::string list = shown("Files to be Imported = 60");
  EXPECT_NE(list.find("\r\n\r\nPlus 9 more files"), std::string::npos);
  // The box names 51 files and sums up the others: 51 + 9 = 60.
  EXPECT_EQ(core::countoccurrences(list, "1234-"), 51);
  // The same screen is used for a second import after the cancelled one. This folder holds
  // detailing lists alone, so the run ends with the hint and never gets to the box with the number
  // of files.
  dialogs->expectmsgbox("Browse", resno)
      .expectinput("Import and Merge", "D:\\DETONLY")
      .expectmsgbox("Insert USB", resok)
      .expectmsgbox("No Barlist (.DAT) Files to Import!\r\n\r\nHowever, there are Detailing (.DET) Files to Import."
                    "\r\n\r\nSuggest you exit back to the Master Menu, click Standalone Detailing, then click "
                    "Import/Merge\r\n\r\n\r\nImport cancelled.",
                    resok);
  click(s);
}

TEST_F(JobImport, NamesThatCouldLeaveTheFolderAreNotImported) {
  writejobs({"1000"});
  makelist("D:\\IMPORT\\1234-1.DAT", "1234", "GOOD");
  // A host file whose name holds a backslash: on the data drive it would name another folder.
  std::filesystem::copy_file(drive.host("D:\\IMPORT\\1234-1.DAT"), drive.host("D:\\IMPORT") + "/..\\..\\SYSTEM\\EVIL.DAT");
  jobs::jobscreen s;
  s.Form_Load();
  // Both files are counted here; the one with the backslashes is turned down later, which makes 1
  // imported and 1 skipped.
  opening("D:\\IMPORT", 2);
  dialogs->expectmsgbox("Importing NEW File 1234-1.DAT", resok)
      .expectmsgbox("Files Imported = 1\r\n\r\nFiles Skipped = 1", resok)
      .expectmsgbox("These files were NOT imported:", resok)
      .expectmsgbox("EMPTY", resyes)
      .expectmsgbox("could not be emptied", resok);
  click(s);
  EXPECT_FALSE(exists("C:\\TRILK97\\SYSTEM\\EVIL.DAT"));
  // Emptying the folder removes the ordinary file but not the one with the odd name, hence the box
  // saying that it could not be emptied.
  EXPECT_FALSE(exists("D:\\IMPORT\\1234-1.DAT"));
  // The name is appended to the host folder by hand because on the host it is a single file name,
  // whereas drive.host takes backslashes as folder separators.
  EXPECT_TRUE(std::filesystem::exists(drive.host("D:\\IMPORT") + "/..\\..\\SYSTEM\\EVIL.DAT"));
}

TEST_F(JobImport, UnderscoresAreAskedOnce) {
  writejobs({"1000"});
  makelist("D:\\IMPORT\\1234_1.DAT", "1234", "A");
  makelist("D:\\IMPORT\\1234_2.DAT", "1234", "B");
  jobs::jobscreen s;
  s.Form_Load();
  opening("D:\\IMPORT", 2);
  // One Yes covers both files: each then appears in its box, and on the data drive, with a dash.
  dialogs->expectmsgbox("STRONGLY Recommend you change any underscore to a dash in release names.\r\nOkay to change to dash?",
                        resyes)
      .expectmsgbox("Importing NEW File 1234-1.DAT", resok)
      .expectmsgbox("Importing NEW File 1234-2.DAT", resok)
      .expectmsgbox("Files Imported = 2", resok)
      .expectmsgbox("EMPTY", resno);
  click(s);
  EXPECT_EQ(usageof("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT"), "B");
}

TEST_F(JobImport, EstimatingModeRefusesRename) {
  // The mode flags use -1 for on and 0 for off.
  settings::gs.isbarlistingmode = 0;
  settings::gs.isestimatingmode = -1;
  writejobs({"1234"});
  // Estimating lists lie in their own folder and are named after the job alone. The question
  // therefore compares job names, and the two lists differ in that field.
  makelist("C:\\TRILK97\\DATA\\ESTIMATE\\1234.DAT", "1234", "", "OLD NAME");
  makelist("D:\\IMPORT\\1234.DAT", "1234", "", "NEW NAME");
  jobs::jobscreen s;
  s.Form_Load();
  // The choices offered leave out N, and answering N all the same just brings the question up
  // again.
  dialogs->expectmsgbox("Browse", resno)
      .expectinput("You are in ESTIMATING Mode. Only .DAT files will be imported", "D:\\IMPORT")
      .expectmsgbox("Insert USB", resok)
      .expectmsgbox("Files to be Imported = 1", resok)
      .expectinput("File server Job Name: OLD NAME\r\nImport File Jobname: NEW NAME\r\n\r\nReplace, RALL=replace all, "
                   "Skip, SALL=skip all, Cancel (R/RALL/S/C/): ",
                   "N")
      .expectinput("(R/RALL/S/C/)", "R")
      .expectmsgbox("Estimating Files on Import Drive = 1\r\n\r\nFiles Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  click(s);
  EXPECT_EQ(store::barlistjobname("C:\\TRILK97\\DATA\\ESTIMATE\\1234.DAT"), "NEW NAME");
}

TEST_F(JobImport, SuggestionWidthAndAvailability) {
  // The letter before the 9 does not keep 1234-X9 from counting: the highest number is 9, so the
  // next is 10.
  writereleases("1234", {"1234-1", "1234-7", "1234-X9"});
  // The suggestion keeps as many digits as the file's own number has: 10 becomes 10 for 05, 010
  // for 005, and 0 for 5.
  struct row {
    const char* name;
    const char* suggestion;
  } rows[] = {
      {"1234-05.DAT", "1234-10"}, {"1234-005.DAT", "1234-010"}, {"1234-5.DAT", "1234-0"},
  };
  for (const row& r : rows)
    EXPECT_EQ(jobs::importsuggestion(r.name, store::barlistfullpath(r.name)), r.suggestion) << r.name;
  writereleases("1234", {"1234-1", "1234-7"});
  // Without 1234-X9 the highest is 7, and the next number fills two digits as 08.
  EXPECT_EQ(jobs::importsuggestion("1234-05.DAT", store::barlistfullpath("1234-05.DAT")), "1234-08");
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-08.DAT", "x");
  // Once a file has the next number, the suggestion is empty instead of moving on to 09.
  EXPECT_EQ(jobs::importsuggestion("1234-05.DAT", store::barlistfullpath("1234-05.DAT")), "");
  // With the mirror on, only the database says what exists: the file alone does not count.
  store::storehooks.isedbon = [] { return true; };
  // The file written above is still there, so the answer now comes from the hook and not from the
  // drive.
  EXPECT_FALSE(jobs::importdestinationexists("C:\\TRILK97\\DATA\\BARLISTS\\1234-08.DAT"));
}


TEST_F(JobImport, TooLittleRoomOnTheDataDriveIsAskedAbout) {
  settings::gs.isvariant101 = -1;  // the free space then reads 9999999 bytes
  writejobs({"1000"});
  makelist("D:\\IMPORT\\1234-1.DAT", "1234", "BIG");
  // Enlarging the file adds zeros after the list and leaves its header intact. At 12,000,000 bytes
  // it exceeds the 9,999,999 reported as free.
  std::filesystem::resize_file(drive.host("D:\\IMPORT\\1234-1.DAT"), 12'000'000);
  jobs::jobscreen s;
  s.Form_Load();
  opening("D:\\IMPORT", 1);
  dialogs->expectmsgbox("Apparently, there is Not enough free space on drive C:", resyes);
  click(s);
  // Yes at this box ends the run before anything is copied.
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"));
}

}  // namespace

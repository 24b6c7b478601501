// Jobs to and from an archive drive, a job to and from a removable drive, and estimates.
#include "jobs/jobcopy.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "jobs/estimatecopy.h"
#include "jobsfixture.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/hooks.h"
#include "store/moves/moves.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "support/jobfiles.h"
#include "support/killwhole.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

class JobCopy : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
    std::filesystem::create_directories(drive.host("E:\\"));
  }
  void TearDown() override {
    jobstest::jobsfixture::TearDown();
  }
  // The jobs picked on the selection screen.
  static void pick(const std::vector<std::string>& numbers) {
    store::storehooks.showproductionreportscreen = [numbers] {
      store::stg.joblisttable.assign(1, "");
      for (const auto& n : numbers) store::stg.joblisttable.push_back(n);
    };
  }
  // A bar list under a full path whose header names the job and release.
  static void makelist(const std::string& path, const std::string& job, const std::string& release) {
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.curjob.jobname = core::padright("Name " + job, 25);
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.jobnumber = core::padright(job, 8);
    store::stg.currelease.releasenumber = core::padright(release, 12);
    ASSERT_TRUE(store::writebarlistfile(path, std::vector<store::barline>(2)).ok);
  }
  static std::vector<std::string> numbersof(const std::string& drive) { return testsupport::jobnumbersondrive(drive); }
  void jobwithlists(const std::string& job) {
    writereleases(job, {job + "-1", job + "-2"});
    makelist("C:\\TRILK97\\DATA\\BARLISTS\\" + job + "-1.DAT", job, job + "-1");
    makelist("C:\\TRILK97\\DATA\\BARLISTS\\" + job + "-2.DET", job, job + "-2");
  }
};

TEST_F(JobCopy, ArchiveMovesJobsAndBringsThemBack) {
  writejobs({"1001", "1002", "1003", "1004"});
  for (const char* j : {"1001", "1002", "1003"}) jobwithlists(j);
  jobs::jobscreen s;
  s.Form_Load();
  pick({"1001", "1002", "1003"});
  dialogs->expectmsgbox(" 3 Jobs have just been Successfully Copied.\r\n\r\n", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  EXPECT_EQ(numbersof("E:"), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004"}));
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\REL\\1003.REL"));

  // Back again, copied: the archive keeps its file as it was.
  const auto before = std::filesystem::last_write_time(drive.host("E:\\TRILK97\\DATA\\JOBMAS.TXT"));
  pick({"1002"});
  dialogs->expectmsgbox(" 1 Jobs have just been Successfully Copied.", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", false, false);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004", "1002"}));
  EXPECT_EQ(std::filesystem::last_write_time(drive.host("E:\\TRILK97\\DATA\\JOBMAS.TXT")), before);
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));

  // Cancel on the selection screen: nothing written, no message.
  store::storehooks.showproductionreportscreen = [] { store::stg.isjoblistcancelled = -1; };
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004", "1002"}));
}

// A job whose move fails stays on the data drive, listed there alone with all its files; the
// jobs moved before it are on the archive alone.
TEST_F(JobCopy, AJobWhoseMoveFailsStaysWholeWhereItWas) {
  writejobs({"1001", "1002"});
  for (const char* j : {"1001", "1002"}) jobwithlists(j);
  jobs::jobscreen s;
  s.Form_Load();
  pick({"1001", "1002"});
  store::movetrial.beforestep = [](std::size_t, const store::move::step& step) {
    return step.a.find("1002-2.DET") != std::string::npos ? platform::fileresult::failure("No space left on device")
                                                          : platform::fileresult::success();
  };
  dialogs->expectmsgbox("No space left on device", resok).expectmsgbox("Error copying JOB = 1002", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  store::resetmovetrial();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(numbersof("E:"), std::vector<std::string>{"1001"});
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"1002"});
  for (const char* f : {"REL\\1002.REL", "BARLISTS\\1002-1.DAT", "BARLISTS\\1002-2.DET"}) {
    EXPECT_TRUE(exists(std::string("C:\\TRILK97\\DATA\\") + f)) << f;
    EXPECT_FALSE(exists(std::string("E:\\TRILK97\\DATA\\") + f)) << f;
  }
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\BARLISTS\\1001-2.DET"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1001.REL"));
}

TEST_F(JobCopy, RemovableDriveCopyAndItsRefusals) {
  writejobs({"1234"});
  jobwithlists("1234");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
      .expectmsgbox("Copy Procedure successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, " 1234 ", "e:", "", true));
  EXPECT_TRUE(exists("E:\\1234.REL"));
  EXPECT_TRUE(exists("E:\\1234-1.DAT"));
  EXPECT_TRUE(exists("E:\\1234-2.DET"));
  EXPECT_FALSE(exists("E:\\1234-1.DET"));
  EXPECT_FALSE(exists("E:\\TRILK97")) << "the move's mark goes with its folder";

  struct row {
    const char *job, *drive, *rename;
    bool tofloppy;
    const char* message;
  } rows[] = {
      {"", "E", "", true, "Job Number Empty"},
      {"9999", "E", "", true, "Job Number not found in Jobmaster: 9999"},
      {"1234", "E", "", false, "Job Number Already in Jobmaster: 1234"},
      {"1234", "C:", "", true, "C is an Invalid Drive. Must cancel."},
      {"1234", "EF", "", true, "EF is an Invalid Drive. Must cancel."},
      {"1234", "E", "..\\X", false, "cannot be used as a file name"},
  };
  for (const row& r : rows) {
    dialogs->expectmsgbox(r.message, resok);
    EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, r.job, r.drive, r.rename, r.tofloppy)) << r.message;
  }
  // A new number while copying to the drive is only warned about.
  dialogs->expectmsgbox("Renaming is only allowed if copying FROM USB Flash Drive", resok)
      .expectmsgbox("Insert USB", resok)
      .expectmsgbox("successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "5678", true));
  EXPECT_FALSE(exists("E:\\5678.REL"));
}

// A release on the drive numbered so that no file can carry its number stops the copy in
// before anything is written, the number shown in the box; left out, it would stay listed
// under the new job without its list.
TEST_F(JobCopy, ACopyFromTheDriveRefusesAReleaseNumberItCannotLayDown) {
  writejobs({"1234"});
  const std::vector<std::string> odds{"1234-\t2", "1234-\n2", "1234-\r2", "1234\\2", std::string("1234-\x01") + "2"};
  for (const std::string& odd : odds) {
    SCOPED_TRACE(odd);
    writereleases("1234", {"1234-1", odd});
    makelist("E:\\1234-1.DAT", "1234", "1234-1");
    std::filesystem::copy_file(drive.host("C:\\TRILK97\\DATA\\REL\\1234.REL"), drive.host("E:\\") + "/1234.REL",
                               std::filesystem::copy_options::overwrite_existing);
    jobs::jobscreen s;
    s.Form_Load();  // its day's backup of the jobs file first
    const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
    std::string shown;
    for (unsigned char c : odd)
      shown += c < 0x20 ? std::string("%0") + "0123456789ABCDEF"[c] : std::string(1, static_cast<char>(c));
    dialogs->expectmsgbox("Insert USB", resok).expectmsgbox("Release \"" + shown + "\" cannot be copied", resok);
    EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "5678", false));
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(testsupport::differ(testsupport::snapshotfiles(drive.root()), before), std::vector<std::string>{});
    EXPECT_EQ(readnumbers(), std::vector<std::string>{"1234"});
  }
}

// The copy reads the job's lists, release files and jobs file together under their save locks,
// taken in the program's one order (the lists', the release files', the jobs files'): no take of
// either copy goes against it, so the copy never waits on a save that waits on it.
TEST_F(JobCopy, TheDriveCopyTakesItsSaveLocksInTheProgramsOrder) {
  writejobs({"1234"});
  jobwithlists("1234");
  store::outofordertakes().clear();
  for (const bool tofloppy : {true, false}) {
    SCOPED_TRACE(tofloppy ? "to the drive" : "from the drive under a new number");
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Insert USB", resok).expectmsgbox("successfully completed", resok);
    EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", tofloppy ? "" : "5678", tofloppy));
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(store::outofordertakes(), std::vector<std::string>{});
  }
}

TEST_F(JobCopy, DuplicatingAJobUnderANewNumber) {
  writejobs({"1234"});
  jobwithlists("1234");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive C", resok)
      .expectmsgbox("Utilize folder C:\\trilk97\\data\\\r\nInstead of C:\\", resyes)
      .expectmsgbox("Copy Procedure successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "C", "5678", false));
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("5678", rels).ok);
  EXPECT_EQ(core::trimvariant(rels[1].releasenumber), "5678-1");
  EXPECT_EQ(core::trimvariant(rels[2].releasenumber), "5678-2");
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(store::readbarlistheaderfrompath("C:\\TRILK97\\DATA\\BARLISTS\\5678-2.DET", job, rel).ok);
  EXPECT_EQ(core::trimvariant(job.jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "5678-2");
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"));
  // The new job line follows the last used one, in the jobs file (the copy's own move) and on
  // the screen alike; the screen's save does not add it a second time.
  ASSERT_EQ(s.n(), 2);
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobname), "Name 1234");
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1234", "5678"}));
  std::vector<store::jobrecord> file(2);
  ASSERT_TRUE(store::readjobfile(file));
  ASSERT_GE(file.size(), 3u);
  EXPECT_EQ(core::trimvariant(file[2].jobname), "Name 1234");
  s.savejoblst();
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1234", "5678"}));
}

TEST_F(JobCopy, TooLittleFreeSpaceIsAskedAbout) {
  settings::gs.isvariant101 = -1;  // the free space then reads 9999999 bytes
  writejobs({"1234"});
  writereleases("1234", {"1234-1"});
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", "1234", "1234-1");
  std::filesystem::resize_file(drive.host("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"), 12'000'000);
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB", resok)
      .expectmsgbox("Apparently, there is Not enough free space on USB Flash Drive E\r\n\r\nOnly if you are sure", resyes);
  EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
  EXPECT_FALSE(exists("E:\\1234.REL")) << "a copy refused leaves nothing of it on the drive";
  EXPECT_FALSE(exists("E:\\1234-1.DAT"));
}

// The job's copy onto the drive, and back under a new number, are each one move: killed at any
// step, byte or put-back, the next start finds both drives as before or as the copy leaves them.
// Copied in, the job is listed by that move: the program stopped before the jobs screen is
// closed leaves the job's files on the data drive only with the job in the jobs file.
TEST_F(JobCopy, ACopyToOrFromTheDriveKilledAnywhereIsWholeAtTheNextStart) {
  dialogs->allowunscripted();  // the repair's box
  writejobs({"1234"});
  jobwithlists("1234");
  struct copycase {
    const char* name;
    bool tofloppy;
    const char* rename;
  } cases[] = {{"to the drive", true, ""}, {"from the drive under a new number", false, "5678"}};
  for (const copycase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The screen's open makes the day's backup of the jobs file first; the job is on the
      // drive for the copy back.
      jobs::jobscreen s;
      s.Form_Load();
      if (!c.tofloppy) {
        dialogs->expectmsgbox("Insert USB", resok).expectmsgbox("successfully completed", resok);
        ASSERT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
      }
    }
    const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
    testsupport::expectkilledwhole(
        c.name, [&] { testsupport::restorefiles(drive.root(), before); },
        [&] {
          jobs::jobscreen s;
          s.Form_Load();
          dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
              .expectmsgbox("Copy Procedure successfully completed", resok);
          const bool copied = jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", c.rename, c.tofloppy);
          return copied && dialogs->done() ? 0 : 1;
        },
        [&] {
          if (!c.tofloppy) {
            const std::vector<std::string> listed = readnumbers();
            const bool there = exists("C:\\TRILK97\\DATA\\REL\\5678.REL");
            EXPECT_EQ(there, std::find(listed.begin(), listed.end(), "5678") != listed.end())
                << "the job's files are on the data drive exactly when the jobs file lists it";
          }
          return testsupport::snapshotfiles(drive.root());
        });
    testsupport::restorefiles(drive.root(), before);
  }
}

// The copy onto the drive killed midway, then a start with another stick at its letter (the
// same root, holding what the first held before the copy, but no mark of the move): nothing
// changes on either, the box names the drive; with the first stick back the copy is put back
// whole.
TEST_F(JobCopy, ACopyToTheDriveKilledIsNotPutBackOntoAnotherStick) {
  namespace fs = std::filesystem;
  writejobs({"1234"});
  jobwithlists("1234");
  drive.write("E:\\NOTES.TXT", "the stick's own");
  {
    jobs::jobscreen s;
    s.Form_Load();  // its day's backup of the jobs file first
  }
  const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
  const auto copy = [&] {
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok).expectmsgbox("successfully completed", resok);
    return jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true);
  };
  std::size_t steps = 0;
  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
    steps = k;
    return platform::fileresult::success();
  };
  ASSERT_TRUE(copy());
  store::resetmovetrial();
  ASSERT_GE(steps, 2u);
  testsupport::restorefiles(drive.root(), before);
  ASSERT_EQ(testsupport::inchild([&] {
              testsupport::killpoint p;
              p.step = steps - 1;
              testsupport::armkill(p);
              return copy() ? 0 : 1;
            }),
            9);
  // Another stick: the same root folder, holding what the first held before the copy.
  const fs::path e = drive.host("E:\\"), away = fs::path(drive.root()) / "e-away";
  fs::create_directory(away);
  for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(e), {}))
    fs::rename(x.path(), away / x.path().filename());
  drive.write("E:\\NOTES.TXT", "the stick's own");
  const testsupport::filesnapshot swapped = testsupport::snapshotfiles(drive.root());
  dialogs->expectmsgbox("Connect the USB drive E:", resok);
  EXPECT_FALSE(store::recovermoves());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(testsupport::differ(testsupport::snapshotfiles(drive.root()), swapped), std::vector<std::string>{});
  for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(e), {})) fs::remove_all(x.path());
  for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(away), {}))
    fs::rename(x.path(), e / x.path().filename());
  fs::remove(away);
  dialogs->allowunscripted();
  EXPECT_TRUE(store::recovermoves());
  EXPECT_EQ(testsupport::differ(testsupport::snapshotfiles(drive.root()), before), std::vector<std::string>{});
}

// Scripted boxes, with what another workstation does while the box whose prompt holds the text
// is up.
class boxeswithmeanwhile : public platform::headless::scriptdialogs {
 public:
  std::string prompt;
  std::function<void()> meanwhile;
  platform::msgboxresult msgbox(const std::string& text, int style, const std::string& title) override {
    if (meanwhile && text.find(prompt) != std::string::npos) std::exchange(meanwhile, nullptr)();
    return scriptdialogs::msgbox(text, style, title);
  }
};

// Another workstation adds a release with its weights to a release file (none standing there
// yet or some), as its save would.
void addrelease(testsupport::tempdrive& drive, const std::string& path, const std::string& job, const std::string& number) {
  std::string bytes = std::filesystem::exists(drive.host(path)) ? drive.read(path) : std::string();
  store::releaserecord r;
  r.jobnumber = core::padright(job, 8);
  r.releasenumber = core::padright(number, 12);
  r.lbstable[1][1] = 293;
  drive.write(path, bytes + store::packreleaserecord(r));
}

std::vector<std::string> releasesin(testsupport::tempdrive& drive, const std::string& path, int& weight) {
  const std::string bytes = drive.read(path);
  std::vector<std::string> out;
  for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize) {
    const store::releaserecord r = store::unpackreleaserecord(bytes, at);
    if (core::isblanktext(r.releasenumber)) continue;
    out.push_back(core::trimvariant(r.releasenumber));
    if (r.lbstable[1][1] != 0) weight = r.lbstable[1][1];
  }
  return out;
}

// While the copy runs, another workstation adds a release to the release file the copy writes:
// saved after the copy read that file, the move refuses it and the Retry starts from the file
// as saved; every time the copy changes only the records of the releases it brings.
TEST_F(JobCopy, ACopyKeepsWhatAnotherWorkstationSavedInTheReleaseFileItWrites) {
  struct copycase {
    const char* name;
    bool tofloppy;
    const char *from, *rename, *target, *theirs;
    bool duringquestion;  // the other saves while the free-space question is up, else during the move
    std::vector<std::string> after;
  } cases[] = {
      {"to the drive", true, "E", "", "E:\\1234.REL", "1234-7", true, {"1234-7", "1234-1", "1234-2"}},
      {"from the drive", false, "E", "", "C:\\TRILK97\\DATA\\REL\\1234.REL", "1234-9", false,
       {"1234-9", "1234-1", "1234-2"}},
      {"from the drive under a new number", false, "C", "5678", "C:\\TRILK97\\DATA\\REL\\5678.REL", "5678-9", false,
       {"5678-9", "5678-1", "5678-2"}},
  };
  for (const copycase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97"));
    std::filesystem::remove_all(drive.host("E:\\"));
    std::filesystem::create_directories(drive.host("E:\\"));
    if (std::string(c.from) == "E" && !c.tofloppy) {
      // The job on the drive, not yet on the data drive.
      writejobs({"9999"});
      writereleases("1234", {"1234-1", "1234-2"});
      drive.write("E:\\1234.REL", drive.read("C:\\TRILK97\\DATA\\REL\\1234.REL"));
      std::filesystem::remove(drive.host("C:\\TRILK97\\DATA\\REL\\1234.REL"));
      makelist("E:\\1234-1.DAT", "1234", "1234-1");
      makelist("E:\\1234-2.DET", "1234", "1234-2");
    } else {
      writejobs({"1234"});
      jobwithlists("1234");
    }
    jobs::jobscreen s;
    s.Form_Load();
    auto boxes = std::make_shared<boxeswithmeanwhile>();
    const std::shared_ptr<platform::dialogs> previous = platform::setui(boxes);
    bool once = true;
    const auto theirsave = [&] { addrelease(drive, c.target, c.rename[0] ? c.rename : "1234", c.theirs); };
    boxes->expectmsgbox("Insert USB Flash Drive into Drive " + std::string(c.from), resok);
    if (std::string(c.from) == "C") boxes->expectmsgbox("Utilize folder", resyes);
    if (c.duringquestion) {
      settings::gs.isvariant101 = -1;  // the free space then reads 9999999 bytes
      std::filesystem::resize_file(drive.host("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"), 12'000'000);
      boxes->prompt = "Apparently, there is Not enough free space";
      boxes->meanwhile = theirsave;
      boxes->expectmsgbox(boxes->prompt, resno).expectmsgbox("was saved after it was read for this move", platform::resretry);
    } else {
      store::movetrial.beforestep = [&](std::size_t, const store::move::step&) {
        if (std::exchange(once, false)) theirsave();
        return platform::fileresult::success();
      };
      boxes->expectmsgbox("changed while it was being moved", platform::resretry);
    }
    boxes->expectmsgbox("Copy Procedure successfully completed", resok);
    const bool copied = jobs::Copyjobwithrelstofromfloppy(s, "1234", c.from, c.rename, c.tofloppy);
    store::resetmovetrial();
    settings::gs.isvariant101 = 0;
    platform::setui(previous);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
    int weight = 0;
    EXPECT_EQ(releasesin(drive, c.target, weight), c.after);
    EXPECT_EQ(weight, 293) << "the weights the other saved";
  }
}

// The target's release file keeps the releases only it holds (their lists stay there), copying
// to the drive and from it, in the zipped data mode as in the plain one: the copied releases'
// records are laid into the file as it stands, a newer copy of a release taking the older's place.
TEST_F(JobCopy, TheTargetKeepsTheReleasesOnlyItHolds) {
  // A release file of these releases and weights, as the mode keeps it: zipped, one entry under
  // its own name.
  const auto put = [&](const std::string& path, const std::vector<std::pair<std::string, int>>& records, bool zipped) {
    std::string bytes;
    for (const auto& [number, weight] : records) {
      store::releaserecord r;
      r.jobnumber = core::padright("1234", 8);
      r.releasenumber = core::padright(number, 12);
      r.lbstable[1][1] = weight;
      bytes += store::packreleaserecord(r);
    }
    drive.write(path, bytes);
    if (!zipped) return;
    ASSERT_TRUE(store::zipdatafile(path, path + ".zip"));
    std::filesystem::remove(drive.host(path));
  };
  const auto held = [&](const std::string& path, bool zipped) {
    std::string bytes = drive.read(zipped ? path + ".zip" : path);
    std::vector<std::string> out;
    if (zipped && !store::zippedentry(bytes, "1234.REL", bytes)) return std::vector<std::string>{"no 1234.REL in it"};
    for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize) {
      const store::releaserecord r = store::unpackreleaserecord(bytes, at);
      if (!core::isblanktext(r.releasenumber))
        out.push_back(core::trimvariant(r.releasenumber) + " " + std::to_string(r.lbstable[1][1]));
    }
    return out;
  };
  for (const bool zipped : {false, true})
    for (const bool tofloppy : {true, false}) {
      SCOPED_TRACE(std::string(zipped ? "zipped, " : "plain, ") + (tofloppy ? "to the drive" : "from the drive"));
      settings::gs.iszipdatamode = 0;
      store::dfg = store::datafileglobals{};  // the zipped files this run has seen are gone
      std::filesystem::remove_all(drive.host("C:\\TRILK97"));
      std::filesystem::remove_all(drive.host("E:\\"));
      std::filesystem::create_directories(drive.host("E:\\"));
      const std::string data = "C:\\TRILK97\\DATA\\", stick = tofloppy ? "E:\\" : "E:\\TRILK97\\DATA\\";
      const std::string datarel = data + "REL\\1234.REL", stickrel = stick + (tofloppy ? "" : "REL\\") + "1234.REL";
      const std::string sourcelists = tofloppy ? data + "BARLISTS\\" : stick + "BARLISTS\\";
      writejobs({tofloppy ? "1234" : "9999"});
      makelist(sourcelists + "1234-1.DAT", "1234", "1234-1");
      makelist(sourcelists + "1234-2.DET", "1234", "1234-2");
      // The target holds an older copy of 1234-1 and a release the source lacks.
      put(tofloppy ? datarel : stickrel, {{"1234-1", 11}, {"1234-2", 22}}, zipped);
      put(tofloppy ? stickrel : datarel, {{"1234-1", 5}, {"1234-3", 7}}, zipped);
      settings::gs.iszipdatamode = zipped ? -1 : 0;
      jobs::jobscreen s;
      s.Form_Load();
      dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok);
      if (!tofloppy) dialogs->expectmsgbox("Utilize folder", resyes);
      dialogs->expectmsgbox("Copy Procedure successfully completed", resok);
      EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", tofloppy));
      EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
      EXPECT_EQ(held(tofloppy ? stickrel : datarel, zipped), (std::vector<std::string>{"1234-1 11", "1234-3 7", "1234-2 22"}));
      EXPECT_TRUE(exists(tofloppy ? "E:\\1234-2.DET" : "C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DET"));
    }
}

// A move left on the job that cannot be put back yet keeps the copy from reading the job; once it
// can be, the copy puts it back first and carries the files as the put-back leaves them.
TEST_F(JobCopy, ACopyToTheDriveWaitsForAMoveLeftOnTheJob) {
  writejobs({"1234"});
  jobwithlists("1234");
  jobs::jobscreen s;
  s.Form_Load();
  const std::string rel = "C:\\TRILK97\\DATA\\REL\\1234.REL";
  const std::string before = drive.read(rel);
  bool readonly = true;
  {
    // Its step fails and its put-back too (a folder gone read-only): the journal stays.
    store::move m("Renumber job 1234");
    m.replace(rel, std::string(store::releaserecordsize, ' '));
    m.replace("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", "half moved");
    store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
      return k == 1 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
    };
    store::movetrial.beforeundo = [&readonly](std::size_t) {
      return readonly ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
    };
    ASSERT_FALSE(m.run().ok);
    store::movetrial.beforestep = nullptr;
  }
  dialogs->expectmsgbox("Insert USB", resok).expectmsgbox("Job 1234 is held by a move", platform::rescancel);
  EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
  EXPECT_FALSE(exists("E:\\1234.REL"));
  readonly = false;
  dialogs->expectmsgbox("Insert USB", resok)
      .expectmsgbox("holds what it held before the move again", resok)
      .expectmsgbox("successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
  store::resetmovetrial();
  EXPECT_EQ(drive.read("E:\\1234.REL"), before);
}

// Another workstation, a process of its own started before this one takes any lock: each time it
// is asked it saves the data drive's jobs file, waiting a couple of seconds at most for its lock,
// and answers whether it saved.
class jobsfilesaver {
 public:
  jobsfilesaver() {
    EXPECT_EQ(::pipe(ask_), 0);
    EXPECT_EQ(::pipe(answer_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ask_[1]);
      ::close(answer_[0]);
      store::sharedfiletimes().wait = 2;
      char c = 0;
      while (::read(ask_[0], &c, 1) == 1) {
        std::vector<store::jobrecord> list(2);
        bool saved = store::readjobfile(list);
        if (saved) {
          list.emplace_back().jobnumber = core::padright("7777", 8);
          saved = store::writejobfile(list).ok;
        }
        const char a = saved ? 'y' : 'n';
        if (::write(answer_[1], &a, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(ask_[0]);
    ::close(answer_[1]);
  }
  ~jobsfilesaver() {
    ::close(ask_[1]);
    ::close(answer_[0]);
    ::waitpid(pid_, nullptr, 0);
  }
  bool save() {
    char c = 's';
    return ::write(ask_[1], &c, 1) == 1 && ::read(answer_[0], &c, 1) == 1 && c == 'y';
  }

 private:
  int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A move left on a release of the job is asked about before the archive copy holds any file: while
// its box is up (a move that cannot be put back yet, or one just put back), another workstation
// saves the jobs file at once.
TEST_F(JobCopy, TheArchiveCopyAsksAboutAMoveLeftOnTheJobBeforeItHoldsAnyFile) {
  struct boxcase {
    const char* name;
    bool putback;  // the left move can be put back when asked
    const char* prompt;
    platform::msgboxresult answer;
  } cases[] = {
      {"held by a move", false, "is held by a move", platform::rescancel},
      {"a move put back", true, "holds what it held before the move again", resok},
  };
  for (const boxcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97"));
    std::filesystem::remove_all(drive.host("E:\\TRILK97"));
    writejobs({"1001"});
    jobwithlists("1001");
    bool readonly = true;
    {
      // A move on the list alone whose step fails and whose put-back fails too: its journal stays.
      store::move m("Import 1001-1");
      m.replace("C:\\TRILK97\\DATA\\BARLISTS\\1001-1.DAT", "half moved");
      m.replace("C:\\TRILK97\\DATA\\BARLISTS\\1001-1.DET", "half moved");
      store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
        return k == 1 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
      };
      store::movetrial.beforeundo = [&readonly](std::size_t) {
        return readonly ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
      };
      ASSERT_FALSE(m.run().ok);
      store::movetrial.beforestep = nullptr;
    }
    readonly = !c.putback;
    jobs::jobscreen s;
    s.Form_Load();
    auto boxes = std::make_shared<boxeswithmeanwhile>();
    const std::shared_ptr<platform::dialogs> previous = platform::setui(boxes);
    jobsfilesaver other;
    bool theysaved = false;
    boxes->prompt = c.prompt;
    boxes->meanwhile = [&] { theysaved = other.save(); };
    boxes->allowunscripted();  // (any further box is read from the transcript below)
    boxes->expectmsgbox(c.prompt, c.answer);
    if (c.putback) boxes->expectmsgbox(" 1 Jobs have just been Successfully Copied.", resok);
    pick({"1001"});
    jobs::Copyjobstofromarchivedrive(s, "E:", true, false);
    store::resetmovetrial();
    platform::setui(previous);
    EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
    EXPECT_EQ(boxes->transcripttext().find("Error copying"), std::string::npos) << boxes->transcripttext();
    EXPECT_TRUE(theysaved) << "the other workstation's save was kept waiting by the box";
    EXPECT_EQ(exists("E:\\TRILK97\\DATA\\BARLISTS\\1001-2.DET"), c.putback);
    const std::vector<std::string> listed = readnumbers();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "7777"), listed.end());
  }
}

// Jobs moved to the archive while another workstation saves: a job another saved into the
// archive's jobs file between two jobs stays there, and the job's record goes as the data
// drive's jobs file holds it now, with this screen's own edit of it.
TEST_F(JobCopy, AnArchiveMoveKeepsWhatAnotherWorkstationSavedInTheJobsFiles) {
  writejobs({"1001", "1002", "1003"});
  for (const char* j : {"1001", "1002"}) jobwithlists(j);
  {
    std::vector<store::jobrecord> archive(2);
    archive[1].jobnumber = "0500";
    ASSERT_TRUE(store::writejobfiletodrive(archive, "E:").ok);
  }
  jobs::jobscreen s;
  s.Form_Load();
  s.joblst[1].customer = "Mine";
  {
    // Another workstation renames job 1001 after the screen read the list.
    std::vector<store::jobrecord> theirs(2);
    ASSERT_TRUE(store::readjobfile(theirs));
    theirs[1].jobname = "Theirs";
    ASSERT_TRUE(store::writejobfile(theirs).ok);
  }
  bool once = true;
  store::movetrial.beforestep = [&](std::size_t, const store::move::step& step) {
    // After the first job's steps, before the second job is read: another workstation adds a
    // job to the archive's list.
    if (step.kind == 0 && std::exchange(once, false)) {
      std::vector<store::jobrecord> archive(2);
      EXPECT_TRUE(store::readjobfilefromdrive(archive, "E:"));
      archive.emplace_back();
      archive.back().jobnumber = "7777";
      EXPECT_TRUE(store::writejobfiletodrive(archive, "E:").ok);
    }
    return platform::fileresult::success();
  };
  pick({"1001", "1002"});
  dialogs->expectmsgbox(" 2 Jobs have just been Successfully Copied.", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  store::resetmovetrial();
  EXPECT_EQ(numbersof("E:"), (std::vector<std::string>{"0500", "1001", "7777", "1002"}));
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"1003"});
  std::vector<store::jobrecord> archive(2);
  ASSERT_TRUE(store::readjobfilefromdrive(archive, "E:"));
  ASSERT_GE(archive.size(), 3u);
  EXPECT_EQ(core::trimvariant(archive[2].jobname), "Theirs");
  EXPECT_EQ(core::trimvariant(archive[2].customer), "Mine");
}

// Another workstation is saving the archive's jobs file (it read it and has not written it yet)
// when a job is to be moved there: the move waits for it and, its save not done in time, stops
// with a box naming the hold, the job whole on the data drive; it never writes the file under
// the other's save, which would then drop the job from both jobs files.
TEST_F(JobCopy, AnArchiveMoveWaitsForASaveOfTheArchivesJobsFile) {
  writejobs({"1001", "1002"});
  jobwithlists("1001");
  {
    std::vector<store::jobrecord> archive(2);
    archive[1].jobnumber = "0500";
    ASSERT_TRUE(store::writejobfiletodrive(archive, "E:").ok);
  }
  jobs::jobscreen s;
  s.Form_Load();
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(go[1]);
    ::close(ready[0]);
    const platform::fileresult r = store::withsharedfile(store::jobfilepath("E:"), [&] {
      std::vector<store::jobrecord> archive(2);
      char c = 0;
      if (!store::readjobfilefromdrive(archive, "E:") || ::write(ready[1], "r", 1) != 1) return platform::fileresult::failure("");
      (void)::read(go[0], &c, 1);  // the copy is over (or the test: the pipe closes)
      archive.emplace_back();
      archive.back().jobnumber = "7777";
      return store::writejobfiletodrive(archive, "E:");
    });
    ::_exit(r.ok ? 0 : 1);
  }
  ::close(go[0]);
  ::close(ready[1]);
  // The other's save ends once the copy is over, however the copy ends.
  struct finish {
    int fd;
    pid_t pid;
    int status = -1;
    void now() {
      if (fd < 0) return;
      ::close(std::exchange(fd, -1));
      ::waitpid(pid, &status, 0);
    }
    ~finish() { now(); }
  } theirsave{go[1], other};
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  store::sharedfiletimes().wait = 0.5;
  pick({"1001"});
  dialogs->expectmsgbox("is being saved by", resok).expectmsgbox("Error copying JOB = 1001", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  theirsave.now();
  EXPECT_TRUE(WIFEXITED(theirsave.status) && WEXITSTATUS(theirsave.status) == 0);
  EXPECT_EQ(numbersof("E:"), (std::vector<std::string>{"0500", "7777"}));
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1001", "1002"}));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1001-2.DET"));
  EXPECT_FALSE(exists("E:\\TRILK97\\DATA\\BARLISTS\\1001-2.DET"));
}

class Estimates : public JobCopy {
 protected:
  void SetUp() override {
    JobCopy::SetUp();
    settings::gs.isbarlistingmode = 0;
    settings::gs.isestimatingmode = -1;
  }
};

TEST_F(Estimates, CopyTheListsOfARange) {
  writejobs({"1001", "", "1003", "1004"});
  for (const char* j : {"1001", "1003"}) makelist(std::string("C:\\TRILK97\\DATA\\ESTIMATE\\") + j + ".DAT", j, j);
  jobs::jobscreen s;
  s.Form_Load();
  ASSERT_GE(s.n(), 4);
  struct row {
    std::int32_t first, last;
    const char* drive;
    const char* message;
  } refused[] = {
      {5, 3, "E", "Invalid Line Numbers 5 thru 3"},
      {0, 2, "E", "Invalid Line Numbers 0 thru 2"},
      {1, 2, "c:", "C is an Invalid Drive. Must cancel."},
      {1, 2, "Z", "Z is an Invalid Drive. Must cancel."},
  };
  for (const row& r : refused) {
    dialogs->expectmsgbox(r.message, resok);
    jobs::Copyestimatestofloppy(s, r.first, r.last, r.drive);
  }
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
      .expectmsgbox("Estimates copied to Drive E: 2", resok);
  jobs::Copyestimatestofloppy(s, 1, 4, "e:");
  EXPECT_TRUE(exists("E:\\1001.DAT"));
  EXPECT_TRUE(exists("E:\\1003.DAT"));
  EXPECT_FALSE(exists("E:\\1004.DAT"));
}

TEST_F(Estimates, DeleteFromTheLastLineUp) {
  writejobs({"1001", "1002", "1003", "1004"});
  for (const char* j : {"1002", "1003", "1004"}) makelist(std::string("C:\\TRILK97\\DATA\\ESTIMATE\\") + j + ".DAT", j, j);
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Are you SURE", resyes)
      .expectmsgbox("Are you SURE", resno)
      .expectmsgbox("Are you SURE", resyes);
  jobs::Deleteestimates(s, 2, 4);
  const auto& t = dialogs->transcript();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(t[0].find("Delete Estimating Job 1004 , Estimating List and Pricing?"), std::string::npos) << t[0];
  EXPECT_NE(t[1].find("Delete Estimating Job 1003"), std::string::npos);
  EXPECT_NE(t[2].find("Delete Estimating Job 1002"), std::string::npos);
  EXPECT_EQ(core::trimvariant(s.joblst[1].jobnumber), "1001");
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobnumber), "1003");
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\ESTIMATE\\1004.DAT"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\ESTIMATE\\1003.DAT"));
  dialogs->expectmsgbox("Invalid Line Numbers 3 thru 9", resok);
  jobs::Deleteestimates(s, 3, 9);
}

}  // namespace

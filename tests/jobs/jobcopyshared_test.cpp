// A job copied or moved to the archive drive while another workstation saves one of its lists:
// the two never wait on each other for long, the list's save stores its release's weights and
// rolls the job up, and what reaches the archive is a list with its own weights and job total.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/jobcopy.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "platform/headless/scriptdialogs.h"
#include "store/barlistfiles.h"
#include "store/filelock.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/killcheck.h"
#include "support/qtapp.h"

namespace {

using platform::resok;

const std::string datalist = "C:\\TRILK97\\DATA\\BARLISTS\\1-1.DET";
const std::string archivelist = "E:\\TRILK97\\DATA\\BARLISTS\\1-1.DET";

// The other workstation: a process of its own, started before the copy takes any lock. It opens
// release 1-1, types a quantity and, once told, saves the list with the program's own save; it
// says when it holds the list's lock (its list written, its weights and roll-up still to come)
// and answers whether the save went with no box.
class listsaver {
 public:
  explicit listsaver(std::vector<store::barline> bars) {
    EXPECT_EQ(::pipe(go_), 0);
    EXPECT_EQ(::pipe(said_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go_[1]);
      ::close(said_[0]);
      ::_exit(run(bars));
    }
    ::close(go_[0]);
    ::close(said_[1]);
    EXPECT_EQ(hear(), 'r');
  }
  ~listsaver() { (void)result(); }
  // Lets the save go and waits until it holds the list's lock (or ended).
  void go() {
    const char c = 'g';
    EXPECT_EQ(::write(go_[1], &c, 1), 1);
    (void)hear();
  }
  // 0 when the save went with no box.
  int result() {
    if (pid_ > 0) {
      ::close(go_[1]);
      ::close(said_[0]);
      int status = -1;
      ::waitpid(pid_, &status, 0);
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return status_;
  }

 private:
  char hear() {
    char c = 0;
    return ::read(said_[0], &c, 1) == 1 ? c : 0;
  }
  int run(const std::vector<store::barline>& bars) {
    // Any box at all ends the save here: none is expected.
    platform::setui(std::make_shared<platform::headless::scriptdialogs>());
    try {
      if (!detailing::openrelease("1", "1-1")) return 4;
      int count = static_cast<int>(bars.size());
      detailing::resetarraytotallines(count);
      for (std::size_t i = 0; i < bars.size(); ++i) detailing::dg.linearray[i + 1] = bars[i];
      detailing::renumberlines();
      const auto saved = store::barlistsaved;
      store::barlistsaved = [&](const std::string& path, const std::vector<store::barline>& lines,
                                const store::poundstable* weighed) {
        const char c = 'h';
        (void)::write(said_[1], &c, 1);
        saved(path, lines, weighed);
      };
      char c = 'r';
      if (::write(said_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) != 1) return 5;
      return detailing::savebarlst() ? 0 : 1;
    } catch (const std::exception&) {
      return 3;  // a box: the save was refused, or its weights or roll-up were not stored
    }
  }
  int go_[2] = {-1, -1}, said_[2] = {-1, -1};
  pid_t pid_ = -1;
  int status_ = -1;
};

class JobCopyShared : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;

  void SetUp() override {
    reportsfixture::SetUp();
    settings::gs.isbarlistingmode = 0;  // detailing lists (.DET), whose header holds their weights
    testsupport::qtapp();
    std::filesystem::create_directories(drive.host("E:\\"));
    writejoblist({job("1", "Harbour")});
    writerels("1", {release("1", "1-1")});
    jobs::installreleaseweights();
    screen = new detailing::CADfrmBarlst;
    detailing::installprogramhooks();
    ASSERT_TRUE(screen->loadform());
    // The list as first saved: its weights in the release file, the job rolled up.
    EXPECT_EQ(listsaverfirst(), 0);
  }
  void TearDown() override {
    store::resetmovetrial();
    detailing::dg.curbarlistpath.clear();
    delete screen;
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  static std::vector<store::barline> bars(int qty) { return {bar(qty, "5", 1920), bar(qty, "4", 1920)}; }
  static int listsaverfirst() {
    listsaver first(bars(10));
    first.go();
    return first.result();
  }

  // The weights the list at path was saved with (its header holds its release's table and the
  // job's as they were rolled up), as the release file of the drive keeps them, and the job's
  // table as the drive's jobs file keeps it.
  struct weights {
    store::poundstable list{}, listjob{}, release{}, job{};
  };
  static weights weighed(const std::string& drive, const std::string& path) {
    weights w;
    store::jobrecord j;
    store::releaserecord r;
    EXPECT_TRUE(store::readbarlistheaderfrompath(path, j, r).ok) << path;
    w.list = r.lbstable;
    w.listjob = j.lbstable;
    std::vector<store::releaserecord> rels(2);
    bool read = false;
    EXPECT_TRUE(store::readreleasefilefromdrive("1", rels, read, drive).ok && read) << drive;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == "1-1") w.release = rels[i].lbstable;
    std::vector<store::jobrecord> list(2);
    EXPECT_TRUE(store::readjobfilefromdrive(list, drive));
    for (std::size_t i = 1; i < list.size(); ++i)
      if (core::trimvariant(list[i].jobnumber) == "1") w.job = list[i].lbstable;
    return w;
  }
  static void expectbelongtogether(const std::string& drive, const std::string& path, const std::string& what) {
    const weights w = weighed(drive, path);
    EXPECT_GT(w.list[20][3], 0) << what;
    EXPECT_EQ(w.release, w.list) << what << ": the release's weights are those its list was saved with";
    EXPECT_EQ(w.job, w.listjob) << what << ": the job's table is the one its list's save rolled up";
  }
};

// The list saved while the copy or move of its job runs, caught at the moment that matters most:
// the copy has looked at the job's files and not yet begun its move. Several rounds, each from the
// same files.
TEST_F(JobCopyShared, AListSavedDuringAnArchiveCopyOrMoveKeepsItsWeightsAndTheArchiveGetsTheirs) {
  const testsupport::filesnapshot start = testsupport::snapshotfiles(drive.root());
  store::sharedfiletimes().wait = 5;
  for (const bool moving : {false, true})
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(std::string(moving ? "move" : "copy") + ", round " + std::to_string(round));
      testsupport::restorefiles(drive.root(), start);
      std::filesystem::create_directories(drive.host("E:\\"));
      jobs::jobscreen s;
      s.Form_Load();
      const std::size_t seen = dialogs->transcript().size();
      listsaver other(bars(100 + round));
      // The other's save comes once the copy has read what it carries, before its move starts
      // (a save made once the move holds the release is kept back by the move's own hold): at
      // the copy's look-up of the drawings, the second after the one counting the room needed.
      int lookups = 0;
      const auto drawingplace = store::releasedrawingplace;
      store::releasedrawingplace = [&](const std::string& r) {
        if (++lookups == 2) other.go();
        return drawingplace(r);
      };
      store::storehooks.showproductionreportscreen = [] { store::stg.joblisttable.assign({"", "1"}); };
      dialogs->allowunscripted();  // (the boxes are read from the transcript)
      jobs::Copyjobstofromarchivedrive(s, "E:", true, moving);
      store::releasedrawingplace = drawingplace;
      store::resetmovetrial();
      EXPECT_EQ(other.result(), 0) << "the list's save went, its weights stored and the job rolled up";
      std::string said;
      for (std::size_t i = seen; i < dialogs->transcript().size(); ++i) said += dialogs->transcript()[i] + "\n";
      EXPECT_NE(said.find(" 1 Jobs have just been Successfully Copied."), std::string::npos) << said;
      EXPECT_EQ(said.find("Error"), std::string::npos) << said;
      expectbelongtogether("E:", archivelist, "on the archive");
      if (moving) {
        // The move went after the save: the list as saved is on the archive, and only there.
        EXPECT_FALSE(platform::fileexists(datalist));
        std::vector<store::barline> lines(2);
        ASSERT_TRUE(store::readbarlistlines(archivelist, lines, true).ok);
        EXPECT_EQ(lines[1].qty, 100 + round);
      } else {
        expectbelongtogether("C:", datalist, "on the data drive");
      }
    }
}

// The list's backups travel as they stood with the list the copy read: the other workstation's
// save, once the copy has read the lists and before it writes the archive, moves the backups
// down (its old list becomes the newest backup), and the archive still gets the backups of the
// list it got.
TEST_F(JobCopyShared, AListsBackupsReachTheArchiveAsTheyStoodWithTheListCopied) {
  {
    listsaver second(bars(11));  // a second save: the list has a backup, the first one's
    second.go();
    ASSERT_EQ(second.result(), 0);
  }
  const std::string backup = "C:\\TRILK97\\DATA\\DETBACK\\1-1.DEZ";
  const std::string archivebackup = "E:\\TRILK97\\DATA\\DETBACK\\1-1.DEZ";
  ASSERT_TRUE(platform::fileexists(backup));
  const std::string listbefore = drive.read(datalist), backupbefore = drive.read(backup);
  ASSERT_TRUE(listbefore != backupbefore);
  store::sharedfiletimes().wait = 5;
  jobs::jobscreen s;
  s.Form_Load();
  const std::size_t seen = dialogs->transcript().size();
  listsaver other(bars(120));
  int lookups = 0;
  const auto drawingplace = store::releasedrawingplace;
  store::releasedrawingplace = [&](const std::string& r) {
    if (++lookups == 2) other.go();
    return drawingplace(r);
  };
  store::storehooks.showproductionreportscreen = [] { store::stg.joblisttable.assign({"", "1"}); };
  dialogs->allowunscripted();
  jobs::Copyjobstofromarchivedrive(s, "E:", true, false);
  store::releasedrawingplace = drawingplace;
  EXPECT_EQ(other.result(), 0);
  std::string said;
  for (std::size_t i = seen; i < dialogs->transcript().size(); ++i) said += dialogs->transcript()[i] + "\n";
  EXPECT_NE(said.find(" 1 Jobs have just been Successfully Copied."), std::string::npos) << said;
  const std::string listafter = drive.read(datalist);
  ASSERT_TRUE(listafter != listbefore) << "the other's save came after the copy";
  // The list as the copy read it with its backup, or (read again after the save) as saved with
  // the old list as its backup.
  const std::string got = drive.read(archivelist);
  ASSERT_TRUE(got == listbefore || got == listafter);
  EXPECT_TRUE(drive.read(archivebackup) == (got == listbefore ? backupbefore : listbefore))
      << "the archive's backup is not the one of the list it got (the list copied "
      << (got == listbefore ? "before" : "after") << " the save)";
}

}  // namespace

// The program ended from outside (SIGTERM at a shutdown, SIGHUP when the session or terminal
// goes, SIGINT for Ctrl+C) ends as its close does: the releases a user typed and kept with
// "Leave the releases screen anyway?" Yes, while another workstation held the release file, are
// not lost with the process. Each signal of the table is sent to a running program holding such
// a kept release, the other workstation still inside its save: the program ends by itself, no
// lock of this workstation and no run marker stand, and the kept release is written on this
// workstation; the program started again there, the other workstation done, saves it into the
// release file and tells so; ended by the same signal, it leaves nothing behind. A second
// signal while the end waits for the other workstation ends the program at once, its locks
// freed and the kept release written. The same when the releases screen is still open with
// the typed releases at the signal: the end closes it, its save refused, and keeps them.
//
// The first program is this suite's own binary started again as a child (a process of its own,
// offscreen): it makes the kept release on the releases screen with scripted answers, then runs
// the program's own start (installall, startprogram) as the built program does. The second is
// the built program itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/builtprogram.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "installall.h"
#include "jobs/relscreen.h"
#include "jobs/ui/frmRelmaster.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "start.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/leftedits.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "support/heldbyanother.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* childvariable = "TRILK_SIGNALEND_CHILD";  // the drives root
constexpr const char* waitvariable = "TRILK_SIGNALEND_WAIT";    // seconds a save waits for the other
constexpr const char* modevariable = "TRILK_SIGNALEND_OPEN";    // set: the releases screen open at the end

bool typedreleasesaved() {
  std::vector<store::releaserecord> rels(2);
  return store::readreleasefile("4711", rels).ok && rels.size() > 1 &&
         core::trimvariant(rels[1].materialusage) == "SLAB ON GRADE";
}

// The kept edits this workstation wrote for its next start.
std::vector<std::string> written(const testsupport::tempdrive& drive) {
  std::vector<std::string> names;
  const fs::path folder = drive.host(store::leftwritingfolder());
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(folder, ignored)) names.push_back(e.path().filename().string());
  return names;
}

// What of ann's workstation (ws1) still stands on the drive: a lock it holds, its run marker.
// (A note it left as a waiter in the other workstation's save lock is not a lock: the lock's
// holder passes a waiter that is gone.)
std::vector<std::string> leftbehind(const testsupport::tempdrive& drive) {
  std::vector<std::string> out;
  for (const store::listedlock& l : store::listlocks())
    if (core::ucase(l.named + " " + l.holder).find("WS1") != std::string::npos)
      out.push_back(l.path + " (" + l.holder + ")");
  if (fs::exists(drive.host("C:\\TRILK97\\SYSTEM\\trilkcad.run"))) out.push_back("the run marker");
  return out;
}

pid_t startchild(const testsupport::tempdrive& drive, double wait, bool open, const std::string& errfile) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string seconds = std::to_string(wait);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv(childvariable, drive.root().c_str(), 1);
    ::setenv(waitvariable, seconds.c_str(), 1);
    if (open) ::setenv(modevariable, "1", 1);
    ::setenv("TRILK_DRIVES", drive.root().c_str(), 1);
    ::setenv("HOSTNAME", "ws1", 1);
    ::setenv("USER", "ann", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("GTEST_SHUFFLE");
    if (!std::freopen(errfile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execl(self.c_str(), self.c_str(), "--gtest_filter=signalendchild.*", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits (bounded, for a program that never gets there) until the condition holds.
bool within(std::chrono::seconds bound, const std::function<bool()>& holds) {
  const auto limit = std::chrono::steady_clock::now() + bound;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class signalend : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::string errfile() const { return drive.root() + "/stderr.txt"; }
  std::string errors() const { return apptest::filetext(errfile()); }

  void SetUp() override {
    ASSERT_TRUE(fs::exists(apptest::program())) << "the program is built with the suite (target trilkcad)";
    ASSERT_TRUE(materials::loadmaterials().ok);
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright("4711", 8);
    jobs[1].jobname = core::padright("River Bridge", 25);
    jobs[1].szish = "I";
    jobs[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> rels(2);
    rels[1].jobnumber = core::padright("4711", 8);
    rels[1].releasenumber = core::padright("4711-1", 12);
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
  }

  // The first program, with the kept release, its start under way (its run marker made); or,
  // open, with the releases typed on the releases screen, still open.
  pid_t startwithkeptrelease(double wait, bool open = false) {
    const pid_t pid = startchild(drive, wait, open, errfile());
    EXPECT_TRUE(within(60s, [&] {
      if (open) return errors().find("typed the releases") != std::string::npos;
      return errors().find("kept the releases") != std::string::npos &&
             fs::exists(drive.host("C:\\TRILK97\\SYSTEM\\trilkcad.run"));
    })) << "the child never kept the release:\n" << errors();
    return pid;
  }
};

const char* signalname(int s) { return s == SIGTERM ? "SIGTERM" : s == SIGHUP ? "SIGHUP" : "SIGINT"; }

TEST_F(signalend, aSignalEndsTheProgramAsItsCloseDoesAndTheNextStartSavesWhatTheLeaveKept) {
  // Kept by a leave before the signal, or still on the releases screen when it comes (the end
  // closes the screen, its save refused, and keeps what was typed as Yes would).
  for (const auto& [sig, open] : std::vector<std::pair<int, bool>>{
           {SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGTERM, true}, {SIGHUP, true}}) {
    SCOPED_TRACE(std::string(signalname(sig)) + (open ? ", the releases screen open" : ", kept by a leave"));
    std::optional<testsupport::heldbyanother> other(std::in_place, store::releasefilepath("4711"));
    ASSERT_TRUE(other->held());
    const pid_t first = startwithkeptrelease(0.3, open);
    if (HasFatalFailure()) return;
    // The program's start is under way or waiting for the release to open: the signal comes
    // in the middle of it, whichever.
    ASSERT_EQ(::kill(first, sig), 0);
    const apptest::ending e = apptest::endwithin(first, 60s);
    EXPECT_TRUE(e.exited) << "the program did not end by itself:\n" << errors();
    EXPECT_EQ(e.status, 0) << errors();
    EXPECT_FALSE(typedreleasesaved()) << "the other workstation still holds the file";
    EXPECT_EQ(written(drive).size(), 1u) << "the kept release is written for the next start:\n" << errors();
    EXPECT_EQ(leftbehind(drive), std::vector<std::string>{}) << errors();
    other.reset();

    // Started again on this workstation, the other workstation done: the start saves it.
    const pid_t again = apptest::startbuiltprogram(drive.root(), {}, {{"HOSTNAME", "ws1"}, {"USER", "ann"},
                                                                     {"QT_QPA_PLATFORM", "offscreen"}},
                                                   errfile());
    EXPECT_TRUE(within(60s, [] { return typedreleasesaved(); })) << "the next start saves the kept release:\n" << errors();
    EXPECT_TRUE(within(10s, [&] { return written(drive).empty(); })) << "saved, it is written no more";
    ASSERT_EQ(::kill(again, sig), 0);
    const apptest::ending e2 = apptest::endwithin(again, 60s);
    EXPECT_TRUE(e2.exited && e2.status == 0) << errors();
    EXPECT_EQ(leftbehind(drive), std::vector<std::string>{}) << errors();
    EXPECT_TRUE(written(drive).empty());
    EXPECT_TRUE(typedreleasesaved());
    if (HasFailure()) return;

    // The next row starts from the release file as it was.
    std::vector<store::releaserecord> rels(2);
    rels[1].jobnumber = core::padright("4711", 8);
    rels[1].releasenumber = core::padright("4711-1", 12);
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
  }
}

TEST_F(signalend, aSecondSignalWhileTheEndWaitsForTheOtherWorkstationEndsAtOnceWithTheLocksFreed) {
  for (const auto& [firstsig, secondsig] : std::vector<std::pair<int, int>>{{SIGTERM, SIGTERM}, {SIGHUP, SIGINT}}) {
    SCOPED_TRACE(std::string(signalname(firstsig)) + " then " + signalname(secondsig));
    testsupport::heldbyanother other(store::releasefilepath("4711"));
    ASSERT_TRUE(other.held());
    // Each save of this end waits a long time for the other workstation.
    const pid_t pid = startwithkeptrelease(600);
    if (HasFatalFailure()) return;
    ASSERT_EQ(::kill(pid, firstsig), 0);
    // The end writes what was kept before it waits to save it.
    EXPECT_TRUE(within(60s, [&] { return written(drive).size() == 1; })) << errors();
    ASSERT_EQ(::kill(pid, secondsig), 0);
    const auto sent = std::chrono::steady_clock::now();
    const apptest::ending e = apptest::endwithin(pid, 120s);
    EXPECT_TRUE(e.exited) << errors();
    EXPECT_EQ(e.status, 128 + secondsig) << errors();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 100s) << "the second signal does not wait for the save";
    EXPECT_EQ(written(drive).size(), 1u);
    EXPECT_EQ(leftbehind(drive), std::vector<std::string>{}) << errors();
    std::error_code ignored;
    fs::remove_all(drive.host(store::leftwritingfolder()), ignored);
  }
}

// The first program of the tests above; it does nothing unless one of them started it.
TEST(signalendchild, keepsAReleaseThenRunsTheProgram) {
  const char* root = std::getenv(childvariable);
  if (!root) GTEST_SKIP() << "started by the signalend tests only";
  testsupport::qtapp();
  installall();
  settings::gs.isbarlistingmode = -1;
  store::sharedfiletimes().wait = 0.3;
  if (std::getenv(modevariable)) {
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    endfromoutsideasclose();
    QTimer::singleShot(0, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<jobs::frmRelmaster*>(w); f && f->isVisible()) {
          EXPECT_TRUE(f->screen().type(1, 4, "SLAB ON GRADE"));
          std::fprintf(stderr, "child: typed the releases\n");
          std::fflush(stderr);
          return;
        }
      ADD_FAILURE() << "the releases screen is not shown";
    });
    (void)jobs::showreleasesscreen();
    ADD_FAILURE() << "the releases screen closed before the signal";
    return;
  }
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("The releases could not be saved:", platform::resok)
        .expectmsgbox("Leave the releases screen anyway?", platform::resyes);
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    jobs::releasescreen s;
    s.formload();
    s.formactivate();
    ASSERT_TRUE(s.type(1, 4, "SLAB ON GRADE"));
    ASSERT_TRUE(s.close());
    ASSERT_TRUE(d->done()) << d->transcripttext();
    ASSERT_TRUE(store::anyleftedits());
  }
  store::stg.curjob = store::jobrecord{};
  // The end's saves wait for the other workstation as long as the test asks.
  store::sharedfiletimes().wait = std::atof(std::getenv(waitvariable));
  std::fprintf(stderr, "child: kept the releases\n");
  std::fflush(stderr);
  const int code = startprogram(false);
  ADD_FAILURE() << "the program ended through its screen (" << code << "), not by the signal";
}

}  // namespace

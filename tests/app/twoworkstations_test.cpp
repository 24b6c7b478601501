// Two workstations at once, as a shop runs them: two copies of the built program, each with its
// own C:, user and host name, on one shared data folder that ann's workstation maps as D: and
// ben's as G:. Typed at the keyboard (xdotool under a real X display): ann is killed inside job
// 4711, ben is refused the job with her named, ann started again takes her dead copy's lock over;
// ann is killed in the jobs screen holding Modify Jobs, ben is refused it with her named, ann
// started again takes it over and gives it up, and ben gets it; with the locks off both jobs
// screens add a job and both jobs stay; ann's edit under a jobs lock cleared and taken by ben
// is queued for him and lands at his leave; each adds materials rows on the materials screen
// (reached through the setup menu) and both press Save in the same instant, twenty times, and
// every row stays. Each copy closes cleanly, leaving no lock and no run marker. Needs a real
// display: under the offscreen platform it is skipped (the same sequences run in one process in
// tests/jobs/jobpermission_test.cpp; the materials saves from two processes in
// tests/materials/sharedmaterials_test.cpp).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "app/builtprogram.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/paths.h"
#include "data/materialsstate.h"
#include "materials/materials.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;

using apptest::output;
using apptest::program;

std::string readfile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets the value (from column 41) of a line of a preferences file.
void setline(const fs::path& file, int line, const std::string& value) {
  std::string all = readfile(file);
  std::vector<std::string> lines;
  for (std::size_t from = 0; from <= all.size();) {
    std::size_t end = all.find("\r\n", from);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(from, end - from));
    from = end + 2;
  }
  std::string& l = lines[static_cast<std::size_t>(line - 1)];
  l = (l + std::string(40, ' ')).substr(0, 40) + value;
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
  std::ofstream(file, std::ios::binary | std::ios::trunc) << joined;
}

struct workstation {
  std::string user, host;
  fs::path root;
  std::string datadrive;
  pid_t pid = -1;

  fs::path c() const { return root / "c"; }

  void start() {
    // The road clicks the jobs screen's Modify Jobs at its place, which the font and its size
    // decide: the copies draw in DejaVu Sans (always there with fontconfig) at 96 dpi whatever
    // fonts and scaling the machine running the road has.
    const fs::path fonts = root / "fonts.conf";
    std::ofstream(fonts) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                            "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                            "  <match target=\"pattern\"><edit name=\"family\" mode=\"prepend\" "
                            "binding=\"strong\"><string>DejaVu Sans</string></edit></match>\n</fontconfig>\n";
    pid = ::fork();
    if (pid == 0) {
      ::setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
      ::setenv("QT_FONT_DPI", "96", 1);
      ::setenv("QT_SCALE_FACTOR", "1", 1);
      ::unsetenv("QT_SCREEN_SCALE_FACTORS");
      ::unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
      ::unsetenv("QT_ENABLE_HIGHDPI_SCALING");
      ::setenv("USER", user.c_str(), 1);
      ::setenv("HOSTNAME", host.c_str(), 1);
      ::setenv("TRILK_DRIVES", root.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      const std::string path = program().string();
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  void kill() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  // True when the program ended by itself before the bound.
  bool ends(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // The visible window of this program whose title holds the text; waits for it to come (the
  // bound is for a program that never shows it, not a pace).
  std::string window(const std::string& title, int seconds = 30) const {
    for (int i = 0; i < seconds * 10; ++i) {
      const std::string id =
          output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" + title + "' 2>/dev/null | head -1");
      if (!id.empty()) return id;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }
  bool gone(const std::string& title, int seconds = 30) const {
    for (int i = 0; i < seconds * 10; ++i) {
      if (output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" + title +
                 "' 2>/dev/null | head -1")
              .empty())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The visible windows of this program whose title holds the text, at once.
  std::vector<std::string> windowids(const std::string& title) const {
    std::vector<std::string> ids;
    const std::string all =
        output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" + title + "' 2>/dev/null");
    for (std::size_t from = 0; from < all.size();) {
      std::size_t end = all.find('\n', from);
      if (end == std::string::npos) end = all.size();
      if (end > from) ids.push_back(all.substr(from, end - from));
      from = end + 1;
    }
    return ids;
  }
  // Keys into the window once it has the keyboard; a key given a count is pressed that many
  // times.
  void keys(const std::string& window, const std::string& keys, int repeat = 1, int delay = 80) const {
    (void)std::system(("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool key --repeat " +
                       std::to_string(repeat) + " --delay " + std::to_string(delay) + " " + keys + " >/dev/null 2>&1")
                          .c_str());
  }
  void type(const std::string& window, const std::string& text) const {
    (void)std::system(("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool type --delay 80 '" +
                       text + "' >/dev/null 2>&1")
                          .c_str());
  }
  // A click on the window at a point given from its right and bottom edges (the jobs screen's
  // buttons stand in rows along its bottom, the widest at its right).
  void click(const std::string& window, int fromright, int frombottom) const {
    // Screen coordinates: a move relative to the window counts from its frame, whose height
    // depends on the window manager.
    const std::string geometry = output("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
    auto value = [&](const std::string& key) {
      const std::size_t at = geometry.find("\n" + key + "=");
      return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size() + 2);
    };
    const int x = value("X"), y = value("Y"), width = value("WIDTH"), height = value("HEIGHT");
    ASSERT_TRUE(x >= 0 && y >= 0 && width > fromright && height > frombottom) << geometry;
    (void)std::system(("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool mousemove " +
                       std::to_string(x + width - fromright) + " " + std::to_string(y + height - frombottom) +
                       " click 1 >/dev/null 2>&1")
                          .c_str());
  }
  // A click at a point of the window's inside, from its top left corner.
  void clickat(const std::string& window, int x, int y) const {
    (void)std::system(("xdotool windowactivate --sync " + window + " >/dev/null 2>&1; xdotool mousemove --window " +
                       window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1")
                          .c_str());
  }
  // The size of the window's inside.
  std::pair<int, int> size(const std::string& window) const {
    const std::string geometry = output("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
    auto value = [&](const std::string& key) {
      const std::size_t at = geometry.find("\n" + key + "=");
      return at == std::string::npos ? -1 : std::atoi(geometry.c_str() + at + key.size() + 2);
    };
    return {value("WIDTH"), value("HEIGHT")};
  }
  // The detailing screen has taken its place beside the drawing: the drawing is up and the
  // screen has kept its place and size for a second.
  bool settled(const std::string& detailing) const {
    if (window("TrilkCAD drawing").empty()) return false;
    std::string last;
    int same = 0;
    for (int i = 0; i < 300 && same < 10; ++i) {
      const std::string now = output("xdotool getwindowgeometry " + detailing + " 2>/dev/null");
      same = now == last ? same + 1 : 0;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return same >= 10;
  }
  // The jobs screen's Modify Jobs (Clear Modify while held), which no key reaches.
  void modifyjobs(const std::string& jobs) const { click(jobs, 233, 99); }
  // Answers the box of this title with the key, once it is there; false when it never came.
  bool answer(const std::string& title, const std::string& key = "Return") const {
    const std::string box = window(title, 15);
    if (box.empty()) return false;
    keys(box, key);
    return gone(title);
  }
  // Closes every window over the detailing screen, then the detailing screen; true when the
  // program ended by itself. The release dialog comes back once the jobs screen is gone: each
  // window is closed as it stands, until the program has ended.
  bool closeall() {
    for (int round = 0; round < 3; ++round) {
      for (const char* over : {"Add New Release", "RELEASES Screen", "JOBMASTER Screen", "Enter Release Number"}) {
        const std::string id = window(over, 2);
        if (id.empty()) continue;
        keys(id, "alt+F4");
        EXPECT_TRUE(gone(over)) << user << ": " << over;
      }
      const std::string screen = window("CAD DETAILING", 5);
      if (!screen.empty()) keys(screen, "alt+F4");
      if (ends(10)) return true;
    }
    return false;
  }
  std::string windows() const {
    return output("for w in $(xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                  " --name '.' 2>/dev/null); do xdotool getwindowname $w; done");
  }
  // From the start to the jobs screen, through the release dialog's way to the jobs.
  std::string jobsscreen() {
    const std::string release = window("Enter Release Number");
    if (release.empty()) return "";
    type(release, "*JOBS*");
    keys(release, "Return");
    return window("JOBMASTER Screen");
  }
};

class twoworkstations : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  workstation ann{"ann", "ws1", {}, "D:"}, ben{"ben", "ws2", {}, "G:"};
  fs::path shared;

  void SetUp() override {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") || (qpa && std::string(qpa) == "offscreen"))
      GTEST_SKIP() << "two programs at the keyboard need a real X display (bash scripts/xrun.sh)";
    if (output("command -v xdotool").empty()) GTEST_SKIP() << "xdotool types the keys (scripts/install-deps.sh)";
    ASSERT_TRUE(fs::exists(program())) << program();
    const fs::path base(drive.root());
    shared = base / "shared";
    fs::create_directories(shared);
    ann.root = base / "ann";
    ben.root = base / "ben";
    for (workstation* w : {&ann, &ben}) {
      fs::create_directories(w->c());
      const std::string letter(1, static_cast<char>(std::tolower(w->datadrive[0])));
      fs::create_symlink(shared, w->root / letter);
      // A new drive's preferences, then this shop's: its data drive and multi-user locks.
      const std::string lay = "env TRILK_DRIVES=" + w->root.string() + " QT_QPA_PLATFORM=offscreen " +
                              program().string() + " --quit >/dev/null 2>&1";
      ASSERT_EQ(std::system(lay.c_str()), 0) << lay;
      const fs::path parms = w->c() / "TRILK97" / "SYSTEM" / "PARMS.TXT";
      ASSERT_TRUE(fs::exists(parms));
      setline(parms, 2, w->datadrive);
      setline(parms, 73, "Y");
      // The one-time notices of a first start were read on this workstation long ago.
      platform::setdrivesroot(w->root.string());
      for (int k = 0; k <= 16; ++k)
        for (const char* folder : {"C:\\TRILK97\\SYSTEM\\ACAD\\", "C:\\TRILK97\\SYSTEM\\misc\\"}) {
          const fs::path marker = platform::hostpath(folder + std::string("mx") + std::to_string(k));
          fs::create_directories(marker.parent_path());
          std::ofstream(marker) << "read\r\n";
        }
    }
    // Job 4711 in the shared jobs file.
    platform::setdrivesroot(ann.root.string());
    settings::gs.datadrive = "D:";
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright("4711", jobs[1].jobnumber.size());
    jobs[1].szish = core::padright("I", jobs[1].szish.size());
    jobs[1].lenim = core::padright("I", jobs[1].lenim.size());
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    platform::setdrivesroot(drive.root());
  }
  void TearDown() override {
    for (workstation* w : {&ann, &ben})
      if (w->pid > 0) w->kill();
  }
  fs::path joblock() const { return shared / "TRILK97" / "DATA" / "REL" / "4711.LOC"; }
  fs::path jobslock() const { return shared / "TRILK97" / "DATA" / "JOBMAS.LOC"; }
  // The job numbers of the shared jobs file, in its order.
  std::vector<std::string> jobnumbers() const {
    const std::string bytes = readfile(shared / "TRILK97" / "DATA" / "JOBMAS.TXT");
    std::vector<std::string> numbers;
    for (std::size_t at = 0; at + 1000 <= bytes.size(); at += 1000)
      if (const std::string n = core::trimvariant(bytes.substr(at, 8)); !n.empty()) numbers.push_back(n);
    return numbers;
  }
  void closeboth() {
    for (workstation* w : {&ann, &ben}) {
      if (w->pid <= 0) continue;
      EXPECT_TRUE(w->closeall()) << w->user << " closed cleanly; windows: " << w->windows();
      EXPECT_FALSE(fs::exists(w->c() / "TRILK97" / "SYSTEM" / "trilkcad.run")) << w->user;
    }
  }
};

TEST_F(twoworkstations, aCopyKilledInAJobKeepsTheOtherOutByNameAndItsRestartTakesTheJobOver) {
  // Ann opens job 4711's releases (F1 on its line) and is killed there.
  ann.start();
  std::string jobs = ann.jobsscreen();
  ASSERT_FALSE(jobs.empty()) << "ann's jobs screen; windows: " << ann.windows();
  ann.keys(jobs, "F1");
  // The job has no release yet: its releases screen asks for the first one.
  ASSERT_FALSE(ann.window("Add New Release 4711").empty()) << ann.windows();
  ASSERT_TRUE(fs::exists(joblock()));
  const std::string first = readfile(joblock());
  EXPECT_EQ(first.rfind("ann on ws1 (process " + std::to_string(ann.pid) + ", start ", 0), 0u) << first;
  ann.kill();

  // Ben, under G:, is refused the job; the lock stays ann's.
  ben.start();
  jobs = ben.jobsscreen();
  ASSERT_FALSE(jobs.empty()) << "ben's jobs screen";
  ben.keys(jobs, "F1");
  const std::string inuse = ben.window("Job 4711 Is In Use");
  ASSERT_FALSE(inuse.empty()) << "ben is refused the job";
  EXPECT_TRUE(ben.window("4711 RELEASES Screen|Add New Release 4711", 1).empty());
  ben.keys(inuse, "Return");
  EXPECT_TRUE(ben.gone("Job 4711 Is In Use"));
  EXPECT_EQ(readfile(joblock()), first);

  // Ann starts again: her dead copy's lock is hers, the job opens, and the lock names her new
  // copy.
  ann.start();
  jobs = ann.jobsscreen();
  ASSERT_FALSE(jobs.empty()) << "ann's jobs screen again";
  ann.keys(jobs, "F1");
  ASSERT_FALSE(ann.window("Add New Release 4711").empty()) << "ann back in her job: " << ann.windows();
  EXPECT_TRUE(ann.window("Is In Use", 1).empty());
  EXPECT_EQ(readfile(joblock()).rfind("ann on ws1 (process " + std::to_string(ann.pid) + ", start ", 0), 0u);

  // Both close: every window over the detailing screen, then the detailing screen. Nothing is
  // left behind.
  closeboth();
  EXPECT_FALSE(fs::exists(joblock())) << "ann's clean close frees her job";
}

TEST_F(twoworkstations, aCopyKilledHoldingModifyJobsIsNamedToTheOtherAndItsRestartTakesItOverAndGivesItUp) {
  // Ann takes Modify Jobs and is killed in the jobs screen.
  ann.start();
  std::string jobs = ann.jobsscreen();
  ASSERT_FALSE(jobs.empty()) << "ann's jobs screen; windows: " << ann.windows();
  ann.modifyjobs(jobs);
  ASSERT_TRUE(ann.answer("Request to Modify Job Master")) << ann.windows();
  ASSERT_TRUE(ann.answer("Permission Granted")) << ann.windows();
  ASSERT_TRUE(fs::exists(jobslock()));
  const std::string first = readfile(jobslock());
  EXPECT_EQ(first.rfind("ann on ws1 (process " + std::to_string(ann.pid) + ", start ", 0), 0u) << first;
  ann.kill();

  // Ben, on another host, cannot tell her copy is gone: he is refused, with her named.
  ben.start();
  const std::string benjobs = ben.jobsscreen();
  ASSERT_FALSE(benjobs.empty()) << "ben's jobs screen";
  ben.modifyjobs(benjobs);
  ASSERT_TRUE(ben.answer("Permission Denied")) << "ben is refused Modify Jobs; windows: " << ben.windows();
  EXPECT_EQ(readfile(jobslock()), first);

  // Ann starts again: her dead copy's lock is hers to take; she gives it up again.
  ann.start();
  jobs = ann.jobsscreen();
  ASSERT_FALSE(jobs.empty()) << "ann's jobs screen again";
  ann.modifyjobs(jobs);
  ASSERT_TRUE(ann.answer("Request to Modify Job Master")) << ann.windows();
  ASSERT_TRUE(ann.answer("Permission Granted")) << "ann takes her dead copy's lock over; windows: " << ann.windows();
  EXPECT_TRUE(ann.window("Permission Denied", 1).empty());
  EXPECT_EQ(readfile(jobslock()).rfind("ann on ws1 (process " + std::to_string(ann.pid) + ", start ", 0), 0u);
  ann.modifyjobs(jobs);  // now Clear Modify
  ASSERT_TRUE(ann.answer("Request to Modify Job Master")) << ann.windows();  // give it up: Yes
  ASSERT_TRUE(ann.answer("Job Master File Modify")) << ann.windows();
  EXPECT_FALSE(fs::exists(jobslock()));

  // Ben gets in after her.
  ben.modifyjobs(benjobs);
  ASSERT_TRUE(ben.answer("Request to Modify Job Master")) << ben.windows();
  ASSERT_TRUE(ben.answer("Permission Granted")) << "ben gets Modify Jobs; windows: " << ben.windows();
  EXPECT_EQ(readfile(jobslock()).rfind("ben on ws2 (process " + std::to_string(ben.pid) + ", start ", 0), 0u);

  closeboth();
  EXPECT_FALSE(fs::exists(jobslock())) << "ben's clean close gives Modify Jobs up";
  EXPECT_EQ(jobnumbers(), std::vector<std::string>{"4711"});
}

// Ann holds Modify Jobs and types a job's name; her lock is cleared (as Clear All File Locks
// on another workstation does) and ben takes the permission. Ann's leave writes nothing over
// the jobs file, says so, and queues her edit, which ben's leave puts into the jobs file.
TEST_F(twoworkstations, anEditUnderAClearedJobsLockIsQueuedForTheNewHolder) {
  ann.start();
  ben.start();
  const std::string annjobs = ann.jobsscreen(), benjobs = ben.jobsscreen();
  ASSERT_FALSE(annjobs.empty()) << "ann's jobs screen; windows: " << ann.windows();
  ASSERT_FALSE(benjobs.empty()) << "ben's jobs screen; windows: " << ben.windows();
  ann.modifyjobs(annjobs);
  ASSERT_TRUE(ann.answer("Request to Modify Job Master")) << ann.windows();
  ASSERT_TRUE(ann.answer("Permission Granted")) << ann.windows();
  ann.keys(annjobs, "Return");
  ann.type(annjobs, "Harbour Deck");
  ann.keys(annjobs, "Return");
  ASSERT_TRUE(fs::remove(jobslock()));
  ben.modifyjobs(benjobs);
  ASSERT_TRUE(ben.answer("Request to Modify Job Master")) << ben.windows();
  ASSERT_TRUE(ben.answer("Permission Granted")) << ben.windows();

  ann.keys(annjobs, "alt+F4");
  ASSERT_TRUE(ann.answer("Permission Denied")) << "ann's leave is refused; windows: " << ann.windows();
  EXPECT_TRUE(ann.gone("JOBMASTER Screen")) << ann.windows();
  EXPECT_NE(readfile(shared / "TRILK97" / "DATA" / "JOBMAS.UPD").find("Harbour Deck"), std::string::npos);
  const std::string id = ben.window("JOBMASTER Screen", 2);
  ASSERT_FALSE(id.empty());
  ben.keys(id, "alt+F4");
  EXPECT_TRUE(ben.gone("JOBMASTER Screen")) << ben.windows();
  EXPECT_NE(readfile(shared / "TRILK97" / "DATA" / "JOBMAS.TXT").find("Harbour Deck"), std::string::npos);
  closeboth();
}

TEST_F(twoworkstations, withLocksOffAJobAddedOnEachJobsScreenStaysInTheJobsFile) {
  for (workstation* w : {&ann, &ben}) setline(w->c() / "TRILK97" / "SYSTEM" / "PARMS.TXT", 73, "N");
  ann.start();
  ben.start();
  const std::string annjobs = ann.jobsscreen(), benjobs = ben.jobsscreen();
  ASSERT_FALSE(annjobs.empty()) << "ann's jobs screen; windows: " << ann.windows();
  ASSERT_FALSE(benjobs.empty()) << "ben's jobs screen; windows: " << ben.windows();
  // Each types a new job on the line under 4711: number, name, contractor, size and length mode.
  for (auto [w, window, number] : {std::tuple{&ann, annjobs, "4712"}, std::tuple{&ben, benjobs, "4720"}}) {
    w->keys(window, "Down");
    w->type(window, number);
    w->keys(window, "Return");
    w->type(window, std::string("Deck ") + number);
    w->keys(window, "Return Return");
    w->type(window, "I");
    w->keys(window, "Return");
    w->type(window, "I");
    w->keys(window, "Return");
  }
  // Ann leaves, then ben.
  for (workstation* w : {&ann, &ben}) {
    const std::string id = w->window("JOBMASTER Screen", 2);
    ASSERT_FALSE(id.empty()) << w->user;
    w->keys(id, "alt+F4");
    EXPECT_TRUE(w->gone("JOBMASTER Screen")) << w->user << ": " << w->windows();
  }
  EXPECT_EQ(jobnumbers(), (std::vector<std::string>{"4711", "4720", "4712"}));
  closeboth();
  EXPECT_EQ(jobnumbers(), (std::vector<std::string>{"4711", "4720", "4712"}));
}

// Ann in job 4711 and ben in job 4712 each open the materials screen from the setup menu, add a
// row of their own and press Save in the same instant, twenty times. After each round the
// materials file holds every row either saved; no box comes (a copy kept waiting too long for
// the other's save would say so in a box naming the holder, which saves this short never should).
TEST_F(twoworkstations, bothMaterialsScreensSavedInTheSameInstantKeepEveryRow) {
  // Two jobs, each with release 1 and an empty list.
  platform::setdrivesroot(ann.root.string());
  settings::gs.datadrive = "D:";
  std::vector<store::jobrecord> jobs(3);
  for (std::size_t j = 1; j <= 2; ++j) {
    const std::string number = j == 1 ? "4711" : "4712";
    jobs[j].jobnumber = core::padright(number, jobs[j].jobnumber.size());
    jobs[j].szish = core::padright("I", jobs[j].szish.size());
    jobs[j].lenim = core::padright("I", jobs[j].lenim.size());
    std::vector<store::releaserecord> rels(2);
    rels[1].jobnumber = jobs[j].jobnumber;
    rels[1].releasenumber = number + "-1";
    std::vector<store::barline> none(2);
    none[1].line = 1;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(number + "-1"), none).ok);
    ASSERT_TRUE(store::writereleasefile(number, rels).ok);
  }
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  platform::setdrivesroot(drive.root());

  // Each adds its rows after the standard sizes: ann from row 36, ben from row 66.
  const int rounds = 20;
  struct seat {
    workstation* w;
    std::string release, prefix;
    int firstrow, x, y;
    std::string setup, screen;
    std::string name(int round) const { return prefix + (round < 9 ? "0" : "") + std::to_string(round + 1); }
    std::string row(int round) const { return name(round) + " ROUND " + std::to_string(round + 1); }
    // The new row: its category, short name and long name, the last left in its cell's editor.
    void typerow(int round) const {
      w->keys(screen, "Down", firstrow + round - 1, 20);
      w->type(screen, "A");
      w->keys(screen, "Tab Tab");
      w->type(screen, name(round));
      w->keys(screen, "Tab");
      w->type(screen, "ROUND " + std::to_string(round + 1));
    }
  };
  // Placed so that neither materials screen covers the other's Save.
  seat seats[] = {{&ann, "4711-1", "ANN", 36, 366, 0, {}, {}}, {&ben, "4712-1", "BEN", 66, 0, 100, {}, {}}};
  for (seat& s : seats) {
    workstation& w = *s.w;
    w.start();
    const std::string release = w.window("Enter Release Number");
    ASSERT_FALSE(release.empty()) << w.user << ": " << w.windows();
    w.type(release, s.release);
    w.keys(release, "Return");
    ASSERT_TRUE(w.answer("Drawing Settings - Text Height")) << w.windows();
    ASSERT_TRUE(w.answer("Drawing Settings - Text Width Scale Factor")) << w.windows();
    const std::string detailing = w.window("CAD DETAILING");
    ASSERT_FALSE(detailing.empty()) << w.user << ": " << w.windows();
    // The screen stands beside its drawing once that is up; then the Setup Menu button, which no
    // key reaches, and the menu's third button, Materials File.
    ASSERT_TRUE(w.settled(detailing)) << w.user << ": " << w.windows();
    w.clickat(detailing, 577, 19);
    s.setup = w.window("TrilkCAD Setup Menu");
    ASSERT_FALSE(s.setup.empty()) << w.user << ": " << w.windows();
    w.keys(s.setup, "Tab Tab space");
  }
  auto materialrows = [&] {
    platform::setdrivesroot(ann.root.string());
    settings::gs.datadrive = "D:";
    std::vector<std::string> names;
    if (materials::loadmaterials())
      for (std::size_t i = 1; i < materials::mg.materials.size(); ++i)
        names.push_back(core::trimvariant(materials::mg.materials[i].mat6) + " " +
                        core::trimvariant(materials::mg.materials[i].mat12));
    platform::setdrivesroot(drive.root());
    return names;
  };
  int lost = 0;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    for (seat& s : seats) {
      workstation& w = *s.w;
      if (round > 0) w.keys(s.setup, "space");  // Materials File again
      s.screen = w.window("^Materials File$");
      ASSERT_FALSE(s.screen.empty()) << w.user << ": " << w.windows();
      (void)std::system(("xdotool windowmove --sync " + s.screen + " " + std::to_string(s.x) + " " +
                         std::to_string(s.y) + " >/dev/null 2>&1").c_str());
      s.typerow(round);
      w.keys(s.screen, "Return");
    }
    // Both Saves in one stroke. On one display each click takes the keyboard from the other
    // program, and a button that loses the keyboard between its press and release is not
    // clicked; the first screen to close also brings its program's windows up over the other's
    // Save. On two workstations' own displays neither happens: each click goes to its screen's
    // window itself, its press and release back to back.
    std::string clicks = "xdotool";
    for (const seat& s : seats) {
      // Save stands left of Cancel at the screen's bottom right.
      const auto [width, height] = s.w->size(s.screen);
      clicks += " mousemove --window " + s.screen + " " + std::to_string(width - 137) + " " +
                std::to_string(height - 23) + " mousedown --window " + s.screen + " 1 mouseup --window " + s.screen + " 1";
    }
    (void)std::system((clicks + " >/dev/null 2>&1").c_str());
    // Each screen closes without a box (a box has the screen's title).
    for (const seat& s : seats) {
      std::vector<std::string> left;
      for (int i = 0; i < 300; ++i) {
        left = s.w->windowids("^Materials File$");
        if (left.empty() || left != std::vector<std::string>{s.screen}) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      EXPECT_TRUE(left.empty()) << s.w->user << "'s materials screen stays or shows a box: " << s.w->windows();
    }
    const std::vector<std::string> names = materialrows();
    for (const seat& s : seats)
      for (int r = 0; r <= round; ++r) {
        const std::size_t at = static_cast<std::size_t>(s.firstrow + r - 1);
        const bool kept = at < names.size() && names[at] == s.row(r);
        lost += !kept;
        EXPECT_TRUE(kept) << s.w->user << "'s row " << at + 1 << " holds " << (at < names.size() ? names[at] : "nothing");
      }
    if (lost) break;
  }
  EXPECT_EQ(lost, 0);
  // Ann saves one more row from the keyboard, its long name still in the cell's editor.
  if (!lost) {
    seat& s = seats[0];
    ann.keys(s.setup, "space");
    s.screen = ann.window("^Materials File$");
    ASSERT_FALSE(s.screen.empty()) << ann.windows();
    s.typerow(rounds);
    ann.keys(s.screen, "alt+s");
    EXPECT_TRUE(ann.gone("^Materials File$")) << "Alt+S does not save: " << ann.windows();
    const std::vector<std::string> names = materialrows();
    const std::size_t at = static_cast<std::size_t>(s.firstrow + rounds - 1);
    EXPECT_EQ(at < names.size() ? names[at] : "", s.row(rounds));
  }
  for (seat& s : seats) {
    s.w->keys(s.setup, "alt+F4");
    EXPECT_TRUE(s.w->gone("TrilkCAD Setup Menu")) << s.w->windows();
  }
  closeboth();
}

}  // namespace

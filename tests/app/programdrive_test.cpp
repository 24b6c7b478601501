// The program drive (named by the workstation's C:\TRILK97\SYSTEM\PARMSDRV.TXT) away at the
// start: its folder absent, or the empty place where it is mounted. The start lays nothing down
// and changes nothing (no default preferences, no program tree, no put-back of a move a killed
// copy left, run with settings that are not the shop's): it says which drive to connect and
// ends, with --quit on the terminal and a failed exit, on a display in a box and after OK.
// Each start is the program's own: the built program under --quit and under X, and the start
// routine in this process on the offscreen platform.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/builtprogram.h"
#include "installall.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "start.h"
#include "store/moves/moves.h"
#include "support/killcheck.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;

using apptest::output;

// How the program drive P: is away.
struct away {
  const char* name;
  // Under the drives root: nothing (the drive's folder absent), or an empty folder standing
  // where the drive is mounted, or its \TRILK97 there and empty, or \TRILK97\SYSTEM without PARMS.TXT.
  std::vector<const char*> folders;
};
const away ways[] = {
    {"the drive's folder absent", {}},
    {"an empty mount point", {"p"}},
    {"an empty TRILK97 folder on the mount point", {"p", "p/TRILK97"}},
    // Its settings folder standing without the settings file is no program drive either: no
    // defaults are laid there for every workstation.
    {"its settings folder without its settings file", {"p", "p/TRILK97", "p/TRILK97/SYSTEM"}},
};

// Every folder and file under the host folders, by path (a folder as "/"): what a start that
// changes nothing leaves as it found.
std::map<std::string, std::string> everything(const std::vector<fs::path>& roots) {
  std::map<std::string, std::string> out;
  for (const fs::path& root : roots) {
    std::error_code ec;
    if (!fs::exists(root, ec)) continue;
    out[root.string()] = "/";
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      if (e.is_directory()) {
        out[e.path().string()] = "/";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
  }
  return out;
}
std::vector<std::string> changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : a)
    if (const auto it = b.find(path); it == b.end() || it->second != bytes) out.push_back(path);
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) out.push_back(path);
  return out;
}

// Lays down the drives under root: C: names P: as its program drive, P: is away as the way
// says, and a drawing's rename on C: was killed midway (its journal waits for a start that
// reads the shop's settings).
void laydrives(const fs::path& root, const away& way) {
  fs::create_directories(root / "c" / "TRILK97" / "SYSTEM");
  std::ofstream(root / "c" / "TRILK97" / "SYSTEM" / "PARMSDRV.TXT", std::ios::binary) << "P:\r\n";
  for (const char* f : way.folders) fs::create_directories(root / f);
  ASSERT_EQ(apptest::killeddrawingrename(root), 9);
}

class programdrive : public apptest::programfolder {
 protected:
  // The drives and this workstation's own folder beside them.
  std::map<std::string, std::string> state() const { return everything({drives(), folder / "drives-workstation"}); }
  // Fresh drives with P: away as the way says; what they hold then.
  std::map<std::string, std::string> lay(const away& way) const {
    fs::remove_all(drives());
    fs::remove_all(folder / "drives-workstation");
    laydrives(drives(), way);
    return state();
  }
};

TEST_F(programdrive, theStartUpCheckSaysWhichDriveToConnectAndChangesNothing) {
  for (const away& way : ways) {
    SCOPED_TRACE(way.name);
    const auto before = lay(way);
    const std::string errfile = (folder / "stderr.txt").string();
    const apptest::ending end = apptest::endwithin(
        apptest::startbuiltprogram(drives(), {"--quit"}, {{"QT_QPA_PLATFORM", "offscreen"}}, errfile),
        std::chrono::minutes(2));
    const std::string said = apptest::filetext(errfile);
    EXPECT_TRUE(end.exited && end.status != 0) << end.status << " " << said;
    EXPECT_NE(said.find("The program drive P: is not connected"), std::string::npos) << said;
    EXPECT_EQ(changed(before, state()), std::vector<std::string>{}) << said;
  }
}

TEST_F(programdrive, onADisplayTheBoxSaysWhichDriveToConnectAndTheProgramEndsAfterOk) {
  const char* display = std::getenv("DISPLAY");
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!display || (qpa && std::string(qpa) == "offscreen"))
    GTEST_SKIP() << "the box is answered at the keyboard on a real X display (bash scripts/xrun.sh)";
  if (output("command -v xdotool").empty()) GTEST_SKIP() << "xdotool presses the key (scripts/install-deps.sh)";
  for (const away& way : ways) {
    SCOPED_TRACE(way.name);
    const auto before = lay(way);
    const std::string errfile = (folder / "stderr.txt").string();
    const pid_t pid = apptest::startbuiltprogram(drives(), {}, {{"QT_QPA_PLATFORM", "xcb"}}, errfile);
    // The box, titled as the program's own; OK answers it (a key in its first second is not
    // taken, so Return is pressed until the box is gone).
    const std::string query = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '^TrilkCAD$'";
    std::string box;
    for (int i = 0; i < 300 && box.empty(); ++i) {
      box = output(query + " 2>/dev/null | head -1");
      if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(box.empty()) << "no box titled TrilkCAD: "
                              << output("for w in $(xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                        " --name '.' 2>/dev/null); do xdotool getwindowname $w; done");
    for (int i = 0; i < 10 && !box.empty() && !output(query + " 2>/dev/null | head -1").empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      (void)std::system(("xdotool windowactivate --sync " + box + " >/dev/null 2>&1; xdotool key Return >/dev/null 2>&1").c_str());
    }
    const apptest::ending end = apptest::endwithin(pid, std::chrono::seconds(30));
    EXPECT_TRUE(end.exited && end.status != 0) << end.status << " " << apptest::filetext(errfile);
    EXPECT_EQ(changed(before, state()), std::vector<std::string>{});
  }
}

// The start routine itself, offscreen in this process: the box (scripted here) names the drive,
// and the start ends before the preferences are read or the moves put back.
class programdrivestart : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void TearDown() override { platform::setunfilledhandler(nullptr); }
};

TEST_F(programdrivestart, theStartEndsAtTheBoxAndChangesNothing) {
  for (const away& way : ways) {
    SCOPED_TRACE(way.name);
    fs::remove_all(drive.root());
    fs::remove_all(platform::workstationfolder());
    laydrives(drive.root(), way);
    // The program's install points the drives root at TRILK_DRIVES, as the program finds it.
    testsupport::qtapp();
    const char* was = std::getenv("TRILK_DRIVES");
    const std::string kept = was ? was : "";
    ::setenv("TRILK_DRIVES", drive.root().c_str(), 1);
    installall();
    if (was) ::setenv("TRILK_DRIVES", kept.c_str(), 1);
    else ::unsetenv("TRILK_DRIVES");
    ASSERT_EQ(platform::drivesroot(), drive.root());
    const auto before = everything({drive.root(), platform::workstationfolder()});
    testsupport::scripteddialogs d;
    d->expectmsgbox(way.folders.size() < 3 ? "The program drive P: is not connected (P:\\TRILK97\\SYSTEM\\ is not there)"
                                           : "The program drive P: is not connected as the program drive: P:\\TRILK97\\SYSTEM\\ "
                                             "stands without its setup preferences file PARMS.TXT.");
    // A start that went on would open the screen and wait in its event loop: the loop is ended.
    QObject guard;
    QTimer::singleShot(0, &guard, [] { QApplication::exit(99); });
    EXPECT_EQ(startprogram(false), 1);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(changed(before, everything({drive.root(), platform::workstationfolder()})), std::vector<std::string>{});
  }
}

}  // namespace

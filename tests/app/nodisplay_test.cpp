// The built program on a machine without a desktop (no DISPLAY, no WAYLAND_DISPLAY, no platform
// chosen), as a first try on a server or in a container starts it: the start-up check runs and
// lays down a new drive; the program itself ends at once, saying what it needs and how to try
// it without one, and does not abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/builtprogram.h"
#include "data/settingsstate.h"
#include "platform/paths.h"
#include "store/moves/moves.h"
#include "support/killcheck.h"

namespace {

namespace fs = std::filesystem;

struct ended {
  bool exited = false;  // ended by itself (not by a signal, nor still running at the limit)
  int status = -1;
  std::string errors;   // what it wrote on standard error
};

class nodisplay : public apptest::programfolder {
 protected:
  // Starts the program without a display on the fresh drives folder and waits for its end; a
  // program still running after two minutes is ended and reported as such.
  ended run(const std::vector<std::string>& args) const {
    const std::string errfile = (folder / "stderr.txt").string();
    const pid_t pid = apptest::startbuiltprogram(
        drives(), args, {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}}, errfile);
    const apptest::ending end = apptest::endwithin(pid, std::chrono::minutes(2));
    ended e;
    e.exited = end.exited;
    e.status = end.status;
    e.errors = apptest::filetext(errfile);
    return e;
  }

  // The setup preferences on drive C:, found as the program matches names (ignoring case).
  bool setuppreferencesexist() const {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(drives(), ec)) {
      std::string rel = fs::relative(entry.path(), drives()).string();
      std::transform(rel.begin(), rel.end(), rel.begin(), [](unsigned char c) { return std::tolower(c); });
      if (rel == "c/trilk97/system/parms.txt" && entry.is_regular_file()) return true;
    }
    return false;
  }
};

TEST_F(nodisplay, theStartUpCheckRunsAndLaysDownTheDrive) {
  const ended e = run({"--quit"});
  ASSERT_TRUE(e.exited) << "killed by a signal or still running: " << e.errors;
  EXPECT_EQ(e.status, 0) << e.errors;
  EXPECT_TRUE(setuppreferencesexist());
}

TEST_F(nodisplay, theProgramSaysItNeedsADesktopAndHowToTryItWithoutOne) {
  const ended e = run({});
  ASSERT_TRUE(e.exited) << "killed by a signal or still running: " << e.errors;
  EXPECT_NE(e.status, 0);
  EXPECT_NE(e.errors.find("scripts/xrun.sh"), std::string::npos) << e.errors;
  EXPECT_NE(e.errors.find("desktop"), std::string::npos) << e.errors;
  // Its own line, not Qt's abort.
  EXPECT_EQ(std::count(e.errors.begin(), e.errors.end(), '\n'), 1) << e.errors;
}

// A move a killed copy left is put back by the start-up check too, before it answers, and what
// the repair says goes to standard error.
TEST_F(nodisplay, theStartUpCheckPutsBackAMoveAKilledCopyLeft) {
  ASSERT_EQ(apptest::killeddrawingrename(drives()), 9);
  ASSERT_TRUE(fs::exists(drives() / "c" / "TRILK97" / "DATA" / "CADDWGS" / "1-2.DXF"));
  const fs::path kept = drives() / "c" / "TRILK97" / "DATA" / "CADDWGS" / "1-1.DXF";
  const ended e = run({"--quit"});
  ASSERT_TRUE(e.exited) << e.errors;
  EXPECT_EQ(e.status, 0) << e.errors;
  EXPECT_TRUE(fs::exists(kept)) << e.errors;
  EXPECT_NE(e.errors.find("1-2.DXF is C:\\TRILK97\\DATA\\CADDWGS\\1-1.DXF again"), std::string::npos) << e.errors;
}

}  // namespace

// The folder search: the results of a dialog closed at once, the rows of a search from a drive
// top and from a folder, Cancel during a search, a link that loops back, and the start-up's
// data drive question through the installed hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "detailing/menus/winseek.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using detailing::browse;

// Builds a small folder tree on a temporary drive and runs the search model over it, mostly
// without a form. Requests and results both travel through the shared `browse` record: `start`
// fills in the request, the model loads it, and the chosen folder is read back from it. Because
// that record and the form hook are global, they are cleared before and after each test.
class winseek : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    browse = {};
    detailing::showwinseekform = nullptr;
    drive.write("D:\\TOP.DAT", "x");
    drive.write("D:\\JOBS\\A.DAT", "x");
    drive.write("D:\\JOBS\\OLD\\B.DET", "x");
    drive.write("D:\\JOBS\\NOTE.TXT", "x");
  }
  void TearDown() override {
    detailing::showwinseekform = nullptr;
    browse = {};
  }
  void start(const std::string& drv, const std::string& folder, const std::string& pattern) {
    browse.browsetitle = "Browse";
    browse.browsedrive = drv;
    browse.browsefolder = folder;
    browse.browsepattern = pattern;
  }
};

TEST_F(winseek, closedAtOnceGivesTheStartFolder) {
  start("D:", "\\JOBS\\", "TRILK97");
  detailing::showwinseekform = [](detailing::winseekmodel&) {};  // the user closes it at once
  detailing::showwinseek();
  // Drive and folder are joined and the trailing backslash dropped: "D:" with "\JOBS\" gives
  // "D:\JOBS".
  EXPECT_EQ(browse.browseresult2, "D:\\JOBS");
  EXPECT_EQ(browse.browseresult1, "");
}

TEST_F(winseek, searchRowsFromATopAndFromAFolder) {
  start("D:", "", "*.D?T");
  detailing::winseekmodel m;
  m.load();
  m.yield = [] {};
  m.cmdSearch_Click();
  // Subfolders come before a folder's own files, so the deepest row is first and the top's file
  // last. The pattern's ? accepts both DAT and DET, while NOTE.TXT is left out.
  EXPECT_EQ(m.foundfiles, (std::vector<std::string>{"D:\\JOBS\\OLD\\B.DET", "D:\\JOBS\\A.DAT", "D:\\TOP.DAT"}));
  EXPECT_EQ(m.lblCount, " 3");
  EXPECT_EQ(m.cmdSearchcaption, "&Reset");
  EXPECT_EQ(m.cmdExitcaption, "O&kay");
  EXPECT_EQ(m.filepath, "D:\\") << "the start folder shown again";
  // The same button searches and resets, so this second click empties the list instead of
  // searching again.
  m.cmdSearch_Click();  // Reset
  EXPECT_TRUE(m.foundfiles.empty());
  EXPECT_EQ(m.lblCount, "0");
}

TEST_F(winseek, cancelKeepsTheRowsSoFar) {
  start("D:", "D:\\JOBS", "*.*");
  detailing::winseekmodel m;
  m.load();
  int yields = 0;
  m.yield = [&] {
    // Cancel arrives from inside the search, at its second yield, as a click handled between two
    // steps would.
    if (++yields == 2) {
      EXPECT_FALSE(m.cmdExit_Click()) << "Cancel during a search";
    }
  };
  m.cmdSearch_Click();
  // No row has been listed by the second yield, so the stopped search ends with an empty list, yet
  // the buttons change as after a full one.
  EXPECT_TRUE(m.foundfiles.empty());
  EXPECT_EQ(m.cmdSearchcaption, "&Reset");
  EXPECT_EQ(m.cmdExitcaption, "O&kay");
}

TEST_F(winseek, aLinkBackToTheParentIsNotFollowed) {
  std::error_code ec;
  // LOOP sits inside OLD and points back at JOBS. Were it followed, A.DAT would turn up again
  // under OLD\LOOP.
  fs::create_directory_symlink(drive.host("D:\\JOBS"), drive.host("D:\\JOBS\\OLD") + "/LOOP", ec);
  ASSERT_FALSE(ec) << ec.message();
  start("D:", "D:\\JOBS", "*.DAT");
  detailing::winseekmodel m;
  m.load();
  m.yield = [] {};
  m.cmdSearch_Click();
  EXPECT_EQ(m.foundfiles, (std::vector<std::string>{"D:\\JOBS\\A.DAT"}));
}

TEST_F(winseek, dataDriveBrowseThroughTheInstalledHook) {
  detailing::installwinseek();
  detailing::showwinseekform = [](detailing::winseekmodel& m) {
    EXPECT_EQ(m.caption, "Browse for DATA DRIVE");
    m.setdirpath("D:\\JOBS\\OLD");
  };
  // The hook returns the folder picked in the form, not the start folder passed in.
  EXPECT_EQ(settings::parmshooks.winseek("Browse for DATA DRIVE", "D:", "D:\\JOBS\\", "TRILK97"), "D:\\JOBS\\OLD");
}

}  // namespace

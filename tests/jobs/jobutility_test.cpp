/*
 * Loads a jobs screen without a window, clicks its buttons by control name, and checks what
 * reaches the hooks, the launcher and the drive. The tests lay down a jobs file, run Form_Load and
 * then put recording lambdas in place of the screens or programs a button would open. Settings,
 * the current job and the materials state are globals, so the modes and the selected row must be
 * set before the click.
 */
#include "jobs/jobutility.h"

#include <gtest/gtest.h>

#include "data/materialsstate.h"
#include "jobsfixture.h"
#include "materials/materials.h"
#include "platform/os.h"
#include "store/barlistfiles.h"

namespace {

using platform::resok;

class JobUtility : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
  }
  void TearDown() override {
    // The launcher set below holds references to a test's locals, so it must not outlive that
    // test.
    platform::setlauncher(nullptr);
    jobstest::jobsfixture::TearDown();
  }
};

TEST_F(JobUtility, UnitPricingGetsTheSelectedJob) {
  writejobs({"ab12", "2000"});
  jobs::jobscreen s;
  s.Form_Load();
  s.zactivaterowcol(1, 1);
  std::string handed;
  // The number is copied inside the hook because the global is blank again once the click returns.
  materials::materialshooks.showunitpricingscreen = [&handed] { handed = materials::mg.unitpricingjobnumber; };
  s.buttonclicked("cmdDeletejobs");
  EXPECT_EQ(handed, "AB12");
  EXPECT_EQ(materials::mg.unitpricingjobnumber, "");
  EXPECT_EQ(core::trimvariant(store::stg.curjob.jobnumber), "AB12");
  // A line without a job number: the default file.
  s.joblst[2].jobnumber = "        ";
  s.zactivaterowcol(2, 1);
  // A value the click cannot produce: the empty string below then proves that the hook ran again.
  handed = "x";
  s.buttonclicked("cmdDeletejobs");
  EXPECT_EQ(handed, "");

  settings::gs.isestimatingmode = -1;
  dialogs->expectmsgbox("This command is not available in TrilkCAD mode", resok);
  s.buttonclicked("cmdDeletejobs");
}

TEST_F(JobUtility, ZulGetsItsFilesAndStartsOnce) {
  settings::gs.isbarlistingmode = 0;
  settings::gs.isestimatingmode = -1;  // the button is shown only there
  writejobs({"1234"});
  jobs::jobscreen s;
  s.Form_Load();
  s.zactivaterowcol(1, 1);
  // Without the program only the error sound.
  s.buttonclicked("cmdZULprogram");
  EXPECT_FALSE(exists("C:\\TRILK97\\SYSTEM\\misc\\lastZUL.TXT"));

  drive.write("C:\\trilk97\\zul.exe", "x");
  int starts = 0;
  platform::setlauncher([&](const std::string& program, const std::vector<std::string>& args, std::string*) {
    ++starts;
    EXPECT_EQ(program, drive.host("C:\\trilk97\\zul.exe"));
    EXPECT_TRUE(args.empty());
    // A click that arrives meanwhile does nothing.
    jobs::cmdZULprogram_Click(s);
    return true;
  });
  s.buttonclicked("cmdZULprogram");
  // Still one, although the launcher itself clicked the button again while the first start was
  // under way.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\misc\\lastZUL.TXT"), "1234\r\n");
  const std::string list = "C:\\TRILK97\\DATA\\ESTIMATE\\1234.ZUL";
  ASSERT_TRUE(exists(list));
  EXPECT_EQ(store::countbarlistlines(list), 1);
  EXPECT_EQ(store::barlistjobname(list), "Job 1234");
  EXPECT_TRUE(s.control("cmdZULprogram").enabled);
}

TEST_F(JobUtility, EntryTipsAndEzEntry) {
  writejobs({"1234"});
  jobs::jobscreen s;
  s.Form_Load();
  int shown = 0;
  jobs::jobutilityhooks.showentrytips = [&shown] { ++shown; };
  s.buttonclicked("cmdEntrytips");
  s.buttonclicked("cmdEzentry");
  // One showing for two clicks: only one of the two buttons may reach this hook.
  EXPECT_EQ(shown, 1);
}

}  // namespace

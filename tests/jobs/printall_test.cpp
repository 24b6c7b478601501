// The releases screen's Print All Barlists: the bar list of every release in one printout.
#include <QApplication>
#include <QPushButton>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/relstate.h"
#include "jobs/ui/frmRelmaster.h"
#include "materials/materials.h"
#include "platform/qt/qtgrid.h"
#include "printing/barlist/allreleases.h"
#include "printing/barlist/barlist.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "core/clock.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// Each test starts from a job 4711 with three releases on file. gtest builds the members before
// SetUp runs, so the drive and the scripted dialogs are already in place when the first file is
// written.
class printall : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    // Replaces the store's wait with one that returns at once, so a wait through this hook costs
    // the test no time.
    store::datafilehooks.waitseconds = [](double) {};
    core::setwaitingclock();
    settings::gs.isbarlistingmode = -1;
    settings::gs.parmsline28 = 1;
    settings::gs.parmsline168 = -1;
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    // Materials are numbered from 1, so the copy starts one past the beginning and leaves slot 0
    // alone; the count is set only once the rows are in.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();

    // Records start at index 1 here too: two elements hold one job, and the four release elements
    // below hold three releases.
    std::vector<store::jobrecord> v(2);
    v[1].jobnumber = "4711";
    v[1].jobname = "RIVER BRIDGE";
    v[1].szish = "I";
    v[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(v).ok);
    store::stg.curjob = v[1];
    // Three releases, each with one straight bar, written as the detailing screen saves them.
    std::vector<store::releaserecord> rels(4);
    for (int i = 1; i <= 3; ++i) {
      rels[i].jobnumber = "4711";
      rels[i].releasenumber = "4711-" + std::to_string(i);
      rels[i].materialusage = "POUR " + std::to_string(i);
      store::stg.currelease = rels[i];
      std::vector<store::barline> lines(2);
      lines[1].qty = 2 * i;
      lines[1].szgr = "5";
      // Lengths count 48 to the foot, so 480 is a bar of 10-00.
      lines[1].taglen = 480;
      lines[1].mark = "M" + std::to_string(i);
      ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(rels[i].releasenumber), lines).ok);
    }
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
    // The loop leaves 4711-3 as the current release; blanking it keeps that from carrying over
    // into the screen under test.
    store::stg.currelease = store::releaserecord{};
    testsupport::headlessprinting();
  }
  void TearDown() override {
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
};

// The road: the job's releases screen, Print All Barlists, one preview holding every
// release's list; the screen keeps its job and the focus is back in the grid.
TEST_F(printall, buttonprintseveryreleaseintoonepreview) {
  int choices = 0;
  // Counts the calls and leaves the choices as they were passed in; a count of 1 later shows they
  // are asked once for the whole run, not once for each release.
  printing::barlisthooks.choicesdialog = [&choices](printing::blinputsbox&) { ++choices; };
  std::vector<printing::document> shown;
  printing::printhooks.showpreview = [&shown](const printing::document& doc) { shown.push_back(doc); };
  d->allowunscripted();

  jobs::frmRelmaster form;
  form.start();
  form.show();
  ASSERT_TRUE(form.printallbutton()->isEnabled());
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS"))
    form.grab().save(QString(dir) + "/frmRelmaster-printall.png");
  // A copy taken after start(), so the comparison below is with the release the screen itself had
  // current.
  const store::releaserecord before = store::stg.currelease;
  // click() does not move the focus by itself, so the button gets it first; finding it in the grid
  // afterwards then shows that the printout's road put it there.
  form.printallbutton()->setFocus();
  form.printallbutton()->click();

  EXPECT_EQ(choices, 1);
  ASSERT_EQ(shown.size(), 1u);
  const std::string dump = shown[0].textdump();
  for (const char* mark : {"M1", "M2", "M3"}) EXPECT_NE(dump.find(mark), std::string::npos) << mark;
  // Compares where each mark first appears, so the first release's list has to come before the
  // third's.
  EXPECT_LT(dump.find("M1"), dump.find("M3"));
  EXPECT_EQ(trimmed(store::stg.curjob.jobname), "RIVER BRIDGE");
  EXPECT_EQ(store::stg.currelease.releasenumber, before.releasenumber);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), form.grid());
  form.reject();
}

TEST_F(printall, detailingmodeoffersnoprintout) {
  // Undoes the bar listing mode that SetUp turned on; in these flags -1 is on and 0 is off.
  settings::gs.isbarlistingmode = 0;
  settings::gs.isdetailingmode = -1;
  jobs::frmRelmaster form;
  form.start();
  EXPECT_FALSE(form.printallbutton()->isEnabled());
  form.screen().cmdprintbarlistforeveryrelease();  // reached from code: still nothing
  EXPECT_TRUE(printing::lastdocument.pages.empty());
  form.reject();
}

}  // namespace

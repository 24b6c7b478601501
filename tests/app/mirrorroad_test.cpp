// Switching the database mirror on, as a site does it on a drive whose record files hold a job:
// a list open with an edit pending is saved to its file, the program starts again with the
// mirror on, NEXT gives a number no job holds, the new job's release is saved to and opened
// from the embedded database (read only on the detailing screen, which says why), and the
// earlier job's record files are the same bytes before and after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QStatusBar>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "installall.h"
#include "jobs/jobpermission.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/headless/scriptdialogs.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "settings/ui/frmGetparms.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

void shot(QWidget* w, const std::string& name) {
  QCoreApplication::processEvents();
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
    w->grab().save(QDir(keep).filePath(QString::fromStdString("mirror-" + name + ".png")));
}

std::string bytesof(const std::string& path) {
  std::string b;
  EXPECT_TRUE(platform::readall(path, b).ok) << path;
  return b;
}

std::vector<store::barline> bars(int qty, int n) {
  std::vector<store::barline> v(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    auto& l = v[static_cast<std::size_t>(i)];
    l.line = i;
    l.qty = qty;
    l.szgr = "#5";
    l.taglen = 960;
  }
  return v;
}

class mirrorroad : public ::testing::Test {
 protected:
  struct appfirst {
    appfirst() { testsupport::qtapp(); }
  } app_;
  testsupport::tempdrive drive;
  // Made once the program's own install has put its Qt boxes in place: the road's boxes are
  // answered by the script.
  std::optional<testsupport::scripteddialogs> script;
  platform::headless::scriptdialogs* dialogs = nullptr;

  // Opens a release on a detailing screen, as "Enter Release Number" does.
  detailing::CADfrmBarlst* open(const std::string& release) {
    auto* screen = new detailing::CADfrmBarlst;
    EXPECT_TRUE(screen->loadform());
    detailing::screenhooks.askreleasenumber = [release](const std::vector<std::string>&) { return release; };
    // The release's new drawing asks its text settings.
    dialogs->expectinput("Text Height", "300").expectinput("Text Width Scale Factor", "0.9");
    EXPECT_TRUE(detailing::selectreleasesub());
    screen->resize(1300, 760);
    screen->show();
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    return screen;
  }
  // Leaves the release and closes the screen, as the window's X does.
  void close(detailing::CADfrmBarlst* screen) {
    EXPECT_TRUE(detailing::formqueryunload());
    screen->hide();
    delete screen;
    detailing::releaseinstance();
    QCoreApplication::processEvents();
  }
};

TEST_F(mirrorroad, switchingTheMirrorOnLosesNoEditReusesNoNumberAndTakesOverNoFile) {
  installall();
  script.emplace();
  dialogs = &script->get();
  platform::setdrivesroot(drive.root());
  detailing::shutdownhooks.exitprocess = [](int) {};
  ASSERT_TRUE(detailing::loadprogramdata());
  ASSERT_FALSE(store::storehooks.isedbon());
  // This workstation was told long ago that the embedded file serves one workstation (that
  // notice has a test of its own).
  ASSERT_TRUE(platform::writeall(settings::gs.systemfolder + "EDBonestation.txt", "told\r\n").ok);
  settings::gs.cadproductmode = -1;  // as the detailing screen's load sets it: lists are .DET

  // The drive's job on the record files, with one release of three lines.
  ASSERT_TRUE(testsupport::writejobwithrelease(store::stg.curjob, store::stg.currelease, "1", "1-1", "WALLS"));
  const std::string earlier = store::barlistfullpath("1-1");
  ASSERT_TRUE(store::writebarlistfile(earlier, bars(10, 3)).ok);

  // Line 1's Qty changed from 10 to 12, and the mirror switched on in the setup before the save.
  auto* screen = open("1-1");
  EXPECT_NE(detailing::dg.caption.find("Press F12"), std::string::npos) << detailing::dg.caption;
  detailing::dg.linearray[1].qty = 12;
  detailing::dg.vsbCurrenttopindex.value = 0;  // the page shown again with the edit
  detailing::dg.vsbCurrenttopindex.setvalue(1);
  {
    // The setup preferences screen: line 468 "EDBUSING", then Esc to Exit.
    settings::frmGetparms prefs(screen);
    prefs.show();
    ASSERT_TRUE(prefs.grid()->grid().usertyped(468, 2, "EDBUSING"));
    shot(&prefs, "0-setup-line-468");
    prefs.reject();
  }
  ASSERT_TRUE(store::storehooks.isedbon());
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(screen->statusBar()->currentMessage().left(11).toStdString(), "Saved 1-1.D")
      << screen->statusBar()->currentMessage().toStdString();
  shot(screen, "1-saved-with-the-mirror-switched-on");
  std::vector<store::barline> saved(1);
  ASSERT_TRUE(store::readbarlistlines(earlier, saved, true).ok);
  ASSERT_GE(saved.size(), 4u);
  EXPECT_EQ(saved[1].qty, 12) << "the edit reached the list's file";
  close(screen);

  // The program starts again, now with the mirror on over the embedded database.
  const std::string jobsfile = store::jobfilepath(settings::gs.datadrive);
  const std::string relfile = store::releasefilepath("1");
  const std::string listbytes = bytesof(earlier), jobsbytes = bytesof(jobsfile), relbytes = bytesof(relfile);
  ASSERT_TRUE(detailing::loadprogramdata());
  ASSERT_TRUE(store::storehooks.isedbon());

  // Job 1 is out of the database's sight, and the refusal says where it is.
  dialogs->expectmsgbox("Job 1 Not Found\r\n\r\nIt is in the jobs file on the data drive");
  EXPECT_FALSE(detailing::openrelease("1", "1-1"));

  // The jobs screen says once that the record files hold a job the database lacks; left
  // there, its number is still not given out again.
  dialogs->expectmsgbox("holds 1 job(s) the database does not", platform::resno);
  {
    jobs::jobscreen s;
    s.Form_Load();
    // Several workstations share the database: jobs are changed under the jobs lock.
    dialogs->expectmsgbox("Proceed with your request?", platform::resyes)
        .expectmsgbox("You now have permission to modify the Job Master file");
    jobs::cmdModify_Click(s);
    s.grid().usertyped(1, 2, "NEXT");
    EXPECT_EQ(trimmed(s.joblst[1].jobnumber), "2") << dialogs->transcripttext();
    s.grid().usertyped(1, 3, "DB JOB");
    s.grid().usertyped(1, 5, "H");
    s.grid().usertyped(1, 6, "M");
    s.Form_QueryUnload();
  }
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  std::vector<store::jobrecord> indatabase;
  ASSERT_TRUE(store::readjobfile(indatabase));
  ASSERT_GE(indatabase.size(), 2u);
  EXPECT_EQ(trimmed(indatabase[1].jobnumber), "2");

  // The new job's release, saved to the database and opened from it.
  std::vector<store::releaserecord> newrels(2);
  newrels[1].jobnumber = "2";
  newrels[1].releasenumber = "2-1";
  newrels[1].materialusage = "DB WALLS";
  ASSERT_TRUE(store::writereleasefile("2", newrels).ok);
  store::stg.curjob = indatabase[1];
  store::stg.currelease = newrels[1];
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("2-1"), bars(7, 2)).ok);
  EXPECT_FALSE(platform::fileexists(store::barlistfullpath("2-1"))) << "the database keeps the list";
  screen = open("2-1");
  ASSERT_GE(detailing::dg.linearray.size(), 3u);
  EXPECT_EQ(detailing::dg.linearray[1].qty, 7);
  EXPECT_EQ(detailing::dg.linearray[2].qty, 7);
  EXPECT_NE(detailing::dg.caption.find("database mirror is on"), std::string::npos) << detailing::dg.caption;
  EXPECT_NE(screen->statusBar()->currentMessage().toStdString().find("line 468"), std::string::npos)
      << screen->statusBar()->currentMessage().toStdString();
  shot(screen, "2-opened-from-the-database");
  close(screen);

  // The earlier job's files are as they were.
  EXPECT_TRUE(bytesof(earlier) == listbytes) << "1-1's bar list file changed";
  EXPECT_TRUE(bytesof(jobsfile) == jobsbytes) << "the jobs file changed";
  EXPECT_TRUE(bytesof(relfile) == relbytes) << "job 1's release file changed";
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

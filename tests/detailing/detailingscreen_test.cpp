// A detailer's road through the screen offscreen: start, enter a release, see its first page
// with the mode's headings and the caption, save, leave, reopen.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>

#include <cstdlib>

#include "detailing/programhooks.h"
#include "core/basic.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"
#include "detailing/gridactions.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace {

// Runs on the global state the screen shares with the rest of the program: the job, release and
// bar list are written first, the release is then picked through a scripted prompt, and the checks
// read both the grid's cells and the window itself. The second selection has to find what the save
// left on the drive.
TEST(detailingscreen, startopensaveleavereopen) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  {
    auto* screen = new detailing::CADfrmBarlst;
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(screen->loadform());
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "77", "77-A"));
    // One element more than the 40 lines, because lines count from 1 and element 0 stays unused.
    // After the reopening dg.n() must again be 40, not 41.
    std::vector<store::barline> l(41);
    for (int i = 1; i <= 40; ++i) {
      l[static_cast<std::size_t>(i)].line = i;
      l[static_cast<std::size_t>(i)].qty = i;
      l[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
      // Lengths are kept in quarter inches: 480 / 4 = 120 inches, which the TagLen column shows as
      // 10-00.
      l[static_cast<std::size_t>(i)].taglen = 480;
    }
    store::stg.curjob = job;
    store::stg.currelease = rel;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("77-A"), l).ok);

    // The answer has to be scripted before the call that asks for it; the done() check at the end
    // fails if a scripted prompt was never asked.
    dialogs->expectinput("Enter Release Number", "77-A");
    ASSERT_TRUE(detailing::selectreleasesub());
    screen->resize(1366, 768);
    screen->show();
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    EXPECT_EQ(detailing::dg.zgrid.columnheader(15), "Qty");
    EXPECT_EQ(detailing::dg.zgrid.columnheader(18), "TagLen");
    EXPECT_EQ(detailing::dg.zgrid.celltext(25, 15), "25");
    EXPECT_EQ(detailing::dg.zgrid.celltext(1, 18), "10-00");
    EXPECT_NE(screen->windowTitle().toStdString().find("Press F12 for Popup Screen"), std::string::npos);
    EXPECT_NE(screen->windowTitle().toStdString().find("TrilkCAD - CAD DETAILING Mode - "), std::string::npos);
    const std::string shot = platform::hostpath("C:\\detailingscreen.png");
    EXPECT_TRUE(screen->grab().save(QString::fromStdString(shot)));
    if (const char* keep = std::getenv("TRILK_SCREENSHOT")) screen->grab().save(keep);  // to look at
    ASSERT_TRUE(detailing::savebarlst());
    EXPECT_TRUE(detailing::leavingreleasesub());
    EXPECT_EQ(drawing.closed, 1);  // leaving the release closes its drawing
    dialogs->expectinput("77-A", "77-A");
    ASSERT_TRUE(detailing::selectreleasesub());
    EXPECT_EQ(detailing::dg.n(), 40);
    // The unload question is put while the screen still exists; only then is the screen deleted,
    // and the instance released after it.
    EXPECT_TRUE(detailing::formqueryunload());
    delete screen;
  }
  detailing::releaseinstance();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// The screen steps aside while the user picks in the drawing, and comes back.
TEST(detailingscreen, hiddenWhileTheUserPicksInTheDrawing) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  detailing::installscreenhiding();
  // Held by a pointer so that the test can destroy the screen halfway and still call the hook,
  // which has to work without one.
  auto screen = std::make_unique<detailing::CADfrmBarlst>();
  screen->show();
  detailing::actionhooks.hidescreen(true);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_TRUE(detailing::ag.screenhidden);
  detailing::actionhooks.hidescreen(false);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_FALSE(detailing::ag.screenhidden);
  screen.reset();
  detailing::actionhooks.hidescreen(true);  // no screen left: the state alone
  EXPECT_TRUE(detailing::ag.screenhidden);
}

}  // namespace

// A detailer's road through the line editing engine on the real screen, offscreen: a fresh
// release, a straight bar and a bent bar typed cell by cell, each row left; lengths, mark,
// weight and the running total show in the grid; saved, reopened, the lines are as typed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>

#include <cstdlib>

#include "detailing/programhooks.h"
#include "core/basic.h"
#include "core/text.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"
#include "units/lengths.h"

namespace {

using detailing::dg;

std::string shown(int row, int col) { return core::trimvariant(dg.zgrid.celltext(row, col)); }

// The helpers are made before the screen and outlive it, because the screen is deleted inside the
// inner block while they are still in scope.
TEST(editscreenroad, typeStraightAndBentBarsSaveAndReopen) {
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
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "88", "88-1", "RIVER WALL"));
    // The answer is queued before the call that asks for it, since the script has to be ready when
    // the prompt opens.
    dialogs->expectinput("Enter Release Number", "88-1");
    ASSERT_TRUE(detailing::selectreleasesub());
    screen->resize(1366, 768);
    screen->show();
    screen->refreshfromstate();
    QCoreApplication::processEvents();

    auto& g = dg.zgrid;
    // Grid rows and line indexes are numbered separately, so each switch between them goes through
    // a conversion function.
    const int first = detailing::gridrowofindex(dg.n());
    // Each cell is entered by leaving the one before it, unless it is already the active one. A
    // failed ASSERT in here ends only this lambda, and the test goes on.
    auto typerow = [&](int row, const std::vector<std::pair<int, std::string>>& cells) {
      for (const auto& [col, text] : cells) {
        ASSERT_TRUE(g.userleavecell(row, col) || (g.activerow() == row && g.activecol() == col));
        ASSERT_TRUE(g.usertyped(row, col, text)) << col << " " << text;
        QCoreApplication::processEvents();
      }
      // Leaving the row: down to the next one.
      g.userleavecell(row + 1, 15);
      QCoreApplication::processEvents();
    };
    // The mark comes last because N builds it from the size: size 5 gives 501.
    typerow(first, {{15, "12"}, {16, "5"}, {18, "20-00"}, {20, "N"}});
    // The bend type goes in before the dimensions, because a new bend type erases them.
    typerow(first + 1, {{15, "6"}, {16, "6"}, {21, "17"}, {26, "1-00"}, {27, "5-061"}, {28, "1-00"}, {20, "N"}});
    screen->refreshfromstate();
    QCoreApplication::processEvents();

    const int a = detailing::indexofgridrow(first), b = detailing::indexofgridrow(first + 1);
    EXPECT_EQ(shown(first, 18), "20-00");
    EXPECT_EQ(shown(first, 20), "501");
    EXPECT_EQ(shown(first, 37), "250");
    // This reference is used only until the release is left. After reopening, the line is fetched
    // again by its index.
    const auto& bent = dg.linearray[static_cast<std::size_t>(b)];
    EXPECT_EQ(shown(first + 1, 18), core::trimvariant(core::formatlength(bent.taglen)));
    EXPECT_EQ(shown(first + 1, 19), core::trimvariant(core::formatlength(bent.cutlen)));
    EXPECT_EQ(bent.taglen - bent.cutlen, 16);
    EXPECT_EQ(shown(first + 1, 20), "601");
    EXPECT_GT(bent.lineweightlbs, 0);
    auto* total = screen->findChild<QLineEdit*>("txtTotalweight");
    ASSERT_NE(total, nullptr);
    // The straight bars weigh 12 x 20 feet x 1.043 lb/ft = 250 lb, and the total must be that plus
    // the bent line.
    const std::string expected = std::to_string(250 + bent.lineweightlbs) + " lbs";
    EXPECT_NE(total->text().toStdString().find(expected), std::string::npos) << total->text().toStdString();

    const std::string shot = platform::hostpath("C:\\editscreen.png");
    EXPECT_TRUE(screen->grab().save(QString::fromStdString(shot)));
    if (const char* keep = std::getenv("TRILK_SCREENSHOT_EDIT")) screen->grab().save(keep);  // to look at

    // Both records are packed before saving, as the lines in memory are replaced when the release
    // is opened again.
    const std::string straight = store::packbarline(dg.linearray[static_cast<std::size_t>(a)]);
    const std::string bentpacked = store::packbarline(bent);
    ASSERT_TRUE(detailing::savebarlst());
    EXPECT_TRUE(detailing::leavingreleasesub());
    dialogs->expectinput("88-1", "88-1");
    ASSERT_TRUE(detailing::selectreleasesub());
    // The bent line has the higher index, so this check covers both reads below.
    ASSERT_GE(dg.n(), b);
    EXPECT_EQ(store::packbarline(dg.linearray[static_cast<std::size_t>(a)]), straight);
    EXPECT_EQ(store::packbarline(dg.linearray[static_cast<std::size_t>(b)]), bentpacked);
    // The screen must agree to close before it is deleted.
    EXPECT_TRUE(detailing::formqueryunload());
    delete screen;
  }
  detailing::releaseinstance();
  // A scripted answer that was never asked for fails the test here, so a skipped question is
  // noticed too.
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

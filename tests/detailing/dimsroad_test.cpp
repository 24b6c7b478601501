// A bent bar typed with the keyboard alone through the Qt form, offscreen: Enter from Note opens
// the dimension grid beside the line, its letters are typed there, and Enter from the last letter
// returns to the main grid, which then leaves the line as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/dimsgridview.h"
#include "materials/materials.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "screenroad.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

using screenroad::cell;
using screenroad::press;
using screenroad::type;


// Moves right with Enter until the main grid's cursor reaches slot col of the same line.
void enterto(CADfrmBarlst* s, int col) {
  for (int n = 0; n < 12 && dg.zgrid.activecol() < col; ++n) press(s, Qt::Key_Return);
}

TEST(dimsroad, bentbardimensionstypedinthedimensiongrid) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  store::resetstore();
  materials::resetmaterials();
  resetscreenhooks();
  resetgridstate();
  resetactionstate();
  resetactionhooks();
  resetdimsgridstate();
  installdimsgrid();
  // The popup's wait has to keep the real event loop turning.
  platform::setprocessevents([] { QApplication::processEvents(); });
  {
    auto* screen = screenroad::openemptyrelease(dialogs, "79", "79-A");
    ASSERT_FALSE(HasFailure());
    settings::gs.parmsline29 = -1;
    zactivaterowcol(1, 15);
    screen->refreshfromstate();
    QCoreApplication::processEvents();

    cell(screen, "2");
    cell(screen, "5");
    enterto(screen, 20);
    ASSERT_EQ(dg.zgrid.activecol(), 20);
    cell(screen, "5A01");
    ASSERT_EQ(dg.zgrid.activecol(), 21);
    cell(screen, "17");
    enterto(screen, 23);
    ASSERT_EQ(dg.zgrid.activecol(), 23);
    type(screen, "X");

    // Enter from Note waits in the dimension grid; the keys below run inside that wait.
    std::vector<std::string> letters;
    bool focused = false;
    std::string shot = platform::hostpath("C:\\dimsroad.png");
    QTimer::singleShot(0, screen, [&] {
      focused = ag.activecontrol == "Zgriddims" && QApplication::focusWidget() &&
                (QApplication::focusWidget() == screen->dimsview()->grid() ||
                 screen->dimsview()->grid()->isAncestorOf(QApplication::focusWidget()));
      if (!focused) {
        ag.activecontrol = "zgrid";  // let the wait end so the failure shows
        return;
      }
      for (int r = 1; r < static_cast<int>(dd.fpromptlabel.size()); ++r) letters.push_back(dd.fpromptlabel[static_cast<std::size_t>(r)]);
      screen->grab().save(QString::fromStdString(shot));
      if (const char* keep = std::getenv("TRILK_DIMS_SCREENSHOT")) screen->grab().save(keep);
      for (const char* value : {"1-6", "2-0", "1-3"}) {
        if (ag.activecontrol != "Zgriddims") break;
        cell(screen, value);
      }
    });
    press(screen, Qt::Key_Return);
    ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
    EXPECT_EQ(letters, (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(ag.activecontrol, "zgrid");
    EXPECT_FALSE(screen->dimsview()->grid()->isVisible());
    const auto& l = dg.linearray[1];
    EXPECT_EQ(l.dim[2], 72);
    EXPECT_EQ(l.dim[3], 96);
    EXPECT_EQ(l.dim[4], 60);
    // 1'6" + 2'0" + 1'3" = 4'9" in quarter inches; the cut length is shorter by the bends.
    EXPECT_EQ(l.taglen, 228);
    EXPECT_EQ(l.cutlen, 216);
    EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 2);
    EXPECT_EQ(dg.zgrid.activecol(), 11);
    EXPECT_TRUE(formqueryunload());
    delete screen;
  }
  platform::setprocessevents(nullptr);
  releaseinstance();
  resetgridstate();
  resetdimsgridstate();
  resetactionhooks();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

// A detailer's road through a metric job on the Qt screen (offscreen, or under scripts/xrun.sh):
// a MESH line typed with its size and area generates the sheets that cover it with their
// weight, an over-long straight bar is warned of with its limit in millimetres, and the scan
// reports a line left without a size. TRILK_SHOTS=<folder> keeps a picture of each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QStatusBar>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/linehooks_standin.h"
#include "detailing/menus/menus.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "platform/qt/qtgrid.h"  // before the road, which hands keys to the grid
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

void shot(QWidget* w, const char* name) {
  const char* folder = std::getenv("TRILK_SHOTS");
  if (folder && *folder) w->grab().save(QString(folder) + "/" + name + ".png");
}

class metricroad : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    screen = screenroad::openemptyrelease(dialogs, "91", "91-A", "S", "M");
    detailingtest::linesasgenerated();
    // The function grid waits for its answers; the detailer's keys for it come during the wait.
    steps = std::make_unique<screenroad::gridsteps>();
  }
  void TearDown() override {
    steps.reset();
    detailingtest::linehooksback();
    resetfunctiongridhooks();
    screenroad::closescreen(screen);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  void press(int key, const QString& text = {}) { screenroad::press(screen, key, text); }
  void cell(const std::string& text) { screenroad::cell(screen, text); }
  void at(int index, int col) {
    zactivateindex(index, col);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  CADfrmBarlst* screen = nullptr;
  std::unique_ptr<screenroad::gridsteps> steps;
};

constexpr int codecol = 11, qtycol = 15, taglencol = 18;

TEST_F(metricroad, aMeshLineAnOverLongBarAndALineWithoutASize) {
  ASSERT_FALSE(HasFailure());
  ASSERT_NE(settings::gs.ismetriclengths, 0);
  ASSERT_NE(settings::gs.issoftmetricsizes, 0);

  // MESH, the sheet asked for, then its length, width, no scrap, no clearance and Y.
  steps->then([&] {
    auto* g = screen->functionview()->grid();
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), g);
    cell("10000");
    cell("3000");
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(core::trimvariant(fcg.zgridfcn.celltext(1, fcg.zgridfcn.activecol())), "")
        << "the cursor is not on Act Y/N";
    shot(screen, "meshgrid");
    cell("Y");
  });
  dialogs->expectinput("For MESH, sheets/rolls, examples are: SW2.1   RW1.4", "SW2.1");
  at(1, codecol);
  cell("MESH");
  QCoreApplication::processEvents();
  EXPECT_TRUE(steps->done());
  shot(screen, "meshlines");
  ASSERT_GE(dg.n(), 2) << dialogs->transcripttext();
  const store::barline& fn = dg.linearray[1];
  EXPECT_EQ(core::trimvariant(fn.code), "MESH");
  EXPECT_EQ(fn.dfinputs[1], 10000);
  EXPECT_EQ(fn.dfinputs[2], 3000);
  // 10 x 3 m is 322.7 square feet: three sheets of 160.
  const store::barline& sheets = dg.linearray[2];
  EXPECT_EQ(sheets.qty, 3);
  EXPECT_EQ(core::trimvariant(sheets.szgr), "SW2.1");
  EXPECT_EQ(sheets.functiongroup, fn.functiongroup);
  EXPECT_EQ(screen->statusBar()->currentMessage().toStdString(), "1 line generated for the MESH function on line 1.");
  // Three sheets of 46.4 lb are 63 kg, in the running total as in the release's weight.
  cmdtotwtrefreshsub();
  EXPECT_NE(dg.controls["txtTotalweight"].caption.find("63"), std::string::npos)
      << dg.controls["txtTotalweight"].caption;

  // A straight 16 of 20 000 mm, over the 60-foot limit: the split question and the line check
  // say so in the job's millimetres too.
  const int bar = 3;
  ASSERT_TRUE(dg.n() < bar || store::islineblank(dg.linearray[bar])) << "line 3 is not the empty line";
  at(bar, qtycol);
  cell("1");
  cell("16");
  for (int n = 0; n < 6 && dg.zgrid.activecol() < taglencol; ++n) press(Qt::Key_Return);
  ASSERT_EQ(dg.zgrid.activecol(), taglencol);
  screenroad::type(screen, "20000");
  const std::string inmm = "Limit: 18288 mm. This bar: 20000 mm.";
  dialogs->expectinput("Warning: Tag length is over 60 feet!\r\nsplit line?\r\n\r\n" + inmm, "");
  dialogs->expectmsgbox("Warning: Tag length is over 60 feet!\r\n\r\n" + inmm);
  press(Qt::Key_Down);
  shot(screen, "overlongbar");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(dg.linearray[static_cast<std::size_t>(bar)].taglen, 20000);
  EXPECT_EQ(dg.linearray[static_cast<std::size_t>(bar)].qty, 1);

  // A line of 4 bars of 152 mm whose size was never typed, on a line inserted above the bar, in
  // a shop whose Enter in the size column takes no size from the line above (setup line 70).
  settings::gs.parmsline70 = 0;
  at(bar, 9);
  press(Qt::Key_Insert);
  const int sizeless = bar;
  ASSERT_TRUE(store::islineblank(dg.linearray[static_cast<std::size_t>(sizeless)]));
  at(sizeless, qtycol);
  cell("4");
  for (int n = 0; n < 6 && dg.zgrid.activecol() < taglencol; ++n) press(Qt::Key_Return);
  ASSERT_EQ(dg.zgrid.activecol(), taglencol);
  screenroad::type(screen, "152");
  // Leaving the line warns at once; the scan below finds it again.
  dialogs->expectmsgbox("Warning: Size is empty!");
  press(Qt::Key_Up);
  ASSERT_EQ(dg.linearray[static_cast<std::size_t>(sizeless)].qty, 4) << dialogs->transcripttext();
  ASSERT_EQ(dg.linearray[static_cast<std::size_t>(sizeless)].taglen, 152) << dialogs->transcripttext();
  ASSERT_TRUE(core::isblanktext(dg.linearray[static_cast<std::size_t>(sizeless)].szgr))
      << "[" << dg.linearray[static_cast<std::size_t>(sizeless)].szgr << "] " << dialogs->transcripttext();

  dialogs->allowunscripted();
  const std::size_t before = dialogs->transcript().size();
  Errorandadjustmentscansub();
  std::string scanned;
  for (std::size_t k = before; k < dialogs->transcript().size(); ++k) scanned += dialogs->transcript()[k] + "\n";
  EXPECT_NE(scanned.find("msgbox[Line " + std::to_string(sizeless) + " WARNING!]: Warning: Size is empty!"),
            std::string::npos)
      << scanned;
  EXPECT_NE(scanned.find(inmm), std::string::npos) << scanned;
  EXPECT_NE(scanned.find("msgbox[Error and Adjustment Scan]: All Lines Have been Scanned"), std::string::npos)
      << scanned;
  EXPECT_LT(scanned.find("Size is empty"), scanned.find("All Lines Have been Scanned")) << scanned;
  shot(screen, "scanned");
}

// A MESH whose clearance leaves no area generates nothing, and the status line says so; no
// empty line is left in its group.
TEST_F(metricroad, aMeshWithoutAreaGeneratesNothing) {
  ASSERT_FALSE(HasFailure());
  steps->then([&] {
    cell("1000");
    cell("1000");
    press(Qt::Key_Return);
    cell("600");
    cell("Y");
  });
  dialogs->expectinput("For MESH, sheets/rolls", "SW2.1");
  at(1, codecol);
  cell("MESH");
  QCoreApplication::processEvents();
  EXPECT_TRUE(steps->done());
  EXPECT_EQ(dg.linearray[1].dfinputs[4], 600);
  EXPECT_EQ(screen->statusBar()->currentMessage().toStdString(), "No lines generated for the MESH function on line 1.");
  for (int i = 2; i <= dg.n(); ++i) {
    EXPECT_EQ(dg.linearray[static_cast<std::size_t>(i)].qty, 0) << i;
    EXPECT_NE(dg.linearray[static_cast<std::size_t>(i)].functiongroup, dg.linearray[1].functiongroup) << i;
  }
}

}  // namespace

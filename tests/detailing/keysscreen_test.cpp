// A detailer types a bar list with the keyboard alone through the Qt grid, offscreen: Enter to
// the next cell, Insert and Delete of lines, PgDn and PgUp, F12 for the popup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdlib>
#include <string>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "detailing/screenroad.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

using screenroad::cell;
using screenroad::press;
using screenroad::type;


TEST(keysscreen, typeabarlistwiththekeyboard) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  {
    auto* screen = screenroad::openemptyrelease(dialogs, "78", "78-A");
    ASSERT_FALSE(HasFailure());
    zactivaterowcol(1, 15);
    screen->refreshfromstate();
    QCoreApplication::processEvents();

    // Thirty lines: quantity, size, and the tag length; Down then goes to the next line.
    for (int i = 1; i <= 30; ++i) {
      ASSERT_EQ(indexofgridrow(dg.zgrid.activerow()), i);
      for (int n = 0; n < 6 && dg.zgrid.activecol() < 15; ++n) press(screen, Qt::Key_Return);  // Code to Qty
      ASSERT_EQ(dg.zgrid.activecol(), 15) << "line " << i;
      cell(screen, std::to_string(i));
      cell(screen, "5");
      for (int n = 0; n < 6 && dg.zgrid.activecol() < 18; ++n) press(screen, Qt::Key_Return);
      type(screen, "10");
      press(screen, Qt::Key_Down);
    }
    EXPECT_GE(dg.n(), 30);
    EXPECT_EQ(dg.linearray[1].qty, 1);
    EXPECT_EQ(core::trimvariant(dg.linearray[7].szgr), "5");
    EXPECT_EQ(dg.linearray[30].qty, 30);
    EXPECT_EQ(dg.linearray[30].taglen, 480);

    // PgUp pages back, PgDn forward.
    const int top = dg.vsbCurrenttopindex.value;
    press(screen, Qt::Key_PageUp);
    EXPECT_EQ(dg.vsbCurrenttopindex.value, std::max(1, top - dg.rowsperpage));
    press(screen, Qt::Key_PageDown);
    EXPECT_EQ(dg.vsbCurrenttopindex.value, top);

    // Insert an empty line before line 27 in the Lin column, then delete it again.
    press(screen, Qt::Key_PageUp);
    press(screen, Qt::Key_PageDown);
    zactivateindex(27, 9);
    screen->refreshfromstate();
    const int before = dg.n();
    press(screen, Qt::Key_Insert);
    EXPECT_EQ(dg.n(), before + 1);
    EXPECT_EQ(dg.linearray[27].qty, 0);
    EXPECT_EQ(dg.linearray[28].qty, 27);
    dialogs->expectmsgbox("Are you SURE", platform::resyes);
    press(screen, Qt::Key_Delete);
    EXPECT_EQ(dg.n(), before);
    EXPECT_EQ(dg.linearray[27].qty, 27);

    // F12: the popup layout and back.
    press(screen, Qt::Key_F12);
    EXPECT_TRUE(dg.popupmode);
    press(screen, Qt::Key_F12);
    EXPECT_FALSE(dg.popupmode);
    press(screen, Qt::Key_Home);
    press(screen, Qt::Key_Home);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    const std::string shot = platform::hostpath("C:\\keysscreen.png");
    EXPECT_TRUE(screen->grab().save(QString::fromStdString(shot)));
    if (const char* keep = std::getenv("TRILK_KEYS_SCREENSHOT")) screen->grab().save(keep);
    EXPECT_TRUE(formqueryunload());
    delete screen;
  }
  releaseinstance();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// Right from the Note of a bent line: the cell highlighted, the prompt and the cell that takes
// the keys are the bend's first dimension, one and the same.
TEST(keysscreen, rightfromthenoteofabentlineisonecell) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  {
    auto* screen = screenroad::openemptyrelease(dialogs, "79", "79-A");
    ASSERT_FALSE(HasFailure());
    auto& l = dg.linearray[1];
    l.qty = 2;
    l.szgr = core::padright("5", 12);
    l.typ = core::padright("17", 3);
    showgridpageofindex(1);
    zactivaterowcol(1, 23);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    press(screen, Qt::Key_Right);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const int col = dg.zgrid.activecol();
    EXPECT_EQ(col, 26) << "the first dimension of a 17 is B";
    auto* view = screen->gridview();
    EXPECT_EQ(view->currentIndex().column() + 1, col) << "the cell shown current";
    EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(0, col - 1))) << "the cell highlighted";
    EXPECT_EQ(dg.FieldPrompt, dg.fieldprompts[static_cast<std::size_t>(col)]) << "the prompt";
    type(screen, "12");
    press(screen, Qt::Key_Return);
    EXPECT_EQ(dg.linearray[1].dim[2], 12 * 48) << "B took the keys";
    EXPECT_EQ(dg.linearray[1].dim[1], 0);
    EXPECT_TRUE(formqueryunload());
    delete screen;
  }
  releaseinstance();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

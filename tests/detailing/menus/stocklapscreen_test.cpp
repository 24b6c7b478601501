// The stock and lap file screen reached from the setup menu: a length of set 2 edited, the set
// activated (remembered, written as the default file, loaded), a split that then cuts by the
// new stock length; a job's own file made and deleted; unsaved edits offered on closing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/stocklapscreen.h"
#include "detailing/ui/frmStocklap.h"
#include "functions/runs/stocksplit.h"
#include "materials/sizelookups.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "store/records.h"
#include "store/stocklap.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using detailing::stocklapscreen;
using detailing::ui::frmStocklap;

// Works the stock and lap screen against real files on a temporary drive, partly through the
// form's buttons and partly through its model alone. Edits go into the grid, from there into the
// three sets and, once saved or activated, into files that the tests read back. Lengths are whole
// numbers with 48 units to the foot, which `feet` converts to. The sets and the active table live
// in the global `store::stg`, so a check of what was written must read the file again first. Each
// message box is scripted ahead in the order it will appear.
constexpr std::int32_t feet(int f) { return f * 48; }

class stocklapscreentest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    testsupport::qtapp();
    detailing::resetmenuhooks();
    detailing::ui::installstocklapscreen();
    // -1 stands for true in these flags.
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    // The default file every set starts from: #5 stock 60 feet, lap 2 feet.
    store::stg.stocklaptable = {};
    // A row holds the stock length at index 1 and the lap at index 2; here 60 feet is 2880 and 2
    // feet is 96. Row 4 is #5.
    store::stg.stocklaptable[4] = {0, feet(60), feet(2)};
    // Row 15 is the 15 mm size, whose lengths are plain millimetres and show as "12000" rather
    // than feet and inches.
    store::stg.stocklaptable[15] = {0, 12000, 600};
    // Written only after the table is filled, since the file takes its rows from it.
    ASSERT_TRUE(store::writestocklapfile(""));
  }
  void TearDown() override {
    // Replaces the scripted lambda, which refers to a callback that lives only as long as the call
    // to `opened`.
    detailing::ui::showstocklapform = [](frmStocklap& f) { f.exec(); };
    detailing::resetmenuhooks();
    // Fails the test if a scripted message box never appeared.
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // The setup menu's button, the screen worked by the script while it is shown.
  void opened(const std::function<void(frmStocklap&)>& user) {
    detailing::ui::showstocklapform = [&](frmStocklap& f) {
      f.show();
      QCoreApplication::processEvents();
      user(f);
      // Closing with unsaved edits raises a question, so a script must save its edits or expect
      // that box.
      f.reject();
    };
    detailing::setupmenuclick("cmdStocklap");
  }
  static void click(frmStocklap& f, const char* name) {
    // Looked up by the common base class, so both the radio buttons and the push buttons can be
    // found.
    auto* b = f.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
    QCoreApplication::processEvents();
  }
};

TEST_F(stocklapscreentest, editASetActivateItAndASplitUsesTheNewStockLength) {
  dialogs->expectmsgbox("Set 2 is now the active Stock and Lap set.");
  opened([&](frmStocklap& f) {
    auto& g = f.model().grid;
    EXPECT_EQ(g.celltext(4, stocklapscreen::colsize), "#5");
    EXPECT_EQ(g.celltext(15, stocklapscreen::colsize), "15 mm");
    EXPECT_EQ(g.celltext(4, stocklapscreen::colstock), "60-00");
    EXPECT_EQ(g.celltext(15, stocklapscreen::colstock), "12000");
    click(f, "optSet2");
    EXPECT_EQ(f.model().shownset(), 2);
    ASSERT_TRUE(g.usertyped(4, stocklapscreen::colstock, "40-00"));
    EXPECT_EQ(g.celltext(4, stocklapscreen::colstock), "40-00");
    EXPECT_FALSE(g.usertyped(4, stocklapscreen::colsize, "#6"));  // the size column is fixed
    EXPECT_NE(f.windowTitle().toStdString().find("Set 2"), std::string::npos);
    click(f, "cmdActivate");
    EXPECT_EQ(f.model().activeset(), 2);
    if (const char* keep = std::getenv("TRILK_SCREENSHOT_STOCKLAP")) f.grab().save(keep);  // to look at
  });
  std::string last;
  settings::laststklapget(last);
  EXPECT_EQ(core::trimvariant(last), "2");
  std::vector<std::string> three;
  ASSERT_TRUE(platform::readlines(settings::gs.systemfolder + "Stockla3.TXT", three));
  // Three sets of 42 lines each make 126, so the same entry of the next set lies 42 lines further
  // on.
  ASSERT_EQ(three.size(), 126u);
  EXPECT_EQ(core::trimvariant(three[6]), "60-00");       // set 1, #5 stock, as it was
  EXPECT_EQ(core::trimvariant(three[42 + 6]), "40-00");  // set 2, #5 stock, edited

  // The active table now cuts a 100-foot #5 run into 40-foot bars.
  store::barline line;
  line.szgr = core::padright("5", 12);
  std::int32_t lap = 0, stock = 0;
  core::stockandlapforline(line, lap, stock);
  EXPECT_EQ(stock, feet(40));
  EXPECT_EQ(lap, feet(2));
  // Two 40-foot bars and a 24-foot short make 104 feet, less two laps of 2 feet gives 100. With
  // the old 60-foot stock one full bar and a 42-foot short would do, so the count of 2 proves the
  // new length is used.
  const functions::stocksplit s = functions::computestocksplit(feet(100), stock, lap, 0, 0);
  EXPECT_EQ(s.full, 2);
  EXPECT_EQ(s.shorts, 1);

  // Opened again, the active set is shown first and is what Stocklap.TXT holds.
  opened([&](frmStocklap& f) {
    EXPECT_EQ(f.model().shownset(), 2);
    EXPECT_EQ(f.model().grid.celltext(4, stocklapscreen::colstock), "40-00");
  });
}

TEST_F(stocklapscreentest, aJobsOwnFileIsMadeFromTheSetShownAndDeletedAfterAQuestion) {
  dialogs->expectmsgbox("Stock and Lap File created for Job 70 from Set 1.")
      .expectmsgbox("Delete the Stock and Lap File of Job 70?", platform::resno)
      .expectmsgbox("Delete the Stock and Lap File of Job 70?", platform::resyes)
      .expectmsgbox("Enter a Company Number from 1 to 32767.")
      .expectmsgbox("Stock and Lap File created for Company 3 from Set 1.");
  stocklapscreen m;
  m.load();
  const std::string path = store::stocklapfilepath("70");
  // The blanks around the number are dropped: the file made is the one for job "70".
  ASSERT_TRUE(m.createjobfile(" 70 "));
  ASSERT_TRUE(platform::fileexists(path));
  // Loads the job's own file into the active table, so the next check sees its contents.
  store::loadstocklaptable(0, "70");
  EXPECT_EQ(store::stg.stocklaptable[4][1], feet(60));
  // Answering No returns false and leaves the file in place; the second call is answered Yes.
  EXPECT_FALSE(m.deletejobfile("70"));
  EXPECT_TRUE(platform::fileexists(path));
  EXPECT_TRUE(m.deletejobfile("70"));
  EXPECT_FALSE(platform::fileexists(path));
  // The company number becomes part of the file name, so text that is not a plain number is
  // refused with the range message.
  EXPECT_FALSE(m.createcompanyfile("..\\3"));
  EXPECT_TRUE(m.createcompanyfile("3"));
  EXPECT_TRUE(platform::fileexists(settings::gs.systemfolder + "Stocklap.c3"));
}

TEST_F(stocklapscreentest, closingWithUnsavedEditsAsksAndCancelKeepsTheScreenOpen) {
  dialogs->expectmsgbox("Save the changes to the three Stock and Lap sets?", platform::rescancel)
      .expectmsgbox("Save the changes to the three Stock and Lap sets?", platform::resyes);
  frmStocklap f;
  ASSERT_TRUE(f.model().grid.usertyped(4, stocklapscreen::collap, "2-06"));
  f.show();
  // The first close is answered Cancel and the form stays up with its edit; the second is answered
  // Yes, which saves and then closes.
  f.reject();
  EXPECT_TRUE(f.isVisible());
  f.reject();
  EXPECT_FALSE(f.isVisible());
  store::readstocklapsets();
  // 2-06 is two feet and six inches: 96 + 24 = 120 units, in set 1, row 4, lap.
  EXPECT_EQ(store::stg.stocklapsets[1][4][2], 2 * 48 + 24);
}

TEST_F(stocklapscreentest, aSaveAfterAnotherWorkstationsKeepsTheirRowsAndNamesTheEditNotWritten) {
  dialogs->expectmsgbox("Another workstation saved the Stock and Lap sets after this screen read them. Its rows are "
                        "kept, and these changes of this screen were not written:\r\n\r\nSet 2, #5\r\n");
  stocklapscreen m;
  m.load();
  ASSERT_TRUE(m.grid.usertyped(4, stocklapscreen::colstock, "40-00"));
  m.showset(2);
  ASSERT_TRUE(m.grid.usertyped(4, stocklapscreen::colstock, "40-00"));
  // The other workstation saved set 2's #5 otherwise and set 3's #6 meanwhile.
  const store::stocklapsetlist mine = store::stg.stocklapsets;
  store::readstocklapsets();
  store::stg.stocklapsets[2][4][1] = feet(30);
  store::stg.stocklapsets[3][5][2] = feet(5);
  ASSERT_TRUE(store::writestocklapsets());
  store::stg.stocklapsets = mine;

  // The save succeeds even though one edit is given up: the clash on set 2's #5 is reported in the
  // message box, not by the return value.
  ASSERT_TRUE(m.savesets());
  EXPECT_FALSE(m.changed());
  EXPECT_EQ(m.grid.celltext(4, stocklapscreen::colstock), "30-00");  // theirs, shown
  store::readstocklapsets();
  // The three outcomes of the merge: an edit made only here is written (40 feet), a row changed by
  // both keeps the other's value (30 feet), and a row changed only there survives (5 feet).
  EXPECT_EQ(store::stg.stocklapsets[1][4][1], feet(40));
  EXPECT_EQ(store::stg.stocklapsets[2][4][1], feet(30));
  EXPECT_EQ(store::stg.stocklapsets[3][5][2], feet(5));
}

}  // namespace

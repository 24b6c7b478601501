// A function line typed through the Qt screen, offscreen: a code in the Code column opens the
// function grid over the main grid, the detailer types its inputs with the keyboard and the
// confirmation puts the generated lines after the line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>

#include "core/basic.h"
#include "core/text.h"
#include "data/storestate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/linehooks_standin.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "functions/inputs/inputslots.h"
#include "materials/materials.h"
#include "platform/qt/qtgrid.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "detailing/screenroad.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/tempdrive.h"

using namespace detailing;
namespace in = functions::inputs;

namespace {

void press(int qtkey, const QString& text = {}) {
  QWidget* to = QApplication::focusWidget();
  ASSERT_NE(to, nullptr);
  QKeyEvent down(QEvent::KeyPress, qtkey, Qt::NoModifier, text);
  QApplication::sendEvent(to, &down);
  QKeyEvent up(QEvent::KeyRelease, qtkey, Qt::NoModifier, text);
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : to, &up);
  QCoreApplication::processEvents();
}

void type(const std::string& text) {
  for (char c : text) press(QChar(c).toUpper().unicode(), QString(QChar(c)));
}

void cell(const std::string& text) {
  type(text);
  press(Qt::Key_Return);
}

// Opens release 78-A, a new list of one empty line, on a shown screen.
CADfrmBarlst* openscreen(testsupport::scripteddialogs& dialogs) {
  return screenroad::openemptyrelease(dialogs, "78", "78-A");
}

TEST(functiongridview, aLineFunctionTypedThroughTheFunctionGrid) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  auto* screen = openscreen(dialogs);
  detailingtest::linesasgenerated();
  ASSERT_NE(screen->functionview(), nullptr);
  auto* fgrid = screen->functionview()->grid();

  // Each pass of the grid's wait runs the screen's pump, then the detailer's next step; with
  // the steps done the grid must have been left, so a wait that goes on is a fault.
  std::deque<std::function<void()>> steps;
  int idle = 0;
  testsupport::kept<functiongridhookset> waits{functiongridhooks};
  const auto pump = functiongridhooks.waitpass;
  functiongridhooks.waitpass = [&] {
    pump();
    if (!steps.empty()) {
      auto step = steps.front();
      steps.pop_front();
      step();
    } else if (++idle > 200) {
      ADD_FAILURE() << "the function grid was not left";
      fcg.tfzgridfcndone = -1;
    }
  };

  steps.push_back([&] {
    // The grid stands over the screen with the LINE questions and has the keyboard.
    EXPECT_TRUE(fgrid->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), fgrid);
    ASSERT_EQ(fcg.zgridfcn.maxcols(), in::line::questions);
    EXPECT_EQ(fgrid->model()->headerData(in::line::questions - 1, Qt::Horizontal).toString(), "Act Y/N");
    EXPECT_TRUE(fgrid->horizontalHeader()->isVisible());
    EXPECT_EQ(fcg.zgridfcn.activecol(), 1);
    cell("40-00");  // length
    cell("10-00");  // span
    cell("1-00");   // spacing
    cell("40-00");  // stock
    // Right and Left go through the grid as well: past the lap and back onto it.
    press(Qt::Key_Right);
    EXPECT_EQ(fcg.zgridfcn.activecol(), in::line::lap + 1);
    press(Qt::Key_Left);
    EXPECT_EQ(fcg.zgridfcn.activecol(), in::line::lap);
    while (fcg.zgridfcn.activecol() < in::line::questions) press(Qt::Key_Return);
    cell("Y");
  });

  zactivaterowcol(1, 11);  // the Code column
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  dialogs->expectinput("Size/Grade needs to be entered now", "5");
  cell("l");

  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(core::trimvariant(dg.linearray[1].code), "LINE");
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::length], 1920);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::span], 480);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::spacing], 48);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::stock], 1920);
  // The generated lines follow the function line, and the main grid has the keyboard again.
  ASSERT_GE(dg.n(), 2);
  EXPECT_NE(dg.linearray[1].functiongroup, 0);
  EXPECT_EQ(dg.linearray[2].functiongroup, dg.linearray[1].functiongroup);
  EXPECT_GT(dg.linearray[2].qty, 0);
  EXPECT_FALSE(fgrid->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), screen->gridview());
  // The running total counts the generated lines as soon as they are there.
  QCoreApplication::processEvents();
  auto* total = screen->findChild<QLineEdit*>("txtTotalweight");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text().toStdString(), releaseweighttext(dg.linearray));
  EXPECT_NE(core::trimvariant(total->text().toStdString()), "0 lbs");

  // Escape leaves the grid without computing: the stored answers are read back, nothing more.
  const int lines = dg.n();
  steps.push_back([&] {
    EXPECT_TRUE(fgrid->isVisible());
    cell("20-00");
    press(Qt::Key_Escape);
  });
  idle = 0;
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::length], 960);
  EXPECT_EQ(dg.n(), lines);
  EXPECT_FALSE(fgrid->isVisible());

  EXPECT_TRUE(formqueryunload());
  delete screen;
  releaseinstance();
  detailingtest::linehooksback();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

namespace {

// The view lends the waits its window's pass while it lives and takes it back when it goes,
// without touching the wait seam a test or the program filled.
TEST(functiongridviewlife, theWindowsPassGoesWithTheView) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  const std::type_info& seam = functiongridhooks.waitpass.target_type();
  {
    QWidget form;
    functiongridview view(&form);
    EXPECT_TRUE(fcg.windowwaitpass);
    EXPECT_EQ(functiongridhooks.waitpass.target_type(), seam);
  }
  EXPECT_FALSE(fcg.windowwaitpass);
  fcg.tfzgridfcndone = 0;
  functiongridhooks.waitpass();
  EXPECT_NE(fcg.tfzgridfcndone, 0) << "without a window the wait ends at once";
}

}  // namespace

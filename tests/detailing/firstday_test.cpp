// The detailer's first day on the detailing screen, offscreen, with the keys and clicks a person
// gives: a function line left and come back to through the main grid, the standard-hook dash in
// the hook cells, the function grid's Enter, prompts and Act answer, and Save's word on the
// screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QWheelEvent>

#include <cstdlib>
#include <deque>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "bending/types/bendletters.h"
#include "bending/types/hooklengths.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "units/lengths.h"
#include "data/storestate.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/linehooks_standin.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "detailing/ui/menuforms.h"
#include "functions/inputs/inputslots.h"
#include "platform/qt/qtgrid.h"
#include "printing/helpers.h"
#include "printing/ui/frmViewfile.h"
#include "printing/ui/generatedlinesviewer.h"
#include "detailing/screenroad.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

void clickcell(QAbstractItemView* view, int row, int col) {
  const QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
  ASSERT_TRUE(r.isValid()) << "cell " << row << "," << col << " is not shown";
  const QPointF at = r.center();
  // A person's click gives the clicked view the focus before the press reaches it.
  if (view->focusPolicy() & Qt::ClickFocus) view->setFocus(Qt::MouseFocusReason);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &release);
  QCoreApplication::processEvents();
}

// A commit whose handlers run a nested dialogue that closes and deletes the very editor being
// committed (the detailer clicked elsewhere meanwhile): the grid hands the text in and touches
// the editor no more.
TEST(firstdaygrid, anEditorDeletedDuringItsOwnCommitIsLeftAlone) {
  testsupport::qtapp();
  platform::gridmodel model;
  model.setmaxrows(3);
  model.setmaxcols(2);
  platform::qt::qtgrid view(nullptr, &model);
  view.resize(300, 200);
  view.show();
  QCoreApplication::processEvents();
  const QModelIndex cell = view.model()->index(0, 0);
  view.setCurrentIndex(cell);
  view.edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  editor->setText("LINE");
  editor->setModified(true);
  QPointer<QLineEdit> alive(editor);
  int edits = 0;
  model.edited = [&](int, int) {
    ++edits;
    // The nested dialogue: a click on another cell closes the editor, whose deferred deletion
    // the dialogue's event passes carry out.
    view.setCurrentIndex(view.model()->index(2, 1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the editor should be gone inside the dialogue";
  };
  QMetaObject::invokeMethod(&view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(&view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(model.celltext(1, 1), "LINE");
  model.edited = nullptr;
}

class firstday : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    screen = screenroad::openemptyrelease(dialogs, "64", "64-A");
    printing::installgeneratedlinesviewer();
    detailingtest::linesasgenerated();
    // Each pass of a wait runs the screen's own pass (its events, deferred deletes included),
    // then the detailer's next step.
    pump = functiongridhooks.waitpass;
    functiongridhooks.waitpass = [this] {
      pump();
      if (!steps.empty()) {
        auto step = steps.front();
        steps.pop_front();
        step();
      } else if (++idle > 300) {
        ADD_FAILURE() << "the wait was not ended";
        fcg.tfzgridfcndone = -1;
        fcg.functionlistleft = -1;
      }
    };
  }
  void TearDown() override {
    functiongridhooks.waitpass = pump;
    detailingtest::linehooksback();
    printing::showviewer = [](QDialog& d) { d.exec(); };
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(formqueryunload());
      }
      delete screen;
    }
    releaseinstance();
    resetleavinghooks();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  void press(int key, const QString& text = {}) { screenroad::press(screen, key, text); }
  void type(const std::string& text) { screenroad::type(screen, text); }
  platform::qt::qtgrid* main() { return screen->gridview(); }
  platform::qt::qtgrid* fgrid() { return screen->functionview()->grid(); }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  CADfrmBarlst* screen = nullptr;
  std::function<void()> pump;
  std::deque<std::function<void()>> steps;
  int idle = 0;
};

// LINE typed in Code, three of its inputs with Tab (an editor is open in the fourth), a click
// on another line, back on the LINE line, F9 and Enter, then "Act Y/N" clicked, Y and Enter.
// The click leaves the function grid as any leave does (the answers are kept), so no grid is
// left waiting under the main grid's finished typing; the screen lives through it all.
TEST_F(firstday, aFunctionLineLeftByAClickAndComeBackToWithF9) {
  namespace in = functions::inputs;
  dg.linearray.resize(4);
  for (int i = 2; i <= 3; ++i) dg.linearray[static_cast<std::size_t>(i)].line = i;
  showgridpageofindex(1);
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  steps.push_back([&] {
    ASSERT_TRUE(fgrid()->isVisible());
    type("40-00");
    press(Qt::Key_Tab);
    type("10-00");
    press(Qt::Key_Tab);
    type("1-00");
    press(Qt::Key_Tab);
    ASSERT_TRUE(fgrid()->isAncestorOf(QApplication::focusWidget())) << "an editor of the function grid has the keyboard";
    clickcell(main(), 3, 11);
    EXPECT_TRUE(fcg.tfzgridfcndone) << "the click on another line did not leave the function grid";
  });
  dialogs->expectinput("Size/Grade needs to be entered now", "5");
  type("LINE");
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(fgrid()->isVisible());
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::length], 1920);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::span], 480);
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::spacing], 48);

  clickcell(main(), 1, 11);
  bool shown = false;
  printing::showviewer = [&](QDialog& d) {
    shown = true;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&d, &enter);
  };
  press(Qt::Key_F9);
  EXPECT_TRUE(shown) << "F9 on the LINE line lists its lines";
  EXPECT_FALSE(fgrid()->isVisible());

  // Enter on the line's Code cell brings the grid back: a click on "Act Y/N", Y and Enter
  // compute its lines, and the drawing is asked to redo the function line's callout.
  std::vector<std::int32_t> redone;
  leavinghooks.leavinglineredocalloutmaybe = [&redone](int) {
    redone.push_back(dg.pendingcallno);
    dg.editedcallno = dg.pendingcallno = 0;
  };
  steps.push_back([&] {
    ASSERT_TRUE(fgrid()->isVisible());
    clickcell(fgrid(), 1, in::line::questions);
    EXPECT_EQ(fcg.zgridfcn.activecol(), in::line::questions);
    type("Y");
    press(Qt::Key_Return);
  });
  idle = 0;
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(fgrid()->isVisible());
  ASSERT_GE(dg.n(), 2);
  EXPECT_NE(dg.linearray[1].functiongroup, 0);
  EXPECT_EQ(dg.linearray[2].functiongroup, dg.linearray[1].functiongroup);
  EXPECT_TRUE(screen->isVisible());
  ASSERT_FALSE(redone.empty());
  EXPECT_NE(redone.front(), 0);
  EXPECT_EQ(dg.pendingcallno, 0);
}

// A dash in a hook cell brings in the standard hook of the bend type and bar size, for every
// hook letter a type uses (A, G, J, H), with the preference for automatic hooks left off as on
// a new drive.
TEST_F(firstday, aDashInAHookCellBringsInTheStandardHook) {
  const std::string letters = "ABCDEFGJOHKR";
  struct hookcase {
    const char* type;
    char letter;
  };
  const hookcase cases[] = {{"T1", 'A'}, {"T1", 'G'}, {"S1", 'A'}, {"S1", 'G'}, {"S2", 'J'},
                            {"S6", 'H'}, {"T2", 'H'},  {"1", 'A'},  {"3", 'G'},  {"S3", 'J'}};
  int tried = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.letter);
    const std::string used = bending::bendtypeletters(c.type);
    if (used.find(c.letter) == std::string::npos) continue;
    const int slot = static_cast<int>(letters.find(c.letter)) + 1;
    const std::int16_t standard = bending::hooklength(static_cast<std::int16_t>(slot), c.type, 5, false);
    if (standard == 0) continue;
    ++tried;
    store::barline l;
    l.line = 1;
    l.qty = 4;
    l.szgr = core::padright("5", 12);
    l.typ = core::padright(c.type, 3);
    // Every other letter of the type has its length, so no dimension is missing afterwards.
    for (std::size_t k = 1; k <= 12; ++k)
      if (used.find(letters[k - 1]) != std::string::npos && static_cast<int>(k) != slot) l.dim[k] = 96;
    dg.linearray.assign(2, store::barline{});
    dg.linearray[1] = l;
    showgridpageofindex(1);
    zactivaterowcol(1, 24 + slot);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    dialogs->allowunscripted();
    type("-");
    press(Qt::Key_Return);
    dialogs->allowunscripted(false);
    EXPECT_EQ(dg.linearray[1].dim[static_cast<std::size_t>(slot)], standard);
    EXPECT_EQ(core::trimvariant(dg.zgrid.celltext(1, 24 + slot)), core::trimvariant(core::formatlength(standard)));
  }
  EXPECT_GE(tried, 6);
  // A type whose A is no hook (the T3 tie) keeps A empty on a dash.
  store::barline t3;
  t3.line = 1;
  t3.qty = 4;
  t3.szgr = core::padright("5", 12);
  t3.typ = core::padright("T3", 3);
  dg.linearray.assign(2, store::barline{});
  dg.linearray[1] = t3;
  showgridpageofindex(1);
  zactivaterowcol(1, 25);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  dialogs->allowunscripted();
  type("-");
  press(Qt::Key_Return);
  dialogs->allowunscripted(false);
  EXPECT_EQ(dg.linearray[1].dim[1], 0);
}

// The function grid answers like the main grid: Enter walks its cells, the prompt line says
// what each cell asks for, and a line left without Y in "Act Y/N" says why nothing came of it.
TEST_F(firstday, theFunctionGridPromptsWalksWithEnterAndSaysWhyNothingWasGenerated) {
  namespace in = functions::inputs;
  auto* prompt = screen->findChild<QLabel*>("FieldPrompt");
  ASSERT_NE(prompt, nullptr);
  std::vector<std::string> prompts;
  steps.push_back([&] {
    ASSERT_TRUE(fgrid()->isVisible());
    for (int q = 1; q < in::line::questions; ++q) {
      EXPECT_EQ(fcg.zgridfcn.activecol(), q);
      prompts.push_back(prompt->text().toStdString());
      if (q == 1) type("40-00");
      if (q == 2) type("10-00");
      press(Qt::Key_Return);
    }
    EXPECT_EQ(fcg.zgridfcn.activecol(), in::line::questions);
    prompts.push_back(prompt->text().toStdString());
    press(Qt::Key_Return);  // "Act Y/N" left empty
  });
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  const std::string mainprompt = prompt->text().toStdString();
  dialogs->expectinput("Size/Grade needs to be entered now", "5");
  type("LINE");
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(prompts.size(), static_cast<std::size_t>(in::line::questions));
  EXPECT_EQ(prompts[0].rfind("LINE 1 of 13: Length - Enter a length ( Imperial Lengths)", 0), 0u) << prompts[0];
  EXPECT_NE(prompts[6].find("Hook #1"), std::string::npos) << prompts[6];
  EXPECT_NE(prompts[5].find("whole number"), std::string::npos) << prompts[5];
  EXPECT_EQ(prompts.back().rfind("Act Y/N: type Y", 0), 0u) << prompts.back();
  // The answers are kept, nothing is generated, and the status line says why.
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::length], 1920);
  EXPECT_EQ(dg.n(), 1);
  EXPECT_EQ(screen->statusBar()->currentMessage().toStdString(),
            "No lines generated for the LINE function on line 1: \"Act Y/N\" was not answered Y. Its answers are kept.");
  EXPECT_NE(prompt->text().toStdString().rfind("LINE ", 0), 0u) << "the function prompt stayed after the grid closed";
}

// A notch of the mouse wheel over the grid scrolls the list under the cursor: the cell the
// detailer stands on, line 31's Qty, stays current with its prompt, three rows further down.
TEST_F(firstday, theWheelScrollsTheListAndLeavesTheCursorOnItsLine) {
  int count = 40;
  resetarraytotallines(count);
  for (int i = 1; i <= 40; ++i) {
    dg.linearray[static_cast<std::size_t>(i)].qty = i;
    dg.linearray[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
    dg.linearray[static_cast<std::size_t>(i)].taglen = 480;
  }
  renumberlines();
  dg.vsbCurrenttopindex.setvalue(20);
  zactivaterowcol(gridrowofindex(31), 15);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  auto* prompt = screen->findChild<QLabel*>("FieldPrompt");
  ASSERT_NE(prompt, nullptr);
  const QString said = prompt->text();
  const int row = dg.zgrid.activerow();
  ASSERT_EQ(indexofgridrow(row), 31);
  const QPointF at = main()->viewport()->rect().center();
  QWheelEvent up(at, main()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(main()->viewport(), &up);
  QCoreApplication::processEvents();
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 17);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 31);
  EXPECT_EQ(dg.zgrid.activerow(), row + 3);
  EXPECT_EQ(main()->currentIndex().row(), row + 2);
  EXPECT_EQ(main()->currentIndex().column(), 14);
  EXPECT_EQ(prompt->text(), said);
  EXPECT_EQ(dg.linearray[31].qty, 31);
}

// Save says so on the screen's status line, with the time, and the button rows stay where the
// detailer's pointer is; a list open to view only is not said to be saved. TRILK_SCREENSHOTS=
// <folder> keeps a picture of the screen after the save.
TEST_F(firstday, saveSaysSavedWithTheTime) {
  dg.linearray[1].qty = 3;
  dg.linearray[1].szgr = core::padright("4", 12);
  screen->resize(1366, 740);
  QCoreApplication::processEvents();
  auto* save = screen->findChild<QPushButton*>("cmdSavefile");
  auto* release = screen->findChild<QPushButton*>("cmdRelease");
  ASSERT_NE(save, nullptr);
  ASSERT_NE(release, nullptr);
  const QPoint before = release->mapTo(screen, QPoint(0, 0));
  save->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(release->mapTo(screen, QPoint(0, 0)), before);
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) screen->grab().save(QString(keep) + "/detailing-saved.png");
  const QString said = screen->statusBar()->currentMessage();
  EXPECT_TRUE(said.startsWith("Saved ")) << said.toStdString();
  EXPECT_TRUE(said.contains(QRegularExpression(" at \\d\\d:\\d\\d:\\d\\d$"))) << said.toStdString();
  settings::gs.isviewonly = -1;
  save->click();
  EXPECT_TRUE(screen->statusBar()->currentMessage().startsWith("Not saved: ")) << screen->statusBar()->currentMessage().toStdString();
  settings::gs.isviewonly = 0;
}

// Nothing is cut at the default font: with the longest prompt (the A dimension's) the weight
// and line boxes keep their texts whole, the F12 popup is a strip of its rows with no empty
// space under them, and the setup menu shows every button whole. TRILK_SHOTS=<folder> keeps a
// picture of each.
TEST_F(firstday, theScreenItsPopupAndTheSetupMenuCutNothing) {
  const char* folder = std::getenv("TRILK_SHOTS");
  auto shot = [&](QWidget* w, const char* name) {
    if (folder && *folder) w->grab().save(QString(folder) + "/" + name + ".png");
  };
  dg.linearray[1].qty = 12;
  dg.linearray[1].szgr = core::padright("5", 12);
  dg.linearray[1].typ = core::padright("17", 3);
  dg.linearray[1].taglen = 960;
  showgridpageofindex(1);
  screen->resize(1366, 740);
  zactivaterowcol(1, 25);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  auto* prompt = screen->findChild<QLabel*>("FieldPrompt");
  ASSERT_NE(prompt, nullptr);
  EXPECT_NE(prompt->text().indexOf("For a std hook, type - (minus)"), -1) << prompt->text().toStdString();
  // The whole prompt is shown: on its own row, wrapped when it is longer than the row.
  const QRect needed = prompt->fontMetrics().boundingRect(QRect(0, 0, prompt->width(), 1000), Qt::TextWordWrap, prompt->text());
  EXPECT_LE(needed.height(), prompt->height());
  for (const char* name : {"txtTotalweight", "txtWhichline"}) {
    auto* box = screen->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->text()) + 8) << name << ": " << box->text().toStdString();
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("99999 lines")) << name;
  }
  EXPECT_LE(screen->frameGeometry().height(), 768);
  shot(screen, "detailing-longprompt");

  // F12: the popup strip, as high as its rows.
  press(Qt::Key_F12);
  QCoreApplication::processEvents();
  ASSERT_TRUE(dg.popupmode);
  auto* g = main();
  int rows = 0;
  for (int r = 0; r < g->model()->rowCount(); ++r) rows += g->rowHeight(r);
  EXPECT_EQ(g->model()->rowCount(), dg.rowsperpage);
  EXPECT_LE(g->height(), g->horizontalHeader()->height() + rows + 2 * g->frameWidth() +
                             g->horizontalScrollBar()->sizeHint().height());
  EXPECT_LE(screen->height(), g->height() + 60) << "empty space under the popup's rows";
  shot(screen, "detailing-popup");
  press(Qt::Key_F12);
  QCoreApplication::processEvents();
  EXPECT_FALSE(dg.popupmode);
  EXPECT_GT(screen->height(), 400) << "the main screen's size comes back";

  std::unique_ptr<QDialog> menu(makesetupmenuform(screen));
  menu->show();
  QCoreApplication::processEvents();
  for (auto* b : menu->findChildren<QPushButton*>()) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_TRUE(menu->rect().contains(b->geometry())) << b->text().toStdString() << " is cut";
  }
  shot(menu.get(), "setupmenu");
}

// The screen fits a 1366x768 display, and beside the drawing window (750 pixels wide) it still
// cuts nothing: the button rows wrap, every button and box is whole, inside the window, clear
// of the others and of the grid.
TEST_F(firstday, theScreenFitsASmallDisplayAndBesideTheDrawing) {
  const QSize least = screen->minimumSizeHint();
  EXPECT_LE(least.width(), 1366 - 750 - 16) << "no room beside the drawing window";
  EXPECT_LE(least.height(), 768 - 64);
  for (const QSize size : {QSize(1366, 700), QSize(1366 - 750 - 16, 700)}) {
    screen->resize(size);
    QCoreApplication::processEvents();
    SCOPED_TRACE(size.width());
    EXPECT_EQ(screen->size(), size);
    QWidget* central = screen->centralWidget();
    std::vector<QWidget*> shown;
    for (auto* w : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && (qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w))) shown.push_back(w);
    ASSERT_GE(shown.size(), 17u);
    if (const char* folder = std::getenv("TRILK_SHOTS"); folder && *folder)
      screen->grab().save(QString(folder) + QString("/detailing-%1.png").arg(size.width()));
    const QRect grid = main()->geometry();
    EXPECT_GE(grid.height(), 200);
    for (auto* w : shown) {
      const std::string name = w->objectName().toStdString();
      EXPECT_TRUE(central->rect().contains(w->geometry())) << name << " is cut";
      EXPECT_GE(w->width(), std::max(w->sizeHint().width(), w->minimumWidth())) << name;
      EXPECT_FALSE(w->geometry().intersects(grid)) << name << " covers the grid";
      for (auto* other : shown) {
        if (other == w) continue;
        EXPECT_FALSE(w->geometry().intersects(other->geometry())) << name << " and " << other->objectName().toStdString();
      }
    }
  }
}

}  // namespace

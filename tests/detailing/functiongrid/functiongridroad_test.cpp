// The function grid's road on the Qt screen, offscreen: a code that names no function opens the
// picker list, a click picks BEAM, the page-layout grid takes the answers with Y, and F9 lists
// the generated lines in the large text viewer beside the cursor row. Also how a pick ends on
// screen, where the row-layout grid stands over the main grid, and that the grid views close
// no editor twice. TRILK_SHOTS=<folder> keeps a picture of each window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTableWidget>

#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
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
#include "functions/engine/functioncodes.h"
#include "detailing/ui/functionlistview.h"
#include "functions/inputs/inputslots.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/qt/qtgrid.h"
#include "printing/helpers.h"
#include "printing/ui/frmViewfile.h"
#include "printing/ui/generatedlinesviewer.h"
#include "detailing/screenroad.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

void shot(QWidget* w, const char* name) {
  const char* folder = std::getenv("TRILK_SHOTS");
  if (folder && *folder) w->grab().save(QString(folder) + "/" + name + ".png");
}

// Qt's warnings while a test runs.
std::vector<std::string>* warnings = nullptr;
void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (warnings && type == QtWarningMsg) warnings->push_back(text.toStdString());
}

void click(QAbstractItemView* view, int row, Qt::MouseButton button = Qt::LeftButton) {
  const QRect r = view->visualRect(view->model()->index(row, 0));
  ASSERT_TRUE(r.isValid()) << "row " << row << " is not shown";
  const QPointF at = r.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &release);
  QCoreApplication::processEvents();
}

class functiongridroad : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    warnings = &seen;
    previous = qInstallMessageHandler(collect);
    screen = screenroad::openemptyrelease(dialogs, "78", "78-A");
    printing::installgeneratedlinesviewer();
    detailingtest::linesasgenerated();
    // Each pass of a wait runs the screen's pump, then the detailer's next step; a wait that
    // goes on once the steps are done is a fault.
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
    resetfunctiongridhooks();
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(formqueryunload());
      }
      delete screen;
    }
    releaseinstance();
    settings::gs.parmsline246 = 0;
    qInstallMessageHandler(previous);
    warnings = nullptr;
    for (const auto& w : seen) EXPECT_EQ(w.find("closeEditor"), std::string::npos) << w;
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

 public:
  functiongridview* view() { return screen->functionview(); }
  functionlistview* list() { return view()->list(); }
  void press(int key, const QString& text = {}) { screenroad::press(screen, key, text); }
  void cell(const std::string& text) { screenroad::cell(screen, text); }

  // The pick of a typed code through the list, with the detailer's steps during the wait.
  std::pair<std::string, int> pick(const std::string& typed) {
    std::string code = typed;
    std::int16_t index = -5;
    zpickfunctioncode(code, index);
    return {code, index};
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  testsupport::kept<actionhookset> actions{actionhooks};
  CADfrmBarlst* screen = nullptr;
  std::function<void()> pump;
  std::deque<std::function<void()>> steps;
  int idle = 0;
  std::vector<std::string> seen;
  QtMessageHandler previous = nullptr;
};

TEST_F(functiongridroad, aCodePickedFromTheListAnsweredAndListedWithF9) {
  // The list: every code under its heading, in front with the keyboard, at its place.
  steps.push_back([&] {
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), list());
    // The heading, then every code of the table (RANG too, in the drawing product).
    ASSERT_EQ(list()->count(), functions::lastfunctioncode + 1);
    EXPECT_EQ(list()->item(0)->text(), "See MANUAL Det Functions - RT Click for Guidelines");
    EXPECT_TRUE(list()->item(19)->text().startsWith("Beam"));
    const double ppt = list()->logicalDpiY() / 1440.0;
    EXPECT_NEAR(list()->x(), 6293 * ppt, 1);
    EXPECT_NEAR(list()->width(), 6135 * ppt, 1);
    shot(screen, "picker");
    click(list(), 19);
  });
  // The page layout of BEAM: the answers of one span, Enter down the column pairs to "Act Y/N".
  const std::vector<std::pair<int, std::string>> answers = {
      {1, "50"},    {2, "0-2"},   {3, "4-0"},   {4, "80-0"}, {5, "4-0"},  {6, "10-0"}, {7, "10-0"},
      {9, "8"},     {10, "8"},    {11, "4-0"},  {13, "4"},   {14, "8-0"}, {15, "12-0"}, {16, "0-2"},
      {17, "0-2"},  {18, "0-2"},  {19, "0-2"},  {24, "4-0"}, {31, "2"},   {32, "2"}};
  steps.push_back([&] {
    auto* g = view()->grid();
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_TRUE(fcg.tfzgridfcnstructure);
    EXPECT_FALSE(g->horizontalHeader()->isVisible());
    EXPECT_EQ(core::trimvariant(fcg.zgridfcn.celltext(25, 5)), "Act Y/N");
    for (int q = 1; q < 75; ++q) {
      std::string typed;
      for (const auto& [at, text] : answers)
        if (at == q) typed = text;
      if (!typed.empty()) screenroad::type(screen, typed);
      press(Qt::Key_Return);
    }
    EXPECT_EQ(fcg.zgridfcn.activerow(), 25);
    EXPECT_EQ(fcg.zgridfcn.activecol(), 6);
    shot(screen, "beamgrid");
    cell("Y");
  });
  zactivaterowcol(1, 11);  // the Code column
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  // A new drive's standard stock is 60 feet: the 97-10 bar of this beam is said to be longer.
  dialogs->expectmsgbox("is longer than the longest stock bar (60-00)");
  cell("?");
  EXPECT_TRUE(steps.empty());
  QCoreApplication::processEvents();
  EXPECT_FALSE(list()->isVisible());
  ASSERT_GE(dg.n(), 3) << dialogs->transcripttext();
  EXPECT_EQ(core::trimvariant(dg.linearray[1].code), "BEAM");
  EXPECT_EQ(dg.linearray[1].dfinputs[4], 3840);
  EXPECT_EQ(dg.linearray[2].functiongroup, dg.linearray[1].functiongroup);
  EXPECT_EQ(QApplication::focusWidget(), screen->gridview());

  // F9 on the function line: its generated lines, one 78-column row each, below the cursor row.
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  bool shown = false;
  printing::showviewer = [&](QDialog& d) {
    shown = true;
    auto* viewer = dynamic_cast<printing::frmViewfilebig*>(&d);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle().toStdString(),
              "BEAM function on line 1 -- Derived Barlines Follow  --  View File, then Press ENTER KEY to Exit");
    std::vector<std::string> rows;
    ASSERT_TRUE(platform::readlines(generatedlinesfilepath(), rows).ok);
    ASSERT_EQ(viewer->grid()->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(static_cast<int>(rows.size()), static_cast<int>(dg.dwork.size()) + 1);
    for (int r = 0; r < viewer->grid()->rowCount(); ++r) EXPECT_EQ(viewer->grid()->item(r, 0)->text().size(), 78);
    EXPECT_NE(viewer->findChild<QWidget*>("cmdPressenter"), nullptr);
    // Below the cursor row: the window starts under it and is as wide as the screen.
    auto* main = screen->gridview();
    const int rowbottom = main->viewport()->mapToGlobal(main->visualRect(main->model()->index(0, 0)).bottomLeft()).y();
    EXPECT_GE(viewer->geometry().top(), rowbottom);
    const int display = screen->screen()->geometry().width();
    // With its frame (the screen's, as the window manager draws it) inside the display.
    const int frame = screen->frameGeometry().width() - screen->width();
    // Without a window manager no window has a frame yet, and the viewer keeps room for the
    // usual borders (4 pixels a side).
    const int assumed = frame > 0 ? frame : 8;
    EXPECT_NEAR(viewer->width() + assumed, std::min(display, screen->width() + assumed), 2);
    viewer->show();
    QCoreApplication::processEvents();
    shot(viewer, "listing");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(viewer, &enter);
    EXPECT_EQ(viewer->result(), QDialog::Accepted);
  };
  const int lines = dg.n();
  press(Qt::Key_F9);
  EXPECT_TRUE(shown);
  EXPECT_EQ(dg.n(), lines);
  // The placement is the listing's alone.
  EXPECT_EQ(printing::prs.viewertop, 0);
  EXPECT_EQ(printing::prs.viewerpressenter, 0);
  EXPECT_EQ(printing::prs.vieweroption1, 0);
}

TEST_F(functiongridroad, howAPickOnTheListEnds) {
  struct row {
    const char* how;
    std::function<void(functiongridroad&)> act;
    std::string code;
    int index;
    std::string guidelines;
  };
  const std::vector<row> rows = {
      {"left click on RTIS", [](functiongridroad& t) { click(t.list(), 11); }, "RTIS", 11, ""},
      {"right click on RTIS", [](functiongridroad& t) { click(t.list(), 11, Qt::RightButton); }, "RTIS", 11, "RTIS"},
      {"Down to LINE, Space",
       [](functiongridroad& t) {
         t.press(Qt::Key_Down);
         t.press(Qt::Key_Down);
         t.press(Qt::Key_Space, " ");
       },
       "LINE", 2, ""},
      {"Enter on the heading", [](functiongridroad& t) { t.press(Qt::Key_Return, "\r"); }, "", 0, ""},
      {"Escape", [](functiongridroad& t) { t.press(Qt::Key_Escape); }, "", 1, ""},
      {"the main grid takes the focus", [](functiongridroad& t) { t.screen->gridview()->setFocus(); }, "", 1, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    std::string guidelines;
    actionhooks.showguidelinesviewer = [&](const std::string&, const std::string& title, int) {
      guidelines = title.substr(19, title.find(':') - 19);  // the title names the code
    };
    idle = 0;
    screen->gridview()->setFocus();
    steps.push_back([&] {
      ASSERT_TRUE(list()->isVisible());
      r.act(*this);
    });
    const auto [code, index] = pick("ZZZ");
    QCoreApplication::processEvents();
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(index, r.index);
    EXPECT_EQ(guidelines, r.guidelines);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), screen->gridview());  // the keyboard is back
    EXPECT_TRUE(steps.empty());
  }
}

// The pick begins while another window is the active one (the window system has not yet made
// the screen active, or the detailer looked elsewhere) and the screen comes forward during it:
// once the pick ends the keyboard is back in the main grid, not on the screen's next widget.
TEST_F(functiongridroad, aPickBegunWhileAnotherWindowIsActiveGivesTheKeyboardBackToTheGrid) {
  QWidget elsewhere;
  elsewhere.resize(200, 100);
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(testsupport::waitfor([&] { return elsewhere.isActiveWindow(); }));
  screen->gridview()->setFocus();
  steps.push_back([&] {
    ASSERT_TRUE(list()->isVisible());
    screen->activateWindow();
    ASSERT_TRUE(testsupport::waitfor([&] { return screen->isActiveWindow(); }));
    click(list(), 11);
  });
  const auto [code, index] = pick("ZZZ");
  QCoreApplication::processEvents();
  EXPECT_EQ(code, "RTIS");
  EXPECT_EQ(index, 11);
  EXPECT_FALSE(list()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), screen->gridview());
}

TEST_F(functiongridroad, closingTheScreenEndsThePickAndKeepsTheWindowUntilTheDialogueIsOver) {
  screen->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<CADfrmBarlst> alive(screen);
  steps.push_back([&] {
    ASSERT_TRUE(list()->isVisible());
    screen->close();
  });
  const auto [code, index] = pick("ZZZ");
  EXPECT_EQ(code, "");
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(alive.isNull());
  EXPECT_FALSE(screen->isVisible());
  // A second pick during the close does not start.
  std::string again = "ZZZ";
  std::int16_t at = -5;
  zpickfunctioncode(again, at);
  EXPECT_EQ(again, "ZZZ");
  EXPECT_EQ(at, -5);
  QCoreApplication::processEvents();
  if (alive) delete screen;
  screen = nullptr;
}

TEST_F(functiongridroad, theRowLayoutStandsAboveTheTypedRowOrBelowItWithSetting246) {
  struct row {
    int line;
    bool setting246;
  };
  dg.linearray.resize(4);
  for (int i = 1; i <= 3; ++i) {
    dg.linearray[static_cast<std::size_t>(i)].line = i;
    dg.linearray[static_cast<std::size_t>(i)].code = "LINE";
    dg.linearray[static_cast<std::size_t>(i)].szgr = "5";
  }
  for (const row r : {row{1, false}, row{2, false}, row{1, true}, row{3, false}}) {
    SCOPED_TRACE(testing::Message() << "row " << r.line << (r.setting246 ? " with 246" : ""));
    settings::gs.parmsline246 = r.setting246 ? -1 : 0;
    zactivaterowcol(r.line, 11);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    auto* main = screen->gridview();
    const QRect rowat = main->visualRect(main->model()->index(r.line - 1, 0));
    const int rowtop = main->viewport()->mapTo(main->parentWidget(), rowat.topLeft()).y();
    const int rowbottom = rowtop + rowat.height();
    idle = 0;
    steps.push_back([&] {
      auto* g = view()->grid();
      ASSERT_TRUE(g->isVisible());
      EXPECT_TRUE(g->horizontalHeader()->isVisible());
      EXPECT_GE(g->y(), 0);
      // The typed row is never covered: the grid ends on its top edge, or with 246 starts under it.
      if (r.setting246) {
        EXPECT_GE(g->y(), rowbottom);
      } else {
        EXPECT_LE(g->geometry().bottom() + 1, rowtop);
        EXPECT_GE(g->geometry().bottom() + 1, rowtop - 2);
      }
      // The main grid did not move when the top buttons were hidden for row 1.
      EXPECT_EQ(main->viewport()->mapTo(main->parentWidget(), rowat.topLeft()).y(), rowtop);
      if (r.line == 1 && !r.setting246) shot(screen, "linegrid");
      press(Qt::Key_Escape);
    });
    zgridfcnfunctioninputsgetmodifyandcompute(r.line, false);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(view()->grid()->isVisible());
  }
}

TEST_F(functiongridroad, theListingStandsBelowTheCursorRowOrAboveItNearThePageEnd) {
  namespace in = functions::inputs;
  struct row {
    int cursorrow;
    bool below;
  };
  dg.linearray.resize(31);
  for (int i = 1; i <= 30; ++i) dg.linearray[static_cast<std::size_t>(i)].line = i;
  store::barline& l = dg.linearray[1];
  l.code = "LINE";
  l.szgr = "5";
  l.dfinputs[in::line::length] = 1920;
  l.dfinputs[in::line::span] = 480;
  l.dfinputs[in::line::spacing] = 48;
  l.dfinputs[in::line::stock] = 1920;
  for (const row r : {row{1, true}, row{24, false}}) {
    SCOPED_TRACE(r.cursorrow);
    zactivaterowcol(r.cursorrow, 11);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    ASSERT_EQ(dg.zgrid.activerow(), r.cursorrow);
    auto* main = screen->gridview();
    const QRect at = main->visualRect(main->model()->index(r.cursorrow - 1, 0));
    const int rowtop = main->viewport()->mapToGlobal(at.topLeft()).y();
    const int rowbottom = rowtop + at.height();
    bool shown = false;
    printing::showviewer = [&](QDialog& d) {
      shown = true;
      if (r.below) {
        EXPECT_GE(d.geometry().top(), rowbottom);
      } else {
        EXPECT_LE(d.geometry().bottom() + 1, rowtop);
      }
    };
    DetEstfcncomputeandshowgeneratedbarlines(1);
    EXPECT_TRUE(shown);
  }
}

}  // namespace

namespace {

// An answer of the function grid is taken back with BackSpace or Delete on its cell, as the
// detailer who typed RANG's "1=V only" and wants both directions again does.
TEST_F(functiongridroad, aRangAnswerIsClearedWithBackspaceOrDelete) {
  namespace in = functions::inputs;
  for (const int key : {Qt::Key_Backspace, Qt::Key_Delete}) {
    SCOPED_TRACE(key);
    dg.linearray.resize(2);
    dg.linearray[1] = store::barline{};
    dg.linearray[1].line = 1;
    dg.linearray[1].code = "RANG";
    dg.linearray[1].szgr = core::padright("5", 12);
    dg.linearray[1].dfinputs[in::rang::horizontalspacing] = 48;
    dg.linearray[1].dfinputs[in::rang::direction] = 1;
    zactivaterowcol(1, 11);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    std::string shown, left;
    steps.push_back([&] {
      auto* g = view()->grid();
      ASSERT_TRUE(g->isVisible());
      const auto [row, col] = zgridfcncellof(in::rang::direction);
      g->setCurrentIndex(g->model()->index(row - 1, col - 1));
      shown = fcg.zgridfcn.celltext(row, col);
      press(key, key == Qt::Key_Backspace ? QString("\b") : QString(QChar(0x7f)));
      // Enter hands the emptied editor in, if one was opened.
      press(Qt::Key_Return, "\r");
      left = fcg.zgridfcn.celltext(row, col);
      press(Qt::Key_Escape);
    });
    zgridfcnfunctioninputsgetmodifyandcompute(1, false);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(core::trimvariant(shown), "1");
    EXPECT_EQ(core::trimvariant(left), "");
    EXPECT_EQ(dg.linearray[1].dfinputs[in::rang::direction], 0);
  }
}

// The RANG grid on the detailing screen as wide as it stands beside the drawing: every cell
// the detailer walks to with Tab is shown whole in the grid, and its prompt stands whole on the
// screen, clear of the grid.
TEST_F(functiongridroad, everyCellOfTheRangGridIsReachedAndItsPromptRead) {
  dg.linearray.resize(2);
  dg.linearray[1].line = 1;
  dg.linearray[1].code = "RANG";
  dg.linearray[1].szgr = "5";
  for (const int width : {1366 - 340, 640}) {
    SCOPED_TRACE(width);
    screen->resize(width, 720);
    zactivaterowcol(1, 11);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    idle = 0;
    std::vector<std::string> seencells;
    steps.push_back([&] {
      auto* g = view()->grid();
      ASSERT_TRUE(g->isVisible());
      EXPECT_LE(g->geometry().right(), g->parentWidget()->width()) << "the grid is cut by the screen";
      auto* prompt = screen->findChild<QLabel*>("FieldPrompt");
      ASSERT_NE(prompt, nullptr);
      // The page layout: a prompt beside each answer cell, Enter from one to the next, down
      // the first block of answers and on to the next, "Act Y/N" last.
      const int cells = g->model()->rowCount() * g->model()->columnCount();
      // Every row of the page is shown whole, so the page never scrolls under the detailer's
      // next click.
      const int firstrow = g->rowViewportPosition(0);
      for (int n = 0; n < cells; ++n) {
        QCoreApplication::processEvents();
        const QModelIndex at = g->currentIndex();
        ASSERT_TRUE(at.isValid());
        const QRect r = g->visualRect(at);
        EXPECT_EQ(g->rowViewportPosition(0), firstrow) << "the page scrolled at cell " << n;
        std::string said;
        int promptcol = -1;
        // The prompt stands in the column before its answer (a row of the page without one has none).
        if (at.column() > 0) {
          const std::string t = g->model()->index(at.row(), at.column() - 1).data().toString().trimmed().toStdString();
          if (!t.empty()) said = t, promptcol = at.column() - 1;
        }
        seencells.push_back(said);
        EXPECT_TRUE(g->viewport()->rect().contains(r)) << "the cell of \"" << said << "\" is not shown whole";
        // Its prompt, in the cell before it, shown whole as well.
        if (promptcol >= 0) {
          EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->model()->index(at.row(), promptcol))))
              << "the prompt \"" << said << "\" is cut";
        }
        EXPECT_TRUE(prompt->isVisible()) << said;
        const QRect pr(prompt->mapTo(screen, QPoint(0, 0)), prompt->size());
        const QRect gr(g->mapTo(screen, QPoint(0, 0)), g->size());
        EXPECT_FALSE(pr.intersects(gr)) << "the grid covers the screen's prompt at \"" << said << "\"";
        if (said == "Act Y/N") break;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : g, &enter);
      }
      shot(screen, "rang");
      press(Qt::Key_Escape);
    });
    zgridfcnfunctioninputsgetmodifyandcompute(1, false);
    EXPECT_TRUE(steps.empty());
    std::string all;
    for (const auto& s : seencells) all += s + "|";
    EXPECT_NE(all.find("Act Y/N"), std::string::npos) << all;
  }
}

// A status note longer than its band at a narrow screen, and then none (a save's result, a
// wait's note), under the open RANG grid: the band keeps its height, and the grid stays inside
// the main grid's box with every row whole.
TEST_F(functiongridroad, theOpenGridFollowsTheMainGridsBoxAsTheStatusNoteComesAndGoes) {
  dg.linearray.resize(2);
  dg.linearray[1].line = 1;
  dg.linearray[1].code = "RANG";
  dg.linearray[1].szgr = "5";
  screen->resize(640, 720);
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  idle = 0;
  steps.push_back([&] {
    auto* g = view()->grid();
    ASSERT_TRUE(g->isVisible());
    auto* main = screen->findChild<QTableView*>("zgrid");
    ASSERT_NE(main, nullptr);
    const auto inside = [&] {
      const QRect box(main->mapTo(screen, QPoint(0, 0)), main->size());
      const QRect at(g->mapTo(screen, QPoint(0, 0)), g->size());
      return box.contains(at);
    };
    const auto wholerows = [&] {
      int rows = 0;
      for (int r = 0; r < g->model()->rowCount(); ++r) rows += g->rowHeight(r);
      return rows <= g->viewport()->height();
    };
    const QString longnote = QString("Saved 78-A, but the release weights were not written: another workstation, ") +
                             "OFFICE-2, holds the release file. Save again once it has closed the release, " +
                             "or ask its detailer to close it.";
    auto* band = screen->findChild<QLabel*>("statusnote");
    ASSERT_NE(band, nullptr);
    const int bandheight = band->height();
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      screen->statusBar()->showMessage(longnote);
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      EXPECT_EQ(band->height(), bandheight) << "the note moved the band";
      EXPECT_TRUE(inside()) << "the grid hangs over the status note";
      screen->statusBar()->clearMessage();
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      EXPECT_TRUE(inside());
      EXPECT_TRUE(wholerows()) << "the page's rows are cut once the note has gone";
    }
    press(Qt::Key_Escape);
  });
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  EXPECT_TRUE(steps.empty());
}

}  // namespace

// A LINE line left without "Act Y/N" answered Y: Enter on its Code cell opens the grid again with
// the keyboard in it, Y generates the lines, and the status line says how many.
TEST_F(functiongridroad, aLineLeftWithoutYIsReopenedWithEnterOnItsCode) {
  namespace in = functions::inputs;
  steps.push_back([&] {
    ASSERT_TRUE(view()->grid()->isVisible());
    cell("20-00");
    cell("10-00");
    for (int q = 3; q <= in::line::questions; ++q) press(Qt::Key_Return);  // "Act Y/N" left empty
  });
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  dialogs->expectinput("Size/Grade needs to be entered now", "5");
  cell("LINE");
  QCoreApplication::processEvents();
  ASSERT_TRUE(steps.empty());
  ASSERT_EQ(dg.n(), 1);
  EXPECT_FALSE(view()->grid()->isVisible());

  bool reopened = false;
  steps.push_back([&] {
    reopened = true;
    ASSERT_TRUE(view()->grid()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), view()->grid());
    for (int q = 1; q < in::line::questions; ++q) press(Qt::Key_Return);
    EXPECT_EQ(fcg.zgridfcn.activecol(), in::line::questions);
    cell("Y");
  });
  zactivaterowcol(1, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  press(Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(core::trimvariant(dg.linearray[1].code), "LINE");
  EXPECT_EQ(dg.linearray[1].dfinputs[in::line::length], 960);
  // Without a spacing the LINE makes no bar and leaves no empty line in its group; the status
  // line says so as the grid closes, in place of the earlier notice that "Act Y/N" was not
  // answered, before any further key.
  for (int k = 2; k <= dg.n(); ++k) EXPECT_NE(dg.linearray[static_cast<std::size_t>(k)].functiongroup, dg.linearray[1].functiongroup) << k;
  const std::string said = screen->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(said, "No lines generated for the LINE function on line 1.");
  EXPECT_TRUE(screen->statusBar()->isVisible());
}

// While the grid waits for a function line's inputs, the running total counts the release's
// lines as they stand, the ones put in since it was last shown included.
TEST_F(functiongridroad, theRunningTotalCountsTheReleaseWhileTheGridWaits) {
  namespace in = functions::inputs;
  store::barline bar;
  bar.qty = 10;
  bar.szgr = core::padright("5", 12);
  bar.taglen = 240;
  bar.req = 1;
  bar.times = 1;
  dg.linearray = {store::barline{}, bar, bar, store::barline{}};
  int n = 3;
  resetarraytotallines(n);
  renumberlines();
  showgridpageofindex(1);
  std::string shown;
  steps.push_back([&] {
    ASSERT_TRUE(view()->grid()->isVisible());
    screen->refreshfromstate();
    shown = screen->findChild<QLineEdit*>("txtTotalweight")->text().toStdString();
    cell("20-00");
    cell("10-00");
    for (int q = 3; q <= in::line::questions; ++q) press(Qt::Key_Return);  // "Act Y/N" left empty
  });
  zactivaterowcol(3, 11);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  dialogs->expectinput("Size/Grade needs to be entered now", "5");
  cell("LINE");
  QCoreApplication::processEvents();
  ASSERT_TRUE(steps.empty());
  std::vector<store::barline> two = {store::barline{}, bar, bar};
  EXPECT_EQ(shown, releaseweighttext(two));
  EXPECT_NE(core::trimvariant(shown), "0 lbs");
}

// The wide page grids open at their left, the captions of rows 1 to 25 and the cursor in the
// first value cell in sight, though the last value written stands at the right. While one
// waits, the status line no longer counts an earlier function's lines.
TEST_F(functiongridroad, aWideGridOpensAtItsLeftWithNoEarlierCountOnTheStatusLine) {
  namespace in = functions::inputs;
  store::barline l;
  l.code = "LINE";
  l.szgr = core::padright("5", 12);
  l.dfinputs[in::line::length] = 960;
  l.dfinputs[in::line::span] = 480;
  l.dfinputs[in::line::spacing] = 48;
  l.dfinputs[in::line::stock] = 2880;
  dg.linearray = {store::barline{}, l, store::barline{}};
  int n = 2;
  resetarraytotallines(n);
  renumberlines();
  showgridpageofindex(1);
  steps.push_back([&] {
    fcg.zgridfcn.setactivecell(1, in::line::questions);
    fcg.zgridfcn.setactivetext("Y");
    fcg.tfzgridfcndone = -1;
  });
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  screen->refreshfromstate();
  const std::string counted = screen->statusBar()->currentMessage().toStdString();
  EXPECT_EQ(counted, "1 line generated for the LINE function on line 1.");
  // The screen beside the drawing window: narrower than the page's columns.
  screen->resize(760, screen->height());
  QCoreApplication::processEvents();
  for (const char* code : {"BEAM", "PANL", "DRPR", "COLM", "FCON"}) {
    SCOPED_TRACE(code);
    int k = dg.n() + 1;
    resetarraytotallines(k);
    dg.linearray[static_cast<std::size_t>(k)] = store::barline{};
    dg.linearray[static_cast<std::size_t>(k)].code = code;
    bool seen = false;
    steps.push_back([&] {
      seen = true;
      auto* g = view()->grid();
      ASSERT_TRUE(g->isVisible());
      EXPECT_EQ(g->model()->columnCount(), 6);
      EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
      EXPECT_EQ(g->currentIndex(), g->model()->index(0, 1));
      for (int row : {0, 24}) EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->model()->index(row, 0)))) << row;
      screen->refreshfromstate();
      EXPECT_EQ(screen->statusBar()->currentMessage().toStdString().find("generated"), std::string::npos)
          << screen->statusBar()->currentMessage().toStdString();
      shot(screen, code);
      fcg.tfzgridfcndone = -1;
    });
    zgridfcnfunctioninputsgetmodifyandcompute(k, false);
    EXPECT_TRUE(seen);
  }
}

// A bent bar typed with the keyboard alone through the Qt form, offscreen: Enter from Note opens
// the dimension grid beside the line, its letters are typed there, and Enter from the last letter
// returns to the main grid, which then leaves the line as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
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
#include "platform/qt/wmfplayer.h"
#include "platform/smallwmf.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "detailing/screenroad.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

using screenroad::cell;
using screenroad::press;
using screenroad::type;


// The screen on a new release with the keyboard in Note of a bent line (2 #5 bars of type 17,
// mark 5A01): Enter there opens the dimension grid, and the test acts inside the popup's wait.
class dimsroad : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    installdimsgrid();
    dd.lostfocuswait = [this](float seconds) {
      waits.push_back(seconds);
      core::waitseconds(seconds);
    };
    // The popup's wait has to keep the real event loop turning.
    platform::setprocessevents([] { QApplication::processEvents(); });
    screen = screenroad::openemptyrelease(dialogs, "79", "79-A");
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
  }
  void TearDown() override {
    if (screen) {
      EXPECT_TRUE(formqueryunload());
      delete screen;
    }
    platform::setprocessevents(nullptr);
    releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // Enter from Note; `inside` runs in the dimension grid's wait, once it has the keyboard.
  void popup(const std::function<void()>& inside) {
    focused = false;
    QTimer::singleShot(0, screen, [&] {
      QWidget* f = QApplication::focusWidget();
      auto* grid = screen->dimsview()->grid();
      focused = ag.activecontrol == "Zgriddims" && f && (f == grid || grid->isAncestorOf(f));
      if (!focused) {
        ag.activecontrol = "zgrid";  // let the wait end so the failure shows
        return;
      }
      inside();
      // What `inside` typed has left the grid; one still open is a fault, and is ended so that
      // the wait ends and the failure shows.
      QCoreApplication::processEvents();
      if (ag.activecontrol == "Zgriddims") {
        ADD_FAILURE() << "the dimension grid is still open";
        ag.activecontrol = "zgrid";
      }
    });
    press(screen, Qt::Key_Return);
  }
  // Moves right with Enter until the main grid's cursor reaches slot col of the same line.
  void enterto(CADfrmBarlst* s, int col) {
    for (int n = 0; n < 12 && dg.zgrid.activecol() < col; ++n) press(s, Qt::Key_Return);
  }
  // A cell of the dimension grid in the grid widget's own pixels.
  QRect cellrect(int row, int col) {
    auto* g = screen->dimsview()->grid();
    const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
    return r.translated(g->viewport()->mapTo(g, QPoint(0, 0)));
  }
  // The share of a cell's pixels (grid row and column from 1) that are not the cell's
  // background: text drawn in it.
  double inked(const QImage& shot, int row, int col) {
    // A cell cut by the grid's edge (scrolled out of sight) counts as blank.
    QRect r = cellrect(row, col);
    if (!shot.rect().contains(r)) return 0;
    r = r.adjusted(2, 2, -2, -2);
    const QColor back = shot.pixelColor(r.topLeft());
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink += shot.pixelColor(x, y) != back;
    return static_cast<double>(ink) / (r.width() * r.height());
  }
  // Text of that colour drawn in the cell (0x00BBGGRR, as the grid model keeps colours).
  bool hascolour(const QImage& shot, int row, int col, std::int32_t colour) {
    const QColor want(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    const QRect r = cellrect(row, col) & shot.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) < 90)
          return true;
      }
    return false;
  }
  void shoot(QWidget* w, const char* name) {
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) w->grab().save(QString(dir) + "/" + name);
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  CADfrmBarlst* screen = nullptr;
  std::vector<float> waits;
  bool focused = false;
};

TEST_F(dimsroad, bentBarDimensionsTypedInTheDimensionGrid) {
  drive.write(settings::gs.miscfolder + "bendswmf\\17.WMF", smallwmf::filled(2880, 1440, 0x0000FF));
  std::vector<std::string> letters;
  QImage opened, typed, critical;
  QRect picturebox;
  QColor picturepixel;
  popup([&] {
    for (int r = 1; r < static_cast<int>(dd.fpromptlabel.size()); ++r) letters.push_back(dd.fpromptlabel[static_cast<std::size_t>(r)]);
    opened = screen->dimsview()->grid()->grab().toImage();
    shoot(screen, "dimsroad.png");
    // Type 17's metafile in its box, stretched over it (4975 + 244.8 twips left, 7670 down).
    auto* pic = screen->dimsview()->picture();
    picturebox = pic->isVisible() && pic->shown() ? pic->geometry() : QRect();
    picturepixel = pic->grab().toImage().pixelColor(pic->width() - 2, pic->height() - 2);
    // Every letter shows in its cell beside the values typed, held ones in their colours: B
    // held for fabrication (H), then C critical (K), which takes the H mark off the line.
    cell(screen, "1-6H");
    QCoreApplication::processEvents();
    typed = screen->dimsview()->grid()->grab().toImage();
    shoot(screen->dimsview()->grid(), "dimsgrid-typed.png");
    shoot(screen, "dimsroad-typed.png");
    if (ag.activecontrol == "Zgriddims") cell(screen, "2-0K");
    QCoreApplication::processEvents();
    critical = screen->dimsview()->grid()->grab().toImage();
    if (ag.activecontrol == "Zgriddims") cell(screen, "1-3");
  });
  ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
  EXPECT_EQ(letters, (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(picturebox, QRect(348, 511, 171, 63));
  EXPECT_EQ(picturepixel, QColor(Qt::red));
  ASSERT_FALSE(opened.isNull());
  ASSERT_FALSE(typed.isNull());
  for (int r = 1; r <= 3; ++r) {
    EXPECT_GT(inked(opened, r, 1), 0.02) << "no letter drawn in row " << r << " as the grid opens";
    EXPECT_GT(inked(typed, r, 1), 0.02) << "no letter drawn in row " << r << " after a value";
  }
  EXPECT_GT(inked(typed, 1, 2), 0.02) << "no value drawn";
  EXPECT_TRUE(hascolour(typed, 1, 2, holdredcolor)) << "the held dimension is not red";
  EXPECT_FALSE(hascolour(typed, 1, 1, holdredcolor));
  EXPECT_FALSE(hascolour(typed, 2, 2, gridaltcolor()));
  EXPECT_TRUE(hascolour(critical, 2, 2, gridaltcolor())) << "the critical dimension is not in the alternate colour";
  EXPECT_EQ(ag.activecontrol, "zgrid");
  EXPECT_FALSE(screen->dimsview()->grid()->isVisible());
  EXPECT_EQ(waits, std::vector<float>{0.2f});
  const auto& l = dg.linearray[1];
  EXPECT_EQ(l.dim[2], 72);
  EXPECT_EQ(l.dim[3], 96);
  EXPECT_EQ(l.dim[4], 60);
  EXPECT_EQ(l.holddims, -300);
  // 1'6" + 2'0" + 1'3" = 4'9" in quarter inches; the cut length is shorter by the bends.
  EXPECT_EQ(l.taglen, 228);
  EXPECT_EQ(l.cutlen, 216);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 2);
  EXPECT_EQ(dg.zgrid.activecol(), 11);
}

// The field prompt under the main grid names the main grid's column ("Enter the A bend
// dimension ..."): it is hidden while the dimension grid is open, whose rows are the letters,
// and nothing under it moves meanwhile; back on the main grid it shows the column's prompt.
TEST_F(dimsroad, theFieldPromptIsHiddenWhileTheDimensionGridIsOpen) {
  auto* prompt = screen->findChild<QWidget*>("FieldPrompt");
  auto* save = screen->findChild<QWidget*>("cmdSavefile");
  ASSERT_TRUE(prompt && save);
  ASSERT_TRUE(prompt->isVisible());
  const QRect savebefore = save->geometry();
  bool shown = true;
  QRect saveinside;
  popup([&] {
    QCoreApplication::processEvents();
    shown = prompt->isVisible();
    saveinside = save->geometry();
    for (const char* value : {"1-6", "2-0", "1-3"})
      if (ag.activecontrol == "Zgriddims") cell(screen, value);
  });
  ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
  EXPECT_FALSE(shown) << "the field prompt stays up over the open dimension grid";
  EXPECT_EQ(saveinside, savebefore);
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_EQ(dg.zgrid.activecol(), 11);
  EXPECT_EQ(static_cast<QLabel*>(prompt)->text().toStdString(), dg.fieldprompts[11]);
}

// Bent lines one after another in the same screen, each typed through its own opening of the
// grid: every opening takes the keys in the values column, so each line keeps the dimensions
// typed for it, not only the first of the session.
TEST_F(dimsroad, everyBentLineOfTheSessionKeepsTheDimensionsTypedForIt) {
  struct bent {
    const char* qty;
    const char* mark;
    const char* type;
    std::vector<const char*> typed;  // one per letter, in the grid's order
    std::vector<int> dims;           // the dimension slots those letters fill
    std::vector<int> meant;          // quarter inches (22: the standard hook of a #5 tie)
  };
  const std::vector<bent> lines = {
      {"2", "5A01", "17", {"1-6", "2-0", "1-3"}, {2, 3, 4}, {72, 96, 60}},
      {"6", "5B", "17", {"3-0", "2-0", "2-0"}, {2, 3, 4}, {144, 96, 96}},
      {"4", "5T", "T1", {"-", "1-0", "2-0", "1-0", "2-0", "-", ""}, {1, 2, 3, 4, 5, 7, 10}, {22, 48, 96, 48, 96, 22, 0}},
      {"3", "5T2", "T1", {"-", "1-6", "1-6", "1-6", "1-6", "-", ""}, {1, 2, 3, 4, 5, 7, 10}, {22, 72, 72, 72, 72, 22, 0}},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bent& b = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ", type " + b.type);
    if (i > 0) {
      // From the next line's Code: Enter on to Qty, then the line's cells.
      ASSERT_EQ(indexofgridrow(dg.zgrid.activerow()), static_cast<int>(i) + 1);
      ASSERT_EQ(dg.zgrid.activecol(), 11);
      press(screen, Qt::Key_Return);
      cell(screen, b.qty);
      cell(screen, "5");
      enterto(screen, 20);
      cell(screen, b.mark);
      cell(screen, b.type);
      enterto(screen, 23);
      ASSERT_EQ(dg.zgrid.activecol(), 23);
    }
    std::vector<std::string> letters;
    std::vector<int> columns;  // the grid's column at each value typed
    popup([&] {
      for (int r = 1; r < static_cast<int>(dd.fpromptlabel.size()); ++r) letters.push_back(dd.fpromptlabel[static_cast<std::size_t>(r)]);
      for (const char* value : b.typed) {
        if (ag.activecontrol != "Zgriddims") break;
        columns.push_back(dd.Zgriddims.activecol());
        cell(screen, value);
      }
    });
    ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
    EXPECT_EQ(letters.size(), b.typed.size());
    EXPECT_EQ(columns, std::vector<int>(b.typed.size(), 2)) << "a value went to the letters column";
    const auto& l = dg.linearray[i + 1];
    std::vector<int> got;
    for (int slot : b.dims) got.push_back(l.dim[static_cast<std::size_t>(slot)]);
    EXPECT_EQ(got, b.meant);
    EXPECT_EQ(core::trimvariant(l.typ), b.type);
    EXPECT_GT(l.lineweightlbs, 0) << "the line weighs nothing";
  }
}

// The screen beside the drawing window of a 1366x768 display (1366 - 750 pixels, less its
// frame) has the whole grid inside it, every letter and value in sight, and takes the values.
TEST_F(dimsroad, theGridStandsWholeInTheScreenBesideTheDrawing) {
  screen->resize(1366 - 750 - 16, 700);
  QCoreApplication::processEvents();
  QRect grid, window;
  bool cellsinside = true;
  popup([&] {
    QCoreApplication::processEvents();
    shoot(screen, "dims-beside-drawing.png");
    auto* g = screen->dimsview()->grid();
    window = screen->rect();
    grid = g->isVisible() ? QRect(g->mapTo(screen, QPoint(0, 0)), g->size()) : QRect();
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 2; ++c) cellsinside = cellsinside && g->rect().contains(cellrect(r, c));
    for (const char* value : {"1-6", "2-0", "1-3"})
      if (ag.activecontrol == "Zgriddims") cell(screen, value);
  });
  ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
  ASSERT_FALSE(grid.isEmpty());
  EXPECT_TRUE(window.contains(grid)) << "the dimension grid is cut: " << grid.right() << " past " << window.right();
  EXPECT_TRUE(cellsinside) << "a letter or value is out of sight";
  const auto& l = dg.linearray[1];
  EXPECT_EQ((std::vector<int>{l.dim[2], l.dim[3], l.dim[4]}), (std::vector<int>{72, 96, 60}));
}

// A box over the screen (another window active for a while) is no leave: the popup stays open
// without the pause, and the keyboard is back in the grid afterwards.
TEST_F(dimsroad, aWindowOverTheScreenIsNoLeave) {
  for (int d : {2, 3, 4}) dg.linearray[1].dim[static_cast<std::size_t>(d)] = 48;
  bool stayed = false, back = false;
  popup([&] {
    QWidget box;
    box.resize(200, 100);
    box.show();
    box.activateWindow();
    // The window system makes the box active when it is on screen, a little later on a display.
    testsupport::waitfor([&] { return QApplication::activeWindow() == &box; });
    stayed = QApplication::activeWindow() == &box && ag.activecontrol == "Zgriddims" && waits.empty() &&
             screen->dimsview()->grid()->isVisible();
    box.hide();
    screen->activateWindow();
    testsupport::waitfor([&] { return screen->isActiveWindow(); });
    back = QApplication::focusWidget() == screen->dimsview()->grid();
    press(screen, Qt::Key_Up);
  });
  ASSERT_TRUE(focused);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(back);
  EXPECT_EQ(waits, std::vector<float>{0.2f});
  EXPECT_EQ(ag.activecontrol, "zgrid");
}

// However the keyboard leaves the grid, the lost-focus pause is taken once and the popup ends.
TEST_F(dimsroad, leavingTheGridPausesOnce) {
  struct leave {
    const char* how;
    std::function<void(CADfrmBarlst*)> act;
  };
  const leave ways[] = {
      {"Up on the first letter", [](CADfrmBarlst* s) { press(s, Qt::Key_Up); }},
      {"Down on the last letter",
       [](CADfrmBarlst* s) {
         for (int n = 0; n < 5 && ag.activecontrol == "Zgriddims"; ++n) press(s, Qt::Key_Down);
       }},
      {"the main grid clicked while a value is typed",
       [](CADfrmBarlst* s) {
         type(s, "2");
         s->gridview()->setFocus(Qt::MouseFocusReason);
         QCoreApplication::processEvents();
       }},
  };
  // Dimensions already there, so the line leaves without a warning.
  for (int d : {2, 3, 4}) dg.linearray[1].dim[static_cast<std::size_t>(d)] = 48;
  for (const leave& w : ways) {
    SCOPED_TRACE(w.how);
    waits.clear();
    popup([&] { w.act(screen); });
    ASSERT_TRUE(focused);
    EXPECT_EQ(waits, std::vector<float>{0.2f});
    EXPECT_EQ(ag.activecontrol, "zgrid");
    EXPECT_FALSE(screen->dimsview()->grid()->isVisible());
    // Back in Note of the same line for the next way out.
    zactivaterowcol(1, 23);
    screen->refreshfromstate();
    screen->gridview()->setFocus();
    QCoreApplication::processEvents();
    type(screen, "X");
  }
}

// The F12 popup while a value is being typed in Note: the value is kept and the screen becomes
// the strip of rows (the dimension grid is not opened halfway through the switch). Enter from
// Note then opens the dimension grid beside the line and the bend picture below the rows, the
// window grown to hold both whole, with no empty space under them; leaving the grid makes the
// window a strip of its rows again.
TEST_F(dimsroad, thePopupShowsTheBendPictureBelowItsRows) {
  drive.write(settings::gs.miscfolder + "bendswmf\\17.WMF", smallwmf::filled(2880, 1440, 0x0000FF));
  screen->resize(1366, 740);
  press(screen, Qt::Key_F12);
  ASSERT_TRUE(dg.popupmode);
  EXPECT_NE(ag.activecontrol, "Zgriddims") << "F12 opened the dimension grid";
  EXPECT_EQ(core::trimvariant(dg.linearray[1].comment), "X");
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 1);
  enterto(screen, 23);
  ASSERT_EQ(dg.zgrid.activecol(), 23);
  QRect grid, picture, window, rows;
  QColor picturepixel;
  popup([&] {
    QCoreApplication::processEvents();
    shoot(screen, "popup-dims.png");
    auto* g = screen->dimsview()->grid();
    auto* pic = screen->dimsview()->picture();
    window = screen->rect();
    rows = QRect(screen->gridview()->mapTo(screen, QPoint(0, 0)), screen->gridview()->size());
    grid = g->isVisible() ? QRect(g->mapTo(screen, QPoint(0, 0)), g->size()) : QRect();
    picture = pic->isVisible() && pic->shown() ? QRect(pic->mapTo(screen, QPoint(0, 0)), pic->size()) : QRect();
    picturepixel = pic->grab().toImage().pixelColor(pic->width() - 2, pic->height() - 2);
    for (const char* value : {"1-6", "2-0", "1-3"})
      if (ag.activecontrol == "Zgriddims") cell(screen, value);
  });
  ASSERT_TRUE(focused) << "the dimension grid did not take the keyboard";
  ASSERT_FALSE(grid.isEmpty());
  ASSERT_FALSE(picture.isEmpty()) << "no bend picture";
  EXPECT_EQ(picture.size(), QSize(171, 63));
  EXPECT_EQ(picturepixel, QColor(Qt::red));
  EXPECT_TRUE(window.contains(grid)) << "the dimension grid is cut";
  EXPECT_TRUE(window.contains(picture)) << "the picture is cut";
  EXPECT_FALSE(picture.intersects(grid)) << "the picture covers the dimension grid";
  EXPECT_GT(picture.top(), rows.bottom()) << "the picture covers the rows";
  const int bottom = std::max({rows.bottom(), grid.bottom(), picture.bottom()});
  EXPECT_LE(window.bottom() - bottom, 12) << "empty space under the popup";
  QCoreApplication::processEvents();
  EXPECT_FALSE(screen->dimsview()->picture()->isVisible());
  EXPECT_LE(screen->height() - screen->gridview()->geometry().bottom(), 12) << "the popup is not a strip again";
  press(screen, Qt::Key_F12);
  EXPECT_FALSE(dg.popupmode);
}

}  // namespace

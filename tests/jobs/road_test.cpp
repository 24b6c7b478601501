// A newcomer's first bar list, end to end, through the real screens offscreen: the program
// starts on a new drive, the release dialog's "Job and Releases Screens" opens the jobs screen,
// a job is added with NEXT, its releases screen offers and adds the first release, Goto List
// takes it to the detailing screen, a straight and a bent bar are typed with the keyboard and
// saved, and the release opened again shows them as typed and computed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/menus.h"
#include "detailing/ui/menuforms.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "jobs/ui/screenlinks.h"
#include "materials/ui/frmMaterial.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/ui/frmzBLinputs.h"
#include "printing/helpers.h"
#include "printing/ui/FVSP.h"
#include "settings/ui/folderdialog.h"
#include "store/barlistfiles.h"
#include "jobs/reports/ui/frmJobselect.h"
#include "detailing/linehooks_standin.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// Keys go where a person's keys go: to the widget with the focus.
QWidget* focused(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

// A box the script did not expect ends the road: the failure is reported and every modal
// window closed, so the test does not hang in one.
void unwind(const std::string& why) {
  ADD_FAILURE() << why;
  while (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) m->reject();
}

void press(QWidget* fallback, int key, const QString& text = {}) {
  try {
    QWidget* w = focused(fallback);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(focused(fallback), &up);
    QCoreApplication::processEvents();
  } catch (const std::exception& e) {
    unwind(e.what());
  }
}

void type(QWidget* fallback, const std::string& text) {
  for (char c : text) {
    const QChar q(c);
    int key = q.toUpper().unicode();
    if (c == '-') key = Qt::Key_Minus;
    press(fallback, key, QString(q));
  }
}

// Runs the step once the modal window it waits for is up (the window's own exec loop runs the
// timer). A step that never comes fails the test and closes the modal windows, so the road
// unwinds instead of hanging.
template <typename W>
void whenmodal(const std::string& what, std::function<void(W*)> step,
               std::function<bool(W*)> ready = [](W*) { return true; }) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && ready(w)) {
      timer->stop();
      timer->deleteLater();
      // The window manager's part: a new window becomes the active one (on a real display a
      // little later: the step waits for it, a couple of seconds at most).
      w->activateWindow();
      for (int i = 0; i < 400 && !w->isActiveWindow(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
      }
      QCoreApplication::processEvents();
      try {
        step(w);
      } catch (const std::exception& e) {
        unwind(e.what());
      }
      return;
    }
    // Long work before the window (the printout's preparation) passes its events too: the
    // step waits up to 30 seconds.
    if (++*tries > 3000) {
      timer->stop();
      timer->deleteLater();
      unwind("never came: " + what);
    }
  });
  timer->start();
}

// Runs the step once the widget shows (inside the wait of the dialogue that showed it).
void whenvisible(const std::string& what, QWidget* w, std::function<void(QWidget*)> step) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (w->isVisible()) {
      timer->stop();
      timer->deleteLater();
      try {
        step(w);
      } catch (const std::exception& e) {
        unwind(e.what());
      }
      return;
    }
    if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "never came: " << what;
      detailing::fcg.tfzgridfcndone = -1;
    }
  });
  timer->start();
}

void shot(QWidget* w, const std::string& name) {
  QCoreApplication::processEvents();
  const std::string png = platform::hostpath("C:\\" + name + ".png");
  EXPECT_TRUE(w->grab().save(QString::fromStdString(png))) << png;
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) w->grab().save(QString(keep) + "/" + QString::fromStdString(name) + ".png");
}

// The program's start-up as app/main.cpp does it, without the event loop.
void startprogram() {
  platform::qt::installqtplatform();
  detailing::installprogramhooks();
  detailing::shutdownhooks.closescreens = [] { QApplication::closeAllWindows(); };
  settings::installfolderdialog();
  core::loadedformnames = [] {
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets()) names.push_back(w->objectName().toStdString());
    return names;
  };
  jobs::installjobreportscreens();
  materials::installmaterialscreens();
  printing::installsettingshooks();
  printing::installprintpreview();
  // The misc menu and its bar list printout.
  detailing::installmenus();
  detailing::installmenuforms();
  detailing::installreleasedialog();
  printing::installbarlistdialog();
  printing::installbarlistmenu();
  jobs::installscreenlinks();
  // No drawing on this road: the drawing's passes leave the generated lines as they are.
  detailingtest::linesasgenerated();
}

QPushButton* buttonnamed(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

// What one road's job is detailed in: the job's size and length modes, what the newcomer types
// in them and what the program makes of it.
struct roadunits {
  std::string name{};  // of the screenshots and the saved PDF
  std::string sizemode{}, lengthmode{};
  std::string size{};            // both bars' and the function line's
  std::string straightlength{};  // 12 straight bars of this length
  int straighttaglen = 0;
  std::optional<int> straightweight{};
  std::string mark{};                // of the bent bar: 4 of type 17
  std::array<std::string, 3> bcd{};  // its B, C and D as typed
  std::array<int, 3> bcdlength{};    // and as kept
  int benttaglen = 0;
  std::optional<int> bentcutlen{};  // always above zero and under the tag length
  std::optional<int> bentweight{};
  std::string promptstart{}, promptholds{};  // the function grid's prompt for LINE
  std::array<std::string, 4> lineanswers{};
  int linelength = 0;                  // the first answer as kept
  std::vector<std::string> printed{};  // in the PDF's text, upper-cased
  std::vector<std::string> notprinted{};
};

const roadunits imperial{
    .name = "road", .sizemode = "I", .lengthmode = "I", .size = "5",
    .straightlength = "20-00", .straighttaglen = 960, .straightweight = 250,  // 12 x 20 ft x 1.043 lb/ft
    // B, C and D make 4-06, 4-03 after the bends' deductions: 4 x 4.5 ft x 1.043 lb/ft.
    .mark = "5A1", .bcd = {"1-00", "2-06", "1-00"}, .bcdlength = {48, 120, 48},
    .benttaglen = 216, .bentcutlen = 204, .bentweight = 19,
    .promptstart = "LINE 1 of 13: Length", .lineanswers = {"40-00", "10-00", "1-00", "40-00"}, .linelength = 1920};

// Hard-metric sizes and millimetres from the job's line on, the printout in millimetres and
// kilograms.
const roadunits metric{
    .name = "metric", .sizemode = "H", .lengthmode = "M", .size = "15",
    .straightlength = "6000", .straighttaglen = 6000,
    .mark = "15A1", .bcd = {"300", "750", "300"}, .bcdlength = {300, 750, 300}, .benttaglen = 1350,
    .promptholds = "Metric Lengths", .lineanswers = {"12000", "3000", "300", "12000"}, .linelength = 12000,
    .printed = {"6000", "1350", "KG"}, .notprinted = {"20'-0"}};

// The newcomer's road in the job's units: start-up, a new job and its first release, a
// straight bar, a bent bar and a function line typed, saved, opened again, and printed to PDF.
void walkroad(const roadunits& u) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  // No drawing program is connected on the newcomer's first day.
  testsupport::nodrawing drawing;
  qputenv("TRILK_DRIVES", QByteArray::fromStdString(drive.root()));
  // The start-up installs Qt boxes and the screens' hooks; the other tests keep their own.
  const std::shared_ptr<platform::dialogs> previousui = platform::setui(nullptr);
  platform::setui(previousui);
  startprogram();
  qunsetenv("TRILK_DRIVES");
  std::optional<testsupport::scripteddialogs> dialogs(std::in_place);
  auto& d = *dialogs;

  std::string jobnumber;
  std::string releasenumber;
  bool reachedreleases = false;

  // The release dialog: its "Job and Releases Screens" button.
  whenmodal<QDialog>(
      "the release dialog",
      [&](QDialog* dlg) {
        shot(dlg, u.name + "-0-releasedialog");
        QPushButton* jobsbutton = buttonnamed(dlg, "Job and Releases Screens");
        ASSERT_NE(jobsbutton, nullptr);
        // The jobs screen: a new job with NEXT, its modes and name, then its releases.
        whenmodal<jobs::frmJobmaster>("the jobs screen", [&](jobs::frmJobmaster* form) {
          jobs::jobscreen& s = form->screen();
          QWidget* grid = form->zgrid();
          EXPECT_EQ(QApplication::focusWidget(), grid) << "the jobs grid should have the keyboard";
          EXPECT_EQ(s.activecol(), 1);
          type(grid, "NEXT");
          press(grid, Qt::Key_Return);
          jobnumber = trimmed(s.joblst[1].jobnumber);
          EXPECT_EQ(jobnumber, "1");
          // On to the name, the size mode and the length mode with Enter.
          for (int c = 0; c < 10 && s.activecol() != 2; ++c) press(grid, Qt::Key_Return);
          type(grid, "HARBOUR DECK");
          press(grid, Qt::Key_Return);
          auto heading = [&] { return trimmed(form->zgrid()->grid().columnheader(s.activecol() + 1)); };
          for (int c = 0; c < 10 && heading() != "Sz"; ++c) press(grid, Qt::Key_Return);
          ASSERT_EQ(heading(), "Sz");
          type(grid, u.sizemode);
          press(grid, Qt::Key_Return);
          type(grid, u.lengthmode);
          press(grid, Qt::Key_Return);
          EXPECT_EQ(trimmed(s.joblst[1].jobname), "HARBOUR DECK");
          EXPECT_EQ(trimmed(s.joblst[1].szish), u.sizemode);
          EXPECT_EQ(trimmed(s.joblst[1].lenim), u.lengthmode);
          shot(form, u.name + "-1-jobs");

          // The releases screen offers the job's first release.
          d->expectmsgbox("Add New Release 1-   (At Line1)", platform::resyes);
          whenmodal<jobs::frmRelmaster>("the releases screen", [&](jobs::frmRelmaster* rel) {
            reachedreleases = true;
            auto& g = rel->grid()->grid();
            QWidget* keyboard = QApplication::focusWidget();
            EXPECT_TRUE(keyboard == rel->grid() || rel->grid()->isAncestorOf(keyboard))
                << "the releases grid should have the keyboard";
            EXPECT_EQ(g.celltext(1, 2), "1-");
            // The cell's editor is open on the prefix: the newcomer types the rest.
            type(rel->grid(), "1");
            press(rel->grid(), Qt::Key_Return);
            releasenumber = trimmed(rel->screen().rellst[1].releasenumber);
            EXPECT_EQ(releasenumber, "1-1");
            shot(rel, u.name + "-2-releases");
            rel->gotolistbutton()->click();
          });
          QPushButton* releases = buttonnamed(form, "Releases");
          ASSERT_NE(releases, nullptr);
          releases->click();
        });
        jobsbutton->click();
      },
      [](QDialog* dlg) { return dlg->objectName() == "CADfrmzRelnumber"; });

  detailing::CADfrmBarlst* screen = detailing::showdetailingscreen();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 50 && !detailing::dg.sawreleaseselection; ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(reachedreleases);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(releasenumber, "1-1");
  EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "1-1");
  EXPECT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("1-1"));

  // The detailing screen: whole on the desktop, the keyboard in the grid, on the first line.
  QCoreApplication::processEvents();
  ASSERT_NE(screen->screen(), nullptr);
  EXPECT_TRUE(screen->screen()->availableGeometry().contains(screen->frameGeometry()))
      << "the detailing screen stands out of the desktop: " << screen->frameGeometry().x() << "," << screen->frameGeometry().y()
      << " " << screen->frameGeometry().width() << "x" << screen->frameGeometry().height();
  screen->activateWindow();
  // A real display makes the window active a little later; the keys go to it once it is.
  for (int i = 0; i < 400 && !screen->isActiveWindow(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
  }
  QCoreApplication::processEvents();
  auto& g = detailing::dg.zgrid;
  QWidget* grid = screen->gridview();
  EXPECT_EQ(QApplication::focusWidget(), grid) << "the bar list grid should have the keyboard";
  auto to = [&](int col) {
    for (int n = 0; n < 30 && g.activecol() != col; ++n) press(grid, Qt::Key_Return);
    ASSERT_EQ(g.activecol(), col);
  };
  auto cell = [&](int col, const std::string& text) {
    to(col);
    type(grid, text);
    press(grid, Qt::Key_Return);
  };
  // A straight bar: 12 of the size at the length.
  ASSERT_EQ(detailing::indexofgridrow(g.activerow()), 1);
  cell(15, "12");
  cell(16, u.size);
  to(18);
  type(grid, u.straightlength);
  press(grid, Qt::Key_Down);
  ASSERT_EQ(detailing::indexofgridrow(g.activerow()), 2);
  // A bent bar: 4 of the size, type 17 with B, C and D.
  cell(15, "4");
  cell(16, u.size);
  cell(20, u.mark);
  cell(21, "17");
  // From the Note, Right goes to the type's first dimension; Enter then walks its dimensions
  // and leaves the line after the last one. (Enter from the Note opens the dimensions popup.)
  ASSERT_EQ(g.activecol(), 23);
  press(grid, Qt::Key_Right);
  cell(26, u.bcd[0]);
  cell(27, u.bcd[1]);
  cell(28, u.bcd[2]);
  EXPECT_EQ(detailing::indexofgridrow(g.activerow()), 3);
  QCoreApplication::processEvents();
  shot(screen, u.name + "-3-detailing");

  const store::barline straight = detailing::dg.linearray[1];
  const store::barline bent = detailing::dg.linearray[2];
  EXPECT_EQ(straight.qty, 12);
  EXPECT_EQ(trimmed(straight.szgr), u.size);
  EXPECT_EQ(straight.taglen, u.straighttaglen);
  if (u.straightweight) {
    EXPECT_EQ(straight.lineweightlbs, *u.straightweight);
  }
  EXPECT_EQ(bent.qty, 4);
  EXPECT_EQ(trimmed(bent.typ), "17");
  EXPECT_EQ(bent.dim[2], u.bcdlength[0]);
  EXPECT_EQ(bent.dim[3], u.bcdlength[1]);
  EXPECT_EQ(bent.dim[4], u.bcdlength[2]);
  EXPECT_EQ(trimmed(bent.mark), u.mark);
  EXPECT_EQ(bent.taglen, u.benttaglen);
  EXPECT_GT(bent.cutlen, 0);
  EXPECT_LT(bent.cutlen, bent.taglen);  // the bends' deductions
  if (u.bentcutlen) {
    EXPECT_EQ(bent.cutlen, *u.bentcutlen);
  }
  if (u.bentweight) {
    EXPECT_EQ(bent.lineweightlbs, *u.bentweight);
  }

  // A function line: LINE in Code (with the size it asks for), its answers typed into the
  // function grid with Enter, Y in "Act Y/N": the generated lines follow the line.
  const int lineindex = 3;
  ASSERT_EQ(detailing::indexofgridrow(g.activerow()), lineindex);
  for (int n = 0; n < 40 && g.activecol() != 11; ++n) press(grid, Qt::Key_Left);
  ASSERT_EQ(g.activecol(), 11);
  d->expectinput("Size/Grade needs to be entered now", u.size);
  bool answered = false;
  whenvisible("the function grid", screen->functionview()->grid(), [&](QWidget* fgrid) {
    EXPECT_EQ(QApplication::focusWidget(), fgrid) << "the function grid should have the keyboard";
    auto& f = detailing::fcg.zgridfcn;
    auto* prompt = screen->findChild<QLabel*>("FieldPrompt");
    EXPECT_TRUE(prompt && prompt->text().startsWith(QString::fromStdString(u.promptstart)) &&
                prompt->text().contains(QString::fromStdString(u.promptholds)))
        << (prompt ? prompt->text().toStdString() : "");
    for (const std::string& answer : u.lineanswers) {
      type(fgrid, answer);
      press(fgrid, Qt::Key_Return);
    }
    for (int n = 0; n < 20 && f.activecol() < f.maxcols(); ++n) press(fgrid, Qt::Key_Return);
    EXPECT_EQ(f.activecol(), f.maxcols()) << "Enter walks the function grid to Act Y/N";
    shot(screen, u.name + "-4-functiongrid");
    type(fgrid, "Y");
    answered = true;
    press(fgrid, Qt::Key_Return);
  });
  type(grid, "LINE");
  press(grid, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(screen->functionview()->grid()->isVisible());
  ASSERT_GE(detailing::dg.n(), lineindex + 1);
  const store::barline function = detailing::dg.linearray[lineindex];
  EXPECT_EQ(trimmed(function.code), "LINE");
  EXPECT_EQ(function.dfinputs[1], u.linelength);
  EXPECT_NE(function.functiongroup, 0);
  EXPECT_EQ(detailing::dg.linearray[lineindex + 1].functiongroup, function.functiongroup);
  EXPECT_GT(detailing::dg.linearray[lineindex + 1].qty, 0);
  EXPECT_EQ(QApplication::focusWidget(), grid) << "the bar list grid has the keyboard again";

  // "Save ", then the release opened again from its file.
  QPushButton* save = buttonnamed(screen, "Save ");
  ASSERT_NE(save, nullptr);
  save->click();
  whenmodal<QDialog>(
      "the release dialog again",
      [&](QDialog* dlg) {
        auto* box = dlg->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), "1-1");  // the release just worked on comes first
        EXPECT_TRUE(QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget()))
            << "the release number should have the keyboard: "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        press(dlg, Qt::Key_Return);
        if (dlg->isVisible()) {
          ADD_FAILURE() << "Enter does not take the release number";
          dlg->reject();
        }
      },
      [](QDialog* dlg) { return dlg->objectName() == "CADfrmzRelnumber"; });
  buttonnamed(screen, "Release")->click();
  QCoreApplication::processEvents();
  ASSERT_GE(detailing::dg.n(), lineindex + 1);
  EXPECT_EQ(trimmed(detailing::dg.linearray[lineindex].code), "LINE");
  EXPECT_EQ(detailing::dg.linearray[lineindex].dfinputs, function.dfinputs);
  EXPECT_EQ(detailing::dg.linearray[lineindex + 1].functiongroup, function.functiongroup);
  for (const auto& [was, now] : {std::pair{straight, detailing::dg.linearray[1]}, std::pair{bent, detailing::dg.linearray[2]}}) {
    EXPECT_EQ(now.qty, was.qty);
    EXPECT_EQ(now.szgr, was.szgr);
    EXPECT_EQ(now.typ, was.typ);
    EXPECT_EQ(now.dim, was.dim);
    EXPECT_EQ(now.taglen, was.taglen);
    EXPECT_EQ(now.cutlen, was.cutlen);
    EXPECT_EQ(now.mark, was.mark);
    EXPECT_EQ(now.lineweightlbs, was.lineweightlbs);
  }
  EXPECT_TRUE(d->done()) << d->transcripttext();

  // The bar list printout: "Menu", "Print Barlist (8.5 x 11)", its choices and the printer
  // dialog's Okay, the preview of the pages and "Save PDF..." under a name the newcomer types.
  const std::string pdf = platform::hostpath("C:\\" + u.name + "-barlist.pdf");
  // Qt's own file dialog, which the road can type into (a desktop's native one is out of reach).
  const bool native = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  bool previewed = false;
  whenmodal<QDialog>(
      "the misc menu",
      [&](QDialog* menu) {
        auto* print = menu->findChild<QPushButton*>("cmdPrintbarlist");
        ASSERT_NE(print, nullptr);
        // The bar list's choices as they stand, then the printer dialog.
        whenmodal<printing::frmzBLinputs>("the bar list choices", [&](printing::frmzBLinputs* choices) {
          shot(choices, u.name + "-5-barlistchoices");
          QPushButton* okay = buttonnamed(choices, "Okay");
          ASSERT_NE(okay, nullptr);
          okay->click();
        });
        whenmodal<QDialog>(
            "the printer dialog",
            [&](QDialog* printer) {
              shot(printer, u.name + "-6-printer");
              whenmodal<QDialog>(
                  "the preview",
                  [&](QDialog* preview) {
                    previewed = true;
                    shot(preview, u.name + "-7-preview");
                    whenmodal<QFileDialog>("Save PDF", [&](QFileDialog* files) {
                      shot(files, u.name + "-8-savepdf");
                      // The name typed into the file name box, then Save once the dialog's
                      // own loop runs.
                      auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                      ASSERT_NE(name, nullptr);
                      name->setText(QString::fromStdString(pdf));
                      QTimer::singleShot(50, files, [files] { QMetaObject::invokeMethod(files, "accept"); });
                    });
                    preview->findChild<QPushButton*>("cmdSavepdf")->click();
                    preview->findChild<QPushButton*>("cmdClose")->click();
                  },
                  [](QDialog* w) { return w->objectName() == "FVSP"; });
              auto* okay = printer->findChild<QPushButton*>("cmdOkay");
              ASSERT_NE(okay, nullptr);
              okay->click();
            },
            [](QDialog* w) { return w->objectName() == "frmPrinterdialogbox"; });
        print->click();
        // The menu stays for the next tool; its Exit closes it.
        auto* exit = menu->findChild<QPushButton*>("cmdMiscmenuexit");
        ASSERT_NE(exit, nullptr);
        exit->click();
        if (menu->isVisible()) menu->reject();
      },
      [](QDialog* w) { return w->objectName() == "CADfrmMiscmenu"; });
  d->expectmsgbox("Sorting is strongly recommended before Bar List Printing", platform::resno);
  d->expectinput("If you want a note line at the top of page 1", "");
  d->expectmsgbox("Create asa barlist file", platform::resno);
  buttonnamed(screen, "Menu")->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(previewed);
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !native);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(pdf)).size() > 1000) << "the PDF saved from the preview: " << pdf;
  // The printout read back in the job's units.
  if ((!u.printed.empty() || !u.notprinted.empty()) && std::system("pdftotext -v >/dev/null 2>&1") == 0) {
    std::string text;
    if (FILE* in = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
      char buf[4096];
      for (std::size_t got; (got = fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, got);
      pclose(in);
    }
    text = core::ucase(text);
    for (const std::string& s : u.printed) EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
    for (const std::string& s : u.notprinted) EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
  }
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(detailing::formqueryunload());
  delete screen;
  detailing::releaseinstance();
  dialogs.reset();
  platform::setui(previousui);
  platform::setprocessevents(nullptr);
  platform::setsoundplayer(nullptr);
  platform::setlauncher(nullptr);
  detailing::resetmenuhooks();
  detailingtest::linehooksback();
  jobs::resetjobscreenhooks();
  jobs::resetjobsglobals();
  jobs::resetreleaseglobals();
  core::loadedformnames = [] { return std::vector<std::string>{}; };
  // The road's timers and closed windows go now, not inside a later test's modal loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(road, anewcomerdetailsthefirstbarlist) { walkroad(imperial); }

TEST(road, ametricjobisdetailedinmetric) { walkroad(metric); }

}  // namespace

// Every screen as a new user meets it: the program installed as it starts on a new drive, each
// window opened the way the user opens it, then looked at as a person reads it at the default
// font on a 1366 x 768 display: the window with its frame fits, no caption, label, button or
// column head is cut short of its text, no control stands outside its window, the keyboard is
// where the user types next, and Escape closes a dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "installall.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace screensfit {

// The screen the program is made for.
constexpr int screenwidth = 1366;
constexpr int screenheight = 768;

// Offscreen the test program gets that screen too (its own default is 800 x 800), set before
// any test makes the application; a real display (xcb under Xvfb) is taken as it is.
struct screenfile {
  std::filesystem::path path;
  ~screenfile() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
  }
};
inline screenfile offscreenconfig;
const bool offscreendisplay = [] {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.startsWith("offscreen:")) return true;  // set by the program that started this one
  if (!platform.isEmpty() && platform != "offscreen") return false;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("trilk-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
  offscreenconfig.path = path;
  std::ofstream out(path);
  out << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": " << screenwidth
      << ", \"height\": " << screenheight << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
  if (!out.flush()) return false;
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(path.string()));
  return true;
}();

inline std::string name(const QWidget* w) {
  const QString n = w->objectName();
  if (!n.isEmpty() && !n.startsWith("qt_")) return n.toStdString();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().left(40).toStdString();
  return w->metaObject()->className();
}

inline std::string size(const QSize& s) { return std::to_string(s.width()) + " x " + std::to_string(s.height()); }

// The window's outer size: with the window manager's frame where there is one, else with a
// usual title bar and borders (offscreen and a bare X server draw none).
inline QSize outersize(const QWidget& window) {
  QSize frame = window.frameGeometry().size() - window.size();
  if (frame.isEmpty()) frame = QSize(8, 34);
  return window.size() + frame;
}

// The text a control shows, without its mnemonic marks.
inline QString shown(QString text) {
  text.replace("&&", "\x01");
  text.remove('&');
  text.replace("\x01", "&");
  return text;
}

// Blanks at a line's end show nothing.
inline int widestline(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (QString line : text.split('\n')) {
    while (line.endsWith(' ')) line.chop(1);
    widest = std::max(widest, fm.horizontalAdvance(line));
  }
  return widest;
}

// True where a scroll area shows the widget: it may be larger than its viewport.
inline bool scrolled(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// Each finding is one line; empty when the window reads well.
inline std::string faults(const QWidget& window) {
  std::string found;
  const QSize outer = outersize(window);
  if (outer.width() > screenwidth || outer.height() > screenheight)
    found += "the window with its frame is " + size(outer) + "\n";
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->window() != &window || scrolled(w)) continue;
    const QWidget* parent = w->parentWidget();
    if (parent && !parent->rect().contains(w->geometry()) && !parent->rect().intersected(w->geometry()).isEmpty())
      found += "\"" + name(w) + "\" stands out of its parent \"" + name(parent) + "\"\n";
    QSize need;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
      const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
      if (l->wordWrap()) {
        need = QSize(room.width(), l->heightForWidth(l->width()));
        if (l->height() < need.height())
          found += "\"" + name(w) + "\" is " + size(w->size()) + ", its wrapped text needs " + std::to_string(need.height()) +
                   " high\n";
        continue;
      }
      const int text = widestline(l->fontMetrics(), shown(l->text()));
      if (text > room.width())
        found += "\"" + name(w) + "\" is " + std::to_string(room.width()) + " wide, its text " + std::to_string(text) + "\n";
      continue;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      need = b->sizeHint();
      // A push button's hint has the style's least width; the text itself is what must fit.
      if (qobject_cast<const QPushButton*>(w)) {
        const int text = widestline(b->fontMetrics(), shown(b->text())) + 8;
        if (b->width() < text)
          found += "\"" + name(w) + "\" is " + std::to_string(b->width()) + " wide, its text needs " + std::to_string(text) +
                   "\n";
        if (b->height() < b->fontMetrics().height() + 4)
          found += "\"" + name(w) + "\" is " + std::to_string(b->height()) + " high\n";
        continue;
      }
      if (b->width() < need.width() || b->height() < b->fontMetrics().height())
        found += "\"" + name(w) + "\" is " + size(w->size()) + ", needs " + size(need) + "\n";
      continue;
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
      const int text = g->fontMetrics().horizontalAdvance(shown(g->title())) + 12;
      if (!g->title().isEmpty() && g->width() < text)
        found += "the frame \"" + g->title().toStdString() + "\" is " + std::to_string(g->width()) + " wide\n";
      continue;
    }
    if (const auto* h = qobject_cast<const QHeaderView*>(w)) {
      if (h->orientation() != Qt::Horizontal || !h->model()) continue;
      for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
        const QString head = h->model()->headerData(c, Qt::Horizontal).toString().trimmed();
        if (head.isEmpty()) continue;
        const int text = widestline(h->fontMetrics(), head) + 6;
        if (h->sectionSize(c) < text)
          found += "column head \"" + head.toStdString() + "\" of \"" + name(h->parentWidget()) + "\" is " +
                   std::to_string(h->sectionSize(c)) + " wide, its text " + std::to_string(text) + "\n";
      }
    }
  }
  return found;
}

// What one window showed.
struct sighting {
  std::string name;
  std::string title;
  QSize outer;
  std::string faults;
  std::string focus;        // the widget with the keyboard once the window stands
  std::string focuswindow;  // the window that holds it
  bool noactivewindow = false;  // no window at all could be made active
  std::string defaultbutton;
  bool modal = false;
  bool escapecloses = false;
  bool stepclosed = false;  // the user's step in it closed it
  std::string tabs;
};

inline std::string describe(const sighting& s) {
  std::string out = s.name + " \"" + s.title + "\" " + size(s.outer) + " focus=" + s.focus +
                    (s.defaultbutton.empty() ? "" : " default=" + s.defaultbutton) +
                    (s.modal && !s.stepclosed ? (s.escapecloses ? " esc=closes" : " esc=STAYS") : "") + "\n";
  if (!s.faults.empty()) out += s.faults;
  if (std::getenv("TRILK_TABS")) out += "  tab: " + s.tabs + "\n";
  return out;
}

// Watches every window the program shows: each is looked at once it stands, saved as a PNG in
// $TRILK_SCREENSHOTS, and a modal one is then closed with Escape (or, where Escape does not
// close it, by hand) so the command that opened it goes on.
class watcher : public QObject {
 public:
  watcher() { qApp->installEventFilter(this); }
  ~watcher() override { qApp->removeEventFilter(this); }
  std::vector<sighting> seen;
  // Per window name, what the user does in it instead of Escape (the window is left to the step).
  std::map<std::string, std::function<void(QWidget*)>> steps;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return false;
    QPointer<QWidget> p(w);
    QTimer::singleShot(30, w, [this, p] {
      if (p && p->isVisible()) look(p);
    });
    return false;
  }

 private:
  void look(QWidget* w) {
    w->activateWindow();
    for (int i = 0; i < 100 && !w->isActiveWindow(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    sighting s;
    s.name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
    s.title = w->windowTitle().toStdString();
    s.outer = outersize(*w);
    s.faults = faults(*w);
    QWidget* f = QApplication::focusWidget();
    s.focus = f && f->window() == w ? name(f) : "none";
    if (f) s.focuswindow = f->window()->objectName().toStdString();
    s.noactivewindow = !QApplication::activeWindow();
    for (auto* b : w->findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisible()) s.defaultbutton = name(b);
    if (f && f->window() == w) {
      QWidget* at = f;
      for (int n = 0; n < 40; ++n) {
        at = at->nextInFocusChain();
        if (at == f) break;
        if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) && at->window() == w)
          s.tabs += name(at) + " > ";
      }
    }
    s.modal = w->isModal() || (qobject_cast<QDialog*>(w) && QApplication::activeModalWidget() == w);
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      QString file = QString::fromStdString(s.name);
      file.replace(QRegularExpression("[^A-Za-z0-9_-]"), "_");
      int n = 1;
      QString path = QString(dir) + "/screen-" + file + ".png";
      while (QFile::exists(path)) path = QString(dir) + "/screen-" + file + "-" + QString::number(++n) + ".png";
      w->grab().save(path);
    }
    QPointer<QWidget> p(w);
    auto step = steps.find(s.name);
    if (step == steps.end()) step = steps.find(s.title);
    if (step != steps.end()) {
      auto run = step->second;
      steps.erase(step);
      run(w);
      QCoreApplication::processEvents();
      if (!p || !p->isVisible()) {
        s.stepclosed = true;
        seen.push_back(s);
        return;
      }
    }
    if (s.modal) {
      QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == w ? QApplication::focusWidget() : w;
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(target, &down);
      QCoreApplication::processEvents();
      s.escapecloses = !p || !p->isVisible();
      if (p && p->isVisible()) {
        if (auto* d = qobject_cast<QDialog*>(p.data())) d->reject();
        if (p && p->isVisible()) p->hide();
      }
    }
    seen.push_back(s);
  }
};

}  // namespace screensfit

#include "data/storestate.h"
#include "detailing/menus/menus.h"
#include "detailing/programhooks.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "materials/materials.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/hooks.h"
#include "jobs/reports/releasereports.h"
#include "detailing/calculators.h"
#include "printing/barlist/choices.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "cad/callouts/choicesdialog.h"
#include "cad/connect/ui/cadscreen.h"
#include "platform/qt/cadwindow.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "settings/ui/folderdialog.h"

namespace {

using namespace screensfit;

TEST(screenswalk, everywindowanewuserreaches) {
  testsupport::qtapp();
  // In the run with a fresh install's fonts "Courier" is not a taller Nimbus Mono.
  if (std::getenv("TRILK_FRESHFONTS")) {
    EXPECT_FALSE(QFontInfo(QFont("Courier")).family().startsWith("Nimbus")) << "the fonts of a fresh install were not taken";
  }
  testsupport::tempdrive drive;
  installall();
  // The Qt platform's own drives root is the user's; the walk stays on its new drive.
  platform::setdrivesroot(drive.root());
  cad::forgetscreenwidth();
  detailing::shutdownhooks.exitprocess = [](int) {};
  ASSERT_TRUE(detailing::loadprogramdata());
  watcher watch;
  jobs::showjobsscreen();
  std::vector<store::jobrecord> v(2);
  v[1].jobnumber = "4711";
  v[1].jobname = "RIVER BRIDGE";
  v[1].customer = "ACME CONCRETE";
  v[1].szish = "I";
  v[1].lenim = "I";
  ASSERT_TRUE(store::writejobfile(v).ok);
  std::vector<store::jobrecord> jobsread(2);
  ASSERT_TRUE(store::readjobfile(jobsread));
  store::stg.curjob = jobsread[1];
  jobs::showreleasesscreen();
  // Enter in a grid goes on to the next cell; it does not press the window's default button.
  std::map<std::string, bool> enterclosed;
  auto enter = [&](QWidget* w) {
    QPointer<QWidget> p(w);
    QWidget* f = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(f ? f : w, &down);
    QCoreApplication::processEvents();
    enterclosed[w->objectName().toStdString()] = !p || !p->isVisible();
  };
  watch.steps["frmMaterial"] = enter;
  watch.steps["frmUnitPric"] = enter;
  materials::materialshooks.showmaterialscreen();
  materials::materialshooks.showunitpricingscreen();
  for (const auto& [window, closed] : enterclosed) EXPECT_FALSE(closed) << "Enter in the grid closed " << window;
  for (const auto& [control, caption] : detailing::setupmenubuttons())
    if (control != "cmdExit") detailing::setupmenuclick(control);
  // The jobs and releases screens' commands.
  auto click = [](QWidget* w, const std::vector<QString>& captions) {
    for (const QString& c : captions)
      for (auto* b : w->findChildren<QPushButton*>())
        if (shown(b->text()) == c && b->isVisible() && b->isEnabled()) {
          b->click();
          break;
        }
  };
  watch.steps["frmJobmaster"] = [&](QWidget* w) {
    click(w, {"Entry Tips", "Report", "Rel Report", "Unit Pricing", "Job Weight", "Job size Rep", "Order Report",
              "Rep Sz/Bend", "Fab vs.Est", "Go/Find Job", "Import/Merge", "Copy Job to", "Archive Jobs"});
  };
  jobs::showjobsscreen();
  watch.steps["jobs::frmRelmaster"] = [&](QWidget* w) {
    click(w, {"Entry Tips", "Report", "Release Wt", "Shipper Report", "Go To Rel #", "Job Notes"});
  };
  jobs::showreleasesscreen();
  std::vector<store::releaserecord> releases(2);
  releases[1].releasenumber = "4711-1";
  releases[1].materialusage = "FOOTINGS";
  ASSERT_TRUE(store::writereleasefile("4711", releases).ok);
  // The detailing screen on the job's release, its menus and commands.
  watch.steps["CADfrmzRelnumber"] = [](QWidget* w) {
    auto* box = w->findChild<QComboBox*>();
    box->setEditText("4711-1");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box->lineEdit(), &enter);
  };
  detailing::CADfrmBarlst* screen = detailing::showdetailingscreen();
  for (int i = 0; i < 100; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
  }
  if (!screen) for (const sighting& s : watch.seen) std::cout << describe(s);
  ASSERT_NE(screen, nullptr);
  // The detailing screen beside the drawing: wide enough to type the grid's columns up to the
  // Note, the drawing in the rest of the desktop, the two side by side; maximised it takes the
  // desktop, restored it comes back beside the drawing, and a width the user gives it is kept.
  {
    auto* drawing = platform::cad::drawingwindow();
    auto settle = [] {
      for (int i = 0; i < 40; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
      }
    };
    settle();
    const QRect free = screen->screen()->availableGeometry();
    auto outer = [](const QWidget* w) { return QRect(w->frameGeometry().topLeft(), outersize(*w)); };
    auto sidebyside = [&](int width, const char* when) {
      SCOPED_TRACE(when);
      ASSERT_TRUE(drawing->isVisible());
      EXPECT_GE(screen->width(), width) << "the detailing screen beside the drawing";
      EXPECT_EQ(outer(screen).right(), free.right());
      EXPECT_EQ(outer(drawing).left(), free.left());
      EXPECT_LE(outer(drawing).right(), outer(screen).left()) << "the drawing lies under the detailing screen";
      EXPECT_GE(outer(drawing).right() + 4, outer(screen).left()) << "the two leave a gap";
      EXPECT_GE(drawing->width(), 300);
    };
    sidebyside(cad::detailingwidthtothenote(screen), "opened");
    const int placed = screen->width();
    screen->showMaximized();
    settle();
    EXPECT_GE(outersize(*screen).width(), free.width() - 2) << "maximised";
    screen->showNormal();
    settle();
    cad::placebesidedetailingscreen();
    settle();
    sidebyside(placed, "restored");
    EXPECT_EQ(screen->width(), placed);
    // The user narrows it by 60 pixels: the next placing keeps that width.
    screen->resize(placed - 60, screen->height());
    settle();
    cad::placebesidedetailingscreen();
    settle();
    EXPECT_EQ(screen->width(), placed - 60) << "the width the user gave is kept";
    cad::forgetscreenwidth();
    cad::placebesidedetailingscreen();
    settle();
  }
  // A command that asks for a pick in the drawing gets Escape there, as the user cancels it.
  QTimer cancelpicks;
  QObject::connect(&cancelpicks, &QTimer::timeout, [] {
    if (platform::cad::drawingwindow()->picking()) platform::cad::drawingwindow()->cancelpick();
  });
  cancelpicks.start(50);
  // "New Release" opens the job's releases screen on its first empty line with the offer of a
  // new release there (Escape answers it No and leaves the screen).
  const std::size_t beforenew = watch.seen.size();
  click(screen, {"New Release"});
  {
    bool releases = false, offer = false;
    for (std::size_t i = beforenew; i < watch.seen.size(); ++i) {
      releases = releases || watch.seen[i].name == "jobs::frmRelmaster";
      offer = offer || watch.seen[i].title == "Add New Release 4711-   (At Line2)";
    }
    EXPECT_TRUE(releases) << "New Release shows no releases screen";
    EXPECT_TRUE(offer) << "New Release offers no new release on the first empty line";
  }
  click(screen, {"Entry Tips", "Insert Bends", "CAD Callout", "CAD Screen", "Setup Menu", "Convert", "Length Mode",
                 "Menu", "TxHt", "Copy", "-Stretch-", "Library"});
  for (const auto& [control, caption] : detailing::miscmenubuttons())
    if (control != "cmdMiscmenuexit" && control != "cmdReverttobackup") detailing::miscmenuclick(control);
  // The report screens, the calculators, the printouts' dialogs and the drawing.
  store::storehooks.showproductionreportscreen();
  jobs::reports::releasereportshooks.showjobselectionscreen(jobsread);
  detailing::calculatorhooks.showqtycalc();
  detailing::calculatorhooks.showlencalc();
  detailing::menuhooks.frmZZScalecalculator();
  printing::showbarlistchoices();
  printing::showdlinputs();
  printing::showprinterdialog();
  {
    printing::document doc;
    doc.title = "Bar List";
    doc.pages.resize(2);
    watch.steps["FVSP"] = [&](QWidget* w) { click(w, {"Next >", "Print...", "Save PDF..."}); };
    printing::printhooks.showpreview(doc);
  }
  cad::choicesdialoghooks.showmodal();
  platform::cad::drawingwindow()->show();
  for (int i = 0; i < 40; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
  }
  platform::dialogs& ui = platform::ui();
  ui.msgbox("A message the user reads.", platform::okonly + platform::information, "TrilkCAD");
  ui.msgbox("A question?", platform::yesnocancel + platform::question, "TrilkCAD");
  (void)ui.inputbox("Enter a number", "TrilkCAD", "1");
  ui.displaybox("Saving", 0.3);
  ui.waitboxopen("Reading the release files", "TrilkCAD");
  for (int i = 0; i < 20; ++i) {
    (void)ui.waitboxcancelled();
    QThread::msleep(10);
  }
  ui.waitboxclose();
  (void)settings::parmshooks.winseek("Select the data folder", "C:", "C:\\", "");
  // The desktop's folder dialog.
  (void)settings::showfolderdialog("Select the data folder", "C:", "C:\\");
  // The windows left open go, so the next test starts with none.
  cancelpicks.stop();
  platform::cad::drawingwindow()->hide();
  screen->close();
  if (screen->isVisible()) screen->hide();
  QCoreApplication::processEvents();
  platform::setunfilledhandler(nullptr);

  // Every window of the walk, the detailing screen's own among them (the screen, its release
  // dialog, menus, custom dialogs, stock and lap, macros, the folder seeker and calculators).
  const std::set<std::string> checked = {
      "CADfrmBarlst", "CADfrmzRelnumber", "CADfrmSetup", "CADfrmCustomdialog1", "frmStocklap", "frmGetmacros",
      "winseek", "frmQtycalc", "frmLencalc", "frmZZScalecalculator",
      "frmJobmaster", "jobs::frmRelmaster", "frmRelselect", "frmProductionreport", "frmMaterial",
      "frmUnitPric", "frmGetparms", "CADfrmGetparms", "frmZZprintbendtypes", "frmViewfile", "frmViewfilebig",
      "FVSP", "frmPrinterdialogbox", "printing::frmzBLinputs", "frmzDLinputs", "CADfrmzALinputs", "cadwindow",
      "QMessageBox", "QInputDialog", "QProgressDialog", "frmZZDisplaybox", "savepdfdialog", "QPrintDialog", "QFileDialog"};
  // Where Tab goes from the place the window opens with (in the grid, Tab moves along the line).
  const std::map<std::string, std::string> tabs = {
      {"frmGetparms", "cmdPrintfile > cmdFind > cmdExit > "},
      {"frmStocklap", "optSet1 > optSet2 > optSet3 > cmdSave > cmdActivate > txtJob > txtCompany > cmdCreatejob > "
                      "cmdDeletejob > cmdCreatecompany > cmdDeletecompany > cmdExit > "},
      {"winseek", "filList > txtSearchPattern > cmdSearch > cmdExit > drvList > "},
  };
  std::set<std::string> met;
  std::string all;
  for (const sighting& s : watch.seen) {
    all += describe(s);
    if (!checked.count(s.name)) continue;
    met.insert(s.name);
    EXPECT_EQ(s.faults, "") << s.name << " \"" << s.title << "\"";
    // The timed display box is only read; the detailing screen stands beside the drawing,
    // whose command line keeps the keyboard.
    // The drawing, shown beside the detailing screen, leaves the keyboard in the screen's grid.
    // (Offscreen, the drawing shown again while the release opens on a new drive cannot be made
    // active at all; on a real display, where activation is the window manager's, it is checked.)
    const bool typinginthegrid =
        s.name == "cadwindow" && (s.focuswindow == "CADfrmBarlst" || (offscreendisplay && s.noactivewindow));
    if (s.name != "frmZZDisplaybox" && s.name != "CADfrmBarlst" && !typinginthegrid) {
      EXPECT_NE(s.focus, "none") << s.name << " \"" << s.title << "\" opens without the keyboard in it";
    }
    if (const auto tab = tabs.find(s.name); tab != tabs.end()) {
      EXPECT_EQ(s.tabs, tab->second) << s.name;
    }
    if (s.modal && !s.stepclosed) {
      EXPECT_TRUE(s.escapecloses) << s.name << " \"" << s.title << "\" stays on Escape";
    }
  }
  for (const std::string& name : checked) EXPECT_TRUE(met.count(name)) << name << " was never shown";
  if (HasFailure() || std::getenv("TRILK_TABS")) std::cout << all;
}

// The same walk on a desktop with only the fonts a fresh install carries (DejaVu and
// Liberation): the layouts must fit with either set, so the walk runs again in a program of its
// own whose fontconfig sees those folders alone.
TEST(screenswalk, withthefontsofafreshinstall) {
  if (std::getenv("TRILK_FRESHFONTS")) GTEST_SKIP() << "this is the run with a fresh install's fonts";
  std::vector<std::string> dirs;
  for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
                        "/usr/share/fonts/truetype/liberation2"})
    if (std::filesystem::is_directory(d)) dirs.push_back(d);
  if (dirs.empty()) GTEST_SKIP() << "no DejaVu or Liberation fonts on this machine";
  testsupport::tempdrive drive;
  const std::filesystem::path conf = std::filesystem::path(drive.root()) / "fonts.conf";
  {
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& d : dirs) out << "  <dir>" << d << "</dir>\n";
    out << "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    ASSERT_TRUE(out.flush());
  }
  QProcess walk;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("FONTCONFIG_FILE", QString::fromStdString(conf.string()));
  env.insert("TRILK_FRESHFONTS", "1");
  env.remove("GTEST_SHUFFLE");
  walk.setProcessEnvironment(env);
  walk.setWorkingDirectory(QString::fromStdString(drive.root()));
  walk.setProcessChannelMode(QProcess::MergedChannels);
  walk.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
             {"--gtest_filter=screenswalk.everywindowanewuserreaches"});
  ASSERT_TRUE(walk.waitForStarted(10000));
  ASSERT_TRUE(walk.waitForFinished(600000));
  const QString out = QString::fromLocal8Bit(walk.readAll());
  EXPECT_EQ(walk.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(walk.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

}  // namespace

// A day at the drawing, in one run of the program as it starts on a new drive: lines typed and
// edited in the detailing screen, a callout and its redo, a bend schedule, a bar drawn to scale,
// a LINE structure and a RANG over its outline, Insert Bends, Copy, the library export and Save, each box answered as a
// detailer answers it, with the real boxes on the screen. Afterwards the program still runs,
// the running total is the release's weight, every key typed after a pick or a box reached the
// cell whose prompt was shown, and the saved drawing holds what the window shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QWindow>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bending/types/bendtypes.h"
#include "cad/connect/connection.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/os.h"
#include "data/storestate.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/functiongridview.h"
#include "detailing/ui/menuforms.h"
#include "installall.h"
#include "platform/cad.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "platform/qt/qtgrid.h"
#include "store/barlistfiles.h"
#include "store/records.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/dxfaudit.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

namespace {

// The boxes of the day, answered in order as they come up: a box is known by a piece of its
// title or text; the answer is typed into an input box, or names the button to press ("" for
// the default button, as Enter does).
struct answer {
  std::string match;
  std::string reply;
};

class boxes : public QObject {
 public:
  boxes() { qApp->installEventFilter(this); }
  ~boxes() override { qApp->removeEventFilter(this); }
  std::deque<answer> script;
  std::vector<std::string> seen;        // every box, with what it was answered
  std::vector<std::string> unexpected;  // boxes no answer was written for

  void expect(const std::string& match, const std::string& reply = "") { script.push_back({match, reply}); }
  // A screen of the program's own (known by its name) filled in as the detailer fills it.
  void fill(const std::string& form, std::function<void(QDialog*)> how) { forms.emplace_back(form, std::move(how)); }
  bool done() const { return script.empty() && forms.empty(); }
  std::deque<std::pair<std::string, std::function<void(QDialog*)>>> forms;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* d = qobject_cast<QDialog*>(o);
    if (d && !forms.empty() && d->objectName().toStdString() == forms.front().first) {
      QPointer<QDialog> p(d);
      QTimer::singleShot(30, d, [this, p] {
        if (!p || !p->isVisible() || forms.empty()) return;
        testsupport::waitfor([p] { return !p || p->isActiveWindow(); }, 2000);
        auto how = forms.front().second;
        seen.push_back(forms.front().first + " filled in");
        forms.pop_front();
        if (p) how(p);
      });
      return false;
    }
    if (!d || !(qobject_cast<QMessageBox*>(d) || qobject_cast<QInputDialog*>(d) ||
                d->objectName() == "CADfrmzRelnumber"))
      return false;
    QPointer<QDialog> p(d);
    QTimer::singleShot(30, d, [this, p] {
      if (p && p->isVisible()) respond(p);
    });
    return false;
  }

 private:
  static std::string words(QDialog* d) {
    if (auto* m = qobject_cast<QMessageBox*>(d)) return m->text().toStdString();
    if (auto* i = qobject_cast<QInputDialog*>(d)) return i->labelText().toStdString();
    if (auto* l = d->findChild<QLabel*>()) return l->text().toStdString();
    return {};
  }
  void respond(QDialog* d) {
    // The box has the keyboard once the window system made it the active window.
    testsupport::waitfor([d] { return d->isActiveWindow(); }, 2000);
    const std::string title = d->windowTitle().toStdString(), text = words(d);
    std::string flat = core::replaceall(core::replaceall(text, "\r", ""), "\n", " ");
    answer a;
    bool known = false;
    if (!script.empty() && (title.find(script.front().match) != std::string::npos ||
                            text.find(script.front().match) != std::string::npos)) {
      a = script.front();
      script.pop_front();
      known = true;
    } else {
      unexpected.push_back(title + ": " + core::left(flat, 120));
    }
    seen.push_back(title + ": " + core::left(flat, 80) + " -> " + (known ? a.reply : "(default)"));
    QWidget* f = QApplication::focusWidget();
    if (auto* box = d->findChild<QComboBox*>(); box && box->isEditable()) {
      if (known) box->setEditText(QString::fromStdString(a.reply));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(box->lineEdit(), &enter);
      return;
    }
    if (auto* in = qobject_cast<QInputDialog*>(d)) {
      if (known) in->setTextValue(QString::fromStdString(a.reply));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(f && f->window() == d ? f : d, &enter);
      return;
    }
    auto* m = qobject_cast<QMessageBox*>(d);
    if (known && !a.reply.empty()) {
      for (QAbstractButton* b : m->buttons())
        if (b->text().remove('&').toStdString() == a.reply) {
          b->click();
          return;
        }
      unexpected.push_back(title + ": no button " + a.reply);
    }
    if (QPushButton* b = m->defaultButton()) b->click();
    else m->accept();
  }
};

class dayroad : public ::testing::Test {
 protected:
  struct appfirst {
    appfirst() { testsupport::qtapp(); }
  } app_;
  testsupport::tempdrive drive;
  boxes answers;
  QPointer<detailing::CADfrmBarlst> screen;
  // The detailer's steps, one a tick of the event loop, as a person's keys arrive: a command's
  // own waits (a pick, the function grid, a box) run the loop, and the next step comes in them.
  // A step says whether it is done; one that waits for its moment says no and is tried again.
  // No step runs while a box is up: the answers take those.
  std::deque<std::pair<std::string, std::function<bool()>>> steps;
  std::string laststep;

  void step(const std::string& name, std::function<bool()> fn) { steps.emplace_back(name, std::move(fn)); }
  void act(const std::string& name, std::function<void()> fn) {
    step(name, [fn] {
      fn();
      return true;
    });
  }
  // Each step runs from a timer of its own: one that opens a wait of the program (the function
  // grid, a pick) stays in it while the ticks go on with the next steps inside that wait.
  bool dispatched = false;
  // While the program is busy with one piece of work (a release opening) a person's keys wait
  // in the window system's queue; the steps, sent straight to the widgets, wait likewise.
  void tick() {
    if (dispatched || steps.empty() || QApplication::activeModalWidget() || platform::busy()) return;
    dispatched = true;
    QTimer::singleShot(0, qApp, [this] {
      dispatched = false;
      if (steps.empty()) return;
      auto s = steps.front();
      laststep = s.first;
      steps.pop_front();
      if (!s.second()) steps.push_front(s);
    });
  }

  static void shot(const QString& name, QWidget* w) {
    const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
    if (!folder.isEmpty() && w) w->grab().save(QDir(QString::fromUtf8(folder)).filePath("day-" + name + ".png"));
  }
  // A key as the keyboard gives it: to the widget with the focus in the active window.
  static void sendkey(int qtkey, const QString& text) {
    QWidget* to = QApplication::focusWidget();
    if (!to) to = QApplication::activeWindow();
    if (!to) {
      ADD_FAILURE() << "no window has the keyboard";
      return;
    }
    QPointer<QWidget> target(to);
    QKeyEvent down(QEvent::KeyPress, qtkey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &down);
    QWidget* now = QApplication::focusWidget();
    if (!now) now = target ? target.data() : QApplication::activeWindow();
    if (!now) return;
    QKeyEvent up(QEvent::KeyRelease, qtkey, Qt::NoModifier, text);
    QApplication::sendEvent(now, &up);
  }
  void press(int qtkey, const QString& text = {}) {
    act("key " + QString::number(qtkey).toStdString(), [qtkey, text] { sendkey(qtkey, text); });
  }
  void type(const std::string& text) {
    for (char c : text) act(std::string("type ") + c, [c] { sendkey(QChar(c).toUpper().unicode(), QString(QChar(c))); });
  }
  void cell(const std::string& text) {
    type(text);
    press(Qt::Key_Return);
  }
  // A point typed on the drawing window's command line once the window asks for one.
  void pick(const std::string& point) {
    step("pick " + point, [point] {
      auto* w = platform::cad::drawingwindow();
      if (!w->picking()) return false;
      auto* line = w->findChild<QLineEdit*>("cadcommandline");
      line->setText(QString::fromStdString(point));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(line, &enter);
      return true;
    });
  }
  // Waits until the detailing screen is back in front with the keyboard.
  void backonscreen() {
    step("back on the screen", [this] {
      return screen && screen->isVisible() && QApplication::activeWindow() == screen.data() &&
             !platform::cad::drawingwindow()->picking();
    });
  }
  static store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  void where(const std::string& what) {
    act("where", [this, what] {
      QWidget* f = QApplication::focusWidget();
      std::cerr << what << ": focus "
                << (f ? (f->objectName() + "/" + f->metaObject()->className()).toStdString() : "none") << " main "
                << detailing::dg.zgrid.activerow() << "," << detailing::dg.zgrid.activecol() << " view "
                << screen->gridview()->currentIndex().row() + 1 << "," << screen->gridview()->currentIndex().column() + 1
                << " dims " << detailing::dd.Zgriddims.activerow() << "," << detailing::dd.Zgriddims.activecol()
                << " fcn " << detailing::fcg.zgridfcn.activerow() << "," << detailing::fcg.zgridfcn.activecol()
                << " ac=" << detailing::ag.activecontrol << " prompt: " << core::left(detailing::dg.FieldPrompt, 30)
                << " | l1 " << line(1).qty << " " << core::trimvariant(line(1).szgr) << " " << line(1).taglen << " l2 "
                << line(2).qty << " " << core::trimvariant(line(2).typ) << " " << line(2).dim[1] << "/" << line(2).dim[2] << "/" << line(2).dim[3] << "\n";
    });
  }
  // The cell the screen shows as current, the one the prompt is about and the one that gets the
  // keys are one: the detailing screen in front, the keyboard in the grid that is open.
  void samecell(const std::string& where) {
    // A person looks at the screen before typing on: the state may settle for a moment.
    step("settle " + where, [this, n = 0]() mutable {
      QWidget* f = QApplication::focusWidget();
      auto* grid = screen->functionview()->grid()->isVisible() ? screen->functionview()->grid() : screen->gridview();
      return (QApplication::activeWindow() == screen.data() && f && (f == grid || grid->isAncestorOf(f))) || ++n > 60;
    });
    act("samecell " + where, [this, where] {
      SCOPED_TRACE(where);
      ASSERT_TRUE(screen);
      EXPECT_EQ(QApplication::activeWindow(), screen.data()) << "the detailing screen is not the active window";
      QWidget* f = QApplication::focusWidget();
      auto* grid = screen->gridview();
      auto* fgrid = screen->functionview()->grid();
      auto name = [](QWidget* w) {
        return w ? (w->objectName() + " " + w->metaObject()->className()).toStdString() : std::string("nothing");
      };
      if (fgrid->isVisible()) {
        EXPECT_TRUE(f == fgrid || (f && fgrid->isAncestorOf(f)))
            << "the function grid waits but the keys go to " << name(f);
        const QModelIndex c = fgrid->currentIndex();
        EXPECT_EQ(c.row() + 1, detailing::fcg.zgridfcn.activerow());
        EXPECT_EQ(c.column() + 1, detailing::fcg.zgridfcn.activecol());
        return;
      }
      EXPECT_TRUE(f == grid || (f && grid->isAncestorOf(f)))
          << "the keys go to " << name(f) << " (the screen's control: " << detailing::ag.activecontrol << ")";
      const QModelIndex c = grid->currentIndex();
      EXPECT_EQ(c.row() + 1, detailing::dg.zgrid.activerow()) << "highlighted row";
      EXPECT_EQ(c.column() + 1, detailing::dg.zgrid.activecol()) << "highlighted column";
    });
  }
  void goto_(int row, int col) {
    act("go to cell", [this, row, col] {
      detailing::zactivaterowcol(row, col);
      screen->refreshfromstate();
    });
  }
  void click(const char* button) {
    act(std::string("click ") + button, [this, button] {
      auto* b = screen->findChild<QPushButton*>(button);
      ASSERT_NE(b, nullptr) << button;
      b->click();
    });
  }
  void walk(bool typelines);
  std::size_t calloutbefore = 0;
  // The drawing's closed polylines (outlines) and open ones (bars).
  static void polylines(std::size_t& closed, std::size_t& open) {
    closed = open = 0;
    auto d = platform::cad::app().active;
    if (!d) return;
    for (const auto& h : d->order()) {
      const platform::cad::entity* e = d->byhandle(h);
      if (e->kind != platform::cad::entitykind::lwpolyline) continue;
      ++(e->closed ? closed : open);
    }
  }
  std::vector<std::string> oldlabel;
  // A double click on a cell of the grid, as the mouse gives it.
  void doubleclick(int row, int col) {
    auto* view = screen->gridview();
    const QModelIndex cell = view->model()->index(row - 1, col - 1);
    view->scrollTo(cell);
    const QPoint at = view->visualRect(cell).center();
    QWidget* port = view->viewport();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(at), QPointF(port->mapToGlobal(at)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(port, &e);
    }
  }
  // The drawing's entities that belong to callout `callno`.
  static std::vector<const platform::cad::entity*> calloutentities(std::int32_t callno) {
    std::vector<const platform::cad::entity*> out;
    auto d = platform::cad::app().active;
    if (!d) return out;
    for (const auto& h : d->order()) {
      const platform::cad::entity* e = d->byhandle(h);
      std::string handle;
      if (cad::Coval(e, handle) == callno) out.push_back(e);
    }
    return out;
  }
  // Typed into a box of a screen as a person types: the text changes, then the box is left.
  static void typein(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->setText(text);
    emit e->textEdited(text);
    emit e->editingFinished();
  }
};

// The day with its lines put in place, then Insert Bends on the new drive, the running total
// and the save, each box a real one on the screen.
TEST_F(dayroad, insertBendsOnANewDriveKeepsTheProgramTheLinesAndTheKeyboard) { walk(false); }

// The same day with the lines typed, a refused size among them: the first keys after the
// release opens and the keys after the refused size's box reach their cells.
TEST_F(dayroad, theLinesTypedWithABoxBetweenReachTheirCells) { walk(true); }

void dayroad::walk(bool typelines) {
  // The walk's picks and the screen taking the keys back after the drawing opens lean on a
  // window manager, which the offscreen platform has none of: there the drawing window shown a
  // second time can stay inactive. CI walks this day on a real display (scripts/xrun.sh).
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "walked under a real display";
  installall();
  // The program's own install points the drives at the user's folder: the test's new drive
  // stands in for it.
  platform::setdrivesroot(drive.root());
  std::vector<int> exits;
  detailing::shutdownhooks.exitprocess = [&](int code) { exits.push_back(code); };
  const bool quitrule = QGuiApplication::quitOnLastWindowClosed();
  ASSERT_TRUE(detailing::loadprogramdata());
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "69";
  jobs[1].jobname = "A DAY AT THE DRAWING";
  jobs[1].szish = "I";
  jobs[1].lenim = "I";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(2);
  rels[1].jobnumber = jobs[1].jobnumber;
  rels[1].releasenumber = "69-1";
  ASSERT_TRUE(store::writereleasefile("69", rels).ok);
  std::vector<store::barline> none(2);
  none[1].line = 1;
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("69-1"), none).ok);

  answers.expect("Enter Release Number", "69-1");
  answers.expect("Text Height", "4");
  answers.expect("Text Width Scale Factor", "0.9");
  step("release open", [] { return !detailing::dg.curbarlistpath.empty(); });
  // The drawing window comes up beside the screen as the release opens; the screen keeps the keys.
  step("screen up", [this] {
    auto* w = platform::cad::drawingwindow();
    return screen && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() &&
           QApplication::activeWindow() == screen.data();
  });
  step("settled", [n = 0]() mutable { return ++n > 20; });
  samecell("opened");
  act("shot", [this] { shot("opened", screen); });
  if (typelines) {
    // Line 1: 10 #5 straight 20-00, typed.
    goto_(1, 15);
    cell("10");
    cell("5");
    cell("20-00");
    samecell("line 1 typed");
    press(Qt::Key_Down);
    act("line 1", [] {
      EXPECT_EQ(line(1).qty, 10);
      EXPECT_EQ(core::trimvariant(line(1).szgr), "5");
      EXPECT_EQ(line(1).taglen, 960);
    });
    // Line 2: a size the materials do not know is refused with a box; the keyboard comes back to
    // the size and the next try is typed there.
    goto_(2, 15);
    cell("4");
    answers.expect("Not Found");
    cell("10-00");
    samecell("after the size box");
    cell("5");
    cell("12-00");
    act("line 2", [] {
      EXPECT_EQ(line(2).qty, 4);
      EXPECT_EQ(core::trimvariant(line(2).szgr), "5");
      EXPECT_EQ(line(2).taglen, 576);
    });
  } else {
    act("lines 1 and 2", [this] {
      int count = 2;
      detailing::resetarraytotallines(count);
      line(1).qty = 10, line(1).szgr = core::padright("5", 12), line(1).taglen = 960;
      line(2).qty = 4, line(2).szgr = core::padright("5", 12), line(2).taglen = 576;
      detailing::renumberlines();
      screen->refreshfromstate();
    });
  }
  // Line 3: a bent T1 line.
  act("line 3", [this] {
    int count = 3;
    detailing::resetarraytotallines(count);
    store::barline& l = line(3);
    l.qty = 6;
    l.szgr = core::padright("5", 12);
    l.typ = core::padright("T1", 3);
    // A closed stirrup 2-00 by 1-00 with its two hooks (A and G) of 6 inches.
    for (const auto& [letter, v] : {std::pair{"A", 24}, {"B", 96}, {"C", 48}, {"D", 96}, {"E", 48}, {"G", 24}})
      l.dim[static_cast<std::size_t>(bending::dimensionletterindex(letter))] = v;
    l.taglen = 336;
    l.mark = core::padright("501", 8);
    detailing::renumberlines();
    detailing::zactivaterowcol(1, 15);
    screen->refreshfromstate();
  });
  // A callout of line 1 placed in the drawing; line 1's quantity is typed over later and the
  // callout is redone in its place.
  answers.fill("CADfrmzALinputs", [](QDialog* d) {
    typein(d->findChild<QLineEdit*>("txtLinenumberstart"), "1");
    typein(d->findChild<QLineEdit*>("txtLinenumberend"), "1");
    d->findChild<QAbstractButton*>("cmdOkay")->click();
  });
  click("cmdAutocadcall");
  answers.expect("Do you want to CLICK the line numbers?", "No");
  pick("40,-40");
  pick("");  // the callout stays where it is: Enter on "Adjust Callout", as a right click
  pick("");  // and has no leader
  backonscreen();
  act("the callout is drawn", [this] {
    ASSERT_GT(line(1).callno, 0);
    EXPECT_NE(line(1).calloutondrawing, 0);
    const auto mine = calloutentities(line(1).callno);
    EXPECT_FALSE(mine.empty());
    calloutbefore = mine.size();
    shot("callout", platform::cad::drawingwindow());
  });
  samecell("after the callout");
  // Line 3's bar drawn to scale: its bend type double-clicked, the point and the direction typed.
  answers.expect("SECTION VIEW, press ENTER or click OKAY", "");
  act("double click on line 3's bend type", [this] { doubleclick(3, 21); });
  pick("10,-120");
  pick("60,-120");
  backonscreen();
  act("the bar drawn", [this] {
    ASSERT_GT(line(3).callno, 0);
    EXPECT_NE(line(3).calloutondrawing, 0);
    bool bar = false;
    for (const auto* e : calloutentities(line(3).callno))
      if (e->kind == platform::cad::entitykind::polyline || e->kind == platform::cad::entitykind::lwpolyline) bar = true;
    EXPECT_TRUE(bar);
    for (const auto* e : calloutentities(line(3).callno)) oldlabel.push_back(e->handle);
    platform::cad::drawingwindow()->zoomextents();
    shot("bar-to-scale", platform::cad::drawingwindow());
  });
  samecell("after the bar");
  // A bend schedule over the list (not a true callout): line 3's earlier callout is kept or
  // goes away whole, never a part of it left.
  answers.fill("CADfrmzALinputs", [](QDialog* d) {
    d->findChild<QAbstractButton*>("optFormat2")->click();
    d->findChild<QAbstractButton*>("cmdOkay")->click();
  });
  click("cmdAutocadcall");
  answers.expect("Do you want to CLICK the line numbers?", "No");
  answers.expect("Would you like to include a Lap Schedule?", "No");
  pick("120,-40");
  backonscreen();
  act("the bend schedule", [this] {
    auto d = platform::cad::app().active;
    ASSERT_TRUE(d);
    std::size_t left = 0;
    for (const std::string& h : oldlabel) left += d->byhandle(h) != nullptr;
    EXPECT_TRUE(left == 0 || left == oldlabel.size())
        << left << " of the " << oldlabel.size() << " entities of line 3's callout are left";
    bool heading = false;
    for (const auto& h : d->order())
      if (const auto* e = d->byhandle(h); e->kind == platform::cad::entitykind::text && e->text == "BEND SCHEDULE")
        heading = true;
    EXPECT_TRUE(heading);
    platform::cad::drawingwindow()->zoomextents();
    shot("bend-schedule", platform::cad::drawingwindow());
  });
  samecell("after the bend schedule");
  // A LINE structure on line 4: its size with "DD", the rotation, the lower left point picked;
  // then its inputs typed into the function grid.
  goto_(4, 11);
  answers.expect("Size/Grade needs to be entered now.", "5DD");
  answers.expect("Enter the Rotation Angle for this Structure", "0");
  cell("LINE");
  pick("0,-200");
  step("the function grid waits", [this] { return screen->functionview()->grid()->isVisible(); });
  samecell("the function grid after the pick");
  // The running total keeps counting the release's lines while the grid is up.
  act("running total with the grid open", [this] {
    auto* total = screen->findChild<QLineEdit*>("txtTotalweight");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text().toStdString(), detailing::releaseweighttext(detailing::dg.linearray));
    EXPECT_NE(core::trimvariant(total->text().toStdString()), "0 lbs");
  });
  act("shot", [this] { shot("function-grid", screen); });
  std::size_t outlinesbefore = 0, barsbefore = 0;
  act("the drawing before the inputs", [&] { polylines(outlinesbefore, barsbefore); });
  cell("8-00");
  samecell("the span");
  cell("10-00");
  cell("1-00");
  // The other inputs keep their standard values, Enter on each, and "Act" is answered Y.
  step("the inputs given", [this, n = 0]() mutable {
    auto* g = screen->functionview()->grid();
    if (!g->isVisible()) return true;
    if (++n > 40) {
      ADD_FAILURE() << "the function grid does not close";
      return true;
    }
    const QString header = g->model()->headerData(g->currentIndex().column(), Qt::Horizontal).toString();
    if (header.startsWith("Act", Qt::CaseInsensitive)) sendkey(Qt::Key_Y, "Y");
    sendkey(Qt::Key_Return, "\r");
    return false;
  });
  act("the structure drawn", [&] {
    std::size_t outlines = 0, bars = 0;
    polylines(outlines, bars);
    EXPECT_EQ(outlines, outlinesbefore + 1);
    EXPECT_EQ(bars, barsbefore + 11);  // bars 8 feet long over 10 feet at 12 inches
    platform::cad::drawingwindow()->zoomextents();
    shot("structure-line", platform::cad::drawingwindow());
    shot("structure-lines", screen);
  });
  backonscreen();
  samecell("after the structure");
  // A RANG over the LINE's outline: the outline clicked in the drawing, then its inputs.
  int rangline = 0;
  std::size_t rangbarsbefore = 0;
  std::vector<const platform::cad::entity*> outline;
  act("the RANG line", [&] {
    std::size_t closed = 0;
    polylines(closed, rangbarsbefore);
    auto d = platform::cad::app().active;
    ASSERT_TRUE(d);
    for (const auto& h : d->order())
      if (const auto* e = d->byhandle(h); e->kind == platform::cad::entitykind::lwpolyline && e->closed)
        outline.push_back(e);
    ASSERT_FALSE(outline.empty());
    rangline = detailing::dg.n();
    detailing::zactivaterowcol(rangline, 11);
    screen->refreshfromstate();
  });
  answers.expect("Size/Grade needs to be entered now.", "5");
  // The slab's bars would run through the LINE's run label over the same outline: the range
  // places that label again clear of them, so no box tells of a crossing.
  cell("RANG");
  step("click on the outline", [&] {
    auto* w = platform::cad::drawingwindow();
    if (!w->picking()) return false;
    // The point of the outline farthest from every other line of the drawing, so that the
    // click takes the outline and nothing near it.
    const auto& p = outline.back()->points;
    auto d = platform::cad::app().active;
    auto tosegment = [](const platform::cad::point& q, const platform::cad::point& a, const platform::cad::point& b) {
      const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
      return std::hypot(q.x - a.x - t * dx, q.y - a.y - t * dy);
    };
    platform::cad::point at = p[0];
    double best = -1;
    for (std::size_t k = 0; k < p.size(); ++k) {
      const auto& a = p[k];
      const auto& b = p[(k + 1) % p.size()];
      for (int j = 1; j < 40; ++j) {
        const platform::cad::point q{a.x + (b.x - a.x) * j / 40, a.y + (b.y - a.y) * j / 40, 0};
        double nearest = 1e300;
        for (const auto& h : d->order()) {
          const auto* e = d->byhandle(h);
          if (e == outline.back() || e->points.empty()) continue;
          if (e->points.size() == 1) nearest = std::min(nearest, std::hypot(q.x - e->points[0].x, q.y - e->points[0].y));
          for (std::size_t m = 0; m + 1 < e->points.size(); ++m)
            nearest = std::min(nearest, tosegment(q, e->points[m], e->points[m + 1]));
        }
        if (nearest > best) best = nearest, at = q;
      }
    }
    w->zoomextents();
    QCoreApplication::processEvents();
    QWidget* canvas = w->findChild<QWidget*>("cadcanvas");
    const QPointF q = w->view().toscreen(at);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, q, canvas->mapToGlobal(q), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(canvas, &e);
    }
    return true;
  });
  step("the RANG grid waits", [this] { return screen->functionview()->grid()->isVisible(); });
  samecell("the RANG grid after the pick");
  act("shot", [this] { shot("rang-grid", screen); });
  cell("1-00");
  cell("20-00");
  cell("1-06");
  step("the RANG inputs given", [this, n = 0]() mutable {
    auto* g = screen->functionview()->grid();
    if (!g->isVisible()) return true;
    if (++n > 80) {
      ADD_FAILURE() << "the RANG grid does not close";
      return true;
    }
    const QModelIndex c = g->currentIndex();
    const QString before = c.column() > 0 ? g->model()->index(c.row(), c.column() - 1).data().toString().trimmed() : QString();
    if (before.startsWith("Act", Qt::CaseInsensitive)) sendkey(Qt::Key_Y, "Y");
    sendkey(Qt::Key_Return, "\r");
    return false;
  });
  act("the range drawn", [&] {
    std::size_t closed = 0, bars = 0;
    polylines(closed, bars);
    // 10 by 8 feet at 12 inches: 9 runs of 10-00 and 11 of 8-00, each run a bar drawn, and
    // each generated line one bar a run with the runs in its Rq.
    EXPECT_EQ(bars, rangbarsbefore + 20);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> got;
    for (int i = rangline + 1; i <= detailing::dg.n(); ++i)
      if (line(i).qty != 0) got.emplace_back(line(i).qty, line(i).req, line(i).taglen);
    EXPECT_EQ(got, (std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>>{{1, 9, 480}, {1, 11, 384}}));
    // No two labels of the drawing overprint: their text boxes do not meet.
    auto d = platform::cad::app().active;
    std::vector<std::pair<const platform::cad::entity*, platform::cad::bbox>> labels;
    for (const auto& h : d->order())
      if (const auto* e = d->byhandle(h); e->kind == platform::cad::entitykind::text && !core::isblanktext(e->text))
        if (const auto b = d->boundingbox(*e)) labels.emplace_back(e, *b);
    // The LINE's run and both ways of the RANG's slab (the range's header says the spacings too):
    // a spacing label with no free place inside the slab stands outside it with a leader.
    std::string said;
    long runlabels = 0;
    for (const auto& l : labels)
      if (l.first->text.find("@") != std::string::npos && l.first->text.rfind("Structure below:", 0) != 0)
        ++runlabels, said += " [" + l.first->text + "]";
    EXPECT_EQ(runlabels, 3) << "the runs of the LINE and both ways of the RANG are labelled:" << said;
    for (std::size_t a = 0; a < labels.size(); ++a)
      for (std::size_t b = a + 1; b < labels.size(); ++b) {
        const auto &p = labels[a].second, &q = labels[b].second;
        const bool meet = p.min.x < q.max.x && q.min.x < p.max.x && p.min.y < q.max.y && q.min.y < p.max.y;
        EXPECT_FALSE(meet) << "\"" << labels[a].first->text << "\" overprints \"" << labels[b].first->text << "\"";
      }
    platform::cad::drawingwindow()->zoomextents();
    shot("range", platform::cad::drawingwindow());
  });
  backonscreen();
  samecell("after the range");
  // Insert Bends on a new drive: the drive has no bend blocks yet, the program writes its own.
  click("cmdInsertbendtypes");
  answers.expect("Insert Bend Pictures", "1, 3");
  answers.expect("Do you want to sort the bend types", "No");
  pick("0,0");
  answers.expect("bend type blocks needed", "");
  answers.expect("How Many Bend Types per Row", "1");
  backonscreen();
  step("the chart is in the drawing", [] {
    auto d = platform::cad::app().active;
    if (!d) return false;
    for (const auto& h : d->order())
      if (d->byhandle(h)->kind == platform::cad::entitykind::blockref) return true;
    return false;
  });
  // Each type's picture lies inside its cell of the chart (54 by 24 at the chart's scale).
  act("the chart's blocks lie in their cells", [] {
    auto d = platform::cad::app().active;
    ASSERT_TRUE(d);
    for (const auto& h : d->order()) {
      const platform::cad::entity* e = d->byhandle(h);
      if (e->kind != platform::cad::entitykind::blockref) continue;
      const auto box = d->boundingbox(*e);
      ASSERT_TRUE(box) << e->blockname;
      const double a = e->scale.x * 64.844 / 53.609;
      const platform::cad::point at = e->points[0];
      EXPECT_GE(box->min.x, at.x - 1e-9) << e->blockname;
      EXPECT_LE(box->max.x, at.x + 54 * a + 1e-9) << e->blockname;
      EXPECT_GE(box->min.y, at.y - 1e-9) << e->blockname;
      EXPECT_LE(box->max.y, at.y + 24 * a + 1e-9) << e->blockname;
    }
  });
  samecell("after Insert Bends");
  act("shot", [this] { shot("after-insert-bends", screen); });
  // The keys typed after the pick reach the cell: line 1's quantity typed over.
  goto_(1, 15);
  cell("12");
  press(Qt::Key_Down);
  act("line 1 edited", [this] {
    EXPECT_EQ(line(1).qty, 12);
    // The callout redone: its texts say 12, and it has as many entities as before (no old
    // frame or rule left under the new one).
    const auto mine = calloutentities(line(1).callno);
    EXPECT_EQ(mine.size(), calloutbefore);
    std::string words;
    for (const auto* e : mine)
      if (e->kind == platform::cad::entitykind::text) words += e->text + "|";
    EXPECT_NE(words.find("12"), std::string::npos) << words;
    EXPECT_EQ(words.find("10"), std::string::npos) << words;
    shot("callout-redone", platform::cad::drawingwindow());
  });
  samecell("after the edit");
  // Copy: line 1's callout chosen by a window drag in the drawing, a base point and a
  // displacement; its lines come into the list at its end.
  int linesbeforecopy = 0;
  double weightbeforecopy = 0;
  answers.expect("Total Callouts you selected to be Copied", "OK");
  answers.expect("Do you want to Copy rather than Copy and Mirror", "Yes");
  answers.expect("would be inserted BEFORE line", "Yes");
  answers.expect("Procedure Successfully Completed", "OK");
  answers.expect("Would you like to make ANOTHER COPY", "No");
  act("before the copy", [&] {
    linesbeforecopy = static_cast<int>(store::lastusedbarline(detailing::dg.linearray));
    weightbeforecopy = core::val(core::replaceall(detailing::releaseweighttext(detailing::dg.linearray), ",", ""));
  });
  click("cmdCopycallouts");
  step("the callout chosen by a window", [this] {
    auto* w = platform::cad::drawingwindow();
    if (!w->picking()) return false;
    auto d = platform::cad::app().active;
    const auto mine = calloutentities(line(1).callno);
    if (mine.empty()) {
      ADD_FAILURE() << "line 1 has no callout to copy";
      return true;
    }
    w->zoomextents();
    QCoreApplication::processEvents();
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto* e : mine)
      if (const auto b = d->boundingbox(*e)) {
        x0 = std::min(x0, b->min.x), y0 = std::min(y0, b->min.y);
        x1 = std::max(x1, b->max.x), y1 = std::max(y1, b->max.y);
      }
    QWidget* canvas = w->findChild<QWidget*>("cadcanvas");
    const QPointF a = w->view().toscreen({x0, y1, 0}) + QPointF(-3, -3);
    const QPointF b = w->view().toscreen({x1, y0, 0}) + QPointF(3, 3);
    auto mouse = [canvas](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
      QCoreApplication::sendEvent(canvas, &e);
    };
    mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    return true;
  });
  pick("0,0");
  pick("0,-400");
  step("the copy said done", [this] {
    return std::any_of(answers.seen.begin(), answers.seen.end(),
                       [](const std::string& s) { return s.find("One copy of the original callout") != std::string::npos; });
  });
  backonscreen();
  act("the copied lines", [&] {
    const int now = static_cast<int>(store::lastusedbarline(detailing::dg.linearray));
    EXPECT_GT(now, linesbeforecopy);
    const double weight = core::val(core::replaceall(detailing::releaseweighttext(detailing::dg.linearray), ",", ""));
    EXPECT_GT(weight, weightbeforecopy);
    shot("copied", screen);
  });
  samecell("after the copy");
  // The running total is the release's weight.
  act("running total", [this] {
    auto* total = screen->findChild<QLineEdit*>("txtTotalweight");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text().toStdString(), detailing::releaseweighttext(detailing::dg.linearray));
    EXPECT_NE(core::trimvariant(total->text().toStdString()), "0 lbs");
  });
  // The drawing exported to the library: its drawing, lines and callout tables under a title;
  // the drawing itself is left as it was.
  std::size_t beforeexport = 0;
  act("before the export", [&] { beforeexport = platform::cad::app().active->count(); });
  answers.expect("Library drawing: Import or Export", "1");
  answers.expect("Please enter the TITLE of this Library Drawing below", "DAY69");
  answers.expect("Library drawing successfully Exported");
  click("cmdLibrary");
  step("the export said done", [this] { return answers.script.empty(); });
  backonscreen();
  act("the library export", [&] {
    for (const char* ext : {".DXF", ".DET", ".DEE", ".DEC"})
      EXPECT_TRUE(platform::fileexists(core::ucase(cad::dwglibraryfolder()) + "DAY69" + ext)) << ext;
    EXPECT_EQ(platform::cad::app().active->count(), beforeexport);
  });
  samecell("after the library export");
  click("cmdSavefile");
  step("saved", [this] { return screen->statusBar()->currentMessage().startsWith("Saved"); });
  std::size_t shown = 0;
  act("saved", [&] {
    auto d = platform::cad::app().active;
    ASSERT_TRUE(d);
    shown = d->count();
    shot("saved", screen);
    shot("drawing", platform::cad::drawingwindow());
  });
  bool walked = false;
  act("walked", [&] {
    walked = true;
    screen->close();  // saved: the screen closes without a question, and the program ends
  });
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
  ticker.start(15);
  QTimer::singleShot(0, [&] {
    screen = detailing::showdetailingscreen();
    ASSERT_TRUE(screen);
    detailing::addmenubuttons(screen);
    detailing::endprogramwithscreen(screen);
  });
  // The time limit goes with the walk (the ticker's scope): left running, it would report and
  // end the loops of a later test.
  QTimer::singleShot(90000, &ticker, [this] {
    std::cerr << "time is up at step " << laststep << "; the drawing window "
              << (platform::cad::drawingwindow()->picking() ? "waits for a point" : "waits for nothing") << "\n";
    shot("time-is-up", platform::cad::drawingwindow());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        std::cerr << "left open: " << w->metaObject()->className() << " " << w->objectName().toStdString() << " \""
                  << w->windowTitle().toStdString() << "\"\n";
    QCoreApplication::exit(2);
  });
  const int code = QApplication::exec();
  ticker.stop();
  QGuiApplication::setQuitOnLastWindowClosed(quitrule);
  EXPECT_EQ(code, 0) << "the program ended before the walk did, at step " << laststep;
  EXPECT_TRUE(walked);
  EXPECT_TRUE(exits.empty()) << "the program ended through a failure";
  // The saved drawing, read by an independent reader, holds what the window showed.
  const std::string audit = testsupport::dxfaudit(drive, cad::drawingfullpath("69-1"));
  std::size_t entities = 0;
  for (std::size_t at = 0; (at = audit.find('\n', at)) != std::string::npos; ++at) ++entities;
  EXPECT_NE(audit.find("errors 0"), std::string::npos) << audit;
  EXPECT_GT(shown, 0u);
  EXPECT_EQ(entities, shown + 2) << audit;  // the two audit lines besides the entities
  for (const std::string& s : answers.seen) std::cerr << "box " << s << "\n";
  EXPECT_TRUE(answers.unexpected.empty()) << answers.unexpected.size() << " unexpected, first: " << answers.unexpected[0];
  EXPECT_TRUE(answers.done()) << answers.script.size() << " answers unused, first: " << answers.script.front().match;
  if (screen) delete screen.data();
  platform::cad::drawingwindow()->hide();
  platform::setunfilledhandler(nullptr);
}

}  // namespace

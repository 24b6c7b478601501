// Where the detailer put it: a mark label and a bar schedule placed through the screens, each
// redone three times by typing over a line, then the release switched away and back, the
// program ended and started again, and redone once more. Each callout stays at the point it was
// placed, in the drawing window's document and in the saved drawing as an independent reader
// sees it, and nothing is drawn at the origin that was not placed there.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "bending/types/bendtypes.h"
#include "cad/bars/install.h"
#include "cad/callouts/calloutcommand.h"
#include "cad/callouts/programstart.h"
#include "cad/callouts/ui/frmCalloutchoices.h"
#include "cad/connect/connectfixture.h"
#include "cad/connect/ui/cadscreen.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/storestate.h"
#include "cad/selections/selections.h"
#include "cad/structures/install.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/structureprompts.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "platform/qt/qtgrid.h"
#include "detailing/screenroad.h"
#include "detailing/shutdown.h"
#include "platform/state.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "materials/materials.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/command.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "units/sizes.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

void typein(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->setText(text);
  emit e->textEdited(text);
  emit e->editingFinished();
}

store::barline& bar(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }

// Counts the paints of a widget.
class paintcounter : public QObject {
 public:
  explicit paintcounter(int& count) : count_(count) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int& count_;
};

using points = std::vector<platform::cad::point>;

class placeroad : public testsupport::connectfixture {
 protected:
  detailing::CADfrmBarlst* screen = nullptr;
  int paints = 0;
  paintcounter counter{paints};

  // A metric job (soft metric sizes, millimetres) in place of the imperial one.
  virtual bool metric() const { return false; }
  std::string height() const { return metric() ? "300" : "4"; }
  // Drawing units to the text height: the metric drawing is the imperial one 75 times as large.
  double k() const { return metric() ? 75 : 1; }
  std::string at(double x, double y) const { return core::numtext(x * k()) + "," + core::numtext(y * k()); }
  void walk();

  void SetUp() override {
    connectfixture::SetUp();
    testsupport::qtapp();
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1234", "1234-1"));
    if (metric()) {
      std::vector<store::jobrecord> jobs(2);
      jobs[1] = job;
      jobs[1].szish = "S";
      jobs[1].lenim = "M";
      ASSERT_TRUE(store::writejobfile(jobs).ok);
    }
    std::vector<store::releaserecord> rels(3);
    rels[1] = rel;
    rels[2] = rel;
    rels[2].releasenumber = core::padright("1234-2", 12);
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    // Lines 1 to 3 straight bars, lines 4 to 6 bent (type 2) bars.
    std::vector<store::barline> l(8);
    for (int i = 1; i <= 7; ++i) {
      store::barline& b = l[static_cast<std::size_t>(i)];
      b.qty = 10 + i;
      const std::string size = metric() ? (i % 2 ? "16" : "19") : (i % 2 ? "5" : "6");
      const std::int32_t foot = metric() ? 300 : 48;  // a foot, or 300 mm
      b.szgr = core::padright(size, 12);
      b.line = i;
      b.req = b.times = 1;
      b.taglen = (10 + i) * foot;
      b.typ = core::padright("", 3);
      if (i >= 4) {
        b.typ = core::padright("2", 3);
        b.mark = core::padright(size + "0" + std::to_string(i), 8);
        b.dim[1] = 10 * foot;
        b.dim[2] = i * foot;
      }
    }
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), l).ok);
    std::vector<store::barline> other(2);
    other[1].line = 1;
    other[1].qty = 3;
    other[1].szgr = core::padright("4", 12);
    other[1].taglen = 240;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-2"), other).ok);
    start();
  }
  void TearDown() override {
    if (screen) {
      dialogs->allowunscripted();
      detailing::formqueryunload();
      delete screen;
      screen = nullptr;
    }
    platform::cad::drawingwindow()->cancelpick();
    platform::cad::drawingwindow()->hide();
    platform::setprocessevents(nullptr);
    detailing::releaseinstance();
    connectfixture::TearDown();
  }

  // The program as it starts: its hooks, preferences and materials, the drawing window and the
  // callout commands, the release's companion files read and written for real.
  void start() {
    settings::gs.cadproductmode = -1;
    core::setwaitingclock();
    detailing::shutdownhooks.closescreens = [] {};
    detailing::shutdownhooks.exitprocess = [this](int code) { exits.push_back(code); };
    detailing::screenhooks.cadfeaturenotices = [] {};
    callouttest::startprogram(dialogs);
    core::buildfractionsizetable();
    // The drawing library's part of the program's install, in its order.
    for (void (*install)() : {cad::installcompanionfiles, cad::installcallnumbers, cad::installcadscreen,
                              cad::installdrawingcommands, cad::installcalloutcommand,
                              cad::installcalloutchoicesscreen, cad::installcalloutredo, cad::installbars,
                              cad::installstructures, cad::installselections})
      install();
    // The waits of the program's popups keep the event loop turning, as the program's platform has them.
    platform::setprocessevents([] { QApplication::processEvents(); });
    cad::cg.cadtextheight = static_cast<float>(core::val(height()));
    cad::cg.cadtextwidthfactor = 0.9f;
  }

  // The screen shown, release 1234-1 chosen in its first box.
  void openscreen() {
    dialogs->expectinput("Enter Release Number", "1234-1");
    textheightmaybe("1234-1");
    screen = new detailing::CADfrmBarlst;
    screen->resize(1100, 700);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(testsupport::waitfor([] { return cad::cadcurrentdoc() != nullptr; }));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // A release opened for the first time asks for its text height and width factor.
  void textheightmaybe(const std::string& rel) {
    if (platform::fileexists(cad::dwgsettingspath(rel))) return;
    dialogs->expectinput("Text Height", height());
    dialogs->expectinput("Text Width Scale Factor", "0.9");
  }
  void chooserelease(const std::string& rel) {
    dialogs->expectinput("Enter Release Number", rel);
    textheightmaybe(rel);
    screen->findChild<QPushButton*>("cmdRelease")->click();
    EXPECT_EQ(core::trimvariant(store::stg.currelease.releasenumber), rel);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // "CAD Callout" over lines first..last in a format, the point typed in the drawing window,
  // each further prompt answered with Enter.
  void callout(int format, int first, int last, const std::string& point) {
    int stage = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (stage == 0 && d && d->objectName() == "CADfrmzALinputs") {
        d->findChild<QAbstractButton*>("optFormat" + QString::number(format))->click();
        typein(d->findChild<QLineEdit*>("txtLinenumberstart"), QString::number(first));
        typein(d->findChild<QLineEdit*>("txtLinenumberend"), QString::number(last));
        stage = 1;
        d->findChild<QAbstractButton*>("cmdOkay")->click();
        return;
      }
      platform::cad::cadwindow* w = platform::cad::drawingwindow();
      if (stage >= 1 && w->picking()) {
        w->findChild<QLineEdit*>("cadcommandline")->setText(stage == 1 ? QString::fromStdString(point) : QString());
        ++stage;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w->findChild<QLineEdit*>("cadcommandline"), &enter);
      }
    });
    user.start(20);
    dialogs->expectmsgbox("Do you want to CLICK the line numbers?", platform::resno);
    dialogs->allowunscripted();
    screen->findChild<QPushButton*>("cmdAutocadcall")->click();
    user.stop();
    dialogs->allowunscripted(false);
    EXPECT_GE(stage, 2) << dialogs->transcripttext();
  }

  // The function grid's answers taken with Y in its "Act Y/N" cell, for the code's layout.
  static void answeryes(const std::string& code) {
    const std::int16_t slot = functions::traitsofcode(code).index;
    detailing::functiongridhooks.waitpass = [slot] {
      auto& g = detailing::fcg.zgridfcn;
      g.setactivecell(25, functions::structurequestioncount(slot) == 75 ? 6 : 4);
      g.setactivetext("Y");
      detailing::fcg.tfzgridfcndone = -1;
    };
  }
  // A structure function typed on a new last line over its answers, taken with Y in the function
  // grid's "Act Y/N" cell and drawn with its bars at the point typed in the drawing window; the
  // line's index.
  int structure(const std::string& code, const std::vector<std::pair<int, std::int32_t>>& inputs, int drawchoice,
                const std::string& point) {
    int count = detailing::dg.n() + 1;
    detailing::resetarraytotallines(count);
    const int i = count;
    bar(i) = store::barline{};
    bar(i).callno = static_cast<std::int16_t>(cad::Callnohigh() + 1);
    for (const auto& [k, v] : inputs) bar(i).dfinputs[static_cast<std::size_t>(k)] = v;
    bar(i).dfinputs[static_cast<std::size_t>(drawchoice)] = 2;
    auto& hooks = detailing::functiongridhooks;
    auto kept = hooks.waitpass.get();
    answeryes(code);
    QTimer user;
    bool typed = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
      platform::cad::cadwindow* w = platform::cad::drawingwindow();
      if (typed || !w->picking()) return;
      typed = true;
      auto* cmd = w->findChild<QLineEdit*>("cadcommandline");
      cmd->setText(QString::fromStdString(point));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(cmd, &enter);
    });
    user.start(20);
    dialogs->allowunscripted();
    detailing::showgridpageofindex(i);
    detailing::dg.zgrid.setcelltext(detailing::gridrowofindex(i), 11, code);
    detailing::aroweditedperformallchanges(i, 11);
    QCoreApplication::processEvents();
    user.stop();
    dialogs->allowunscripted(false);
    hooks.waitpass = kept;
    EXPECT_TRUE(typed) << code << " asked for no point";
    return i;
  }
  // A range of #5 at 1-00 each way typed on a new last line over a 20-00 x 10-00 outline drawn
  // at (x, y), the outline picked by a click on its left side; the line's index.
  int range(double x, double y) {
    int count = detailing::dg.n() + 1;
    detailing::resetarraytotallines(count);
    const int i = count;
    bar(i) = store::barline{};
    bar(i).callno = static_cast<std::int16_t>(cad::Callnohigh() + 1);
    auto& in = bar(i).dfinputs;
    in[1] = 48, in[2] = 960, in[3] = 96, in[12] = 8;
    auto d = platform::cad::app().active;
    entity outline;
    outline.kind = entitykind::lwpolyline;
    outline.points = {{x, y, 0}, {x + 240, y, 0}, {x + 240, y + 120, 0}, {x, y + 120, 0}};
    outline.closed = true;
    d->add(outline);
    platform::cad::cadwindow* w = platform::cad::drawingwindow();
    w->zoomextents();
    QCoreApplication::processEvents();
    QTimer user;
    bool clicked = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (clicked || !w->picking()) return;
      clicked = true;
      QWidget* canvas = w->findChild<QWidget*>("cadcanvas");
      const QPointF p = w->view().toscreen({x, y + 60, 0});
      for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, p, canvas->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
      }
    });
    user.start(20);
    dialogs->expectinput("Size/Grade needs to be entered now.", "5");
    dialogs->allowunscripted();
    auto kept = detailing::functiongridhooks.waitpass.get();
    answeryes("RANG");
    detailing::showgridpageofindex(i);
    detailing::dg.zgrid.setcelltext(detailing::gridrowofindex(i), 11, "RANG");
    detailing::aroweditedperformallchanges(i, 11);
    QCoreApplication::processEvents();
    user.stop();
    dialogs->allowunscripted(false);
    detailing::functiongridhooks.waitpass = kept;
    EXPECT_TRUE(clicked) << "the range asked for no outline";
    return i;
  }
  // The lines of line f's group after it that are bars.
  static std::vector<int> groupbars(int f) {
    std::vector<int> out;
    for (int i = f + 1; i <= detailing::dg.n() && bar(i).functiongroup == bar(f).functiongroup; ++i)
      if (bar(i).qty > 0 && bar(i).taglen > 0) out.push_back(i);
    return out;
  }
  static std::vector<std::string> wordsof(std::int32_t c) {
    std::vector<std::string> out;
    for (const entity* e : textsof(c)) out.push_back(core::trimvariant(e->text));
    return out;
  }

  // The list made the active window, as a click in it does. A drawing window shown just before
  // may still be on its way up, and the window manager gives it the focus once it is on screen:
  // the list is made active after that, as the click would come after it, or the step's keys
  // would go to the drawing's command line.
  void activatelist() {
    if (QWidget* d = platform::cad::drawingwindow(); d && d->isVisible()) testsupport::waitforexposed(d);
    screen->activateWindow();
    EXPECT_TRUE(testsupport::waitfor([this] { return QApplication::activeWindow() == screen; }, 20000))
        << "the list never became the active window";
  }

  // A quantity typed over on line i, and the line left with Down (or, with stay, Enter to the
  // line's next cell).
  void quantity(int i, int qty, bool stay = false) {
    detailing::zactivateindex(i, 15);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    // The detailer clicks the cell (the click makes the screen the active window), then types.
    activatelist();
    auto* view = screen->gridview();
    const QModelIndex at = view->currentIndex();
    const QPoint p = view->visualRect(at).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &e);
    }
    view->setFocus();
    QCoreApplication::processEvents();
    screenroad::type(screen, std::to_string(qty));
    const int before = paints;
    screenroad::press(screen, stay ? Qt::Key_Return : Qt::Key_Down);
    for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
    EXPECT_EQ(bar(i).qty, qty);
    if (!stay) {
      EXPECT_GT(paints, before) << "the drawing window shows the redone callout of line " << i << " at once";
    }
  }

  // The texts of call number c in drawing order.
  static std::vector<const entity*> textsof(std::int32_t c) {
    std::vector<const entity*> out;
    auto d = platform::cad::app().active;
    if (!d) return out;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      std::string mark;
      if (e->kind == entitykind::text && cad::Coval(e, mark) == c) out.push_back(e);
    }
    return out;
  }

  // Where each text of call number c stands, in drawing order.
  static points placeof(std::int32_t c) {
    points out;
    for (const entity* e : textsof(c)) out.push_back(e->points[0]);
    return out;
  }
  static bool sameplace(const points& a, const points& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (std::fabs(a[k].x - b[k].x) > 0.001 || std::fabs(a[k].y - b[k].y) > 0.001) return false;
    return true;
  }
  static std::string said(const points& p) {
    std::ostringstream s;
    for (const auto& q : p) s << "(" << q.x << ", " << q.y << ") ";
    return s.str();
  }
  // The first vertex of the polyline drawn for call number c.
  static std::optional<platform::cad::point> barof(std::int32_t c) {
    auto d = platform::cad::app().active;
    if (!d) return std::nullopt;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      std::string mark;
      if ((e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline) && cad::Coval(e, mark) == c &&
          !e->points.empty())
        return e->points[0];
    }
    return std::nullopt;
  }
  // Texts that stand at the origin.
  static int atorigin() {
    int n = 0;
    auto d = platform::cad::app().active;
    if (!d) return 0;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      if (e->kind == entitykind::text && !e->points.empty() && std::fabs(e->points[0].x) < 0.001 &&
          std::fabs(e->points[0].y) < 0.001)
        ++n;
    }
    return n;
  }
  // Pairs of texts of the drawing that overprint: the boxes of their characters meet (the
  // blanks a detailing callout's texts end in print nothing).
  static std::string overprints() {
    auto d = platform::cad::app().active;
    std::vector<std::pair<const entity*, platform::cad::bbox>> boxes;
    if (d)
      for (const std::string& h : d->order())
        if (const entity* e = d->byhandle(h); e->kind == entitykind::text && !core::isblanktext(e->text)) {
          entity ink = *e;
          ink.text = core::rtrimblanks(ink.text);
          if (const auto b = d->boundingbox(ink)) boxes.emplace_back(e, *b);
        }
    std::string out;
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const auto &p = boxes[a].second, &q = boxes[b].second;
        if (p.min.x < q.max.x && q.min.x < p.max.x && p.min.y < q.max.y && q.min.y < p.max.y)
          out += "\"" + boxes[a].first->text + "\" over \"" + boxes[b].first->text + "\" ";
      }
    return out;
  }
  void shot(const std::string& name) {
    const std::string which = (metric() ? "metric-" : "") + name;
    platform::cad::cadwindow* w = platform::cad::drawingwindow();
    w->zoomextents();
    QCoreApplication::processEvents();
    if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
      w->grab().save(QDir(QString::fromUtf8(folder)).filePath(QString::fromStdString("placeroad-" + which + ".png")));
  }
  void watchcanvas() {
    if (QWidget* canvas = platform::cad::drawingwindow()->findChild<QWidget*>("cadcanvas"))
      canvas->installEventFilter(&counter);
  }
  // Line i's bar drawn as its callout: its bend type double-clicked, the section view taken, the
  // insertion and the alignment point typed in the drawing window.
  void drawbar(int i, const std::string& at, const std::string& towards) {
    int stage = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      platform::cad::cadwindow* w = platform::cad::drawingwindow();
      if (stage < 2 && w->picking()) {
        auto* cmd = w->findChild<QLineEdit*>("cadcommandline");
        cmd->setText(QString::fromStdString(stage == 0 ? at : towards));
        ++stage;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(cmd, &enter);
      }
    });
    user.start(20);
    dialogs->allowunscripted();  // the view question, answered with its default
    auto* view = screen->gridview();
    detailing::zactivateindex(i, 21);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    const QModelIndex cell = view->currentIndex();
    const QPoint p = view->visualRect(cell).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &e);
    }
    testsupport::waitfor([&] { return stage == 2 && !platform::cad::drawingwindow()->picking(); }, 3000);
    user.stop();
    dialogs->allowunscripted(false);
    EXPECT_EQ(stage, 2) << dialogs->transcripttext();
  }
  // Line i's dimension letter typed over in the dimension grid (Enter from Note opens it, each
  // letter's value typed there; Enter from the last one goes back to the main grid's next line).
  void dimension(int i, const std::string& letter, std::int32_t quarters) {
    detailing::zactivateindex(i, 23);
    screen->refreshfromstate();
    activatelist();
    screen->gridview()->setFocus();
    QCoreApplication::processEvents();
    bool inside = false;
    QTimer::singleShot(0, screen, [&] {
      inside = detailing::ag.activecontrol == "Zgriddims";
      if (!inside) return;
      const auto& letters = detailing::dd.fpromptlabel;
      for (std::size_t r = 1; r < letters.size() && detailing::ag.activecontrol == "Zgriddims"; ++r) {
        const int slot = bending::dimensionletterindex(core::trimvariant(letters[r]));
        const std::int32_t v = core::trimvariant(letters[r]) == letter ? quarters : bar(i).dim[static_cast<std::size_t>(slot)];
        screenroad::cell(screen, core::trimvariant(core::formatlength(v)));
      }
    });
    screenroad::press(screen, Qt::Key_Return);
    ASSERT_TRUE(inside) << "the dimension grid did not open";
    for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
  }
  // The length of the polyline drawn for call number c, along its vertices.
  static double barlength(std::int32_t c) {
    auto d = platform::cad::app().active;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      std::string mark;
      if ((e->kind != entitykind::lwpolyline && e->kind != entitykind::polyline) || cad::Coval(e, mark) != c) continue;
      double l = 0;
      for (std::size_t k = 1; k < e->points.size(); ++k)
        l += std::hypot(e->points[k].x - e->points[k - 1].x, e->points[k].y - e->points[k - 1].y);
      return l;
    }
    return 0;
  }

  // The program ended and started again: the screen closed (the release left and saved), then
  // nothing kept in memory, the program's start, the screen opened on the release again.
  void restart() {
    ASSERT_TRUE(detailing::formqueryunload());
    delete screen;
    screen = nullptr;
    platform::cad::drawingwindow()->hide();
    platform::cad::resetapp();
    platform::resetallstate();
    start();
    watchcanvas();
    openscreen();
  }
  // What the independent reader finds in the saved drawing: one line a text, its point, its
  // call number and its words.
  std::string savedtexts() {
    const std::string script = drive.root() + "/texts.py";
    std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('TEXT'):
    x = e.get_xdata('TrilkCAD') if e.has_xdata('TrilkCAD') else []
    calls = [t.value for t in x if 'HANDLE' not in str(t.value)]
    print('%.4f %.4f %s %s' % (e.dxf.insert.x, e.dxf.insert.y, calls[-1] if calls else '0', e.dxf.text))
)";
    return testsupport::pythonoutput(script + " " + platform::hostpath(cad::drawingfullpath("1234-1")));
  }
  static points savedplaceof(const std::string& texts, std::int32_t c) {
    points out;
    std::istringstream in(texts);
    std::string row;
    while (std::getline(in, row)) {
      std::istringstream r(row);
      double x = 0, y = 0;
      std::string call;
      if (r >> x >> y >> call && call == std::to_string(c)) out.push_back({x, y, 0});
    }
    return out;
  }
};

// A mark label (boxed, format 1), a bar schedule (format 5) and a bar drawn to scale, each
// redone by a quantity typed over: three redos, a release switch and back, a restart, one redo
// more. Every text stays where it was placed, in the window's document and in the saved drawing
// as ezdxf reads it, and the window shows each redo as it is made.
TEST_F(placeroad, calloutskeeptheirplacethroughredosareleaseswitchandarestart) { walk(); }

// The same in a metric job, with the metric text height.
class placeroadmetric : public placeroad {
 protected:
  bool metric() const override { return true; }
};
TEST_F(placeroadmetric, calloutskeeptheirplacethroughredosareleaseswitchandarestart) { walk(); }

void placeroad::walk() {
  watchcanvas();
  openscreen();
  ASSERT_FALSE(HasFailure());
  callout(1, 1, 1, at(40, -40));
  callout(5, 4, 6, at(10, 40));
  callout(6, 2, 2, at(40, -80));  // a detailing callout, left where it was put (Enter at each adjusting prompt)
  drawbar(7, at(150, -40), at(200, -40));
  const std::int32_t label = bar(1).callno, schedule = bar(4).callno, drawn = bar(7).callno, detail = bar(2).callno;
  ASSERT_GT(label, 0);
  ASSERT_GT(schedule, 0);
  ASSERT_GT(drawn, 0);
  ASSERT_NE(label, schedule);
  const points labelat = placeof(label), scheduleat = placeof(schedule), detailat = placeof(detail);
  ASSERT_FALSE(detailat.empty());
  ASSERT_FALSE(labelat.empty());
  ASSERT_GT(scheduleat.size(), 10u);
  ASSERT_TRUE(barof(drawn));
  EXPECT_NEAR(barof(drawn)->x, 150 * k(), 0.001);
  EXPECT_NEAR(barof(drawn)->y, -40 * k(), 0.001);
  // The boxes' left line is on the point picked; the first text an X's width and a little to its right.
  EXPECT_GT(labelat[0].x, 40 * k());
  EXPECT_LT(labelat[0].x, 45 * k());
  shot("placed");

  // The label's size and length as placed: a redo writes them in the release's units, also
  // after a restart.
  const auto sizeandlength = [&] {
    std::string words;
    for (const entity* e : textsof(label)) words += (words.empty() ? "" : "|") + e->text;
    return words.substr(words.find('|'));
  };
  const std::string labelwords = sizeandlength();
  const auto stays = [&](const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(sizeandlength(), labelwords);
    EXPECT_TRUE(sameplace(placeof(label), labelat)) << said(placeof(label)) << " placed " << said(labelat);
    EXPECT_TRUE(sameplace(placeof(schedule), scheduleat)) << said(placeof(schedule)) << " placed " << said(scheduleat);
    EXPECT_TRUE(sameplace(placeof(detail), detailat)) << said(placeof(detail)) << " placed " << said(detailat);
    const auto b = barof(drawn);
    ASSERT_TRUE(b) << "the drawn bar is gone";
    EXPECT_NEAR(b->x, 150 * k(), 0.001);
    EXPECT_NEAR(b->y, -40 * k(), 0.001);
    EXPECT_EQ(atorigin(), 0) << "a text at the origin";
    EXPECT_EQ(overprints(), "");
  };
  // A quantity typed over on a line of each callout, then each looked at.
  int qty = 20;
  const auto redoall = [&](const std::string& when) {
    for (const int i : {1, 4, 2, 7}) quantity(i, ++qty);
    stays(when);
    shot(core::replaceall(when, " ", "-"));
  };
  for (int k = 1; k <= 3; ++k) redoall("redo " + std::to_string(k));
  EXPECT_EQ(textsof(label)[0]->text, std::to_string(qty - 3));

  // Release, another release, Release, this one again: the drawing is read back from its file.
  chooserelease("1234-2");
  chooserelease("1234-1");
  ASSERT_TRUE(cad::cadcurrentdoc());
  stays("the release opened again");
  redoall("redone after the release switch");

  restart();
  ASSERT_FALSE(HasFailure());
  stays("the program started again");
  redoall("redone after the restart");
  if (!metric()) {
    // The drawn bar's B made a foot longer in the dimension grid: drawn again at its place with
    // the new shape.
    const double before = barlength(drawn);
    dimension(7, "B", bar(7).dim[2] + 48);
    EXPECT_EQ(bar(7).dim[2], 8 * 48);
    EXPECT_NEAR(barlength(drawn) - before, 12, 0.05);
    stays("the drawn bar's dimension changed");
  }

  // Saved, and read by the independent reader: the same places, nothing at the origin, no two
  // texts at one point.
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  const std::string texts = savedtexts();
  EXPECT_TRUE(sameplace(savedplaceof(texts, label), labelat)) << texts;
  EXPECT_TRUE(sameplace(savedplaceof(texts, schedule), scheduleat)) << texts;
  EXPECT_TRUE(sameplace(savedplaceof(texts, detail), detailat)) << texts;
  std::map<std::pair<long long, long long>, int> at;
  std::istringstream in(texts);
  std::string row;
  int rows = 0;
  while (std::getline(in, row)) {
    std::istringstream r(row);
    double x = 0, y = 0;
    if (!(r >> x >> y)) continue;
    ++rows;
    EXPECT_FALSE(std::fabs(x) < 0.001 && std::fabs(y) < 0.001) << row;
    const std::pair<long long, long long> point{std::llround(x * 1000), std::llround(y * 1000)};
    EXPECT_EQ(++at[point], 1) << "two texts at one point: " << row;
  }
  EXPECT_GT(rows, 20) << texts;
}

}  // namespace

namespace {

// Callouts of a column's, a footing pad's and a range's lines: a schedule of two of the column's
// bars, a schedule of the whole column from its function line, a label of two of the pad's
// bars, a schedule of two of the range's. Each
// is redone by a quantity typed over, then saved, the program started again and redone once
// more: each stays at the point it was placed at and shows the lines picked, and the
// structures' own bubbles stay as they were drawn.
TEST_F(placeroad, acalloutofastructureslinesstaysatitspointwiththelinespicked) {
  watchcanvas();
  openscreen();
  ASSERT_FALSE(HasFailure());
  // 16 x 16, #8 verticals two a face, #4 ties, a 10-00 storey.
  const int colm = structure(
      "COLM", {{1, 64}, {2, 64}, {3, 6}, {10, 480}, {11, 8}, {15, 120}, {17, 2}, {18, 2}, {33, 4}, {35, 8}, {38, 24}},
      49, at(300, 20));
  // 8-00 x 10-00 x 2-00, #5 top and #6 bottom bars at 1-00.
  const int fpad = structure("FPAD", {{3, 384}, {4, 480}, {5, 96}, {8, 5}, {10, 6}, {12, 48}, {13, 48}}, 49, at(300, -200));
  const int second = structure(
      "COLM", {{1, 64}, {2, 64}, {3, 6}, {10, 480}, {11, 8}, {15, 120}, {17, 2}, {18, 2}, {33, 4}, {35, 8}, {38, 24}},
      49, at(300, 300));
  const int rang = range(300, 500);
  const std::vector<int> columnbars = groupbars(colm), padbars = groupbars(fpad), secondbars = groupbars(second),
                         rangebars = groupbars(rang);
  ASSERT_GE(rangebars.size(), 2u) << dialogs->transcripttext();
  ASSERT_GE(columnbars.size(), 2u) << dialogs->transcripttext();
  ASSERT_GE(padbars.size(), 2u) << dialogs->transcripttext();
  const std::int32_t columncall = bar(colm).callno, padcall = bar(fpad).callno;
  const std::size_t columnbubbles = textsof(columncall).size(), padbubbles = textsof(padcall).size();
  ASSERT_GT(columnbubbles, 0u);
  struct placedcallout {
    std::int32_t call;
    int first, last;
    points at;
    std::vector<std::string> words;
  };
  std::vector<placedcallout> placedcallouts;
  const auto place = [&](int format, int first, int last, const std::string& point) {
    callout(format, first, last, point);
    placedcallouts.push_back({bar(first).callno, first, last, placeof(bar(first).callno), wordsof(bar(first).callno)});
    EXPECT_FALSE(placedcallouts.back().at.empty());
    for (int i = first; i <= last; ++i) EXPECT_EQ(bar(i).callno, bar(first).callno) << "line " << i;
  };
  place(5, columnbars[0], columnbars[1], at(200, 150));
  EXPECT_NE(bar(columnbars[0]).callno, columncall) << "the schedule shares the structure's record";
  place(1, padbars[0], padbars[1], at(200, -300));
  EXPECT_NE(bar(padbars[0]).callno, padcall) << "the label shares the structure's record";
  place(5, second, secondbars.back(), at(-200, 150));
  place(5, rangebars[0], rangebars[1], at(-200, 500));
  EXPECT_NE(bar(rangebars[0]).callno, bar(rang).callno) << "the schedule shares the range's record";
  const auto stays = [&](const std::string& when) {
    SCOPED_TRACE(when);
    for (const placedcallout& p : placedcallouts) {
      SCOPED_TRACE("lines " + std::to_string(p.first) + " to " + std::to_string(p.last));
      EXPECT_TRUE(sameplace(placeof(p.call), p.at)) << said(placeof(p.call)) << " placed " << said(p.at);
      EXPECT_EQ(wordsof(p.call).size(), p.words.size());
    }
    EXPECT_EQ(textsof(padcall).size(), padbubbles);
  };
  const auto redoall = [&](const std::string& when) {
    for (const int i : {columnbars[1], padbars[0], secondbars.back(), rangebars[1]}) {
      quantity(i, bar(i).qty + 1);
      // A schedule counts a line's bars times its Rq (a range's runs).
      const std::string qty = std::to_string(bar(i).qty * std::max<std::int32_t>(1, bar(i).req));
      const std::vector<std::string> words = wordsof(bar(i).callno);
      EXPECT_NE(std::find(words.begin(), words.end(), qty), words.end()) << "line " << i << " " << when;
    }
    stays(when);
  };
  redoall("redone");
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  restart();
  ASSERT_FALSE(HasFailure());
  stays("the program started again");
  redoall("redone after the restart");
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  const std::string texts = savedtexts();
  for (const placedcallout& p : placedcallouts) EXPECT_TRUE(sameplace(savedplaceof(texts, p.call), p.at)) << texts;
}

}  // namespace

namespace {

// A label placed on the line of a bar drawn to scale (double click on its type) erases no part
// of the bar. Through three quantities typed over, a save, a restart and a fourth, the label's
// texts and box lines stay where they were placed and say the line's quantity, and the bar stays
// where it was drawn, its own text saying the line as it now stands; the saved drawing as ezdxf
// reads it shows the same.
TEST_F(placeroad, alabelonadrawnbarslinestaysplacedandthebarfollowstheline) {
  watchcanvas();
  openscreen();
  ASSERT_FALSE(HasFailure());
  drawbar(7, at(150, -40), at(200, -40));
  const std::int32_t c = bar(7).callno;
  ASSERT_TRUE(barof(c));
  ASSERT_EQ(textsof(c).size(), 1u) << "the bar's label";
  platform::cad::point barlabelat = textsof(c)[0]->points[0];
  callout(1, 7, 7, at(150, 0));
  ASSERT_EQ(bar(7).callno, c);
  const auto ownlabel = [](const entity* e) {
    for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
      if (cad::ca.calloutlinks[k].callno != 0 && core::trimvariant(cad::ca.calloutlinks[k].handle) == e->handle)
        return cad::ca.calloutlinks[k].textflag == 0;
    return false;
  };
  // The label's texts and the bar's, apart; the label's box lines.
  const auto labeltexts = [&] {
    std::vector<const entity*> out;
    for (const entity* e : textsof(c))
      if (!ownlabel(e)) out.push_back(e);
    return out;
  };
  const auto barlabels = [&] {
    std::vector<const entity*> out;
    for (const entity* e : textsof(c))
      if (ownlabel(e)) out.push_back(e);
    return out;
  };
  const auto frame = [&] {
    points out;
    auto d = platform::cad::app().active;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      std::string mark;
      if (e->kind == entitykind::line && cad::Coval(e, mark) == c) out.insert(out.end(), e->points.begin(), e->points.end());
    }
    return out;
  };
  const std::vector<const entity*> placed = labeltexts();
  ASSERT_GE(placed.size(), 2u);
  points labelat;
  for (const entity* e : placed) labelat.push_back(e->points[0]);
  const points frameat = frame();
  ASSERT_FALSE(frameat.empty()) << "the label has no box";
  const std::string mark = " MK " + core::trimvariant(bar(7).mark);
  const auto stays = [&](const std::string& when) {
    SCOPED_TRACE(when);
    points now;
    for (const entity* e : labeltexts()) now.push_back(e->points[0]);
    EXPECT_TRUE(sameplace(now, labelat)) << said(now) << " placed " << said(labelat);
    EXPECT_TRUE(sameplace(frame(), frameat)) << said(frame()) << " placed " << said(frameat);
    ASSERT_FALSE(labeltexts().empty());
    EXPECT_EQ(core::trimvariant(labeltexts()[0]->text), std::to_string(bar(7).qty));
    const auto b = barof(c);
    ASSERT_TRUE(b) << "the drawn bar is gone";
    EXPECT_NEAR(b->x, 150 * k(), 0.001);
    EXPECT_NEAR(b->y, -40 * k(), 0.001);
    const std::vector<const entity*> own = barlabels();
    ASSERT_EQ(own.size(), 1u) << "the bar's own label";
    EXPECT_EQ(own[0]->text.rfind(std::to_string(bar(7).qty) + "-", 0), 0u) << own[0]->text;
    EXPECT_NE(own[0]->text.find(mark), std::string::npos) << own[0]->text;
    EXPECT_TRUE(sameplace({own[0]->points[0]}, {barlabelat})) << said({own[0]->points[0]});
    EXPECT_EQ(overprints(), "");
  };
  stays("placed");
  for (const int q : {30, 31, 32}) {
    quantity(7, q);
    stays("quantity " + std::to_string(q));
  }
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  restart();
  ASSERT_FALSE(HasFailure());
  stays("the program started again");
  quantity(7, 33);
  stays("quantity 33 after the restart");
  // B a foot longer in the dimension grid: the bar is drawn again with its new shape, in place.
  const double before = barlength(c);
  dimension(7, "B", bar(7).dim[2] + 48);
  EXPECT_NEAR(barlength(c) - before, 12, 0.05);
  // Its label stays over the middle of the leg it names, half the foot along.
  ASSERT_EQ(barlabels().size(), 1u);
  EXPECT_NEAR(barlabels()[0]->points[0].x - barlabelat.x, 6, 0.05);
  barlabelat = barlabels()[0]->points[0];
  stays("B made longer");
  screen->findChild<QPushButton*>("cmdSavefile")->click();

  // The saved drawing: every text and box line of the call where it was placed, saying 33.
  const std::string script = drive.root() + "/frames.py";
  std::ofstream(script) << R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def call(e):
    x = e.get_xdata('TrilkCAD') if e.has_xdata('TrilkCAD') else []
    calls = [t.value for t in x if 'HANDLE' not in str(t.value)]
    return calls[-1] if calls else '0'
for e in doc.modelspace().query('TEXT'):
    if call(e) == sys.argv[2]: print('T %.3f %.3f %s' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.text))
for e in doc.modelspace().query('LINE'):
    if call(e) == sys.argv[2]: print('L %.3f %.3f %.3f %.3f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";
  const std::string saved = testsupport::pythonoutput(script + " " + platform::hostpath(cad::drawingfullpath("1234-1")) + " " +
                                                      std::to_string(c));
  std::multiset<std::string> expected, got;
  const auto xy = [](const platform::cad::point& p) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f %.3f", p.x, p.y);
    return std::string(b);
  };
  for (std::size_t i = 0; i < placed.size() && i < labeltexts().size(); ++i)
    expected.insert("T " + xy(labelat[i]) + " " + labeltexts()[i]->text);
  expected.insert("T " + xy(barlabelat) + " 33-" + barlabels()[0]->text.substr(3));
  for (std::size_t i = 0; i + 1 < frameat.size(); i += 2) expected.insert("L " + xy(frameat[i]) + " " + xy(frameat[i + 1]));
  std::istringstream in(saved);
  for (std::string row; std::getline(in, row);) got.insert(row);
  EXPECT_EQ(got, expected) << saved;
}

}  // namespace

namespace {

// The label of a drawn bar's line left where it stood while the rest of its callout moves
// ("all except the text callout" of the grid's Move): the bar goes, the label stays, and every
// later redo, also after a save and a restart, writes the label where it stood and the bar
// where it went.
TEST_F(placeroad, alabelleftbehindbyamovestayswhereitstoodthroughredosandarestart) {
  watchcanvas();
  openscreen();
  ASSERT_FALSE(HasFailure());
  drawbar(7, at(150, -40), at(200, -40));
  const std::int32_t c = bar(7).callno;
  callout(1, 7, 7, at(150, 0));
  ASSERT_EQ(bar(7).callno, c);
  // The label's own texts and box lines (linked with the text flag); the bar's are not.
  const auto islabel = [](const entity* e) {
    for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
      if (cad::ca.calloutlinks[k].callno != 0 && core::trimvariant(cad::ca.calloutlinks[k].handle) == e->handle)
        return cad::ca.calloutlinks[k].textflag != 0;
    return false;
  };
  const auto label = [&] {
    points out;
    auto d = platform::cad::app().active;
    for (const std::string& h : d->order()) {
      const entity* e = d->byhandle(h);
      std::string mark;
      if ((e->kind == entitykind::text || e->kind == entitykind::line) && cad::Coval(e, mark) == c && islabel(e))
        out.insert(out.end(), e->points.begin(), e->points.end());
    }
    return out;
  };
  const points labelat = label();
  ASSERT_GE(labelat.size(), 4u);
  ASSERT_TRUE(barof(c));
  const double dx = 60 * k(), dy = -30 * k();
  detailing::actionhooks.cadmovecallouttext(c, dx, dy, 3, false);
  ASSERT_TRUE(barof(c));
  EXPECT_NEAR(barof(c)->x, 150 * k() + dx, 0.001);
  const auto stays = [&](const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(sameplace(label(), labelat)) << said(label()) << " placed " << said(labelat);
    ASSERT_FALSE(textsof(c).empty());
    const auto b = barof(c);
    ASSERT_TRUE(b) << "the drawn bar is gone";
    EXPECT_NEAR(b->x, 150 * k() + dx, 0.001);
    EXPECT_NEAR(b->y, -40 * k() + dy, 0.001);
    EXPECT_EQ(overprints(), "");
  };
  stays("moved");
  quantity(7, 30);
  stays("quantity 30");
  quantity(7, 31);
  stays("quantity 31");
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  restart();
  ASSERT_FALSE(HasFailure());
  stays("the program started again");
  quantity(7, 32);
  stays("quantity 32 after the restart");
  EXPECT_EQ(core::trimvariant(textsof(c)[0]->text), "32");
}

}  // namespace

namespace {

// A drawn bar's quantity typed over and the screen's Save pressed while the cursor is still on
// the line: the saved drawing shows the bar as the line now stands.
TEST_F(placeroad, asavewhileonadrawnbarslinesavesthebarasthelinestands) {
  watchcanvas();
  openscreen();
  ASSERT_FALSE(HasFailure());
  drawbar(7, at(150, -40), at(200, -40));
  const std::int32_t c = bar(7).callno;
  const auto startswith = [&](const std::string& lead) {
    for (const std::string& w : wordsof(c))
      if (w.rfind(lead, 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(startswith(std::to_string(bar(7).qty) + "-")) << ::testing::PrintToString(wordsof(c));
  quantity(7, 33, true);
  ASSERT_EQ(bar(7).qty, 33);
  ASSERT_EQ(detailing::dg.currentgridrow, detailing::gridrowofindex(7)) << "the cursor left the line";
  screen->findChild<QPushButton*>("cmdSavefile")->click();
  EXPECT_TRUE(startswith("33-")) << ::testing::PrintToString(wordsof(c));
  const std::string texts = savedtexts();
  EXPECT_NE(texts.find(" 33-"), std::string::npos) << texts;
}

}  // namespace

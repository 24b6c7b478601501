// The misc menu's drawing selections in the drawing window, as a detailer walks them: a release
// with two callouts drawn, the screen's Menu button, the selection button, a window dragged
// over one callout and Enter; the lines behind it are listed and the screen offers to go to the
// first of them; then the F column of the other callout's lines is set and saved with the list.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "cad/selections/selectionsfixture.h"
#include "detailing/releases.h"
#include "detailing/topbuttons.h"
#include "detailing/ui/menuforms.h"
#include "platform/qt/cadwindow.h"
#include "store/barlistfiles.h"
#include "detailing/nodrawing.h"
#include "support/qtapp.h"

namespace {

using namespace cadtest;
using seltest::selections;

class menuroad : public selections {
 protected:
  // The list is saved; the drawing window stands in for the release's drawing file.
  testsupport::nodrawing drawing;
  platform::cad::cadwindow* w = nullptr;
  std::string text1, text2;

  void SetUp() override {
    selections::SetUp();
    testsupport::qtapp();
    platform::cad::installcadwindow();
    detailing::installmenus();
    detailing::installmenuforms();
    // Lines 1 and 3 behind callout 1 on the left, line 2 behind callout 2 on the right.
    barlines({1, 2, 1});
    text1 = callouttext(1, 0, 20, "13-#5 x 20'-0\"");
    calloutbar(1, 0, 10, 40, 10);
    text2 = callouttext(2, 60, 20, "10-#5 x 20'-0\"");
    calloutbar(2, 60, 10, 100, 10);
    w = platform::cad::drawingwindow();
    w->resize(800, 500);
  }
  void TearDown() override {
    w->cancelpick();
    w->hide();
    detailing::showmenuform = [](QDialog& d) { d.exec(); };
    selections::TearDown();
  }

  QWidget* canvas() const { return w->findChild<QWidget*>("cadcanvas"); }
  QPointF at(double x, double y) const { return w->view().toscreen({x, y, 0}); }
  void mouse(QEvent::Type type, const QPointF& p) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, p, canvas()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(canvas(), &e);
  }
  // A window dragged from left to right: what lies wholly inside is chosen.
  void drag(const QPointF& from, const QPointF& to) {
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, (from + to) / 2);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
  }
  void enter() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w->findChild<QLineEdit*>("cadcommandline"), &press);
  }
  // The steps run once the drawing window waits for the selection.
  void whenpicking(std::function<void()> steps) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [this, timer, steps] {
      if (!w->picking()) return;
      timer->stop();
      timer->deleteLater();
      w->zoomextents();
      steps();
    });
    timer->start(10);
  }
  // The misc menu as it shows, with the button pressed.
  void pressinmenu(const std::string& button, const std::string& shot = "") {
    detailing::showmenuform = [button, shot](QDialog& f) {
      f.show();
      if (!shot.empty()) screenshot(f.grab().toImage(), shot);
      f.findChild<QPushButton*>(QString::fromStdString(button))->click();
    };
  }
  static void screenshot(const QImage& image, const std::string& name) {
    const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
    if (!folder.isEmpty()) image.save(QDir(QString::fromUtf8(folder)).filePath(QString::fromStdString(name)));
  }
};

TEST_F(menuroad, aWindowOverOneCalloutListsItsLinesAndSetsTheFColumn) {
  detailing::dg.curbarlistpath = store::barlistfullpath("J1-1");
  ASSERT_FALSE(detailing::dg.curbarlistpath.empty());

  // Menu, "Dwg Sel. Show Call#, Line#, F#", a window over the left callout.
  pressinmenu("cmdSelectonscreenshowcallslinesandfvals", "selections-miscmenu.png");
  whenpicking([this] {
    drag(at(-5, 5), at(48, 30));
    EXPECT_EQ(w->chosen().size(), 2u);
    screenshot(w->grab().toImage(), "selections-window.png");
    enter();
  });
  dialogs->expectmsgbox("Call numbers are :   1  \r\n\r\nLine numbers are:   1  3  ")
      .expectmsgbox("Pick another selection set?", platform::resno)
      .expectmsgbox("Go directly to Line # 1", platform::resyes);
  detailing::cmdMiscmenu_Click();
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(detailing::dg.zgrid.activerow() >= 1, true);
  EXPECT_EQ(detailing::ag.dwgselectionfirstline, 0) << "taken by the Menu button";

  // "Set F col by Select on Dwg Scr" over the right callout, then the list saved.
  pressinmenu("cmdSetfcolfromcadscreen");
  whenpicking([this] {
    drag(at(55, 5), at(105, 30));
    enter();
  });
  dialogs->expectmsgbox("1 = Total Lines you selected")
      .expectinput("Enter one or two characters to be set in the F column.", "q")
      .expectinput("You can Color the drawing objects", "3")
      .expectmsgbox("Procedure Successfully Completed");
  detailing::cmdMiscmenu_Click();
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // Green reaches the right callout's entities, and only them.
  platform::cad::document& d = *cad::activedocument();
  EXPECT_EQ(d.byhandle(text2)->color, 3);
  EXPECT_NE(d.byhandle(text1)->color, 3);
  ASSERT_TRUE(detailing::savebarlst(true, false));
  std::vector<store::barline> saved(1);
  ASSERT_TRUE(store::readbarlistlines(detailing::dg.curbarlistpath, saved).ok);
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(core::trimvariant(saved[2].fab), "Q");
  EXPECT_EQ(core::trimvariant(saved[1].fab), "");
  EXPECT_EQ(core::trimvariant(saved[3].fab), "");
}

// The window follows a zoom onto a callout: the callout fills the view, its margins in sight.
TEST_F(menuroad, theWindowShowsTheZoomedCallout) {
  platform::cad::app().visible = true;
  platform::cad::app().notify();
  w->zoomextents();
  const double whole = w->view().scale;
  cad::zoomcallout(2, 0);
  ASSERT_TRUE(platform::cad::app().zoomedwindow);
  const auto& z = *platform::cad::app().zoomedwindow;
  EXPECT_NEAR(w->view().scale,
              std::min(canvas()->width() / (z.max.x - z.min.x), canvas()->height() / (z.max.y - z.min.y)), 1e-9);
  EXPECT_GT(w->view().scale, whole * 1.3);
  const QRectF view(QPointF(0, 0), QSizeF(canvas()->size()));
  for (const auto& p : {at(60, 10), at(100, 10), at(60, 21)}) EXPECT_TRUE(view.contains(p)) << p.x() << "," << p.y();
  EXPECT_FALSE(view.contains(at(40, 10))) << "the other callout is out of the view";
  screenshot(w->grab().toImage(), "selections-zoomed.png");
}

}  // namespace

// The drawing window offscreen: every entity kind drawn in its colour, zoom and pan, and the Qt
// picker answering points, entities and selections from synthesized mouse and key events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>

#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;
using platform::cad::point;

// Shows a sample drawing in the real window and plays a user at it. SetUp creates the window,
// fills the document and fits it to the view; at() then turns drawing coordinates into canvas
// points for the mouse helpers, while typed input goes to the command line. A pick blocks in an
// event loop of its own, so a test queues its input with whenwaiting before it calls the picker;
// the other way round the call would never return. Results are read from the picker's answer and
// the window's history.
class cadwindow : public ::testing::Test {
 protected:
  platform::cad::cadwindow* w = nullptr;
  std::shared_ptr<platform::cad::document> doc;
  std::string redline, circle, text, far;

  void SetUp() override {
    testsupport::qtapp();
    platform::cad::resetapp();
    // Comes after resetapp, which gives the application its scripted picker again; the window's
    // own picker has to replace that one.
    platform::cad::installcadwindow();
    auto& a = platform::cad::app();
    doc = a.add("SAMPLE.DXF");
    filldrawing();
    a.visible = true;
    // The application's fields are plain values; the window takes them up when notified.
    a.notify();
    w = platform::cad::drawingwindow();
    w->resize(900, 640);
    // Lets Qt handle the show and resize first, so that the extents are fitted to the window's
    // real size.
    QCoreApplication::processEvents();
    w->zoomextents();
  }
  void TearDown() override {
    // Ends a pick that a failed test may have left waiting, before the window is hidden and the
    // application reset.
    w->cancelpick();
    w->hide();
    platform::cad::resetapp();
  }

  // The default colour 256 means the colour of the layer, so such an entity is drawn in whatever
  // its layer has.
  entity make(entitykind k, std::vector<point> pts, std::int32_t colour = 256, const std::string& layer = "0") {
    entity e;
    e.kind = k;
    e.points = std::move(pts);
    e.color = colour;
    e.layer = layer;
    return e;
  }

  void filldrawing() {
    // The layer colours 3 and 2 are green and yellow; the polyline and the first text take theirs
    // from here.
    doc->addlayer("REBAR").color = 3;
    doc->addlayer("TEXT").color = 2;
    redline = doc->add(make(entitykind::line, {{0, 0, 0}, {40, 0, 0}}, 1)).handle;
    entity poly = make(entitykind::lwpolyline, {{0, 10, 0}, {20, 10, 0}, {30, 20, 0}, {45, 20, 0}}, 256, "REBAR");
    // One bulge for each vertex, acting on the segment that starts there. It is the tangent of a
    // quarter of the arc's angle: 0.5 gives 4 x atan 0.5, about 106 degrees, between the second
    // and third points.
    poly.bulges = {0, 0.5, 0, 0};
    poly.constantwidth = 0.6;
    doc->add(poly);
    entity taper = make(entitykind::lwpolyline, {{50, 0, 0}, {60, 10, 0}, {70, 0, 0}}, 30);
    // Widths also belong to the segment that starts at the vertex: the first widens from 0 to 2,
    // the second narrows from 2 to 0.
    taper.startwidths = {0, 2, 0};
    taper.endwidths = {2, 0, 0};
    doc->add(taper);
    entity c = make(entitykind::circle, {{60, 30, 0}}, 5);
    c.radius = 6;
    circle = doc->add(c).handle;
    entity arc = make(entitykind::arc, {{80, 30, 0}}, 6);
    arc.radius = 5;
    arc.startangle = 0;
    // Angles are in radians, so this is the upper half of a circle.
    arc.endangle = 3.14159;
    doc->add(arc);
    entity el = make(entitykind::ellipse, {{85, 10, 0}}, 4);
    // The major axis is a vector from the centre; with the ratio 0.4 the half axes are 8 and 3.2.
    el.majoraxis = {8, 0, 0};
    el.ratio = 0.4;
    el.startangle = 0;
    el.endangle = 6.283185307179586;
    doc->add(el);
    entity t = make(entitykind::text, {{0, 30, 0}}, 256, "TEXT");
    t.text = "6-#5 x 12'-0\" @ 12 EW";
    t.height = 2.5;
    text = doc->add(t).handle;
    entity t2 = make(entitykind::text, {{10, 45, 0}}, 7);
    t2.text = "ROTATED NARROW";
    t2.height = 2;
    t2.rotation = 0.5;
    t2.scalefactor = 0.7;
    doc->add(t2);
    entity m = make(entitykind::mtext, {{40, 50, 0}}, 140);
    // In the drawing text \P is a paragraph break, so this makes two lines.
    m.text = "TWO\\PLINES";
    m.height = 2;
    doc->add(m);
    entity leader = make(entitykind::leader, {{50, 40, 0}, {58, 46, 0}, {66, 46, 0}}, 2);
    leader.arrowsize = 2;
    doc->add(leader);
    // Lies well apart from the rest, so that zooming and single clicks can be tested on it alone.
    far = doc->add(make(entitykind::line, {{100, 50, 0}, {104, 54, 0}}, 1)).handle;
  }

  // Found by object name: renaming the widget would give null here, and the mouse helper would
  // fail on it.
  QWidget* canvas() const { return w->findChild<QWidget*>("cadcanvas"); }
  QPointF at(double x, double y) const { return w->view().toscreen({x, y, 0}); }

  void mouse(QEvent::Type type, const QPointF& p, Qt::KeyboardModifiers mods = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    // Qt reports the buttons still down after the event, so a release has none. A move names no
    // button of its own but lists the held one, here also for a move without a press before it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, p, canvas()->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QCoreApplication::sendEvent(canvas(), &e);
  }
  void click(const QPointF& p) {
    mouse(QEvent::MouseButtonPress, p);
    mouse(QEvent::MouseButtonRelease, p);
  }
  void drag(const QPointF& from, const QPointF& to) {
    mouse(QEvent::MouseButtonPress, from);
    // The stop halfway gives the window a move while the drag is still going on, as a real mouse
    // would.
    mouse(QEvent::MouseMove, (from + to) / 2);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to);
  }
  void key(int k) {
    // Keys go to the command line, not to the canvas, and only the press is sent.
    QWidget* target = w->findChild<QLineEdit*>("cadcommandline");
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
  }
  void type(const QString& text) {
    auto* line = w->findChild<QLineEdit*>("cadcommandline");
    // Replaces whatever was in the line, so a text refused before does not run into the next one.
    line->setText(text);
    key(Qt::Key_Return);
  }
  // The steps run once the pick waits in its event loop.
  static void whenwaiting(std::function<void()> steps) { QTimer::singleShot(0, std::move(steps)); }

  static void screenshot(const QImage& image, const char* name) {
    // Pictures are saved only when this variable names a folder; otherwise the call does nothing.
    const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
    if (!folder.isEmpty()) image.save(QDir(QString::fromUtf8(folder)).filePath(name));
  }
  // Pixels of about the colour's hue, strong enough to be drawn ones (antialiased edges too).
  static int pixelslike(const QImage& img, QColor c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor p = img.pixelColor(x, y).toHsv();
        // Greys and dark pixels have no dependable hue, so they are left out before hues are
        // compared.
        if (p.hsvSaturationF() < 0.4 || p.valueF() < 0.35) continue;
        const int d = std::abs(p.hsvHue() - c.toHsv().hsvHue());
        // Hue is a circle of 360 degrees: 350 against red's 0 differs by 350 one way but 10 the
        // other, and so counts as red.
        if (std::min(d, 360 - d) < 15) ++n;
      }
    return n;
  }
};

TEST_F(cadwindow, drawsEveryKindInItsColours) {
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowTitle().startsWith("TrilkCAD drawing"));
  const QImage image = w->grab().toImage();
  screenshot(image, "cadwindow.png");
  // The checks ask for a minimum, not an exact count, because fonts and antialiasing change the
  // number of pixels.
  EXPECT_GT(pixelslike(image, QColor(255, 0, 0)), 50) << "the red lines";
  EXPECT_GT(pixelslike(image, QColor(0, 255, 0)), 50) << "the wide polyline by its layer's green";
  EXPECT_GT(pixelslike(image, QColor(0, 0, 255)), 50) << "the blue circle";
  EXPECT_GT(pixelslike(image, QColor(255, 255, 0)), 50) << "the yellow text and leader";
  // Zooming in about the centre leaves fewer things in view: the far line goes off screen.
  const QPointF farat = at(102, 52);
  w->zoomby(4, QPointF(100, 100));
  const QPointF moved = at(102, 52);
  // A zoom by 4 should make distances from the pixel (100, 100) about four times as long; more
  // than three times passes.
  EXPECT_GT(std::hypot(moved.x() - 100, moved.y() - 100), 3 * std::hypot(farat.x() - 100, farat.y() - 100));
  w->zoomextents();
  // The extents depend on the drawing and the window size, not on the earlier zoom, so the point
  // returns to its place.
  const QPointF back = at(102, 52);
  EXPECT_NEAR(back.x(), farat.x(), 0.5);
}

TEST_F(cadwindow, colourNumbersFollowTheUsualTable) {
  EXPECT_EQ(platform::cad::colornumber(1), QColor(255, 0, 0));
  EXPECT_EQ(platform::cad::colornumber(5), QColor(0, 0, 255));
  EXPECT_EQ(platform::cad::colornumber(7), QColor(255, 255, 255));
  EXPECT_EQ(platform::cad::colornumber(10), QColor(255, 0, 0));
  EXPECT_EQ(platform::cad::colornumber(250), QColor(51, 51, 51));
  const QColor orange = platform::cad::colornumber(30);
  EXPECT_EQ(orange.red(), 255);
  // Half of 255 is 127.5; the tolerance allows rounding either way.
  EXPECT_NEAR(orange.green(), 127, 2);
}

TEST_F(cadwindow, pointsComeFromAClickOrTypedAndEscapeCancels) {
  const point base{0, 0, 0};
  whenwaiting([&] {
    // The move comes before the click so that the line from the base point is on screen when the
    // picture is taken.
    mouse(QEvent::MouseMove, at(30, 25));
    screenshot(w->grab().toImage(), "cadwindow-rubberband.png");
    click(at(30, 25));
  });
  const auto p = platform::cad::app().picks->getpoint(*doc, "Pick the callout point:", &base);
  ASSERT_TRUE(p);
  // The scale is pixels for each drawing unit, so this is one pixel: at a scale of 8 it is 0.125
  // units.
  const double tolerance = 1 / w->view().scale;
  EXPECT_NEAR(p->x, 30, tolerance);
  EXPECT_NEAR(p->y, 25, tolerance);
  ASSERT_FALSE(w->history().isEmpty());
  EXPECT_TRUE(w->history().last().startsWith("Pick the callout point: 30.")) << w->history().last().toStdString();
  whenwaiting([&] {
    type("twelve");  // not a point: said, and the prompt waits on
    EXPECT_TRUE(w->picking());
    type("12.5, -3");
  });
  const auto typed = platform::cad::app().picks->getpoint(*doc, "Point:", nullptr);
  ASSERT_TRUE(typed);
  // The blank after the comma is accepted, and a point typed with two numbers gets z = 0.
  EXPECT_EQ(*typed, (point{12.5, -3, 0}));
  whenwaiting([&] { key(Qt::Key_Escape); });
  EXPECT_FALSE(platform::cad::app().picks->getpoint(*doc, "Point:", nullptr));
  EXPECT_EQ(w->history().last(), "Point: *Cancel*");
  whenwaiting([&] { key(Qt::Key_Return); });
  EXPECT_FALSE(platform::cad::app().picks->getpoint(*doc, "Point:", nullptr)) << "Enter alone answers nothing";
  EXPECT_FALSE(w->picking());
}

TEST_F(cadwindow, aRightClickEndsAPickAsEnterDoes) {
  const auto rightclick = [&](const QPointF& p) {
    mouse(QEvent::MouseButtonPress, p, Qt::NoModifier, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::NoModifier, Qt::RightButton);
  };
  whenwaiting([&] { rightclick(at(30, 25)); });
  EXPECT_FALSE(platform::cad::app().picks->getpoint(*doc, "Pick a DISPLACEMENT POINT (Rt-click if done):", nullptr))
      << "a right click answers a point prompt with nothing, and picks no point where it was";
  EXPECT_FALSE(w->picking());
  // The history ends with the bare prompt, without the *Cancel* that Escape adds.
  EXPECT_EQ(w->history().last(), "Pick a DISPLACEMENT POINT (Rt-click if done):");
  // Outside a pick a right click does nothing.
  rightclick(at(30, 25));
  EXPECT_FALSE(w->picking());
}

TEST_F(cadwindow, anEntityIsThePickedOneNearestWithinAFewPixels) {
  // Three pixels off the line is still near enough to pick it.
  whenwaiting([&] { click(at(20, 0) + QPointF(0, 3)); });
  const auto picked = platform::cad::app().picks->getentity(*doc, "Select a callout:");
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->first, redline);
  EXPECT_NEAR(picked->second.x, 20, 1 / w->view().scale);
  // Inside a text's box picks the text; a click far from everything waits on.
  whenwaiting([&] {
    // This point lies beyond the drawing's right and upper ends, so nothing is near and the pick
    // goes on.
    click(at(120, 60));
    EXPECT_TRUE(w->picking());
    click(at(5, 31));
  });
  const auto t = platform::cad::app().picks->getentity(*doc, "Select a text:");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->first, text);
  whenwaiting([&] { key(Qt::Key_Escape); });
  EXPECT_FALSE(platform::cad::app().picks->getentity(*doc, "Select:"));
}

TEST_F(cadwindow, selectionsByWindowCrossingAndClicksEndWithEnter) {
  whenwaiting([&] {
    // Window, left to right: only what lies wholly inside (the circle, not the leader that
    // leaves it at the top).
    drag(at(50, 20), at(70, 40));
    // The circle spans 54 to 66 by 24 to 36, inside the window of 50 to 70 by 20 to 40; the leader
    // climbs to 46. The choice can be read while the pick still waits.
    EXPECT_EQ(w->chosen(), std::vector<std::string>{circle});
    // Crossing, right to left: what it touches as well.
    drag(at(30, -2), at(20, 2));
    // One by one: a click adds, a second click on the same keeps it once.
    click(at(102, 52));
    click(at(102, 52));
    screenshot(w->grab().toImage(), "cadwindow-selection.png");
    key(Qt::Key_Return);
  });
  const auto chosen = platform::cad::app().picks->select(*doc, "Select objects:");
  ASSERT_TRUE(chosen);
  // The handles come in the order they were chosen: the circle by window, the red line by
  // crossing, then the far line once despite its two clicks.
  EXPECT_EQ(*chosen, (std::vector<std::string>{circle, redline, far}));
  whenwaiting([&] {
    click(at(102, 52));
    // Escape throws away what was already clicked: the answer is empty, not a partial selection.
    key(Qt::Key_Escape);
  });
  EXPECT_FALSE(platform::cad::app().picks->select(*doc, "Select objects:"));
  // The program's three escapes cancel a pick as typed ones do.
  whenwaiting([&] { platform::cad::app().picks->prompt("\x1b\x1b\x1b"); });
  EXPECT_FALSE(platform::cad::app().picks->select(*doc, "Select objects:"));
}

TEST_F(cadwindow, activationFindsTheWindowByItsCaption) {
  auto& a = platform::cad::app();
  EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose)) << "the program ends with the detailing screen";
  EXPECT_TRUE(a.activate(a.caption));
  EXPECT_FALSE(a.activate("No such window"));
  a.windowleft = 0;
  a.windowtop = 0;
  a.windowwidth = 750;
  a.notify();
  EXPECT_EQ(w->width(), 750);
  // The user's own size stays until the program places the window again.
  w->resize(600, w->height());
  // The program's width is still 750 here, so this notice places nothing and the user's 600
  // remains. Applying the fields at every notice would undo the user's resizing.
  a.notify();
  EXPECT_EQ(w->width(), 600);
  // 800 differs from the 750 applied last, so this time the window follows.
  a.windowwidth = 800;
  a.notify();
  EXPECT_EQ(w->width(), 800);
  a.visible = false;
  a.notify();
  EXPECT_FALSE(w->isVisible());
  // Asked for, the window comes back (the CAD Screen button after the user closed it).
  EXPECT_TRUE(a.activate(a.caption));
  EXPECT_TRUE(w->isVisible());
  // Activating has to set the application's own field too, or the next notice would hide the
  // window again.
  EXPECT_TRUE(a.visible);
}

}  // namespace

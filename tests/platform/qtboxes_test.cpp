// The Qt message and input boxes on the screen: a long title is shown whole, the box growing
// as far as the screen allows, its buttons and text still whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/qt/qtplatform.h"
#include "support/qtapp.h"
#include "support/qtwait.h"

namespace {

class qtboxes : public ::testing::Test {
 protected:
  QTemporaryDir drives;
  std::shared_ptr<platform::dialogs> previousui;
  std::string previousroot;
  int shots = 0;
  void SetUp() override {
    testsupport::qtapp();
    previousroot = platform::drivesroot();
    qputenv("TRILK_DRIVES", drives.path().toUtf8());
    previousui = platform::setui(nullptr);
    platform::qt::installqtplatform();
  }
  void TearDown() override {
    platform::setui(previousui);
    platform::setdrivesroot(previousroot);
    qunsetenv("TRILK_DRIVES");
  }
  // Runs a box; once it is up, measures it and closes it with Enter.
  struct seen {
    int width = 0;
    int titleadvance = 0;
    int screenwidth = 0;
    bool inside = false;
    bool whole = false;  // every button as high as its text and inside the box, texts unclipped
  };
  seen whileshown(const std::function<void()>& show) {
    seen s;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Measured once the window manager has framed and placed it.
      if (++ticks < 10) return;
      ticks = 0;
      QFont bold = box->font();
      bold.setBold(true);
      s.width = box->width();
      s.titleadvance = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
      const QRect area = box->screen()->availableGeometry();
      s.screenwidth = area.width();
      s.inside = box->geometry().left() >= area.left() && box->geometry().right() <= area.right();
      s.whole = true;
      for (const QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible() && (b->height() < b->fontMetrics().height() + 4 ||
                               !box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size()))))
          s.whole = false;
      for (const QLabel* l : box->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() &&
            (l->height() < (l->wordWrap() ? l->heightForWidth(l->width()) : l->fontMetrics().height())))
          s.whole = false;
      if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
        box->screen()->grabWindow(0).save(QString(keep) + "/box" + QString::number(++shots) + ".png");
      box->accept();
    });
    poll.start(20);
    show();
    return s;
  }
};

TEST_F(qtboxes, alongtitleisshownwholeuptothescreenswidth) {
  const std::string title = "Do you want to Automark this panel using the ID number";
  struct row {
    const char* what;
    std::function<void(const std::string&)> show;
  };
  const row rows[] = {
      {"message", [](const std::string& t) { platform::msgbox("Yes?", platform::yesno, t); }},
      {"input", [](const std::string& t) { (void)platform::inputbox("Value:", t, "1"); }},
      {"message with a text that wraps", [](const std::string& t) {
         std::string text;
         for (int i = 0; i < 6; ++i) text += "The panel's bars are numbered from the ID number in the callout. ";
         platform::msgbox(text, platform::yesnocancel + platform::question, t);
       }},
  };
  for (const row& r : rows) {
    // A title longer than the box's text: the box is wide enough for it and its frame buttons.
    seen s = whileshown([&] { r.show(title); });
    EXPECT_GT(s.width, s.titleadvance + 100) << r.what;
    EXPECT_TRUE(s.inside) << r.what;
    EXPECT_TRUE(s.whole) << r.what;
    // A title longer than any screen: the box stops at the screen's edge.
    std::string huge;
    for (int i = 0; i < 12; ++i) huge += title + " ";
    s = whileshown([&] { r.show(huge); });
    EXPECT_LE(s.width, s.screenwidth) << r.what;
    EXPECT_GT(s.width, s.screenwidth * 3 / 4) << r.what;
    EXPECT_TRUE(s.inside) << r.what;
    EXPECT_TRUE(s.whole) << r.what;
  }
  // A short title leaves the box at its own size.
  const seen small = whileshown([] { platform::msgbox("A rather longer text of the box itself", platform::okonly, "Note"); });
  EXPECT_LT(small.width, small.screenwidth / 2);
}

}  // namespace

namespace {

// A box raised at once after another has closed, while the closed one may still be the active
// window: it comes over a window that stays, not over the closed box, which is taken apart once
// the keyboard has left it and would take the new box with it.
TEST_F(qtboxes, aBoxRaisedRightAfterAnotherComesOverAWindowThatStays) {
  QWidget screen;
  screen.show();
  screen.activateWindow();
  ASSERT_TRUE(testsupport::waitfor([&] { return screen.isActiveWindow(); }));
  QPointer<QWidget> first;
  bool firstseen = false;
  QPointer<QWidget> second;
  QWidget* secondowner = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) return;
    if (!firstseen) {
      firstseen = true;
      first = box;
      if (auto* b = box->findChild<QPushButton*>()) b->click();
    } else if (box != first && !second) {
      second = box;
      secondowner = box->parentWidget();
    }
  });
  poll.start(5);
  platform::ui().msgbox("The first box", platform::okonly, "First");
  platform::ui().displaybox("Please Wait . . .", 0.3);
  ASSERT_TRUE(firstseen);
  ASSERT_TRUE(second) << "the second box never came";
  EXPECT_TRUE(secondowner == &screen) << "the second box came over the box that had closed";
}

}  // namespace

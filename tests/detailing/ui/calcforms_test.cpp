// The calculator windows on the screen, driven by the keyboard offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>

#include "data/settingsstate.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/ui/calcview.h"
#include "detailing/ui/frmQtycalc.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

// Hooks are reset before and after each test, so a filling made in one test does not reach the
// next.
class calcforms : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    // The QApplication has to exist before a form builds its first widget.
    testsupport::qtapp();
    detailing::resetcalculatorhooks();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
    settings::gs.parmsline442 = 0.5;
  }
  void TearDown() override { detailing::resetcalculatorhooks(); }
  // Types into the named box as a user would: focus first, one key press per character, then Enter
  // so that the form takes the entry and moves on.
  static void typeinto(detailing::ui::calcview& v, const char* name, const char* text) {
    QWidget* w = v.widget(name);
    w->setFocus();
    QApplication::processEvents();
    for (const char* c = text; *c; ++c) {
      // Key code 0 is enough for plain characters, because a line edit inserts the event's text.
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
      QApplication::sendEvent(w, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");  // Enter walks to the next box
    QApplication::sendEvent(w, &enter);
    QApplication::processEvents();
  }
  static void shot(QWidget& w, const std::string& name) {
    const std::string dir = ::testing::TempDir();
    w.grab().save(QString::fromStdString(dir + name + ".png"));
  }
};

TEST_F(calcforms, quantityCalculatorByKeyboard) {
  // A starting value other than the answer, so the 15 read after the close must come from the
  // form.
  detailing::cq.qtycalctotalquantity = 9;
  auto v = detailing::ui::makefrmQtycalc();
  v->show();
  QApplication::processEvents();
  typeinto(*v, "txtLength", "20");
  typeinto(*v, "txtWidth", "10");
  typeinto(*v, "txtLenspacing", "4");
  typeinto(*v, "txtWidspacing", "4");
  typeinto(*v, "txtClrlengthwise", "0-03");
  typeinto(*v, "txtClrwidthwise", "0-03");
  EXPECT_EQ(static_cast<QLineEdit*>(v->widget("txtLength"))->text(), "20-00");
  EXPECT_EQ(static_cast<QLineEdit*>(v->widget("txtClrfirstlengthwise"))->text(), "2-00");
  // Lengthwise 20-00 less two 0-03 clearances is 19-06, which holds 4 spaces of 4-00, so 5 bars;
  // widthwise 9-06 holds 2 spaces, so 3 bars; 5 x 3 = 15. The 4-00 left over lengthwise, halved,
  // gives the 2-00 above.
  EXPECT_EQ(static_cast<QLineEdit*>(v->widget("txtTotalquantity"))->text(), "15");
  shot(*v, "frmQtycalc");
  v->close();
  EXPECT_EQ(detailing::cq.qtycalctotalquantity, 15);
}

TEST_F(calcforms, lengthAndScaleCalculators) {
  detailing::lc = {};
  auto v = detailing::ui::makefrmLencalc();
  v->show();
  QApplication::processEvents();
  typeinto(*v, "txtLength", "20-00");
  v->widget("txtClr1")->setFocus();
  QApplication::processEvents();
  typeinto(*v, "txtClr1", "0-03");
  typeinto(*v, "txtClr2", "[0-06]");
  typeinto(*v, "txtFactor", "1.5");
  EXPECT_EQ(QApplication::focusWidget(), v->widget("txtTotallength"));
  shot(*v, "frmLencalc");
  v->close();
  // In quarter inches: 960 - 12 + 24 = 972, times 1.5 = 1458; the bracketed clearance adds instead
  // of deducting.
  EXPECT_EQ(detailing::lc.lencalcresult, 1458);
  EXPECT_FALSE(detailing::lc.lencalcisopen);

  auto s = detailing::ui::makefrmZZScalecalculator();
  s->show();
  QApplication::processEvents();
  typeinto(*s, "txtPaperwidth", "24");
  typeinto(*s, "txtPaperlength", "36");
  // click() runs the button's handler before returning, so the picture shows the state after it.
  static_cast<QPushButton*>(s->widget("cmdRecalculate"))->click();
  shot(*s, "frmZZScalecalculator");
  s->close();
}

}  // namespace

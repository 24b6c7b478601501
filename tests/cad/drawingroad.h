#pragma once
// The detailing screen with the drawing window beside it on an open drawing, as the drawing
// roads walk them: the screen's fixture, the program's own window over a fresh drawing, and
// the window's command line to type a point or an answer into.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <memory>

#include "detailing/codeqty_support.h"
#include "detailing/gridscreen.h"
#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace cadtest {

class drawingroad : public edittest::codeqtyscreen {
 protected:
  platform::cad::cadwindow* w = nullptr;
  std::shared_ptr<platform::cad::document> doc;

  // The drawing commands the road needs, installed before the drawing opens.
  virtual void installcommands() = 0;

  void SetUp() override {
    codeqtyscreen::SetUp();
    testsupport::qtapp();
    platform::cad::resetapp();
    platform::cad::installcadwindow();
    installcommands();
    auto& a = platform::cad::app();
    doc = a.add("24-1.DXF");
    a.active = doc;
    a.visible = true;
    a.notify();
    w = platform::cad::drawingwindow();
    w->resize(900, 640);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    w->cancelpick();
    w->hide();
    platform::cad::resetapp();
    codeqtyscreen::TearDown();
  }
  // Line 1 a bar and line 2 an empty line with call number 1, where a function line is typed.
  void functionlineattwo() {
    fill(1);
    int count = 2;
    detailing::resetarraytotallines(count);
    detailing::showgridpageofindex(1);
    line(2) = store::barline{};
    line(2).callno = 1;
  }
  // A left click on the drawing at (x, y), as a pick takes it.
  void click(double x, double y) {
    QWidget* canvas = w->findChild<QWidget*>("cadcanvas");
    const QPointF p = w->view().toscreen({x, y, 0});
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, p, canvas->mapToGlobal(p), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(canvas, &e);
    }
  }
  void typeinwindow(const QString& text) {
    auto* line = w->findChild<QLineEdit*>("cadcommandline");
    line->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &press);
  }
};

}  // namespace cadtest

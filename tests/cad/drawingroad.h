#pragma once
// The detailing screen with the drawing window beside it on an open drawing, as the drawing
// roads walk them: the screen's fixture, the program's own window over a fresh drawing, and
// the window's command line to type a point or an answer into.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

#include "detailing/codeqty_support.h"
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
  void typeinwindow(const QString& text) {
    auto* line = w->findChild<QLineEdit*>("cadcommandline");
    line->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(line, &press);
  }
};

}  // namespace cadtest

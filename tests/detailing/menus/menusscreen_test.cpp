// The misc menu and the multipurpose dialog as forms: a click on "Delete a Group of Lines"
// opens the dialog, the typed range reaches the operation, and both forms close.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "detailing/menus/customdialog.h"
#include "detailing/menus/menus.h"
#include "detailing/ui/menuforms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

TEST(menusscreen, deleteAGroupOfLinesFromTheMiscMenu) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  detailing::resetmenuhooks();
  detailing::installmenuforms();
  std::vector<int> handed;
  detailing::menuhooks.deletearraylinesask = [&](std::int16_t a, std::int16_t b) { handed = {a, b}; };
  const char* shots = std::getenv("TRILK_SCREENSHOTS");
  int depth = 0;
  detailing::showmenuform = [&](QDialog& f) {
    f.show();
    if (shots) f.grab().save(QString(shots) + "/" + f.objectName() + ".png");
    if (depth++ == 0) {
      f.findChild<QPushButton*>("cmdDeletelines")->click();
      return;
    }
    auto* t1 = f.findChild<QLineEdit*>("Text1");
    t1->setText("3");
    Q_EMIT t1->textEdited("3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(t1, &enter);  // Enter moves on; it never reaches the box as text
    EXPECT_EQ(t1->text(), "3");
    auto* t2 = f.findChild<QLineEdit*>("Text2");
    t2->setText("7");
    Q_EMIT t2->textEdited("7");
    f.findChild<QPushButton*>("cmdOkay")->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  };
  detailing::showmiscmenu();
  EXPECT_EQ(handed, (std::vector<int>{3, 7}));
  detailing::resetmenuhooks();
  detailing::showmenuform = [](QDialog& d) { d.exec(); };
}

}  // namespace

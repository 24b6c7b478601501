// The misc menu and the multipurpose dialog as forms: a click on "Delete a Group of Lines"
// opens the dialog, the typed range reaches the operation, and both forms close.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/text.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/customdialog.h"
#include "detailing/menus/menus.h"
#include "detailing/ui/menuforms.h"
#include "platform/dialogs.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

// Drives the real misc menu and its dialog without an event loop by swapping `showmenuform` for a
// lambda that plays the user. The first call receives the menu and clicks a button; that click
// brings the dialog through the same hook, so a depth counter tells the two apart. Each test fills
// the shared line array `dg` before the menu opens and reads it back afterwards. The message box
// answer has to be scripted beforehand, and the hook goes back to a plain `exec` at the end.
TEST(menusscreen, deleteAGroupOfLinesFromTheMiscMenu) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  detailing::resetmenuhooks();
  detailing::installmenuforms();
  // Lines 1..9; the dialog deletes 3 to 7.
  int count = 9;
  detailing::resetarraytotallines(count);
  for (int i = 1; i <= count; ++i) {
    // The line array is used from index 1, so index and line number agree.
    detailing::dg.linearray[static_cast<std::size_t>(i)].qty = i;
    detailing::dg.linearray[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
    detailing::dg.linearray[static_cast<std::size_t>(i)].mark = core::padright("M" + std::to_string(i), 8);
  }
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Are you SURE", platform::resyes);
  const char* shots = std::getenv("TRILK_SCREENSHOTS");
  int depth = 0;
  detailing::showmenuform = [&](QDialog& f) {
    f.show();
    if (shots) f.grab().save(QString(shots) + "/" + f.objectName() + ".png");
    // The depth goes up before the click, because the click enters this lambda again for the
    // dialog while the menu's own call is still running.
    if (depth++ == 0) {
      f.findChild<QPushButton*>("cmdDeletelines")->click();
      return;
    }
    auto* t1 = f.findChild<QLineEdit*>("Text1");
    t1->setText("3");
    // `setText` does not emit `textEdited`, so the signal a typing user would cause is sent by
    // hand.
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
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  ASSERT_EQ(detailing::dg.n(), 4);
  EXPECT_EQ(core::trimvariant(detailing::dg.linearray[3].mark), "M8");
  detailing::resetmenuhooks();
  // The scripted lambda refers to locals of this test, so it must not stay in the hook after the
  // test returns.
  detailing::showmenuform = [](QDialog& d) { d.exec(); };
}

// "Set F col for Selective Takeoff" answered with the keys alone: Enter walks the boxes to
// Okay and Enter there presses it, so the code lands on the lines of the range.
TEST(menusscreen, setFColTypedWithEnterOnToOkay) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  detailing::resetmenuhooks();
  detailing::installmenuforms();
  int count = 4;
  detailing::resetarraytotallines(count);
  for (int i = 1; i <= count; ++i) {
    detailing::dg.linearray[static_cast<std::size_t>(i)].qty = i;
    detailing::dg.linearray[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
  }
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Are you SURE", platform::resyes);
  int depth = 0;
  bool closed = false;
  detailing::showmenuform = [&](QDialog& f) {
    f.show();
    if (depth++ == 0) {
      f.findChild<QPushButton*>("cmdApplyremoveSorT")->click();
      return;
    }
    // The asserts inside need a function returning void; a failed one leaves this helper only, not
    // the test.
    auto type = [&](const char* field, const QString& text) {
      auto* t = f.findChild<QLineEdit*>(field);
      ASSERT_NE(t, nullptr) << field;
      t->setText(text);
      Q_EMIT t->textEdited(text);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(t, &enter);
    };
    type("Text1", "2");
    type("Text2", "3");
    type("Text3", "7");
    QWidget* okay = f.findChild<QPushButton*>("cmdOkay");
    // Either answer counts: the application has a focus widget only while its window is active,
    // whereas the form remembers which child would have the focus.
    ASSERT_EQ(QApplication::focusWidget() == okay || f.focusWidget() == okay, true) << "Enter walked on to Okay";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(okay, &enter);
    // Starts false and is set only here, so a script that stops early also fails the check after
    // the menu returns.
    closed = f.result() == QDialog::Accepted;
  };
  detailing::showmiscmenu();
  EXPECT_TRUE(closed) << "Enter on Okay did not press it";
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(core::trimvariant(detailing::dg.linearray[static_cast<std::size_t>(i)].fab), i == 2 || i == 3 ? "7" : "")
        << "line " << i;
  detailing::resetmenuhooks();
  detailing::showmenuform = [](QDialog& d) { d.exec(); };
}

}  // namespace

// The keyboard of the detailing screen goes back to the grid the screen shows as waiting when a
// top button took it without the user's Tab or click (as Qt does when the cell editor that had
// it went while a box was up), and when the screen comes back in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "detailing/nodrawing.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtgrid.h"
#include "detailing/screenroad.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

namespace {

TEST(keyboardback, aTopButtonGivenTheKeyboardByTheWindowSystemHandsItBackToTheGrid) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  auto* screen = screenroad::openemptyrelease(dialogs, "69", "69-2");
  ASSERT_FALSE(HasFailure());
  auto* button = screen->findChild<QPushButton*>("cmdNewrelease");
  ASSERT_NE(button, nullptr);
  QWidget* grid = screen->gridview();
  for (Qt::FocusReason why : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason, Qt::OtherFocusReason}) {
    SCOPED_TRACE(static_cast<int>(why));
    button->setFocus(why);
    EXPECT_TRUE(testsupport::waitfor([grid] { return QApplication::focusWidget() == grid; }, 2000))
        << "the keyboard stayed on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  }
  // A Tab the user typed to reach a button leaves it there.
  button->setFocus(Qt::OtherFocusReason);
  testsupport::waitfor([grid] { return QApplication::focusWidget() == grid; }, 2000);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(grid, &tab);
  button->setFocus(Qt::TabFocusReason);
  testsupport::waitfor([] { return false; }, 100);
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_TRUE(detailing::formqueryunload());
  delete screen;
  detailing::releaseinstance();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

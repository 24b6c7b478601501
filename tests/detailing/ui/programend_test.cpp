// The program ends only when the detailing screen closes: a box that closes while the screen is
// hidden for a pick in the drawing (the last window on the desktop at that moment) ends nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include "detailing/gridactions.h"
#include "detailing/nodrawing.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtgrid.h"
#include "detailing/screenroad.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

namespace {

TEST(programend, aBoxClosedWhileTheScreenIsHiddenEndsNothingAndTheScreensCloseEndsTheProgram) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  const bool quitrule = QGuiApplication::quitOnLastWindowClosed();
  QPointer<detailing::CADfrmBarlst> screen = screenroad::openemptyrelease(dialogs, "69", "69-1");
  ASSERT_FALSE(HasFailure());
  screen->setAttribute(Qt::WA_DeleteOnClose);
  detailing::endprogramwithscreen(screen);

  bool boxclosed = false, shownagain = false;
  QTimer::singleShot(0, [&] {
    // As for a pick: the screen hides, a question comes and goes, the screen comes back.
    screen->hide();
    QDialog box;
    box.setWindowTitle("How Many bend types per Row?");
    QTimer::singleShot(50, &box, &QDialog::accept);
    box.exec();
    boxclosed = true;
    QTimer::singleShot(200, [&] {
      if (!screen) return;
      screen->show();
      shownagain = testsupport::waitforexposed(screen);
      screen->close();  // nothing was changed: the screen closes without a question
    });
  });
  // The time limit goes with this test: left running, it would end a later test's loops.
  QObject limit;
  QTimer::singleShot(20000, &limit, [] { QCoreApplication::exit(2); });
  const int code = QApplication::exec();
  QGuiApplication::setQuitOnLastWindowClosed(quitrule);

  EXPECT_EQ(code, 0) << "the program ended through its screen, not the time limit";
  EXPECT_TRUE(boxclosed);
  EXPECT_TRUE(shownagain) << "the program was still running after the box closed";
  EXPECT_TRUE(screen.isNull()) << "closing the screen ends the program";
  delete screen.data();
  detailing::releaseinstance();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

// The road through the detailing screen: selecting a release opens (or makes) its drawing and
// its settings file, saving the bar list saves the drawing, leaving closes it with its backups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detailing/programhooks.h"
#include "connectfixture.h"
#include "cad/connect/ui/cadscreen.h"
#include "core/text.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtgrid.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/qt/cadwindow.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

class releaseroad : public testsupport::connectfixture {
 protected:
  const std::string drawing = "C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF";
  const std::string backups = "C:\\TRILK97\\DATA\\CADDWGS\\BACKDWG\\";
  void SetUp() override {
    connectfixture::SetUp();
    store::resetstore();
    materials::resetmaterials();
    dialogs->allowunscripted();  // the start-up's own notices of a new drive
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(detailing::formloadsub());
    dialogs->allowunscripted(false);
    cad::installcadconnection();
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1234", "1234-1"));
    std::vector<store::barline> l(3);
    for (int i = 1; i <= 2; ++i) {
      l[static_cast<std::size_t>(i)].qty = i;
      l[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
      l[static_cast<std::size_t>(i)].line = i;
    }
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), l).ok);
  }
  void TearDown() override {
    detailing::releaseinstance();
    connectfixture::TearDown();
  }
};

TEST_F(releaseroad, selectSaveLeave) {
  testsupport::qtapp();
  platform::cad::installcadwindow();
  cad::cg.cadtextheight = 4;
  cad::cg.cadtextwidthfactor = 0.9f;
  // No prototype to browse for: the new drawing is made without the question.
  ASSERT_TRUE(detailing::openrelease("1234", "1234-1"));
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_NE(dialogs->transcripttext().find("displaybox: Starting ICAD"), std::string::npos);
  auto doc = cad::cadcurrentdoc();
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->name, "1234-1.DXF");
  EXPECT_EQ(platform::cad::app().active, doc);
  EXPECT_TRUE(platform::fileexists(drawing));
  // The settings file beside the bar list, with the preference height and width.
  const std::string des = cad::dwgsettingspath("1234-1");
  EXPECT_EQ(drive.read(des).substr(0, 10), "4\r\n0.9\r\n\r\n");
  EXPECT_EQ(doc->style(doc->activestyle)->height, 4);

  // The drawing window shows it at the left of the screen.
  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  EXPECT_TRUE(w->isVisible());
  EXPECT_GE(platform::cad::app().windowwidth, 750) << "widened for a narrowed detailing screen";
  EXPECT_EQ(w->width(), std::min(platform::cad::app().windowwidth, w->screen()->availableGeometry().width()));
  EXPECT_EQ(w->frameGeometry().x(), 0);
  EXPECT_TRUE(w->windowTitle().endsWith("[1234-1.DXF]")) << w->windowTitle().toStdString();

  // The Save button: the bar list, then the drawing, which stays open.
  doc->add(line(0, 0, 12, 0));
  platform::cad::entity label;
  label.kind = platform::cad::entitykind::text;
  label.points = {{0, 2, 0}};
  label.text = "2-#5 x 20'-0\"";
  label.height = 1;
  doc->add(label);
  w->zoomextents();
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
    w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("release-drawing.png"));
  ASSERT_TRUE(detailing::savebarlst());
  detailing::screenhooks.savedrawing();
  EXPECT_EQ(entitiesin(drawing), 2);
  EXPECT_FALSE(platform::fileexists(backups + "1234-1.DWG"));

  // Leaving closes it and leaves its backups.
  doc->add(line(0, 5, 12, 5));
  ASSERT_TRUE(detailing::leavingreleasesub());
  EXPECT_EQ(entitiesin(drawing), 3);
  EXPECT_TRUE(platform::cad::app().documents.empty());
  EXPECT_EQ(entitiesin(backups + "1234-1.DWG"), 3);
  EXPECT_EQ(entitiesin(backups + "1234-1.DWX"), 3);

  // Selecting it again opens the saved drawing, its load-time copy in N.DWY.
  ASSERT_TRUE(detailing::openrelease("1234", "1234-1"));
  ASSERT_TRUE(cad::cadcurrentdoc());
  EXPECT_EQ(cad::cadcurrentdoc()->count(), 3u);
  EXPECT_EQ(entitiesin(backups + "1234-1.DWY"), 3);
  w->hide();
  const std::string t = dialogs->transcripttext();
  EXPECT_EQ(t.find("Starting ICAD"), t.rfind("Starting ICAD")) << "connected once: " << t;
}

// The release's drawing opens on the left of the desktop with the detailing screen beside it on
// the right, neither covering the other, and the keys the user types still reach the grid.
TEST_F(releaseroad, theDrawingOpensBesideTheDetailingScreenAndTheGridKeepsTheKeys) {
  testsupport::qtapp();
  cad::installcadscreen();
  // The screen asks for the release as it first shows, and the release's drawing opens.
  dialogs->expectinput("Enter Release Number", "1234-1");
  detailing::CADfrmBarlst screen;
  screen.show();
  screen.activateWindow();
  QWidget* grid = screen.gridview();
  grid->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  ASSERT_TRUE(cad::cadcurrentdoc());
  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  ASSERT_TRUE(w->isVisible());
  // Both windows on screen, and whatever the window system makes of the activations asked for
  // meanwhile: the detailing screen is the one that ends up active.
  ASSERT_TRUE(testsupport::waitforexposed(&screen));
  ASSERT_TRUE(testsupport::waitforexposed(w));
  testsupport::waitfor([&] { return QApplication::activeWindow() == &screen; });
  const QRect free = w->screen()->availableGeometry();
  const QRect d = w->frameGeometry(), s = screen.frameGeometry();
  EXPECT_EQ(d.left(), free.left());
  if (screen.minimumSizeHint().width() < free.width()) {
    EXPECT_GE(s.left(), free.left()) << "the detailing screen stays whole on the desktop";
    EXPECT_LE(s.right(), free.right()) << "the detailing screen stays whole on the desktop";
  }
  EXPECT_GE(w->width(), std::min(300, free.width() / 3));
  // Side by side where the detailing screen's least width leaves room; else the drawing lies
  // behind its left part and the screen is the window in front.
  if (screen.minimumSizeHint().width() + 340 <= free.width()) {
    EXPECT_LE(d.right(), s.left()) << "the drawing window stops where the detailing screen begins";
    EXPECT_FALSE(d.intersects(s));
  }
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()))
      << "the grid keeps the keyboard";
  EXPECT_EQ(QApplication::activeWindow(), &screen);
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty()) {
    QImage desk(free.size(), QImage::Format_RGB32);
    desk.fill(Qt::darkGray);
    QPainter p(&desk);
    p.drawImage(w->geometry().topLeft() - free.topLeft(), w->grab().toImage());
    p.drawImage(screen.geometry().topLeft() - free.topLeft(), screen.grab().toImage());
    p.end();
    desk.save(QDir(QString::fromUtf8(folder)).filePath("drawing-beside-grid.png"));
  }
  w->hide();
}

// The width the user gives the detailing screen beside the drawing comes back in the next run,
// held to what the desktop leaves beside the drawing; a remembered value that is no width is
// no width.
TEST_F(releaseroad, theWidthTheUserGivesTheDetailingScreenComesBackInTheNextRun) {
  testsupport::qtapp();
  cad::installcadscreen();
  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  const std::string remembered = "C:\\TRILK97\\SYSTEM\\misc\\lastscreenwidth.TXT";
  auto opened = [&](detailing::CADfrmBarlst& screen) {
    screen.show();
    EXPECT_TRUE(testsupport::waitforexposed(&screen));
    EXPECT_TRUE(testsupport::waitforexposed(w));
    testsupport::waitfor([&] { return QApplication::activeWindow() == &screen; }, 2000);
  };
  int given = 0;
  {
    dialogs->expectinput("Enter Release Number", "1234-1");
    detailing::CADfrmBarlst screen;
    opened(screen);
    ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
    const int placed = screen.width();
    ASSERT_GE(placed - screen.minimumSizeHint().width(), 80) << "no room to narrow the screen";
    // The user drags the screen's left edge 80 pixels to the right, then ends the program.
    given = placed - 80;
    screen.setGeometry(screen.geometry().adjusted(80, 0, 0, 0));
    ASSERT_TRUE(testsupport::waitfor([&] { return screen.width() == given; }));
    screen.hide();
  }
  EXPECT_TRUE(platform::fileexists(remembered)) << "kept on the workstation's drive C:";

  // The next run: the screen opens as wide as the user left it, the drawing beside it.
  cad::forgetscreenwidth();
  detailing::CADfrmBarlst screen;
  opened(screen);
  cad::placebesidedetailingscreen();
  testsupport::waitfor([&] { return screen.width() == given; }, 2000);
  EXPECT_EQ(screen.width(), given);
  const QRect free = w->screen()->availableGeometry();
  EXPECT_LE(w->frameGeometry().right(), screen.frameGeometry().left());
  EXPECT_EQ(screen.frameGeometry().right(), free.right());

  const auto nextrun = [&](const char* file) {
    drive.write(remembered, file);
    cad::forgetscreenwidth();
    cad::placebesidedetailingscreen();
    testsupport::waitfor([] { return false; }, 200);
  };
  nextrun("");
  const int fresh = screen.width();
  EXPECT_NE(fresh, given) << "an empty file gives the width of a fresh drive";
  struct {
    const char* file;
    const char* what;
  } cases[] = {{"5000\r\n", "wider than the desktop"}, {"wide\r\n", "no width"}, {"-400\r\n", "no width"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nextrun(c.file);
    if (std::string(c.what) == "no width") {
      EXPECT_EQ(screen.width(), fresh) << "placed as on a fresh drive";
    } else {
      EXPECT_LE(screen.frameGeometry().right(), free.right());
      EXPECT_GE(screen.frameGeometry().left(), free.left());
      EXPECT_GE(w->width(), std::min(300, free.width() / 3)) << "the drawing keeps its narrowest";
    }
  }
  w->hide();
}

}  // namespace

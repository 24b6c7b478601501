// The road a detailer walks: the release's lines on the detailing screen, "CAD Callout", a bend
// schedule chosen in the dialog, the point typed in the drawing window, the schedule drawn.
#include <gtest/gtest.h>
#include "cad/calloutredo/calloutredo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "cad/callouts/calloutcommand.h"
#include "cad/callouts/programstart.h"
#include "cad/callouts/ui/frmCalloutchoices.h"
#include "cad/connect/connectfixture.h"
#include "cad/connect/ui/cadscreen.h"
#include "cad/drawing/callouttextheight.h"
#include "core/text.h"
#include "detailing/gridscreen.h"
#include "platform/qt/qtgrid.h"
#include "detailing/screenroad.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "data/materialsstate.h"
#include "materials/materials.h"
#include "platform/qt/cadwindow.h"
#include "cad/drawing/callouttextchoices.h"
#include "data/storestate.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/jobfiles.h"
#include "support/qtapp.h"

namespace {

// Typed into a box as a person types: the text changes, then the box is left.
void typein(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->setText(text);
  emit e->textEdited(text);
  emit e->editingFinished();
}

class calloutroad : public testsupport::connectfixture {
 protected:
  void SetUp() override {
    connectfixture::SetUp();
    cad::installcalloutredo();  // a new callout erases the old ones of its lines
    callouttest::startprogram(dialogs);
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1234", "1234-1"));
    // Five lines: bent bars of sizes 4 to 6 and two straight bars.
    std::vector<store::barline> l(6);
    const char* sizes[] = {"", "4", "5", "6", "5", "4"};
    for (int i = 1; i <= 5; ++i) {
      store::barline& b = l[static_cast<std::size_t>(i)];
      b.qty = 2 * i;
      b.szgr = core::padright(sizes[i], 12);
      b.line = i;
      b.req = b.times = 1;
      b.taglen = 480 + 48 * i;
      if (i <= 3) {
        b.typ = core::padright("2", 3);
        b.mark = core::padright("A" + std::to_string(i), 8);
        b.dim[1] = 480;
        b.dim[2] = 48 * i;
      }
    }
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-1"), l).ok);
  }
  void TearDown() override {
    detailing::releaseinstance();
    connectfixture::TearDown();
  }
};

TEST_F(calloutroad, bendscheduleplacedthroughthescreens) {
  testsupport::qtapp();
  cad::installcadscreen();
  cad::installcalloutcommand();
  cad::installcalloutchoicesscreen();
  cad::cg.cadprefline41 = cad::cg.cadprefline42 = 0;
  dialogs->expectinput("Enter Release Number", "1234-1");
  detailing::CADfrmBarlst screen;
  screen.show();
  screen.activateWindow();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  platform::cad::document* doc = cad::cadcurrentdoc().get();
  ASSERT_TRUE(doc);
  ASSERT_EQ(detailing::dg.n() >= 5, true);

  // The user: types the lines in the dialog, chooses the bend schedule, presses Okay; then
  // types the point on the drawing window's command line.
  int stage = 0;
  std::string shownrange;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (stage == 0) {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d->objectName() != "CADfrmzALinputs") return;
      typein(d->findChild<QLineEdit*>("txtLinenumberstart"), "1");
      typein(d->findChild<QLineEdit*>("txtLinenumberend"), "3");
      d->findChild<QAbstractButton*>("optFormat2")->click();
      shownrange = d->findChild<QLineEdit*>("txtLinenumberstart")->text().toStdString() + "-" +
                   d->findChild<QLineEdit*>("txtLinenumberend")->text().toStdString();
      if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
        d->grab().save(QDir(QString::fromUtf8(folder)).filePath("callout-choices.png"));
      stage = 1;
      d->findChild<QAbstractButton*>("cmdOkay")->click();
      return;
    }
    platform::cad::cadwindow* w = platform::cad::drawingwindow();
    if (stage == 1 && w->picking()) {
      stage = 2;
      w->findChild<QLineEdit*>("cadcommandline")->setText("10,80");
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &enter);
    }
  });
  user.start(20);
  dialogs->expectmsgbox("Do you want to CLICK the line numbers?", platform::resno)
      .expectmsgbox("Would you like to include a Lap Schedule?", platform::resyes);
  dialogs->allowunscripted();  // the completion notices
  screen.findChild<QPushButton*>("cmdAutocadcall")->click();
  user.stop();
  EXPECT_EQ(stage, 2) << dialogs->transcripttext();
  EXPECT_EQ(shownrange, "1-5");  // a bend schedule takes the whole list, whatever was typed

  // The schedule is in the drawing, under its heading, with the lap schedule beside it.
  std::vector<std::string> texts;
  for (const std::string& h : doc->order())
    if (const auto* e = doc->byhandle(h); e->kind == platform::cad::entitykind::text) texts.push_back(e->text);
  for (const char* t : {"BEND SCHEDULE", "A1", "A2", "A3", "BAR", "LAP", "#4", "#6"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "A4"), texts.end());
  EXPECT_TRUE(screen.isVisible());
  EXPECT_EQ(cad::cs.calloutformat, 6);  // the next callout starts as a detailing callout

  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  w->resize(900, 600);
  w->zoomextents();
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty()) {
    w->grab().save(QDir(QString::fromUtf8(folder)).filePath("callout-drawn.png"));
  }

  // The text height list: opened by TxHt, an item chosen sets the drawing's height.
  screen.findChild<QPushButton*>("cmdTextht")->click();
  EXPECT_TRUE(screen.findChild<QWidget*>("ComboTextht")->isVisible());
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
    screen.grab().save(QDir(QString::fromUtf8(folder)).filePath("textheight-list.png"));
  auto* edit = screen.findChild<QLineEdit*>("ComboTexthtText");
  edit->setText("9 inch");
  emit edit->returnPressed();
  EXPECT_EQ(detailing::dg.dwgsettings[1], "9");
  EXPECT_FALSE(screen.findChild<QWidget*>("ComboTextht")->isVisible());
  w->hide();
}

// Typed on the screen: five lines (quantity, size, length), then a bar schedule with boxes
// placed at the point typed in the drawing window.
TEST_F(calloutroad, typedlinesbecomeaboxedbarschedule) {
  testsupport::qtapp();
  cad::installcadscreen();
  cad::installcalloutcommand();
  cad::installcalloutchoicesscreen();
  cad::cg.cadprefline41 = cad::cg.cadprefline42 = 0;
  detailing::CADfrmBarlst* screen = screenroad::openemptyrelease(dialogs, "78", "78-A");
  ASSERT_TRUE(cad::cadcurrentdoc());
  detailing::zactivaterowcol(1, 15);
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  for (int i = 1; i <= 5; ++i) {
    for (int n = 0; n < 6 && detailing::dg.zgrid.activecol() < 15; ++n) screenroad::press(screen, Qt::Key_Return);
    screenroad::cell(screen, std::to_string(2 * i));
    screenroad::cell(screen, i % 2 ? "5" : "6");
    for (int n = 0; n < 6 && detailing::dg.zgrid.activecol() < 18; ++n) screenroad::press(screen, Qt::Key_Return);
    screenroad::type(screen, std::to_string(10 + i));
    screenroad::press(screen, Qt::Key_Down);
  }
  ASSERT_GE(detailing::dg.n(), 5);
  ASSERT_EQ(detailing::dg.linearray[5].qty, 10);

  int stage = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (stage == 0 && d && d->objectName() == "CADfrmzALinputs") {
      d->findChild<QAbstractButton*>("optFormat5")->click();
      typein(d->findChild<QLineEdit*>("txtLinenumberstart"), "2");
      typein(d->findChild<QLineEdit*>("txtLinenumberend"), "5");
      typein(d->findChild<QLineEdit*>("txtALheading"), "WALL BARS");
      stage = 1;
      d->findChild<QAbstractButton*>("cmdOkay")->click();
      return;
    }
    platform::cad::cadwindow* w = platform::cad::drawingwindow();
    if (stage == 1 && w->picking()) {
      stage = 2;
      w->findChild<QLineEdit*>("cadcommandline")->setText("0,50");
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &enter);
    }
  });
  user.start(20);
  dialogs->expectmsgbox("Do you want to CLICK the line numbers?", platform::resno);
  dialogs->allowunscripted();  // the completion notices
  screen->findChild<QPushButton*>("cmdAutocadcall")->click();
  user.stop();
  ASSERT_EQ(stage, 2) << dialogs->transcripttext();
  platform::cad::document* doc = cad::cadcurrentdoc().get();
  std::vector<std::string> texts;
  std::size_t lines = 0;
  for (const std::string& h : doc->order()) {
    const auto* e = doc->byhandle(h);
    if (e->kind == platform::cad::entitykind::text) texts.push_back(e->text);
    if (e->kind == platform::cad::entitykind::line) ++lines;
  }
  for (const char* t : {"WALL BARS", "QTY", "#5", "#6", "10", "4"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "2"), texts.end()) << "line 1 is not in the range";
  EXPECT_GT(lines, 20u);  // the boxes and column lines
  // A true callout: the lines carry its call number and say it is drawn.
  EXPECT_GT(detailing::dg.linearray[2].callno, 0);
  EXPECT_NE(detailing::dg.linearray[2].calloutondrawing, 0);
  EXPECT_EQ(detailing::dg.linearray[1].calloutondrawing, 0);
  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  w->resize(900, 600);
  w->zoomextents();
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty()) {
    w->grab().save(QDir(QString::fromUtf8(folder)).filePath("callout-barschedule.png"));
    screen->grab().save(QDir(QString::fromUtf8(folder)).filePath("callout-screen.png"));
  }
  w->hide();
  EXPECT_TRUE(detailing::formqueryunload());
  delete screen;
}

}  // namespace

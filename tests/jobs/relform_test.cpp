/*
 * Drives the releases form through real Qt widgets and compares what the grid shows with what
 * reaches the release file. Each test starts from one current job, 4711, and queues the answers to
 * expected message boxes before the action that raises them. Cells are addressed in two ways: the
 * Qt grid's model column is one higher than the screen object's column, so material usage is 5 in
 * the model and 4 on the screen. Record lists start at index 1, with element 0 left blank.
 */
#include "jobs/ui/frmRelmaster.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/text.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "platform/files.h"
#include "platform/qt/qtgrid.h"
#include "printing/ui/frmViewfile.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimblanks(core::trimrightnulsandblanks(s)); }

class relform : public ::testing::Test {
 protected:
  // The wait hook becomes an empty function, so code that waits through it goes on at once. The
  // job is written and read back so that the current job holds the fields as the file returns
  // them.
  void SetUp() override {
    testsupport::qtapp();
    store::datafilehooks.waitseconds = [](double) {};
    // The job as the jobs screen writes it, then taken up as the current job.
    std::vector<store::jobrecord> v(2);
    v[1].jobnumber = "4711";
    v[1].jobname = "RIVER BRIDGE";
    v[1].customer = "ACME CONCRETE";
    v[1].szish = "I";
    v[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(v).ok);
    std::vector<store::jobrecord> jobsread(2);
    ASSERT_TRUE(store::readjobfile(jobsread));
    ASSERT_GE(jobsread.size(), 2u);
    store::stg.curjob = jobsread[1];
  }
  void TearDown() override {
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
};

// The single-shot timer fires once the form's modal event loop runs, so the lambda works on the
// open form while showreleasesscreen has yet to return. An ASSERT inside the lambda leaves only
// the lambda; the driven flag tells the test whether the form was found.
TEST_F(relform, newjobreleaseaddedsavedandchosenwithgotolist) {
  d->expectmsgbox("Add New Release 4711-   (At Line1)", platform::resyes);
  bool driven = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<jobs::frmRelmaster*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    driven = true;
    auto& grid = form->grid()->grid();
    EXPECT_EQ(grid.celltext(1, 2), "4711-");
    EXPECT_EQ(grid.activerow(), 1);
    EXPECT_EQ(grid.activecol(), 2);
    EXPECT_TRUE(grid.usertyped(1, 2, "4711-1"));
    EXPECT_TRUE(grid.usertyped(1, 5, "FOOTINGS"));
    form->gotolistbutton()->click();
  });
  auto chosen = jobs::showreleasesscreen();
  EXPECT_TRUE(driven);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(trimmed(chosen->releasenumber), "4711-1");
  EXPECT_EQ(trimmed(store::stg.currelease.materialusage), "FOOTINGS");

  std::vector<store::releaserecord> v(2);
  ASSERT_TRUE(store::readreleasefile("4711", v).ok);
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(trimmed(v[1].releasenumber), "4711-1");
  EXPECT_EQ(trimmed(v[1].materialusage), "FOOTINGS");
  std::string last;
  settings::lastlistget(last);
  EXPECT_EQ(trimmed(last), "4711-1");
}

TEST_F(relform, escleaveswithoutachoiceandsaves) {
  std::vector<store::releaserecord> v(4);
  const char* numbers[] = {"", "4711-1", "4711-2", "4711-3"};
  const char* uses[] = {"", "FOOTINGS", "WALLS", "SLAB ON GRADE"};
  for (int i = 1; i <= 3; ++i) {
    v[i].releasenumber = numbers[i];
    v[i].materialusage = uses[i];
    v[i].dateordered = "03/05/24";
    // Row 20 is the total row: release 2 gets 2000 * 2 = 4000 pounds here and 1500 below, 5500 in
    // all.
    v[i].lbstable[20][1] = 2000 * i;
    v[i].lbstable[20][3] = 1500;
  }
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  jobs::frmRelmaster form;
  form.start();
  // Model column 15 is grid column 14, Order #.
  form.grid()->grid().usertyped(2, 15, "PO-9");
  EXPECT_EQ(form.scrollbar()->maximum(), 3);

  // The field prompt (the order number's is long) is read in full, and the title is filled.
  auto* prompt = form.findChild<QLabel*>("FieldPrompt");
  ASSERT_NE(prompt, nullptr);
  EXPECT_FALSE(prompt->text().isEmpty());
  // heightForWidth gives the height the wrapped text needs at the label's present width; a larger
  // value than the label's height would mean cut-off lines.
  EXPECT_LE(prompt->heightForWidth(prompt->width()), prompt->height());
  EXPECT_LE(form.width(), 1366);

  const auto png = std::filesystem::temp_directory_path() / "trilk-relmaster.png";
  EXPECT_TRUE(form.grab().save(QString::fromStdString(png.string())));

  form.reject();  // Esc
  EXPECT_FALSE(form.screen().gotolistchosen);
  // The list starts with two elements, and the read extends it to the releases in the file, which
  // is why r[2] can be used below.
  std::vector<store::releaserecord> r(2);
  ASSERT_TRUE(store::readreleasefile("4711", r).ok);
  EXPECT_EQ(trimmed(r[2].orderno), "PO-9");
}

TEST_F(relform, gridkeysreachthescreenandenterdoesnotclose) {
  std::vector<store::releaserecord> v(2);
  v[1].releasenumber = "4711-1";
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  jobs::frmRelmaster form;
  form.start();
  form.show();
  // sendEvent delivers the key before it returns, so a local event object is enough and the result
  // can be checked on the next line.
  auto key = [&](int k, const QString& text = QString()) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(form.grid(), &e);
  };
  d->expectmsgbox("Add New Release 4711-   (At Line2)", platform::resno);
  key(Qt::Key_Down);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // Answering No declines only the offered number; the new line stays and the cursor is on it.
  EXPECT_EQ(form.screen().n(), 2);
  EXPECT_EQ(form.grid()->grid().activerow(), 2);
  key(Qt::Key_Up);
  EXPECT_EQ(form.grid()->grid().activerow(), 1);
  // Enter moves the cursor on to the next column the user sees (Desc and SAC BidItem are
  // hidden), and never closes the screen.
  EXPECT_EQ(form.screen().activecol(), 1);
  key(Qt::Key_Return);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.screen().activecol(), 4);
  // Enter in a cell being typed: the text is kept and the cursor moves on.
  auto* view = form.grid();
  view->edit(view->currentIndex());
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("WALLS");
  // setText clears the modified flag, so this has to come after it.
  editor->setModified(true);  // as typing leaves it
  // A widget gets the keyboard focus only in the active window, so the form is activated first.
  QApplication::setActiveWindow(&form);
  editor->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(editor, &enter);
  // The delegate may queue the commit until the editor has handled Enter; running the queue lets
  // the text reach the record before the checks.
  QCoreApplication::processEvents();
  EXPECT_EQ(trimmed(form.screen().rellst[1].materialusage), "WALLS") << form.grid()->grid().celltext(1, 5);
  EXPECT_EQ(form.screen().activecol(), 5);
  EXPECT_TRUE(form.isVisible());
  form.reject();
  EXPECT_FALSE(form.isVisible());
}

// The three commands that came disabled: "Go To Rel #" moves the grid, "Release Wt" shows the
// release's stored weight by size, "Entry Tips" opens the tips; the grid has the keyboard after
// each.
TEST_F(relform, gotoreleaseweightandentrytipsbuttonsanswer) {
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc").ok);
  std::vector<store::releaserecord> v(31);
  for (int i = 1; i <= 30; ++i) v[i].releasenumber = "4711-" + std::to_string(i);
  v[28].materialusage = "WALLS";
  v[28].lbstable[5] = {0, 0, 0, 3000, 0};  // #6 unshipped straight
  v[28].lbstable[20] = {0, 0, 0, 3000, 0};
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  std::vector<std::string> shown;
  // The replacement records the text and returns without running the dialog, so each click comes
  // back at once.
  printing::showviewer = [&](QDialog& viewer) {
    auto* text = viewer.findChild<QPlainTextEdit*>();
    shown.push_back(text ? text->toPlainText().toStdString() : std::string());
  };
  jobs::frmRelmaster form;
  form.start();
  form.show();
  // Uses EXPECT because ASSERT needs a function returning void, and this lambda returns the
  // button.
  auto button = [&](const char* name) {
    auto* b = form.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name;
    EXPECT_TRUE(b && b->isEnabled()) << name;
    return b;
  };
  d->expectinput("Enter Release Number to Jump To", "4711-28");
  button("cmdGotorelno")->click();
  // The active row counts within the visible window: with 26 at the top, row 3 is release 26 + 3 -
  // 1 = 28.
  EXPECT_EQ(form.screen().zindexforrow(form.screen().activerow()), 28);
  button("cmdTotalweight")->click();
  ASSERT_EQ(shown.size(), 1u);
  // rfind limited to position 0 matches only at the start of the text.
  EXPECT_EQ(shown[0].rfind("Rel 4711-28  WALLS\n", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find("3000"), std::string::npos) << shown[0];
  button("cmdEntrytips")->click();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FALSE(shown[1].empty());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  form.reject();
  // The hook outlives this test while the replacement refers to the local list, so the modal
  // viewer is put back before that list goes.
  printing::showviewer = [](QDialog& viewer) { viewer.exec(); };
}

}  // namespace

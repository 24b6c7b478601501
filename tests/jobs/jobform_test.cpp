/*
 * Drives the jobs screen through its real Qt form: forty jobs go into the jobs file, the form
 * shows them, and keys, typing and scrolling arrive as Qt events or model edits. After an action
 * the test compares the widgets with the jobscreen behind them, since a change on either side has
 * to reach the other. The steps build on one another: the top line left by one decides which job
 * the next one touches.
 */
#include "jobs/ui/frmJobmaster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include "jobsfixture.h"
#include "platform/qt/qtgrid.h"
#include "support/qtapp.h"

namespace {

class JobForm : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    // Qt needs its application object before the test builds a widget.
    testsupport::qtapp();
    jobstest::jobsfixture::SetUp();
  }
  static void press(QWidget* w, int key, const QString& text = {}) {
    // sendEvent delivers the key before it returns, so its effect can be checked on the next line.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
  }
};

TEST_F(JobForm, ShowsTheJobsAndTakesKeysTypingAndScrolling) {
  std::vector<std::string> numbers = {"1001", "1002-A", "B17", "2040"};
  for (int i = 1; i <= 36; ++i) numbers.push_back(std::to_string(3000 + i));
  writejobs(numbers);
  jobs::frmJobmaster form;
  form.show();
  jobs::jobscreen& s = form.screen();
  auto* grid = form.zgrid();
  EXPECT_EQ(form.windowTitle(), "TRILK 97 JOBMASTER Screen - (Barlisting)");
  EXPECT_TRUE(grid->isColumnHidden(10));
  EXPECT_FALSE(grid->isColumnHidden(9));
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Job #");
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString(), "1002-A");
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), "2");
  EXPECT_EQ(static_cast<QPushButton*>(form.widget("cmdSavejobs"))->text(), "Rel Report");
  EXPECT_TRUE(form.widget("cmdModify")->isHidden());  // single-user: always editable

  grid->setFocus();
  press(grid, Qt::Key_PageDown);
  EXPECT_EQ(s.top(), 26);
  EXPECT_EQ(form.vsbCurrenttopindex()->value(), 26);
  form.vsbCurrenttopindex()->setValue(1);  // the user drags the scroll bar
  EXPECT_EQ(s.top(), 1);
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "1001");
  grid->model()->setData(grid->model()->index(2, 2), "Harbour Deck");
  EXPECT_EQ(core::trimvariant(s.joblst[3].jobname), "Harbour Deck");
  press(grid, Qt::Key_Plus, "+");  // moves down instead of typing
  EXPECT_EQ(s.activecol(), 1);

  // The longest field prompt (the size mode's) is read in full: wrapped, never cut.
  grid->setCurrentIndex(grid->model()->index(0, 4));
  auto* prompt = qobject_cast<QLabel*>(form.widget("FieldPrompt"));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->text().left(31), "Enter I or S or H for SIZE mode");
  // heightForWidth is the height the wrapped text needs at the label's present width.
  EXPECT_LE(prompt->heightForWidth(prompt->width()), prompt->height());

  const std::string png = drive.root() + "/jobsscreen.png";
  ASSERT_TRUE(form.grab().save(QString::fromStdString(png)));
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) form.grab().save(QString(keep) + "/jobsscreen.png");

  int releasesshown = 0;
  jobs::jobscreenhooks.showreleasesscreen = [&releasesshown](jobs::jobscreen&) {
    ++releasesshown;
    return std::string();
  };
  press(grid, Qt::Key_F1);
  EXPECT_EQ(releasesshown, 1);
  form.reject();
  EXPECT_FALSE(form.isVisible());
  EXPECT_GT(jobs::jg.jobscreenwidth, 0);
  // The 4 named jobs and the 36 numbered 3001 to 3036 are still in the file after the form closes.
  EXPECT_EQ(readnumbers().size(), 40u);
}

}  // namespace

/*
 * Checks the vertical view of a job, from the text of a single line up to the real form. A right
 * click on a row writes a line for each shown column into the temp file and hands its path and a
 * caption to the viewer hook, where the tests pick them up. The first tests work on a bare
 * jobscreen; the last drives the Qt form with button clicks, a key event and a context menu
 * request. Message boxes must be scripted before the click that raises them.
 */
#include "jobs/jobview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "jobs/ui/frmJobmaster.h"
#include "jobsfixture.h"
#include "platform/qt/qtgrid.h"
#include "support/qtapp.h"

namespace {

using platform::resyes;

class JobView : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
  }
  std::vector<std::string> temptext() const {
    std::vector<std::string> lines;
    // EXPECT, since an ASSERT returns without a value and cannot stand in a function that returns
    // a vector.
    EXPECT_TRUE(platform::readlines(settings::gs.tempfilepath, lines).ok) << settings::gs.tempfilepath;
    return lines;
  }
};

TEST_F(JobView, LinesCutTitlesAndValues) {
  const std::string longvalue(60, 'x');
  // A line is 75 characters: the title cut to 18, a dot, then the trimmed value in 56. Here that
  // is 18 + 1 + 3 for ABC + 53 dots.
  EXPECT_EQ(jobs::verticalviewline("Fabrication Union Rule", " abc "),
            "FABRICATION UNION .ABC" + std::string(53, '.'));
  EXPECT_EQ(jobs::verticalviewline("Job #", ""), "JOB #" + std::string(70, '.'));
  // The 60 characters are cut to the 56 that fit: 4 + 15 + 56 = 75.
  EXPECT_EQ(jobs::verticalviewline("Name", longvalue), "NAME" + std::string(15, '.') + std::string(56, 'X'));
  settings::gs.isestimatingmode = -1;
  // Estimating mode gives the title 21 characters and the value 53, so the line stays 75 long: 21
  // + 1 + 53.
  EXPECT_EQ(jobs::verticalviewline("Fabrication Union Rule", longvalue),
            "FABRICATION UNION RUL." + std::string(53, 'X'));
}

TEST_F(JobView, RightClickWritesTheShownColumnsAndOpensTheViewer) {
  writejobs({"1234", "1300"});
  jobs::jobscreen s;
  s.Form_Load();
  std::string shownpath, caption;
  jobs::jobscreenhooks.showtextviewer = [&](const std::string& path, const std::string& c) {
    shownpath = path;
    caption = c;
  };
  // Column first, then row, the reverse of zactivaterowcol: this is column 3 of the second job.
  jobs::zgrid_RightClick(s, 3, 2);
  EXPECT_EQ(caption, "View JOB 1300   . . . . . .     (Click on X to EXIT) > > > > > ");
  EXPECT_EQ(shownpath, settings::gs.tempfilepath);
  const std::vector<std::string> lines = temptext();
  EXPECT_EQ(lines.size(), 39u - s.hiddencolumns().size());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 5), "JOB #");
  // Values start at offset 19, after the 18 of the title and its dot; the dot after 1300 shows
  // that the value ends there.
  EXPECT_EQ(lines[0].substr(19, 5), "1300.");
  EXPECT_EQ(lines[1].substr(19, 9), "JOB 1300.");  // as the grid shows it, upper-cased
  EXPECT_EQ(s.zindexforrow(s.activerow()), 2);     // and the click moves the cursor there

  // Past the last job, or on the titles: the error sound only.
  caption.clear();
  jobs::zgrid_RightClick(s, 1, 4);
  jobs::zgrid_RightClick(s, 1, 0);
  EXPECT_TRUE(caption.empty());
}

TEST_F(JobView, CommandsThisProgramDoesNotOffer) {
  writejobs({"1234", "1300"});
  const std::string notice = "This command is not available in TrilkCAD mode";
  {
    jobs::jobscreen s;
    s.Form_Load();
    s.zactivaterowcol(2, 3);
    dialogs->expectmsgbox(notice).expectmsgbox(notice);
    s.buttonclicked("cmdArchivejobstoorfromdatadrive");
    // The cursor was put on row 2, column 3, so the refused command has moved it back to the first
    // job and column.
    EXPECT_EQ(s.zindexforrow(s.activerow()), 1);
    EXPECT_EQ(s.activecol(), 1);
    s.buttonclicked("cmdJobandrelstofromfloppyorzip");
    // rfind with position 0 is a starts-with test; it checks the box's title too, which
    // expectmsgbox was not given.
    EXPECT_EQ(dialogs->transcript().back().rfind("msgbox[Command not available in TrilkCAD]: " + notice, 0), 0u);
    s.buttonclicked("cmdGotojobnumber");  // only the focus moves
  }
  // The first screen is gone by now; the new modes are set before another one is built and loaded.
  settings::gs.isbarlistingmode = 0;
  settings::gs.isestimatingmode = -1;
  writejobs({"E1"});
  jobs::jobscreen e;
  e.Form_Load();
  dialogs->expectmsgbox(notice).expectmsgbox(notice);
  e.buttonclicked("cmdDeletejobs");
  e.buttonclicked("cmdSavejobs");
}

class JobFormRoad : public JobView {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget is made.
    testsupport::qtapp();
    JobView::SetUp();
  }
};

// The road of a clerk on a shared drive: ask for the permission, fix a job, open its
// releases, look at a job vertically, sort.
TEST_F(JobFormRoad, ModifyEditReleasesViewAndSort) {
  settings::gs.ismultiuser = -1;
  writejobs({"1300", "1234", "1500"});
  jobs::frmJobmaster form;
  form.show();
  jobs::jobscreen& s = form.screen();
  auto* grid = form.zgrid();
  auto* modify = static_cast<QPushButton*>(form.widget("cmdModify"));
  EXPECT_TRUE(modify->isVisible());
  EXPECT_FALSE(form.widget("cmdTruncatejobmasemptylinesatend")->isEnabled());

  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  modify->click();
  EXPECT_EQ(modify->text(), "Clear Modify");
  EXPECT_TRUE(form.widget("cmdTruncatejobmasemptylinesatend")->isEnabled());
  // Model rows count from 0 and grid rows from 1, while columns agree: index(1, 2) is the name of
  // the job in joblst[2].
  EXPECT_TRUE(grid->model()->setData(grid->model()->index(1, 2), "Harbour Deck"));
  const std::string shots = drive.root();
  ASSERT_TRUE(form.grab().save(QString::fromStdString(shots + "/jobs-modify.png")));
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) form.grab().save(QString(keep) + "/jobs-modify.png");

  std::string opened;
  // These checks sit inside the hook because they concern what holds while the releases screen is
  // being opened, with the typed name already in the job list.
  jobs::jobscreenhooks.showreleasesscreen = [&](jobs::jobscreen& js) {
    opened = core::trimvariant(store::stg.curjob.jobnumber);
    EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\REL\\1234.LOC"));
    EXPECT_EQ(core::trimvariant(js.joblst[2].jobname), "Harbour Deck");
    return std::string();
  };
  grid->setCurrentIndex(grid->model()->index(1, 1));
  s.zgrid_Click(1, 2);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the hook has run by the next line.
  QApplication::sendEvent(grid, &f1);
  EXPECT_EQ(opened, "1234");
  EXPECT_EQ(modify->text(), "Modify Jobs");  // the permission went with the job
  // The edit leaves the file in the order it was written; sorting comes only with the button
  // further down.
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1300", "1234", "1500"}));

  std::string caption;
  jobs::jobscreenhooks.showtextviewer = [&](const std::string&, const std::string& c) { caption = c; };
  // The request carries a point, not a cell, so the centre of model row 0 must be resolved to the
  // first job, 1300.
  const QRect cell = grid->visualRect(grid->model()->index(0, 2));
  emit grid->customContextMenuRequested(cell.center());
  EXPECT_EQ(caption.rfind("View JOB 1300", 0), 0u);

  static_cast<QPushButton*>(form.widget("Command1"))->click();
  // The first row held 1300 until this click; 1234 there shows the sort.
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), "1234");
  form.reject();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace

// An outside detailer's bar list arrives for a release that already exists, end to end through
// the real screens offscreen: the jobs screen's Import/Merge, the conflict dialogue renames it
// to the next free release number, the job's releases screen sorts by release number and shows
// the new release in the vertical view. The Qt forms of the conflict dialogue are looked at too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

#include "core/text.h"
#include "data/storestate.h"
#include "jobs/jobimport.h"
#include "jobs/jobscreen.h"
#include "jobs/jobutility.h"
#include "jobs/relstate.h"
#include "jobs/relview.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "jobs/ui/screenlinks.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "printing/ui/frmViewfile.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;

// Pending events are handled first so that the window is laid out and painted before it is
// grabbed. The picture goes to the test's own C drive; with TRILK_SCREENSHOTS set, a second copy
// goes to that folder, where it outlasts the test.
void shot(QWidget* w, const std::string& name) {
  QCoreApplication::processEvents();
  const std::string png = platform::hostpath("C:\\" + name + ".png");
  EXPECT_TRUE(w->grab().save(QString::fromStdString(png))) << png;
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
    w->grab().save(QString(keep) + "/" + QString::fromStdString(name) + ".png");
}

// Runs the step once a modal window of that kind is up; one that never comes fails the test
// and closes the modal windows, so the test does not hang.
template <typename W>
void whenmodal(const std::string& what, std::function<void(W*)> step) {
  // A modal window blocks its opener in a nested event loop, where timers still fire. The watcher
  // must therefore be armed before the call that opens the window; armed afterwards, it would
  // start only once the window had closed.
  auto* timer = new QTimer;
  // Held by shared pointer because the lambda captures by value and runs long after this function
  // has returned.
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (w && w->isVisible()) {
      // Stopped before the step runs: a step may handle events or open further windows, and a live
      // timer would then run the same step again. The timer is inside its own signal here, hence
      // deleteLater and not delete.
      timer->stop();
      timer->deleteLater();
      w->activateWindow();
      QCoreApplication::processEvents();
      step(w);
      return;
    }
    // At 10 ms a try, 500 tries give the window about five seconds. A modal window of another
    // kind, or one not yet visible, counts as a try too.
    if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "never came: " << what;
      while (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) m->reject();
    }
  });
  timer->start();
}

// Matches the exact caption and skips hidden buttons; null when there is none, so callers check
// before clicking.
QPushButton* buttonnamed(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

// Writes a list holding one blank line, since slot 0 is not a line. The header comes from the
// shared job and release, filled here from scratch, and the release number is taken from the file
// name, so 1234-5.DAT is headed 1234-5.
void makelist(const std::string& path, const std::string& usage) {
  store::stg.curjob = store::jobrecord{};
  store::stg.curjob.jobnumber = core::padright("1234", 8);
  store::stg.curjob.jobname = core::padright("HARBOUR DECK", 25);
  store::stg.curjob.szish = "I";
  store::stg.curjob.lenim = "I";
  store::stg.currelease = store::releaserecord{};
  store::stg.currelease.jobnumber = core::padright("1234", 8);
  store::stg.currelease.releasenumber = core::padright(store::releasenamefrompath(path), 12);
  store::stg.currelease.materialusage = core::padright(usage, 30);
  ASSERT_TRUE(store::writebarlistfile(path, std::vector<store::barline>(2)).ok);
}

// One job with three releases, deliberately out of order, and a list for 1234-5 on both drives.
// The two lists differ in material usage, which is what raises the conflict question on import.
class ImportRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    settings::gs.isbarlistingmode = -1;
    std::vector<store::jobrecord> jobsv(2);
    jobsv[1].jobnumber = core::padright("1234", 8);
    jobsv[1].jobname = core::padright("HARBOUR DECK", 25);
    jobsv[1].szish = "I";
    jobsv[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobsv).ok);
    std::vector<store::releaserecord> rels(1);
    for (const char* n : {"1234-7", "1234-1", "1234-5"}) {
      rels.emplace_back();
      rels.back().jobnumber = core::padright("1234", 8);
      rels.back().releasenumber = core::padright(n, 12);
    }
    // Slot 0 is unused, so the third number added, 1234-5, stands at index 3.
    rels[3].materialusage = core::padright("WALLS", 30);
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT", "WALLS");
    makelist("D:\\IMPORT\\1234-5.DAT", "SLAB ON GRADE");
  }
  void TearDown() override {
    // The viewer hook is global and the first test points it at a lambda that refers to its local
    // variables; it must go back to a plain exec before those references are used again.
    printing::showviewer = [](QDialog& d) { d.exec(); };
  }
  testsupport::tempdrive drive;
};

TEST_F(ImportRoad, ImportRenameSortAndViewVertically) {
  testsupport::scripteddialogs d;
  jobs::installscreenlinks();
  jobs::frmJobmaster form;
  form.resize(1280, 700);
  form.show();
  QCoreApplication::processEvents();
  QWidget* import = form.widget("cmdImportmergedatdetfiles");
  ASSERT_NE(import, nullptr);
  ASSERT_TRUE(import->isVisible() && import->isEnabled());

  // N asks for a rename. With 1, 5 and 7 taken, the number offered is 8, one past the highest, and
  // not the gap at 2.
  d->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
      .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
      .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
      .expectmsgbox("Files to be Imported = 1", resok)
      .expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB ON GRADE", "N")
      .expectinput("Next available Release # is: 1234-8", "1234-8")
      .expectmsgbox("1234-5 has been RENAMED to 1234-8", resok)
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("Would you like to EMPTY", resno);
  static_cast<QPushButton*>(import)->click();
  QCoreApplication::processEvents();
  ASSERT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(store::barlistmaterialusage("C:\\TRILK97\\DATA\\BARLISTS\\1234-8.DAT"), "SLAB ON GRADE");
  // The list that was already there keeps its own usage; the import wrote only under the new
  // number.
  EXPECT_EQ(store::barlistmaterialusage("C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT"), "WALLS");
  jobs::jobscreen& s = form.screen();
  EXPECT_EQ(s.zindexforrow(s.activerow()), 2) << "the cursor stands after the last job";
  shot(&form, "importroad-1-jobs");

  // Up to the job and on to its releases.
  s.zactivaterowcol(1, 1);
  std::string viewcaption, viewtext;
  // Stands in for showing the viewer modally: it notes the caption and text and returns at once,
  // so the right click below does not block.
  printing::showviewer = [&](QDialog& viewer) {
    viewcaption = viewer.windowTitle().toStdString();
    if (auto* t = viewer.findChild<QPlainTextEdit*>()) viewtext = t->toPlainText().toStdString();
    viewer.resize(700, 600);
    shot(&viewer, "importroad-3-vertical");
  };
  bool reached = false;
  // Armed before the menu button is clicked, because that click returns only when the releases
  // screen has closed. The reached flag then proves that the step really ran.
  whenmodal<jobs::frmRelmaster>("the releases screen", [&](jobs::frmRelmaster* rel) {
    reached = true;
    jobs::releasescreen& r = rel->screen();
    std::vector<std::string> order;
    for (int i = 1; i <= r.n(); ++i) order.push_back(core::trimvariant(r.rellst[static_cast<std::size_t>(i)].releasenumber));
    // File order before the sort: the import added 1234-8 after the last release.
    EXPECT_EQ(order, (std::vector<std::string>{"1234-7", "1234-1", "1234-5", "1234-8"}));
    QPushButton* sort = buttonnamed(rel, "Sort by Rel #");
    ASSERT_NE(sort, nullptr);
    ASSERT_TRUE(sort->isEnabled());
    sort->click();
    order.clear();
    for (int i = 1; i <= r.n(); ++i) order.push_back(core::trimvariant(r.rellst[static_cast<std::size_t>(i)].releasenumber));
    EXPECT_EQ(order, (std::vector<std::string>{"1234-1", "1234-5", "1234-7", "1234-8"}));
    EXPECT_EQ(rel->grid()->grid().celltext(4, 2), "1234-8");
    shot(rel, "importroad-2-releases");
    // Right click on the new release.
    const QRect cellrect = rel->grid()->visualRect(rel->grid()->model()->index(3, 4));
    emit rel->grid()->customContextMenuRequested(cellrect.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(r.activerow(), 4);
    // Closing the screen ends its modal loop and lets the click that opened it return.
    rel->reject();
  });
  static_cast<QPushButton*>(form.widget("cmdMenubutton"))->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(reached);
  EXPECT_EQ(viewcaption, "View RELEASE 1234-8   . . . . . .     (Click on X to EXIT) > > > > ");
  EXPECT_NE(viewtext.find("MATERIAL USAGE...SLAB ON GRADE"), std::string::npos) << viewtext;
  // The sorted list reached the release file when the screen closed.
  std::vector<store::releaserecord> onfile(2);
  ASSERT_TRUE(store::readreleasefile("1234", onfile).ok);
  EXPECT_EQ(core::trimvariant(onfile[1].releasenumber), "1234-1");
  EXPECT_EQ(core::trimvariant(onfile[4].releasenumber), "1234-8");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  form.reject();
}

// The conflict dialogue and the new-name question as the program shows them (Qt boxes).
TEST_F(ImportRoad, ConflictDialogueOnScreen) {
  // The scripted boxes are set aside and kept, so that the real Qt boxes answer here and the old
  // ones can be put back at the end.
  const std::shared_ptr<platform::dialogs> previous = platform::setui(nullptr);
  platform::qt::installqtplatform();
  platform::setdrivesroot(drive.root());  // the Qt install points the drives at the program's own
  // The run is filled by hand as if the second of three files had been reached. Its destination is
  // the existing 1234-5 list, so the conflict arises straight away.
  jobs::importrun run;
  run.filecount = 3;
  run.filenumber = 2;
  run.name = "1234-5.DAT";
  run.sourcepath = "D:\\IMPORT\\1234-5.DAT";
  run.destpath = store::barlistfullpath(run.name);
  // Each box is looked at and answered; the next one is awaited from inside the last.
  std::string offered;
  whenmodal<QInputDialog>("the conflict dialogue", [&](QInputDialog* box) {
    box->resize(700, box->sizeHint().height());
    shot(box, "importroad-4-conflict");
    EXPECT_EQ(box->windowTitle().toStdString(), "Importing File 1234-5  (2 of 3)");
    // The new-name box is a QInputDialog like the conflict box, so its watcher may not be armed at
    // the start: it would catch the first box. Each watcher is armed just before the current box
    // is accepted.
    whenmodal<QInputDialog>("the new name", [&](QInputDialog* next) {
      shot(next, "importroad-5-newname");
      offered = next->textValue().toStdString();
      whenmodal<QMessageBox>("the renamed note", [&](QMessageBox* note) {
        shot(note, "importroad-6-renamed");
        note->accept();
      });
      next->accept();
    });
    // A small n is typed on purpose; the run holds it as N.
    box->setTextValue("n");
    box->accept();
  });
  // Returns only after all three boxes have been answered by the watchers above.
  jobs::importfileask(run);
  // The Qt install's other services go again: later tests run without an event pump.
  platform::setui(previous);
  platform::setprocessevents(nullptr);
  platform::setsoundplayer(nullptr);
  platform::setlauncher(nullptr);
  EXPECT_EQ(offered, "1234-8");
  EXPECT_EQ(run.standing, "N");
  // The rename moved the destination from 1234-5.DAT to the number offered.
  EXPECT_EQ(run.destpath, "C:\\TRILK97\\DATA\\BARLISTS\\1234-8.DAT");
}

}  // namespace

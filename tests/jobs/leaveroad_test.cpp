// A detailer leaves a release by every way there is, through the real screens: another release
// chosen on the releases screen, New Release, a release opened after an import on the jobs
// screen, a release of another job (other size and length modes), and closing the program.
// After each leave every list file on the drive is read: its header's release record is byte
// for byte the record its job's release file holds, and its job record names that job with
// its name and modes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/linehooks_standin.h"
#include "detailing/menus/menus.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/ui/frmJobselect.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "jobs/ui/screenlinks.h"
#include "materials/materials.h"
#include "materials/ui/frmMaterial.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "printing/helpers.h"
#include "printing/ui/FVSP.h"
#include "settings/ui/folderdialog.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

void unwind(const std::string& why) {
  ADD_FAILURE() << why;
  while (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) m->reject();
}

QWidget* focused(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

void press(QWidget* fallback, int key, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(focused(fallback), &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(focused(fallback), &up);
  QCoreApplication::processEvents();
}

void type(QWidget* fallback, const std::string& text) {
  for (char c : text) press(fallback, QChar(c).toUpper().unicode(), QString(QChar(c)));
}

// The step runs once the modal window it waits for is up and active (a real display makes it
// active a little later); one that never comes fails the road and closes the modal windows.
template <typename W>
void whenmodal(const std::string& what, std::function<void(W*)> step,
               std::function<bool(W*)> ready = [](W*) { return true; }) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && ready(w)) {
      timer->stop();
      timer->deleteLater();
      w->activateWindow();
      for (int i = 0; i < 400 && !w->isActiveWindow(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
      }
      QCoreApplication::processEvents();
      try {
        step(w);
      } catch (const std::exception& e) {
        unwind(e.what());
      }
      return;
    }
    if (++*tries > 3000) {
      timer->stop();
      timer->deleteLater();
      unwind("never came: " + what);
    }
  });
  timer->start();
}

QPushButton* buttonnamed(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

bool isreleasedialog(QDialog* d) { return d->objectName() == "CADfrmzRelnumber"; }

// The program's start-up as app/main.cpp does it, without the event loop.
void startprogram() {
  platform::qt::installqtplatform();
  detailing::installprogramhooks();
  detailing::shutdownhooks.closescreens = [] { QApplication::closeAllWindows(); };
  settings::installfolderdialog();
  core::loadedformnames = [] {
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets()) names.push_back(w->objectName().toStdString());
    return names;
  };
  jobs::installjobreportscreens();
  materials::installmaterialscreens();
  printing::installsettingshooks();
  printing::installprintpreview();
  detailing::installmenus();
  detailing::installmenuforms();
  detailing::installreleasedialog();
  jobs::installscreenlinks();
  // A saved list weighs its release, as in the program.
  jobs::installreleaseweights();
  detailingtest::linesasgenerated();
}

store::jobrecord jobof(const std::string& number, const std::string& name, const std::string& sizes,
                       const std::string& lengths) {
  store::jobrecord j;
  j.jobnumber = core::padright(number, 8);
  j.jobname = core::padright(name, 25);
  j.szish = sizes;
  j.lenim = lengths;
  return j;
}

store::releaserecord releaseof(const std::string& job, const std::string& number, const std::string& usage) {
  store::releaserecord r;
  r.jobnumber = core::padright(job, 8);
  r.releasenumber = core::padright(number, 12);
  r.materialusage = core::padright(usage, 30);
  return r;
}

// A list of bars written under its own job and release (its release record taking its weights).
void writelist(const std::string& path, const store::jobrecord& j, const store::releaserecord& r, int bars) {
  store::stg.curjob = j;
  store::stg.currelease = r;
  std::vector<store::barline> lines(static_cast<std::size_t>(bars) + 1);
  for (int i = 1; i <= bars; ++i) {
    auto& l = lines[static_cast<std::size_t>(i)];
    l.line = i;
    l.qty = 10 * i;
    l.szgr = core::padright("5", 12);
    l.taglen = 480 * i;
  }
  ASSERT_TRUE(store::writebarlistfile(path, lines, true).ok) << path;
}

// Every list file of the bar lists folder against the release it belongs to.
void expectheadersoftheirown(const std::string& step, int files) {
  SCOPED_TRACE(step);
  std::vector<store::jobrecord> jobs(2);
  ASSERT_TRUE(store::readjobfile(jobs));
  int checked = 0;
  for (const std::string& name : platform::listfiles("C:\\TRILK97\\DATA\\BARLISTS\\*.DET")) {
    const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\" + name;
    std::string bytes;
    ASSERT_TRUE(platform::readall(path, bytes).ok) << path;
    ASSERT_GE(bytes.size(), 3000u) << path;
    const std::string release = core::ucase(trimmed(store::releasenamefrompath(name)));
    bool found = false;
    for (std::size_t i = 1; i < jobs.size() && !found; ++i) {
      std::vector<store::releaserecord> rels(2);
      if (core::isblanktext(jobs[i].jobnumber) || !store::readreleasefile(trimmed(jobs[i].jobnumber), rels)) continue;
      for (std::size_t k = 1; k < rels.size() && !found; ++k) {
        if (core::ucase(trimmed(rels[k].releasenumber)) != release) continue;
        found = true;
        store::releaserecord own = rels[k];
        store::normalisereleaserecord(own);
        const std::string expected = store::packreleaserecord(own);
        EXPECT_TRUE(bytes.compare(2000, expected.size(), expected) == 0)
            << name << ": its header's release record is not the one release " << release << " has"
            << " (header names " << trimmed(store::unpackreleaserecord(bytes, 2000).releasenumber) << ", "
            << trimmed(store::unpackreleaserecord(bytes, 2000).materialusage) << ")";
        const store::jobrecord head = store::unpackjobrecord(bytes, 200);
        EXPECT_EQ(trimmed(head.jobnumber), trimmed(jobs[i].jobnumber)) << name;
        EXPECT_EQ(trimmed(head.jobname), trimmed(jobs[i].jobname)) << name;
        EXPECT_EQ(trimmed(head.szish), trimmed(jobs[i].szish)) << name;
        EXPECT_EQ(trimmed(head.lenim), trimmed(jobs[i].lenim)) << name;
      }
    }
    EXPECT_TRUE(found) << name << " belongs to no release";
    ++checked;
  }
  EXPECT_EQ(checked, files);
}

// From the detailing screen's "Release" button to the jobs screen, where step works; the
// release dialog's "Job and Releases Screens" button opens it.
void tojobsscreen(detailing::CADfrmBarlst* screen, std::function<void(jobs::frmJobmaster*)> step) {
  whenmodal<QDialog>(
      "the release dialog",
      [step](QDialog* dlg) {
        QPushButton* jobsbutton = buttonnamed(dlg, "Job and Releases Screens");
        ASSERT_NE(jobsbutton, nullptr);
        whenmodal<jobs::frmJobmaster>("the jobs screen", step);
        jobsbutton->click();
      },
      isreleasedialog);
  QPushButton* release = buttonnamed(screen, "Release");
  ASSERT_NE(release, nullptr);
  release->click();
  QCoreApplication::processEvents();
}

// On the jobs screen: the job's releases, Goto List on the release.
void gotolistfromjobs(jobs::frmJobmaster* form, int jobindex, const std::string& release) {
  form->screen().zactivateindex(jobindex, 1);
  whenmodal<jobs::frmRelmaster>("the releases screen", [release](jobs::frmRelmaster* rel) {
    auto& s = rel->screen();
    int index = 0;
    for (std::size_t i = 1; i < s.rellst.size(); ++i)
      if (trimmed(s.rellst[i].releasenumber) == release) index = static_cast<int>(i);
    ASSERT_GT(index, 0) << release << " is not on the releases screen";
    s.zactivateindex(index, 2);
    rel->gotolistbutton()->click();
  });
  QPushButton* releases = buttonnamed(form, "Releases");
  ASSERT_NE(releases, nullptr);
  releases->click();
}

// A change typed into the open list's first line, as a detailer types it.
void typequantity(detailing::CADfrmBarlst* screen, const std::string& qty) {
  screen->activateWindow();
  for (int i = 0; i < 400 && !screen->isActiveWindow(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(5);
  }
  auto& g = detailing::dg.zgrid;
  QWidget* grid = screen->gridview();
  grid->setFocus();
  QCoreApplication::processEvents();
  detailing::zactivateindex(1, 15);
  QCoreApplication::processEvents();
  ASSERT_EQ(g.activecol(), 15);
  type(grid, qty);
  press(grid, Qt::Key_Return);
  QCoreApplication::processEvents();
}

TEST(road, leavingareleaseeverywaykeepseverylistsheader) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::nodrawing drawing;
  qputenv("TRILK_DRIVES", QByteArray::fromStdString(drive.root()));
  const std::shared_ptr<platform::dialogs> previousui = platform::setui(nullptr);
  platform::setui(previousui);
  startprogram();
  qunsetenv("TRILK_DRIVES");
  std::optional<testsupport::scripteddialogs> dialogs(std::in_place);
  auto& d = *dialogs;
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();

  // Job 1 (imperial) with 1-1 Walls and 1-2 Slabs, job 2 (soft metric sizes, metric lengths)
  // with 2-1 Deck; 1-3 Beams waits in an import folder.
  const store::jobrecord one = jobof("1", "Harbour", "I", "I"), two = jobof("2", "Metric", "S", "M");
  std::vector<store::jobrecord> jobs{store::jobrecord{}, one, two};
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels1{store::releaserecord{}, releaseof("1", "1-1", "Walls"), releaseof("1", "1-2", "Slabs")};
  std::vector<store::releaserecord> rels2{store::releaserecord{}, releaseof("2", "2-1", "Deck")};
  ASSERT_TRUE(store::writereleasefile("1", rels1).ok);
  ASSERT_TRUE(store::writereleasefile("2", rels2).ok);
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS").ok);
  ASSERT_TRUE(platform::makefolders("D:\\IMPORT").ok);
  writelist("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DET", one, rels1[1], 3);
  writelist("C:\\TRILK97\\DATA\\BARLISTS\\1-2.DET", one, rels1[2], 2);
  writelist("C:\\TRILK97\\DATA\\BARLISTS\\2-1.DET", two, rels2[1], 4);
  writelist("D:\\IMPORT\\1-3.DET", one, releaseof("1", "1-3", "Beams"), 5);
  store::stg.curjob = store::jobrecord{};
  store::stg.currelease = store::releaserecord{};
  expectheadersoftheirown("as laid down", 3);

  // The start: 1-1 typed into the release dialog.
  whenmodal<QDialog>(
      "the first release dialog",
      [](QDialog* dlg) {
        auto* box = dlg->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        box->setEditText("1-1");
        press(dlg, Qt::Key_Return);
        if (dlg->isVisible()) unwind("Enter does not take the release number");
      },
      isreleasedialog);
  detailing::CADfrmBarlst* screen = detailing::showdetailingscreen();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 50 && !detailing::dg.sawreleaseselection; ++i) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("1-1"));
  typequantity(screen, "7");

  // 1. Another release of the job, chosen on the releases screen.
  tojobsscreen(screen, [](jobs::frmJobmaster* form) { gotolistfromjobs(form, 1, "1-2"); });
  EXPECT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("1-2"));
  expectheadersoftheirown("1-1 left for 1-2 on the releases screen", 3);
  typequantity(screen, "8");

  // 2. New Release: the new-release screen's new line 1-4, its first detailing file made as the
  // screen closes, and 1-4 opened.
  d->expectmsgbox("Add New Release 1-   (At Line3)", platform::resyes)
      .expectmsgbox("Would you now like to create the initial Detailing file for: 1-4", platform::resyes);
  whenmodal<jobs::frmRelmaster>("the new release screen", [](jobs::frmRelmaster* rel) {
    type(rel->grid(), "4");
    press(rel->grid(), Qt::Key_Return);
    EXPECT_EQ(trimmed(rel->screen().rellst[3].releasenumber), "1-4");
    rel->close();
  });
  QPushButton* newrelease = buttonnamed(screen, "New Release");
  ASSERT_NE(newrelease, nullptr);
  newrelease->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("1-4"));
  expectheadersoftheirown("1-2 left by New Release", 4);
  typequantity(screen, "9");

  // 3. An import on the jobs screen (1-3 comes), then 1-3 opened.
  d->expectmsgbox("Browse for Import and Merge FOLDER?", platform::resno)
      .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
      .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", platform::resok)
      .expectmsgbox("Files to be Imported = 1", platform::resok)
      .expectmsgbox("Importing NEW File 1-3.DET", platform::resok)
      .expectmsgbox("Files Imported = 1", platform::resok)
      .expectmsgbox("EMPTY", platform::resno);
  tojobsscreen(screen, [](jobs::frmJobmaster* form) {
    auto* import = form->findChild<QPushButton*>("cmdImportmergedatdetfiles");
    ASSERT_NE(import, nullptr);
    import->click();
    gotolistfromjobs(form, 1, "1-3");
  });
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("1-3"));
  expectheadersoftheirown("1-4 left after an import", 5);
  typequantity(screen, "6");

  // 4. A release of another job, with other size and length modes.
  tojobsscreen(screen, [](jobs::frmJobmaster* form) { gotolistfromjobs(form, 2, "2-1"); });
  EXPECT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("2-1"));
  EXPECT_NE(settings::gs.ismetriclengths, 0) << "job 2's lengths are metric";
  expectheadersoftheirown("1-3 left for job 2's 2-1", 5);
  typequantity(screen, "5");

  // 5. The program closed (the screen goes with its close).
  screen->close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(detailing::dg.curbarlistpath.empty()) << "the close leaves the release";
  expectheadersoftheirown("2-1 left by closing", 5);
  EXPECT_TRUE(d->done()) << d->transcripttext();

  detailing::releaseinstance();
  dialogs.reset();
  platform::setui(previousui);
  platform::setprocessevents(nullptr);
  platform::setsoundplayer(nullptr);
  platform::setlauncher(nullptr);
  detailing::resetmenuhooks();
  detailingtest::linehooksback();
  jobs::resetjobscreenhooks();
  jobs::resetjobsglobals();
  jobs::resetreleaseglobals();
  store::barlistsaved = nullptr;
  store::barlistweighs = nullptr;
  core::loadedformnames = [] { return std::vector<std::string>{}; };
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// What "Leave the ... screen anyway?" Yes keeps (the typed releases, jobs, materials rows, unit
// prices) outlives the program: closed before the screen opens again, by the detailing
// screen's close (its window's X) or by the program's orderly end, the program saves it from the
// file as it stands, or asks (No keeps the program open, Yes is told to lose it); an end that
// cannot wait writes what it could not save, and the next start saves it. Each leave road is closed at every point: the other workstation gone
// or still saving, answered No then closed again, answered Yes, ended.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/detailingstate.h"
#include "detailing/menus/menus.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/jobscreen.h"
#include "jobs/releaseweights.h"
#include "jobs/relscreen.h"
#include "jobs/ui/screenlinks.h"
#include "materials/materials.h"
#include "materials/ui/frmMaterial.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/qtgrid.h"
#include "store/filelock.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/leftedits.h"
#include "store/releasefiles.h"
#include "support/heldbyanother.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// A modal screen worked on once it shows.
template <class screen>
void onscreen(std::function<void(screen&)> act, std::function<void()> show) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<screen*>(w); f && f->isVisible()) {
        act(*f);
        return;
      }
    ADD_FAILURE() << "screen not shown";
  });
  show();
}

// One leave road: the file the other workstation saves, the leave with what was typed kept
// (the other inside its save), the box a failed save at the close shows, and whether the file
// holds what was typed.
struct road {
  std::string name;
  std::function<std::string()> file;
  std::function<void(testsupport::scripteddialogs&)> leave;
  std::string savefailure;
  std::function<bool()> saved;
};

std::vector<road> roads() {
  return {
      {"releases", [] { return store::releasefilepath("4711"); },
       [](testsupport::scripteddialogs& d) {
         jobs::releasescreen s;
         s.formload();
         s.formactivate();
         ASSERT_TRUE(s.type(1, 4, "SLAB ON GRADE"));
         d->expectmsgbox("The releases could not be saved:", resok)
             .expectmsgbox("Leave the releases screen anyway?", resyes);
         EXPECT_TRUE(s.close());
       },
       "The releases typed for job 4711 could not be saved",
       [] {
         std::vector<store::releaserecord> rels(2);
         return store::readreleasefile("4711", rels).ok && trimmed(rels[1].materialusage) == "SLAB ON GRADE";
       }},
      {"jobs", [] { return store::jobfilepath("C:"); },
       [](testsupport::scripteddialogs& d) {
         jobs::jobscreen s;
         s.Form_Load();
         ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
         d->expectmsgbox("The job list could not be saved.", resok).expectmsgbox("Leave the jobs screen anyway?", resyes);
         EXPECT_FALSE(s.Form_QueryUnload());
       },
       "The job list could not be saved.",
       [] {
         std::vector<store::jobrecord> jobs(2);
         return store::readjobfile(jobs) && trimmed(jobs[1].jobname) == "Harbour Deck";
       }},
      {"materials", [] { return materials::materialfilepath(); },
       [](testsupport::scripteddialogs& d) {
         d->expectmsgbox("The materials file could not be saved.", resok)
             .expectmsgbox("Leave the materials screen anyway?", resyes);
         onscreen<materials::frmMaterialscreen>(
             [](materials::frmMaterialscreen& f) {
               EXPECT_TRUE(f.grid()->grid().usertyped(1, 8, "55"));
               f.findChild<QPushButton*>("cmdSave")->click();
               f.findChild<QPushButton*>("cmdCancel")->click();
             },
             [] { materials::frmMaterial(); });
       },
       "The materials rows typed on the materials screen could not be saved.",
       [] {
         const materials::materialsglobals ours = materials::mg;
         materials::resetmaterials();
         const bool read = materials::loadmaterials().ok;
         const double price = materials::pricevalue(materials::mg.materials[1].price1);
         materials::mg = ours;
         return read && price == 55;
       }},
      {"unit pricing", [] { return materials::unitpricingpath("J100"); },
       [](testsupport::scripteddialogs& d) {
         d->expectmsgbox("The unit pricing file could not be saved.", resok)
             .expectmsgbox("Leave the unit pricing screen anyway?", resyes);
         onscreen<materials::frmUnitPricscreen>(
             [](materials::frmUnitPricscreen& f) {
               EXPECT_TRUE(f.grid()->grid().usertyped(1, 3, "0.45"));
               f.reject();
             },
             [] { materials::frmUnitPric(); });
       },
       "The unit prices typed for J100 could not be saved.",
       [] {
         std::vector<materials::unitpricerow> back;
         return materials::initunitpricingfile("J100", back) && back.size() > 1 && back[1][3] == "0.45";
       }},
  };
}

// Where the program is closed: the other workstation's save over (or not), the question
// answered, or the program's orderly end.
enum class point { closedafter, closedno, closedyes, endedafter, endedwhilesaving };
const char* pointname(point p) {
  switch (p) {
    case point::closedafter: return "closed once the other's save is over";
    case point::closedno: return "closed while the other saves, No, closed again after";
    case point::closedyes: return "closed while the other saves, Yes";
    case point::endedafter: return "ended once the other's save is over";
    default: return "ended while the other saves";
  }
}

class leftedits : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::nodrawing drawing;
  std::optional<int> ended;

  void SetUp() override {
    testsupport::qtapp();
    detailing::installprogramhooks();
    materials::installmaterialscreens();
    store::sharedfiletimes().wait = 0.3;
    settings::gs.isbarlistingmode = -1;
    detailing::shutdownhooks.closescreens = [] {};
    detailing::shutdownhooks.exitprocess = [this](int code) { ended = code; };
  }
  void TearDown() override { detailing::releaseinstance(); }

  void laydrive() {
    ASSERT_TRUE(materials::loadmaterials().ok);
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright("4711", 8);
    jobs[1].jobname = core::padright("River Bridge", 25);
    jobs[1].szish = "I";
    jobs[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> rels(2);
    rels[1].jobnumber = core::padright("4711", 8);
    rels[1].releasenumber = core::padright("4711-1", 12);
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
    store::stg.curjob = jobs[1];
    materials::mg.unitpricingjobnumber = "J100";
    std::vector<materials::unitpricerow> table(3);
    table[1][1] = core::trimvariant(materials::mg.materials[1].mat6);
    table[2][1] = core::trimvariant(materials::mg.materials[2].mat6);
    ASSERT_TRUE(materials::saveunitpricingfile("J100", table).ok);
  }
};

TEST_F(leftedits, whatalefttscreenkeptissavedoraskedaboutbeforetheprogramends) {
  for (const road& r : roads()) {
    for (const point p : {point::closedafter, point::closedno, point::closedyes, point::endedafter,
                          point::endedwhilesaving}) {
      SCOPED_TRACE(r.name + ", " + pointname(p));
      std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
      testsupport::resetglobals();
      SetUp();
      ended.reset();
      laydrive();
      if (HasFatalFailure()) return;
      const std::string file = r.file();
      testsupport::scripteddialogs d;
      std::optional<testsupport::heldbyanother> other;
      other.emplace(file);
      ASSERT_TRUE(other->held());
      r.leave(d);
      ASSERT_TRUE(d->done()) << d->transcripttext();
      ASSERT_TRUE(store::anyleftedits());
      ASSERT_FALSE(r.saved());
      const bool saving = p == point::closedno || p == point::closedyes || p == point::endedwhilesaving;
      if (!saving) other.reset();

      if (p == point::endedafter || p == point::endedwhilesaving) {
        if (saving)
          d->expectmsgbox(r.savefailure, resok)
              .expectmsgbox("The next start of TrilkCAD on this workstation saves them", resok);
        detailing::orderlyshutdown(0);
        EXPECT_EQ(ended, 0);
      } else {
        if (saving)
          d->expectmsgbox(r.savefailure, resok)
              .expectmsgbox("Close TrilkCAD anyway? What is listed is lost.", p == point::closedno ? resno : resyes);
        EXPECT_EQ(detailing::formqueryunload(), p != point::closedno);
        if (p == point::closedno) {
          // The program stays, with what was kept; the other's save over, the next close saves it.
          EXPECT_TRUE(d->done()) << d->transcripttext();
          EXPECT_TRUE(store::anyleftedits());
          EXPECT_FALSE(r.saved());
          other.reset();
          EXPECT_TRUE(detailing::formqueryunload());
        }
      }
      EXPECT_TRUE(d->done()) << d->transcripttext();
      other.reset();
      const bool lost = p == point::closedyes, written = p == point::endedwhilesaving;
      EXPECT_EQ(r.saved(), !lost && !written);
      // Saved, or written by an end that cannot wait, it is not the close's any more; one a
      // close was let go with (the program ends after it) would be asked about again.
      EXPECT_EQ(store::anyleftedits(), p == point::closedyes);
      const std::string keptfolder = drive.host(store::leftwritingfolder());
      const auto anywritten = [&] {
        return std::filesystem::exists(keptfolder) && !std::filesystem::is_empty(keptfolder);
      };
      EXPECT_EQ(anywritten(), written) << "written for the next start";
      if (written) {
        // The next start on this workstation, the other's save over: kept again, saved, told.
        testsupport::resetglobals();
        SetUp();
        ASSERT_TRUE(materials::loadmaterials().ok);
        materials::mg.unitpricingjobnumber = "J100";
        d->expectmsgbox("Saved now:", resok);
        EXPECT_EQ(detailing::takeupkeptedits(), std::vector<std::string>{});
        EXPECT_TRUE(d->done()) << d->transcripttext();
        EXPECT_TRUE(r.saved());
        EXPECT_FALSE(store::anyleftedits());
        EXPECT_FALSE(anywritten());
      }
    }
  }
}

// The same through the program's own window: the detailing screen, a list open, closed by its
// window's X while the other workstation still saves the jobs file (No: the window stays), and
// again once it is done (the typed job saved, the window gone).
TEST_F(leftedits, thedetailingwindowsxsavesorasksbeforeitgoes) {
  platform::qt::installqtplatform();
  detailing::installreleasedialog();
  detailing::installmenus();
  detailing::installmenuforms();
  jobs::installscreenlinks();
  jobs::installreleaseweights();
  detailing::shutdownhooks.closescreens = [] { QApplication::closeAllWindows(); };
  laydrive();
  std::vector<store::barline> lines(2);
  lines[1].line = 1;
  lines[1].qty = 10;
  lines[1].szgr = core::padright("5", 12);
  lines[1].taglen = 480;
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("4711", rels).ok);
  store::stg.currelease = rels[1];
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("4711-1"), lines, true).ok);
  store::stg.curjob = store::jobrecord{};
  store::stg.currelease = store::releaserecord{};
  {
    testsupport::scripteddialogs d;
    // The start's release dialog, answered with the list's release once it is up.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || dlg->objectName() != "CADfrmzRelnumber" || !dlg->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      auto* box = dlg->findChild<QComboBox*>();
      if (!box || !box->lineEdit()) {
        ADD_FAILURE() << "the release dialog has no number box";
        dlg->reject();
        return;
      }
      box->setEditText("4711-1");
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box->lineEdit(), &enter);
    });
    timer->start();
    detailing::CADfrmBarlst* screen = detailing::showdetailingscreen();
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 200 && detailing::dg.curbarlistpath.empty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("4711-1"));
    EXPECT_TRUE(d->done()) << d->transcripttext();

    std::optional<testsupport::heldbyanother> other(std::in_place, store::jobfilepath("C:"));
    ASSERT_TRUE(other->held());
    roads()[1].leave(d);
    ASSERT_TRUE(d->done()) << d->transcripttext();
    d->expectmsgbox("The job list could not be saved.", resok)
        .expectmsgbox("Close TrilkCAD anyway? What is listed is lost.", resno);
    screen->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_TRUE(screen->isVisible()) << "No keeps the program open";
    EXPECT_FALSE(roads()[1].saved());
    other.reset();
    screen->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_TRUE(roads()[1].saved());
    EXPECT_FALSE(store::anyleftedits());
    EXPECT_TRUE(detailing::dg.curbarlistpath.empty()) << "the close leaves the release";
  }
  platform::setprocessevents(nullptr);
  detailing::resetmenuhooks();
  jobs::resetjobscreenhooks();
  store::barlistsaved = nullptr;
  store::barlistweighs = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

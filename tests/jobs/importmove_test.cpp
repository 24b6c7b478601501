// An import of a bar list and a copy from or to a USB drive over the record files: each is one
// move, so with each step made to fail every file is as before and the box says what failed,
// and killed at any step, byte of its writes or put-back the next start's repair finds every
// file as before or as the finished command leaves it (the list with its own header). Each run
// is made in a forked child, so the screens' memory starts alike every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/releasetools.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/jobimport.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/killcheck.h"
#include "support/killwhole.h"
#include "support/qtapp.h"

namespace {

namespace fs = std::filesystem;
using platform::resno;
using platform::resok;
using platform::resyes;

const std::string list = "C:\\TRILK97\\DATA\\BARLISTS\\1-1.DET";
const std::string stick = "D:\\IMPORT\\";

class ImportMove : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  std::string drawingpath;

  void SetUp() override {
    reportsfixture::SetUp();
    settings::gs.isbarlistingmode = 0;
    store::datafilehooks.waitseconds = [](double) {};
    testsupport::qtapp();
    writejoblist({job("1", "Harbour")});
    store::releaserecord walls = release("1", "1-1");
    walls.materialusage = core::padright("WALLS", 30);
    writerels("1", {walls});
    jobs::installreleaseweights();
    screen = new detailing::CADfrmBarlst;
    detailing::installprogramhooks();
    ASSERT_TRUE(screen->loadform());
    store::stg.curjob = job("1", "Harbour");
    store::stg.currelease = walls;
    writelist(list, {bar(10, "5", 480)}, "WALLS");
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT").ok);
    writelist(stick + "1-1.DET", {bar(100, "5", 1920), bar(100, "4", 1920)}, "SLAB");
    // The drawing and callout files: the stick brings a drawing and one callout file; the
    // local other callout file belonged to the list replaced and goes.
    drawingpath = store::releasedrawingplace("1-1").drawing;
    ASSERT_FALSE(drawingpath.empty());
    ASSERT_TRUE(platform::makefolders(platform::folderpart(drawingpath)).ok);
    ASSERT_TRUE(platform::writeall(drawingpath, "the local drawing").ok);
    ASSERT_TRUE(platform::writeall(stick + platform::namepart(drawingpath), "the stick's drawing").ok);
    ASSERT_TRUE(platform::writeall(stick + "1-1.DEE", "the stick's callouts").ok);
    ASSERT_TRUE(platform::writeall("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEC", "the local callouts").ok);
    ASSERT_TRUE(detailing::openrelease("1", "1-1"));
    settings::lastimpoput("D:\\IMPORT");  // as every import leaves it
  }
  void TearDown() override {
    detailing::dg.curbarlistpath.clear();
    delete screen;
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  static void writelist(const std::string& path, const std::vector<store::barline>& bars, const std::string& usage) {
    const store::jobrecord j = store::stg.curjob;
    const store::releaserecord r = store::stg.currelease;
    store::stg.currelease.materialusage = core::padright(usage, 30);
    std::vector<store::barline> lines(1);
    lines.insert(lines.end(), bars.begin(), bars.end());
    ASSERT_TRUE(store::writebarlistfile(path, lines, true).ok);
    store::stg.curjob = j;
    store::stg.currelease = r;
  }

  // Every file of both drives (the stick's folder on D: is what a copy to the stick changes).
  testsupport::filesnapshot take() const { return testsupport::snapshotfiles(drive.root()); }
  void restore(const testsupport::filesnapshot& s) const { testsupport::restorefiles(drive.root(), s); }

 public:
  // The import of the stick's 1-1 over the release, as the jobs screen runs it; 0 when its
  // boxes came as they do when it succeeds.
  int runimport() {
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = 1", resok)
        .expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB", "R")
        .expectmsgbox("Files Imported = 1", resok)
        .expectmsgbox("EMPTY", resno);
    s.buttonclicked("cmdImportmergedatdetfiles");
    return dialogs->done() ? 0 : 1;
  }
  // The copy from the stick with the drawing, as the USB copy box runs it, keeping this
  // computer's job and release information.
  int runcopyfrom() {
    std::string from = "D:\\IMPORT";
    dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
        .expectmsgbox("Replace the job and release information with the copy's?", resno)
        .expectmsgbox("Are you SURE", resyes)
        .expectmsgbox("Are you SURE you are SURE", resyes)
        .expectmsgbox("Files have been succesfully copied from USB Flash Drive/Path.", resok);
    detailing::copytofromfloppyask(from, 0, -1);
    return dialogs->done() ? 0 : 1;
  }
  // The copy onto the stick with the drawing, over the stick's longer list.
  int runcopyto() {
    std::string to = "D:\\IMPORT";
    dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
        .expectmsgbox("has more lines (2) than this one (1)", resyes)
        .expectmsgbox("Files have been succesfully copied to USB Flash Drive/Path.", resok);
    detailing::copytofromfloppyask(to, -1, -1);
    return dialogs->done() ? 0 : 1;
  }
};

struct command {
  const char* name;
  int (ImportMove::*run)();
  std::size_t steps;  // the move's steps, its commit counted as one more
  const char* failure;  // what the box says when a step fails
};
const command commands[] = {
    // the list, the jobs file, the release file
    {"import", &ImportMove::runimport, 4, "These files were NOT imported:\r\n\r\n1-1.DET: Import 1-1.DET failed: "},
    // the list, the drawing, two callout files
    {"USB copy from the stick", &ImportMove::runcopyfrom, 5,
     "Error during file copy - nothing was copied from USB Flash Drive/Path.\r\n\r\n"},
    // the list, the drawing, the callout file there is
    {"USB copy to the stick", &ImportMove::runcopyto, 4, "Error during file copy.\r\n\r\n"},
};

TEST_F(ImportMove, EachCommandIsOneMoveAndEveryStepThatFailsPutsEverythingBack) {
  const testsupport::filesnapshot before = take();
  for (const command& c : commands) {
    SCOPED_TRACE(c.name);
    const testsupport::moveprofile whole = testsupport::profilemove([&] { return (this->*c.run)(); });
    EXPECT_EQ(whole.steps, c.steps);
    const testsupport::filesnapshot after = take();
    EXPECT_NE(testsupport::differ(after, before), std::vector<std::string>{});
    if (c.run == &ImportMove::runcopyfrom) {
      std::string bytes;
      EXPECT_TRUE(platform::readall(drawingpath, bytes).ok);
      EXPECT_EQ(bytes, "the stick's drawing");
      EXPECT_TRUE(platform::readall("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEE", bytes).ok);
      EXPECT_EQ(bytes, "the stick's callouts");
      EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEC"));
      // The stick's lines under this computer's header, not the stick's.
      store::jobrecord j;
      store::releaserecord r;
      ASSERT_TRUE(store::readbarlistheader(list, j, r, true).ok);
      EXPECT_EQ(core::trimvariant(r.materialusage), "WALLS");
      EXPECT_EQ(store::countbarlistlines(list), 2);
    }
    if (c.run == &ImportMove::runcopyto) {
      EXPECT_EQ(store::countbarlistlines(stick + "1-1.DET"), 1);
      std::string bytes;
      EXPECT_TRUE(platform::readall(stick + platform::namepart(drawingpath), bytes).ok);
      EXPECT_EQ(bytes, "the local drawing");
      EXPECT_TRUE(platform::readall(stick + "1-1.DEC", bytes).ok);
      EXPECT_EQ(bytes, "the local callouts");
    }
    EXPECT_TRUE(store::recovermoves());
    EXPECT_EQ(testsupport::differ(take(), after), std::vector<std::string>{}) << "a finished move leaves nothing";
    // Nothing is written after the commit: killed right after it, every file already stands as
    // the finished command leaves it (the list with its own header, not the stick's).
    restore(before);
    EXPECT_EQ(testsupport::inchild([&] {
                store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
                  if (k + 1 == c.steps) {
                    testsupport::filesnapshot now;
                    for (const auto& [name, bytes] : take())
                      if (name.find("MOVES") == std::string::npos) now[name] = bytes;
                    ::_exit(testsupport::differ(now, after).empty() ? 0 : 1);
                  }
                  return platform::fileresult::success();
                };
                return (this->*c.run)() + 2;
              }),
              0);
    for (std::size_t fail = 0; fail < c.steps; ++fail) {
      restore(before);
      // A folder the step writes into that refuses it (read-only, full): everything goes back
      // at once and the box says what failed.
      const int status = testsupport::inchild([&] {
        store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
          return k == fail ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
        };
        dialogs->allowunscripted(true);
        (void)(this->*c.run)();
        const std::string said = dialogs->transcripttext();
        return said.find(c.failure) != std::string::npos && said.find("Permission denied") != std::string::npos &&
                       said.find("maybe USB Flash Drive/Path is full?") == std::string::npos
                   ? 0
                   : 1;
      });
      EXPECT_EQ(status, 0) << "failing at step " << fail;
      EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
    }
    restore(before);
  }
}

// A folder standing where the stick's copy of a file goes: nothing is copied, and the box says
// so instead of guessing that the stick is full.
TEST_F(ImportMove, ACopyToTheStickRefusedByAFolderSaysWhatIsInTheWay) {
  ASSERT_TRUE(platform::makefolders(stick + "1-1.DEC").ok);
  const testsupport::filesnapshot before = take();
  std::string to = "D:\\IMPORT";
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
      .expectmsgbox("has more lines", resyes)
      .expectmsgbox("Error during file copy.\r\n\r\nCopy To USB Flash Drive/Path 1-1.DET: nothing was changed.\r\n"
                    "A folder stands where the file D:\\IMPORT\\1-1.DEC is to be.",
                    resok);
  detailing::copytofromfloppyask(to, -1, -1);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{});
}

// A move left on the release that cannot be put back yet (its folder refused the put-back)
// keeps each command from reading what it would plan: the box names the hold, and Cancel
// leaves every file as the held move has it.
TEST_F(ImportMove, EachCommandWaitsForAMoveLeftOnTheRelease) {
  bool readonly = true;
  {
    store::move m("Rename Release 1-1 to 1-7");
    m.replace(list, "half moved");
    m.replace("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEC", "half moved");
    store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
      return k == 1 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
    };
    store::movetrial.beforeundo = [&readonly](std::size_t) {
      return readonly ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
    };
    ASSERT_FALSE(m.run().ok);
    store::movetrial.beforestep = nullptr;
  }
  const testsupport::filesnapshot held = take();
  struct heldcase {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"import",
       [&] {
         jobs::jobscreen s;
         s.Form_Load();
         dialogs->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
             .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
             .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
             .expectmsgbox("Files to be Imported = 1", resok)
             .expectinput("Import File Material Usage: SLAB", "R")
             .expectmsgbox("Release 1-1 is held by a move that is not put back yet:", platform::rescancel)
             .expectmsgbox("Files on Import Drive = 1", resok)
             .expectmsgbox("1-1.DET: The incoming bar list 1-1 was not added", resok)
             .expectmsgbox("EMPTY", resno);
         s.buttonclicked("cmdImportmergedatdetfiles");
       }},
      {"USB copy from the stick",
       [&] {
         std::string from = "D:\\IMPORT";
         dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
             .expectmsgbox("Replace the job and release information with the copy's?", resno)
             .expectmsgbox("Are you SURE", resyes)
             .expectmsgbox("Are you SURE you are SURE", resyes)
             .expectmsgbox("Release 1-1 is held by a move that is not put back yet:", platform::rescancel);
         detailing::copytofromfloppyask(from, 0, -1);
       }},
      {"USB copy to the stick",
       [&] {
         std::string to = "D:\\IMPORT";
         dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
             .expectmsgbox("has more lines", resyes)
             .expectmsgbox("Release 1-1 is held by a move that is not put back yet:", platform::rescancel);
         detailing::copytofromfloppyask(to, -1, -1);
       }},
  };
  for (const heldcase& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(testsupport::differ(take(), held), std::vector<std::string>{});
  }
  readonly = false;
  store::resetmovetrial();
}

TEST_F(ImportMove, KilledAnywhereTheNextStartFindsTheReleaseWhole) {
  dialogs->allowunscripted();  // the repair's box
  const testsupport::filesnapshot before = take();
  for (const command& c : commands) {
    SCOPED_TRACE(c.name);
    testsupport::expectkilledwhole(c.name, [&] { restore(before); }, [&] { return (this->*c.run)(); },
                                   [&] { return take(); });
  }
  restore(before);
}

}  // namespace

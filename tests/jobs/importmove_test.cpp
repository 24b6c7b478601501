// An import of a bar list and a copy from a USB drive over the record files: each is one move,
// so with each step made to fail every file is as before, and killed at any step or byte of its
// writes the next start's recovery finds every file as before or as the finished command leaves
// it. Each run is made in a forked child, so the screens' memory starts alike every time.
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
#include "store/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/qtapp.h"

namespace {

namespace fs = std::filesystem;
using platform::resno;
using platform::resok;
using platform::resyes;
using snapshot = std::map<std::string, std::string>;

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

  // Every file of drive C: (the import folder on D: stays as it is in every run).
  snapshot take() const {
    snapshot s;
    const fs::path c = drive.host("C:\\");
    for (const auto& e : fs::recursive_directory_iterator(c))
      if (e.is_regular_file()) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream b;
        b << in.rdbuf();
        s[fs::relative(e.path(), c).string()] = b.str();
      }
    return s;
  }
  void restore(const snapshot& s) const {
    const fs::path c = drive.host("C:\\");
    for (const auto& [rel, bytes] : take())
      if (!s.count(rel)) fs::remove(c / rel);
    for (const auto& [rel, bytes] : s) {
      fs::create_directories((c / rel).parent_path());
      std::ofstream(c / rel, std::ios::binary) << bytes;
    }
  }


 public:
  // The import of the stick's 1-1 over the release, as the jobs screen runs it; imported says
  // whether its boxes should say it came or that it did not.
  void runimport(bool imported) {
    jobs::jobscreen s;
    s.Form_Load();
    dialogs->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = 1", resok)
        .expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB", "R")
        .expectmsgbox(imported ? "Files Imported = 1" : "Files Imported = 0", resok);
    if (!imported) dialogs->expectmsgbox("No space left on device", resok);
    dialogs->expectmsgbox("EMPTY", resno);
    s.buttonclicked("cmdImportmergedatdetfiles");
  }
  // The copy from the stick with the drawing, as the USB copy box runs it.
  void runcopy(bool copied) {
    std::string from = "D:\\IMPORT";
    dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
        .expectmsgbox("Replace the job and release information with the copy's?", resno)
        .expectmsgbox("Are you SURE", resyes)
        .expectmsgbox("Are you SURE you are SURE", resyes)
        .expectmsgbox(copied ? "Files have been succesfully copied from USB Flash Drive/Path."
                             : "Error during file copy - maybe USB Flash Drive/Path is full?",
                      resok);
    detailing::copytofromfloppyask(from, 0, -1);
  }


 protected:
  // Runs fn in a child that answers through its exit status: 0 when its boxes came as
  // scripted, 9 when a trial hook ended it.
  int inchild(const std::function<void()>& fn) {
    const pid_t child = ::fork();
    if (child == 0) {
      fn();
      const bool good = dialogs->done();
      if (!good) std::fprintf(stderr, "%s\n", dialogs->transcripttext().c_str());
      ::_exit(good ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

struct command {
  const char* name;
  void (ImportMove::*run)(bool);
  std::size_t steps;  // the move's steps, its commit counted as one more
};
const command commands[] = {
    {"import", &ImportMove::runimport, 4},    // the list, the jobs file, the release file
    {"USB copy", &ImportMove::runcopy, 5},    // the list, the drawing, two callout files
};

TEST_F(ImportMove, EachCommandIsOneMoveAndEveryStepThatFailsPutsEverythingBack) {
  const snapshot before = take();
  for (const command& c : commands) {
    int steps = 0;
    // Run whole, the move's steps are counted and what the command leaves is kept.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(inchild([&] {
                store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
                  const int n = static_cast<int>(k) + 1;
                  if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(8);
                  return platform::fileresult::success();
                };
                (this->*c.run)(true);
              }),
              0)
        << c.name;
    ::close(fds[1]);
    for (int n = 0; ::read(fds[0], &n, sizeof n) == sizeof n;) steps = n;
    ::close(fds[0]);
    EXPECT_EQ(steps, static_cast<int>(c.steps)) << c.name;
    const snapshot after = take();
    EXPECT_NE(after.at("TRILK97/DATA/BARLISTS/1-1.DET"), before.at("TRILK97/DATA/BARLISTS/1-1.DET")) << c.name;
    if (c.run == &ImportMove::runcopy) {
      std::string bytes;
      EXPECT_TRUE(platform::readall(drawingpath, bytes).ok);
      EXPECT_EQ(bytes, "the stick's drawing");
      EXPECT_TRUE(platform::readall("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEE", bytes).ok);
      EXPECT_EQ(bytes, "the stick's callouts");
      EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\BARLISTS\\1-1.DEC"));
    }
    EXPECT_TRUE(store::recovermoves());
    EXPECT_EQ(take(), after) << c.name << ": a finished move leaves nothing to put back";
    for (int fail = 0; fail < steps; ++fail) {
      restore(before);
      EXPECT_EQ(inchild([&] {
                  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
                    return static_cast<int>(k) == fail ? platform::fileresult::failure("No space left on device")
                                                       : platform::fileresult::success();
                  };
                  (this->*c.run)(false);
                }),
                0)
          << c.name << " failing at step " << fail;
      EXPECT_EQ(take(), before) << c.name << " failing at step " << fail;
    }
    restore(before);
  }
}

TEST_F(ImportMove, KilledAtAnyStepOrByteTheNextStartFindsTheReleaseWhole) {
  dialogs->allowunscripted();  // the recovery's box
  const snapshot before = take();
  std::mt19937 random(102);
  for (const command& c : commands) {
    // How many bytes the move writes (staged files and journal), from a whole run.
    std::uint64_t bytes = 0;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(inchild([&] {
                store::movetrial.afterbytes = [&](std::uint64_t w) {
                  if (::write(fds[1], &w, sizeof w) != sizeof w) ::_exit(8);
                };
                (this->*c.run)(true);
              }),
              0);
    ::close(fds[1]);
    for (std::uint64_t w = 0; ::read(fds[0], &w, sizeof w) == sizeof w;) bytes = w;
    ::close(fds[0]);
    ASSERT_GT(bytes, 0u);
    const snapshot after = take();
    int runs = 0, whole = 0, undone = 0;
    auto check = [&](std::size_t step, std::uint64_t byte) {
      restore(before);
      const int status = inchild([&] {
        store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
          if (k == step) ::_exit(9);
          return platform::fileresult::success();
        };
        store::movetrial.afterbytes = [&](std::uint64_t written) {
          if (written >= byte) ::_exit(9);
        };
        (this->*c.run)(true);
      });
      ASSERT_TRUE(status == 9 || status == 0) << c.name << " step " << step << " byte " << byte;
      EXPECT_TRUE(store::recovermoves());
      const snapshot now = take();
      ++runs;
      if (now == after) ++whole;
      else if (now == before) ++undone;
      else ADD_FAILURE() << c.name << " killed at step " << step << " byte " << byte << " is split";
    };
    const int wanted = c.steps == 4 ? 110 : 40;
    while (runs < wanted) {
      for (std::size_t k = 0; k <= c.steps; ++k) check(k, ~std::uint64_t{0});
      for (int i = 0; i < 6; ++i) check(~std::size_t{0}, random() % (bytes + 1));
    }
    EXPECT_EQ(whole + undone, runs) << c.name;
    EXPECT_GT(whole, 0) << c.name;
    EXPECT_GT(undone, 0) << c.name;
  }
  restore(before);
}

}  // namespace

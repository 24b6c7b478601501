// The detailing screen's save on a shared drive: the open list is written only over the list
// this workstation read (and, with locks, while it holds the job); otherwise its lines are kept
// aside with a box. A job renumbered on this workstation takes the open list along.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "store/datafile.h"
#include "support/atonce.h"
#include "support/jobfiles.h"
#include "support/tempdrive.h"

namespace {

using namespace detailing;

std::vector<store::barline> listof(int count, int qty) {
  std::vector<store::barline> l(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    l[static_cast<std::size_t>(i)].line = i;
    l[static_cast<std::size_t>(i)].qty = qty;
    l[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
    l[static_cast<std::size_t>(i)].mark = core::padright("M" + std::to_string(i), 8);
  }
  return l;
}

// The other workstation's save: a forked child with memory of its own writes the list.
void anothercopysaves(const std::string& path, const std::vector<store::barline>& lines) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) ::_exit(store::writebarlistfile(path, lines).ok ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

std::vector<store::barline> linesin(const std::string& path) {
  std::vector<store::barline> l(2);
  EXPECT_TRUE(store::readbarlistlines(path, l, true).ok);
  return l;
}

class sharedsave : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;

  void SetUp() override {
    materials::resetmaterials();
    installprogramhooks();
    ASSERT_TRUE(formloadsub());
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1234", "1234-1", "PARKING DECK"));
    store::stg.curjob = job;
    store::stg.currelease = rel;
    path = store::barlistfullpath("1234-1");
    ASSERT_TRUE(store::writebarlistfile(path, listof(30, 2)).ok);
  }
  void TearDown() override {
    releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  std::string kept(int k) const {
    return core::ucase(settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\1234-1.K0") + std::to_string(k);
  }
  std::string path;
};

TEST_F(sharedsave, anothersaveisnotwrittenoverandtheselinesarekept) {
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  // The releases screen of this workstation rewrites the list's header: the lines are the
  // ones read, so the save goes.
  store::releaserecord rel = store::stg.currelease;
  rel.note[1] = core::padright("NOTE", 15);
  ASSERT_TRUE(store::updatereleasebarlistheaders(store::stg.curjob, rel).ok);
  dg.linearray[1].qty = 5;
  ASSERT_TRUE(savebarlst());

  anothercopysaves(path, listof(31, 3));
  dg.linearray[1].qty = 77;
  dialogs->expectmsgbox("The bar list 1234-1.DET was NOT saved: the list on the drive was saved on ");
  EXPECT_FALSE(savebarlst());
  const std::string said = dialogs->transcripttext();
  EXPECT_NE(said.find("after this workstation read it"), std::string::npos) << said;
  EXPECT_NE(said.find(kept(1)), std::string::npos) << said;
  // The other's list stands; this screen's is in the kept file, whole.
  EXPECT_EQ(linesin(path).size(), 32u);
  const auto k = linesin(kept(1));
  ASSERT_EQ(k.size(), 31u);
  EXPECT_EQ(k[1].qty, 77);
  // A second try keeps a second copy, the first untouched; leaving asks before going.
  dialogs->expectmsgbox("was NOT saved").expectmsgbox("Leave this release anyway?", platform::resyes);
  EXPECT_TRUE(leavingreleasesub());
  EXPECT_TRUE(platform::fileexists(kept(2)));
  EXPECT_EQ(linesin(path).size(), 32u);
  // Revert to Backup offers the kept lines.
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  bool offered = false;
  for (const backupentry& b : releasebackups()) offered = offered || b.path == kept(1);
  EXPECT_TRUE(offered);
  // Opened again, the list on the drive is the one read: the save goes.
  dg.linearray[2].qty = 9;
  ASSERT_TRUE(savebarlst());
  EXPECT_EQ(linesin(path)[2].qty, 9);
}

// With multi-user locks, a lock another workstation took since refuses the save, naming it; a
// lock nobody holds any more (a cleanup removed it) is taken again and the save goes.
TEST_F(sharedsave, withlocksthejobmuststillbeheldhere) {
  settings::gs.ismultiuser = -1;
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  const std::string lock = store::joblockpath("1234");
  ASSERT_TRUE(store::heldbythiscopy(lock));

  ASSERT_TRUE(platform::deletefile(lock).ok);
  dg.linearray[1].qty = 11;
  ASSERT_TRUE(savebarlst());
  EXPECT_TRUE(store::heldbythiscopy(lock));
  EXPECT_EQ(linesin(path)[1].qty, 11);

  const std::string before = drive.read(path);
  drive.write(lock, "ben on ws2\r\n12/30/26 23:00\r\n");
  dg.linearray[1].qty = 12;
  dialogs->expectmsgbox("this workstation no longer holds job 1234: ben on ws2 has held it since 12/30/26 23:00");
  EXPECT_FALSE(savebarlst());
  EXPECT_EQ(drive.read(path), before);
  EXPECT_EQ(linesin(kept(1))[1].qty, 12);
  drive.write(lock, store::lockholdertext());  // for the close
}

// A lock cleared (Clear All File Locks, or a dead copy's taken over) and taken again by the next
// open of the same job stays held until the list is left; the lock of a job another
// workstation holds now is not freed by opening another job.
TEST_F(sharedsave, alockclearedandtakenagainstaysheld) {
  settings::gs.ismultiuser = -1;
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  const std::string lock = store::joblockpath("1234");
  ASSERT_TRUE(platform::deletefile(lock).ok);
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  EXPECT_TRUE(store::heldbythiscopy(lock));

  // Cleared and taken by another workstation: this copy's next open of another job leaves it.
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1300", "1300-1", "BRIDGE"));
  drive.write(lock, "ben on ws2\r\n12/30/26 23:00\r\n");
  ASSERT_TRUE(openrelease("1300", "1300-1"));
  EXPECT_EQ(drive.read(lock), "ben on ws2\r\n12/30/26 23:00\r\n");
  EXPECT_TRUE(store::heldbythiscopy(store::joblockpath("1300")));
}

// A job renumbered on this workstation's jobs screen while one of its lists is open: the list,
// its header, the remembered releases and last job follow, and the next save writes under the
// new number only. Renumbered where this workstation cannot know it, the save keeps the lines.
TEST_F(sharedsave, arenumberedjobsopenlistsavesunderthenewnumber) {
  settings::lastjobput("1234");
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  ASSERT_TRUE(beforejobrenumber("1234"));
  EXPECT_EQ(drawing.closed, 1);
  ASSERT_TRUE(store::renumberjobfiles(false, "1234", "1235", true).ok);
  afterjobrenumber("1234", "1235", true);
  EXPECT_EQ(drawing.opened, 2);  // opened again, under the new number
  const std::string fresh = store::barlistfullpath("1235-1");
  EXPECT_EQ(currentbarlistpath(), fresh);
  EXPECT_EQ(recentreleases().front(), "1235-1");
  std::string last;
  settings::lastjobget(last);
  EXPECT_EQ(last, "1235");

  dg.linearray[1].qty = 44;
  ASSERT_TRUE(leavingreleasesub());
  EXPECT_FALSE(platform::pathexists(path));
  EXPECT_EQ(linesin(fresh)[1].qty, 44);
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(store::readbarlistheaderfrompath(fresh, job, rel).ok);
  EXPECT_EQ(core::trimvariant(job.jobnumber), "1235");
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "1235-1");
  EXPECT_EQ(core::trimvariant(rel.jobnumber), "1235");

  // Another workstation renumbers it back while the list is open here.
  ASSERT_TRUE(openrelease("1235", "1235-1"));
  ASSERT_TRUE(store::renumberjobfiles(false, "1235", "1234", true).ok);
  dg.linearray[1].qty = 45;
  dialogs->expectmsgbox("the list is no longer on the drive").expectmsgbox("Leave this release anyway?",
                                                                           platform::resyes);
  EXPECT_TRUE(leavingreleasesub());
  EXPECT_FALSE(platform::pathexists(fresh));
  EXPECT_EQ(linesin(path)[1].qty, 44);
  EXPECT_EQ(linesin(core::ucase(settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\1235-1.K01"))[1].qty, 45);
}

// Two copies (multi-user locks off) opening and saving the same list at the same moment, back
// to back and with short pauses: a save either goes over the list it read or is refused and
// keeps its lines; none reported saved is lost.
TEST_F(sharedsave, twosavesatoncenevergoovereachother) {
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  for (const int pausemicros : {0, 3000}) {
    SCOPED_TRACE(pausemicros);
    ASSERT_TRUE(store::writebarlistfile(path, listof(30, 2)).ok);
    const int rounds = 60;
    // Each round opens the list, adds a line of its own and saves; the answer is the saves that
    // went.
    auto copy = [&](char who) {
      return [&, who] {
        dialogs->allowunscripted();
        unsigned seed = static_cast<unsigned>(who);
        int saved = 0;
        for (int i = 0; i < rounds; ++i) {
          if (!openrelease("1234", "1234-1")) return -2;
          const std::size_t n = static_cast<std::size_t>(dg.n());
          dg.linearray.resize(n + 2);
          dg.linearray[n + 1] = listof(1, 1)[1];
          dg.linearray[n + 1].mark = core::padright(std::string(1, who) + std::to_string(i), 8);
          if (savebarlst(true)) ++saved;
          if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
        }
        return saved;
      };
    };
    const std::vector<int> saved = testsupport::atonce({copy('A'), copy('B')});
    // A save is refused only because the other copy's save landed after its read, so some save
    // always goes; which copy's, and how many of each, is the machine's to decide (on a busy one
    // a copy may lose every round to the other).
    ASSERT_GE(saved[0], 0);
    ASSERT_GE(saved[1], 0);
    ASSERT_GE(saved[0] + saved[1], 1);
    int a = 0, b = 0;
    for (const store::barline& l : linesin(path)) {
      a += !l.mark.empty() && l.mark[0] == 'A';
      b += !l.mark.empty() && l.mark[0] == 'B';
    }
    EXPECT_EQ(a, saved[0]);
    EXPECT_EQ(b, saved[1]);
    for (const char* k : {".K??"})
      for (const std::string& f : platform::listfiles(core::ucase(settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\1234-1") + k))
        (void)platform::deletefile(core::ucase(settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\") + f);
  }
  platform::diskflushes(true);
}

}  // namespace

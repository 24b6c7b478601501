// Two copies of the program saving one list on a shared drive: what a copy read at open tells
// it whether the list on the drive is still that one, and lines a save may not write over the
// other copy's are kept under a name of their own.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

std::vector<barline> listof(int count, int qty) {
  std::vector<barline> l(static_cast<std::size_t>(count) + 1);
  for (int i = 1; i <= count; ++i) {
    l[static_cast<std::size_t>(i)].line = i;
    l[static_cast<std::size_t>(i)].qty = qty;
    l[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
  }
  return l;
}

// Runs the step in a forked child, as another copy of the program with its own memory would.
void asanothercopy(const std::function<bool()>& step) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) ::_exit(step() ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class sharedsaves : public ::testing::Test {
 protected:
  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    store::stg.curjob.jobnumber = core::padright("4711", 8);
    store::stg.currelease.releasenumber = core::padright("4711-1", 12);
    path = store::barlistfullpath("4711-1");
    ASSERT_TRUE(store::writebarlistfile(path, listof(5, 2)).ok);
  }
  store::barlistseen open() {
    std::vector<barline> lines(2);
    bool refused = false;
    store::barlistseen seen;
    EXPECT_TRUE(store::openbarlistlines(path, lines, refused, &seen).ok);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(seen.known);
    return seen;
  }

  testsupport::tempdrive drive;
  std::string path;
};

// After this copy read the list: what happened to the file since, and whether a save may go.
TEST_F(sharedsaves, thelistreadisknownfromanotherssave) {
  struct change {
    const char* what;
    std::function<void(const std::string&)> make;
    bool unchanged;
  };
  const std::vector<change> cases = {
      {"nothing", [](const std::string&) {}, true},
      {"the header rewritten (a release's records, a renumber)",
       [](const std::string& p) {
         store::releaserecord rel = store::stg.currelease;
         rel.note[1] = core::padright("NEW NOTE", 15);
         ASSERT_TRUE(store::writebarlistheader(p, store::stg.curjob, rel).ok);
       },
       true},
      {"the same bytes put back (a copy)",
       [](const std::string& p) {
         std::string bytes;
         ASSERT_TRUE(platform::readall(p, bytes).ok);
         ASSERT_TRUE(platform::writeall(p, bytes).ok);
       },
       true},
      {"another copy saved a line more",
       [](const std::string& p) { asanothercopy([&] { return store::writebarlistfile(p, listof(6, 2)).ok; }); },
       false},
      {"another copy saved other quantities, same length",
       [](const std::string& p) { asanothercopy([&] { return store::writebarlistfile(p, listof(5, 3)).ok; }); },
       false},
      {"the list removed (renamed, renumbered, deleted)",
       [](const std::string& p) { ASSERT_TRUE(platform::deletefile(p).ok); }, false},
  };
  for (const change& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(store::writebarlistfile(path, listof(5, 2)).ok);
    const store::barlistseen seen = open();
    c.make(path);
    EXPECT_EQ(store::barlistunchangedsince(path, seen), c.unchanged);
  }
}

// A copy's own save is what it saw last: its next save goes, and the other copy's, from its
// older read, does not.
TEST_F(sharedsaves, eachsavemovesonlythesaversread) {
  const store::barlistseen a = open();
  const store::barlistseen b = open();
  store::barlistseen written;
  ASSERT_TRUE(store::writebarlistfile(path, listof(6, 2), false, &written).ok);
  ASSERT_TRUE(written.known);
  EXPECT_TRUE(store::barlistunchangedsince(path, written));
  EXPECT_FALSE(store::barlistunchangedsince(path, a));
  EXPECT_FALSE(store::barlistunchangedsince(path, b));
  // The digest of the save is the digest of what is on the drive.
  std::string bytes;
  ASSERT_TRUE(platform::readall(path, bytes).ok);
  EXPECT_EQ(written.linesdigest, store::barlistlinesdigest(bytes));

  // A list not on the drive when it was looked at: made since by another copy, it is not the
  // one seen.
  const std::string other = store::barlistfullpath("4711-2");
  const store::barlistseen none = store::seebarlistfile(other);
  EXPECT_TRUE(none.known);
  EXPECT_FALSE(none.present);
  EXPECT_TRUE(store::barlistunchangedsince(other, none));
  asanothercopy([&] { return store::writebarlistfile(other, listof(1, 1)).ok; });
  EXPECT_FALSE(store::barlistunchangedsince(other, none));
}

// Lines not saved are kept as a whole list under the first free name, never over a file.
TEST_F(sharedsaves, keptlinesnevergooveranotherfile) {
  const std::string folder = settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\";
  drive.write(folder + "4711-1.K01", "someone's file");
  std::string first, second;
  ASSERT_TRUE(store::keepunsavedbarlist(path, listof(7, 4), store::stg.curjob, store::stg.currelease, first).ok);
  ASSERT_TRUE(store::keepunsavedbarlist(path, listof(8, 4), store::stg.curjob, store::stg.currelease, second).ok);
  EXPECT_EQ(first, core::ucase(folder) + "4711-1.K02");
  EXPECT_EQ(second, core::ucase(folder) + "4711-1.K03");
  EXPECT_EQ(drive.read(folder + "4711-1.K01"), "someone's file");
  std::vector<barline> back(2);
  ASSERT_TRUE(store::readbarlistlines(first, back, true).ok);
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(back[7].qty, 4);
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(store::readbarlistheaderfrompath(first, job, rel).ok);
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "4711-1");
}

}  // namespace

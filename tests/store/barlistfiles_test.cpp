#include "store/barlistfiles.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <tuple>
#include <utility>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/permissions.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::barline;

const std::string folder = "C:\\TRILK97\\DATA\\BARLISTS\\";

class barlistfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
    store::stg.curjob.jobnumber = "1234";
    store::stg.curjob.jobname = "BRIDGE";
    store::stg.currelease.releasenumber = "1234-5";
    store::stg.currelease.materialusage = "DECK";
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  static std::vector<barline> lines(int n) {
    std::vector<barline> v(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      v[static_cast<std::size_t>(i)].line = i;
      v[static_cast<std::size_t>(i)].qty = 10 * i;
      v[static_cast<std::size_t>(i)].mark = "M" + std::to_string(i);
    }
    return v;
  }
  testsupport::tempdrive drive;
};

TEST_F(barlistfiles, WholeFileWrittenByteForByteAndReadBack) {
  const std::string path = folder + "1234-5.DAT";
  auto v = lines(3);
  ASSERT_TRUE(store::writebarlistfile(path, v).ok);
  const std::string bytes = drive.read(path);
  ASSERT_EQ(bytes.size(), 3000u + 3 * 500);
  EXPECT_EQ(bytes.substr(0, 7), "TRILK9X");
  EXPECT_EQ(bytes.substr(7, 193), std::string(193, '\0'));
  EXPECT_EQ(bytes.substr(200, 1000), store::packjobrecord(store::stg.curjob));
  EXPECT_EQ(bytes.substr(1200, 800), std::string(800, '\0'));
  EXPECT_EQ(bytes.substr(2000, 693), store::packreleaserecord(store::stg.currelease));
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(bytes.substr(3000 + static_cast<std::size_t>(i - 1) * 500, 500), store::packbarline(v[static_cast<std::size_t>(i)]));

  std::vector<barline> back(2);
  store::resetstore();
  ASSERT_TRUE(store::readbarlistwithheader("1234-5", back).ok);
  ASSERT_EQ(back.size(), 4u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(store::packbarline(back[static_cast<std::size_t>(i)]), store::packbarline(v[static_cast<std::size_t>(i)]));
  EXPECT_EQ(store::barlistjobnumber("1234-5"), "1234");
  EXPECT_EQ(store::barlistjobname("1234-5"), "BRIDGE");
  EXPECT_EQ(store::barlistmaterialusage(path), "DECK");
  EXPECT_EQ(store::countbarlistlines("1234-5"), 3);
}

// Every field of a line as read, each text with its exact bytes and length.
struct fielddump {
  std::string out;
  void text(const char*, std::string& t, std::size_t, store::dbread) { out += "[" + t + "]"; }
  void i32(const char*, std::int32_t& v) { out += std::to_string(v) + ","; }
  void i16(const char*, std::int16_t& v) { out += std::to_string(v) + ","; }
  void f32(const char*, float& v) { out += std::to_string(v) + ","; }
  void extra(bool) {}
};
std::string fieldsof(barline& l) {
  fielddump d;
  store::eachbarlinefield(l, d);
  return d.out;
}

// A list read into an empty array (its lines made fresh) and over an array of other, longer
// lines (read over in place) gives the same lines to the last byte of every field; the open of
// a release reads the same again, and one the user keeps closed leaves the array as it was.
TEST_F(barlistfiles, AListReadsTheSameIntoFreshLinesAndOverOldOnes) {
  const std::string path = folder + "1234-5.DAT";
  auto v = lines(3);
  v[2].comment = "EACH WAY TOP AND BOTTOM";
  v[2].commentexpanded = std::string(50, 'x');
  v[3].accdesc = "CHAIRS";
  ASSERT_TRUE(store::writebarlistfile(path, v).ok);
  std::vector<barline> fresh, over = lines(6), opened;
  for (auto& l : over) l.comment = l.accdesc = l.commentexpanded = std::string(60, 'q');
  ASSERT_TRUE(store::readbarlistlines(path, fresh).ok);
  ASSERT_TRUE(store::readbarlistlines(path, over).ok);
  bool refused = true;
  ASSERT_TRUE(store::openbarlistlines(path, opened, refused).ok);
  EXPECT_FALSE(refused);
  ASSERT_EQ(fresh.size(), 4u);
  ASSERT_EQ(over.size(), 4u);
  ASSERT_EQ(opened.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(fieldsof(fresh[i]), fieldsof(over[i])) << "line " << i;
    EXPECT_EQ(fieldsof(fresh[i]), fieldsof(opened[i])) << "line " << i;
    EXPECT_EQ(store::packbarline(fresh[i]), store::packbarline(v[i])) << "line " << i;
  }

  testsupport::scripteddialogs dialogs;
  const std::string whole = drive.read(path);
  drive.write(path, whole.substr(0, whole.size() - 7));
  dialogs->expectmsgbox("The file ends inside line 3", platform::resno);
  std::vector<barline> kept = lines(5);
  const std::string before = fieldsof(kept[4]);
  ASSERT_TRUE(store::openbarlistlines(path, kept, refused).ok);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(refused);
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(fieldsof(kept[4]), before);
  dialogs->expectmsgbox("2 lines can be read", platform::resyes);
  ASSERT_TRUE(store::openbarlistlines(path, kept, refused).ok);
  EXPECT_FALSE(refused);
  EXPECT_EQ(kept.size(), 3u);
}

TEST_F(barlistfiles, EstimatingModeTagsTheFile) {
  gs.isestimatingmode = -1;
  const std::string path = store::barlistfullpath("77");
  EXPECT_EQ(path, "C:\\TRILK97\\DATA\\ESTIMATE\\77.DAT");
  ASSERT_TRUE(store::writebarlistfile(path, lines(1)).ok);
  EXPECT_EQ(drive.read(path).substr(0, 14), "TRILK9XESTMODE");
}

TEST_F(barlistfiles, ShrunkListReadsBackWithoutItsDeletedLines) {
  const std::string path = folder + "1234-5.DAT";
  ASSERT_TRUE(store::writebarlistfile(path, lines(5)).ok);
  ASSERT_TRUE(store::writebarlistfile(path, lines(3)).ok);
  EXPECT_EQ(drive.read(path).size(), 4500u);
  std::vector<barline> back(2);
  EXPECT_TRUE(store::readbarlistlines("1234-5", back));
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[3].qty, 30);
  EXPECT_EQ(store::countbarlistlines("1234-5"), 3);

  // The line rewrite behaves the same and keeps the header.
  ASSERT_TRUE(store::writebarlistfile(path, lines(5)).ok);
  const std::string header = drive.read(path).substr(0, 3000);
  ASSERT_TRUE(store::writebarlistlines(path, lines(2)).ok);
  EXPECT_EQ(drive.read(path).size(), 4000u);
  EXPECT_EQ(drive.read(path).substr(0, 3000), header);
}

TEST_F(barlistfiles, HeaderRewriteWritesTheWeightAndKeepsTheLines) {
  const std::string path = folder + "1234-5.DAT";
  ASSERT_TRUE(store::writebarlistfile(path, lines(2)).ok);
  const std::string linesbefore = drive.read(path).substr(3000);
  store::jobrecord job = store::stg.curjob;
  job.jobname = "NEW NAME";
  store::releaserecord rel = store::stg.currelease;
  rel.lbstable[20] = {0, 1200, 300, 0, 45};
  ASSERT_TRUE(store::writebarlistheader(path, job, rel).ok);
  std::string bytes = drive.read(path);
  EXPECT_EQ(bytes.substr(0, 29), "TRILK9X   WT = 1545" + std::string(10, ' '));
  EXPECT_EQ(bytes.substr(200, 1000), store::packjobrecord(job));
  EXPECT_EQ(bytes.substr(3000), linesbefore);

  rel.lbstable[20] = {0, -12, 0, 0, 0};
  EXPECT_TRUE(store::writebarlistheader(path, job, rel));
  EXPECT_EQ(drive.read(path).substr(0, 28), "TRILK9X   WT = -12" + std::string(10, ' '));

  const std::string missing = folder + "9-9.DAT";
  EXPECT_TRUE(store::writebarlistheader(missing, job, rel).ok);
  EXPECT_FALSE(platform::fileexists(missing)) << "a header rewrite never creates a file";
}

TEST_F(barlistfiles, TwinsGetTheHeaderWhereTheyExist) {
  ASSERT_TRUE(store::writebarlistfile(folder + "1234-5.DAT", lines(1)).ok);
  ASSERT_TRUE(store::writebarlistfile(folder + "1234-5.DET", lines(1)).ok);
  store::jobrecord job = store::stg.curjob;
  job.jobname = "TWINS";
  EXPECT_TRUE(store::updatereleasebarlistheaders(job, store::stg.currelease));
  EXPECT_EQ(store::barlistjobname(folder + "1234-5.DAT"), "TWINS");
  EXPECT_EQ(store::barlistjobname(folder + "1234-5.DET"), "TWINS");

  ASSERT_TRUE(store::writebarlistfile(folder + "1234-5.DAT", lines(4)).ok);
  ASSERT_TRUE(store::copydatfiletodet(folder + "1234-5.DET").ok);
  EXPECT_EQ(store::countbarlistlines(folder + "1234-5.DET"), 4);
}

TEST_F(barlistfiles, ShortFilesGiveOneClearedLine) {
  struct c {
    std::size_t length;
    std::size_t arraysize;
    std::int16_t count;
  } cases[] = {{3000, 2, 0}, {3400, 2, 0}, {4250, 3, 2}, {2000, 2, -2}};
  for (const auto& k : cases) {
    std::string bytes(k.length, '\x07');
    drive.write(folder + "S.DAT", bytes);
    std::vector<barline> back = lines(4);
    EXPECT_TRUE(store::readbarlistlines("S", back));
    ASSERT_EQ(back.size(), k.arraysize) << k.length;
    if (k.arraysize == 2) {
      EXPECT_TRUE(store::islineblank(back[1])) << k.length;
    }
    EXPECT_EQ(store::countbarlistlines("S"), k.count) << k.length;
  }
  std::vector<barline> untouched = lines(2);
  EXPECT_TRUE(store::readbarlistlines("NOFILE", untouched));
  EXPECT_EQ(untouched.size(), 3u) << "a missing file leaves the caller's array";
  EXPECT_EQ(store::countbarlistlines("NOFILE"), 0);
  EXPECT_EQ(store::barlistjobnumber("NOFILE"), "");
}

TEST_F(barlistfiles, ViewOnlyWritesNothing) {
  gs.isviewonly = -1;
  EXPECT_TRUE(store::writebarlistfile(folder + "V.DAT", lines(1)).ok);
  EXPECT_TRUE(store::writebarlistlines(folder + "V.DAT", lines(1)).ok);
  EXPECT_FALSE(platform::fileexists(folder + "V.DAT"));
}

TEST_F(barlistfiles, TaggedLinesAreFound) {
  auto v = lines(3);
  ASSERT_TRUE(store::writebarlistfile(folder + "T.DAT", v).ok);
  EXPECT_FALSE(store::barlisthastaggedlines("T"));
  v[2].fab = " t";
  ASSERT_TRUE(store::writebarlistfile(folder + "T.DAT", v).ok);
  EXPECT_TRUE(store::barlisthastaggedlines("T"));
}

TEST_F(barlistfiles, MirrorReplacesTheFileUnlessDualWrite) {
  int puts = 0;
  store::storehooks.isedbon = [] { return true; };
  store::storehooks.edbputbarlist = [&](const std::string&, const std::vector<barline>&) {
    ++puts;
    return store::edbresult::done;
  };
  ASSERT_TRUE(store::writebarlistfile(folder + "M.DAT", lines(1)).ok);
  EXPECT_EQ(puts, 1);
  EXPECT_FALSE(platform::fileexists(folder + "M.DAT"));
  gs.isedbdualwrite = -1;
  ASSERT_TRUE(store::writebarlistfile(folder + "M.DAT", lines(1)).ok);
  EXPECT_TRUE(platform::fileexists(folder + "M.DAT"));
  EXPECT_TRUE(store::writebarlistfile(folder + "M.DAT", lines(1), true).ok);
  EXPECT_EQ(puts, 2) << "the file-only flag leaves the database alone";
}

// A database that fails is never an empty list, and a save it missed is said and healed.
class mirroredbarlist : public barlistfiles {
 protected:
  void SetUp() override {
    barlistfiles::SetUp();
    store::storehooks.isedbon = [] { return true; };
    store::storehooks.edbgetbarlist = [this](const std::string&, std::vector<barline>& l) {
      ++gets;
      if (getanswer == store::edbresult::done) l = database;
      return getanswer;
    };
    store::storehooks.edbputbarlist = [this](const std::string&, const std::vector<barline>& l) {
      ++puts;
      if (putanswer == store::edbresult::done) database = l;
      return putanswer;
    };
    store::storehooks.edbhealbarlist = [this](const std::string&,
                                              const std::function<bool(std::vector<barline>&)>& refresh) {
      ++heals;
      if (putanswer != store::edbresult::done) return putanswer;
      // Whatever a save does while the heal waits for the list's lock happens first.
      if (beforelock) std::exchange(beforelock, nullptr)();
      std::vector<barline> l(1);
      if (refresh(l)) database = l;
      return putanswer;
    };
  }
  // A mark as a save of another copy would leave it: under way ("saving") or given up, with the
  // time it was set.
  void writemark(const std::string& state, const std::string& copy, long long at) {
    ASSERT_TRUE(platform::writeall(path + ".EDBPENDING", "The database copy of this bar list may be older than the "
                                                         "file.\r\n" + state + " " + copy + "\r\n" +
                                                             std::to_string(at) + " 1\r\n")
                    .ok);
  }
  std::function<void()> beforelock;
  int heals = 0;
  testsupport::scripteddialogs dialogs;
  std::vector<barline> database = lines(2);
  store::edbresult getanswer = store::edbresult::done, putanswer = store::edbresult::done;
  int gets = 0, puts = 0;
  const std::string path = folder + "1234-5.DAT";
};

TEST_F(mirroredbarlist, AFailedReadIsNeverAnEmptyList) {
  struct readcase {
    bool dual, filethere;
    store::edbresult answer;
    bool ok;
    std::size_t lines;  // what the array holds afterwards (1-based count + 1)
    const char* said;   // "" when nothing is said
  };
  const readcase cases[] = {
      {true, true, store::edbresult::unreachable, true, 6, "The database could not be reached; the list was read from its file"},
      {true, true, store::edbresult::failed, true, 6, "could not be read from the database; the list was read from its file"},
      {true, false, store::edbresult::unreachable, false, 9, ""},
      {false, true, store::edbresult::unreachable, false, 9, ""},
      {false, true, store::edbresult::done, true, 3, ""},
  };
  for (const readcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dual) + std::to_string(c.filethere) + std::to_string(static_cast<int>(c.answer)));
    gs.isedbdualwrite = 0;
    (void)platform::deletefile(path);
    if (c.filethere) {
      ASSERT_TRUE(store::writebarlistfile(path, lines(5), true).ok);
    }
    gs.isedbdualwrite = c.dual ? -1 : 0;
    getanswer = c.answer;
    if (*c.said) dialogs->expectmsgbox(c.said);
    std::vector<barline> got = lines(8);
    const platform::fileresult r = store::readbarlistlines("1234-5", got);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (!c.ok) {
      EXPECT_NE(r.error.find("was not read"), std::string::npos) << r.error;
    }
    EXPECT_EQ(got.size(), c.lines);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
}

TEST_F(mirroredbarlist, ASaveTheDatabaseMissedIsSaidAndHealedAtTheNextOpen) {
  gs.isedbdualwrite = -1;
  putanswer = store::edbresult::unreachable;
  dialogs->expectmsgbox("The database could not be reached; the list was saved to its file only.");
  ASSERT_TRUE(store::writebarlistfile(path, lines(4)).ok) << "the file holds the list";
  EXPECT_TRUE(platform::fileexists(path + ".EDBPENDING"));
  EXPECT_EQ(database.size(), 3u);

  // The server is back: the open reads the newer file, not the database's old list, and the
  // database takes the file's list.
  putanswer = store::edbresult::done;
  dialogs->expectmsgbox("brought up to date from the file");
  std::vector<barline> got(1);
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(got.size(), 5u);
  EXPECT_EQ(database.size(), 5u);
  EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));

  // Copies alike: the database answers and nothing is said.
  const int before = gets;
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(gets, before + 1);
}

// An open that finds the mark brings the database up to date only from what the file and the
// mark hold once the list's lock is taken: a save that completes first is never undone, and
// only a mark a stopped save left is a repair the user hears of.
// A release name two jobs share: the releases screen of one never rewrites the header of the
// other's list file.
TEST_F(barlistfiles, AListFileOfAnotherJobKeepsItsHeader) {
  const std::string path = folder + "1-1.DAT";
  store::stg.curjob.jobnumber = "1";
  store::stg.curjob.jobname = "METRIC WALLS";
  store::stg.currelease.releasenumber = "1-1";
  ASSERT_TRUE(store::writebarlistfile(path, lines(2)).ok);
  std::string before;
  ASSERT_TRUE(platform::readall(path, before).ok);
  store::jobrecord other;
  other.jobnumber = "7";
  other.jobname = "DB JOB";
  const platform::fileresult r = store::updatereleasebarlistheaders(other, store::stg.currelease);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("belongs to job 1 (METRIC WALLS)"), std::string::npos) << r.error;
  std::string after;
  ASSERT_TRUE(platform::readall(path, after).ok);
  EXPECT_TRUE(after == before);
  store::stg.curjob.jobname = "METRIC WALLS RENAMED";
  EXPECT_TRUE(store::updatereleasebarlistheaders(store::stg.curjob, store::stg.currelease)) << "its own job rewrites it";
}

TEST_F(mirroredbarlist, AnOpenHealsUnderTheListsLockAndSaysSoOnlyForARealRepair) {
  gs.isedbdualwrite = -1;
  ASSERT_TRUE(store::writebarlistfile(path, lines(3), true).ok);
  const std::string me = store::thiscopy();
  // The clock stands still, so a mark set now stays a save under way however long the test runs.
  const long long now = static_cast<long long>(std::time(nullptr));
  core::setclock(static_cast<std::time_t>(now));

  // Another station's save is under way: its file is written, its database step waits for the
  // lock this open takes first. The open takes the file's list, quietly.
  writemark("saving", "someone on elsewhere (process 7)", now);
  std::vector<barline> got(1);
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(database.size(), 4u);
  EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));

  // A save completes while the open waits for the lock: the open leaves its newer list alone.
  writemark("saving", me, now);
  beforelock = [&] { ASSERT_TRUE(store::writebarlistfile(path, lines(6)).ok); };
  got.assign(1, barline{});
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(database.size(), 7u) << "the open wrote its older read over the save";
  EXPECT_EQ(got.size(), 7u);
  EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  // Left by a save that gave the database up, by a copy here that no longer runs, or so long
  // ago that no save is under way: each a repair, said once.
  for (const auto& [state, copy, at] : std::vector<std::tuple<std::string, std::string, long long>>{
           {"behind", me, now},
           {"saving", store::thisworkstation() + " (process 999999999)", now},
           {"saving", "someone on elsewhere (process 7)", now - 3600}}) {
    ASSERT_TRUE(store::writebarlistfile(path, lines(2), true).ok);
    writemark(state, copy, at);
    dialogs->expectmsgbox("brought up to date from the file");
    got.assign(1, barline{});
    ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
    EXPECT_EQ(database.size(), 3u) << state << " " << copy;
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok) << "a second open finds nothing to repair";
  }
}

// A repair is told by the workstation that makes it, once: the readers that take the list's lock
// just after it (here: opening while its write is still under the lock) find the list being
// repaired by a copy that runs and neither repair nor tell again. A repair the database did not
// take leaves the mark it repaired for the next open; one a stopped copy left is made again.
TEST_F(mirroredbarlist, EachRepairIsToldOnceWhateverReadersFollowIt) {
  gs.isedbdualwrite = -1;
  ASSERT_TRUE(store::writebarlistfile(path, lines(3), true).ok);
  const std::string me = store::thiscopy();
  const long long now = static_cast<long long>(std::time(nullptr));
  int nested = 0;
  bool failwrite = false;
  store::storehooks.edbhealbarlist = [&](const std::string&, const std::function<bool(std::vector<barline>&)>& refresh) {
    ++heals;
    std::vector<barline> l(1);
    const bool wrote = refresh(l);
    if (wrote && failwrite) return store::edbresult::failed;
    if (wrote) database = l;
    // Two more readers open the list as the repair lets the lock go.
    if (nested == 0) {
      ++nested;
      for (int reader = 0; reader < 2; ++reader) {
        std::vector<barline> other(1);
        EXPECT_TRUE(store::readbarlistlines("1234-5", other).ok);
        EXPECT_EQ(other.size(), 4u);
      }
      --nested;
    }
    return store::edbresult::done;
  };
  for (int repair = 0; repair < 9; ++repair) {
    SCOPED_TRACE(repair);
    database = lines(1);
    writemark("behind", me, now);
    dialogs->expectmsgbox("brought up to date from the file");
    std::vector<barline> got(1);
    ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
    EXPECT_EQ(database.size(), 4u);
    EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // The database refuses the repair: the mark stands as it was, nothing is told, and the next
  // open repairs and tells.
  writemark("behind", me, now);
  std::string mark;
  ASSERT_TRUE(platform::readall(path + ".EDBPENDING", mark).ok);
  failwrite = true;
  nested = 1;
  std::vector<barline> got(1);
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(got.size(), 4u);
  EXPECT_EQ(drive.read(path + ".EDBPENDING"), mark);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  failwrite = false;
  database = lines(1);
  dialogs->expectmsgbox("brought up to date from the file");
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(database.size(), 4u);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  // A copy that stopped in the middle of a repair: the repair is made again and told.
  database = lines(1);
  ASSERT_TRUE(platform::writeall(path + ".EDBPENDING",
                                 "The database copy of this bar list is being brought up to date from the file.\r\n"
                                 "healing " + store::thisworkstation() + " (process 999999999)\r\n" + mark)
                  .ok);
  dialogs->expectmsgbox("brought up to date from the file");
  ASSERT_TRUE(store::readbarlistlines("1234-5", got).ok);
  EXPECT_EQ(database.size(), 4u);
  EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// A save clears only the mark it set: a mark a later save set in the meantime stays for that
// save (or the next open) to settle.
TEST_F(mirroredbarlist, ASaveClearsOnlyItsOwnMark) {
  gs.isedbdualwrite = -1;
  core::setclock(std::time(nullptr));  // the later save's mark stays one under way
  store::storehooks.edbputbarlist = [this](const std::string&, const std::vector<barline>& l) {
    database = l;
    writemark("saving", "someone on elsewhere (process 7)", static_cast<long long>(core::now()));
    return store::edbresult::done;
  };
  ASSERT_TRUE(store::writebarlistfile(path, lines(4)).ok);
  EXPECT_TRUE(platform::fileexists(path + ".EDBPENDING"));
}

TEST_F(mirroredbarlist, WithoutDualWriteAListTheDatabaseDidNotTakeIsNotSaved) {
  for (store::edbresult answer : {store::edbresult::unreachable, store::edbresult::failed}) {
    putanswer = answer;
    const platform::fileresult r = store::writebarlistfile(path, lines(4));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("was not saved"), std::string::npos) << r.error;
    EXPECT_FALSE(platform::fileexists(path));
  }
}

// A list file is a whole list only with its header and whole lines of text: cut anywhere, or
// bytes of another kind, it names what is wrong; a whole list (also one whose header was never
// written, or with a stray control byte in a comment) passes.
TEST_F(barlistfiles, AFileCutShortOrNotAListIsNamed) {
  ASSERT_TRUE(store::writebarlistfile(folder + "W.DAT", lines(4)).ok);
  const std::string whole = drive.read(folder + "W.DAT");
  std::string random(5000, '\0');
  unsigned state = 12345;
  for (char& c : random) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  std::string tagless = whole;
  tagless.replace(0, 7, std::string(7, '\0'));
  std::string odd = whole;
  odd.replace(3000 + 80, 3, "\x01\x02\x7F");  // a few stray bytes in the first line's comment
  std::string garbled = whole;
  for (std::size_t i = 3500; i < 4000; ++i) garbled[i] = static_cast<char>(i % 32);
  const struct {
    std::string bytes;
    const char* fault;  // "" for a whole list
  } cases[] = {
      {whole, ""},
      {tagless, ""},
      {odd, ""},
      {whole.substr(0, 3000), ""},
      {"", "The file ends inside its header (0 of 3000 bytes)."},
      {whole.substr(0, 5), "The file ends inside its header (5 of 3000 bytes)."},
      {whole.substr(0, 2999), "The file ends inside its header (2999 of 3000 bytes)."},
      {whole.substr(0, 3001), "The file ends inside line 1 (1 of 500 bytes)."},
      {whole.substr(0, whole.size() - 1), "The file ends inside line 4 (499 of 500 bytes)."},
      {random, "The file does not begin as a bar list does"},
      {"TRILK9X" + random.substr(7), "Line 1 of the file holds no bar line"},
      {garbled, "Line 2 of the file holds no bar line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes");
    const std::string fault = store::barlistbytesfault(c.bytes);
    if (*c.fault == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
    drive.write(folder + "C.DAT", c.bytes);
    EXPECT_EQ(store::barlistfilefault(folder + "C.DAT"), fault);
  }
  EXPECT_EQ(store::barlistfilefault(folder + "MISSING.DAT"), "");

  // Every byte value, four of it in a text (the comment's; the last bytes of the line, where its
  // last text ends) or in a number (the quantity): only control bytes in a text make no line.
  for (int b = 0; b < 256; ++b) {
    const bool control = (b >= 1 && b < 0x20 && b != '\t') || b == 0x7F;
    for (const std::size_t at : {std::size_t{80}, std::size_t{496}, std::size_t{41}}) {
      std::string bytes = whole;
      bytes.replace(3500 + at, 4, std::string(4, static_cast<char>(b)));
      const bool intext = at != 41;
      EXPECT_EQ(store::barlistbytesfault(bytes).rfind("Line 2 of the file holds no bar line", 0) == 0, control && intext)
          << "byte " << b << " at " << at;
    }
  }
}

// A list that is not whole is said when it opens (the file, what is wrong, the lines that can be
// read), kept aside as it stands, and opened only with the user's word: kept closed, nothing is
// written over it; the same file opened again keeps no second copy, another cut of it does.
TEST_F(barlistfiles, AListCutShortIsSaidKeptAsideAndOpenedOnlyWithTheUsersWord) {
  testsupport::scripteddialogs dialogs;
  const std::string path = folder + "1234-5.DAT";
  ASSERT_TRUE(store::writebarlistfile(path, lines(4)).ok);
  EXPECT_TRUE(store::mayopenbarlistfile(path)) << "a whole list opens without a word";
  EXPECT_TRUE(store::mayopenbarlistfile(folder + "NEW.DAT"));
  const std::string whole = drive.read(path);
  const std::string cut = whole.substr(0, whole.size() - 1);
  drive.write(path, cut);
  dialogs->expectmsgbox("The bar list file " + path + " is not a whole list: The file ends inside line 4 (499 of 500 "
                        "bytes).\r\n\r\n3 lines can be read from it. The file as it stands is kept as " +
                            path + ".CUT.",
                        platform::resno);
  EXPECT_FALSE(store::mayopenbarlistfile(path));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(drive.read(path), cut);
  EXPECT_EQ(drive.read(path + ".CUT"), cut);

  dialogs->expectmsgbox("The file as it stands is kept already.", platform::resyes);
  EXPECT_TRUE(store::mayopenbarlistfile(path));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  const std::string header = whole.substr(0, 1234);
  drive.write(path, header);
  dialogs->expectmsgbox("The file ends inside its header (1234 of 3000 bytes).\r\n\r\n0 lines can be read", platform::resno);
  EXPECT_FALSE(store::mayopenbarlistfile(path));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(drive.read(path), header);
  EXPECT_EQ(drive.read(path + ".CUT"), cut);
  EXPECT_EQ(drive.read(path + ".CUT2"), header);

  // The database alone keeps the list: its file is neither read nor written.
  store::storehooks.isedbon = [] { return true; };
  EXPECT_TRUE(store::mayopenbarlistfile(path));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(barlistfiles, NumbersTooLongForAFileNameAreRefused) {
  std::string why;
  EXPECT_TRUE(store::issafenumberforpath(std::string(store::maxnumberlength, '7'), why)) << why;
  for (std::size_t n : {store::maxnumberlength + 1, std::size_t{300}, std::size_t{5000}}) {
    EXPECT_FALSE(store::issafenumberforpath(std::string(n, '7'), why));
    EXPECT_NE(why.find("a file name holds at most 251"), std::string::npos) << why;
  }
}

// A write killed halfway leaves the old file whole: the new content goes to a temporary file
// that replaces the old one only once it is complete.
TEST_F(barlistfiles, InterruptedWriteLeavesTheOldFile) {
  const std::string path = folder + "1234-5.DAT";
  ASSERT_TRUE(store::writebarlistfile(path, lines(3)).ok);
  const std::string old = drive.read(path);
  const std::vector<barline> big = lines(60000);
  const std::filesystem::path hostfolder = std::filesystem::path(drive.host(path)).parent_path();
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      _exit(store::writebarlistfile(path, big) ? 0 : 1);
    }
    for (int spin = 0; spin < 200000 && !caught; ++spin) {
      for (const auto& e : std::filesystem::directory_iterator(hostfolder))
        if (e.path().filename().string().find(".tmp") != std::string::npos) caught = true;
      if (waitpid(child, nullptr, WNOHANG) == child) break;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (caught) {
      EXPECT_EQ(drive.read(path), old);
    }
    for (const auto& e : std::filesystem::directory_iterator(hostfolder))
      if (e.path().filename().string().find(".tmp") != std::string::npos) std::filesystem::remove(e.path());
    if (!caught) {
      ASSERT_TRUE(store::writebarlistfile(path, lines(3)).ok);
    }
  }
  EXPECT_TRUE(caught) << "the write was never caught halfway";
}

TEST_F(barlistfiles, PathsAndNames) {
  gs.datadrive = "D:";
  gs.isdetailingmode = -1;
  EXPECT_EQ(store::barlistfullpath(" 1234-5 "), "D:\\TRILK97\\DATA\\BARLISTS\\1234-5.DET");
  gs.isdetailingmode = 0;
  EXPECT_EQ(store::barlistfullpath("1234-5"), "D:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT");
  EXPECT_EQ(store::barlistfullpath("1234-5.det"), "D:\\TRILK97\\DATA\\BARLISTS\\1234-5.DET");
  EXPECT_EQ(store::barlistfullpath("c:\\temp\\x.dat"), "C:\\TEMP\\X.DAT");
  EXPECT_EQ(store::zulbarlistpath("1234-5"), "D:\\TRILK97\\DATA\\BARLISTS\\1234-5.ZUL");
  gs.isestimatingmode = -1;
  EXPECT_EQ(store::barlistfullpath("1234-5"), "D:\\TRILK97\\DATA\\ESTIMATE\\1234-5.DAT");
  EXPECT_TRUE(platform::folderexists("D:\\TRILK97\\DATA\\ESTIMATE"));

  EXPECT_EQ(store::filenamefrompath("C:\\DATA\\X.DAT"), "X.DAT");
  EXPECT_EQ(store::filenamefrompath("C:\\DATA\\"), "C:\\DATA\\");
  EXPECT_EQ(store::filenamefrompath("X.DAT"), "X.DAT");
  EXPECT_EQ(store::folderfrompath("C:\\JOBS\\JOBS"), "C:\\JOBS\\") << "only the last component goes";
  EXPECT_EQ(store::folderfrompath("c:x.dat"), "C:");
  EXPECT_EQ(store::folderfrompath("X.DAT"), "");
  EXPECT_EQ(store::releasenamefrompath("d:\\b\\1234-5.det"), "1234-5");
  EXPECT_EQ(store::releasenamewithoutext("C:\\B\\1234-5.DAT"), "1234-5");
  EXPECT_EQ(store::releasenamewithoutext(".DAT"), ".DAT");
  EXPECT_EQ(store::jobnumberfromname("D:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT"), "1234");
}

TEST_F(barlistfiles, ReleaseNumberFromName) {
  struct c {
    settings::flag settings::settingsglobals::*setting;
    const char* job;
    const char* name;
    const char* release;
  } cases[] = {
      {nullptr, "", "1234-5", "5"},       {nullptr, "A", "A-B-C", "B-C"},
      {nullptr, "X", "A-B-C", "C"},       {nullptr, "", "12345", "12345"},
      {&settings::settingsglobals::parmsline304, "", "1234-007", "7"},
      {&settings::settingsglobals::parmsline304, "", "1234-000", "0"},
      {&settings::settingsglobals::parmsline304, "", "1234-0", "0"},
      {&settings::settingsglobals::parmsline304, "", "123", "123"},
      {&settings::settingsglobals::parmsline243, "", "12345-01", "1"},
      {&settings::settingsglobals::parmsline86, "", "123-01", "01"},
  };
  for (const auto& k : cases) {
    settings::resetsettings();
    if (k.setting) gs.*(k.setting) = -1;
    store::stg.curjob.jobnumber = k.job;
    EXPECT_EQ(store::releasenumberfromname(k.name), k.release) << k.name << " job " << k.job;
  }
  settings::resetsettings();
  gs.parmsline86 = -1;
  EXPECT_EQ(store::jobnumberfromname("123-01"), "123");
}

TEST_F(barlistfiles, NumbersThatCannotBeFileNamesAreRefused) {
  for (const char* bad : {"..\\..\\SYSTEM\\PARMS", "a/b", "C:X", "*", "12?", "..", "", "   "}) {
    std::string why;
    EXPECT_FALSE(store::issafenumberforpath(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
  std::string why;
  EXPECT_TRUE(store::issafenumberforpath("1234-5A", why));
  EXPECT_EQ(store::barlistfullpath("..\\..\\SYSTEM\\PARMS"), "");
  EXPECT_FALSE(store::writebarlistfile(store::barlistfullpath("..\\X"), lines(1)).ok);
}

}  // namespace

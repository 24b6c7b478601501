// Every move of a release's files, seen from the disk and the database: a rename, a rename
// refused, a delete, a job renumber, the archive copy and move, the USB copy to and from with
// the drawing, an import that fails half way or brings a cut list, and a release number another
// job holds. Each case compares every file under the drives folder (and every database row,
// where the mirror is on) before and after, and names exactly what may change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/releasetools.h"
#include "jobs/jobscreen.h"
#include "jobs/relscreen.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/moves/moves.h"
#include "store/renumber.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;
using settings::gs;

const std::string barlists = "C:\\TRILK97\\DATA\\BARLISTS\\";
const std::string drawings = "C:\\TRILK97\\DATA\\CADDWGS\\";
const std::string detback = "C:\\TRILK97\\DATA\\DETBACK\\";
const std::string backdwg = drawings + "BACKDWG\\";

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// The database as the mirror's seams see it: bar lines by list and kind, releases by job, and
// the jobs list. Its rows are part of every snapshot.
struct fakemirror {
  std::map<std::string, std::vector<store::barline>> lines;  // "<list>/<kind>"
  std::map<std::string, std::vector<store::releaserecord>> releases;
  std::vector<store::jobrecord> jobs = std::vector<store::jobrecord>(2);

  static std::string kind() { return gs.isestimatingmode ? "2" : gs.isdetailingmode ? "1" : "0"; }
  static std::string key(const std::string& name) { return store::releasenamefrompath(name) + "/" + kind(); }
  const store::releaserecord* releaserow(const std::string& name) const {
    const std::string number = store::releasenamefrompath(name);
    for (const auto& [job, rels] : releases)
      for (std::size_t i = 1; i < rels.size(); ++i)
        if (core::sametextignorecase(trimmed(rels[i].releasenumber), number)) return &rels[i];
    return nullptr;
  }

  void install() {
    auto& h = store::storehooks;
    h.isedbon = [] { return true; };
    h.edbgetbarlist = [this](const std::string& name, std::vector<store::barline>& out) {
      const auto f = lines.find(key(name));
      if (f != lines.end()) {
        out.assign(1, store::barline{});
        out.insert(out.end(), f->second.begin(), f->second.end());
      }
      return store::edbresult::done;
    };
    h.edbputbarlist = [this](const std::string& path, const std::vector<store::barline>& in) {
      std::vector<store::barline> kept;
      for (std::size_t i = 1; i < in.size(); ++i)
        if (!store::iseveryfieldblank(in[i])) kept.push_back(in[i]);
      if (kept.empty())
        lines.erase(key(path));
      else
        lines[key(path)] = kept;
      return store::edbresult::done;
    };
    h.edbhealbarlist = [this](const std::string& path, const std::function<bool(std::vector<store::barline>&)>& refresh) {
      std::vector<store::barline> in(1);
      if (refresh(in)) store::storehooks.edbputbarlist(path, in);
      return store::edbresult::done;
    };
    h.edbgetbarlistheader = [this](const std::string& path, store::jobrecord& job, store::releaserecord& rel) {
      const store::releaserecord* row = releaserow(path);
      if (!row) return;
      rel = *row;
      for (std::size_t i = 1; i < jobs.size(); ++i)
        if (core::sametextignorecase(trimmed(jobs[i].jobnumber), trimmed(row->jobnumber))) job = jobs[i];
    };
    h.edbputbarlistheader = [this](const std::string& path, const store::jobrecord&, const store::releaserecord& rel) {
      auto* row = const_cast<store::releaserecord*>(releaserow(path));
      if (!row) return false;
      *row = rel;
      return true;
    };
    h.edbgetjobs = [this](std::vector<store::jobrecord>& out) {
      out = jobs;
      return true;
    };
    h.edbputjobs = [this](const std::vector<store::jobrecord>& in) {
      jobs = in;
      return true;
    };
    h.edbgetreleases = [this](const std::string& job, std::vector<store::releaserecord>& out) {
      if (const auto f = releases.find(core::ucase(trimmed(job))); f != releases.end()) out = f->second;
      return true;
    };
    h.edbputreleases = [this](const std::string& job, const std::vector<store::releaserecord>& in) {
      std::vector<store::releaserecord> kept(1);
      for (std::size_t i = 1; i < in.size(); ++i)
        if (!core::isblanktext(in[i].releasenumber)) kept.push_back(in[i]);
      releases[core::ucase(trimmed(job))] = kept;
      return true;
    };
    h.edblockjobfilenow = [](bool) { return true; };
    h.edbjobfilelockis = [](std::string&, std::string&) { return false; };
    // A move's rows, as the mirror moves them: all or none.
    h.edbmoverows = [this](const store::rowmove& m, std::string& why) {
      auto up = [](const std::string& t) { return core::ucase(trimmed(t)); };
      fakemirror was = *this;
      for (const auto& [from, to] : m.releases) {
        for (const char* k : {"0", "1", "2"}) {
          if ((std::string(k) == "2") != m.estimate) continue;
          const auto f = lines.find(up(from) + "/" + k);
          if (f == lines.end()) continue;
          if (lines.count(up(to) + "/" + k)) {
            why = "lines under both numbers";
            *this = was;
            return store::edbresult::failed;
          }
          lines[up(to) + "/" + k] = f->second;
          lines.erase(f);
        }
        for (auto& [job, rels] : releases)
          for (auto& r : rels)
            if (up(r.releasenumber) == up(from)) r.releasenumber = core::padright(up(to), 12);
      }
      if (!m.oldjob.empty()) {
        if (const auto f = releases.find(up(m.oldjob)); f != releases.end()) {
          releases[up(m.newjob)] = f->second;
          releases.erase(up(m.oldjob));
        }
        for (auto& j : jobs)
          if (up(j.jobnumber) == up(m.oldjob)) j.jobnumber = core::padright(up(m.newjob), 8);
      }
      return store::edbresult::done;
    };
  }

  std::map<std::string, std::string> rows() const {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : lines) {
      std::string bytes;
      for (const auto& l : v) bytes += store::packbarline(l);
      out["DB:LINES/" + k] = bytes;
    }
    for (const auto& [job, rels] : releases) {
      std::string bytes;
      for (std::size_t i = 1; i < rels.size(); ++i) bytes += store::packreleaserecord(rels[i]);
      out["DB:RELEASES/" + job] = bytes;
    }
    std::string bytes;
    for (std::size_t i = 1; i < jobs.size(); ++i)
      if (!core::isblanktext(jobs[i].jobnumber)) bytes += store::packjobrecord(jobs[i]);
    out["DB:JOBS"] = bytes;
    return out;
  }
};

class ReleaseFileMoves : public ::testing::Test {
 public:  // the case tables lay their files through the fixture
  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    gs.isbarlistingmode = -1;
  }
  void TearDown() override { EXPECT_TRUE(d->done()) << d->transcripttext(); }

  // Every file under the drives folder by its upper-case path there, and the database's rows.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    const std::filesystem::path root = drive.root();
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::ifstream f(e.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << f.rdbuf();
      out[core::ucase(std::filesystem::relative(e.path(), root).generic_string())] = bytes.str();
    }
    if (mirror) for (const auto& [k, v] : mirror->rows()) out[k] = v;
    return out;
  }
  // The key a Windows path has in a snapshot.
  std::string keyof(const std::string& winpath) const {
    if (winpath.rfind("DB:", 0) == 0) return winpath;
    const std::filesystem::path host = drive.host(winpath);
    return core::ucase(std::filesystem::relative(host, drive.root()).generic_string());
  }
  // What differs between two snapshots: the keys added, removed or changed, sorted.
  static std::vector<std::string> changes(const std::map<std::string, std::string>& a,
                                          const std::map<std::string, std::string>& b) {
    std::vector<std::string> out;
    for (const auto& [k, v] : a)
      if (auto f = b.find(k); f == b.end() || f->second != v) out.push_back(k);
    for (const auto& [k, v] : b)
      if (!a.count(k)) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> keys(const std::vector<std::string>& winpaths) const {
    std::vector<std::string> out;
    for (const auto& p : winpaths) out.push_back(keyof(p));
    std::sort(out.begin(), out.end());
    return out;
  }

  // A bar list of n lines whose header names the job and release.
  void writelist(const std::string& path, const std::string& job, const std::string& release, int n,
                 const std::string& usage = "WALLS", const std::string& jobname = "") {
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.curjob.jobname = core::padright(jobname.empty() ? "JOB " + job : jobname, 25);
    store::stg.curjob.szish = "I";
    store::stg.curjob.lenim = "I";
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.jobnumber = core::padright(job, 8);
    store::stg.currelease.releasenumber = core::padright(release, 12);
    store::stg.currelease.materialusage = core::padright(usage, 30);
    std::vector<store::barline> lines(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      lines[static_cast<std::size_t>(i)].qty = i;
      lines[static_cast<std::size_t>(i)].szgr = "5";
      lines[static_cast<std::size_t>(i)].mark = core::padright("M" + std::to_string(i), lines[1].mark.size());
    }
    ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  }
  void writejob(const std::string& job, const std::vector<std::string>& releases) {
    std::vector<store::jobrecord> list(2);
    list[1].jobnumber = core::padright(job, 8);
    list[1].jobname = core::padright("JOB " + job, 25);
    list[1].szish = "I";
    list[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(list).ok);
    store::stg.curjob = list[1];
    std::vector<store::releaserecord> rels(1);
    for (const auto& r : releases) {
      rels.emplace_back();
      rels.back().jobnumber = core::padright(job, 8);
      rels.back().releasenumber = core::padright(r, 12);
    }
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
  }
  // Every file of a release: its list and companions, its drawing, its two kinds of backups.
  std::vector<std::string> releasefiles(const std::string& r) const {
    return {barlists + r + ".DAT", barlists + r + ".DEE", barlists + r + ".DEC", barlists + r + ".DES",
            drawings + r + ".DXF", detback + r + ".DEZ", detback + r + ".DEX", backdwg + r + ".DWG",
            backdwg + r + ".DWY"};
  }
  // Job 1 with releases 1-1 (every file), 1-10 (a list and a drawing) and 1-3 (no file yet).
  void layjob() {
    writejob("1", {"1-1", "1-10", "1-3"});
    for (const auto& p : releasefiles("1-1"))
      if (p.find(".DAT") == std::string::npos) drive.write(p, "of 1-1: " + p);
    writelist(barlists + "1-1.DAT", "1", "1-1", 5);
    writelist(barlists + "1-10.DAT", "1", "1-10", 2);
    drive.write(drawings + "1-10.DXF", "drawing of 1-10");
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = "1";
  }
  void openscreen(jobs::releasescreen& s) {
    d->allowunscripted(true);
    s.formload();
    s.formactivate();
    d->allowunscripted(false);
  }
  std::string headerrelease(const std::string& path) {
    store::jobrecord j;
    store::releaserecord r;
    EXPECT_TRUE(store::readbarlistheader(path, j, r, true).ok);
    return trimmed(r.releasenumber);
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
  std::unique_ptr<fakemirror> mirror;
};

// The release screen's number cell: a rename, a number taken, a release without files, and the
// same rename with the mirror's rows.
TEST_F(ReleaseFileMoves, RenameMovesEveryFileAndRowOrNone) {
  struct renamecase {
    const char* name;
    bool withmirror;
    int row;
    const char* typed;
    std::vector<std::pair<const char*, platform::msgboxresult>> boxes;  // text part, answer
    std::function<std::vector<std::string>(ReleaseFileMoves&)> changed;
    const char* numberafter;
  };
  const std::vector<renamecase> cases = {
      {"every file of the release moves, the other release's stay",
       false, 1, "1-2",
       {{"Note: This will ALSO rename the TrilkCAD drawing\r\n\r\n\r\nRename Release 1-1 to 1-2", resyes},
        {"Release 1-1.DAT has just been RENAMED TO: 1-2.DAT", resok}},
       [](ReleaseFileMoves& t) {
         auto v = t.releasefiles("1-1");
         for (const auto& p : t.releasefiles("1-2")) v.push_back(p);
         v.push_back("C:\\TRILK97\\DATA\\REL\\1.REL");
         return v;
       },
       "1-2"},
      {"a number on the job's list without files is refused by name",
       false, 1, "1-3",
       {{"You can't Change the name to an Existing Release Number!\r\n\r\nRelease 1-3 is already on line 3", resok}},
       [](ReleaseFileMoves&) { return std::vector<std::string>{}; }, "1-1"},
      {"a number whose drawing is there is refused",
       false, 1, "1-5",
       {{"You can't Change the name to an Existing Release Number!\r\n\r\nRelease 1-5 has files already.", resok}},
       [](ReleaseFileMoves&) { return std::vector<std::string>{}; }, "1-1"},
      {"a release without files says only that its number changed",
       false, 3, "1-4",
       {{"Note: This will NOT rename the TrilkCAD drawing\r\n\r\n\r\nRename Release 1-3 to 1-4", resyes},
        {"Release 1-3 had no files yet; its number is now 1-4.", resok}},
       [](ReleaseFileMoves&) { return std::vector<std::string>{"C:\\TRILK97\\DATA\\REL\\1.REL"}; }, "1-4"},
      {"with the mirror on the bar lines and the release row move with the files",
       true, 1, "1-2",
       {{"Rename Release 1-1 to 1-2", resyes}, {"has just been RENAMED TO: 1-2.DAT", resok}},
       [](ReleaseFileMoves& t) {
         auto v = t.releasefiles("1-1");
         for (const auto& p : t.releasefiles("1-2")) v.push_back(p);
         for (const char* k : {"C:\\TRILK97\\DATA\\REL\\1.REL", "DB:LINES/1-1/0", "DB:LINES/1-2/0", "DB:RELEASES/1"})
           v.push_back(k);
         return v;
       },
       "1-2"},
  };
  for (const renamecase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
    mirror.reset();
    store::resetstorehooks();
    gs.isedbdualwrite = 0;
    if (c.withmirror) {
      mirror = std::make_unique<fakemirror>();
      mirror->install();
      gs.isedbdualwrite = -1;
    }
    layjob();
    drive.write(drawings + "1-5.DXF", "an old drawing of 1-5");
    jobs::releasescreen s;
    openscreen(s);
    if (c.withmirror) {
      ASSERT_EQ(mirror->lines.count("1-1/0"), 1u);
    }
    const auto before = snapshot();
    for (const auto& [text, answer] : c.boxes) d->expectmsgbox(text, answer);
    s.type(c.row, 1, c.typed);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(changes(before, snapshot()), keys(c.changed(*this)));
    EXPECT_EQ(trimmed(s.rellst[static_cast<std::size_t>(c.row)].releasenumber), c.numberafter);
    if (std::string(c.numberafter) == "1-2") {
      EXPECT_EQ(headerrelease(barlists + "1-2.DAT"), "1-2");  // the list names its new number
      EXPECT_EQ(store::countbarlistlines(barlists + "1-2.DAT"), 5);
      std::vector<store::releaserecord> rels(2);
      ASSERT_TRUE(store::readreleasefile("1", rels).ok);
      EXPECT_EQ(trimmed(rels[1].releasenumber), "1-2");
    }
  }
  mirror.reset();
  store::resetstorehooks();
}

// A rename whose release list cannot be written (a full folder) or whose rows the database
// refuses moves nothing: the list keeps the old number, no "RENAMED TO", and the box says why.
TEST_F(ReleaseFileMoves, ARenameThatFailsMidwayLeavesEverythingAsItWas) {
  struct failcase {
    const char* name;
    bool withmirror;
    char failing;  // the kind of step made to fail
    const char* says;
  } cases[] = {
      {"the release folder is full", false, 'W', "No space left on device"},
      {"a file cannot move", false, 'F', "Permission denied"},
      {"the database refuses a row", true, 'D', "the row was refused"},
  };
  for (const failcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
    mirror.reset();
    store::resetstorehooks();
    gs.isedbdualwrite = 0;
    if (c.withmirror) {
      mirror = std::make_unique<fakemirror>();
      mirror->install();
      gs.isedbdualwrite = -1;
    }
    layjob();
    jobs::releasescreen s;
    openscreen(s);
    const auto before = snapshot();
    bool failed = false;
    store::movetrial.beforestep = [&](std::size_t, const store::move::step& st) {
      // The last step of its kind fails, once every step before it was made.
      if (st.kind != c.failing || failed) return platform::fileresult::success();
      if (c.failing == 'W' && st.a.find("\\REL\\") == std::string::npos) return platform::fileresult::success();
      failed = true;
      return platform::fileresult::failure(c.says);
    };
    d->expectmsgbox("Rename Release 1-1 to 1-2", resyes).expectmsgbox(c.says, resok);
    s.type(1, 1, "1-2");
    store::resetmovetrial();
    EXPECT_TRUE(failed);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    ASSERT_FALSE(d->transcript().empty());
    EXPECT_NE(d->transcript().back().find("Release 1-1 keeps its number."), std::string::npos)
        << d->transcripttext();
    EXPECT_EQ(changes(before, snapshot()), std::vector<std::string>{});
    EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "1-1");
  }
  mirror.reset();
  store::resetstorehooks();
}

// A delete takes the lists, companions, both kinds of backups and the drawing, so the next
// import of the number does not find it as its own.
TEST_F(ReleaseFileMoves, DeleteTakesTheBackupsAlong) {
  layjob();
  jobs::releasescreen s;
  openscreen(s);
  const auto before = snapshot();
  d->expectmsgbox("Are you SURE", resyes);
  d->allowunscripted(true);  // the weight roll-up's own boxes
  s.type(1, 1, "");
  d->allowunscripted(false);
  std::vector<std::string> gone;
  for (const auto& p : releasefiles("1-1")) gone.push_back(p);
  // The release file loses the line; the job's weights, all zero before and after, leave its
  // record in the jobs file as it was (the roll-up writes the table alone).
  for (const char* p : {"C:\\TRILK97\\DATA\\REL\\1.REL", "C:\\TRILK97\\DATA\\JOBMAS.BAC"})
    gone.push_back(p);
  EXPECT_EQ(changes(before, snapshot()), keys(gone));
}

// The screen was opened before another workstation added releases to the job and a list save
// wrote a release's weights: a delete or a rename on it changes only its own record, and the
// screen shows the releases added meanwhile.
TEST_F(ReleaseFileMoves, ARenameOrDeleteKeepsWhatAnotherWorkstationSavedSince) {
  struct editcase {
    const char* name;
    int row;
    const char* typed;
    std::vector<std::string> after;  // the release file's numbers after
  };
  const editcase cases[] = {
      {"a delete", 1, "", {"1-10", "1-3", "1-4", "1-5"}},
      {"a rename", 2, "1-20", {"1-1", "1-20", "1-3", "1-4", "1-5"}},
  };
  for (const editcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97"));
    layjob();
    jobs::releasescreen s;
    openscreen(s);
    // Another workstation, meanwhile.
    std::vector<store::releaserecord> theirs(2);
    ASSERT_TRUE(store::readreleasefile("1", theirs).ok);
    theirs[2].lbstable[1][1] = 293;
    theirs[2].lightbenttotallbs = 12;
    for (const char* r : {"1-4", "1-5"}) {
      theirs.emplace_back();
      theirs.back().jobnumber = "1";
      theirs.back().releasenumber = core::padright(r, 12);
    }
    ASSERT_TRUE(store::writereleasefile("1", theirs).ok);
    d->expectmsgbox("Are you SURE", resyes);
    if (c.row == 2) d->expectmsgbox("has just been RENAMED TO", resok);
    d->allowunscripted(true);  // the weight roll-up's own boxes
    s.type(c.row, 1, c.typed);
    d->allowunscripted(false);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    std::vector<store::releaserecord> now(2);
    ASSERT_TRUE(store::readreleasefile("1", now).ok);
    std::vector<std::string> numbers, shown;
    for (std::size_t i = 1; i < now.size(); ++i)
      if (!trimmed(now[i].releasenumber).empty()) numbers.push_back(trimmed(now[i].releasenumber));
    EXPECT_EQ(numbers, c.after);
    const std::string weighed = c.row == 2 ? "1-20" : "1-10";
    const std::size_t at = store::releaseindex(now, weighed);
    ASSERT_GT(at, 0u);
    EXPECT_EQ(now[at].lbstable[1][1], 293) << "the weights a list save wrote";
    EXPECT_EQ(now[at].lightbenttotallbs, 12);
    if (c.row == 1) {
      for (std::size_t i = 1; i < s.rellst.size(); ++i)
        if (!trimmed(s.rellst[i].releasenumber).empty()) shown.push_back(trimmed(s.rellst[i].releasenumber));
      EXPECT_EQ(shown, c.after) << "the screen shows what was added";
    }
    // The screen's own save later keeps them too.
    s.rellstchanged = true;
    s.saverellst();
    std::vector<store::releaserecord> saved(2);
    ASSERT_TRUE(store::readreleasefile("1", saved).ok);
    EXPECT_GT(store::releaseindex(saved, "1-5"), 0u);
    EXPECT_EQ(saved[store::releaseindex(saved, weighed)].lbstable[1][1], 293);
  }
}

// A delete whose move fails midway leaves the release listed, here and in the release file,
// with every file of it in place, and says so.
TEST_F(ReleaseFileMoves, ADeleteThatFailsKeepsTheRelease) {
  layjob();
  jobs::releasescreen s;
  openscreen(s);
  const auto before = snapshot();
  store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
    return k == 3 ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
  };
  d->expectmsgbox("Are you SURE", resyes).expectmsgbox("Permission denied", resok);
  s.type(1, 1, "");
  store::resetmovetrial();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcript().back().find("Release 1-1 was not deleted."), std::string::npos) << d->transcripttext();
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "1-1");
  EXPECT_EQ(changes(before, snapshot()), std::vector<std::string>{});
}

// While another copy's move of the release is still running (its journal held), a delete
// waits for it: the box offers to try again, and Cancel leaves the release as the move has it.
TEST_F(ReleaseFileMoves, ADeleteWaitsForAMoveStillRunning) {
  layjob();
  jobs::releasescreen s;
  openscreen(s);
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      char c = 0;
      if (k == 2 && (::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1)) ::_exit(8);
      return platform::fileresult::success();
    };
    ::_exit(store::renamereleasefiles("1-1", "1-7").ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const auto during = snapshot();
  d->expectmsgbox("Release 1-1 is held by a move that is not put back yet:", platform::rescancel);
  s.type(1, 1, "");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "1-1");
  EXPECT_EQ(changes(during, snapshot()), std::vector<std::string>{});
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other copy's move finishes";
  EXPECT_TRUE(std::filesystem::exists(drive.host(barlists + "1-7.DAT")));
}

// A release number whose list another job holds is refused where it is typed, naming the job;
// nothing of the other job's is touched.
TEST_F(ReleaseFileMoves, ANumberAnotherJobHoldsIsRefused) {
  layjob();
  // Job 2's new release line, offered with the job's prefix.
  writejob("2", {"2-"});
  jobs::releasescreen s;
  openscreen(s);
  const auto before = snapshot();
  d->expectmsgbox("Release 1-1 belongs to job 1: its list and drawing are that job's.", resok);
  s.type(1, 1, "1-1");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "2-");
  EXPECT_EQ(changes(before, snapshot()), std::vector<std::string>{});
}

// A job renumber moves each release's drawing to the new number, where the program keeps it,
// and the backups take the new number with their lists.
TEST_F(ReleaseFileMoves, JobRenumberTakesTheDrawings) {
  layjob();
  const auto before = snapshot();
  const std::string drawing = drive.read(drawings + "1-1.DXF");
  ASSERT_TRUE(store::renumberjobfiles(false, "1", "2").ok);
  std::vector<std::string> changed;
  for (const char* ext : {".DAT", ".DEE", ".DEC", ".DES"}) {
    changed.push_back(barlists + "1-1" + ext);
    changed.push_back(barlists + "2-1" + ext);
  }
  for (const char* p : {"1-10.DAT", "2-10.DAT"}) changed.push_back(barlists + p);
  for (const char* p : {"1-1.DEZ", "1-1.DEX", "2-1.DEZ", "2-1.DEX"}) changed.push_back(detback + p);
  for (const char* p : {"1-1.DWG", "1-1.DWY", "2-1.DWG", "2-1.DWY"}) changed.push_back(backdwg + p);
  for (const char* p : {"1-1.DXF", "1-10.DXF", "2-1.DXF", "2-10.DXF"}) changed.push_back(drawings + p);
  changed.push_back("C:\\TRILK97\\DATA\\REL\\1.REL");
  changed.push_back("C:\\TRILK97\\DATA\\REL\\2.REL");
  EXPECT_EQ(changes(before, snapshot()), keys(changed));
  EXPECT_EQ(drive.read(drawings + "2-1.DXF"), drawing) << "the drawing moved, none stays under the old number";
}

// The archive copy takes every release's drawing and the list and drawing backups with its
// lists; the move leaves none behind.
TEST_F(ReleaseFileMoves, ArchiveCopyAndMoveTakeTheDrawings) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
    std::filesystem::remove_all(drive.host("D:\\TRILK97"));
    layjob();
    const auto before = snapshot();
    ASSERT_TRUE(store::copyjobtofromarchive("D", "1", true, true, move));
    std::vector<std::string> sources = {"C:\\TRILK97\\DATA\\REL\\1.REL",
                                        barlists + "1-1.DAT", barlists + "1-1.DEE", barlists + "1-1.DEC",
                                        barlists + "1-1.DES", drawings + "1-1.DXF",
                                        barlists + "1-10.DAT", drawings + "1-10.DXF",
                                        detback + "1-1.DEZ", detback + "1-1.DEX", backdwg + "1-1.DWG",
                                        backdwg + "1-1.DWY"};
    std::vector<std::string> changed;
    for (const auto& p : sources) {
      changed.push_back("D" + p.substr(1));
      if (move) changed.push_back(p);
    }
    EXPECT_EQ(changes(before, snapshot()), keys(changed));
  }
}

// The USB copy with the drawing: to the stick every file the release's drawing needs; from it,
// the list and drawing, and the local callout files go when the copy has none; a cut list on
// the stick changes nothing.
TEST_F(ReleaseFileMoves, UsbCopyWithTheDrawing) {
  layjob();
  detailing::dg.curbarlistpath = barlists + "1-1.DAT";
  std::filesystem::create_directories(drive.host("D:\\USB"));
  std::string target = "D:\\USB";
  auto before = snapshot();
  d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok)
      .expectmsgbox("Files have been succesfully copied to USB Flash Drive/Path.", resok);
  detailing::copytofromfloppyask(target, -1, -1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(changes(before, snapshot()),
            keys({"D:\\USB\\1-1.DAT", "D:\\USB\\1-1.DXF", "D:\\USB\\1-1.DEE", "D:\\USB\\1-1.DEC"}));

  // From a stick holding another list and drawing of the release, without callout files.
  std::filesystem::remove_all(drive.host("D:\\USB"));
  writelist("D:\\USB\\1-1.DAT", "1", "1-1", 3);
  drive.write("D:\\USB\\1-1.DXF", "the stick's drawing");
  before = snapshot();
  d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok)
      .expectmsgbox("Replace the job and release information with the copy's?", resyes)
      .expectmsgbox("Are you SURE", resyes)
      .expectmsgbox("Are you SURE you are SURE", resyes)
      .expectmsgbox("Files have been succesfully copied from USB Flash Drive/Path.", resok);
  d->allowunscripted(true);
  detailing::copytofromfloppyask(target, 0, -1);
  d->allowunscripted(false);
  EXPECT_EQ(changes(before, snapshot()),
            keys({barlists + "1-1.DAT", drawings + "1-1.DXF", barlists + "1-1.DEE", barlists + "1-1.DEC"}));
  EXPECT_EQ(drive.read(drawings + "1-1.DXF"), "the stick's drawing");
  EXPECT_EQ(store::countbarlistlines(barlists + "1-1.DAT"), 3);

  // A list cut inside a line is refused with its name and fault.
  const std::string whole = drive.read("D:\\USB\\1-1.DAT");
  drive.write("D:\\USB\\1-1.DAT", whole.substr(0, whole.size() - 200));
  before = snapshot();
  d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok).expectmsgbox("Nothing was copied.", resok);
  detailing::copytofromfloppyask(target, 0, -1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("D:\\USB\\1-1.DAT"), std::string::npos);
  EXPECT_EQ(changes(before, snapshot()), std::vector<std::string>{});
}

class ImportMoves : public ReleaseFileMoves {
 public:
  void opening(int files) {
    d->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = " + std::to_string(files), resok);
  }
  void run(const std::function<void()>& script) {
    jobs::jobscreen s;
    s.Form_Load();
    script();
    s.buttonclicked("cmdImportmergedatdetfiles");
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
};

// A file reported not imported leaves the data drive as it was: a cut list is refused before
// anything is written, and a merge that fails puts the replaced list back.
TEST_F(ImportMoves, AFileNotImportedChangesNothing) {
  struct importcase {
    const char* name;
    std::function<void(ImportMoves&)> lay;
    const char* answer;  // to the Replace question; a list not whole is refused before it
    const char* reason;
  };
  const std::vector<importcase> cases = {
      {"a list cut inside a line",
       [](ImportMoves& t) {
         t.writelist(barlists + "1-1.DAT", "1", "1-1", 5, "OLD");
         t.writelist("D:\\IMPORT\\1-1.DAT", "1", "1-1", 5, "NEW");
         const std::string whole = t.drive.read("D:\\IMPORT\\1-1.DAT");
         t.drive.write("D:\\IMPORT\\1-1.DAT", whole.substr(0, whole.size() - 750));
       },
       "", "1-1.DAT: The file"},
      {"garbage of no whole number of lines",
       [](ImportMoves& t) {
         t.writelist(barlists + "1-1.DAT", "1", "1-1", 5, "OLD");
         std::string junk(5003, '\0');
         for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) % 251);
         t.drive.write("D:\\IMPORT\\1-1.DAT", junk);
       },
       "", "1-1.DAT: The file"},
      {"a job number too long for the jobs file, after the list was replaced",
       [](ImportMoves& t) {
         t.writelist(barlists + "123456789-1.DAT", "123456789", "123456789-1", 5, "OLD");
         t.writelist("D:\\IMPORT\\123456789-1.DAT", "123456789", "123456789-1", 2, "NEW");
       },
       "R", "is longer than 8 characters"},
  };
  for (const importcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    writejob("1", {"1-1"});
    c.lay(*this);
    const auto before = snapshot();
    run([&] {
      opening(1);
      if (*c.answer) d->expectinput("Replace,", c.answer);
      d->allowunscripted(true);  // the merge's own refusal box
    });
    d->allowunscripted(false);
    EXPECT_NE(d->transcripttext().find("These files were NOT imported"), std::string::npos);
    EXPECT_NE(d->transcripttext().find(c.reason), std::string::npos) << d->transcripttext();
    EXPECT_NE(d->transcripttext().find("Files Imported = 0"), std::string::npos);
    // The run's own notes (the folder remembered, the jobs file's daily backup) aside.
    auto changed = changes(before, snapshot());
    for (const char* own : {"C:\\TRILK97\\SYSTEM\\MISC\\LASTIMPO.TXT", "C:\\TRILK97\\DATA\\JOBMAS.BAC"})
      changed.erase(std::remove(changed.begin(), changed.end(), keyof(own)), changed.end());
    EXPECT_EQ(changed, std::vector<std::string>{});
  }
}

// With the mirror on, the header that arrived reaches the database with the lines: a new job
// gets its own file's name and its release the file's usage, whatever list came before it; a
// list imported under a new number names it in its header.
TEST_F(ImportMoves, TheImportedHeaderReachesTheDatabase) {
  writelist("D:\\IMPORT\\1234-1.DAT", "1234", "1234-1", 3, "NEWUSE", "BRIDGE");
  writelist("D:\\IMPORT\\5555-1.DAT", "5555", "5555-1", 2, "TOWERUSE", "TOWER");
  mirror = std::make_unique<fakemirror>();
  mirror->install();
  gs.isedbdualwrite = -1;
  writejob("1234", {"1234-1"});
  writelist(barlists + "1234-1.DAT", "1234", "1234-1", 5, "OLD", "BRIDGE");
  run([&] {
    opening(2);
    d->allowunscripted(true);
  });
  d->allowunscripted(false);
  std::string jobname;
  for (std::size_t i = 1; i < mirror->jobs.size(); ++i)
    if (trimmed(mirror->jobs[i].jobnumber) == "5555") jobname = trimmed(mirror->jobs[i].jobname);
  EXPECT_EQ(jobname, "TOWER");
  ASSERT_EQ(mirror->releases.count("5555"), 1u);
  ASSERT_GE(mirror->releases["5555"].size(), 2u);
  EXPECT_EQ(trimmed(mirror->releases["5555"][1].materialusage), "TOWERUSE");
  EXPECT_EQ(mirror->lines["5555-1/0"].size(), 2u);
  // The replaced release takes the usage that came with its list.
  ASSERT_GE(mirror->releases["1234"].size(), 2u);
  EXPECT_EQ(trimmed(mirror->releases["1234"][1].materialusage), "NEWUSE");
  EXPECT_EQ(mirror->lines["1234-1/0"].size(), 3u);
  mirror.reset();
  store::resetstorehooks();
}

}  // namespace

namespace {

// Each answer to a list that is there already: Replace writes the list and refreshes its
// release line, Skip and Cancel change nothing, reName adds the list under the next number,
// its header naming that number.
TEST_F(ImportMoves, EachAnswerChangesWhatItSays) {
  struct answercase {
    const char* answer;
    std::function<void(testsupport::scripteddialogs&)> boxes;
    std::vector<std::string> changed;
    const char* summary;  // "" when the run ends before it
  };
  const std::string rel = "C:\\TRILK97\\DATA\\REL\\1234.REL";
  const std::vector<answercase> cases = {
      {"R", [](testsupport::scripteddialogs&) {}, {barlists + "1234-1.DAT", rel}, "Files Imported = 1"},
      {"S",
       [](testsupport::scripteddialogs& d) { d->expectmsgbox("Skipping this File", resok); },
       {},
       "Files Imported = 0"},
      {"N",
       [](testsupport::scripteddialogs& d) {
         d->expectinput("Next available Release # is: 1234-2", "1234-2")
             .expectmsgbox("1234-1 has been RENAMED to 1234-2", resok);
       },
       {barlists + "1234-2.DAT", rel},
       "Files Imported = 1"},
      {"C", [](testsupport::scripteddialogs& d) { d->expectmsgbox("File Import CANCELLED by User", resok); }, {}, ""},
  };
  for (const answercase& c : cases) {
    SCOPED_TRACE(c.answer);
    std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    writejob("1234", {"1234-1"});
    writelist(barlists + "1234-1.DAT", "1234", "1234-1", 5, "OLD");
    writelist("D:\\IMPORT\\1234-1.DAT", "1234", "1234-1", 3, "NEW");
    const auto before = snapshot();
    run([&] {
      opening(1);
      d->expectinput("Replace,", c.answer);
      c.boxes(d);
      if (*c.summary) d->expectmsgbox(c.summary, resok).expectmsgbox("EMPTY", resno);
    });
    auto changed = changes(before, snapshot());
    for (const char* own : {"C:\\TRILK97\\SYSTEM\\MISC\\LASTIMPO.TXT", "C:\\TRILK97\\DATA\\JOBMAS.BAC"})
      changed.erase(std::remove(changed.begin(), changed.end(), keyof(own)), changed.end());
    EXPECT_EQ(changed, keys(c.changed));
    if (std::string(c.answer) == "N") {
      EXPECT_EQ(headerrelease(barlists + "1234-2.DAT"), "1234-2");
      EXPECT_EQ(drive.read(barlists + "1234-1.DAT"), before.at(keyof(barlists + "1234-1.DAT")));
    }
  }
}

}  // namespace

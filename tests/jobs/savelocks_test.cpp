// Saves that hold a file's save lock while other workstations save the same files: no box waits
// for a person while a lock is held, a part of a save that was refused says so, a refused jobs
// screen save keeps what was typed, and two workstations saving back to back lose nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "jobs/jobscreen.h"
#include "jobs/releaseweights.h"
#include "jobs/relscreen.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "support/atonce.h"
#include "support/boxesunderlock.h"
#include "support/heldbyanother.h"

namespace {

using platform::resyes;

// Another workstation inside a save of the file: it holds the file's save lock from the
// constructor until letgo.
using anotherholds = testsupport::heldbyanother;

class savelocks : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;

  void SetUp() override {
    reportsfixture::SetUp();
    store::datafilehooks.waitseconds = [](double) {};
    // A save refused by a lock the other workstation keeps is refused quickly here.
    store::sharedfiletimes().wait = 0.3;
    writejoblist({job("4711", "River Bridge")});
    writerels("4711", {release("4711", "4711-1")});
    jobs::installreleaseweights();
    detailing::installprogramhooks();
    ASSERT_TRUE(detailing::formloadsub());
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    store::stg.currelease = release("4711", "4711-1");
    writebarlist("4711-1", {bar(1, "4", 480)});
  }
  void TearDown() override {
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  static store::releaserecord releaseinfile(const std::string& number) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile("4711", rels).ok);
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == number) return rels[i];
    ADD_FAILURE() << number << " is not in the release file";
    return {};
  }
  static store::jobrecord jobinfile() {
    std::vector<store::jobrecord> jobs(2);
    EXPECT_TRUE(store::readjobfile(jobs));
    return jobs[1];
  }
};

// A list saved while another workstation is inside a save of the release file or of the jobs
// file: the list is saved; the part that was refused is told, with the list's lock given back
// first, and the next save stores it.
TEST_F(savelocks, alistsavetellswhatwasrefusedafteritslock) {
  struct refusal {
    const char* held;  // the file the other workstation saves
    const char* box;
    bool releasestored;
  };
  const std::string listpath = store::barlistfullpath("4711-1");
  for (const refusal& c : {refusal{"release", "The weights of release 4711-1 could not be stored", false},
                           refusal{"jobs", "The job's weights could not be stored.", true}}) {
    SCOPED_TRACE(c.held);
    writerels("4711", {release("4711", "4711-1")});
    writejoblist({job("4711", "River Bridge")});
    ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
    detailing::dg.linearray[1] = bar(100, "5", 1920);  // 100 #5 of 40 ft: 4172 lb
    const std::string held = std::string(c.held) == "release" ? store::releasefilepath("4711")
                                                              : store::jobfilepath(settings::gs.datadrive);
    {
      testsupport::watchboxes watch({listpath, store::releasefilepath("4711"), store::jobfilepath(settings::gs.datadrive)});
      anotherholds other(held);
      ASSERT_TRUE(other.held());
      dialogs->expectmsgbox(c.box);
      EXPECT_TRUE(detailing::savebarlst());
      other.letgo();
      EXPECT_TRUE(watch.watch->seen.empty()) << watch.watch->seen.front();
    }
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    if (!c.releasestored)
      EXPECT_NE(dialogs->transcript().back().find("The job's weights were not summed again either"), std::string::npos)
          << dialogs->transcripttext();
    std::vector<store::barline> saved(2);
    ASSERT_TRUE(store::readbarlistlines(listpath, saved, true).ok);
    EXPECT_EQ(saved[1].qty, 100);
    EXPECT_EQ(releaseinfile("4711-1").lbstable[20][3], c.releasestored ? 4172 : 0);
    EXPECT_EQ(jobinfile().lbstable[20][3], 0);

    // The other is done: the next save stores the release's and the job's weights.
    EXPECT_TRUE(detailing::savebarlst());
    EXPECT_EQ(releaseinfile("4711-1").lbstable[20][3], 4172);
    EXPECT_EQ(jobinfile().lbstable[20][3], 4172);
  }
}

// A jobs screen save refused because another workstation is saving the jobs file: the screen
// stays open with what was typed (with multi-user locks it keeps the permission too), and the
// save after the other is done writes it.
TEST_F(savelocks, arefusedjobsscreensavekeepsthetypedjob) {
  for (const bool multiuser : {false, true}) {
    SCOPED_TRACE(multiuser);
    settings::gs.ismultiuser = multiuser ? -1 : 0;
    writejoblist({job("4711", "River Bridge")});
    const std::string before = drive.read(store::jobfilepath("C:"));
    jobs::jobscreen s;
    s.Form_Load();
    if (multiuser) {
      dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
      s.buttonclicked("cmdModify");
    }
    ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
    {
      anotherholds other(store::jobfilepath("C:"));
      ASSERT_TRUE(other.held());
      dialogs->expectmsgbox("The job list could not be saved.").expectmsgbox("Leave the jobs screen anyway?", platform::resno);
      EXPECT_TRUE(s.Form_QueryUnload());  // the screen stays
      EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
      EXPECT_EQ(core::trimvariant(s.joblst[1].jobname), "Harbour Deck");
      EXPECT_EQ(drive.read(store::jobfilepath("C:")), before);
      if (multiuser) {
        EXPECT_TRUE(jobs::jg.hasjobfilelock);
        EXPECT_TRUE(exists(store::jobfilelockpath()));
      }
    }
    EXPECT_FALSE(s.Form_QueryUnload());
    EXPECT_EQ(core::trimvariant(jobinfile().jobname), "Harbour Deck");
    EXPECT_FALSE(exists(store::jobfilelockpath()));
  }
}

// A jobs screen whose save at its leave is refused may be left all the same: what was typed
// comes back when the screen opens again (the other workstation still saving or not), and its
// next leave saves it; with multi-user locks the permission goes with the screen.
TEST_F(savelocks, ajobsscreenleftwitharefusedsavekeepsthetypedjobforitsnextopening) {
  for (const bool multiuser : {false, true}) {
    SCOPED_TRACE(multiuser);
    settings::gs.ismultiuser = multiuser ? -1 : 0;
    writejoblist({job("4711", "River Bridge")});
    const std::string before = drive.read(store::jobfilepath("C:"));
    {
      anotherholds other(store::jobfilepath("C:"));
      ASSERT_TRUE(other.held());
      {
        jobs::jobscreen s;
        s.Form_Load();
        if (multiuser) {
          dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
          s.buttonclicked("cmdModify");
        }
        ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
        dialogs->expectmsgbox("The job list could not be saved.").expectmsgbox("Leave the jobs screen anyway?", resyes);
        EXPECT_FALSE(s.Form_QueryUnload());  // the screen goes
        EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
        EXPECT_EQ(drive.read(store::jobfilepath("C:")), before);
        EXPECT_FALSE(jobs::jg.hasjobfilelock);
        EXPECT_FALSE(exists(store::jobfilelockpath()));
      }
      jobs::jobscreen again;
      again.Form_Load();
      EXPECT_EQ(core::trimvariant(again.joblst[1].jobname), "Harbour Deck") << "the typed name came back";
      EXPECT_EQ(again.cell(1, 2), "Harbour Deck");
      other.letgo();
      if (multiuser) {
        dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
        again.buttonclicked("cmdModify");
      }
      EXPECT_FALSE(again.Form_QueryUnload());
      EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    }
    EXPECT_EQ(core::trimvariant(jobinfile().jobname), "Harbour Deck");
    jobs::jobscreen third;
    third.Form_Load();
    EXPECT_EQ(core::trimvariant(third.joblst[1].jobname), "Harbour Deck");
    EXPECT_FALSE(third.Form_QueryUnload());
  }
}

// In a folder that cannot lock, a lock file another workstation's killed copy left shows no
// sign of life: once it has stood unchanged for its lease the jobs screen's save takes it over
// and saves what was typed, with no box, and leaves no lock file behind (a live holder, which
// renews its file, is never taken over: the store's lock tests step that).
TEST_F(savelocks, aleftlockfileinafolderthatcannotlockistakenoverafteritsleaseandthejobsscreensaves) {
  struct nolocks {
    nolocks() { platform::simulatenolocks(true); }
    ~nolocks() { platform::simulatenolocks(false); }
  } const folderwithoutlocks;
  settings::gs.ismultiuser = 0;
  const std::string jobspath = store::jobfilepath("C:");
  const std::string lock = store::sharedfilelockpath(jobspath);
  ASSERT_TRUE(platform::writeall(lock, "ben on ws2 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  {
    jobs::jobscreen s;
    s.Form_Load();
    ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
    EXPECT_FALSE(s.Form_QueryUnload());
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  EXPECT_EQ(core::trimvariant(jobinfile().jobname), "Harbour Deck");
  EXPECT_FALSE(platform::fileexists(lock)) << "the lock file taken over is gone with the save";
}

// Each copy of the program saves as a workstation of its own host name.
std::function<int()> asworkstation(const std::string& host, const std::function<int()>& step) {
  return [host, step] {
    ::setenv("HOSTNAME", host.c_str(), 1);
    return step();
  };
}

// Two workstations adding releases on their releases screens at the same moment, back to back
// and with short pauses: every release a save wrote is in the file.
TEST_F(savelocks, tworeleasesscreenssavingatoncekeepeveryreleaseadded) {
  platform::diskflushes(false);
  for (const int pausemicros : {0, 3000}) {
    SCOPED_TRACE(pausemicros);
    writerels("4711", {release("4711", "4711-1")});
    const int rounds = 40;
    auto copy = [&](char who) {
      return asworkstation(std::string("ws-") + who, [&, who] {
        dialogs->allowunscripted();
        unsigned seed = static_cast<unsigned>(who);
        int saved = 0;
        for (int i = 0; i < rounds; ++i) {
          jobs::releasescreen s;
          s.formload();
          const std::size_t n = store::lastusedreleaseline(s.rellst);
          s.rellst.resize(n + 2);
          s.rellst[n + 1] = release("4711", "4711-" + std::string(1, who) + std::to_string(i));
          const std::size_t shown = dialogs->transcript().size();
          s.saverellst();
          bool refused = false;
          for (std::size_t k = shown; k < dialogs->transcript().size(); ++k)
            refused = refused || dialogs->transcript()[k].find("could not be saved") != std::string::npos;
          saved += refused ? 0 : 1;
          if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
        }
        return saved;
      });
    };
    const std::vector<int> saved = testsupport::atonce({copy('A'), copy('B')});
    ASSERT_GE(saved[0], 1);
    ASSERT_GE(saved[1], 1);
    std::vector<store::releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile("4711", rels).ok);
    int a = 0, b = 0;
    for (std::size_t i = 1; i < rels.size(); ++i) {
      const std::string n = core::trimvariant(rels[i].releasenumber);
      a += n.rfind("4711-A", 0) == 0;
      b += n.rfind("4711-B", 0) == 0;
    }
    EXPECT_EQ(a, saved[0]);
    EXPECT_EQ(b, saved[1]);
  }
  platform::diskflushes(true);
}

// Two workstations saving lists of different releases of one job at the same moment, back to
// back and with short pauses: every release whose weights were reported stored holds them.
TEST_F(savelocks, twolistssavingatoncekeepeveryreleasesweights) {
  platform::diskflushes(false);
  const int rounds = 60;
  for (const int pausemicros : {0, 3000}) {
    SCOPED_TRACE(pausemicros);
    std::vector<store::releaserecord> rels;
    for (const char who : {'A', 'B'})
      for (int i = 0; i < rounds; ++i) rels.push_back(release("4711", "4711-" + std::string(1, who) + std::to_string(i)));
    writerels("4711", rels);
    auto copy = [&](char who) {
      return asworkstation(std::string("ws-") + who, [&, who] {
        dialogs->allowunscripted();
        unsigned seed = static_cast<unsigned>(who);
        int stored = 0;
        for (int i = 0; i < rounds; ++i) {
          const std::string number = "4711-" + std::string(1, who) + std::to_string(i);
          std::vector<store::barline> lines{store::barline{}, bar(10 + i, "5", 1920)};
          if (jobs::storereleaseweights(store::barlistfullpath(number), lines).ok) ++stored;
          if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
        }
        return stored;
      });
    };
    const std::vector<int> stored = testsupport::atonce({copy('A'), copy('B')});
    ASSERT_GE(stored[0], 1);
    ASSERT_GE(stored[1], 1);
    std::vector<store::releaserecord> back(2);
    ASSERT_TRUE(store::readreleasefile("4711", back).ok);
    int a = 0, b = 0;
    for (std::size_t i = 1; i < back.size(); ++i) {
      const std::string n = core::trimvariant(back[i].releasenumber);
      if (back[i].lbstable[20][3] == 0) continue;
      a += n.rfind("4711-A", 0) == 0;
      b += n.rfind("4711-B", 0) == 0;
    }
    EXPECT_EQ(a, stored[0]);
    EXPECT_EQ(b, stored[1]);
  }
  platform::diskflushes(true);
}

// One workstation's releases screen rewriting a release's list headers while another saves the
// list's lines, at the same moment, back to back and with short pauses: every line a save
// wrote is in the list.
TEST_F(savelocks, aheaderrewrittenwhileanothersavesthelistkeepsitslines) {
  platform::diskflushes(false);
  const std::string listpath = store::barlistfullpath("4711-1");
  for (const int pausemicros : {0, 3000}) {
    SCOPED_TRACE(pausemicros);
    writebarlist("4711-1", {bar(1, "4", 480)});
    const int rounds = 40;
    auto notes = asworkstation("ws-A", [&] {
      dialogs->allowunscripted();
      unsigned seed = 1;
      for (int i = 0; i < rounds; ++i) {
        jobs::releasescreen s;
        s.formload();
        s.rellst[1].note[1] = core::padright("NOTE " + std::to_string(i), 15);
        s.releditedflags.assign(2, false);
        s.releditedflags[1] = true;
        s.updaterelinfo();
        if (s.releditedflags[1]) return -1;
        if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
      }
      return 0;
    });
    auto lines = asworkstation("ws-B", [&] {
      dialogs->allowunscripted();
      unsigned seed = 2;
      int saved = 0;
      for (int i = 0; i < rounds; ++i) {
        if (!detailing::openrelease("4711", "4711-1")) return -2;
        const std::size_t n = static_cast<std::size_t>(detailing::dg.n());
        detailing::dg.linearray.resize(n + 2);
        detailing::dg.linearray[n + 1] = bar(1, "5", 480);
        detailing::dg.linearray[n + 1].mark = core::padright("B" + std::to_string(i), 8);
        if (detailing::savebarlst(true)) ++saved;
        if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
      }
      return saved;
    });
    const std::vector<int> answers = testsupport::atonce({notes, lines});
    ASSERT_EQ(answers[0], 0);
    ASSERT_GE(answers[1], 1);
    std::vector<store::barline> back(2);
    ASSERT_TRUE(store::readbarlistlines(listpath, back, true).ok);
    int b = 0;
    for (const store::barline& l : back) b += !l.mark.empty() && l.mark[0] == 'B';
    EXPECT_EQ(b, answers[1]);
  }
  platform::diskflushes(true);
}

// A box the database copy raises inside the jobs screen's or the releases screen's save, or the
// releases screen's rewrite of a list's header (here "not reached"), comes once the locks are
// given back.
TEST_F(savelocks, adatabaseboxinascreenssavecomesafteritslocks) {
  settings::gs.isedbdualwrite = -1;
  settings::gs.isedbreadfromflatfiles = -1;
  store::storehooks.isedbon = [] { return true; };
  auto notreached = [] {
    platform::msgbox("The database could not be reached: test", platform::okonly + platform::exclamation,
                     "Database Not Reached");
    return false;
  };
  store::storehooks.edbputjobs = [&](const std::vector<store::jobrecord>&) { return notreached(); };
  store::storehooks.edbputreleases = [&](const std::string&, const std::vector<store::releaserecord>&) {
    return notreached();
  };
  store::storehooks.edbputbarlistheader = [&](const std::string&, const store::jobrecord&,
                                              const store::releaserecord&) { return notreached(); };
  const std::string jobspath = store::jobfilepath("C:");
  const std::string list = store::barlistfullpath("4711-1");
  for (const char* screen : {"jobs", "releases", "headers"}) {
    SCOPED_TRACE(screen);
    testsupport::watchboxes watch({jobspath, store::jobupdatefilepath(true), store::releasefilepath("4711"), list,
                      core::replaceall(list, ".DET", ".DAT")});
    dialogs->expectmsgbox("The database could not be reached: test");
    if (std::string(screen) == "headers") {
      // Both twins' headers go to the database; the one it did not take stays in the list file,
      // and the screen says so.
      dialogs->expectmsgbox("The database could not be reached: test").expectmsgbox("The bar list header was not updated");
      jobs::releasescreen s;
      s.formload();
      s.rellst[1].note[1] = core::padright("HEADER", 15);
      s.releditedflags.assign(2, false);
      s.releditedflags[1] = true;
      s.updaterelinfo();
      store::jobrecord j;
      store::releaserecord rel;
      ASSERT_TRUE(store::readbarlistheaderfrompath(list, j, rel).ok);
      EXPECT_EQ(core::trimvariant(rel.note[1]), "HEADER");
    } else if (std::string(screen) == "jobs") {
      jobs::jobscreen s;
      s.Form_Load();
      ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
      EXPECT_TRUE(s.savejoblst());
      EXPECT_EQ(core::trimvariant(jobinfile().jobname), "Harbour Deck");
    } else {
      jobs::releasescreen s;
      s.formload();
      s.rellst[1].note[1] = core::padright("EDITED", 15);
      s.saverellst();
      EXPECT_EQ(core::trimvariant(releaseinfile("4711-1").note[1]), "EDITED");
    }
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_TRUE(watch.watch->seen.empty()) << watch.watch->seen.front();
  }
}

}  // namespace

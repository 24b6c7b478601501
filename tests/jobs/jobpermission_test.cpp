#include "jobs/jobpermission.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "jobs/jobview.h"
#include "lines/rollup.h"
#include "store/releasefiles.h"
#include "settings/remembered.h"
#include "jobsfixture.h"
#include "platform/files.h"
#include "store/datafile.h"
#include "support/atonce.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/moves/moves.h"

namespace {

using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;

// Two workstations on one drive: each has its own program state (the jobs screen's globals)
// and its own user name, which is what its lock files say of it.
class TwoWorkstations : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
    const char* u = std::getenv("USER");
    saveduser_ = u ? u : "";
    settings::gs.ismultiuser = -1;
  }
  void TearDown() override {
    setenv("USER", saveduser_.c_str(), 1);
    jobstest::jobsfixture::TearDown();
  }
  struct workstation {
    std::string user;
    jobs::jobsglobals state;
  };
  // Runs the step as the workstation: its user name and its globals.
  void as(workstation& w, const std::function<void()>& step) {
    const char* u = std::getenv("USER");
    const std::string before = u ? u : "";
    setenv("USER", w.user.c_str(), 1);
    std::swap(jobs::jg, w.state);
    step();
    std::swap(jobs::jg, w.state);
    setenv("USER", before.c_str(), 1);
  }
  static store::jobrecord filejob(std::size_t line) {
    std::vector<store::jobrecord> file;
    store::readjobfile(file);
    return line < file.size() ? file[line] : store::jobrecord{};
  }
  static void type(jobs::jobscreen& s, std::int32_t row, int col, const std::string& text) {
    s.grid().usertyped(row, col + 1, text);
  }
  bool lockexists(const std::string& job) const { return exists("C:\\TRILK97\\DATA\\REL\\" + job + ".LOC"); }
  // Presses Releases on the row as the workstation: 1 when the releases screen opened (and
  // closed again without a list), else 0.
  int openreleases(jobs::jobscreen& s, workstation& w, std::int32_t row) {
    int shown = 0;
    jobs::jobscreenhooks.showreleasesscreen = [&](jobs::jobscreen&) {
      ++shown;
      return std::string();
    };
    as(w, [&] {
      s.zactivaterowcol(row, 1);
      s.cmdmenubutton_Click();
    });
    return shown;
  }

  workstation alice{"alice", {}}, bob{"bob", {}};
  std::string saveduser_;
};

TEST_F(TwoWorkstations, PermissionTakenByOneIsRefusedToTheOtherWithTheHolderNamed) {
  writejobs({"1234", "1300"});
  jobs::jobscreen a, b;
  as(alice, [&] { a.Form_Load(); });
  as(bob, [&] { b.Form_Load(); });
  EXPECT_TRUE(a.control("cmdModify").visible);
  EXPECT_FALSE(a.grid().usertyped(1, 3, "Renamed"));  // locked until the permission is had

  dialogs->expectmsgbox("You just requested permission to Add, Modify, or Delete Job(s)\r\n\r\nProceed", resyes)
      .expectmsgbox("You now have permission to modify the Job Master file");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  EXPECT_TRUE(alice.state.hasjobfilelock);
  EXPECT_EQ(a.control("cmdModify").caption, "Clear Modify");
  EXPECT_TRUE(a.control("cmdTruncatejobmasemptylinesatend").enabled);
  EXPECT_TRUE(a.control("cmdEzentry").visible);

  dialogs->expectmsgbox("Someone else already has permission to modify the Job Master file\r\n\r\nalice",
                        resok);
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  EXPECT_NE(dialogs->transcript().back().find(" locked this file on "), std::string::npos);
  EXPECT_NE(dialogs->transcript().back().find("[Job Master File Modify - Permission Denied]"), std::string::npos);
  EXPECT_FALSE(bob.state.hasjobfilelock);
  EXPECT_EQ(b.control("cmdModify").caption, "Modify Jobs");
  EXPECT_TRUE(b.control("cmdModify").enabled);

  // Given up: the lock is gone and the other may have it.
  dialogs->expectmsgbox("You currently have Permission to Modify the Job File\r\n\r\nDo you want to Give Up", resyes)
      .expectmsgbox("You just Relinquished your Permission to modify the Job Master file");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  EXPECT_FALSE(alice.state.hasjobfilelock);
  EXPECT_EQ(a.control("cmdModify").caption, "Modify Jobs");
  EXPECT_FALSE(a.control("cmdTruncatejobmasemptylinesatend").enabled);
  EXPECT_FALSE(exists(store::jobfilelockpath()));
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  EXPECT_TRUE(bob.state.hasjobfilelock);
}

// Another workstation's jobs lock refuses the permission by name; one that has stood long (a
// workstation that stopped without freeing it, perhaps) also names the way out.
TEST_F(TwoWorkstations, ARefusalForAnOldJobsLockNamesTheWayOut) {
  writejobs({"1234"});
  jobs::jobscreen b;
  as(bob, [&] { b.Form_Load(); });
  for (const int minutesago : {0, 30}) {
    SCOPED_TRACE(minutesago);
    drive.write(store::jobfilelockpath(), "ann on ws1 (process 77)\r\n2026-12-31 08:00:00\r\n");
    const std::time_t then = std::time(nullptr) - minutesago * 60;
    std::tm t{};
    localtime_r(&then, &t);
    ASSERT_TRUE(platform::setfilemodified(store::jobfilelockpath(),
                                          {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec})
                    .ok);
    dialogs->expectmsgbox("Someone else already has permission to modify the Job Master file\r\n\r\nann on ws1 "
                          "locked this file on 2026-12-31 08:00:00",
                          resok);
    as(bob, [&] { b.buttonclicked("cmdModify"); });
    const bool named = dialogs->transcript().back().find("clicking on 'Clear All File Locks'") != std::string::npos;
    EXPECT_EQ(named, minutesago > 0) << dialogs->transcript().back();
  }
}

TEST_F(TwoWorkstations, EditsOfTheOtherAreQueuedAndMergedWithoutOverwritingTheHolders) {
  writejobs({"1234", "1300"});
  jobs::jobscreen a, b;
  as(alice, [&] { a.Form_Load(); });
  as(bob, [&] { b.Form_Load(); });
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  as(alice, [&] { type(a, 1, 2, "Harbour Deck"); });

  // Without the permission only the contract tons can be typed; they wait in the queue.
  as(bob, [&] {
    EXPECT_FALSE(b.grid().usertyped(1, 3, "Other name"));
    type(b, 1, 6, "125");
    EXPECT_FALSE(b.Form_QueryUnload());
  });
  EXPECT_TRUE(exists(store::jobupdatefilepath(true)));
  EXPECT_EQ(filejob(1).contracttons, 0);

  // The holder saves on giving up: its name edit and the other's tons both land.
  dialogs->expectmsgbox("Do you want to Give Up this Permission?", resyes).expectmsgbox("You just Relinquished");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  const store::jobrecord j = filejob(1);
  EXPECT_EQ(core::trimvariant(j.jobname), "Harbour Deck");
  EXPECT_EQ(j.contracttons, 125);
  EXPECT_EQ(core::trimvariant(filejob(2).jobname), "Job 1300");
  EXPECT_EQ(a.joblst[1].contracttons, 125);
  EXPECT_FALSE(exists(store::jobupdatefilepath(true)));
  EXPECT_FALSE(exists(store::jobfilelockpath()));
}

TEST_F(TwoWorkstations, AQueuedChangeBringsTheHolderOnlyTheFieldsItChanged) {
  writejobs({"1234", "1300"});
  // Queued from the file as it stood then; the file has a new contractor since.
  store::jobrecord base = filejob(1), changed = base;
  changed.contracttons = 125;
  ASSERT_TRUE(store::queuejobupdate(changed, true, &base).ok);
  std::vector<store::jobrecord> file(2);
  ASSERT_TRUE(store::readjobfile(file));
  file[1].customer = core::padright("Acme2", 25);
  ASSERT_TRUE(store::writejobfile(file).ok);

  jobs::joblist list(2);
  ASSERT_TRUE(store::readjobfile(list));
  std::string consumed;
  EXPECT_TRUE(jobs::mergependingupdates(list, consumed));
  EXPECT_EQ(list[1].contracttons, 125);
  EXPECT_EQ(core::trimvariant(list[1].customer.str()), "Acme2");
}

// A change queued and then set back before the holder applies it ends where it was set back
// to, by the holder's merge and by the file's apply alike; what the holder saved meanwhile in
// another field stays.
TEST_F(TwoWorkstations, AQueuedChangeSetBackEndsAtItsLastValue) {
  for (const bool bymerge : {false, true}) {
    SCOPED_TRACE(bymerge ? "the holder's save merges" : "the queue applied to the file");
    writejobs({"1234"});
    (void)platform::deletefile(store::jobupdatefilepath(true));
    jobs::joblist mine(2);
    ASSERT_TRUE(store::readjobfile(mine));
    jobs::joblistimage read;
    read.keep(mine);
    mine[1].contracttons = 125;
    ASSERT_TRUE(jobs::queuejobedits(mine, read).ok);
    // The holder saves another field meanwhile.
    std::vector<store::jobrecord> file(2);
    ASSERT_TRUE(store::readjobfile(file));
    file[1].customer = core::padright("Acme2", 25);
    ASSERT_TRUE(store::writejobfile(file).ok);
    mine[1].contracttons = 0;
    ASSERT_TRUE(jobs::queuejobedits(mine, read).ok);

    store::jobrecord now;
    if (bymerge) {
      jobs::joblist holder(2);
      ASSERT_TRUE(store::readjobfile(holder));
      std::string consumed;
      jobs::mergependingupdates(holder, consumed);
      now = holder[1];
    } else {
      bool applied = false;
      ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
      now = filejob(1);
    }
    EXPECT_EQ(now.contracttons, 0);
    EXPECT_EQ(core::trimvariant(now.customer.str()), "Acme2");
  }
}

TEST_F(TwoWorkstations, TakingThePermissionReadsTheListAgainAndKeepsEditsTypedBefore) {
  writejobs({"1234", "1300"});
  jobs::jobscreen a;
  as(alice, [&] { a.Form_Load(); });
  as(alice, [&] { type(a, 2, 6, "40"); });
  // Another workstation renamed job 1234 meanwhile (the file keeps its two jobs) and added one.
  {
    std::vector<store::jobrecord> file;
    store::readjobfile(file);
    file[1].jobname = core::padright("Renamed elsewhere", 25);
    file.push_back(file[2]);
    file[3].jobnumber = core::padright("1400", 8);
    ASSERT_TRUE(store::writejobfile(file).ok);
  }
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  EXPECT_EQ(a.n(), 3);
  EXPECT_EQ(a.cell(1, 2), "Renamed elsewhere");
  EXPECT_EQ(a.joblst[2].contracttons, 40);
  EXPECT_EQ(a.zindexforrow(a.activerow()), 3);  // more jobs than before: the cursor on the last
  as(alice, [&] { EXPECT_FALSE(a.Form_QueryUnload()); });
  EXPECT_EQ(core::trimvariant(filejob(1).jobname), "Renamed elsewhere");
  EXPECT_EQ(filejob(2).contracttons, 40);
}

TEST_F(TwoWorkstations, ASaveIsRefusedWhenTheLockNoLongerNamesThisWorkstation) {
  writejobs({"1234"});
  jobs::jobscreen a;
  as(alice, [&] { a.Form_Load(); });
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  as(alice, [&] { type(a, 1, 2, "Kept edit"); });
  a.joblst.resize(3);
  a.joblst[2] = a.joblst[1];
  a.joblst[2].jobnumber = core::padright("1300", 8);
  // Someone cleared all locks and bob took the permission.
  drive.write(store::jobfilelockpath(), "bob on yard-pc\r\n2024-03-07 09:15:00\r\n");
  dialogs->expectmsgbox("this workstation no longer holds the permission", resok);
  as(alice, [&] { EXPECT_FALSE(a.Form_QueryUnload()); });
  const std::string said = dialogs->transcript().back();
  EXPECT_NE(said.find("bob on yard-pc locked this file on 2024-03-07"), std::string::npos) << said;
  EXPECT_EQ(core::trimvariant(filejob(1).jobname), "Job 1234");
  EXPECT_TRUE(exists(store::jobfilelockpath()));  // bob's lock stays
  EXPECT_FALSE(alice.state.hasjobfilelock);
  // Nothing typed is dropped: the change of job 1234 waits in the queue for bob, and the job
  // added here, which no queue carries, is kept with the screen's list; the box names both.
  EXPECT_NE(said.find("The changes of job 1234 were queued"), std::string::npos) << said;
  EXPECT_NE(said.find("Job 1300 (added here)"), std::string::npos) << said;
  const std::string kept = core::ucase(settings::gs.datadrive + "\\TRILK97\\DATA\\JOBMAS.K01");
  EXPECT_NE(said.find("kept in " + kept), std::string::npos) << said;
  std::string bytes;
  ASSERT_TRUE(platform::readall(kept, bytes).ok);
  ASSERT_EQ(bytes.size(), 2 * store::jobrecordsize);
  EXPECT_EQ(core::trimvariant(store::unpackjobrecord(bytes, store::jobrecordsize).jobnumber), "1300");
  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  EXPECT_EQ(core::trimvariant(filejob(1).jobname), "Kept edit");
}

TEST_F(TwoWorkstations, ReleasesOpenUnderTheJobsInUseLock) {
  writejobs({"1234", "1300"});
  jobs::jobscreen a, b;
  as(alice, [&] { a.Form_Load(); });
  as(bob, [&] { b.Form_Load(); });
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(alice, [&] { a.buttonclicked("cmdModify"); });

  int shown = 0;
  jobs::jobscreenhooks.showreleasesscreen = [&](jobs::jobscreen& s) {
    ++shown;
    EXPECT_TRUE(lockexists("1234"));
    EXPECT_EQ(core::trimvariant(store::stg.curjob.jobnumber), "1234");
    EXPECT_EQ(jobs::jg.currentjobline, 1);
    EXPECT_FALSE(jobs::jg.hasjobfilelock);  // the permission was given up on the way in
    EXPECT_TRUE(s.isgoingtoreleases);
    // The other workstation cannot enter the job meanwhile.
    std::swap(jobs::jg, alice.state);
    dialogs->expectmsgbox("1234: Job File is Being Used by Someone Else - Please Try Later\r\n" +
                          std::string(71, '_') + "\r\n\r\nNote: If you are SURE");
    as(bob, [&] {
      b.zactivaterowcol(1, 1);
      b.cmdmenubutton_Click();
    });
    EXPECT_NE(dialogs->transcript().back().find("msgbox[Job 1234 Is In Use]"), std::string::npos);
    std::swap(jobs::jg, alice.state);
    return std::string();
  };
  as(alice, [&] {
    a.zactivaterowcol(1, 1);
    std::int16_t f1 = jobs::key_f1;
    a.Form_KeyDown(f1);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(lockexists("1234"));  // back without a bar list: the job is free again
  EXPECT_FALSE(exists(store::jobfilelockpath()));
  EXPECT_EQ(a.control("cmdModify").caption, "Modify Jobs");

  // A lock left behind keeps everyone out, this workstation too; removed, the job opens.
  drive.write("C:\\TRILK97\\DATA\\REL\\1300.LOC", "");
  dialogs->expectmsgbox("1300: Job File is Being Used");
  as(alice, [&] {
    a.zactivaterowcol(2, 1);
    a.cmdmenubutton_Click();
  });
  EXPECT_EQ(shown, 1);
  std::filesystem::remove(drive.host("C:\\TRILK97\\DATA\\REL\\1300.LOC"));
  jobs::jobscreenhooks.showreleasesscreen = [&](jobs::jobscreen&) {
    ++shown;
    return std::string("1300-2");
  };
  as(alice, [&] { a.cmdmenubutton_Click(); });
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(alice.state.gotolistrelease, "1300-2");
  EXPECT_TRUE(lockexists("1300"));  // the bar list screen works in the job now
}

// The job of the list open on this copy's detailing screen: its releases open under the lock
// that list holds, and coming back leaves that lock held.
TEST_F(TwoWorkstations, TheOpenListsJobOpensUnderItsOwnLockAndKeepsIt) {
  writejobs({"1234"});
  jobs::jobscreen a;
  as(alice, [&] { a.Form_Load(); });
  as(alice, [&] {
    ASSERT_TRUE(store::setjoblock(true, "1234").ok);
    store::holdjoblockforlist("1234");
  });
  EXPECT_EQ(openreleases(a, alice, 1), 1) << dialogs->transcripttext();
  EXPECT_TRUE(lockexists("1234")) << "the detailing screen still works in the job";
  as(alice, [&] { EXPECT_TRUE(store::heldbythiscopy(store::joblockpath("1234"))); });
}

TEST_F(TwoWorkstations, SingleUserReleasesSaveTheListAndTakeNoLock) {
  settings::gs.ismultiuser = 0;
  writejobs({"1234"});
  jobs::jobscreen s;
  s.Form_Load();
  EXPECT_FALSE(s.control("cmdModify").visible);
  type(s, 1, 2, "Saved first");
  jobs::jobscreenhooks.showreleasesscreen = [](jobs::jobscreen&) { return std::string(); };
  s.cmdmenubutton_Click();
  EXPECT_EQ(core::trimvariant(filejob(1).jobname), "Saved first");
  EXPECT_FALSE(lockexists("1234"));
  EXPECT_EQ(jobs::jg.currentjobline, 1);
}

TEST_F(TwoWorkstations, BlankLineOpensNothingAndALaterClickWorks) {
  writejobs({"1234"});
  jobs::jobscreen s;
  s.Form_Load();
  int shown = 0;
  jobs::jobscreenhooks.showreleasesscreen = [&](jobs::jobscreen&) {
    ++shown;
    return std::string();
  };
  s.zactivaterowcol(2, 1);  // the new blank line after the last job
  s.zgrid_DblClick(1, 2);
  EXPECT_EQ(shown, 0);
  s.zgrid_DblClick(1, 1);
  EXPECT_EQ(shown, 1);
}

TEST_F(TwoWorkstations, EstimatingListEntryTakesAndFreesTheJobsLock) {
  settings::gs.isbarlistingmode = 0;
  settings::gs.isestimatingmode = -1;
  writejobs({"E77"});
  jobs::jobscreen s;
  s.Form_Load();
  EXPECT_EQ(s.control("cmdMenubutton").caption, "Estimate List");
  const std::string lock = "C:\\TRILK97\\DATA\\ESTIMATE\\E77.LOC";
  // The screen closes towards the list under the job's lock; no list screen takes the job over
  // in this program, so the lock is freed afterwards.
  bool closed = false;
  s.closeview = [&] {
    closed = true;
    EXPECT_TRUE(exists(lock));
    EXPECT_TRUE(s.isgoingtoestimatelist);
    EXPECT_EQ(store::stg.currelease.releasenumber, "E77         ");
    EXPECT_EQ(core::trimvariant(store::stg.currelease.materialusage), "");
  };
  s.zactivaterowcol(1, 1);
  s.cmdmenubutton_Click();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(s.isgoingtoestimatelist);
  EXPECT_FALSE(exists(lock));
  std::string last;
  settings::lastjobget(last);
  EXPECT_EQ(core::trimvariant(last), "E77");

  drive.write(lock, "");
  closed = false;
  dialogs->expectmsgbox("E77: Job File is Being Used by Someone Else");
  s.cmdmenubutton_Click();
  EXPECT_FALSE(closed);
}

// A copy killed while it held a lock: its restart (same user and machine) takes its own dead
// lock over at once; the other workstation is refused with the holder and the time named, in
// the jobs screen and inside a job, and a job in use is not renumbered nor asked about twice.
TEST_F(TwoWorkstations, AKilledCopysLocksAreTakenOverByItsRestartAndNamedToTheOther) {
  writejobs({"4711", "4720"});
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  std::string alicehere;
  as(alice, [&] { alicehere = store::thisworkstation(); });
  const std::string dead = alicehere + " (process " + std::to_string(gone) + ", start 1)\r\n2026-12-30 09:15:00\r\n";
  drive.write(store::jobfilelockpath(), dead);
  drive.write(store::joblockpath("4711"), dead);
  jobs::jobscreen a, b;
  as(alice, [&] { a.Form_Load(); });
  as(bob, [&] { b.Form_Load(); });

  dialogs->expectmsgbox("Someone else already has permission to modify the Job Master file\r\n\r\n" + alicehere +
                        " locked this file on 2026-12-30 09:15:00");
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  dialogs->expectmsgbox("4711: Job File is Being Used by Someone Else", resok);
  EXPECT_EQ(openreleases(b, bob, 1), 0);
  EXPECT_NE(dialogs->transcript().back().find("'Clear All File Locks'\r\n\r\nIn use by " + alicehere +
                                              " since 2026-12-30 09:15:00"),
            std::string::npos)
      << dialogs->transcript().back();
  // Without the permission the grid keeps its keys, and says why where the prompt is read.
  as(bob, [&] {
    b.zactivaterowcol(1, 2);
    std::int16_t key = 'A';
    b.zgrid_KeyPress(key);
  });
  EXPECT_NE(b.control("FieldPrompt").caption.find("press Modify Jobs"), std::string::npos);
  EXPECT_NE(b.control("FieldPrompt").caption.find(alicehere + " has that permission since 2026-12-30 09:15:00"),
            std::string::npos)
      << b.control("FieldPrompt").caption;

  // Alice starts again: her dead copy's jobs lock is hers to take, no "someone else".
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(alice, [&] { a.buttonclicked("cmdModify"); });
  EXPECT_TRUE(alice.state.hasjobfilelock) << dialogs->transcripttext();
  as(alice, [&] { EXPECT_TRUE(store::heldbythiscopy(store::jobfilelockpath())); });
  // Renumbering a job in use: refused at once, naming the holder; no "Are you Sure ??".
  drive.write(store::joblockpath("4720"), "bob on ws2 (process 12, start 3)\r\n2026-12-30 09:20:00\r\n");
  dialogs->expectmsgbox("Renaming NOT Allowed! 4720: Job File is Being Used by Someone Else");
  as(alice, [&] { type(a, 2, 1, "4730"); });
  EXPECT_NE(dialogs->transcript().back().find("In use by bob on ws2 since 2026-12-30 09:20:00"), std::string::npos)
      << dialogs->transcripttext();
  for (const std::string& box : dialogs->transcript()) EXPECT_EQ(box.find("Are you Sure ??"), std::string::npos) << box;
  EXPECT_EQ(core::trimvariant(a.joblst[2].jobnumber), "4720");
  // And her dead copy's job lock: the job opens.
  EXPECT_EQ(openreleases(a, alice, 1), 1) << dialogs->transcripttext();
  // Going to the releases gave Modify Jobs up: the other workstation gets in after her.
  EXPECT_FALSE(alice.state.hasjobfilelock);
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  EXPECT_TRUE(bob.state.hasjobfilelock) << dialogs->transcripttext();
}

TEST_F(TwoWorkstations, DatabaseModeTakesThePermissionThroughTheMirrorsLock) {
  writejobs({"1234"});
  std::vector<store::jobrecord> db;
  store::readjobfile(db);
  mirrorjobsin(db);
  jobs::jobscreen without;
  without.Form_Load();
  EXPECT_TRUE(without.control("cmdModify").visible);
  EXPECT_FALSE(without.control("cmdModify").enabled);

  bool dblock = false;
  store::storehooks.edblockjobfilenow = [&](bool take) {
    dblock = take;
    return true;
  };
  store::storehooks.edbjobfilelockis = [&](std::string& holder, std::string& since) {
    if (dblock) holder = "alice", since = "today";
    return dblock;
  };
  jobs::jobscreen s;
  s.Form_Load();
  EXPECT_TRUE(s.control("cmdModify").enabled);
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  s.buttonclicked("cmdModify");
  EXPECT_TRUE(dblock);
  EXPECT_TRUE(jobs::jg.hasjobfilelock);
  EXPECT_TRUE(s.grid().usertyped(1, 3, "Via the mirror"));
  EXPECT_FALSE(s.Form_QueryUnload());
  ASSERT_GE(db.size(), 2u);
  EXPECT_EQ(core::trimvariant(db[1].jobname), "Via the mirror");
  EXPECT_FALSE(dblock);
}

// A database that gave no jobs list is no empty list: the screen's list is never saved over
// it; a list it gave is.
TEST_F(TwoWorkstations, AJobsListTheDatabaseDidNotGiveIsNotSavedOver) {
  store::storehooks.isedbon = [] { return true; };
  bool answers = false;
  store::storehooks.edbgetjobs = [&](std::vector<store::jobrecord>&) { return answers; };
  jobs::jobscreen s;
  EXPECT_FALSE(s.readjoblst());
  answers = true;
  EXPECT_TRUE(s.readjoblst());
}

TEST(JobFieldMerge, OnlyTheFieldsThatChangedAreTaken) {
  store::jobrecord base, holder, other;
  base.jobname = holder.jobname = other.jobname = core::padright("Old", 25);
  holder.jobname = core::padright("Holder's", 25);
  other.contracttons = 7;
  other.lbstable[20][3] = 900;
  other.enotes[2] = core::padright("note", 30);
  jobs::mergechangedfields(holder, base, other);
  EXPECT_EQ(core::trimvariant(holder.jobname), "Holder's");
  EXPECT_EQ(holder.contracttons, 7);
  EXPECT_EQ(holder.lbstable[20][3], 900);
  EXPECT_EQ(core::trimvariant(holder.enotes[2]), "note");
}

}  // namespace

namespace {

// With the locks off (a new drive's setting) both jobs screens save the whole list: each writes
// only what it changed over the file as it stands, and a field both changed keeps the first
// save's value, named in a box. A weight roll-up written meanwhile stays too.
TEST_F(TwoWorkstations, WithLocksOffEachScreenWritesOnlyItsOwnChanges) {
  settings::gs.ismultiuser = 0;
  writejobs({"4700", "4711"});
  jobs::jobscreen a, b;
  as(alice, [&] { a.Form_Load(); });
  as(bob, [&] { b.Form_Load(); });
  auto added = [](const std::string& number) {
    store::jobrecord j;
    j.jobnumber = core::padright(number, 8);
    j.jobname = core::padright("Job " + number, 25);
    j.szish = "I";
    j.lenim = "I";
    return j;
  };
  a.joblst.resize(4);
  a.joblst[3] = added("4712");
  a.joblst[2].customer = core::padright("ACME2", 25);
  b.joblst.resize(4);
  b.joblst[3] = added("4720");
  b.joblst[2].customer = core::padright("BOBCO", 25);
  b.joblst[2].contact = core::padright("BOB", b.joblst[2].contact.size());
  b.joblst[1].jobname = core::padright("RENAMED BY BOB", 25);
  as(alice, [&] { a.savejoblst(); });
  // A release save of job 4711 rolls its weights up meanwhile.
  store::jobrecord weighed = filejob(2);
  weighed.lbstable[20][4] = 293;
  ASSERT_TRUE(store::writejobweighttable(weighed, 2));

  dialogs->expectmsgbox("these of this screen were not written:\r\n\r\nJob 4711: Contractor (changed on another "
                        "workstation since; its values are kept)");
  as(bob, [&] { b.savejoblst(); });
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // The saving screen's lines stay where they are; the other's new job comes after them.
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"4700", "4711", "4720", "4712"}));
  EXPECT_EQ(core::trimvariant(filejob(1).jobname), "RENAMED BY BOB");
  EXPECT_EQ(core::trimvariant(filejob(2).customer), "ACME2");
  EXPECT_EQ(core::trimvariant(filejob(2).contact), "BOB");
  EXPECT_EQ(filejob(2).lbstable[20][4], 293);
  // Bob's screen shows the list as saved, and its next save changes nothing.
  EXPECT_EQ(jobs::findjobline(b.joblst, "4712"), 4);
  const std::string saved = drive.read(store::jobfilepath("C:"));
  as(bob, [&] { b.savejoblst(); });
  EXPECT_EQ(drive.read(store::jobfilepath("C:")), saved);

  // A job removed on one screen is not brought back by the other's save; one removed on the
  // other while changed here is named.
  a.readjoblst();
  b.readjoblst();
  a.joblst[static_cast<std::size_t>(jobs::findjobline(a.joblst, "4720"))] = store::jobrecord{};
  b.joblst[static_cast<std::size_t>(jobs::findjobline(b.joblst, "4720"))].customer = core::padright("LATE EDIT", 25);
  as(alice, [&] { a.savejoblst(); });
  dialogs->expectmsgbox("Job 4720: removed or renumbered on another workstation since");
  as(bob, [&] { b.savejoblst(); });
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"4700", "4711", "4712"}));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// A release saved while the other workstation holds the permission queues its job's total;
// the holder's leave stores it, summed from the release file as it stands then, after the
// edits queued with an older table.
TEST_F(TwoWorkstations, TheHoldersLeaveStoresTheQueuedWeightsNewestLast) {
  writejobs({"4711"});
  writereleases("4711", {"4711-1"});
  jobs::jobscreen b;
  as(bob, [&] { b.Form_Load(); });
  dialogs->expectmsgbox("Proceed with your request?", resyes).expectmsgbox("You now have permission");
  as(bob, [&] { b.buttonclicked("cmdModify"); });

  auto releaseweighs = [](std::int32_t pounds) {
    std::vector<store::releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile("4711", rels).ok);
    rels[1].lbstable[20][4] = pounds;
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
  };
  as(alice, [&] {
    store::stg.curjob = filejob(1);
    releaseweighs(286);
    EXPECT_TRUE(lines::updateallreleaseweights());  // queued: bob holds the lock
    store::jobrecord edited = filejob(1);
    edited.customer = core::padright("ACME2", 25);
    ASSERT_TRUE(store::queuejobupdate(edited, true).ok);  // an edit queued with the old table
    releaseweighs(293);  // a line added and saved: queued again
    EXPECT_TRUE(lines::updateallreleaseweights());
  });
  EXPECT_EQ(filejob(1).lbstable[20][4], 0);
  dialogs->expectmsgbox("Do you want to Give Up this Permission?", resyes).expectmsgbox("You just Relinquished");
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  EXPECT_EQ(filejob(1).lbstable[20][4], 293);
  EXPECT_EQ(core::trimvariant(filejob(1).customer), "ACME2");
  EXPECT_FALSE(exists(lines::jobweightqueuepath()));
}

// Two jobs screens with multi-user locks off, each adding a job and saving at the same moment,
// back to back and with short pauses: every job added is in the jobs file.
TEST_F(TwoWorkstations, WithLocksOffTwoSavesAtOnceKeepEveryJobAdded) {
  settings::gs.ismultiuser = 0;
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  for (const int pausemicros : {0, 3000}) {
    SCOPED_TRACE(pausemicros);
    writejobs({"4700"});
    const int rounds = 100;
    auto copy = [&](char who) {
      return [&, who] {
        dialogs->allowunscripted();
        unsigned seed = static_cast<unsigned>(who);
        jobs::jobscreen s;
        for (int i = 0; i < rounds; ++i) {
          if (!s.readjoblst()) return 1;
          const std::size_t n = store::lastusedjobline(s.joblst);
          s.joblst.resize(n + 2);
          store::jobrecord& j = s.joblst[n + 1];
          j.jobnumber = core::padright(std::string(1, who) + std::to_string(i), 8);
          j.jobname = core::padright("Added", 25);
          j.szish = "I";
          j.lenim = "I";
          s.savejoblst();
          if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
        }
        return 0;
      };
    };
    EXPECT_EQ(testsupport::atonce({copy('A'), copy('B')}), (std::vector<int>{0, 0}));
    EXPECT_EQ(readnumbers().size(), std::size_t{1 + 2 * rounds});
  }
  platform::diskflushes(true);
}

// A move of the jobs list (a renumber) that failed and could not be put back yet: the jobs
// screen's save and the permission's grant put it back first, or, while it stays, write and
// take nothing (the screen's list is kept aside); once it is put back the save starts from the
// list it leaves.
TEST_F(TwoWorkstations, TheJobsSaveAndThePermissionWaitForAMoveNotPutBack) {
  writejobs({"4700", "4711"});
  jobs::jobscreen b;
  as(bob, [&] { b.Form_Load(); });
  std::vector<store::jobrecord> renumbered(2);
  ASSERT_TRUE(store::readjobfile(renumbered));
  renumbered[2].jobnumber = core::padright("4712", 8);
  std::string path, bytes;
  ASSERT_TRUE(store::jobfilebytes(renumbered, path, bytes));
  int refusals = 1000;
  store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
    return k == 1 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
  };
  store::movetrial.beforeundo = [&](std::size_t) {
    return refusals-- > 0 ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
  };
  store::move m("Renumber Job 4711 to 4712");
  m.replace(path, bytes);
  m.replace("C:\\TRILK97\\DATA\\REL\\4711.REL", "");
  ASSERT_FALSE(m.run().ok);
  store::movetrial.beforestep = nullptr;
  ASSERT_EQ(readnumbers(), (std::vector<std::string>{"4700", "4712"}));

  // The permission is not granted while the move holds the list.
  dialogs->expectmsgbox("Proceed with your request?", resyes)
      .expectmsgbox("The jobs list is held by a move that is not put back yet:", rescancel);
  as(bob, [&] { b.buttonclicked("cmdModify"); });
  EXPECT_FALSE(bob.state.hasjobfilelock);
  EXPECT_FALSE(exists(store::jobfilelockpath()));

  // With locks off the save writes nothing and keeps the list aside.
  settings::gs.ismultiuser = 0;
  b.joblst[1].customer = core::padright("ACME2", 25);
  dialogs->expectmsgbox("The jobs list is held by a move", rescancel)
      .expectmsgbox("The job list was not saved: a move of another workstation that touches the jobs list");
  as(bob, [&] { b.savejoblst(); });
  EXPECT_NE(dialogs->transcript().back().find("JOBMAS.K01"), std::string::npos);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"4700", "4712"}));

  // Put back on the next try: the save goes over the list as the move left it.
  refusals = 1;
  dialogs->expectmsgbox("The jobs list is held", platform::resretry)
      .expectmsgbox("what had been moved was put back", resok);
  as(bob, [&] { b.savejoblst(); });
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"4700", "4711"}));
  EXPECT_EQ(core::trimvariant(filejob(1).customer), "ACME2");
  store::resetmovetrial();
}

}  // namespace

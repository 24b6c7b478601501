// The jobs screen's renumber seen whole: a renumber that fails midway leaves the job its old
// number on the screen, in the jobs file and on disk, with a box that says so; typing the old
// number back afterwards changes nothing; one that finishes moves the job's files and its
// record in the jobs file together.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "jobs/jobscreen.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "jobs/jobsfixture.h"
#include "store/moves/moves.h"
#include "support/killcheck.h"

namespace {

using platform::resok;
using platform::resyes;

class RenumberScreen : public jobstest::jobsfixture {
 protected:
  void lay() {
    writejobs({"1234", "777"});
    writereleases("1234", {"1234-1", "1234-2"});
    drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", std::string(50, 'x'));
    drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT", std::string(50, 'y'));
    drive.write("C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF", "drawing");
  }
  std::map<std::string, std::string> files() const { return testsupport::snapshotfiles(drive.root()); }
  void renumber(jobs::jobscreen& s, const std::string& typed) {
    dialogs->expectmsgbox("Rename Job #", resyes).expectmsgbox("you are sure??", resyes);
    s.grid().usertyped(1, 2, typed);
  }
};

TEST_F(RenumberScreen, AFailedRenumberKeepsTheOldNumberEverywhere) {
  lay();
  jobs::jobscreen s;
  s.Form_Load();
  const auto before = files();
  store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
    return k == 3 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
  };
  dialogs->expectmsgbox("Rename Job # from 1234 to 5678", resyes)
      .expectmsgbox("you are sure??", resyes)
      .expectmsgbox("Job 1234 was not renumbered; it keeps the number 1234.", resok);
  s.grid().usertyped(1, 2, "5678");
  store::resetmovetrial();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(core::trimvariant(s.joblst[1].jobnumber), "1234");
  EXPECT_EQ(s.cell(1, 1), "1234");
  EXPECT_EQ(files(), before);
  // The repair a person tries: the old number typed back is no change at all.
  s.grid().usertyped(1, 2, "1234");
  EXPECT_EQ(files(), before);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(RenumberScreen, AFinishedRenumberMovesFilesDrawingAndTheJobsFileRecord) {
  lay();
  jobs::jobscreen s;
  s.Form_Load();
  renumber(s, "5678");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(core::trimvariant(s.joblst[1].jobnumber), "5678");
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"5678", "777"}));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\CADDWGS\\5678-1.DXF"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("5678", rels).ok);
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(core::trimvariant(rels[2].releasenumber), "5678-2");
  // And back: the releases come along again, nothing written over.
  renumber(s, "1234");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
  EXPECT_EQ(core::trimvariant(rels[1].releasenumber), "1234-1");
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1234", "777"}));
}

// The job of the list open on the detailing screen renumbered on the jobs screen: leaving the
// list writes it, its header and its drawing under the new number, and the release box offers
// the new release.
TEST_F(RenumberScreen, TheOpenListOfTheJobLeavesUnderTheNewNumber) {
  testsupport::nodrawing drawing;
  writejobs({"4712"});
  writereleases("4712", {"4712-1"});
  std::vector<store::jobrecord> jobs(2);
  ASSERT_TRUE(store::readjobfile(jobs));
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("4712", rels).ok);
  store::stg.curjob = jobs[1];
  store::stg.currelease = rels[1];
  std::vector<store::barline> lines(3);
  lines[1].qty = 3;
  lines[2].qty = 4;
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("4712-1"), lines).ok);
  ASSERT_TRUE(detailing::openrelease("4712", "4712-1"));
  settings::lastjobput("4712");

  jobs::jobscreen s;
  s.Form_Load();
  renumber(s, "4713");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  detailing::dg.linearray[2].qty = 40;
  ASSERT_TRUE(detailing::leavingreleasesub());

  const std::string fresh = store::barlistfullpath("4713-1");
  EXPECT_FALSE(platform::pathexists(store::barlistfullpath("4712-1")));
  std::vector<store::barline> back(2);
  ASSERT_TRUE(store::readbarlistlines(fresh, back, true).ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].qty, 40);
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(store::readbarlistheaderfrompath(fresh, job, rel).ok);
  EXPECT_EQ(core::trimvariant(job.jobnumber), "4713");
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "4713-1");
  EXPECT_EQ(detailing::recentreleases().front(), "4713-1");
  std::string last;
  settings::lastjobget(last);
  EXPECT_EQ(last, "4713");
  EXPECT_EQ(drawing.closed, 2);  // before the renumber, and leaving
  EXPECT_EQ(drawing.opened, 2);  // the open, and again under 4713
}

// A job deleted on the jobs screen: its files and its line in the jobs file go in one move, at
// once (a second workstation reading the jobs file meanwhile no longer finds a job whose release
// file is gone), and the screen's later save says nothing about it; a step that fails keeps
// the job's line, on the screen and in the file, and every file.
using JobDeleteScreen = RenumberScreen;

TEST_F(JobDeleteScreen, TheJobsLineGoesWithItsFilesAtOnce) {
  lay();
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Are you SURE", resyes);
  s.grid().usertyped(1, 2, "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT"));
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"777"}) << "the jobs file before the screen saves";
  EXPECT_EQ(s.cell(1, 1), "777");
  // The screen's own save afterwards: no box, the job stays gone.
  s.savejoblst();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"777"});
}

TEST_F(JobDeleteScreen, AFailingStepKeepsTheJobEverywhere) {
  lay();
  jobs::jobscreen s;
  s.Form_Load();
  const auto before = files();
  for (const std::size_t fail : {std::size_t{0}, std::size_t{3}}) {
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      return k == fail ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
    };
    dialogs->expectmsgbox("Are you SURE", resyes).expectmsgbox("Job 1234 was not deleted", resok);
    s.grid().usertyped(1, 2, "");
    store::resetmovetrial();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(s.cell(1, 1), "1234") << "failing at step " << fail;
    EXPECT_EQ(files(), before) << "failing at step " << fail;
  }
}

}  // namespace

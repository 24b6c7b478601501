// A job deleted on the jobs screen: its files and its line in the jobs file go in one move, at
// once (a second workstation reading the jobs file meanwhile no longer finds a job whose release
// file is gone), and the screen's later save says nothing about it; a step that fails keeps
// the job's line, on the screen and in the file, and every file.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "jobs/jobscreen.h"
#include "jobs/jobsfixture.h"
#include "store/moves.h"
#include "support/killcheck.h"

namespace {

using platform::resok;
using platform::resyes;

class JobDeleteScreen : public jobstest::jobsfixture {
 protected:
  void lay() {
    writejobs({"1234", "777"});
    writereleases("1234", {"1234-1", "1234-2"});
    drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", std::string(50, 'x'));
    drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT", std::string(50, 'y'));
  }
  std::map<std::string, std::string> files() const { return testsupport::snapshotfiles(drive.root()); }
};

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

// A job copied to a USB drive and back in, in both data modes and under several job numbers:
// what the copy to the drive writes, the copy from it reads whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/jobcopy.h"
#include "jobsfixture.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/releasefiles.h"

namespace {

using platform::resok;

class JobCopyStick : public jobstest::jobsfixture {};

TEST_F(JobCopyStick, AJobCopiedToTheDriveComesBackWholeUnderAnyNumber) {
  const struct {
    const char *job, *as;  // the job copied to the drive, and the number it is copied in as ("" for its own)
  } numbers[] = {{"4711", ""}, {"4711", "5678"}, {"12", "4711"}, {"A7", "B123"}, {"1234", "12345678"}};
  for (const bool zipped : {false, true})
    for (const auto& n : numbers) {
      const std::string J = n.job, R = *n.as ? n.as : n.job;
      SCOPED_TRACE(std::string(zipped ? "zipped" : "plain") + ", job " + J + " copied in as " + R);
      settings::gs.iszipdatamode = zipped ? -1 : 0;
      store::dfg = store::datafileglobals{};
      std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
      std::filesystem::remove_all(drive.host("E:\\"));
      std::filesystem::create_directories(drive.host("E:\\"));
      writejobs({J});
      std::vector<store::releaserecord> rels(3);
      for (int i = 1; i <= 2; ++i) {
        rels[i].jobnumber = core::padright(J, 8);
        rels[i].releasenumber = core::padright(J + "-" + std::to_string(i), 12);
        rels[i].lbstable[1][1] = 100 * i;
        store::stg.curjob = store::jobrecord{};
        store::stg.curjob.jobnumber = core::padright(J, 8);
        store::stg.currelease = rels[i];
        ASSERT_TRUE(store::writebarlistfile("C:\\TRILK97\\DATA\\BARLISTS\\" + J + "-" + std::to_string(i) +
                                                (i == 1 ? ".DAT" : ".DET"),
                                            std::vector<store::barline>(2))
                        .ok);
      }
      ASSERT_TRUE(store::writereleasefile(J, rels).ok);
      {
        jobs::jobscreen s;
        s.Form_Load();
        dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
            .expectmsgbox("Copy Procedure successfully completed", resok);
        ASSERT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, J, "E", "", true)) << dialogs->transcripttext();
      }
      // Another data drive (or this one, the job gone) takes it in.
      std::filesystem::remove_all(drive.host("C:\\TRILK97\\DATA"));
      store::dfg = store::datafileglobals{};
      writejobs({"9999"});
      {
        jobs::jobscreen s;
        s.Form_Load();
        dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
            .expectmsgbox("Copy Procedure successfully completed", resok);
        ASSERT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, J, "E", *n.as ? R : "", false)) << dialogs->transcripttext();
        // Listed by the copy's own move, or by the screen's save where the screen keeps the list.
        s.savejoblst();
      }
      EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
      const std::vector<std::string> listed = readnumbers();
      EXPECT_EQ(std::count(listed.begin(), listed.end(), R), 1) << ::testing::PrintToString(listed);
      std::vector<store::releaserecord> back(2);
      ASSERT_TRUE(store::readreleasefile(R, back).ok);
      std::vector<std::string> got;
      for (std::size_t i = 1; i < back.size(); ++i)
        if (!core::isblanktext(back[i].releasenumber))
          got.push_back(core::trimvariant(back[i].releasenumber) + " " + std::to_string(back[i].lbstable[1][1]));
      EXPECT_EQ(got, (std::vector<std::string>{R + "-1 100", R + "-2 200"}));
      for (const char* list : {"-1.DAT", "-2.DET"}) {
        store::jobrecord job;
        store::releaserecord rel;
        ASSERT_TRUE(store::readbarlistheaderfrompath("C:\\TRILK97\\DATA\\BARLISTS\\" + R + list, job, rel).ok) << list;
        EXPECT_EQ(core::trimvariant(job.jobnumber), R) << list;
      }
    }
  settings::gs.iszipdatamode = 0;
}

}  // namespace

#pragma once
// A fresh drive for the jobs screen tests: barlisting mode, scripted dialogs, the jobs screen's
// globals and hooks at their defaults, and helpers that lay down jobs, releases and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "jobs/jobscreen.h"
#include "data/settingsstate.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace jobstest {

class jobsfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::gs.isbarlistingmode = -1;
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // A jobs file of these job numbers (size and length modes set, so leaving warns of nothing).
  static void writejobs(const std::vector<std::string>& numbers) {
    std::vector<store::jobrecord> list(numbers.size() + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      list[i + 1].jobnumber = core::padright(numbers[i], 8);
      list[i + 1].jobname = core::padright("Job " + numbers[i], 25);
      list[i + 1].szish = "I";
      list[i + 1].lenim = "I";
    }
    ASSERT_TRUE(store::writejobfile(list).ok);
  }
  // The database mirror on, its jobs list kept in db.
  static void mirrorjobsin(std::vector<store::jobrecord>& db) {
    store::storehooks.isedbon = [] { return true; };
    store::storehooks.edbgetjobs = [&db](std::vector<store::jobrecord>& jobs) {
      jobs = db;
      return true;
    };
    store::storehooks.edbputjobs = [&db](const std::vector<store::jobrecord>& jobs) {
      db = jobs;
      return true;
    };
  }
  static std::vector<std::string> readnumbers() {
    std::vector<store::jobrecord> list;
    store::readjobfile(list);
    std::vector<std::string> out;
    for (std::size_t i = 1; i < list.size(); ++i)
      if (!core::isblanktext(list[i].jobnumber)) out.push_back(core::trimvariant(list[i].jobnumber));
    return out;
  }
  static void writereleases(const std::string& job, const std::vector<std::string>& releases) {
    std::vector<store::releaserecord> rels(releases.size() + 1);
    for (std::size_t i = 0; i < releases.size(); ++i) {
      rels[i + 1].jobnumber = core::padright(job, 8);
      rels[i + 1].releasenumber = core::padright(releases[i], 12);
    }
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
  }
  bool exists(const std::string& winpath) const { return std::filesystem::exists(drive.host(winpath)); }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
};

}  // namespace jobstest

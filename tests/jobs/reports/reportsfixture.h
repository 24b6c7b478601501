/*
 * Puts each report test into a known starting state and gives it short makers for the records a
 * report reads. SetUp runs the base fixture first, then resets the report globals, loads the
 * materials and switches to headless printing; TearDown resets again before the base is taken
 * down. The makers pad text to its record width, and the writers save records to disk for the code
 * under test to read back. Every list written here has an empty entry at index 0, so records count
 * from 1.
 */
#pragma once
// A drive for the job reports: the standard materials table, barlisting mode, the report
// globals at their start values, and helpers that lay down jobs, releases and bar lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../jobsfixture.h"
#include "core/clock.h"
#include "data/materialsstate.h"
#include "jobs/reports/jobreport.h"
#include "jobs/reports/jobselect.h"
#include "jobs/reports/production.h"
#include "jobs/reports/releasereports.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "printing/pages.h"
#include "store/barlistfiles.h"
#include "printing/headlessprint.h"

namespace reportstest {

class reportsfixture : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobsfixture::SetUp();
    resetreports();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    // Slot 0 is left alone because the table counts from 1; the count is set once the rows are in.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc").ok);
    testsupport::headlessprinting();
  }
  void TearDown() override {
    resetreports();
    jobsfixture::TearDown();
  }
  // Runs before and after each test: a hook set by a test may capture its locals or the fixture
  // and must not outlive them. The clock is pinned so that dates do not vary between runs.
  static void resetreports() {
    // The viewers are the report screens' own; here they show nothing unless a test looks.
    jobs::jobreportshooks.showviewfilebig = [] {};
    jobs::jobreportshooks.showtotals20viewer = [] {};
    jobs::reports::releasereportshooks.showviewfilebig = [] {};
    jobs::jrt = jobs::jobreportscreentexts{};
    core::setclock(core::timeof(core::datetime{2026, 12, 13, 5, 14, 33}));
  }

  static store::jobrecord job(const std::string& number, const std::string& name, const std::string& customer = "") {
    store::jobrecord j;
    j.jobnumber = core::padright(number, 8);
    j.jobname = core::padright(name, 25);
    j.customer = core::padright(customer, 25);
    j.szish = "I";
    j.lenim = "I";
    return j;
  }
  static void writejoblist(const std::vector<store::jobrecord>& jobs) {
    std::vector<store::jobrecord> list(1);
    list.insert(list.end(), jobs.begin(), jobs.end());
    ASSERT_TRUE(store::writejobfile(list).ok);
  }
  static store::releaserecord release(const std::string& job, const std::string& number) {
    store::releaserecord r;
    r.jobnumber = core::padright(job, 8);
    r.releasenumber = core::padright(number, 12);
    return r;
  }
  static void writerels(const std::string& job, const std::vector<store::releaserecord>& rels) {
    std::vector<store::releaserecord> list(1);
    list.insert(list.end(), rels.begin(), rels.end());
    ASSERT_TRUE(store::writereleasefile(job, list).ok);
  }
  // A bar line of a quantity, size, tag length (quarter-inches), bend type and dimensions.
  static store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                            const std::string& typ = "", std::vector<std::int32_t> dims = {}) {
    store::barline l;
    l.qty = qty;
    l.szgr = core::padright(size, 12);
    // 1920 quarter-inches are 480 inches, or 40 ft.
    l.taglen = taglen;
    l.typ = core::padright(typ, 3);
    // Dimensions start at dim[1]: {480, 960, 480} fills dim[1] to dim[3]. Entries past the twelfth
    // are dropped.
    for (std::size_t k = 0; k < dims.size() && k < 12; ++k) l.dim[k + 1] = dims[k];
    return l;
  }
  static void writebarlist(const std::string& release, const std::vector<store::barline>& lines) {
    std::vector<store::barline> list(1);
    list.insert(list.end(), lines.begin(), lines.end());
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(release), list).ok);
  }
  // ASSERT needs a function returning void, so a failed read marks the test failed but still
  // returns; check the size before indexing the lines.
  std::vector<std::string> tempfile() const {
    std::vector<std::string> lines;
    EXPECT_TRUE(platform::readlines(settings::gs.tempfilepath, lines).ok);
    return lines;
  }
  static std::string rtrim(const std::string& s) { return core::rtrimblanks(s); }
};

}  // namespace reportstest

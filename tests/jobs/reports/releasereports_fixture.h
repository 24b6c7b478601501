/*
 * Gives the report tests a known starting state and ways to see what a report did. SetUp puts the
 * program's globals in order and hooks the viewer, the test scripts its dialogs and runs a report,
 * and the result is read from the temporary report file or from the recorded showings. TearDown
 * then fails a test that left a scripted dialog unasked. Records are padded to fixed widths, and
 * lists keep an empty slot 0.
 */
#pragma once
// A drive with the standard materials for the report tests: barlisting mode, scripted dialogs,
// a fixed report clock, an error sound that can be counted, the viewer recorded (its caption,
// split columns and the report text it was shown), and helpers that lay down jobs, releases and
// bar lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/relselect.h"
#include "jobs/reports/releasereports.h"
#include "lines/linesfixture.h"
#include "platform/files.h"
#include "platform/os.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"

namespace relreportstest {

using linestest::bar;

// A copy taken at the moment of showing, since the printing globals and the report file can change
// with the next report.
struct viewed {
  std::string title;
  std::int16_t width = 0, option = 0;
  std::vector<std::string> text;
};

class reportsfixture : public linestest::linesfixture {
 protected:
  void SetUp() override {
    linestest::linesfixture::SetUp();
    // The remembered answers outlive a report and would otherwise be offered to the next test.
    jobs::reports::releaselistinganswers = jobs::reports::jobsreportanswers{};
    settings::gs.isbarlistingmode = -1;
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERR.WAV";
    drive.write("C:\\SOUNDS\\ERR.WAV", "w");
    // errorsounds counts over the whole record, so it has to start empty.
    platform::recordedcalls().clear();
    // Headings show this time as 3/14/2024 2:05 PM or 03-14-2024.
    core::setclock(core::timeof(core::datetime{2024, 3, 14, 14, 5, 9}));
    // The hook holds this fixture's pointer, so each SetUp installs its own.
    jobs::reports::releasereportshooks.showviewfilebig = [this] {
      viewed v{printing::viewfiletitle, printing::viewfilewidth, printing::viewfileoption, {}};
      EXPECT_TRUE(platform::readlines(printing::viewfilepath, v.text));
      shown.push_back(v);
    };
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    linestest::linesfixture::TearDown();
  }

  int errorsounds() const {
    int n = 0;
    for (const auto& c : platform::recordedcalls()) n += c == "sound:error";
    return n;
  }
  std::vector<std::string> reportfile() const {
    std::vector<std::string> l;
    EXPECT_TRUE(platform::readlines(settings::gs.tempfilepath, l));
    return l;
  }

  // "I" stands for imperial units; a metric job passes "M" and "S".
  static store::jobrecord job(const std::string& number, const std::string& name = "", const std::string& customer = "",
                              const std::string& lenim = "I", const std::string& szish = "I") {
    store::jobrecord j;
    j.jobnumber = core::padright(number, 8);
    j.jobname = core::padright(name, 25);
    j.customer = core::padright(customer, 25);
    j.lenim = lenim;
    j.szish = szish;
    return j;
  }
  // Row 20 holds the weight over all sizes, with shipped pounds in column 1 and unshipped in
  // column 3.
  static store::releaserecord release(const std::string& job, const std::string& number, std::int32_t shippedpounds = 0,
                                      std::int32_t unshippedpounds = 0) {
    store::releaserecord r;
    r.jobnumber = core::padright(job, 8);
    r.releasenumber = core::padright(number, 12);
    r.lbstable[20][1] = shippedpounds;
    r.lbstable[20][3] = unshippedpounds;
    return r;
  }
  // Adds the empty slot 0 itself, so callers pass just the real releases. A failed ASSERT leaves
  // this helper only; the test runs on, marked as failed.
  static void writereleases(const std::string& jobnumber, const std::vector<store::releaserecord>& rels) {
    std::vector<store::releaserecord> v(1);
    v.insert(v.end(), rels.begin(), rels.end());
    ASSERT_TRUE(store::writereleasefile(jobnumber, v).ok);
  }
  static void writebarlist(const std::string& name, std::initializer_list<store::barline> items) {
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(name), linestest::list(items)).ok);
  }
  // A jobs screen holding these jobs (no file read).
  static void setjobs(jobs::jobscreen& s, const std::vector<store::jobrecord>& list) {
    s.joblst.assign(1, store::jobrecord{});
    s.joblst.insert(s.joblst.end(), list.begin(), list.end());
  }
  static std::string pad(const std::string& s, std::size_t w) { return core::padright(s, w); }

  testsupport::scripteddialogs dialogs;
  std::vector<viewed> shown;
};

}  // namespace relreportstest

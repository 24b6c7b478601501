#pragma once
// A detailing screen on a fresh release of a new job, headless, with the line editing engine
// installed: rows are typed cell by cell as the grid hands them to the engine.
#include <gtest/gtest.h>

#include <string>

#include "detailing/programhooks.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/linehooks_standin.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "materials/materials.h"
#include "store/jobsfile.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/tempdrive.h"
#include "units/lengths.h"

namespace edittest {

// Grid columns.
constexpr int cqty = 15, csize = 16, ctag = 18, ccut = 19, cmark = 20, ctyp = 21, cnote = 23;
inline int dimcol(char letter) { return 25 + static_cast<int>(std::string("ABCDEFGJOHKR").find(letter)); }
inline std::size_t dimslot(char letter) { return std::string("ABCDEFGJOHKR").find(letter) + 1; }

class editscreen : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};

  void SetUp() override {
    detailing::reseteditinghooks();
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(detailing::formloadsub());
    detailingtest::linesasgenerated();
  }
  void TearDown() override {
    detailingtest::linehooksback();
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  // A job in the given length mode with one release, opened in the screen.
  void openjob(const std::string& lenim = "I", const std::string& number = "24") {
    store::jobrecord job;
    job.jobnumber = core::padright(number, 8);
    job.jobname = core::padright("BRIDGE", 25);
    job.szish = "I";
    job.lenim = lenim;
    std::vector<store::jobrecord> jobs(2);
    jobs[1] = job;
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    store::releaserecord rel;
    rel.jobnumber = job.jobnumber;
    rel.releasenumber = core::padright(number + "-1", 12);
    std::vector<store::releaserecord> rels(2);
    rels[1] = rel;
    ASSERT_TRUE(store::writereleasefile(number, rels).ok);
    ASSERT_TRUE(detailing::openrelease(number, number + "-1"));
    settings::gs.parmsline14 = -1;
  }

  // Types a cell of array line i, as the grid hands a committed cell to the engine.
  static void type(int i, int col, const std::string& text) {
    detailing::showgridpageofindex(i);
    detailing::dg.zgrid.setcelltext(detailing::gridrowofindex(i), col, text);
    detailing::aroweditedperformallchanges(i, col);
  }
  static store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  static std::string cell(int i, int col) {
    detailing::showgridpageofindex(i);
    return core::trimvariant(detailing::dg.zgrid.celltext(detailing::gridrowofindex(i), col));
  }
  static std::int32_t len(const std::string& t) { return core::parselength(t); }
};

}  // namespace edittest

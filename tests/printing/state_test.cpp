// The printouts' state comes back whole with the program's resets: the bar list's, every part
// of the detailing list's and the load lists', so a test never starts on what another left.
#include <gtest/gtest.h>

#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/loadlists/loadlists.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

TEST(printingstate, theresetsputeverypartback) {
  bls.printtoprow = 40;
  dlchoices.hideweights = -1;
  dlrun.pagecounter = 3;
  dlloc.printlines.resize(5);
  dlheadloc.sactext = "SAC=7";
  dlline.rownotes = "NOTE";
  dlfoot.footercount = 2;
  dldrv.typedindent = 1.5;
  dllp.lasttagline = 9;
  tagtable.resize(4);
  bundletable.resize(3);
  controlcode = "ABC";
  bundlelabelsuffix = "-M";
  controlcodemode = -1;
  blprintpass = -1;
  loadlistrowcount = 12;
  testsupport::resetglobals();
  EXPECT_EQ(bls.printtoprow, 13);
  EXPECT_EQ(dlchoices.hideweights, 0);
  EXPECT_EQ(dlrun.pagecounter, 0);
  EXPECT_TRUE(dlloc.printlines.empty());
  EXPECT_EQ(dlheadloc.sactext, "");
  EXPECT_EQ(dlline.rownotes, "");
  EXPECT_EQ(dlfoot.footercount, 0);
  EXPECT_EQ(dldrv.typedindent, 0);
  EXPECT_EQ(dllp.lasttagline, 0);
  EXPECT_EQ(tagtable.size(), 1u);
  EXPECT_EQ(bundletable.size(), 1u);
  EXPECT_EQ(controlcode, "");
  EXPECT_EQ(bundlelabelsuffix, "");
  EXPECT_EQ(controlcodemode, 0);
  EXPECT_EQ(blprintpass, 0);
  EXPECT_EQ(loadlistrowcount, 0);
}

}  // namespace

// One running copy per computer: a second copy says so before anything else asks the user
// (here the database setting's box, which the first start shows), and a copy that ends
// cleanly leaves no run marker behind for the next start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace {

const std::string marker = "C:\\TRILK97\\SYSTEM\\trilkcad.run";

class secondcopy : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  void SetUp() override {
    detailing::releaseinstance();  // a marker an earlier start in this process still holds
    materials::resetmaterials();
    detailing::installprogramhooks();
    // A drive whose setup names the database mirror, which this program has not installed:
    // every start of it says the setting is ignored.
    ASSERT_TRUE(detailing::loadprogramdata());
    settings::setparmsvalue(468, "EDBUSING");
    settings::writeparmsfile();
    testsupport::resetglobals();
    materials::resetmaterials();
    detailing::installprogramhooks();
  }
  void TearDown() override {
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
};

TEST_F(secondcopy, isRefusedBeforeAnyOtherBoxAndACleanCloseLeavesNoMarker) {
  // The first copy runs: it holds the marker.
  const std::string path = platform::hostpath(marker);
  const int first = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(first, 0);
  ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
  dialogs->expectmsgbox("TrilkCAD Is Already Running");
  EXPECT_FALSE(detailing::formloadsub());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  ::close(first);

  // The first copy has ended: this one starts (the database box now), and a clean close takes
  // its marker away.
  dialogs->expectmsgbox("The setting is ignored");
  ASSERT_TRUE(detailing::formloadsub());
  EXPECT_TRUE(platform::fileexists(marker));
  detailing::releaseinstance();
  EXPECT_FALSE(platform::fileexists(marker));
  // The next start takes the marker again as if none had run.
  ASSERT_TRUE(detailing::formloadsub());
  EXPECT_TRUE(platform::fileexists(marker));
}

}  // namespace

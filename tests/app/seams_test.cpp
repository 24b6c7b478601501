// The start-up check: after the program's one install every seam a lower library declares for
// a higher one is filled. The seams still waiting for the drawing work named below are the only
// ones that may stay empty; the list shrinks as that work lands, and the check fails when one
// of them gets filled, so the list stays true.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "detailing/screenhooks.h"
#include "installall.h"
#include "platform/seam.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

// Seams that wait for the drawing: structure dispatch and outlines, the range of bars, bars to
// scale, the callout command and its redo, drawing selections, copy, stretch and library.
const std::set<std::string>& waitingfordrawing() {
  static const std::set<std::string> names = {
  };
  return names;
}

std::vector<std::string> unfilledoutsidethelist(const std::vector<platform::seaminfo>& seams) {
  std::vector<std::string> out;
  for (const auto& s : seams)
    if (!s.filled && !waitingfordrawing().count(s.name)) out.push_back(s.name);
  return out;
}

class startupseams : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    testsupport::qtapp();
    installall();
  }
  void TearDown() override { platform::setunfilledhandler(nullptr); }
};

TEST_F(startupseams, everySeamIsFilledButThoseWaitingForTheDrawing) {
  for (const std::string& name : unfilledoutsidethelist(platform::liveseams()))
    ADD_FAILURE() << name << " is not filled at start-up";
}

TEST_F(startupseams, theWaitingListNamesOnlySeamsStillEmpty) {
  std::set<std::string> live;
  for (const auto& s : platform::liveseams()) {
    live.insert(s.name);
    if (waitingfordrawing().count(s.name)) {
      EXPECT_FALSE(s.filled) << s.name << " is filled now: take it off the waiting list";
    }
  }
  for (const std::string& name : waitingfordrawing()) EXPECT_TRUE(live.count(name)) << name << " is no seam";
}

// The runners of the modal dialogs, which tests replace to work a dialog, and the release
// question are seams too, so the check sees them.
TEST_F(startupseams, theDialogRunnersAreSeamsTheCheckSees) {
  std::set<std::string> filled;
  for (const auto& s : platform::liveseams())
    if (s.filled) filled.insert(s.name);
  for (const char* name : {"printing::showviewer", "printing::showbendtypesform", "jobs::showjobselect",
                           "jobs::reports::showrelselectform", "detailing::showmenuform",
                           "detailing::showsortoptionsdialog", "detailing::ui::showstocklapform",
                           "detailing::screenhooks.askreleasenumber"})
    EXPECT_TRUE(filled.count(name)) << name << " is no filled seam";
  // The install, not the detailing screen's first showing, puts the Qt release dialog in.
  EXPECT_NE(detailing::screenhooks.askreleasenumber.target_type(), typeid(&detailing::askreleasenumberbybox));
}

// The check sees a seam the install leaves out.
TEST_F(startupseams, aSeamLeftOutIsNamed) {
  platform::seam<void()> forgotten{"test::startup.forgotten"};
  const auto unfilled = unfilledoutsidethelist(platform::liveseams());
  EXPECT_NE(std::find(unfilled.begin(), unfilled.end(), "test::startup.forgotten"), unfilled.end());
}

// In the program an unfilled seam tells the user instead of doing nothing.
TEST_F(startupseams, theProgramSaysWhichCommandIsNotAvailable) {
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("not available yet (test::startup.missing)");
  platform::seam<int()> missing{"test::startup.missing"};
  EXPECT_EQ(missing(), 0);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

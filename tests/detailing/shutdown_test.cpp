// The orderly end: answering Yes to "Quit TRILK 97?" frees this workstation's locks, closes
// the screens and only then ends the process; other workstations' locks stay.
#include "detailing/shutdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detailing/programhooks.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/permissions.h"
#include "support/tempdrive.h"

namespace {

class shutdown : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::vector<std::string> steps;

  void SetUp() override {
    detailing::installprogramhooks();
    store::datafilehooks.waitseconds = [](double) {};
    detailing::shutdownhooks.closescreens = [this] { steps.push_back("close"); };
    detailing::shutdownhooks.exitprocess = [this](int code) {
      // What the locks look like at the moment the process would end.
      steps.push_back("exit " + std::to_string(code) + (anylockofmine() ? " locked" : " free"));
    };
  }
  void TearDown() override { detailing::resetshutdownhooks(); }

  bool anylockofmine() const {
    return platform::fileexists("C:\\TRILK97\\DATA\\JOBMAS.LOC") ||
           platform::fileexists("C:\\TRILK97\\DATA\\REL\\77.LOC") ||
           platform::fileexists("C:\\TRILK97\\DATA\\ESTIMATE\\78.LOC");
  }
};

TEST_F(shutdown, quitOnAFileErrorFreesThisWorkstationsLocksFirst) {
  ASSERT_TRUE(store::setjobfilelock(true).ok);
  ASSERT_TRUE(store::setjoblock(true, "77").ok);
  settings::gs.isestimatingmode = -1;
  ASSERT_TRUE(store::setjoblock(true, "78").ok);
  settings::gs.isestimatingmode = 0;
  // Another workstation's job lock, and a site's template lock that names nobody.
  drive.write("C:\\TRILK97\\DATA\\REL\\90.LOC", "pat on shop-2\r\n2024-01-05 08:00:00\r\n");
  drive.write("C:\\TRILK97\\DATA\\REL\\91.LOC", "");
  ASSERT_TRUE(anylockofmine());

  testsupport::scripteddialogs d;
  d->expectmsgbox("Quit TRILK 97?", platform::resyes);
  EXPECT_TRUE(store::fileerrorquitask("File error C:\\TRILK97\\DATA\\jobmas.TXT"));
  EXPECT_TRUE(d->done()) << d->transcripttext();

  EXPECT_EQ(steps, (std::vector<std::string>{"close", "exit 0 free"}));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\REL\\90.LOC"));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\REL\\91.LOC"));
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since));
}

TEST_F(shutdown, answeringNoKeepsTheLocksAndTheProgram) {
  ASSERT_TRUE(store::setjoblock(true, "77").ok);
  testsupport::scripteddialogs d;
  d->expectmsgbox("Quit TRILK 97?", platform::resno);
  EXPECT_FALSE(store::fileerrorquitask("File error"));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(store::joblocked("77"));
}

TEST_F(shutdown, aScreenAskingToQuitWhileClosingEndsOnce) {
  ASSERT_TRUE(store::setjoblock(true, "77").ok);
  detailing::shutdownhooks.closescreens = [this] {
    steps.push_back("close");
    detailing::orderlyshutdown(3);  // a closing screen's own file step ends in the quit path
  };
  detailing::orderlyshutdown(0);
  EXPECT_EQ(steps, (std::vector<std::string>{"close", "exit 0 free"}));
}

}  // namespace

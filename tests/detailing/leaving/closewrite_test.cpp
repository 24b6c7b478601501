// Closing the screen after a save writes the list the user saved, byte for byte: a close has
// nothing of its own to put into the list.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

#include "data/storestate.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridstate.h"
#include "detailing/linehooks_standin.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

TEST(closewrite, aCloseAfterASaveLeavesTheSavedListAsItWas) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailingtest::linesasgenerated();
  detailing::CADfrmBarlst* screen = screenroad::openemptyrelease(dialogs, "71", "71-1");
  ASSERT_FALSE(HasFailure());
  auto& l = detailing::dg.linearray[1];
  l.code = "FPAD";
  l.qty = 1;
  // An 8-00 x 10-00 pad 2-00 deep with #6 bars at 1-00 each way.
  for (const auto& [k, v] : std::initializer_list<std::pair<int, std::int32_t>>{
           {3, 384}, {4, 480}, {5, 96}, {8, 6}, {10, 6}, {12, 48}, {13, 48}})
    l.dfinputs[static_cast<std::size_t>(k)] = v;
  ASSERT_TRUE(detailing::zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  QCoreApplication::processEvents();
  ASSERT_TRUE(detailing::savebarlst());
  const std::string path = store::barlistfullpath("71-1");
  std::string saved, closed;
  ASSERT_TRUE(platform::readall(path, saved));
  screenroad::closescreen(screen);
  ASSERT_TRUE(platform::readall(path, closed));
  // The next day: the list opened again and the program closed with nothing done.
  screen = new detailing::CADfrmBarlst;
  EXPECT_TRUE(screen->loadform());
  dialogs->expectinput("Enter Release Number", "71-1");
  EXPECT_TRUE(detailing::selectreleasesub());
  screen->show();
  QCoreApplication::processEvents();
  screenroad::closescreen(screen);
  std::string again;
  ASSERT_TRUE(platform::readall(path, again));
  ASSERT_EQ(saved.size(), again.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(saved[i])),
              static_cast<int>(static_cast<unsigned char>(again[i])))
        << "byte " << i << " after a restart";
  ASSERT_EQ(saved.size(), closed.size());
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(saved[i])),
              static_cast<int>(static_cast<unsigned char>(closed[i])))
        << "byte " << i;
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  detailingtest::linehooksback();
}

}  // namespace

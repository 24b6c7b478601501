// A list whose files a move has moved and could not put back yet is not saved over: the save
// says the release is held and offers to try again; once the move is put back the save goes on
// and the list keeps both the lines it had and the one typed meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/moves/moves.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

TEST(heldbymove, aSaveWaitsForAMoveThatCouldNotBePutBackAndGoesOnOnceItIs) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = screenroad::openemptyrelease(dialogs, "71", "71-1");
  ASSERT_FALSE(HasFailure());
  detailing::dg.linearray[1].mark = "A1";
  ASSERT_TRUE(detailing::savebarlst(true));
  const std::string list = store::barlistfullpath("71-1"), moved = store::barlistfullpath("71-9");
  const std::string drawingfile = "C:\\TRILK97\\DATA\\CADDWGS\\71-1.DXF";
  drive.write(drawingfile, "the drawing");
  std::string saved;
  ASSERT_TRUE(platform::readall(list, saved).ok);

  // A rename fails at its second step and its put-back fails too (the folder went read-only).
  int refusals = 1000;
  store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
    return k == 1 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
  };
  store::movetrial.beforeundo = [&](std::size_t) {
    return refusals-- > 0 ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
  };
  store::move m("Rename Release 71-1 to 71-9");
  m.shift(list, moved);
  m.shift(drawingfile, "C:\\TRILK97\\DATA\\CADDWGS\\71-9.DXF");
  ASSERT_FALSE(m.run().ok);
  store::movetrial.beforestep = nullptr;
  ASSERT_FALSE(platform::fileexists(list));

  // The detailer types a line and saves: the release is held, nothing is written.
  detailing::dg.linearray[1].mark = "B2";
  dialogs->expectmsgbox("Release 71-1 is held by a move that is not put back yet:", platform::rescancel);
  EXPECT_FALSE(detailing::savebarlst(true));
  EXPECT_FALSE(platform::fileexists(list));
  std::string kept;
  ASSERT_TRUE(platform::readall(moved, kept).ok);
  EXPECT_EQ(kept, saved);

  // The folder is writable again: trying again puts the move back and the save goes on.
  refusals = 1;
  dialogs->expectmsgbox("Release 71-1 is held", platform::resretry)
      .expectmsgbox("what had been moved was put back", platform::resok);
  EXPECT_TRUE(detailing::savebarlst(true));
  EXPECT_FALSE(platform::fileexists(moved));
  std::vector<store::barline> lines(2);
  ASSERT_TRUE(store::readbarlistlines(list, lines).ok);
  EXPECT_EQ(lines[1].mark.substr(0, 2), "B2");
  EXPECT_EQ(drive.read(drawingfile), "the drawing");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  store::resetmovetrial();
  screenroad::closescreen(screen);
}

}  // namespace

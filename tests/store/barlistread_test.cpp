// Reading a bar list into an array that already holds lines gives the file's lines alone.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "support/tempdrive.h"

namespace {

TEST(barlistread, anarrayinuseholdsexactlythefileslinesafterward) {
  testsupport::tempdrive drive;
  store::dfhooks.waitseconds = [](double) {};
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\7-1.DAT";
  std::vector<store::barline> written(3);
  written[1].qty = 4;
  written[1].szgr = "5";
  written[1].comment = "SHORT";
  written[2].qty = 9;
  written[2].typ = "17";
  written[2].dim[3] = 96;
  ASSERT_TRUE(store::writebarlistfile(path, written));

  std::vector<store::barline> lines(6);
  for (auto& l : lines) {
    l.comment = "A LONGER COMMENT THAN THE FILE HOLDS";
    l.qty = 77;
    l.dim[3] = 5;
    l.commentexpanded = "LEFT OVER";
  }
  ASSERT_TRUE(store::readbarlistlines(path, lines));
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Element 0 is cleared; the others are the lines as the file holds them (texts padded).
    const store::barline expected =
        i == 0 ? store::barline{} : store::unpackbarline(store::packbarline(written[i]));
    EXPECT_EQ(store::packbarline(lines[i]), store::packbarline(expected)) << i;
    EXPECT_EQ(lines[i].comment, expected.comment) << i;
  }
}

}  // namespace

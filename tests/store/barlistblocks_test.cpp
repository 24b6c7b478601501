// Bar lists are read and written a block of lines at a time; lists that end on either side of a
// block's edge come back whole and in order, and bytes past the last whole line are ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records.h"
#include "store/barlistfiles.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

class barlistblocks : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  testsupport::tempdrive drive;
  const std::string path = "C:\\LISTS\\BLOCKS.DET";
};

std::vector<barline> numbered(std::size_t n) {
  std::vector<barline> v(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    v[i].line = static_cast<std::int32_t>(i);
    v[i].qty = static_cast<std::int32_t>(i * 7 % 1000);
    v[i].mark = "M" + std::to_string(i);
    // Each list's lines differ from another's in the same places.
    v[i].comment = "LIST OF " + std::to_string(n);
    v[i].taglen = static_cast<std::int32_t>(n + i);
  }
  return v;
}

TEST_F(barlistblocks, ListsAroundTheBlockEdgeComeBackWholeAndInOrder) {
  // Each list is read into the array the one before it was read into, over its lines; the long
  // ones are unpacked on several threads.
  std::vector<barline> back(2);
  // The write packs 128 lines a block and the read gives its bytes back every 2,048.
  for (std::size_t n : {1u, 128u, 129u, 2047u, 2048u, 2049u, 4097u, 7000u, 5000u}) {
    const std::vector<barline> lines = numbered(n);
    ASSERT_TRUE(store::writebarlistfile(path, lines).ok) << n;
    // A long list's blocks are packed ahead of the write: the file holds each line's own bytes.
    const std::string bytes = drive.read(path);
    ASSERT_EQ(bytes.size(), 3000 + n * store::barlinesize) << n;
    std::string packed;
    for (std::size_t i = 1; i <= n; ++i) packed += store::packbarline(lines[i]);
    EXPECT_TRUE(bytes.compare(3000, std::string::npos, packed) == 0) << n;
    ASSERT_TRUE(store::readbarlistlines(path, back).ok) << n;
    ASSERT_EQ(back.size(), n + 1) << n;
    for (std::size_t i = 1; i <= n; ++i) {
      ASSERT_EQ(back[i].line, static_cast<std::int32_t>(i)) << n;
      ASSERT_EQ(back[i].mark.substr(0, std::to_string(i).size() + 1), "M" + std::to_string(i)) << n;
      ASSERT_EQ(store::packbarline(back[i]), store::packbarline(lines[i])) << n << " line " << i;
    }
  }
}

TEST_F(barlistblocks, BytesPastTheLastWholeLineAreIgnored) {
  ASSERT_TRUE(store::writebarlistfile(path, numbered(3)).ok);
  drive.write(path, drive.read(path) + std::string(250, 'x'));
  std::vector<barline> back(2);
  ASSERT_TRUE(store::readbarlistlines(path, back).ok);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[3].line, 3);

  // A file holding only its header reads as one cleared line.
  drive.write(path, drive.read(path).substr(0, 3000 + 100));
  ASSERT_TRUE(store::readbarlistlines(path, back).ok);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].line, 0);
}

}  // namespace

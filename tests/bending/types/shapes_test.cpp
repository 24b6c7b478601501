/*
 * Checks how bend shape records are packed into fixed-width bytes, looked up by type and loaded
 * from disk. The layout test works on a lone record. The lookup tests fill the global table
 * bending::bs.shapes by hand, and the file tests let loadshapes fill it from a temporary drive and
 * then query it with shaperecordfortype. Slot 0 of that table is a placeholder, so records count
 * from 1 and an answer of 0 means not found. Because the table is global, both fixtures reset the
 * globals before and after each test.
 */
#include "bending/types/shapes.h"

#include <gtest/gtest.h>

#include <ctime>

#include "bending/types/state.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

using bending::shaperecord;

// Sets nothing but the type and leaves the other fields at their defaults, which is enough for
// lookups and for packing.
shaperecord shape(const std::string& type) {
  shaperecord r;
  r.bendtype = type;
  return r;
}

// Texts shorter than their field are padded with blanks, so "T3" packs as "T3 ". Repeated fields
// are filled at their first and last entries, so a wrong entry width or count moves a checked
// offset.
TEST(ShapeRecord, FieldsSitAtTheirFileOffsets) {
  shaperecord r;
  r.bendtype = "T3";
  r.classflag = "L";
  r.dimletters = "ABCDHJOKR";
  r.taglenformula = "A+B+";
  r.segments[1] = "AB 3.14159/2";
  r.segments[10] = "last";
  r.triangles[1] = "CHK";
  r.triangles[5] = "EJR";
  r.dimformulas[1] = "K=A+B";
  r.sketchlabels[1] = "A0102S";
  r.spare1[1] = "spare";
  r.hookcodes[1] = "G135";
  r.hookcodes[2] = "A90";
  r.benddirections[1] = 2;
  // The two bytes differ so that their order shows: the low byte 2 must come first, then 1.
  r.benddirections[9] = 0x0102;
  r.taglenformula2 = "C+D";
  r.spare2 = "tail";

  const std::string bytes = bending::packshaperecord(r);
  ASSERT_EQ(bytes.size(), bending::shaperecordsize);
  EXPECT_EQ(bytes.substr(0, 3), "T3 ");
  EXPECT_EQ(bytes.substr(3, 1), "L");
  EXPECT_EQ(bytes.substr(4, 12), "ABCDHJOKR   ");
  EXPECT_EQ(bytes.substr(16, 4), "A+B+");
  EXPECT_EQ(bytes.substr(36, 12), "AB 3.14159/2");
  // Segments are 30 bytes wide and start at 36, so the tenth starts at 36 + 270 = 306 and ends at
  // 336, where the triangles begin.
  EXPECT_EQ(bytes.substr(36 + 9 * 30, 4), "last");
  EXPECT_EQ(bytes.substr(336, 3), "CHK");
  // Triangles take 3 bytes each: the fifth starts at 336 + 4 x 3 = 348 and ends at 351, where the
  // dimension formulas start.
  EXPECT_EQ(bytes.substr(348, 3), "EJR");
  EXPECT_EQ(bytes.substr(351, 5), "K=A+B");
  EXPECT_EQ(bytes.substr(451, 6), "A0102S");
  EXPECT_EQ(bytes.substr(541, 5), "spare");
  EXPECT_EQ(bytes.substr(bending::shapeoffsethookcodes, 8), "G135A90 ");
  EXPECT_EQ(bytes[bending::shapeoffsetbenddirections], 2);
  EXPECT_EQ(bytes[bending::shapeoffsetbenddirections + 1], 0);
  EXPECT_EQ(bytes[bending::shapeoffsetbenddirections + 16], 2);  // little-endian 0x0102
  EXPECT_EQ(bytes[bending::shapeoffsetbenddirections + 17], 1);
  // The continuation of the tag length formula follows the nine directions directly.
  EXPECT_EQ(bending::shapeoffsettaglenformula2, 657u);
  EXPECT_EQ(bytes.substr(657, 3), "C+D");
  EXPECT_EQ(bytes.substr(677, 4), "tail");

  // The round trip is judged by packing again, not by comparing records, because unpacked texts
  // keep their padding and would differ from the short texts set above.
  const shaperecord back = bending::unpackshaperecord(bytes);
  EXPECT_EQ(bending::packshaperecord(back), bytes);
  EXPECT_EQ(back.hookcodes[1], "G135");
  EXPECT_EQ(back.benddirections[9], 0x0102);
  EXPECT_EQ(back.taglenformula2.substr(0, 3), "C+D");
}

class ShapeLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    auto& shapes = bending::bs.shapes;
    // The placeholder has to go in first, or the numbers noted beside the records below would be
    // one too high.
    shapes.assign(1, shaperecord{});
    shapes.push_back(shape("   "));  // 1: a blank record
    shapes.push_back(shape("T3 "));  // 2
    shapes.push_back(shape("t9"));   // 3: stored in lower case
    shapes.push_back(shape("XY"));   // 4
    shapes.push_back(shape("xy"));   // 5: the same type again
    // The explicit length 3 keeps the NUL in the string; without it the text would end after "S4".
    shapes.push_back(shape(std::string("S4\0", 3)));  // 6: padded with a NUL by the design tool
  }
  void TearDown() override { testsupport::resetglobals(); }
};

// A longer text is not cut to the three-character field, so "T3X" finds nothing although "T3" is
// record 2. "xy" gives 4, not 5, because the earlier duplicate wins. Blank text gives 0 even
// though record 1 is itself blank.
TEST_F(ShapeLookup, TrimsAndIgnoresCaseFirstRecordWins) {
  struct tc {
    std::string text;
    std::int32_t index;
  } cases[] = {
      {"T3", 2},  {" t3 ", 2}, {std::string("T3\0", 3), 2}, {"T9", 3}, {"t9", 3},
      {"xy", 4},  {"T3X", 0},  {"T3 X", 0},                 {"", 0},   {"   ", 0},
      {"ZZ", 0},  {"s4", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::shaperecordfortype(c.text), c.index) << "'" << c.text << "'";
}

// A shapesindex is a snapshot: it must agree with the direct search for the table it was made
// from, and later changes to the table do not reach it. Code that edits the shapes needs a new
// index afterwards.
TEST_F(ShapeLookup, AnIndexAnswersAsTheTableAsItWasWhenTheIndexWasMade) {
  auto& shapes = bending::bs.shapes;
  shapes.push_back(shape("LONGTYPE9"));            // 7: a long type
  shapes.push_back(shape(std::string(" \0Q", 3)));  // 8: a NUL left inside once trimmed
  const std::vector<std::string> texts = {
      "T3", " t3 ", std::string("T3\0", 3), "t9", "XY", "xy", "s4", "T3X", "", "   ",
      std::string("\0\0", 2), "ZZ", "longtype9", "LONGTYPE", "LONGTYPE99", std::string("\0Q", 2),
      "Q", std::string(" \0 Q", 4)};
  // Made after the two extra records are added, so that it covers them as well.
  const bending::shapesindex index;
  for (const auto& t : texts)
    EXPECT_EQ(index.find(t), bending::shaperecordfortype(t)) << "'" << t << "'";
  // A record added or renamed afterwards is found by the table and by the next index.
  shapes.push_back(shape("ZZ"));
  // Record 2 was the sole "T3", so after the renaming a new index finds no "T3" and gives 2 for
  // "t4".
  shapes[2].bendtype = "T4 ";
  EXPECT_EQ(index.find("zz"), 0);
  const bending::shapesindex next;
  EXPECT_EQ(next.find("zz"), 9);
  EXPECT_EQ(bending::shaperecordfortype("zz"), 9);
  EXPECT_EQ(next.find("T3"), 0);
  EXPECT_EQ(next.find("t4"), 2);
}

class ShapesFile : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string path = "C:\\TRILK97\\DATA\\BENDING\\KURVATOR.DAT";
  const std::string backup = "C:\\TRILK97\\DATA\\BENDING\\KURVATOR.BAK";
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }

  // Builds the content of a shapes file: one packed record per type, back to back with no header.
  static std::string records(std::initializer_list<const char*> types) {
    std::string bytes;
    for (const char* t : types) bytes += bending::packshaperecord(shape(t));
    return bytes;
  }
  // Dates the file at noon on the day so many days back, so the result does not hang on the hour
  // the test runs. The file must already exist. tm_year counts from 1900 and tm_mon from 0, hence
  // the additions. A failed ASSERT leaves only this helper, not the calling test.
  void setdaysago(int days) {
    std::time_t when = std::time(nullptr) - days * 24 * 3600;
    std::tm local{};
    localtime_r(&when, &local);
    platform::filetime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12, 0, 0};
    ASSERT_TRUE(platform::setfilemodified(path, t));
  }
};

// The 100 extra bytes are less than one record, so they add nothing: the size is 3, the
// placeholder plus two records.
TEST_F(ShapesFile, WholeRecordsAreReadAndTrailingBytesIgnored) {
  drive.write(path, records({"T3", "S4A"}) + std::string(100, 'Z'));
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  ASSERT_EQ(bending::bs.shapes.size(), 3u);
  EXPECT_EQ(bending::bs.shapes[1].bendtype, "T3 ");
  EXPECT_EQ(bending::bs.shapes[2].bendtype, "S4A");
  EXPECT_EQ(bending::shaperecordfortype("s4a"), 2);
}

// Eight bytes are far less than a record, yet they still give one. They fill the type (3 bytes),
// the class flag (1) and four of the twelve dimension letters, and blanks make up the rest.
TEST_F(ShapesFile, ShortFileGivesOneRecordOfTheBytesPresent) {
  drive.write(path, "T7 LABCD");
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  ASSERT_EQ(bending::bs.shapes.size(), 2u);
  EXPECT_EQ(bending::bs.shapes[1].bendtype, "T7 ");
  EXPECT_EQ(bending::bs.shapes[1].classflag, "L");
  EXPECT_EQ(bending::bs.shapes[1].dimletters, "ABCD        ");
  EXPECT_EQ(bending::shaperecordfortype("T7"), 1);
}

// A missing file counts as success. The old entries are dropped, leaving the placeholder and one
// blank record, and no backup is made.
TEST_F(ShapesFile, MissingFileLeavesOneBlankRecord) {
  bending::bs.shapes = {shaperecord{}, shape("OLD"), shape("OLD")};
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  ASSERT_EQ(bending::bs.shapes.size(), 2u);
  EXPECT_EQ(bending::shaperecordfortype("OLD"), 0);
  EXPECT_FALSE(platform::fileexists(backup));
}

// An empty path means the standard file on the data drive, here D:. A given path is used instead,
// whatever its letter case and surrounding blanks, and its records replace those of the earlier
// load.
TEST_F(ShapesFile, GivenPathAndDataDriveAreUsed) {
  settings::gs.datadrive = "D:";
  drive.write("D:\\TRILK97\\DATA\\BENDING\\KURVATOR.DAT", records({"B1"}));
  drive.write("D:\\SHOP\\OTHER.DAT", records({"B2", "B3"}));
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  EXPECT_EQ(bending::shaperecordfortype("B1"), 1);
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, " d:\\shop\\other.dat "));
  EXPECT_EQ(bending::shaperecordfortype("B3"), 2);
}

TEST_F(ShapesFile, FileChangedBeforeTodayIsBackedUpFirst) {
  drive.write(path, records({"T3"}));
  // Has to follow the write, which would otherwise give the file today's date and leave no reason
  // for a backup.
  setdaysago(1);
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  ASSERT_TRUE(platform::fileexists(backup));
  EXPECT_EQ(drive.read(backup), records({"T3"}));
}

TEST_F(ShapesFile, FileChangedTodayIsNotBackedUp) {
  drive.write(path, records({"T3"}));
  setdaysago(0);
  EXPECT_TRUE(bending::loadshapes(bending::bs.shapes, ""));
  EXPECT_FALSE(platform::fileexists(backup));
}

TEST_F(ShapesFile, UnreadableFileIsReportedInsteadOfRetriedForever) {
  // A folder in the file's place exists but can never be read.
  ASSERT_TRUE(platform::makefolders(path));
  testsupport::scripteddialogs d;
  // The load must show a message that names the file; done() below fails the test if the message
  // never came.
  d->expectmsgbox("KURVATOR.DAT");
  EXPECT_FALSE(bending::loadshapes(bending::bs.shapes, ""));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // Even after a failed load the table keeps its usual minimum of a placeholder and one record.
  EXPECT_EQ(bending::bs.shapes.size(), 2u);
  EXPECT_EQ(bending::shaperecordfortype("T3"), 0);
}

}  // namespace

// The callout and entity-link files beside a bar list, and the drawing folders.
#include <gtest/gtest.h>

#include <string>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "detailing/screenhooks.h"
#include "platform/files.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace {

// Writes callout and link records to a temporary drive and reads them back, checking the byte
// layout and the arrays in cad::ca. Those arrays leave place 0 unused, so an array of n entries
// makes a file of n - 1 records. The last tests cover the drawing folders and the hooks through
// which the detailing screen reaches the same save and load code.
class companion : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  // installcompanionfiles replaces entries in this global set; the holder puts the old ones back
  // after the test.
  testsupport::kept<detailing::screenhookset> screens{detailing::screenhooks};
  // Builds the bytes of a link file, one packed record for each number in the order given; a
  // number of 0 makes a free record.
  static std::string links(std::initializer_list<std::int32_t> callnos) {
    std::string bytes;
    for (std::int32_t n : callnos) {
      cad::calloutlinkrecord r;
      r.handle = "A" + std::to_string(n);
      r.callno = n;
      bytes += cad::packcalloutlink(r);
    }
    return bytes;
  }
};

TEST_F(companion, recordsizesandfieldplaces) {
  cad::calloutlinkrecord l;
  EXPECT_EQ(cad::packcalloutlink(l), std::string(34, '\0'));  // a new record is all zeros
  l.handle = "2A";
  l.callno = 7;
  l.textflag = -1;
  const std::string lb = cad::packcalloutlink(l);
  // The handle is padded with blanks to 8 bytes, so the call number starts at byte 8 and the flag
  // at byte 12.
  EXPECT_EQ(lb.substr(0, 8), "2A      ");
  EXPECT_EQ(lb[8], 7);
  // A flag of -1 is stored with all bits set, so its first byte reads 0xFF.
  EXPECT_EQ(static_cast<unsigned char>(lb[12]), 0xFF);
  cad::calloutrecord c;
  c.handle1 = "3F";
  c.callouttext = "3-#5";
  c.pointx = 1.5;
  c.choiceflags[6] = -1;
  c.drawstate = 2;
  const std::string cb = cad::packcallout(c);
  ASSERT_EQ(cb.size(), 258u);
  EXPECT_EQ(cb.substr(40, 8), "3F      ");
  EXPECT_EQ(cb.substr(70, 4), "3-#5");
  // These offsets are the file format: moving a field would make existing files unreadable even if
  // packing and unpacking still agreed.
  EXPECT_EQ(cb[160], '\xFF');
  EXPECT_EQ(cb[220], 2);
  const cad::calloutrecord back = cad::unpackcallout(cb, 0);
  EXPECT_EQ(back.pointx, 1.5);
  EXPECT_EQ(back.choiceflags[6], -1);
  EXPECT_EQ(cad::unpackcalloutlink(lb, 0).callno, 7);
}

TEST_F(companion, linkfilesdropfreerecordsunlessallarefree) {
  const std::string path = "C:\\TRILK97\\DATA\\DETAIL\\J1-1.DEE";
  drive.write(path, links({5, 0, 7, 0}));
  cad::loaddeefile(path);
  // Four records less two free ones, plus the unused place 0, make 3; the kept ones move up, so 7
  // goes from the third place to the second.
  ASSERT_EQ(cad::ca.calloutlinks.size(), 3u);
  EXPECT_EQ(cad::ca.calloutlinks[1].callno, 5);
  EXPECT_EQ(cad::ca.calloutlinks[2].callno, 7);
  drive.write(path, links({0, 0, 0}));
  cad::loaddeefile(path);
  EXPECT_EQ(cad::ca.calloutlinks.size(), 4u);  // all free: kept as they are
  drive.write(path, links({3, 4}) + std::string(32, 'x'));  // 100 bytes: two records
  cad::loaddeefile(path);
  // 100 bytes hold two whole records of 34; the remaining 32 bytes are ignored, and saving writes
  // back only 2 x 34 = 68.
  EXPECT_EQ(cad::ca.calloutlinks.size(), 3u);
  ASSERT_TRUE(cad::savedeefile(path));
  EXPECT_EQ(drive.read(path).size(), 68u);
}

TEST_F(companion, calloutfileskeeptheirindexes) {
  const std::string path = "C:\\TRILK97\\DATA\\DETAIL\\J1-1.DEC";
  cad::ca.callouts.assign(4, cad::calloutrecord{});
  cad::ca.callouts[3].callouttext = "LAST";
  ASSERT_TRUE(cad::savedecfile(path));
  // Places 1 to 3 are written, also the two blank ones: 3 x 258 = 774. Dropping blanks would shift
  // the callout numbers.
  EXPECT_EQ(drive.read(path).size(), 774u);
  cad::ca.callouts.assign(2, cad::calloutrecord{});
  ASSERT_TRUE(cad::savedecfile(path));
  EXPECT_EQ(drive.read(path).size(), 258u);  // nothing of the longer file is left
  cad::ca.callouts.assign(4, cad::calloutrecord{});
  cad::loaddecfile("C:\\NONE.DEC");  // missing: untouched
  EXPECT_EQ(cad::ca.callouts.size(), 4u);
  drive.write(path, "");
  cad::loaddecfile(path);  // empty: one empty record
  // The four entries held before are replaced by place 0 and one blank record at place 1.
  EXPECT_EQ(cad::ca.callouts.size(), 2u);
}

TEST_F(companion, drawingfolders) {
  cad::cg.caddrawingpath = "C:\\TRILK97\\DATA\\CADDWGS\\";
  EXPECT_EQ(cad::dwgfolderfor("12345-01.DWG"), cad::cg.caddrawingpath);  // line 36 off
  cad::cg.cadprefline36 = -1;
  // With the preference on, a name without a number and dash still stays in the main folder.
  EXPECT_EQ(cad::dwgfolderfor("slab.dwg"), cad::cg.caddrawingpath);
  // The outer blanks are dropped and the part before the dash, 12345, names the subfolder, which
  // exists once the call returns.
  const std::string folder = cad::dwgfolderfor(" 12345-01.dwg ");
  EXPECT_EQ(folder, "C:\\TRILK97\\DATA\\CADDWGS\\12345\\");
  EXPECT_TRUE(platform::folderexists(folder));
  EXPECT_EQ(cad::dwglibraryfolder(), "C:\\TRILK97\\DATA\\CADDWGS\\DWGLIBRARY\\");
}

TEST_F(companion, thedetailingscreensavesandloadsthembesidethelist) {
  cad::installcompanionfiles();
  const std::string det = "C:\\TRILK97\\DATA\\DETAIL\\J1-1.DET";
  cad::ca.callouts.assign(3, cad::calloutrecord{});
  cad::ca.callouts[2].callouttext = "2-#4";
  ASSERT_TRUE(detailing::screenhooks.savecadcompanionfiles(det));
  // Three entries are two records: 2 x 258 = 516.
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\DETAIL\\J1-1.DEC").size(), 516u);
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\DETAIL\\J1-1.DEE").size(), 34u);
  // Emptying the arrays first makes sure that what is found afterwards came from the files.
  cad::resetcalloutarrays();
  detailing::screenhooks.loadcadcompanionfiles(det);
  ASSERT_EQ(cad::ca.callouts.size(), 3u);
  EXPECT_EQ(cad::ca.callouts[2].callouttext.substr(0, 4), "2-#4");
  // A list without ".DET" in its name has no companion files: nothing is written over it.
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\J1-1.DAT", "LIST");
  // Having nothing to save counts as success, so the caller sees no failure.
  EXPECT_TRUE(detailing::screenhooks.savecadcompanionfiles("C:\\TRILK97\\DATA\\BARLISTS\\J1-1.DAT"));
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\BARLISTS\\J1-1.DAT"), "LIST");
}

}  // namespace

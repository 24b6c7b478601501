#include "bending/types/pins.h"

#include <gtest/gtest.h>

#include <vector>

#include "bending/types/state.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

const std::vector<int> standardrows = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18};

class PinSizes : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string folder = "C:\\TRILK97\\DATA\\BENDING\\";
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }

  // n numbers 1, 2, 3, ... with a comma between them and a line end after every fifth.
  static std::string numbers(int n, double scale = 1) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", i * scale);
      text += buf;
      if (i < n) text += (i % 5 == 0) ? "\r\n" : ",";
    }
    return text + "\r\n";
  }
};

TEST_F(PinSizes, StandardRowsAreFilledColumnByColumn) {
  drive.write(folder + "PINSIZES.TXT", numbers(36));
  drive.write(folder + "PINSIZ90.TXT", numbers(36, 0.5));
  EXPECT_TRUE(bending::loadpinsizes());
  int n = 0;
  for (int col = 1; col <= 3; ++col)
    for (int row : standardrows) {
      ++n;
      EXPECT_EQ(bending::bs.pinsizes[row][col], n) << row << "," << col;
      EXPECT_FLOAT_EQ(bending::bs.pinsizes90[row][col], n * 0.5f) << row << "," << col;
    }
  for (int row : {1, 12, 13, 15, 16, 17})
    for (int col = 1; col <= 3; ++col) {
      EXPECT_EQ(bending::bs.pinsizes[row][col], 0) << row;
      EXPECT_EQ(bending::bs.pinsizes90[row][col], 0) << row;
    }
}

TEST_F(PinSizes, SiteVariantFillsEveryRow) {
  settings::gs.pinfilevariant = -1;
  drive.write(folder + "PINSIZES.TXT", numbers(54));
  drive.write(folder + "PINSIZ90.TXT", numbers(54));
  EXPECT_TRUE(bending::loadpinsizes());
  for (int col = 1; col <= 3; ++col)
    for (int row = 1; row <= 18; ++row) {
      EXPECT_EQ(bending::bs.pinsizes[row][col], (col - 1) * 18 + row);
      EXPECT_FLOAT_EQ(bending::bs.pinsizes90[row][col], float((col - 1) * 18 + row));
    }
}

TEST_F(PinSizes, ShortFileLeavesTheRestZero) {
  drive.write(folder + "PINSIZES.TXT", numbers(12));
  drive.write(folder + "PINSIZ90.TXT", "");
  EXPECT_TRUE(bending::loadpinsizes());
  EXPECT_EQ(bending::bs.pinsizes[18][1], 12);
  EXPECT_EQ(bending::bs.pinsizes[2][2], 0);
  EXPECT_EQ(bending::bs.pinsizes[18][3], 0);
  EXPECT_EQ(bending::bs.pinsizes90[2][1], 0);
}

TEST_F(PinSizes, FreshDriveGetsTheDefaultPins) {
  EXPECT_TRUE(bending::loadpinsizes());
  EXPECT_TRUE(platform::fileexists(folder + "PINSIZES.TXT"));
  EXPECT_TRUE(platform::fileexists(folder + "PINSIZ90.TXT"));
  struct tc {
    int row;
    float first, other;
  } ninety[] = {{2, 1.5f, 0.7f}, {3, 1.5f, 0.9f}, {4, 1.5f, 1.2f},  {5, 1.8f, 1.7f},
                {6, 2.2f, 2.1f}, {7, 2.5f, 2.5f}, {8, 2.8f, 2.8f},  {9, 3.8f, 2.8f},
                {10, 4.4f, 2.8f}, {11, 4.8f, 2.8f}, {14, 6.7f, 2.8f}, {18, 8.9f, 2.8f}};
  for (const auto& c : ninety) {
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(bending::bs.pinsizes[c.row][col], 12) << c.row;  // 3 inches
    EXPECT_FLOAT_EQ(bending::bs.pinsizes90[c.row][1], c.first) << c.row;
    EXPECT_FLOAT_EQ(bending::bs.pinsizes90[c.row][2], c.other) << c.row;
    EXPECT_FLOAT_EQ(bending::bs.pinsizes90[c.row][3], c.other) << c.row;
  }
  EXPECT_EQ(bending::bs.pinsizes[12][1], 0);

  // A file the shop has is never replaced.
  drive.write(folder + "PINSIZES.TXT", "20\r\n");
  EXPECT_TRUE(bending::loadpinsizes());
  EXPECT_EQ(drive.read(folder + "PINSIZES.TXT"), "20\r\n");
  EXPECT_EQ(bending::bs.pinsizes[2][1], 20);
}

TEST_F(PinSizes, FreshDriveWithSiteVariantGetsMillimetrePins) {
  settings::gs.pinfilevariant = -1;
  EXPECT_TRUE(bending::loadpinsizes());
  for (int row = 1; row <= 18; ++row) EXPECT_EQ(bending::bs.pinsizes[row][2], 50) << row;
  EXPECT_EQ(bending::bs.pinsizes90[5][1], 0);
}

TEST_F(PinSizes, ValueThatIsNoNumberIsReportedWithFileAndLine) {
  drive.write(folder + "PINSIZES.TXT", "8,9,10\r\n11,1x,13\r\n14\r\n");
  drive.write(folder + "PINSIZ90.TXT", "1.5\r\n");
  testsupport::scripteddialogs d;
  d->expectmsgbox("PINSIZES.TXT, line 2: \"1x\" is not a number");
  EXPECT_FALSE(bending::loadpinsizes());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(bending::bs.pinsizes[5][1], 11);
  EXPECT_EQ(bending::bs.pinsizes[6][1], 0);   // the bad value
  EXPECT_EQ(bending::bs.pinsizes[7][1], 13);  // the rest keep their places
  EXPECT_EQ(bending::bs.pinsizes[8][1], 14);
  EXPECT_FLOAT_EQ(bending::bs.pinsizes90[2][1], 1.5f);  // the other file is still read
}

TEST_F(PinSizes, UnreadableFileIsReportedAndTheOtherStillRead) {
  ASSERT_TRUE(platform::makefolders(folder + "PINSIZES.TXT"));
  drive.write(folder + "PINSIZ90.TXT", "2.5\r\n");
  testsupport::scripteddialogs d;
  d->expectmsgbox("PINSIZES.TXT could not be read");
  EXPECT_FALSE(bending::loadpinsizes());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(bending::bs.pinsizes[2][1], 0);
  EXPECT_FLOAT_EQ(bending::bs.pinsizes90[2][1], 2.5f);
}

class BendPictures : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    settings::gs.programdrive = "C:";
    settings::gs.datadrive = "D:";
    settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  }
};

TEST_F(BendPictures, DotPictureFolder) {
  const std::string pix = "C:\\TRILK97\\SYSTEM\\pix\\";
  drive.write(pix + "new\\TT3.PCS", "x");
  drive.write(pix + "T17.PCS", "x");
  drive.write(pix + "new\\T17.PCS", "x");
  EXPECT_EQ(bending::bendpcspath("T3 "), pix + "new\\");
  EXPECT_EQ(bending::bendpcspath("17"), pix);
  EXPECT_EQ(bending::bendpcspath("99"), pix);
  settings::gs.parmsline289 = -1;
  EXPECT_EQ(bending::bendpcspath("T3"), pix);
  drive.write(pix + "pixa2\\TT3.PCS", "x");
  EXPECT_EQ(bending::bendpcspath("T3"), pix + "pixa2\\");
}

TEST_F(BendPictures, PictureFolderAndListPicturesFromTheProgramDrive) {
  const std::string wmf = "C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\";
  const std::string datalist = "D:\\TRILK97\\DATA\\BENDING\\LISTWMF\\";
  const std::string programlist = "C:\\TRILK97\\DATA\\BENDING\\LISTWMF\\";
  drive.write(wmf + "new\\17.wmf", "x");
  EXPECT_EQ(bending::bendpicturepath("17", 0), wmf + "new\\");
  EXPECT_EQ(bending::bendpicturepath("2", 0), wmf);

  drive.write(programlist + "17.wmf", "picture");
  EXPECT_EQ(bending::bendpicturepath("17", -1), programlist);
  EXPECT_EQ(drive.read(datalist + "17.wmf"), "picture");
  EXPECT_EQ(bending::bendpicturepath("17", -1), datalist);
  EXPECT_EQ(bending::bendpicturepath("2", -1), wmf);
}

TEST_F(BendPictures, LabourCodeVariants) {
  const std::string datalist = "D:\\TRILK97\\DATA\\BENDING\\LISTWMF\\";
  drive.write(datalist + "17-B.WMF", "x");
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\bendsblx\\17-B.DXF", "x");
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\17-B.wmf", "x");

  EXPECT_EQ(bending::bendblockpath("17", "B ", 2), "17");  // variants switched off
  settings::gs.parmsline564 = -1;
  EXPECT_EQ(bending::bendblockpath("17", "B ", 2), "17-B");
  EXPECT_EQ(bending::bendblockpath("17", "b", 3), "17-B");
  EXPECT_EQ(bending::bendblockpath("17", "C", 2), "17");
  EXPECT_EQ(bending::bendblockpath("2", "B", 2), "2");
  EXPECT_EQ(bending::bendblockpath("STR", "B", 2), "STR");
  EXPECT_EQ(bending::bendblockpath("17", "  ", 2), "17");
  EXPECT_EQ(bending::bendblockpath("C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\17.wmf", "B", 1),
            "C:\\TRILK97\\SYSTEM\\MISC\\BENDSWMF\\17-B.WMF");
  EXPECT_EQ(bending::bendblockpath("C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\2.wmf", "B", 1),
            "C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\2.wmf");
}

TEST_F(BendPictures, TypedTextsThatAreNotPlainNamesNameNoFile) {
  settings::gs.parmsline564 = -1;
  // Files that typed texts holding a backslash would otherwise reach.
  drive.write("D:\\TRILK97\\DATA\\BENDING\\LISTWMF\\17-A\\B.WMF", "x");
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\bendsblx\\A\\B-C.DXF", "x");
  drive.write("C:\\TRILK97\\DATA\\BENDING\\LISTWMF\\A\\B.wmf", "x");
  drive.write("C:\\TRILK97\\SYSTEM\\pix\\new\\TA\\B.PCS", "x");

  EXPECT_EQ(bending::bendblockpath("17", "A\\B", 2), "17");
  EXPECT_EQ(bending::bendblockpath("A\\B", "C", 3), "A\\B");
  EXPECT_EQ(bending::bendpicturepath("A\\B", -1), "C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\");
  EXPECT_FALSE(platform::fileexists("D:\\TRILK97\\DATA\\BENDING\\LISTWMF\\A\\B.wmf"));
  EXPECT_EQ(bending::bendpcspath("A\\B"), "C:\\TRILK97\\SYSTEM\\pix\\");
}

TEST_F(BendPictures, DistinctPicturesOfTheBentLinesOfARange) {
  std::vector<store::barline> lines(7);
  const char* types[] = {"", "17", "17 ", "2", "", "5", "9"};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    lines[i].typ = types[i];
    lines[i].qty = 1;
  }
  lines[5].qty = 0;  // a bent line without pieces
  lines[6].lab = "B";

  std::vector<std::string> names = {"", ""};
  bending::bentlinesinrange(lines, 1, 5, names, -1);
  EXPECT_EQ(names, (std::vector<std::string>{"", "17", "2"}));

  names = {"", "keep"};
  bending::bentlinesinrange(lines, 3, 3, names, -1);
  EXPECT_EQ(names, (std::vector<std::string>{"", "2"}));
  names = {"", "keep"};
  bending::bentlinesinrange(lines, 5, 5, names, -1);
  EXPECT_EQ(names, (std::vector<std::string>{"", "keep"}));

  settings::gs.parmsline564 = -1;
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\bendsblx\\9-B.DXF", "x");
  names = {"", ""};
  bending::bentlinesinrange(lines, 1, 99, names, 0);
  EXPECT_EQ(names, (std::vector<std::string>{"", "17", "2", "9-B"}));
}

}  // namespace

// Remembered values, the backup list, the sort switches, the scale calculator settings and the
// two values of the CAD preferences.
#include "settings/remembered.h"

#include <gtest/gtest.h>

#include "core/basic.h"
#include "core/files.h"
#include "platform/files.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

class remembered : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(remembered, valuesstayonthisworkstationsdrivec) {
  // Pointing the misc folder at D: must make no difference: the value still goes to C:.
  gs.miscfolder = "D:\\TRILK97\\SYSTEM\\misc\\";
  settings::lastjobput("  1234  ");
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\misc\\lastjob.TXT"), "1234\r\n");
  EXPECT_FALSE(core::fileexists("D:\\TRILK97\\SYSTEM\\misc\\lastjob.TXT"));
  settings::lastjobput("   ");  // a blank value keeps the old one
  std::string v;
  settings::lastjobget(v);
  EXPECT_EQ(v, "1234");

  // Flags use -1 for on. In estimating mode the last job has a file of its own, lastest.TXT, so
  // the two modes do not overwrite each other's value.
  gs.isestimatingmode = -1;
  settings::lastjobput("E77");
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\misc\\lastest.TXT"), "E77\r\n");
  settings::lastlistput("R1");
  EXPECT_FALSE(core::fileexists("C:\\TRILK97\\SYSTEM\\misc\\lastlist.TXT"));
  // The file is put there by hand to show that reading ignores it in estimating mode; v still
  // holds "1234" and has to come back empty.
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\lastlist.TXT", "R9\r\n");
  settings::lastlistget(v);
  EXPECT_EQ(v, "");
}

// A comma ends the field unless it stands inside quotes, leading blanks are skipped, and a missing
// line end does no harm.
TEST_F(remembered, readingtakesthefirstdelimitedfield) {
  struct {
    const char* file;
    const char* value;
  } cases[] = {{"  A12,B\r\n", "A12"}, {"\"x, y\",z\r\n", "x, y"}, {"", ""}, {"plain", "plain"}};
  for (const auto& c : cases) {
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\lastimpo.TXT", c.file);
    // Starting from "old" shows that an empty file clears the variable and does not leave it
    // alone.
    std::string v = "old";
    settings::lastimpoget(v);
    EXPECT_EQ(v, c.value) << c.file;
  }
  std::string v = "old";
  settings::lastcptfget(v);  // no file
  EXPECT_EQ(v, "");
}

// Unlike the last job, this value keeps its blanks in the file, so the trailing one comes back.
TEST_F(remembered, controlcodeisstoreduntrimmedonthedatadrive) {
  gs.datadrive = "D:";
  settings::lastcontrolcodeput(" C7 ");
  EXPECT_EQ(drive.read("D:\\TRILK97\\DATA\\controlcodelast.TXT"), " C7 \r\n");
  EXPECT_EQ(settings::lastcontrolcodeget(), "C7 ");  // leading blanks are skipped on reading
}

TEST_F(remembered, backuplistkeepsitsshape) {
  settings::readbupsfile();  // missing: created with 200 empty lines
  std::vector<std::string> lines;
  EXPECT_TRUE(platform::readlines("C:\\TRILK97\\SYSTEM\\bupS.TXT", lines));
  ASSERT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines[0], "");

  // Three lines of 50 characters become 200 lines of 40. With the line ends that is 200 * 42 =
  // 8400 bytes: long lines are cut and absent ones filled with blanks.
  const std::string fifty(50, 'x');
  drive.write("C:\\TRILK97\\SYSTEM\\bupS.TXT", fifty + "\r\n" + fifty + "\r\n" + fifty + "\r\n");
  settings::readbupsfile();
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\bupS.TXT").size(), 8400u);
  EXPECT_TRUE(platform::readlines("C:\\TRILK97\\SYSTEM\\bupS.TXT", lines));
  EXPECT_EQ(lines[2], std::string(40, 'x'));
  EXPECT_EQ(lines[3], std::string(40, ' '));
}

TEST_F(remembered, sortswitchesareonlyturnedonbyreading) {
  // The lines match the switches by position. " t " counts as T after trimming and without regard
  // to case, while "X" turns nothing on.
  drive.write("C:\\TRILK97\\SYSTEM\\parmsort.TXT", "F\r\nT\r\n t \r\nX\r\n");
  gs.issortallbentfirst = -1;
  settings::readsortoptions();
  EXPECT_EQ(gs.issortallbentfirst, -1);  // "F" never turns a switch off
  EXPECT_EQ(gs.issortbymark, -1);
  EXPECT_EQ(gs.isdotsort, -1);
  EXPECT_EQ(gs.isvarygroupmessages, 0);
  gs.issortmeshfirst = -1;
  settings::writesortoptions();
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\parmsort.TXT"),
            "T\r\nT\r\nT\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\nF\r\nT\r\n");
}

// The file holds seven texts and then five switches, one to a line. An empty line replaces a text,
// but a line past the end of the file leaves the caller's value, as texts[5] shows.
TEST_F(remembered, scalecalculatorreadsonlywhatthefileholds) {
  std::array<std::string, 7> texts{"a", "b", "c", "d", "e", "f", "g"};
  std::array<settings::flag, 5> sw{0, 0, 0, 0, -1};
  drive.write("C:\\TRILK97\\SYSTEM\\parmscalecalc.TXT", "36\r\n24\r\n\r\n0.5\r\n4\r\n");
  settings::readscalecalcparms(texts, sw);
  EXPECT_EQ(texts[0], "36");
  EXPECT_EQ(texts[2], "");
  EXPECT_EQ(texts[5], "f");
  // Ten lines cover the texts and three switches, so sw[3] and sw[4] keep what was passed in.
  drive.write("C:\\TRILK97\\SYSTEM\\parmscalecalc.TXT", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nt\r\nT\r\nF\r\n");
  settings::readscalecalcparms(texts, sw);
  EXPECT_EQ(sw[0], 0);  // lower-case t is not T
  EXPECT_EQ(sw[1], -1);
  EXPECT_EQ(sw[4], -1);  // line missing: as passed in
  // 1 is written as T just like -1: the file records on or off, not the number.
  settings::writescalecalcparms(texts, {1, 0, 0, 0, -1});
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\parmscalecalc.TXT"),
            "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nT\r\nF\r\nF\r\nF\r\nT\r\n");
}

TEST_F(remembered, caddrawingfolderfromthecadpreferences) {
  std::string folder = "x";
  // 5 is neither on nor off, so finding it afterwards proves that the switch was not touched. The
  // folder, in contrast, is cleared when the file is missing.
  settings::flag sub = 5;
  settings::getcaddrawingfolderparm(folder, sub);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(sub, 5);

  auto cad = [](int count, const std::string& line36) {
    std::string t;
    for (int i = 1; i <= count; ++i)
      t += core::padright("Prompt", 40) + (i == 4 ? "  c:\\trilk97\\data\\caddwgs\\  " : i == 36 ? line36 : "") + "\r\n";
    return t;
  };
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", cad(40, " yes"));
  settings::getcaddrawingfolderparm(folder, sub);
  EXPECT_EQ(folder, "C:\\TRILK97\\DATA\\CADDWGS\\");
  EXPECT_EQ(sub, -1);
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", cad(40, "N"));
  settings::getcaddrawingfolderparm(folder, sub);
  EXPECT_EQ(sub, 0);
  sub = 5;
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", cad(20, ""));
  settings::getcaddrawingfolderparm(folder, sub);
  EXPECT_EQ(folder, "C:\\TRILK97\\DATA\\CADDWGS\\");
  EXPECT_EQ(sub, 5);
}

TEST_F(remembered, titlewords) {
  EXPECT_EQ(settings::programmodename(), "");
  gs.isestimatingmode = -1;
  // With both modes on, barlisting wins over estimating.
  gs.isbarlistingmode = -1;
  EXPECT_EQ(settings::programmodename(), "Barlisting");
  EXPECT_EQ(settings::producttitle(), "TRILK 97");
  // The product title follows this flag alone; the two mode flags are still on.
  gs.cadproductmode = -1;
  EXPECT_EQ(settings::producttitle(), "TrilkCAD");
}

}  // namespace

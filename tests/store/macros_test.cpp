// Macro formulas files.
#include "store/macros.h"

#include <gtest/gtest.h>

#include "core/basic.h"
#include "platform/files.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using store::stg;

const std::string folder = "C:\\TRILK97\\DATA\\MACROS\\";

std::string macro(const std::string& note, const std::string& formula, const std::string& id) {
  return core::padright(note, 40) + core::padright(formula, 40) + id;
}

class macros : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  std::vector<std::string> written(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(platform::readlines(folder + name, lines));
    return lines;
  }
  testsupport::tempdrive drive;
};

TEST_F(macros, loadingwritesthefilebackinfullwidthuptothelastformula) {
  std::string file;
  for (int i = 1; i <= 12; ++i)
    file += (i == 3 || i == 10 ? macro("note", "A+B", "X1") : i == 11 ? macro("only a note", "", "Z9") : std::string()) + "\r\n";
  drive.write(folder + "DEFAULT", file);
  store::loadmacrofile("");
  auto lines = written("DEFAULT");
  ASSERT_EQ(lines.size(), 10u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 100u);
  EXPECT_EQ(stg.macrofilename, "DEFAULT");
  EXPECT_EQ(store::findmacroline("x1"), 3);
  EXPECT_EQ(store::findmacroline("Z9"), 11);
  EXPECT_EQ(store::findmacroline("Q"), 0);
  EXPECT_EQ(store::findmacroline(""), 1);  // the first line whose ID is blank
}

TEST_F(macros, missingdefaultiscreatedwithninehundredlines) {
  store::loadmacrofile("12ab");  // no job file, no DEFAULT
  EXPECT_EQ(stg.macrofilename, "DEFAULT");
  store::loadmacrofile("..");  // a name that would leave the folder is no job file
  EXPECT_EQ(stg.macrofilename, "DEFAULT");
  EXPECT_EQ(written("DEFAULT").size(), 900u);
  stg.macrolines[900].replace(40, 5, "A*2  ");
  EXPECT_EQ(store::countmacrolines(), 900);  // line 900 itself is never looked at
  stg.macrolines[1].replace(40, 5, "A*2  ");
  EXPECT_EQ(store::countmacrolines(), 1);
}

TEST_F(macros, jobfileandlinewidths) {
  std::string file = std::string(120, 'L') + "\r\n" + std::string(30, 'S') + "\r\n";
  for (int i = 0; i < 950; ++i) file += macro("", "F", "") + "\r\n";
  drive.write(folder + "12AB", file);
  store::loadmacrofile(" 12ab ");
  EXPECT_EQ(stg.macrofilename, "12AB");
  EXPECT_EQ(stg.macrolines[1], std::string(100, 'L'));
  EXPECT_EQ(stg.macrolines[2], std::string(30, 'S') + std::string(70, ' '));
  // Line 900 is never looked at: the last formula counted is on line 899.
  EXPECT_EQ(written("12AB").size(), 899u);
  store::writemacrofile("C:\\ELSEWHERE\\copy7");  // only the file name counts
  EXPECT_EQ(written("COPY7").size(), 899u);
}

}  // namespace

// The CAD preferences file: reading, the update-file merge, the decoded settings with their
// corrections, the data-drive rule of the drawing folder, and the entity-type codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/drawing/cadprefs.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "support/tempdrive.h"

namespace {

std::string line(const std::string& prompt, const std::string& value) {
  std::string l = prompt;
  l.resize(40, ' ');
  return l + value;
}

class cadprefs : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override { cad::resetcadglobals(); }
  void TearDown() override { cad::resetcadglobals(); }
  // A PARMSCAD.TXT holding the given values by line number.
  void write(const std::vector<std::pair<int, std::string>>& values, int lines = 139) {
    std::vector<std::string> file(static_cast<std::size_t>(lines), std::string());
    for (int i = 1; i <= lines; ++i) file[static_cast<std::size_t>(i - 1)] = line("Setting " + std::to_string(i), "");
    for (const auto& [n, v] : values) file[static_cast<std::size_t>(n - 1)] = line("Setting " + std::to_string(n), v);
    std::string bytes;
    for (const auto& l : file) bytes += l + "\r\n";
    drive.write(cad::cadprefsfilepath(), bytes);
  }
};

TEST_F(cadprefs, missingfilegiveseverydefault) {
  cad::loadcadprefs();
  const auto& g = cad::cg;
  EXPECT_EQ(g.isintellicadhost, -1);
  EXPECT_EQ(g.caddrawingpath, "C:\\TRILK97\\DATA\\CADDWGS\\");
  EXPECT_EQ(g.cadprefline5, -1);
  EXPECT_EQ(g.cadprefline2, 0);
  EXPECT_FLOAT_EQ(g.cadprefline3, 2);
  EXPECT_EQ(g.cadprefline22, 4);
  EXPECT_FLOAT_EQ(g.cadtextheight, 12);
  EXPECT_EQ(g.cadprefline40, 999999);
  EXPECT_EQ(g.cadprefline104, 25);
  EXPECT_EQ(g.cadprefline119, "");
  EXPECT_FLOAT_EQ(g.cadtextwidthfactor, 1);
  EXPECT_FALSE(platform::fileexists(cad::cadprefsfilepath()));  // nothing is written
  for (std::size_t i = 1; i <= 400; ++i) ASSERT_EQ(g.cadparmslines[i].size(), 100u);
}

TEST_F(cadprefs, valuesandtheircorrections) {
  write({{3, "12"},        {4, "D:\\DWGS"},   {6, "188"},       {12, "y"},    {14, "0"},
         {24, "y"},        {28, "0"},         {37, "11"},       {39, "5"},    {48, "1.5"},
         {102, "Y-30"},    {111, "255,0,0"},  {117, "N"},       {119, "A"},   {131, "PINK"},
         {135, "12.5%"},   {104, "50"},       {13, "40000"}});
  cad::loadcadprefs();
  const auto& g = cad::cg;
  EXPECT_FLOAT_EQ(g.cadprefline3, 2);  // outside 0..10
  EXPECT_EQ(g.caddrawingpath, "D:\\DWGS");
  EXPECT_EQ(g.cadprefline6, std::string(1, static_cast<char>(188)));
  EXPECT_EQ(g.cadprefline12, -1);
  EXPECT_EQ(g.cadprefline14, 1);
  EXPECT_EQ(g.isintellicadhost, 0);  // "y": the other application
  EXPECT_EQ(g.entitytypepolyline, 23);
  EXPECT_EQ(g.entitytypemtext, 21);
  EXPECT_EQ(g.cadprefline28, 10);
  EXPECT_EQ(g.cadprefline37, 5);
  EXPECT_FLOAT_EQ(g.cadtextwidthfactor, 1);
  EXPECT_DOUBLE_EQ(g.cadprefline48, 1);
  EXPECT_EQ(g.cadprefline102, -1);
  EXPECT_DOUBLE_EQ(g.cadprefline102value, -30);
  EXPECT_EQ(g.cadprefline111, 255);
  EXPECT_EQ(g.cadprefline119, "N");  // line 117 off
  EXPECT_EQ(g.cadprefline131, 0);
  EXPECT_DOUBLE_EQ(g.cadprefline135, 12.5);
  EXPECT_EQ(g.cadprefline104, 50);
  EXPECT_EQ(g.cadprefline13, 32767);  // held at the limit, not wrapped
  // The width factor set during the run outlives a reload.
  cad::cg.cadtextwidthfactor = 0.8f;
  cad::loadcadprefs();
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 0.8f);
}

TEST_F(cadprefs, sessiondrivemovesthedrawingfolderonce) {
  testsupport::scripteddialogs dialogs;
  write({{4, "D:\\DWGS\\"}});
  settings::gs.sessiondatadrive = "E:";
  dialogs->expectmsgbox("is temporarily changed to E:\\DWGS\\", platform::resok);
  cad::loadcadprefs();
  EXPECT_EQ(cad::cg.caddrawingpath, "E:\\DWGS\\");
  cad::loadcadprefs();  // no second message
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(platform::folderexists("E:\\DWGS"));
}

TEST_F(cadprefs, updatefilerenewsdescriptionsandaddslines) {
  write({{12, "Y"}}, 139);
  std::string que;
  for (int i = 1; i <= 150; ++i) que += line("New text " + std::to_string(i), i > 139 ? "Q" + std::to_string(i) : "N") + "\r\n";
  drive.write(cad::cadprefsquepath(), que);
  cad::loadcadprefs();
  const auto& l = cad::cg.cadparmslines;
  EXPECT_EQ(l[12], line("New text 12", "Y") + std::string(59, ' '));  // description new, value kept
  EXPECT_EQ(l[145].substr(0, 44), line("New text 145", "Q145"));      // copied whole
  std::vector<std::string> written;
  ASSERT_TRUE(platform::readlines(cad::cadprefsfilepath(), written).ok);
  ASSERT_EQ(written.size(), 400u);
  for (const auto& w : written) ASSERT_EQ(w.size(), 100u);
  EXPECT_TRUE(platform::fileexists(cad::cadprefsquepath()));  // never deleted
}

}  // namespace

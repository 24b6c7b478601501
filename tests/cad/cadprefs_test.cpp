// The CAD preferences file: reading, the update-file merge, the decoded settings with their
// corrections, the data-drive rule of the drawing folder, and the entity-type codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cad/drawing/cadprefs.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "support/tempdrive.h"

namespace {

// Builds one line of the file: the prompt in the first 40 columns, the value straight after. The
// resize pads a short prompt and cuts a long one, so the value starts at index 40 either way.
std::string line(const std::string& prompt, const std::string& value) {
  std::string l = prompt;
  l.resize(40, ' ');
  return l + value;
}

// GoogleTest builds a new fixture for each test, so each one starts with a temporary drive of its
// own and lays down the files it needs through write().
class cadprefs : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  // A PARMSCAD.TXT holding the given values by line number.
  void write(const std::vector<std::pair<int, std::string>>& values, int lines = 139) {
    std::vector<std::string> file(static_cast<std::size_t>(lines), std::string());
    // Gives each line a prompt and an empty value first, so that settings not listed by the test
    // are decoded from a blank. File lines count from 1 and the vector from 0, hence the n - 1; a
    // number above lines would fall outside it.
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
  EXPECT_GE(g.cadprefline14, 999);  // a new drive draws every run of a straight-run line
  EXPECT_EQ(g.cadprefline104, 25);
  EXPECT_EQ(g.cadprefline119, "");
  EXPECT_FLOAT_EQ(g.cadtextwidthfactor, 1);
  // The lines held in memory count from 1 to 400, and each is padded to 100 characters, even when
  // no file was there to read.
  for (std::size_t i = 1; i <= 400; ++i) ASSERT_EQ(g.cadparmslines[i].size(), 100u);
  // The readable default file is laid down, and it reads back to the same settings.
  std::vector<std::string> file;
  ASSERT_TRUE(platform::readlines(cad::cadprefsfilepath(), file));
  ASSERT_EQ(file.size(), 400u);
  EXPECT_EQ(file[35], line("Dwg files in job# subfolders (Y/N)", "N") + std::string(59, ' '));
  const cad::cadglobals first = cad::cg;
  // Without this reset the comparison could pass on settings left from the first load; now they
  // have to come from the file just written.
  cad::resetcadglobals();
  cad::loadcadprefs();
  EXPECT_TRUE(cad::cg == first);
}

TEST_F(cadprefs, anupdatefilealoneisnotjoinedbythedefaults) {
  drive.write(cad::cadprefsquepath(), "\r\n" + line("From the update", "Y") + "\r\n");
  cad::loadcadprefs();
  EXPECT_EQ(cad::cg.cadprefline2, -1);
  EXPECT_EQ(cad::cg.cadparmslines[3].substr(0, 40), std::string(40, ' '));
}

// The default file names every line whose value moves a setting, and its values decode to what
// empty lines give.
TEST_F(cadprefs, thedefaultfilenameseveryreadline) {
  ASSERT_TRUE(cad::writedefaultcadprefsfile());
  EXPECT_FALSE(cad::writedefaultcadprefsfile());  // an existing file is kept
  cad::loadcadprefs();
  const std::vector<std::string> lines = cad::cg.cadparmslines;
  // Decodes a set of lines from a clean start. Both groups of globals are reset first because
  // decoding writes to both, and the raw lines are dropped from the result so that two results
  // compare by settings and not by text.
  auto decoded = [](const std::vector<std::string>& l) {
    cad::resetcadglobals();
    settings::resetsettings();
    cad::cg.cadparmslines = l;
    cad::decodecadprefs();
    std::pair<cad::cadglobals, settings::settingsglobals> out{cad::cg, settings::gs};
    out.first.cadparmslines.clear();
    return out;
  };
  // Swaps the value while keeping the 40-column prompt, then pads back to the 100 characters of a
  // stored line.
  auto withvalue = [](const std::string& l, const std::string& v) {
    std::string r = l.substr(0, 40) + v;
    r.resize(100, ' ');
    return r;
  };
  const auto base = decoded(lines);
  std::vector<std::string> empty = lines;
  // Line 14 is the one default that differs from its empty line: a new drive draws every run.
  for (std::size_t n = 1; n <= 400; ++n) {
    if (n != 14) empty[n] = withvalue(lines[n], "");
  }
  EXPECT_TRUE(decoded(empty) == base);
  empty[14] = withvalue(lines[14], "");
  EXPECT_EQ(decoded(empty).first.cadprefline14, 1);

  std::vector<int> unnamed;
  int read = 0;
  for (std::size_t n = 1; n <= 400; ++n) {
    bool isread = false;
    // A line counts as read when at least one of these samples changes the decoded settings. They
    // cover the forms a value can take, such as a yes/no letter, a number, a letter with a number,
    // a colour, a path and a percentage; a new form of value needs a sample here, or its line may
    // go unnoticed.
    for (const char* p : {"Y", "N", "A", "0.5", "7", "30", "-1", "Y-30", "255,0,0", "D:\\DWGS", "12.5%"}) {
      std::vector<std::string> probe = lines;
      probe[n] = withvalue(lines[n], p);
      if (!(decoded(probe) == base)) {
        isread = true;
        break;
      }
    }
    if (!isread) continue;
    ++read;
    if (lines[n].substr(0, 40) == std::string(40, ' ')) unnamed.push_back(static_cast<int>(n));
  }
  // Guards the check below: if the probing found no line at all, the list of unnamed lines would
  // be empty and pass.
  EXPECT_GT(read, 120);
  std::string list;
  for (int n : unnamed) list += " " + std::to_string(n);
  EXPECT_TRUE(unnamed.empty()) << "read lines without a prompt:" << list;
  std::map<std::string, std::size_t> firstline;
  std::string repeats;
  for (std::size_t n = 1; n <= 400; ++n) {
    std::string prompt = lines[n].substr(0, 40);
    while (!prompt.empty() && prompt.back() == ' ') prompt.pop_back();
    if (prompt.empty()) continue;
    // emplace keeps the first line that used a prompt, so a repeat is listed as first=later, for
    // example 12=57. Blank prompts are skipped above since many lines may share them.
    const auto [at, isnew] = firstline.emplace(prompt, n);
    if (!isnew) repeats += " " + std::to_string(at->second) + "=" + std::to_string(n);
  }
  EXPECT_TRUE(repeats.empty()) << "lines with the same prompt:" << repeats;
  for (const cad::cadprefdefault& d : cad::defaultcadprefslines()) {
    // A prompt longer than 40 characters would run into the value's columns.
    EXPECT_LE(std::string(d.prompt).size(), 40u) << d.line;
    EXPECT_LE(std::string(d.value).size(), 40u) << d.line;
  }
}

TEST_F(cadprefs, valuesandtheircorrections) {
  // The list need not be in order, since each value is placed by its line number. Most entries are
  // out of range or oddly written, and the checks below show what each is turned into.
  write({{3, "12"},        {4, "D:\\DWGS"},   {6, "188"},       {12, "y"},    {14, "0"},
         {24, "y"},        {28, "0"},         {37, "11"},       {39, "5"},    {48, "1.5"},
         {102, "Y-30"},    {111, "255,0,0"},  {117, "N"},       {119, "A"},   {131, "PINK"},
         {135, "12.5%"},   {104, "50"},       {13, "40000"}});
  cad::loadcadprefs();
  const auto& g = cad::cg;
  EXPECT_FLOAT_EQ(g.cadprefline3, 2);  // outside 0..10
  EXPECT_EQ(g.caddrawingpath, "D:\\DWGS");
  // The number is a character code: "188" becomes the one character with that code.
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
  // One line can feed two settings: "Y-30" gives the flag -1 and the value -30.
  EXPECT_EQ(g.cadprefline102, -1);
  EXPECT_DOUBLE_EQ(g.cadprefline102value, -30);
  // The three parts are packed with the first in the lowest byte, so 255,0,0 gives 255.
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
  // The expected message has to be queued before the load that shows it. The file names drive D:,
  // and the session drive replaces just the drive letter.
  dialogs->expectmsgbox("is temporarily changed to E:\\DWGS\\", platform::resok);
  cad::loadcadprefs();
  EXPECT_EQ(cad::cg.caddrawingpath, "E:\\DWGS\\");
  cad::loadcadprefs();  // no second message
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // The moved folder is also created on the new drive.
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
  // 44 characters are the 40 of the prompt and the four of "Q145".
  EXPECT_EQ(l[145].substr(0, 44), line("New text 145", "Q145"));      // copied whole
  std::vector<std::string> written;
  ASSERT_TRUE(platform::readlines(cad::cadprefsfilepath(), written).ok);
  ASSERT_EQ(written.size(), 400u);
  for (const auto& w : written) ASSERT_EQ(w.size(), 100u);
  EXPECT_TRUE(platform::fileexists(cad::cadprefsquepath()));  // never deleted
}

}  // namespace

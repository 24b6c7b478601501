#include "settings/parms.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/basic.h"
#include "platform/files.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

const std::string parmspath = "C:\\TRILK97\\SYSTEM\\PARMS.TXT";

std::string line(const std::string& prompt, const std::string& value) {
  return core::padright(prompt, 40) + value;
}

// A preferences file of the given number of lines; values by line number. Lines 1 and those the
// decoder would fill in hold working values unless given.
std::string parmstext(std::map<int, std::string> values, int count = 618) {
  for (const auto& [n, v] : std::map<int, std::string>{
           {1, "C:"}, {22, "Courier"}, {23, "12"}, {33, "Courier"}, {34, "9.75"}, {69, "5"}})
    if (!values.count(n)) values[n] = v;
  std::string text;
  for (int n = 1; n <= count; ++n) text += line("Prompt " + std::to_string(n), values[n]) + "\r\n";
  return text;
}

// Sets a whole value (blanks behind it), as the screens write one.
void setv(int n, const std::string& v) { settings::setparmsvalue(n, core::padright(v, 60)); }

class parmsfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::resetparmshooks();
    settings::ps = settings::parmsstate{};
  }
  void TearDown() override { settings::resetparmshooks(); }
  void writeparms(const std::map<int, std::string>& values, int count = 618) {
    drive.write(parmspath, parmstext(values, count));
  }
  std::vector<std::string> filelines(const std::string& path = parmspath) {
    std::vector<std::string> lines;
    platform::readlines(path, lines);
    return lines;
  }
  testsupport::tempdrive drive;
};

TEST_F(parmsfixture, LinesArePaddedOrCutToOneHundredAndSavedAsEightHundred) {
  std::map<int, std::string> v;
  std::string text;
  for (int n = 1; n <= 300; ++n) {
    std::string l = line("P", n == 1 ? "C:" : "");
    if (n == 10) l = std::string(120, 'x');
    if (n == 11) l = std::string(45, 'y');
    text += l + "\r\n";
  }
  drive.write(parmspath, text);
  settings::readparmsfile();
  EXPECT_EQ(gs.parmslines[10], std::string(100, 'x'));
  EXPECT_EQ(gs.parmslines[11], std::string(45, 'y') + std::string(55, ' '));
  EXPECT_EQ(gs.parmslines[301], std::string(100, ' '));
  EXPECT_EQ(gs.parmslines[800], std::string(100, ' '));

  settings::writeparmsfile();
  auto lines = filelines();
  ASSERT_EQ(lines.size(), 800u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 100u);
}

TEST_F(parmsfixture, DrivesAreNormalised) {
  struct c {
    std::string line1, line2, program, data;
  } cases[] = {{"c:\\", "E", "C:", "E:"}, {"D:\\", "EF", "D:\\", "E:"}, {"d", "", "d:", "C:"},
               {"", "D:", "C:", "D:"}};
  for (const auto& k : cases) {
    gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
    setv(1, k.line1);
    setv(2, k.line2);
    settings::refreshparmsettings();
    EXPECT_EQ(gs.programdrive, k.program) << k.line1;
    EXPECT_EQ(gs.datadrive, k.data) << k.line2;
  }
  EXPECT_EQ(gs.systemfolder, "C:\\TRILK97\\SYSTEM\\");
  EXPECT_EQ(gs.tempfilepath, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT");
}

// One decoding of a file with the given values, then a check.
struct decodecase {
  const char* what;
  std::map<int, std::string> values;
  std::function<bool()> holds;
};

TEST_F(parmsfixture, FixedRulesDecode) {
  const decodecase cases[] = {
      {"y between blanks", {{308, "  y "}}, [] { return gs.parmsline308 == -1; }},
      {"YES is not Y", {{308, "YES"}}, [] { return gs.parmsline308 == 0; }},
      {"blank true unless N", {}, [] { return gs.parmsline332 == -1 && gs.parmsline35 == -1; }},
      {"lower n", {{606, "n"}}, [] { return gs.parmsline606 == -1; }},
      {"first char No", {{14, "No"}}, [] { return gs.parmsline14 == 0; }},
      {"first char Yes", {{18, "Yes"}}, [] { return gs.parmsline18 == -1; }},
      {"whole value Yes", {{30, "Yes"}}, [] { return gs.parmsline30 == 0; }},
      {"line 10 inverted", {{10, "yes"}}, [] { return gs.parmsline10 == 0; }},
      {"66 above", {{66, "100"}}, [] { return gs.parmsline66 == 80; }},
      {"66 below", {{66, "39"}}, [] { return gs.parmsline66 == 80; }},
      {"66 at 40", {{66, "40"}}, [] { return gs.parmsline66 == 40; }},
      {"69 off", {{69, "-1"}}, [] { return gs.autosaveminutes == -1; }},
      {"85 grade", {{85, "YES G=60"}}, [] { return gs.parmsline85 == -1 && gs.parmsline85grade == "60"; }},
      {"character code", {{4, "189"}}, [] { return gs.parmsline4 == std::string(1, '\xBD'); }},
      {"variant half to even", {{312, "101.5"}, {283, "7"}},
       [] { return gs.isvariant102 == -1 && gs.isvariant101 == 0 && gs.parmsline283 == 0; }},
      {"343 7-04", {{343, "7-04"}}, [] { return gs.archeightlimit == 352; }},
      {"343 12 feet", {{343, "12-00"}}, [] { return gs.archeightlimit == 352; }},
      {"343 4 feet", {{343, "4-00"}}, [] { return gs.archeightlimit == 192; }},
      {"343 blank", {}, [] { return gs.archeightlimit == 352 && !gs.archeightlimittext.empty(); }},
      {"378 Y on C:", {{378, "Y"}}, [] { return gs.parmsline378 == 0; }},
      {"378 blank on F:", {{2, "F:"}}, [] { return gs.parmsline378 == -1; }},
      {"442 empty", {}, [] { return gs.parmsline442 == 0.5; }},
      {"442 negative", {{442, "-1"}}, [] { return gs.parmsline442 == 0; }},
      {"442 quarter", {{442, "0.25"}}, [] { return gs.parmsline442 == 0.25; }},
      {"442 one", {{442, "1"}}, [] { return gs.parmsline442 == 1; }},
      {"442 above", {{442, "1.5"}}, [] { return gs.parmsline442 == 0.5; }},
      {"514 after dash", {{514, "5-1"}}, [] { return gs.parmsline514 == 1; }},
      {"566 above", {{566, "60"}}, [] { return gs.jobscreenlines == 50; }},
      {"566 below", {{566, "10"}}, [] { return gs.jobscreenlines == 25; }},
      {"566 whole part", {{566, "30.9"}}, [] { return gs.jobscreenlines == 30; }},
      {"566 letters", {{566, "abc"}}, [] { return gs.jobscreenlines == 25; }},
      {"567 L3", {{567, "L3"}}, [] { return gs.parmsline567 == 3; }},
      {"613 empty", {}, [] { return gs.currentrowcolor == 80 + 256 * 80 + 65536 * 80 && gs.jobrowmarkoff == 0; }},
      {"613 minus one", {{613, "-1"}}, [] { return gs.currentrowcolor == -1; }},
      {"613 red", {{613, "255,0,0"}}, [] { return gs.currentrowcolor == 255; }},
      {"613 markers", {{613, "J-1 RF2"}},
       [] { return gs.jobrowmarkoff == -1 && gs.releaserowshade == 2 && gs.jobrowshade == 0; }},
      {"480 lower", {{480, "jtmusing"}}, [] { return gs.isjobtrackerusing == -1; }},
      {"480 letter after", {{480, "JTMUSINGX"}}, [] { return gs.isjobtrackerusing == 0; }},
      {"480 text from 11th", {{480, "JTMUSING  extra"}}, [] { return gs.isjobtrackerusing == -1; }},
      {"tracker url joined", {{480, "JTMUSING"}, {482, "https://h:3000"}, {483, "/api/"}},
       [] { return gs.jobtrackerbaseurl == "https://h:3000/api/"; }},
      {"29 with 281 blank", {{29, "N"}}, [] { return gs.parmsline29 == -1; }},
      {"29 with 281 Y", {{29, "N"}, {281, "Y"}}, [] { return gs.parmsline29 == 0; }},
      {"470 forces multiuser", {{468, "EDBUSING"}}, [] { return gs.ismultiuser == -1; }},
      {"470 dual write", {{468, "EDBUSING"}, {470, "EDBDUALWRITEMODE"}}, [] { return gs.ismultiuser == 0; }},
      {"597 B", {{597, "b"}}, [] { return gs.isgridblacktext == -1 && gs.isgriddark == 0; }},
      {"205 drive", {{205, "e:\\archive"}}, [] { return gs.archivefolder == "E:"; }},
      {"final clamps", {}, [] {
         return gs.parmsline248 == 30 && gs.parmsline125 == 22 && gs.logoleft == 0.75 &&
                gs.parmsline403 == 1 && gs.parmsline174 == 1 && gs.defaultmaterialcode == "B";
       }},
  };
  for (const auto& c : cases) {
    settings::resetsettings();
    gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
    setv(1, "C:");
    for (const auto& [n, v] : c.values) setv(n, v);
    settings::refreshparmsettings();
    EXPECT_TRUE(c.holds()) << c.what;
  }
}

TEST_F(parmsfixture, KeywordsOfLine3) {
  struct c {
    std::string value;
    settings::flag erase, edb, trace, jtm, valid;
  } cases[] = {{"ERASEDUPLICATES   ", -1, 0, 0, 0, 0}, {"debugedb", 0, -1, 0, 0, 0},
               {"DEBUGEDBTRACE", 0, -1, 0, 0, 0},     {"DEBUGTRACE", 0, 0, -1, 0, 0},
               {"debugjtm", 0, 0, 0, -1, 0},         {"VALIDDATANDDETCOPYTOFOLDER", 0, 0, 0, 0, -1},
               {"ERASEDUPLICATES DEBUGTRACE", 0, 0, 0, 0, 0}};
  for (const auto& k : cases) {
    gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
    setv(1, "C:");
    setv(3, k.value);
    settings::refreshparmsettings();
    EXPECT_EQ(gs.iseraseduplicates, k.erase) << k.value;
    EXPECT_EQ(gs.isdebugedb, k.edb) << k.value;
    EXPECT_EQ(gs.isdebugtrace, k.trace) << k.value;
    EXPECT_EQ(gs.isdebugjobtracker, k.jtm) << k.value;
    EXPECT_EQ(gs.isvalidfilescopy, k.valid) << k.value;
  }
}

TEST_F(parmsfixture, DefaultsAreWrittenBackAndSaved) {
  writeparms({{22, ""}, {23, "0000"}, {33, ""}, {34, "0"}, {69, "0"}});
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline23, 12);
  EXPECT_EQ(gs.autosaveminutes, 5);
  EXPECT_EQ(gs.parmsline22, "Courier");
  EXPECT_EQ(gs.parmsline33, "Courier");
  EXPECT_EQ(gs.parmsline34, 9.75);
  EXPECT_EQ(settings::ps.parmschanged, -1);
  auto lines = filelines();
  ASSERT_EQ(lines.size(), 800u);
  // The old "0000" must not run on behind the default (" 120").
  EXPECT_EQ(core::trimblanks(lines[22].substr(40)), "12");
  EXPECT_EQ(lines[22].substr(40, 3), " 12");
  EXPECT_EQ(core::trimblanks(lines[68].substr(40)), "5");
  EXPECT_EQ(core::trimblanks(lines[21].substr(40)), "Courier");
  EXPECT_EQ(core::trimblanks(lines[33].substr(40)), "9.75");

  // A second read finds nothing to write back.
  settings::readparmsfile();
  EXPECT_EQ(settings::ps.parmschanged, 0);
}

TEST_F(parmsfixture, FailedConversionsAndStickySettingsKeepEarlierValues) {
  gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
  setv(1, "C:");
  setv(28, "5");
  setv(468, "EDBUSING");
  setv(613, "J-1 JF3");
  setv(514, "5-2");
  setv(597, "B");
  setv(343, "5-00");
  setv(567, "4");
  settings::refreshparmsettings();
  ASSERT_EQ(gs.parmsline28, 5);
  ASSERT_EQ(gs.archeightlimit, 240);

  for (int n : {468, 613, 514, 597, 343, 567}) setv(n, "");
  setv(28, "70000");  // too big for its 16 bits
  setv(4, "300");     // no such character
  settings::refreshparmsettings();
  EXPECT_EQ(gs.parmsline28, 5);
  EXPECT_EQ(gs.parmsline4, std::string(1, '\0'));  // code 0 from the first, blank decoding
  EXPECT_EQ(gs.isedbusing, -1);
  EXPECT_TRUE(settings::isedbon());
  EXPECT_EQ(gs.jobrowmarkoff, -1);
  EXPECT_EQ(gs.jobrowshade, 3);
  EXPECT_EQ(gs.parmsline514, 2);
  EXPECT_EQ(gs.isgridblacktext, -1);
  EXPECT_EQ(gs.archeightlimit, 240);
  EXPECT_EQ(gs.parmsline567, 4);
  EXPECT_EQ(gs.currentrowcolor, 80 + 256 * 80 + 65536 * 80);
}

TEST_F(parmsfixture, QueueMergeChangesPromptsAndAddsLines) {
  writeparms({{5, "65"}}, 600);
  const std::string before = drive.read(parmspath);
  // Prompts only: memory changes, file stays, .que becomes .quf.
  std::string que;
  for (int n = 1; n <= 600; ++n) que += line("New prompt " + std::to_string(n), "ignored") + "\r\n";
  drive.write("C:\\TRILK97\\SYSTEM\\PARMS.que", que);
  settings::readparmsfile();
  EXPECT_EQ(gs.parmslines[5].substr(0, 40), core::padright("New prompt 5", 40));
  EXPECT_EQ(core::trimblanks(settings::parmsvalue(5)), "65");
  EXPECT_EQ(drive.read(parmspath), before);
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\SYSTEM\\PARMS.que"));
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\PARMS.quf"), que);

  // A new line 620 comes whole, value included, and the file is saved at once.
  std::string que2;
  for (int n = 1; n <= 620; ++n) que2 += (n == 620 ? line("Line 620", "NEWVALUE") : std::string()) + "\r\n";
  drive.write("C:\\TRILK97\\SYSTEM\\PARMS.que", que2);
  settings::readparmsfile();
  EXPECT_EQ(core::trimblanks(settings::parmsvalue(620)), "NEWVALUE");
  auto lines = filelines();
  ASSERT_EQ(lines.size(), 800u);
  EXPECT_EQ(core::trimblanks(lines[619].substr(40)), "NEWVALUE");
  EXPECT_EQ(core::trimblanks(lines[4].substr(40)), "65");  // values of existing lines kept
}

TEST_F(parmsfixture, SaveIsRefusedWithoutLine1OrInDatabaseMode) {
  writeparms({});
  settings::readparmsfile();
  const std::string before = drive.read(parmspath);
  setv(1, "");
  setv(8, "CHANGED");
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(parmspath), before);

  setv(1, "C:");
  setv(468, "EDBUSING");
  settings::refreshparmsettings();
  int stored = 0;
  settings::parmshook.edbputparms = [&](const std::string&) { ++stored; };
  settings::writeparmsfile();
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(drive.read(parmspath), before);
}

TEST_F(parmsfixture, BackupRenewedOnlyAfterThirtyDays) {
  writeparms({});
  settings::readparmsfile();
  const std::string bak = "C:\\TRILK97\\SYSTEM\\PARMS.BAK";
  auto dated = [&](int daysago) {
    drive.write(bak, "old");
    std::time_t t = std::time(nullptr) - static_cast<std::time_t>(daysago) * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    platform::setfilemodified(bak, {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0});
  };
  dated(30);
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(bak), "old");
  dated(31);
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(bak), drive.read(parmspath));
}

TEST_F(parmsfixture, ProgramDriveFileDecidesWhereThePreferencesLive) {
  EXPECT_EQ(settings::getprogramdrive(), "C:");
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT", "  D:  \r\n");
  EXPECT_EQ(settings::getprogramdrive(), "D:");
  drive.write("D:\\TRILK97\\SYSTEM\\PARMS.TXT", parmstext({{1, "D:"}, {8, "FROMD"}}));
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline8, "FROMD");
  EXPECT_EQ(gs.systemfolder, "D:\\TRILK97\\SYSTEM\\");
}

TEST_F(parmsfixture, FirstRunLaysDownADefaultFile) {
  ASSERT_FALSE(platform::fileexists(parmspath));
  settings::readparmsfile();
  ASSERT_TRUE(platform::fileexists(parmspath));
  EXPECT_EQ(gs.programdrive, "C:");
  EXPECT_EQ(gs.datadrive, "C:");
  EXPECT_EQ(gs.parmsline22, "Courier");
  EXPECT_EQ(gs.autosaveminutes, 5);
  EXPECT_EQ(settings::ps.parmschanged, 0);  // nothing left to fill in
  EXPECT_TRUE(platform::folderexists("C:\\TRILK97\\DATA\\REL\\"));
  EXPECT_TRUE(platform::folderexists("C:\\TRILK97\\DATA\\BARLISTS\\"));
  EXPECT_TRUE(platform::folderexists("C:\\TRILK97\\SYSTEM\\misc\\"));
  // An existing file is never replaced.
  EXPECT_FALSE(settings::writedefaultparmsfile());
}

TEST_F(parmsfixture, UnreadableFileKeepsTheSettingsHeld) {
  writeparms({{8, "BEFORE"}, {66, "50"}});
  settings::readparmsfile();
  ASSERT_EQ(gs.parmsline66, 50);
  platform::deletefile(parmspath);
  platform::makefolders(parmspath);  // something that cannot be read as the file
  testsupport::scripteddialogs d;
  d->expectmsgbox("could not be read");
  settings::readparmsfile();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(gs.parmsline8, "BEFORE");
  EXPECT_EQ(gs.parmsline66, 50);
  EXPECT_EQ(core::trimblanks(settings::parmsvalue(1)), "C:");
}

TEST_F(parmsfixture, RecutRulesOnlyWithLine21) {
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\recut.TXT", "R1\r\nR2\r\n");
  writeparms({});
  settings::readparmsfile();
  EXPECT_EQ(settings::ps.recutrules[0], "NONE");
  EXPECT_EQ(settings::ps.recutrules[1], "");
  writeparms({{21, "Y"}});
  settings::readparmsfile();
  EXPECT_EQ(settings::ps.recutrules[1], "R1");
  EXPECT_EQ(settings::ps.recutrules[2], "R2");
  EXPECT_EQ(settings::ps.recutrules[3], "");
}

TEST_F(parmsfixture, DataDriveChosenOncePerRun) {
  drive.write("D:\\TRILK97\\DATA\\x.txt", "");
  writeparms({{518, "Y"}, {519, "D:"}});
  int searches = 0;
  settings::parmshook.winseek = [&](const std::string& title, const std::string& drv,
                                    const std::string& folder, const std::string& product) {
    ++searches;
    EXPECT_EQ(title, "Browse for DATA DRIVE");
    EXPECT_EQ(drv, "D:");
    EXPECT_EQ(folder, "D:\\TRILK97\\");
    EXPECT_EQ(product, "TRILK97");
    return std::string("d:\\TRILK97\\");
  };
  testsupport::scripteddialogs d;
  d->expectmsgbox("Browse for DATA DRIVE?", platform::resyes)
      .expectmsgbox("the DATA DRIVE is changed to D:", platform::resok);
  settings::readparmsfile();
  EXPECT_EQ(gs.datadrive, "D:");
  EXPECT_EQ(gs.sessiondatadrive, "D:");
  settings::refreshparmsettings();  // not asked again, the switch survives
  settings::readparmsfile();
  EXPECT_EQ(gs.datadrive, "D:");
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(parmsfixture, DataDriveRefusedThenKept) {
  writeparms({{518, "Y"}, {519, "C:"}, {2, "C:"}});
  settings::parmshook.winseek = [](const std::string&, const std::string&, const std::string&,
                                   const std::string&) { return std::string("C:\\TRILK97\\"); };
  drive.write("C:\\TRILK97\\DATA\\x.txt", "");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Browse for DATA DRIVE?", platform::resyes)
      .expectmsgbox("C: is your usual DATA DRIVE", platform::resno)
      .expectmsgbox("DATA DRIVE reverts to the usual drive, namely C:", platform::resok);
  settings::readparmsfile();
  EXPECT_EQ(gs.datadrive, "C:");
  EXPECT_EQ(gs.datadriveswitched, 0);
  settings::readparmsfile();
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace

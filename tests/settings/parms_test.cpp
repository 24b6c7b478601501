/*
 * Checks how the 800-line preferences file is read, decoded into settings, merged with queued
 * changes and saved. Tests of decoding need no file: they fill gs.parmslines, place values with
 * setv and call refreshparmsettings. Tests of the file write it to a temporary drive and go
 * through readparmsfile and writeparmsfile, then look at gs, settings::ps and the file itself.
 * Lines count from 1 in memory, hence the vectors of 801 entries, but from 0 in what filelines
 * returns. Some settings outlast a blank line, so it matters in each test whether the settings are
 * reset between two decodings.
 */
#include "settings/parms.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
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

// The prompt takes columns 1 to 40 and the value begins at column 41, which is why the tests cut
// file lines with substr(40).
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
  // values[n] yields an empty string for a number not given, so each line gets a prompt, and a
  // blank value where nothing was asked for.
  for (int n = 1; n <= count; ++n) text += line("Prompt " + std::to_string(n), values[n]) + "\r\n";
  return text;
}

// Sets a whole value (blanks behind it), as the screens write one.
void setv(int n, const std::string& v) { settings::setparmsvalue(n, core::padright(v, 60)); }

// Wraps each test in a reset of the global settings and gives it a drive of its own, so files and
// settings from one test can't reach the next.
class parmsfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    // The state beside gs, such as parmschanged, the recut rules and the database preference name,
    // is put back to its start values too, as several tests check or change it.
    settings::ps = settings::parmsstate{};
  }
  void TearDown() override { testsupport::resetglobals(); }
  void writeparms(const std::map<int, std::string>& values, int count = 618) {
    drive.write(parmspath, parmstext(values, count));
  }
  std::vector<std::string> filelines(const std::string& path = parmspath) {
    std::vector<std::string> lines;
    EXPECT_TRUE(platform::readlines(path, lines));
    return lines;
  }
  testsupport::tempdrive drive;
};

// A short file with one line of 120 characters and one of 45 shows both corrections: the first
// loses its last 20, the second gains 55 blanks. Lines past the end of the file are blank ones of
// full width, not missing entries.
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

  // The file had 300 lines of mixed widths; the save writes all 800, each exactly 100 characters
  // wide.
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
  // The label shown when the check fails.
  const char* what;
  std::map<int, std::string> values;
  // Reads gs directly and so captures nothing; it has to run right after the decoding of its own
  // case.
  std::function<bool()> holds;
};

// Each case starts from reset settings, so its outcome depends on the lines it names and on
// nothing decoded before. That separates it from the tests of settings that are kept, which decode
// twice without a reset.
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
      {"378 N on F:", {{2, "F:"}, {378, " n "}}, [] { return gs.parmsline378 == 0; }},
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
         // No values are given, so blank lines alone must lead to these figures; settings left at
         // zero or empty here would fail the case.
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

// Decodes the lines given, all others blank, from start values.
void decodeonly(const std::map<int, std::string>& values) {
  // The reset comes before the lines are filled and the lines before the refresh, which reads
  // them. A test about a setting that must outlast a second decoding can use this for the first
  // one only, then setv and refreshparmsettings.
  settings::resetsettings();
  gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
  setv(1, "C:");
  for (const auto& [n, v] : values) setv(n, v);
  settings::refreshparmsettings();
}

using settings::settingsglobals;
// Ties a line number to the setting it must reach. The member pointer lets one loop check settings
// of any name through gs.*setting.
struct flagrow {
  int line;
  // Holds -1 for yes and 0 for no.
  settings::flag settingsglobals::*setting;
};

// Every yes/no line by its kind, as the preference file documents them: each must reach its
// own setting.
const flagrow yeskind[] = {
      {30, &settingsglobals::parmsline30}, {39, &settingsglobals::parmsline39}, {41, &settingsglobals::parmsline41},
      {42, &settingsglobals::parmsline42}, {43, &settingsglobals::parmsline43}, {44, &settingsglobals::parmsline44},
      {47, &settingsglobals::parmsline47}, {51, &settingsglobals::parmsline51}, {52, &settingsglobals::parmsline52},
      {54, &settingsglobals::parmsline54}, {55, &settingsglobals::parmsline55}, {56, &settingsglobals::parmsline56},
      {71, &settingsglobals::parmsline71}, {72, &settingsglobals::parmsline72}, {73, &settingsglobals::ismultiuser},
      {74, &settingsglobals::parmsline74}, {77, &settingsglobals::parmsline77}, {78, &settingsglobals::parmsline78},
      {86, &settingsglobals::parmsline86}, {121, &settingsglobals::parmsline121}, {128, &settingsglobals::parmsline128},
      {129, &settingsglobals::parmsline129}, {130, &settingsglobals::parmsline130}, {131, &settingsglobals::parmsline131},
      {132, &settingsglobals::parmsline132}, {134, &settingsglobals::parmsline134}, {136, &settingsglobals::parmsline136},
      {137, &settingsglobals::parmsline137}, {138, &settingsglobals::parmsline138}, {139, &settingsglobals::parmsline139},
      {141, &settingsglobals::parmsline141}, {142, &settingsglobals::parmsline142}, {143, &settingsglobals::parmsline143},
      {144, &settingsglobals::parmsline144}, {145, &settingsglobals::parmsline145}, {147, &settingsglobals::parmsline147},
      {148, &settingsglobals::parmsline148}, {150, &settingsglobals::parmsline150}, {152, &settingsglobals::parmsline152},
      {153, &settingsglobals::parmsline153}, {154, &settingsglobals::parmsline154}, {156, &settingsglobals::parmsline156},
      {157, &settingsglobals::parmsline157}, {158, &settingsglobals::parmsline158}, {161, &settingsglobals::parmsline161},
      {162, &settingsglobals::parmsline162}, {165, &settingsglobals::parmsline165}, {176, &settingsglobals::parmsline176},
      {180, &settingsglobals::parmsline180}, {181, &settingsglobals::parmsline181}, {207, &settingsglobals::parmsline207},
      {211, &settingsglobals::parmsline211}, {212, &settingsglobals::parmsline212}, {231, &settingsglobals::parmsline231},
      {232, &settingsglobals::parmsline232}, {235, &settingsglobals::parmsline235}, {243, &settingsglobals::parmsline243},
      {244, &settingsglobals::parmsline244}, {246, &settingsglobals::parmsline246}, {250, &settingsglobals::parmsline250},
      {251, &settingsglobals::parmsline251}, {252, &settingsglobals::parmsline252}, {255, &settingsglobals::parmsline255},
      {256, &settingsglobals::parmsline256}, {257, &settingsglobals::parmsline257}, {258, &settingsglobals::parmsline258},
      {259, &settingsglobals::parmsline259}, {260, &settingsglobals::parmsline260}, {266, &settingsglobals::parmsline266},
      {267, &settingsglobals::parmsline267}, {270, &settingsglobals::parmsline270}, {271, &settingsglobals::parmsline271},
      {277, &settingsglobals::parmsline277}, {281, &settingsglobals::parmsline281}, {285, &settingsglobals::parmsline285},
      {287, &settingsglobals::parmsline287}, {290, &settingsglobals::parmsline290}, {293, &settingsglobals::parmsline293},
      {295, &settingsglobals::parmsline295}, {296, &settingsglobals::parmsline296}, {298, &settingsglobals::parmsline298},
      {299, &settingsglobals::parmsline299}, {302, &settingsglobals::parmsline302}, {304, &settingsglobals::parmsline304},
      {308, &settingsglobals::parmsline308}, {311, &settingsglobals::parmsline311}, {313, &settingsglobals::parmsline313},
      {327, &settingsglobals::parmsline327}, {328, &settingsglobals::parmsline328}, {330, &settingsglobals::parmsline330},
      {333, &settingsglobals::parmsline333}, {335, &settingsglobals::parmsline335}, {337, &settingsglobals::parmsline337},
      {338, &settingsglobals::parmsline338}, {340, &settingsglobals::parmsline340}, {355, &settingsglobals::parmsline355},
      {356, &settingsglobals::parmsline356}, {357, &settingsglobals::parmsline357}, {358, &settingsglobals::parmsline358},
      {359, &settingsglobals::parmsline359}, {360, &settingsglobals::parmsline360}, {361, &settingsglobals::parmsline361},
      {362, &settingsglobals::parmsline362}, {363, &settingsglobals::parmsline363}, {364, &settingsglobals::parmsline364},
      {367, &settingsglobals::parmsline367}, {376, &settingsglobals::parmsline376}, {377, &settingsglobals::parmsline377},
      {379, &settingsglobals::parmsline379}, {380, &settingsglobals::parmsline380}, {381, &settingsglobals::parmsline381},
      {383, &settingsglobals::parmsline383}, {384, &settingsglobals::parmsline384}, {391, &settingsglobals::parmsline391},
      {392, &settingsglobals::parmsline392}, {395, &settingsglobals::parmsline395}, {397, &settingsglobals::parmsline397},
      {398, &settingsglobals::parmsline398}, {404, &settingsglobals::parmsline404}, {405, &settingsglobals::parmsline405},
      {410, &settingsglobals::parmsline410}, {413, &settingsglobals::parmsline413}, {414, &settingsglobals::parmsline414},
      {415, &settingsglobals::parmsline415}, {437, &settingsglobals::parmsline437}, {438, &settingsglobals::parmsline438},
      {439, &settingsglobals::parmsline439}, {440, &settingsglobals::parmsline440}, {443, &settingsglobals::parmsline443},
      {450, &settingsglobals::parmsline450}, {451, &settingsglobals::parmsline451}, {456, &settingsglobals::parmsline456},
      {457, &settingsglobals::parmsline457}, {459, &settingsglobals::parmsline459}, {461, &settingsglobals::parmsline461},
      {462, &settingsglobals::parmsline462}, {463, &settingsglobals::parmsline463}, {500, &settingsglobals::parmsline500},
      {501, &settingsglobals::parmsline501}, {504, &settingsglobals::parmsline504}, {505, &settingsglobals::parmsline505},
      {507, &settingsglobals::parmsline507}, {508, &settingsglobals::parmsline508}, {509, &settingsglobals::parmsline509},
      {510, &settingsglobals::parmsline510}, {511, &settingsglobals::parmsline511}, {512, &settingsglobals::parmsline512},
      {515, &settingsglobals::parmsline515}, {517, &settingsglobals::parmsline517}, {520, &settingsglobals::parmsline520},
      {521, &settingsglobals::parmsline521}, {522, &settingsglobals::parmsline522}, {525, &settingsglobals::parmsline525},
      {526, &settingsglobals::parmsline526}, {529, &settingsglobals::parmsline529}, {530, &settingsglobals::parmsline530},
      {531, &settingsglobals::parmsline531}, {533, &settingsglobals::parmsline533}, {534, &settingsglobals::parmsline534},
      {535, &settingsglobals::parmsline535}, {539, &settingsglobals::parmsline539}, {542, &settingsglobals::parmsline542},
      {544, &settingsglobals::parmsline544}, {545, &settingsglobals::parmsline545}, {546, &settingsglobals::parmsline546},
      {548, &settingsglobals::parmsline548}, {549, &settingsglobals::parmsline549}, {550, &settingsglobals::parmsline550},
      {556, &settingsglobals::parmsline556}, {558, &settingsglobals::parmsline558}, {559, &settingsglobals::parmsline559},
      {563, &settingsglobals::parmsline563}, {564, &settingsglobals::parmsline564}, {568, &settingsglobals::parmsline568},
      {569, &settingsglobals::parmsline569}, {572, &settingsglobals::parmsline572}, {573, &settingsglobals::parmsline573},
      {574, &settingsglobals::parmsline574}, {575, &settingsglobals::parmsline575}, {576, &settingsglobals::parmsline576},
      {578, &settingsglobals::parmsline578}, {581, &settingsglobals::parmsline581}, {587, &settingsglobals::parmsline587},
      {590, &settingsglobals::parmsline590}, {591, &settingsglobals::parmsline591}, {595, &settingsglobals::parmsline595},
      {596, &settingsglobals::parmsline596}, {599, &settingsglobals::parmsline599}, {600, &settingsglobals::parmsline600},
      {601, &settingsglobals::iszipdatamode}, {607, &settingsglobals::parmsline607}, {608, &settingsglobals::parmsline608},
      {610, &settingsglobals::parmsline610}, {612, &settingsglobals::parmsline612},
      {48, &settingsglobals::parmsline48}, {101, &settingsglobals::parmsline101},
      {133, &settingsglobals::isviewonly}, {528, &settingsglobals::parmsline528}};
// On unless the value is just the letter N in either case, blanks around it ignored. Blank
// therefore means yes, and so does "No", since the whole value is compared.
const flagrow notnokind[] = {
      {35, &settingsglobals::parmsline35}, {36, &settingsglobals::parmsline36}, {68, &settingsglobals::parmsline68},
      {70, &settingsglobals::parmsline70}, {79, &settingsglobals::parmsline79}, {120, &settingsglobals::parmsline120},
      {123, &settingsglobals::parmsline123}, {126, &settingsglobals::parmsline126}, {127, &settingsglobals::parmsline127},
      {168, &settingsglobals::parmsline168}, {173, &settingsglobals::parmsline173}, {182, &settingsglobals::parmsline182},
      {185, &settingsglobals::parmsline185}, {186, &settingsglobals::parmsline186}, {189, &settingsglobals::parmsline189},
      {192, &settingsglobals::parmsline192}, {197, &settingsglobals::parmsline197}, {210, &settingsglobals::parmsline210},
      {236, &settingsglobals::parmsline236}, {282, &settingsglobals::parmsline282}, {332, &settingsglobals::parmsline332},
      {387, &settingsglobals::parmsline387}, {389, &settingsglobals::parmsline389}, {407, &settingsglobals::parmsline407},
      {538, &settingsglobals::parmsline538}, {565, &settingsglobals::parmsline565}, {585, &settingsglobals::parmsline585},
      {605, &settingsglobals::parmsline605}};
// The reverse of the kind above: blank leaves the setting off and a lone "n" turns it on.
const flagrow nokind[] = {{237, &settingsglobals::parmsline237}, {606, &settingsglobals::parmsline606},
                          {617, &settingsglobals::parmsline617}};

// Each pass writes one value into all lines of a kind, decodes once and then checks each setting
// of that kind. The values are the edges of the rule: a lone letter between blanks counts, a whole
// word such as "YES" or "No" doesn't, and blank shows the default.
TEST_F(parmsfixture, EveryYesNoLineReachesItsSetting) {
  struct pass {
    const flagrow* rows;
    std::size_t count;
    const char* value;
    settings::flag expected;
  } passes[] = {
      {yeskind, std::size(yeskind), " y ", -1},   {yeskind, std::size(yeskind), "YES", 0},
      {yeskind, std::size(yeskind), "", 0},       {notnokind, std::size(notnokind), "", -1},
      {notnokind, std::size(notnokind), " n", 0}, {notnokind, std::size(notnokind), "No", -1},
      {nokind, std::size(nokind), "n", -1},       {nokind, std::size(nokind), "", 0},
  };
  for (const auto& p : passes) {
    std::map<int, std::string> values;
    for (std::size_t i = 0; i < p.count; ++i) values[p.rows[i].line] = p.value;
    // Starts from reset settings, so a value from the pass before can't make this one succeed.
    decodeonly(values);
    for (std::size_t i = 0; i < p.count; ++i)
      EXPECT_EQ(gs.*(p.rows[i].setting), p.expected) << "line " << p.rows[i].line << " = '" << p.value << "'";
  }
}

// Here only the very first column of the value counts, so "No" and "yes" work like "N" and "Y",
// and " N" counts as neither. That is the opposite of the lines compared as a whole, where blanks
// are ignored and words are refused.
TEST_F(parmsfixture, FirstCharacterLinesLookAtColumn41Only) {
  struct c {
    std::string value;
    settings::flag l10, l14, l18;  // 14, 15 and 16 share one rule, 18 and 21 another
  } cases[] = {{"", -1, -1, 0},      {"No", -1, 0, 0},  {"n", -1, 0, 0}, {" N", -1, -1, 0},
               {"yes", 0, -1, -1},   {"Y", 0, -1, -1},  {"X", -1, -1, 0}};
  for (const auto& k : cases) {
    decodeonly({{10, k.value}, {14, k.value}, {15, k.value}, {16, k.value}, {18, k.value},
                {21, k.value}, {240, k.value}, {241, k.value}});
    EXPECT_EQ(gs.parmsline10, k.l10) << k.value;
    EXPECT_EQ(gs.parmsline14, k.l14) << k.value;
    EXPECT_EQ(gs.parmsline15, k.l14) << k.value;
    EXPECT_EQ(gs.parmsline16, k.l14) << k.value;
    EXPECT_EQ(gs.parmsline18, k.l18) << k.value;
    EXPECT_EQ(gs.parmsline21, k.l18) << k.value;
    std::string c41 = core::trimblanks(k.value.substr(0, 1));
    EXPECT_EQ(gs.parmsline240, c41) << k.value;
    EXPECT_EQ(gs.parmsline241, c41) << k.value;
  }
}

// Sorts the number lines by the type that holds them, since the width decides what a big value
// does: it is refused in 16 bits, rounded in 32 bits and kept with its fraction in a double.
TEST_F(parmsfixture, NumberLinesKeepTheirWidths) {
  // Numbers up to 32767; a bigger one fails to convert and leaves the setting as it was.
  struct i16row {
    int line;
    std::int16_t settingsglobals::*setting;
  } i16[] = {{7, &settingsglobals::customernumber}, {20, &settingsglobals::parmsline20},
             {28, &settingsglobals::parmsline28},    {37, &settingsglobals::parmsline37},
             {50, &settingsglobals::parmsline50},    {69, &settingsglobals::autosaveminutes},
             {91, &settingsglobals::parmsline91},    {125, &settingsglobals::parmsline125},
             {151, &settingsglobals::parmsline151},  {174, &settingsglobals::parmsline174},
             {175, &settingsglobals::parmsline175},  {269, &settingsglobals::parmsline269},
             {300, &settingsglobals::parmsline300},  {403, &settingsglobals::parmsline403}};
  // Whole numbers too, rounded in the same way, but wide enough for the second value.
  struct i32row {
    int line;
    std::int32_t settingsglobals::*setting;
  } i32[] = {{242, &settingsglobals::markstyle},     {248, &settingsglobals::parmsline248},
             {253, &settingsglobals::parmsline253},  {283, &settingsglobals::parmsline283},
             {288, &settingsglobals::parmsline288},  {305, &settingsglobals::parmsline305},
             {312, &settingsglobals::variantnumber}, {331, &settingsglobals::parmsline331},
             {336, &settingsglobals::parmsline336},  {388, &settingsglobals::parmsline388},
             {393, &settingsglobals::parmsline393},  {396, &settingsglobals::parmsline396},
             {449, &settingsglobals::parmsline449},  {460, &settingsglobals::parmsline460},
             {464, &settingsglobals::parmsline464},  {527, &settingsglobals::parmsline527},
             {540, &settingsglobals::nextordernumber}, {561, &settingsglobals::parmsline561},
             {614, &settingsglobals::parmsline614}};
  // The fraction survives here, so these settings are compared with 12.5 and not 12.
  struct f64row {
    int line;
    double settingsglobals::*setting;
  } f64[] = {{11, &settingsglobals::parmsline11},  {12, &settingsglobals::parmsline12},
             {13, &settingsglobals::parmsline13},  {23, &settingsglobals::parmsline23},
             {34, &settingsglobals::parmsline34},  {67, &settingsglobals::scrappercent},
             {140, &settingsglobals::parmsline140}, {170, &settingsglobals::logoleft},
             {171, &settingsglobals::logotop},     {183, &settingsglobals::taglengthwarning},
             {195, &settingsglobals::parmsline195}, {196, &settingsglobals::parmsline196},
             {249, &settingsglobals::parmsline249}, {315, &settingsglobals::parmsline315},
             {318, &settingsglobals::parmsline318}, {394, &settingsglobals::parmsline394},
             {466, &settingsglobals::parmsline466}, {547, &settingsglobals::parmsline547},
             {593, &settingsglobals::parmsline593}};
  // First a small value every kind takes, then one too big for 16 bits: those keep 12.
  std::map<int, std::string> values;
  // Writes one value under each line number of the three tables; a second call replaces the first
  // values, as the numbers are the same.
  auto fill = [&](const std::string& v) {
    for (const auto& r : i16) values[r.line] = v;
    for (const auto& r : i32) values[r.line] = v;
    for (const auto& r : f64) values[r.line] = v;
  };
  // The number is read up to the "x", which gives 12.5; whole-number settings round the half to
  // the even 12.
  fill("12.5x");
  decodeonly(values);
  for (const auto& r : i16) EXPECT_EQ(gs.*(r.setting), 12) << "line " << r.line;
  for (const auto& r : i32) EXPECT_EQ(gs.*(r.setting), 12) << "line " << r.line;
  for (const auto& r : f64) EXPECT_EQ(gs.*(r.setting), 12.5) << "line " << r.line;
  fill("70001.5");
  // Set over the first values and decoded without a reset, so that a refused number shows as the
  // 12 still held. decodeonly would clear that 12 first. In 32 bits 70001.5 rounds to 70002, the
  // even neighbour.
  for (const auto& [n, v] : values) setv(n, v);
  settings::refreshparmsettings();
  for (const auto& r : i16) EXPECT_EQ(gs.*(r.setting), 12) << "line " << r.line;
  for (const auto& r : i32) EXPECT_EQ(gs.*(r.setting), 70002) << "line " << r.line;
  for (const auto& r : f64) EXPECT_EQ(gs.*(r.setting), 70001.5) << "line " << r.line;
}

TEST_F(parmsfixture, TextLinesTrimmedOrUpperCased) {
  struct row {
    int line;
    std::string settingsglobals::*setting;
    // True where the setting is held in capitals, so code that compares it must use capitals as
    // well.
    bool upper;
  } rows[] = {{8, &settingsglobals::parmsline8, false},        {9, &settingsglobals::parmsline9, false},
              {22, &settingsglobals::parmsline22, false},      {26, &settingsglobals::printerport, false},
              {33, &settingsglobals::parmsline33, false},      {45, &settingsglobals::parmsline45, false},
              {46, &settingsglobals::parmsline46, false},      {87, &settingsglobals::parmsline87, false},
              {135, &settingsglobals::donesoundfile, false},   {163, &settingsglobals::parmsline163, false},
              {169, &settingsglobals::logofile, false},        {194, &settingsglobals::parmsline194, false},
              {272, &settingsglobals::parmsline272, true},     {286, &settingsglobals::parmsline286, true},
              {297, &settingsglobals::errorsoundfile, true},   {306, &settingsglobals::wordprocessorpath, true},
              {307, &settingsglobals::dimletterorder, true},   {317, &settingsglobals::parmsline317, true},
              {329, &settingsglobals::parmsline329, true},     {386, &settingsglobals::asaexportfolder, false},
              {412, &settingsglobals::parmsline412, true},     {490, &settingsglobals::parmsline490, false},
              {551, &settingsglobals::parmsline551, true},     {554, &settingsglobals::barlistblocksuffix, true},
              {560, &settingsglobals::panelautomark, true},    {577, &settingsglobals::defaultmaterialcode, true},
              {579, &settingsglobals::parmsline579, true},     {580, &settingsglobals::parmsline580, true},
              {592, &settingsglobals::parmsline592, false},    {609, &settingsglobals::parmsline609, true},
              {616, &settingsglobals::parmsline616, false}};
  std::map<int, std::string> values;
  for (const auto& r : rows) values[r.line] = "  Mixed Case " + std::to_string(r.line) + "  ";
  decodeonly(values);
  for (const auto& r : rows) {
    std::string want = "Mixed Case " + std::to_string(r.line);
    EXPECT_EQ(gs.*(r.setting), r.upper ? core::ucase(want) : want) << "line " << r.line;
  }
}

// Collects lines that fit none of the common kinds, mostly groups that fill an array or lines with
// a special form of value. Each case is decoded from reset settings.
TEST_F(parmsfixture, LinesWithRulesOfTheirOwn) {
  const decodecase cases[] = {
      {"197 with its four texts", {{197, "n"}, {198, " first "}, {201, "fourth"}},
       [] {
         return gs.parmsline197 == 0 && gs.detailinglisttexts[1] == "first" &&
                gs.detailinglisttexts[4] == "fourth";
       }},
      {"197 blank is on", {{199, "x"}}, [] { return gs.parmsline197 == -1 && gs.detailinglisttexts[2] == "x"; }},
      {"101 heading items", {{101, "Y"}, {102, " Caption "}, {119, " fld "}},
       [] {
         // Captions keep their case while the field names are put in capitals, so " fld " becomes
         // "FLD".
         return gs.parmsline101 == -1 && gs.extraheadingcaptions[1] == "Caption" &&
                gs.extraheadingfields[9] == "FLD";
       }},
      {"32 cut sheet", {{32, " c "}}, [] { return gs.parmsline32b == -1 && gs.parmsline32a == 0; }},
      {"32 85x14 any case", {{32, "85X14"}}, [] { return gs.parmsline32d == -1 && gs.parmsline32c == 0; }},
      {"191 as a number", {{191, "y"}}, [] { return gs.parmsline191 == -1.0; }},
      {"289 numeric 2", {{289, "2.0"}}, [] { return gs.parmsline289 == -1; }},
      {"289 other", {{289, "Y"}}, [] { return gs.parmsline289 == 0; }},
      {"27 single precision", {{27, "2.5"}}, [] { return gs.parmsline27 == 2.5f; }},
      {"342 tenths", {{342, "1.5"}}, [] { return gs.parmsline342 == 15; }},
      {"614 is 32-bit", {{614, "70000"}}, [] { return gs.parmsline614 == 70000; }},
      {"colour definition", {{354, " blue,0,0,255 "}}, [] { return gs.colordefinitions[9] == "BLUE,0,0,255"; }},
      {"611 first character", {{611, " yes"}}, [] { return gs.parmsline611 == "Y"; }},
      {"297 upper", {{297, "none"}}, [] { return gs.errorsoundfile == "NONE"; }},
      {"48 presets hide weights", {{48, "Y"}}, [] { return gs.detailinglisthideweights == -1; }},
      {"305 twenty", {{305, "20"}}, [] { return gs.isline305twenty == -1; }},
      {"566 not strict", {{566, "30x"}}, [] { return gs.jobscreenlines == 25; }},
      {"tracker default address", {{480, "JTMUSING"}},
       [] {
         // With no address given, only the form of the default is checked: the scheme at the
         // start, the port and a slash at the end. The host in between is left open.
         return gs.jobtrackerbaseurl.rfind("https://", 0) == 0 &&
                gs.jobtrackerbaseurl.find(":3000/") != std::string::npos && gs.jobtrackerbaseurl.back() == '/';
       }},
      {"tracker line 481 first", {{480, "JTMUSING"}, {481, " https://a:3000/ "}, {482, "x"}},
       [] { return gs.jobtrackerbaseurl == "https://a:3000/"; }},
  };
  for (const auto& c : cases) {
    decodeonly(c.values);
    EXPECT_TRUE(c.holds()) << c.what;
  }
}

TEST_F(parmsfixture, OneTimeCreateOnlyWithoutADatabaseUser) {
  decodeonly({{468, "EDBUSING"}, {469, "xedbonetimecreate"}});
  EXPECT_EQ(gs.isedbonetimecreate, -1);
  EXPECT_FALSE(settings::isedbon());
  // This lives in ps, not in gs, so it is still there after decodeonly has reset the settings.
  settings::ps.edbsetupprefname = "STATION1";
  decodeonly({{468, "EDBUSING"}, {469, "XEDBONETIMECREATE"}});
  EXPECT_EQ(gs.isedbonetimecreate, 0);
  EXPECT_TRUE(settings::isedbon());
}

// Works through one chain of decodings without a reset after the first, so each step depends on
// what the ones before left in gs. The order of the steps can't be changed freely.
TEST_F(parmsfixture, StickySettingsSurviveARefresh) {
  decodeonly({{480, "JTMUSING"}, {481, "https://a:3000/"}, {613, "JF4 R-1"}});
  ASSERT_EQ(gs.jobrowshade, 4);
  ASSERT_EQ(gs.releaserowmarkoff, -1);
  // The link goes off: the address stays; the markers stay without their text.
  setv(480, "");
  setv(481, "https://b:3000/");
  setv(613, "");
  settings::refreshparmsettings();
  EXPECT_EQ(gs.isjobtrackerusing, 0);
  EXPECT_EQ(gs.jobtrackerbaseurl, "https://a:3000/");
  EXPECT_EQ(gs.jobrowshade, 4);
  EXPECT_EQ(gs.releaserowmarkoff, -1);
  // A disabled tracker keeps the link off whatever line 480 says.
  setv(480, "JTMUSING");
  // Set on gs directly, not through a line, and it has to outlast the refresh that follows to have
  // any effect.
  gs.jobtrackerdisabled = -1;
  settings::refreshparmsettings();
  EXPECT_EQ(gs.isjobtrackerusing, 0);
  // The detailing list preset follows line 48 only at the first decoding of a run.
  setv(48, "Y");
  settings::refreshparmsettings();
  EXPECT_EQ(gs.parmsline48, -1);
  EXPECT_EQ(gs.detailinglisthideweights, 0);
}

// The whole value has to be one keyword, in any case and with blanks behind it ignored. So two
// keywords together set nothing, and "DEBUGEDBTRACE" turns on the database flag but not the trace
// flag.
TEST_F(parmsfixture, KeywordsOfLine3) {
  struct c {
    std::string value;
    settings::flag erase, edb, trace, jtm, valid;
  } cases[] = {{"ERASEDUPLICATES   ", -1, 0, 0, 0, 0}, {"debugedb", 0, -1, 0, 0, 0},
               {"DEBUGEDBTRACE", 0, -1, 0, 0, 0},     {"DEBUGTRACE", 0, 0, -1, 0, 0},
               {"debugjtm", 0, 0, 0, -1, 0},         {"VALIDDATANDDETCOPYTOFOLDER", 0, 0, 0, 0, -1},
               {"ERASEDUPLICATES DEBUGTRACE", 0, 0, 0, 0, 0}};
  for (const auto& k : cases) {
    // Only the lines are renewed between the cases, not the settings. Each flag must therefore go
    // off again by itself when its keyword is gone, unlike the settings that outlast a blank line.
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
  // These are the lines parmstext would otherwise give working values. Empty and zero both count
  // as missing, also when zero is written "0000".
  writeparms({{22, ""}, {23, "0000"}, {33, ""}, {34, "0"}, {69, "0"}});
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline23, 12);
  EXPECT_EQ(gs.autosaveminutes, 5);
  EXPECT_EQ(gs.parmsline22, "Courier");
  EXPECT_EQ(gs.parmsline33, "Courier");
  EXPECT_EQ(gs.parmsline34, 9.75);
  // Says that decoding changed the lines. The file is already saved by then, as the 800 lines
  // below show without any call of writeparmsfile.
  EXPECT_EQ(settings::ps.parmschanged, -1);
  auto lines = filelines();
  ASSERT_EQ(lines.size(), 800u);
  // The old "0000" must not run on behind the default (" 120").
  EXPECT_EQ(core::trimblanks(lines[22].substr(40)), "12");
  // A number is written with a blank in front, so the value itself starts at column 42.
  EXPECT_EQ(lines[22].substr(40, 3), " 12");
  EXPECT_EQ(core::trimblanks(lines[68].substr(40)), "5");
  EXPECT_EQ(core::trimblanks(lines[21].substr(40)), "Courier");
  EXPECT_EQ(core::trimblanks(lines[33].substr(40)), "9.75");

  // A second read finds nothing to write back.
  settings::readparmsfile();
  // The defaults were saved as real values, so they decode as such and the file needn't be written
  // again at each start.
  EXPECT_EQ(settings::ps.parmschanged, 0);
}

// Decodes twice without a reset. The first round gives each line a value, the second blanks it or
// makes it unusable, and what was held must come through, apart from the row colour.
TEST_F(parmsfixture, FailedConversionsAndStickySettingsKeepEarlierValues) {
  gs.parmslines = std::vector<std::string>(801, std::string(100, ' '));
  setv(1, "C:");
  setv(28, "5");
  setv(468, "EDBUSING");
  setv(613, "J-1 JF3");
  setv(514, "5-2");
  // One letter sets the grid text to black; blanking the line later must not undo it.
  setv(597, "B");
  setv(343, "5-00");
  setv(567, "4");
  settings::refreshparmsettings();
  ASSERT_EQ(gs.parmsline28, 5);
  // 5 feet are 60 inches, at four units an inch 240. It lies below the upper limit of 352, so a
  // fall back to the default would show.
  ASSERT_EQ(gs.archeightlimit, 240);

  for (int n : {468, 613, 514, 597, 343, 567}) setv(n, "");
  // 16 bits end at 32767, so the conversion fails and the 5 from the first round stays.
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

// Follows the two kinds of merge in a row. A queue file without new lines changes prompts in
// memory alone, while one with more lines than the preferences file also leads to a save. Values
// on lines that already exist are never taken from the queue.
TEST_F(parmsfixture, QueueMergeChangesPromptsAndAddsLines) {
  // The usual working values are in the file, so decoding has nothing to fill in and a change of
  // the file could come only from the merge.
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
  // The queue file is renamed once used, with its content unchanged, so the next read doesn't
  // merge it again.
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
  // A change that would show in the file if the save went through.
  setv(8, "CHANGED");
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(parmspath), before);

  setv(1, "C:");
  setv(468, "EDBUSING");
  settings::refreshparmsettings();
  int stored = 0;
  // The hook holds a reference to the local counter, so it must not be called once this test has
  // ended.
  settings::parmshooks.edbputparms = [&](const std::string&) { ++stored; };
  settings::writeparmsfile();
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(drive.read(parmspath), before);
}

// A save renews the backup only when the old one is more than 30 days old: at 30 days the text
// "old" remains, at 31 the backup equals the preferences file.
TEST_F(parmsfixture, BackupRenewedOnlyAfterThirtyDays) {
  writeparms({});
  settings::readparmsfile();
  const std::string bak = "C:\\TRILK97\\SYSTEM\\PARMS.BAK";
  // Writes a backup with a known text and dates it to noon of the local day that many days back.
  // The date must be set after the writing, which would otherwise stamp it with the present. tm
  // counts years from 1900 and months from 0, hence the two additions.
  auto dated = [&](int daysago) {
    drive.write(bak, "old");
    std::time_t t = std::time(nullptr) - static_cast<std::time_t>(daysago) * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    EXPECT_TRUE(platform::setfilemodified(bak, {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 12, 0, 0}));
  };
  dated(30);
  // Either save rewrites the preferences file; only the treatment of the backup differs.
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(bak), "old");
  dated(31);
  settings::writeparmsfile();
  EXPECT_EQ(drive.read(bak), drive.read(parmspath));
}

TEST_F(parmsfixture, ProgramDriveFileDecidesWhereThePreferencesLive) {
  EXPECT_EQ(settings::getprogramdrive(), "C:");
  // Line 1 moves the system folders, not the preferences file itself.
  writeparms({{1, "D:"}});
  settings::readparmsfile();
  EXPECT_EQ(gs.systemfolder, "D:\\TRILK97\\SYSTEM\\");
  settings::setparmsvalue(8, "SAVED");
  settings::writeparmsfile();
  EXPECT_EQ(core::trimblanks(filelines()[7].substr(40)), "SAVED");
  EXPECT_FALSE(platform::fileexists("D:\\TRILK97\\SYSTEM\\PARMS.TXT"));

  // Blanks around the drive in the file are dropped.
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT", "  D:  \r\n");
  EXPECT_EQ(settings::getprogramdrive(), "D:");
  drive.write("D:\\TRILK97\\SYSTEM\\PARMS.TXT", parmstext({{1, "D:"}, {8, "FROMD"}}));
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline8, "FROMD");
  EXPECT_EQ(gs.systemfolder, "D:\\TRILK97\\SYSTEM\\");
}

// The drive the drive file names away (its folder absent, or the empty place it is mounted on):
// a read keeps the settings held and lays no default file down, a save writes nothing there;
// each says which drive to connect. The workstation's own C: is always there.
TEST_F(parmsfixture, AProgramDriveThatIsAwayGetsNothingLaidDown) {
  // No drive file exists yet, so the program drive is C:.
  EXPECT_TRUE(settings::programdriveconnected());
  writeparms({{1, "C:"}, {8, "HELD"}});
  settings::readparmsfile();
  ASSERT_EQ(gs.parmsline8, "HELD");
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT", "P:\r\n");
  // (Its settings folder standing without the settings file is no program drive either.)
  for (const char* mounted : {"", "p", "p/TRILK97", "p/TRILK97/SYSTEM"}) {
    SCOPED_TRACE(*mounted ? mounted : "absent");
    // Clears what the pass before made, so each pass has just the folders of its own stage: none,
    // the bare mount place, the product folder, then the system folder without the settings file.
    std::filesystem::remove_all(std::filesystem::path(drive.root()) / "p");
    if (*mounted) std::filesystem::create_directories(std::filesystem::path(drive.root()) / mounted);
    EXPECT_FALSE(settings::programdriveconnected());
    testsupport::scripteddialogs d;
    // Two boxes are scripted for the three calls below, and the check of done() needs both to have
    // come up.
    d->expectmsgbox("The program drive P: is not connected").expectmsgbox("The program drive P: is not connected");
    settings::readparmsfile();
    EXPECT_EQ(gs.parmsline8, "HELD");
    settings::writeparmsfile();
    // False tells the caller that no file was laid down. On a connected drive a new file written
    // here would hide the real settings once the drive is back.
    EXPECT_FALSE(settings::writedefaultparmsfile());
    EXPECT_TRUE(d->done()) << d->transcripttext();
    // The folder exists only where the pass made it: none of the three calls may create it on the
    // way to a path below.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(drive.root()) / "p"), *mounted != 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(drive.root()) / "p" / "TRILK97" / "SYSTEM" / "PARMS.TXT"));
    // True in the last pass alone, so no call may add the system folder to a shorter stage either.
    EXPECT_EQ(std::filesystem::exists(std::filesystem::path(drive.root()) / "p" / "TRILK97" / "SYSTEM"),
              std::string(mounted) == "p/TRILK97/SYSTEM");
  }
  // Connected, the drive's settings file there: it is read.
  drive.write("P:\\TRILK97\\SYSTEM\\PARMS.TXT", parmstext({{1, "C:"}, {8, "FROMP"}}));
  // The settings file itself makes the drive count as connected; the same folders without it
  // didn't.
  EXPECT_TRUE(settings::programdriveconnected());
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline8, "FROMP");
}

// With no file present, a read writes a full one and decodes it in the same call. The checks fix
// what a new site gets, so a changed default has to be changed here as well.
TEST_F(parmsfixture, FirstRunLaysDownADefaultFile) {
  ASSERT_FALSE(platform::fileexists(parmspath));
  settings::readparmsfile();
  ASSERT_TRUE(platform::fileexists(parmspath));
  EXPECT_EQ(gs.programdrive, "C:");
  EXPECT_EQ(gs.datadrive, "C:");
  EXPECT_EQ(settings::ps.parmschanged, 0);  // nothing left to fill in
  // The settings a new site starts with.
  EXPECT_EQ(gs.parmsline22, "Courier");
  EXPECT_EQ(gs.parmsline23, 12);
  EXPECT_EQ(gs.parmsline33, "Courier");
  EXPECT_EQ(gs.parmsline34, 9.75);
  EXPECT_EQ(gs.parmsline66, 80);
  EXPECT_EQ(gs.autosaveminutes, 5);
  EXPECT_EQ(gs.parmsline125, 22);
  EXPECT_EQ(gs.logoleft, 0.75);
  // The logo's top offset has a default as well as its left one.
  EXPECT_EQ(gs.logotop, 0.75);
  EXPECT_EQ(gs.parmsline174, 1);
  EXPECT_EQ(gs.parmsline175, 1);
  EXPECT_EQ(gs.parmsline195, 3);
  EXPECT_EQ(gs.parmsline196, 1);
  EXPECT_EQ(gs.parmsline248, 30);
  EXPECT_EQ(gs.parmsline403, 1);
  EXPECT_EQ(gs.parmsline442, 0.5);
  EXPECT_EQ(gs.jobscreenlines, 25);
  EXPECT_EQ(gs.defaultmaterialcode, "B");
  EXPECT_EQ(gs.archeightlimit, 352);
  EXPECT_EQ(gs.parmsline29, -1);
  EXPECT_EQ(gs.parmsline10, -1);
  // Rounding of cut lengths and the developed-length switch are on unless a site says "N".
  EXPECT_EQ(gs.parmsline14, -1);
  EXPECT_EQ(gs.parmsline15, -1);
  EXPECT_EQ(gs.parmsline16, -1);
  EXPECT_EQ(gs.parmsline127, -1);
  EXPECT_EQ(gs.ismultiuser, 0);
  EXPECT_EQ(gs.iszipdatamode, 0);
  EXPECT_EQ(gs.parmsline378, 0);
  EXPECT_EQ(settings::isedbon(), false);
  // The data and system folders are made along with the file, so a new site can save into them at
  // once.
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
  EXPECT_TRUE(platform::deletefile(parmspath));
  // A folder under the file's name exists but can't be read as a file, so the read can take it
  // neither for the settings nor for a first run that would lay down defaults.
  EXPECT_TRUE(platform::makefolders(parmspath));  // something that cannot be read as the file
  testsupport::scripteddialogs d;
  d->expectmsgbox("could not be read");
  settings::readparmsfile();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // Both the decoded settings and the lines themselves must remain, since a later save writes the
  // lines.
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
  // Entries past the end of the rules file are empty, which marks where the list stops.
  EXPECT_EQ(settings::ps.recutrules[3], "");
}

TEST_F(parmsfixture, DataDriveChosenOncePerRun) {
  // Writing a file is enough to give D: the data folder that a data drive needs.
  drive.write("D:\\TRILK97\\DATA\\x.txt", "");
  writeparms({{518, "Y"}, {519, "D:"}});
  int searches = 0;
  // Takes the place of the folder dialog, checks what it is asked and counts the calls. It answers
  // with a small drive letter, which has to come out as "D:".
  settings::parmshooks.winseek = [&](const std::string& title, const std::string& drv,
                                    const std::string& folder, const std::string& product) {
    ++searches;
    EXPECT_EQ(title, "Browse for DATA DRIVE");
    EXPECT_EQ(drv, "D:");
    EXPECT_EQ(folder, "D:\\TRILK97\\");
    EXPECT_EQ(product, "TRILK97");
    return std::string("d:\\TRILK97\\");
  };
  testsupport::scripteddialogs d;
  // The boxes are expected in this order: the question, answered yes, then the notice after the
  // search. A third box isn't scripted.
  d->expectmsgbox("Browse for DATA DRIVE?", platform::resyes)
      .expectmsgbox("the DATA DRIVE is changed to D:", platform::resok);
  settings::readparmsfile();
  EXPECT_EQ(gs.datadrive, "D:");
  EXPECT_EQ(gs.sessiondatadrive, "D:");
  settings::refreshparmsettings();  // not asked again, the switch survives
  settings::readparmsfile();
  EXPECT_EQ(gs.datadrive, "D:");
  // Counts across the first read, the refresh and the second read together.
  EXPECT_EQ(searches, 1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// Here the search returns the usual drive. The program asks about it, and "no" leads to the notice
// that the drive reverts, with no switch recorded.
TEST_F(parmsfixture, DataDriveRefusedThenKept) {
  writeparms({{518, "Y"}, {519, "C:"}, {2, "C:"}});
  settings::parmshooks.winseek = [](const std::string&, const std::string&, const std::string&,
                                   const std::string&) { return std::string("C:\\TRILK97\\"); };
  drive.write("C:\\TRILK97\\DATA\\x.txt", "");
  testsupport::scripteddialogs d;
  // Three boxes for two reads: the first read uses them all up, so the second must go without
  // asking.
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

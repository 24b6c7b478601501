// Coatings, colours, codes, mesh areas, markups and SAC codes.
#include <gtest/gtest.h>

#include "core/text.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/filelock.h"
#include "support/heldbyanother.h"
#include "support/whilebox.h"
#include "support/tempdrive.h"

namespace {

using namespace materials;

// Drives the materials helpers mostly through shared global state: a test fills settings::gs or
// the rows of mg.materials, calls a helper and compares the returned text or number, or the file
// left on the drive. Tests built on the fixture get their own temporary drive and have the globals
// reset before and after, so a setting made in one does not carry into the next. The plain TEST
// cases set no globals and go without it. Tables and line lists are filled from element 1. Flags
// use -1 for on and 0 for off.
struct servicesfixture : ::testing::Test {
  testsupport::tempdrive drive;
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
};

// Sets just the coating code, so the helpers see a line whose other fields are at their defaults.
store::barline coated(const std::string& ep) {
  store::barline l;
  l.ep = ep;
  return l;
}

TEST(coatings, epoxycodes) {
  // Case and surrounding blanks do not matter, as "ep" and " 1 " show.
  for (const char* c : {"E", "ep", " 1 ", "10", "7"}) EXPECT_EQ(isepoxycoating(c), -1) << c;
  // The whole code has to match: "EPX" and "17" begin like accepted codes and are still refused.
  for (const char* c : {"", "G", "EPX", "17", "B"}) EXPECT_EQ(isepoxycoating(c), 0) << c;
}

TEST_F(servicesfixture, coatingcolumns) {
  struct c {
    const char* code;
    // The number expected with mg.coatingtotalsflag off, then with it on.
    std::int16_t plain, twelve;
  };
  // With the flag off several coatings share a number: "SS" gives 2, the same as black, and
  // becomes 5 with it on. An unknown code such as "X1" counts as 3, the epoxy number, while a
  // blank one counts as 2.
  const c cases[] = {{"EP", 3, 3}, {"GA", 4, 4}, {"G", 4, 4},   {"SS", 2, 5},  {"BL", 2, 2},
                     {"WE", 3, 7}, {"W", 2, 7},  {"EW", 3, 8},  {"GW", 4, 9},  {"MA", 2, 10},
                     {"FX", 2, 11}, {"F4", 2, 11}, {"FR", 2, 12}, {"  ", 2, 2}, {"X1", 3, 3},
                     {"e", 3, 3}};
  for (const c& k : cases) {
    store::barline l = coated(k.code);
    // Set again on each pass, because the previous case left the flag at -1.
    mg.coatingtotalsflag = 0;
    EXPECT_EQ(coatingcodefromtext(l), k.plain) << k.code;
    mg.coatingtotalsflag = -1;
    EXPECT_EQ(coatingcodefromtext(l), k.twelve) << k.code;
  }
}

TEST(coatings, linecoatingnumbers) {
  // This numbering does not depend on the totals flag being set here, and unlike
  // coatingcodefromtext it gives 0 for a code it does not know, such as "ZZ".
  const std::pair<const char*, std::int16_t> cases[] = {
      {"", 2},   {"BL", 2}, {"b", 2},   {"EP", 3}, {"10", 3},  {"7", 3},  {"GA", 4}, {"SS", 5},
      {"WE", 7}, {"EW", 8}, {"GW", 9},  {"M", 10}, {"F2", 11}, {"FR", 12}, {"ZZ", 0}, {"6", 0}};
  for (const auto& [code, number] : cases) EXPECT_EQ(linecoatingnumber(coated(code)), number) << code;
  // Two NUL characters count as a blank code. The string is built by length because a literal
  // passed as text would end at its first NUL.
  EXPECT_EQ(linecoatingnumber(coated(std::string(2, '\0'))), 2);
  EXPECT_EQ(isknowncoatingcode("EP"), -1);
  EXPECT_EQ(isknowncoatingcode("QQ"), 0);
}

TEST_F(servicesfixture, coatingnames) {
  // One-letter and two-letter forms can have different names, as "E" and "EP" do. A code without a
  // name comes back as it is, so "XY" gives "XY".
  const std::pair<const char*, const char*> cases[] = {
      {"EP", "EPOXY"},       {"E", "EPOXY COATED"}, {"PB", "PRE-BENT EPOXY"}, {"P", "PRE-BENT EPOXY"},
      {"FX", "MMFX"},        {"SS", "STAINLESS"},   {"ga", "GALVANIZED"},     {"G", "GALVANIZED"},
      {"FS", "FORM SAVER"},  {"F", "FORM SAVER"},   {"F2", "MMF2"},           {"F4", "MMF4"},
      {"FR", "FRP"},         {"7", "7 MIL EPOXY"},  {"1", "10 MIL EPOXY"},    {"B", "BLACK"},
      {"BL", "BLACK"},       {"W", "WELDABLE"},     {" ALL ", "ALL"},         {"XY", "XY"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(coatingnamefromcode(code), name) << code;
  // The customer number changes some names: 10 renames "EP", and 1 shortens the name of "E".
  settings::gs.customernumber = 10;
  EXPECT_EQ(coatingnamefromcode("EP"), "GREEN EPOXY");
  settings::gs.customernumber = 1;
  EXPECT_EQ(coatingnamefromcode("E"), "EPOXY");

  // Indexed by coating number, with two blanks where a number has no suffix. It is not an exact
  // inverse of linecoatingnumber: "BL" is numbered 2 there, but suffix 2 is blank and "BL" stands
  // at 6.
  const char* suffixes[] = {"  ", "  ", "  ", "EP", "GA", "SS", "BL", "WE", "EW", "GW", "MA", "FX", "FR", "  "};
  for (std::int16_t n = 0; n <= 13; ++n) EXPECT_EQ(coatingsuffix(n), suffixes[n]) << n;
  // Numbers outside the table, below or above, give the same two blanks.
  EXPECT_EQ(coatingsuffix(-1), "  ");
}

TEST_F(servicesfixture, linesmatchthereleasematerial) {
  store::releaserecord rel;
  // Element 0 stays at its defaults, and the match further down succeeds with it there.
  std::vector<store::barline> lines(3);
  lines[1].szgr = "5GR60";
  lines[1].ep = "EP";
  lines[2].szgr = "4GR60";
  EXPECT_FALSE(linesmatchreleasematerial(rel, lines));  // no material code or grade
  // The codes are padded, so trailing blanks must not count. "E " accepts the "EP" line and also
  // the line with no coating.
  rel.matcode = "E ";
  rel.grade = "60  ";
  EXPECT_TRUE(linesmatchreleasematerial(rel, lines));
  lines[2].ep = "GA";
  EXPECT_FALSE(linesmatchreleasematerial(rel, lines));
  // The coating goes back to blank first, so that the grade, 75 against 60, is the only thing left
  // to cause the mismatch.
  lines[2].ep = "  ";
  lines[2].szgr = "4GR75";
  EXPECT_FALSE(linesmatchreleasematerial(rel, lines));
}

TEST_F(servicesfixture, colours) {
  // A colour is packed as red + 256 * green + 65536 * blue, so "GREEN" is red 50, green 155, blue
  // 100. An unknown name gives 0, which cannot be told apart from black.
  const std::pair<const char*, std::int32_t> standard[] = {
      {"GREEN", 50 + 256 * 155 + 65536 * 100}, {" purple ", 80 + 65536 * 255},
      {"BLUE", 50 + 256 * 100 + 65536 * 225},  {"ORANGE", 155 + 256 * 50},
      {"YELLOW", 255 + 256 * 255 + 65536 * 80}, {"BROWN", 138},
      {"RED", 255 + 65536 * 35},               {"BLACK", 0},
      {"WHITE", 255 + 256 * 255 + 65536 * 255}, {"PINK", 0}};
  for (const auto& [name, value] : standard) EXPECT_EQ(standardcolorrgb(name), value) << name;

  // A definition is a name followed by red, green and blue. Slot 0 redefines a standard name and
  // slot 3 adds a new one.
  settings::gs.colordefinitions[0] = "RED,1,2,3";
  settings::gs.colordefinitions[3] = "TEAL,0,128,128";
  EXPECT_EQ(colorrgbbyname("red"), 1 + 256 * 2 + 65536 * 3);  // the settings come first
  EXPECT_EQ(colorrgbbyname("TEAL"), 256 * 128 + 65536 * 128);
  EXPECT_EQ(colorrgbbyname("BLUE"), standardcolorrgb("BLUE"));
  EXPECT_EQ(colorrgbblackoption("TEAL"), 256 * 128 + 65536 * 128);
  // With this setting on, colorrgbblackoption gives black even for a colour that is defined.
  settings::gs.parmsline563 = -1;
  EXPECT_EQ(colorrgbblackoption("TEAL"), 0);

  // Indexes 1 to 7 are built-in names and the settings follow from 8, so slot 0 is index 8 and
  // slot 3 is index 11. Indexes 0 and 18 lie outside the list and give one blank.
  EXPECT_EQ(colornamebyindex(1), "Black");
  EXPECT_EQ(colornamebyindex(7), "Yellow");
  EXPECT_EQ(colornamebyindex(8), "RED");
  EXPECT_EQ(colornamebyindex(11), "TEAL");
  EXPECT_EQ(colornamebyindex(0), " ");
  EXPECT_EQ(colornamebyindex(18), " ");
  EXPECT_EQ(colorindexbyname(" black "), "1");
  EXPECT_EQ(colorindexbyname("teal"), "11");
  // An empty name finds nothing, although the definition slots left unset are empty too.
  EXPECT_EQ(colorindexbyname(""), "");
  EXPECT_EQ(colorindexbyname("PINK"), "");
}

// The value is a place in the order blank, 0 to 9, A to Z. The digit "0" is therefore 1, "9" is 10
// and "A" is 11, with 0 kept for blank.
TEST(codes, codevalueandindexdigitcharareinverses) {
  EXPECT_EQ(codevalue(" "), "0");
  EXPECT_EQ(codevalue(""), "0");
  EXPECT_EQ(codevalue("0"), "1");
  EXPECT_EQ(codevalue("9"), "10");
  EXPECT_EQ(codevalue("A"), "11");
  EXPECT_EQ(codevalue("Z"), "36");
  EXPECT_EQ(indexdigitchar(0), "");
  EXPECT_EQ(indexdigitchar(-3), "");
  // Covers the full range of 1 to 36; numbers outside it have no character and give empty text.
  for (std::int32_t n = 1; n <= 36; ++n) EXPECT_EQ(codevalue(indexdigitchar(n)), std::to_string(n)) << n;
  EXPECT_EQ(indexdigitchar(1000), "");
}

TEST_F(servicesfixture, meshareas) {
  mg.materials[1].category = "M";
  mg.materials[1].mat6 = "R66   ";
  mg.materials[2].category = "M";
  mg.materials[2].mat6 = "S66   ";
  mg.materials[3].category = "M";
  mg.materials[3].mat6 = "S44   ";
  // An area on the row itself replaces the setting for sheets: 2 sheets at 32 make 64, where row 2
  // without one makes 2 * 100.
  mg.materials[3].sqftper = 32;
  mg.materials[4].category = "R";
  mg.materials[4].mat6 = "4     ";
  // The rows were written straight into the table, so the count is brought up to date before the
  // lookups.
  setmaterialcount();
  settings::gs.parmsline11 = 750;  // per roll
  settings::gs.parmsline12 = 100;  // per sheet
  EXPECT_DOUBLE_EQ(meshsqftforquantity(1, 2), 1500);
  EXPECT_DOUBLE_EQ(meshsqftforquantity(2, 2), 200);
  EXPECT_DOUBLE_EQ(meshsqftforquantity(3, 2), 64);
  // Row 4 is not mesh and row 0 names no material, so neither has an area.
  EXPECT_DOUBLE_EQ(meshsqftforquantity(4, 2), 0);
  EXPECT_DOUBLE_EQ(meshsqftforquantity(0, 2), 0);
  EXPECT_DOUBLE_EQ(linepricefactor(2, 3), 300);
  EXPECT_DOUBLE_EQ(unitpricelight(3), 32);
  // Where the row gives no mesh, the heavy price falls back to the sheet setting and the light one
  // to the roll setting.
  EXPECT_DOUBLE_EQ(unitpriceheavy(0), 100);
  EXPECT_DOUBLE_EQ(unitpricelight(99), 750);
}

TEST_F(servicesfixture, markuppersize) {
  loadmarkuppersize();  // no file: nothing loaded, every entry 0
  EXPECT_EQ(mg.markuppersizecount, 0);
  EXPECT_EQ(mg.markuppersize[5][1], 0);

  // Each line is a size and then its markups. Lines without a comma and sizes outside 1 to 20 are
  // skipped, and the last line counts even without a line end.
  drive.write(settings::gs.miscfolder + "markuppersize.txt",
              "5,2.5\r\n6,3,4.5\r\nno comma here\r\n0,9\r\n21,9\r\n-3,9\r\n20,1,2");
  // The earlier call found no file and left markuppersizecount at 0, so it did not use up the one
  // load and this call still reads.
  loadmarkuppersize();
  EXPECT_EQ(mg.markuppersizecount, -1);
  EXPECT_DOUBLE_EQ(mg.markuppersize[5][1], 2.5);
  EXPECT_DOUBLE_EQ(mg.markuppersize[5][2], 0);
  EXPECT_DOUBLE_EQ(mg.markuppersize[6][2], 4.5);
  EXPECT_DOUBLE_EQ(mg.markuppersize[20][2], 2);
  EXPECT_DOUBLE_EQ(mg.markuppersize[0][1], 0);

  // Once per run: a changed file is not read again.
  drive.write(settings::gs.miscfolder + "markuppersize.txt", "5,7\r\n");
  loadmarkuppersize();
  EXPECT_DOUBLE_EQ(mg.markuppersize[5][1], 2.5);
}

TEST_F(servicesfixture, saccodes) {
  const std::string folder = "C:\\TRILK97\\DATA\\ESTIMATE\\";
  std::vector<std::string> lines;
  loadsaccodes(0, "", lines);
  // Without a file the list still has element 1, as empty text, so a caller can read it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "");

  // Text is put in upper case and loses its quotes, and lines that hold nothing else are dropped.
  // The quote-comma-quote between two fields becomes one blank, while the blank and quote before x
  // leave two.
  drive.write(folder + "SACCODES.TXT", "\"a1\",\"first\"\r\n\r\n  \"\"  \r\nb2 \"x\"\r\n");
  loadsaccodes(0, "", lines);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "A1 FIRST");
  EXPECT_EQ(lines[2], "B2  X");

  drive.write(folder + "SACCODES.C3", "C3CODE\r\n");
  drive.write(folder + "SACCODES-J100.txt", "JOBCODE\r\n");
  // Both a company file and a job file exist for this call, and the company's is the one used.
  loadsaccodes(3, "J100", lines);
  EXPECT_EQ(lines[1], "C3CODE");
  loadsaccodes(0, " J100 ", lines);
  EXPECT_EQ(lines[1], "JOBCODE");
  loadsaccodes(4, "", lines);  // no company file: the common one
  EXPECT_EQ(lines[1], "A1 FIRST");
  // A job number can never reach outside the folder.
  drive.write("C:\\TRILK97\\DATA\\SACCODES-x.txt", "OUTSIDE\r\n");
  loadsaccodes(0, "..\\..\\SACCODES-x", lines);
  EXPECT_EQ(lines[1], "A1 FIRST");
}

TEST_F(servicesfixture, accessoriesweighttext) {
  store::barline line;
  line.qty = 12;
  line.req = 2;
  line.accunits = "EA   ";
  line.accdesc = "BAR CHAIRS 3IN";
  line.acclbs = 150;
  flag show = 0;
  // The count is qty * req, 12 * 2 = 24. With show at 0 the weight is left out.
  EXPECT_EQ(accessoriesweighttext(line, -1, show, 0), "Accessories:  24 EA BAR CHAIRS 3IN");
  show = -1;
  EXPECT_EQ(accessoriesweighttext(line, -1, show, 0), "Accessories:  24 EA BAR CHAIRS 3IN (150 LBS)");
  // Kilograms for a metric job kept in its units, or an imperial job converted.
  EXPECT_EQ(accessoriesweighttext(line, 0, show, 0), "Accessories:  24 EA BAR CHAIRS 3IN (68 KG)");
  settings::gs.ismetriclengths = -1;
  settings::gs.isimperiallengths = 0;
  // The last argument at -1 drops the "Accessories:" heading but keeps the blank after it. 150 lbs
  // is about 68.04 kg, shown as 68.
  EXPECT_EQ(accessoriesweighttext(line, -1, show, -1), " 24 EA BAR CHAIRS 3IN (68 KG)");
  // A zero count is left out rather than printed as 0, and a zero weight drops the parentheses
  // even with show on.
  line.qty = 0;
  line.acclbs = 0;
  EXPECT_EQ(accessoriesweighttext(line, -1, show, 0), "Accessories:  EA BAR CHAIRS 3IN");
  // This setting replaces the heading with fixed columns padded by blanks.
  settings::gs.parmsline612 = -1;
  EXPECT_EQ(accessoriesweighttext(line, -1, show, 0), std::string(14, ' ') + "EA" + std::string(7, ' ') + "BAR CHAIRS 3IN");
}

TEST_F(servicesfixture, accessoryweightunitfollowstheunitsshown) {
  // keptunits: the printout keeps the job's units; KG whenever those shown are metric.
  struct c {
    bool metricjob, keptunits;
    const char* tail;
  };
  // The weight is in KG exactly when metricjob and keptunits are equal: a metric job kept, or an
  // imperial one converted.
  const c cases[] = {{false, true, "(150 LBS)"}, {false, false, "(68 KG)"},
                     {true, true, "(68 KG)"},    {true, false, "(150 LBS)"}};
  for (const c& k : cases) {
    settings::gs.ismetriclengths = k.metricjob ? -1 : 0;
    settings::gs.isimperiallengths = k.metricjob ? 0 : -1;
    store::barline line;
    line.qty = 1;
    line.accunits = "EA";
    line.accdesc = "CHAIRS";
    line.acclbs = 150;
    flag show = -1;
    const std::string text = accessoriesweighttext(line, k.keptunits ? -1 : 0, show, 0);
    // Compares from the parenthesis on. If no weight were printed, find would give npos and substr
    // would throw, which also fails the test.
    EXPECT_EQ(text.substr(text.find('(')), k.tail) << k.metricjob << k.keptunits;
  }
}

TEST_F(servicesfixture, plainmateriallinebecomesanaccessorylineofitsunit) {
  struct c {
    const char* wtfactor;
    const char* units;
    const char* description;
  };
  // Only "B " changes the quantity into bags: 12 pieces at 10 a bag round up to 2, and the number
  // goes into the description.
  const c cases[] = {{"Q ", "Pcs", "TIE WIRE"}, {"L ", "LF", "TIE WIRE"}, {"F ", "LF", "TIE WIRE"},
                     {"B ", "Pcs", "2 bags TIE WIRE"}};
  for (const c& k : cases) {
    resetmaterials();
    mg.materials[1].category = "A";
    mg.materials[1].mat6 = "TW    ";
    mg.materials[1].mat12 = "TIE WIRE    ";
    mg.materials[1].wtfactor = k.wtfactor;
    mg.materials[1].lbsperunit = 2;
    mg.materials[1].qtyperbag = 10;
    setmaterialcount();
    store::barline line;
    line.szgr = "TW";
    line.qty = 12;
    // Rewrites the line in place: its size becomes "ACC" and the material's name moves to the
    // description.
    accessoryunittext(line);
    EXPECT_EQ(core::trimvariant(line.szgr), "ACC") << k.wtfactor;
    EXPECT_EQ(core::trimvariant(line.accunits), k.units) << k.wtfactor;
    EXPECT_EQ(core::trimvariant(line.accdesc), k.description) << k.wtfactor;
  }
  // A line that is already an accessory line, or names no material, is left alone.
  for (const char* size : {"ACC", "NOSUCH"}) {
    store::barline line;
    line.szgr = size;
    line.qty = 3;
    accessoryunittext(line);
    EXPECT_EQ(line.szgr, size);
    EXPECT_TRUE(core::isblanktext(line.accdesc)) << size;
  }
}

TEST_F(servicesfixture, plainmateriallinebecomesanaccessoryline) {
  mg.materials[1].category = "A";
  mg.materials[1].mat6 = "CEM   ";
  mg.materials[1].mat12 = "CEMENT      ";
  mg.materials[1].wtfactor = "B ";
  mg.materials[1].lbsperunit = 50;
  mg.materials[1].qtyperbag = 10;
  mg.materials[2].category = "R";
  mg.materials[2].mat6 = "4     ";
  setmaterialcount();
  store::barline line;
  line.szgr = "CEM";
  // 25 at 10 a bag round up to 3 bags, and 3 * 50 gives the 150 lbs expected below.
  line.qty = 25;
  accessoryunittext(line);
  EXPECT_EQ(core::trimvariant(line.szgr), "ACC");
  EXPECT_EQ(core::trimvariant(line.accdesc), "3 bags CEMENT");
  EXPECT_EQ(line.acclbs, 150);  // the three bags still weigh what they did

  store::barline bar;  // a bar with a mark stays as it is
  bar.szgr = "4";
  bar.mark = "401";
  accessoryunittext(bar);
  EXPECT_EQ(bar.szgr, "4");
}

TEST_F(servicesfixture, unitpricingfiles) {
  mg.materials[1].mat6 = "4     ";
  mg.materials[2].mat6 = "5     ";
  setmaterialcount();
  std::vector<unitpricerow> table;
  {
    testsupport::scripteddialogs d;
    // No file exists yet, which is treated like an empty one: the user is asked, and Yes fills
    // column 1 from the material names.
    d->expectmsgbox("is empty", platform::resyes);
    ASSERT_TRUE(initunitpricingfile("default", table));
    // done() checks that each expected box did come up; the transcript shows what happened if not.
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  ASSERT_EQ(table.size(), 4u);  // rows 1, 2 and the spare row 3
  EXPECT_EQ(table[1][1], "4");
  EXPECT_EQ(table[2][1], "5");

  table[1][3] = "12.50";
  table[1][10] = "CWT";
  // The comma has to come back as part of the field and not split it into two columns.
  table[2][2] = "ITEM, WITH COMMA";
  ASSERT_TRUE(saveunitpricingfile("default", table));
  std::vector<unitpricerow> back;
  {
    testsupport::scripteddialogs d;  // a filled file asks nothing
    // The name differs only in case from the one saved and must reach the same file.
    ASSERT_TRUE(initunitpricingfile("DEFAULT", back));
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_EQ(back[1][3], "12.50");
  EXPECT_EQ(back[1][10], "CWT");
  EXPECT_EQ(back[2][2], "ITEM, WITH COMMA");

  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("is empty", platform::resno);
    // Answering No makes the call fail, and it must not leave a new file behind.
    EXPECT_FALSE(initunitpricingfile("J100", back));
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_FALSE(platform::fileexists(unitpricingpath("J100")));
}

// The screen's save over a file another workstation saved since the screen read it: the rows
// changed here go over the file's, a row both changed keeps the file's and is named, and the
// file's lines past the screen's rows stay.
TEST_F(servicesfixture, unitpricingeditsgooverthefileasitstands) {
  // Row 0 is unused; rows 1 to 3 are named "4", "5" and "6" in column 1.
  std::vector<unitpricerow> base(4);
  for (std::size_t r = 1; r <= 3; ++r) base[r][1] = std::to_string(r + 3);
  std::vector<unitpricerow> theirs = base;
  theirs[2][3] = "0.60";
  theirs[3][3] = "0.70";
  theirs.push_back(unitpricerow{});
  theirs[4][1] = "ACC";
  ASSERT_TRUE(saveunitpricingfile("J100", theirs));
  std::vector<unitpricerow> mine = base;
  // Row 1 is changed only here, row 2 only in the file and row 3 in both, so each way of merging
  // is covered.
  mine[1][3] = "0.45";
  mine[3][3] = "0.75";
  std::vector<std::string> notwritten;
  ASSERT_TRUE(saveunitpricingedits("J100", base, mine, notwritten));
  // The save succeeds even with a conflict. The caller learns of it from this list, which gives
  // the row number and its column 1 name.
  EXPECT_EQ(notwritten, std::vector<std::string>{"Row 3 (6)"});
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::readlines(unitpricingpath("J100"), lines));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 8), "4,,0.45,");
  EXPECT_EQ(lines[1].substr(0, 8), "5,,0.60,");
  EXPECT_EQ(lines[2].substr(0, 8), "6,,0.70,");
  EXPECT_EQ(lines[3].substr(0, 4), "ACC,");
}

// The empty file's first names go in under its save lock, and only while it is still empty:
// another workstation inside a save of it refuses the write (nothing written, the box says so),
// and one that filled it while the question was up keeps its rows, which the screen shows.
TEST_F(servicesfixture, unitpricinginitializationgoesinunderthefileslock) {
  mg.materials[1].mat6 = "4     ";
  mg.materials[2].mat6 = "5     ";
  setmaterialcount();
  // Shortens the wait for the lock, so the refused write below is reported quickly.
  store::sharedfiletimes().wait = 0.3;
  const std::string path = unitpricingpath("J100");
  drive.write(path, "");
  std::vector<unitpricerow> table;
  {
    testsupport::heldbyanother other(path);
    ASSERT_TRUE(other.held());
    testsupport::scripteddialogs d;
    d->expectmsgbox("is empty", platform::resyes).expectmsgbox("could not be written", platform::resok);
    // The call still returns true when the names could not be written; only the box tells the
    // user, and the file stays empty.
    EXPECT_TRUE(initunitpricingfile("J100", table));
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_EQ(drive.read(path), "");

  // Another workstation fills the file while the question is up (its names and prices): Yes
  // writes nothing over them, and the table read is theirs.
  const std::string theirs = "4,S4,0.45,,,,,,,CWT\r\n5,S5,0.55,,,,,,,CWT\r\n";
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("is empty", platform::resyes);
    // Runs the write while the question is showing, after the file was found empty and before the
    // answer is acted on.
    testsupport::whilebox filling("is empty", [&] { drive.write(path, theirs); });
    EXPECT_TRUE(initunitpricingfile("J100", table));
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_EQ(drive.read(path), theirs);
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[1][2], "S4");
  EXPECT_EQ(table[2][3], "0.55");
}

TEST_F(servicesfixture, unitpricingnamesstayinsidethepricingfolder) {
  const std::string folder = "C:\\TRILK97\\DATA\\UNITPRIC\\";
  // Empty text means the name is refused. A plain name lands in the folder with its blanks
  // trimmed, and a path is taken only with both a drive and a separator after it, so "a:b" is
  // refused.
  const std::pair<const char*, std::string> paths[] = {
      {"default", folder + "default"},
      {" CASH ", folder + "CASH"},
      {"D:\\PRICES\\CASH", "D:\\PRICES\\CASH"},  // a full path chosen on the pricing screens
      {"c:/prices/cash", "c:/prices/cash"},
      {"..\\x", ""},
      {"\\TRILK97\\SYSTEM\\PARMS.TXT", ""},
      {"SUB\\X", ""},
      {"a:b", ""},
      {"..", ""},
      {"", ""}};
  for (const auto& [name, path] : paths) EXPECT_EQ(unitpricingpath(name), path) << name;

  // A job number names a file in the folder, and only there.
  const std::pair<const char*, const char*> jobs[] = {
      {" j100 ", "J100"}, {"", "default"}, {"C:\\X", ""}, {"..\\..\\PARMS", ""}, {"A/B", ""}};
  for (const auto& [job, file] : jobs) {
    mg.unitpricingjobnumber = job;
    EXPECT_EQ(unitpricingscreenfile(), file) << job;
  }
  // This job number alone would give empty text, so the result shows that the chosen file name is
  // used instead.
  mg.unitpricingjobnumber = "C:\\X";
  mg.unitpricingfilename = "CASH";  // the pricing screens' own choice comes first
  EXPECT_EQ(unitpricingscreenfile(), "CASH");

  testsupport::scripteddialogs d;
  // A refused name is reported in a box, and the call fails without asking to fill a file.
  d->expectmsgbox("can not name a unit pricing file", platform::resok);
  std::vector<unitpricerow> table;
  EXPECT_FALSE(initunitpricingfile("..\\..\\SYSTEM\\PARMS.TXT", table));
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace

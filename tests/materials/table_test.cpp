// The materials record, the materials file and the lookups by size.
#include <gtest/gtest.h>

#include "core/basic.h"
#include "units/quantities.h"
#include "units/sizes.h"
#include "core/state.h"
#include "core/text.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"
#include "materials/lineweights.h"

namespace {

using namespace materials;

// The two names are padded to their fixed field widths, 6 and 12 characters, so rows built here
// look like rows unpacked from a file. Fields not set here keep the defaults of the record.
materialrecord row(const std::string& cat, const std::string& ish, const std::string& mat6,
                   const std::string& mat12 = "", double lbs = 0) {
  materialrecord m;
  m.category = cat;
  m.ish = ish;
  m.mat6 = core::padright(mat6, 6);
  m.mat12 = core::padright(mat12, 12);
  m.wtfactor = "L ";
  m.lbsperunit = lbs;
  return m;
}

// A fresh table with the given rows from 1, counted as the loader counts them.
struct tablefixture : ::testing::Test {
  testsupport::tempdrive drive;
  void SetUp() override {
    testsupport::resetglobals();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // Element 0 stays unused because 0 is the lookups' answer for "not found"; hence the one extra
  // element. Assigning the whole table first blanks rows left by an earlier call, and the count is
  // taken last, once the names are in place.
  void fill(const std::vector<materialrecord>& rows) {
    mg.materials.assign(materialfilerecords + 1, materialrecord{});
    for (std::size_t i = 0; i < rows.size(); ++i) mg.materials[i + 1] = rows[i];
    setmaterialcount();
  }
  // Holds just the records given, so a test can make a file shorter than the one savematerials
  // writes, which has materialfilerecords records.
  static std::string filebytes(const std::vector<materialrecord>& rows) {
    std::string b;
    for (const auto& r : rows) b += packmaterialrecord(r);
    return b;
  }
};

TEST(materialrecord, packsto150bytesandback) {
  materialrecord m = row("R", "I", "5GR60", "#5 GRADE 60", 1.043);
  m.priceunits = "CW";
  // Prices are held as whole ten-thousandths: 12.3456 becomes 123456 and -0.5 becomes -5000. The
  // third price is set directly to a value too large for 32 bits, to show that the full width
  // survives the trip.
  m.price1 = pricescaled(12.3456);
  m.price2 = pricescaled(-0.5);
  m.price3 = 9'000'000'000'000LL;
  m.fabcode = "F1";
  m.keycode = "K5";
  m.tagsizetoprint = "#5";
  m.taggradetoprint = "60";
  m.millcerttoprint = "A615";
  m.sqftper = 100;
  m.mathashcode = -7;
  m.qtyperbag = 25;
  m.tagqtyperbundle = 40;
  m.qbiitemname = "ITEM5";
  m.reserved = "keep me";
  const std::string b = packmaterialrecord(m);
  ASSERT_EQ(b.size(), materialrecordsize);
  // The record begins with one byte of category, one of size mode and six of short name, here
  // "5GR60" and a blank.
  EXPECT_EQ(b.substr(0, 8), "RI5GR60 ");
  materialrecord back = unpackmaterialrecord(b);
  // Packing the unpacked record again compares every packed byte at once, including text fields
  // that have no check of their own below.
  EXPECT_EQ(packmaterialrecord(back), b);
  EXPECT_DOUBLE_EQ(back.lbsperunit, 1.043);
  EXPECT_DOUBLE_EQ(pricevalue(back.price1), 12.3456);
  EXPECT_EQ(back.price2, -5000);
  EXPECT_EQ(back.price3, 9'000'000'000'000LL);
  EXPECT_EQ(back.qtyperbag, 25);
  EXPECT_EQ(back.mathashcode, -7);
}

TEST(materialrecord, shortbufferreadsaszerosandblanks) {
  // Twenty bytes take in the category, the size mode and the short name, which fill the first
  // eight. The weight and the bag quantity lie beyond the cut and must read as 0, not as stray
  // memory.
  const std::string b = packmaterialrecord(row("R", "I", "4", "", 0.668)).substr(0, 20);
  materialrecord m = unpackmaterialrecord(b);
  EXPECT_EQ(m.mat6, "4     ");
  EXPECT_EQ(m.lbsperunit, 0);
  EXPECT_EQ(m.qtyperbag, 0);
}

TEST_F(tablefixture, freshdrivegetsthestandardweights) {
  ASSERT_TRUE(loadmaterials());
  const std::string onfile = drive.read(materialfilepath());
  EXPECT_EQ(onfile.size(), materialrecordsize * materialfilerecords);

  struct want {
    const char* mode;
    const char* size;
    double lbsperfoot;
  };
  // Soft-metric sizes carry the weights of the imperial bars they rename, so 16 weighs 1.043 as 5
  // does. Hard-metric bars have weights of their own: 0.785 kg/m for size 10 is 0.5275 lb/ft.
  const want cases[] = {
      {"I", "3", 0.376},   {"I", "4", 0.668},   {"I", "5", 1.043},   {"I", "6", 1.502},
      {"I", "7", 2.044},   {"I", "8", 2.670},   {"I", "9", 3.400},   {"I", "10", 4.303},
      {"I", "11", 5.313},  {"I", "14", 7.650},  {"I", "18", 13.600}, {"S", "10", 0.376},
      {"S", "13", 0.668},  {"S", "16", 1.043},  {"S", "19", 1.502},  {"S", "22", 2.044},
      {"S", "25", 2.670},  {"S", "29", 3.400},  {"S", "32", 4.303},  {"S", "36", 5.313},
      {"S", "43", 7.650},  {"S", "57", 13.600}, {"H", "10", 0.5275},
      {"H", "15", 1.0550}, {"H", "20", 1.5825}, {"H", "25", 2.6375}, {"H", "30", 3.6925},
      {"H", "35", 5.2750}, {"H", "45", 7.9124}, {"H", "55", 13.1874}};
  for (const want& w : cases) {
    // One mode flag is on at a time, with -1 for true. The same name can stand for different bars,
    // as "10" does in all three modes, so the flags must be set before the lookup.
    settings::gs.isimperialsizes = std::string(w.mode) == "I" ? -1 : 0;
    settings::gs.issoftmetricsizes = std::string(w.mode) == "S" ? -1 : 0;
    settings::gs.ishardmetricsizes = std::string(w.mode) == "H" ? -1 : 0;
    const std::int16_t i = materialindexbysize(w.size);
    // An index of 0 means not found, so the test stops here before it would read the unused row 0.
    ASSERT_GT(i, 0) << w.mode << " " << w.size;
    EXPECT_NEAR(mg.materials[static_cast<std::size_t>(i)].lbsperunit, w.lbsperfoot, 0.0005)
        << w.mode << " " << w.size;
    EXPECT_TRUE(materialisrebar(w.size));
  }
  settings::resetsettings();
  // The mesh the MESH prompt suggests is there in every size mode, as mesh.
  for (const char* mode : {"I", "S", "H"}) {
    settings::gs.isimperialsizes = std::string(mode) == "I" ? -1 : 0;
    settings::gs.issoftmetricsizes = std::string(mode) == "S" ? -1 : 0;
    settings::gs.ishardmetricsizes = std::string(mode) == "H" ? -1 : 0;
    for (const char* mesh : {"SW2.1", "RW1.4"}) {
      const std::int16_t i = materialindexbysize(mesh);
      ASSERT_GT(i, 0) << mode << " " << mesh;
      EXPECT_EQ(mg.materials[static_cast<std::size_t>(i)].category, "M") << mesh;
      EXPECT_GT(mg.materials[static_cast<std::size_t>(i)].sqftper, 0) << mesh;
      EXPECT_FALSE(materialisrebar(mesh));
    }
  }
  settings::resetsettings();
  // The spare row after the last material exists and is blank.
  EXPECT_TRUE(core::trimvariant(mg.materials[static_cast<std::size_t>(mg.materialcount)].mat6).empty());

  // A second start reads the file that the first one wrote.
  resetmaterials();
  // The table in memory was emptied just before, so the rows found now come from this second load.
  // Resetting the settings afterwards drops the size mode set above.
  ASSERT_TRUE(loadmaterials());
  settings::resetsettings();
  EXPECT_GT(materialindexbysize("18"), 0);
}

// The weights of a fresh drive come out in the published units: hard-metric bars weigh their
// kilograms per metre once the program's pounds are shown as kilograms.
TEST_F(tablefixture, freshdrivehardmetricbarsweightheirkilogramspermetre) {
  ASSERT_TRUE(loadmaterials());
  // Sizes and lengths have separate mode flags. Both are switched here, so that size 10 means the
  // hard-metric bar and the tag length is read as millimetres.
  settings::gs.isimperialsizes = 0;
  settings::gs.ishardmetricsizes = -1;
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  const std::pair<const char*, double> kgperm[] = {{"10", 0.785}, {"15", 1.570},  {"20", 2.355},
                                                   {"25", 3.925}, {"30", 5.495},  {"35", 7.850},
                                                   {"45", 11.775}, {"55", 19.625}};
  for (const auto& [size, kg] : kgperm) {
    store::barline line;
    line.szgr = core::padright(size, 12);
    line.qty = 100;
    line.taglen = 10000;  // 10 m
    // The weight comes back in pounds even with metric lengths. For size 10, 100 bars of 10 m are
    // 1000 m, or 785 kg, and the check allows a thousandth of that, 0.785 kg.
    const double pounds = core::lineweightbyweightfactor(line, 0);
    EXPECT_NEAR(pounds * 0.45359237, 100 * 10 * kg, 100 * 10 * kg * 0.001) << size;
  }
}

TEST_F(tablefixture, viewonlyfreshdrivegetsthestandardsizeswithoutwritingafile) {
  // View-only must be set before loading: the standard rows are then made in memory, and the
  // lookup works although nothing reaches the disk.
  settings::gs.isviewonly = -1;
  ASSERT_TRUE(loadmaterials());
  EXPECT_GT(materialindexbysize("11"), 0);
  EXPECT_FALSE(platform::fileexists(materialfilepath()));
}

TEST_F(tablefixture, anexistingfileisnotreplaced) {
  // One accessory record is enough to count as a materials file. The standard bars are not added
  // to it, so size 5 stays unknown and the file keeps its length of one record.
  drive.write(materialfilepath(), filebytes({row("A", "", "CHAIR", "CHAIRS")}));
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(mg.materialcount, 2);
  EXPECT_EQ(materialindexbysize("5"), 0);
  EXPECT_EQ(drive.read(materialfilepath()).size(), materialrecordsize);
}

TEST_F(tablefixture, zippeddatamodereadsthearchiveandnevercreatesaplainfile) {
  const std::string path = materialfilepath();
  drive.write(path, filebytes({row("R", "I", "4", "", 0.668), row("A", "", "CHAIR")}));
  ASSERT_TRUE(store::zipdatafile(path, path + ".zip"));
  // With the plain file gone, the three rows counted below can come from the archive alone, and
  // the last check shows that loading did not unpack it back to the plain path.
  ASSERT_TRUE(platform::deletefile(path));
  settings::gs.iszipdatamode = -1;
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(mg.materialcount, 3);
  EXPECT_EQ(materialindexbysize("CHAIR"), 2);
  EXPECT_FALSE(platform::fileexists(path));
  store::resetdatafile();
}

TEST_F(tablefixture, shortblankandduplicaterowsnevergiveawrongrow) {
  // Row 2 is blank and row 3 repeats size 4 with another weight. The blank row keeps its place, so
  // size 5 is still found at row 4, and the repeat is hidden behind row 1.
  std::string bytes = filebytes({row("R", "I", "4", "", 0.668), row("", "", ""),
                                 row("R", "I", "4", "", 9.9), row("R", "I", "5", "", 1.043)});
  // A fifth record cut off after its short name.
  bytes += packmaterialrecord(row("R", "I", "6", "", 1.502)).substr(0, 12);
  drive.write(materialfilepath(), bytes);
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(mg.materialcount, 5);  // rows 1 to 4, spare row 5
  EXPECT_EQ(materialindexbysize("4"), 1);  // the first of two equal sizes
  EXPECT_EQ(materialindexbysize("5"), 4);
  EXPECT_EQ(materialindexbysize("6"), 0);  // the cut-off record is not a row
  EXPECT_EQ(materialindexbysize(""), 0);   // blank rows never match
  EXPECT_EQ(materialindexbysize("   "), 0);
  // Four whole records were read, yet the table has its full size, so row numbers up to
  // materialfilerecords can be indexed.
  EXPECT_EQ(mg.materials.size(), static_cast<std::size_t>(materialfilerecords) + 1);
}

TEST_F(tablefixture, anunreadablefileleavesanemptytableandsaysso) {
  drive.write(materialfilepath() + "\\inside", "x");  // a folder where the file should be
  EXPECT_FALSE(loadmaterials());
  // A failed load leaves a count of 0, and the lookups still answer 0 instead of reading rows that
  // are not there.
  EXPECT_EQ(mg.materialcount, 0);
  EXPECT_EQ(materialindexbysize("4"), 0);
  EXPECT_EQ(bagsforpieces(5, 1), 0);
}

TEST_F(tablefixture, saveandloadkeeptherows) {
  fill({row("R", "I", "4", "#4", 0.668), row("M", "", "R66", "ROLL 6X6")});
  mg.materials[2].sqftper = 750;
  ASSERT_TRUE(savematerials());
  resetmaterials();
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(mg.materialcount, 3);
  EXPECT_EQ(mg.materials[2].sqftper, 750);
  // Two rows were filled in, but saving writes the blank rows too, so the file has its full
  // length.
  EXPECT_EQ(drive.read(materialfilepath()).size(), materialrecordsize * materialfilerecords);
}

TEST_F(tablefixture, databasemirrortakestheplaceofthefile) {
  drive.write(materialfilepath(), filebytes({row("R", "I", "4", "", 0.668)}));
  int puts = 0;
  std::vector<materialrecord> mirror = {row("A", "", "CHAIR")};
  store::storehooks.isedbon = [] { return true; };
  // The hook writes straight into the table from row 1, so the table must have its rows before the
  // hook is called. It captures the local mirror by reference: clearing the mirror later changes
  // what the hook delivers, and the hook must not run after this test returns.
  materialshooks.edbgetmaterials = [&] {
    for (std::size_t i = 0; i < mirror.size(); ++i) mg.materials[i + 1] = mirror[i];
  };
  materialshooks.edbputmaterials = [&] { ++puts; };
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(materialindexbysize("CHAIR"), 1);
  // Size 4 is in the file but not in the mirror, so finding nothing shows that the two sources are
  // not merged.
  EXPECT_EQ(materialindexbysize("4"), 0);

  const std::string onfile = drive.read(materialfilepath());
  ASSERT_TRUE(savematerials());
  EXPECT_EQ(puts, 1);
  EXPECT_EQ(drive.read(materialfilepath()), onfile);  // the file only in dual-write mode
  settings::gs.isedbdualwrite = -1;
  ASSERT_TRUE(savematerials());
  EXPECT_EQ(puts, 2);
  EXPECT_NE(drive.read(materialfilepath()), onfile);

  mirror.clear();  // an empty mirror: the file is read instead
  // The dual-write save has just replaced the file with the mirror's rows, so size 4 has to be put
  // back before the fallback to the file can be seen.
  drive.write(materialfilepath(), filebytes({row("R", "I", "4", "", 0.668)}));
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(materialindexbysize("4"), 1);

  settings::gs.isviewonly = -1;
  // View-only stops the save before the mirror as well as before the file: the count of puts stays
  // at 2.
  EXPECT_FALSE(savematerials());
  EXPECT_EQ(puts, 2);
}

TEST_F(tablefixture, materialcountisonepastthelastnamedrow) {
  fill({});
  // A table without names counts 0, not 1, so a count of 0 tells an empty table from one holding a
  // single row.
  EXPECT_EQ(mg.materialcount, 0);
  mg.materials[materialfilerecords].mat6 = "LAST  ";
  setmaterialcount();
  EXPECT_EQ(mg.materialcount, materialfilerecords + 1);
  // The count doubles as the index of the spare row. With the last row named it is one past what
  // fill allotted, so counting has to lengthen the table or reading the spare row would run off
  // its end.
  ASSERT_GT(mg.materials.size(), static_cast<std::size_t>(mg.materialcount));
}

TEST_F(tablefixture, indexbysizefollowsthesizemodeofrebaronly) {
  // Three bars share the short name "10" and differ only in size mode, so the row returned shows
  // which mode was applied.
  fill({row("R", "I", "10", "#10"), row("R", "S", "10", "10mm"), row("R", "H", "10", "10M"),
        row("R", "", "ANY"), row("A", "H", "CHAIR"), row("R", "I", "5GR60")});
  settings::gs.isimperialsizes = -1;
  EXPECT_EQ(materialindexbysize("10"), 1);
  EXPECT_EQ(materialindexbysize(" 10 "), 1);
  settings::gs.isimperialsizes = 0;
  settings::gs.issoftmetricsizes = -1;
  EXPECT_EQ(materialindexbysize("10"), 2);
  settings::gs.issoftmetricsizes = 0;
  settings::gs.ishardmetricsizes = -1;
  EXPECT_EQ(materialindexbysize("10"), 3);
  EXPECT_EQ(materialindexbysize("ANY"), 4);   // blank size mode: every mode
  settings::gs.ishardmetricsizes = 0;
  settings::gs.isimperialsizes = -1;
  EXPECT_EQ(materialindexbysize("CHAIR"), 5);  // not rebar: its size mode does not matter
  EXPECT_EQ(materialindexbysize("chair"), 0);  // case counts
  EXPECT_EQ(materialindexbysize("5GR60"), 6);
  // A size field of a bar line read from a file, padded with NULs.
  EXPECT_EQ(materialindexbysize(std::string("5GR60") + std::string(7, '\0')), 6);
}

TEST_F(tablefixture, lookupandgrades) {
  fill({row("R", "I", "5GR60", "#5 GR60"), row("R", "I", "6", ""), row("A", "", "CHAIR", "BAR CHAIRS"),
        row("R", "I", "3/8\"", "SMOOTH 3/8"), row("R", "I", "4G75", "#4 GRADE 75")});
  core::buildfractionsizetable();
  struct c {
    std::int32_t index;
    const char* grade;
    const char* size;
    const char* description;
    const char* gradeout;
  };
  // A grade passed in wins over the one in the name: row 1 gives 75 when asked for 75, and 60 when
  // asked for none. Row 2 has no description and falls back to its size. Row 3 is not rebar, so
  // the grade passed in is dropped.
  const c cases[] = {{1, "", "5", "#5 GR60", "60"},       {1, "75", "5", "#5 GR60", "75"},
                     {2, "", "6", "6", ""},               {3, "60", "CHAIR", "BAR CHAIRS", ""},
                     {4, "", "3/8\"", "SMOOTH 3/8", ""}, {5, "", "4", "#4 GRADE 75", "75"}};
  for (const c& k : cases) {
    // Starting from "x" shows that all three outputs are written, also where the answer is blank.
    std::string s = "x", d = "x", g = "x";
    materiallookup(k.index, k.grade, s, d, g);
    EXPECT_EQ(s, k.size) << k.index;
    EXPECT_EQ(d, k.description) << k.index;
    EXPECT_EQ(g, k.gradeout) << k.index;
  }
  // An index outside the table leaves the caller's strings as they were. A caller that reuses its
  // strings would therefore keep the values of the previous row.
  for (std::int32_t outside : {0, -1, 7, 1000}) {
    std::string s = "keep", d = "keep", g = "keep";
    materiallookup(outside, "60", s, d, g);
    EXPECT_EQ(s + d + g, "keepkeepkeep") << outside;
  }
  std::string s = "x", d = "x", g = "x";
  // Looking up by name behaves differently from looking up by index: an unknown name clears all
  // three outputs.
  materialdescription("NOTHERE", "60", s, d, g);
  EXPECT_EQ(s + d + g, "");
  materialdescription("5GR60", "", s, d, g);
  EXPECT_EQ(s, "5");
  EXPECT_EQ(g, "60");

  EXPECT_EQ(sizewithoutgrade("5GR60"), "5");
  EXPECT_EQ(sizewithoutgrade("5G60"), "5");
  // With nothing before the G there is no size to cut off, so the text is returned whole.
  EXPECT_EQ(sizewithoutgrade("GR60"), "GR60");
  EXPECT_EQ(sizewithoutgrade("16"), "16");
  EXPECT_EQ(gradecode("#5 GALV"), "");
  EXPECT_EQ(gradecode("5G706"), "706");
  // The grade is added when there is one and the text does not already carry a grade, which keeps
  // "5GR60" from getting a second one.
  EXPECT_EQ(gradetext("5", "60"), "5 Gr60");
  EXPECT_EQ(gradetext("5GR60", "60"), "5GR60");
  EXPECT_EQ(gradetext("5", " "), "5");

  // Rebar sizes give their short name (for the grade), other materials their description.
  EXPECT_EQ(materialnamefor("5GR60"), "5GR60");
  EXPECT_EQ(materialnamefor("CHAIR"), "BAR CHAIRS");
  EXPECT_EQ(materialnamefor("NONE"), "");
}

TEST(grades, sizeandgradepartsofnames) {
  struct c {
    const char* text;
    const char* size;
    const char* grade;
  };
  // The size part ends at the G, and a blank before it is kept, as in "#5 ". The grade needs
  // digits after the G or its word: "#5 GALV" is cut at the G all the same but gives no grade.
  const c cases[] = {{"5GR60", "5", "60"},          {"5gr60", "5", "60"},    {"4G75", "4", "75"},
                     {"#5 GRADE 75", "#5 ", "75"},  {"6 GR. 60", "6 ", "60"}, {"11GR706", "11", "706"},
                     {"GR60", "GR60", ""},          {"G60", "G60", ""},      {"5GR", "5", ""},
                     {"#5 GALV", "#5 ", ""},        {"16", "16", ""},        {"", "", ""}};
  for (const c& k : cases) {
    EXPECT_EQ(sizewithoutgrade(k.text), k.size) << k.text;
    EXPECT_EQ(gradecode(k.text), k.grade) << k.text;
  }
}

TEST_F(tablefixture, namesfor) {
  fill({row("R", "I", "5GR60", "#5 GR60"), row("L", "", "TH1", "THREADING 1"), row("A", "", "CHAIR", ""),
        row("R", "S", "16GR60", "16MM")});
  mg.materials[2].keycode = "T1    ";
  // Key codes match in either case, so "t1" finds the row with key code T1, while short names must
  // match exactly and "5gr60" finds nothing. 16GR60 is a soft-metric row and is not seen in the
  // mode the settings start with.
  const std::pair<const char*, const char*> cases[] = {
      {"5GR60", "5GR60"},      {" 5GR60 ", "5GR60"}, {"TH1", "THREADING 1"}, {"t1", "THREADING 1"},
      {"CHAIR", "CHAIR"},      {"16GR60", ""},       {"", ""},               {"5gr60", ""}};
  for (const auto& [text, name] : cases) EXPECT_EQ(materialnamefor(text), name) << text;
  // The grade of a bar size comes through its short name.
  EXPECT_EQ(gradecode(materialnamefor("5GR60")), "60");
}

TEST_F(tablefixture, categoriesandrebartests) {
  fill({row("R", "I", "4"), row("M", "", "R66"), row("A", "", "CHAIR"), row("L", "", "TH1"),
        row("X", "", "ODD")});
  // Categories R, M, A and L give 1 to 4. Any other letter, like the X of the last row, gives 0,
  // the same answer as for a row that does not exist.
  const std::int16_t expected[] = {1, 2, 3, 4, 0};
  for (std::int32_t i = 1; i <= 5; ++i) EXPECT_EQ(materialcategory(i), expected[i - 1]) << i;
  EXPECT_EQ(materialcategory(0), 0);
  EXPECT_EQ(materialcategory(6), 0);  // the spare row
  store::barline line;
  line.szgr = "4           ";
  EXPECT_TRUE(isrebarsize(line));
  line.szgr = "R66";
  EXPECT_FALSE(isrebarsize(line));
  EXPECT_FALSE(materialisrebar("NOPE"));
}

TEST_F(tablefixture, functioncodewithoutthecodetable) {
  // Until the calculation functions install their table, a code counts unless blank or NONE.
  const std::pair<const char*, bool> cases[] = {{"", false},     {"    ", false}, {"NONE", false},
                                                {"none", false}, {" NONE ", false}, {"LINE", true},
                                                {"grid", true},  {"NON", true}};
  for (const auto& [code, hascode] : cases) {
    store::barline l;
    l.code = code;
    EXPECT_EQ(linehasfunctioncode(l), hascode) << "[" << code << "]";
    // An ACC line is an accessory line just when it has no function code, so the expected result
    // is the opposite of the one above.
    l.szgr = "ACC";
    EXPECT_EQ(isaccessoryline(l), !hascode) << "[" << code << "]";
  }
}

TEST_F(tablefixture, accessoryandtaggedlines) {
  fill({row("R", "I", "4"), row("A", "", "CHAIR")});
  store::barline line;
  for (const char* acc : {"ACC", "acc", " Acc  "}) {
    line.szgr = acc;
    EXPECT_TRUE(isaccessoryline(line)) << acc;
  }
  line.szgr = "CHAIR";  // a category A material is weighed by its factor, not as an accessory line
  EXPECT_FALSE(isaccessoryline(line));
  // The two tests differ on purpose here: CHAIR is of accessory kind through its material's
  // category, but isaccessoryline looks for the size ACC.
  EXPECT_EQ(isaccessorykindline(line), -1);
  line.szgr = "4";
  EXPECT_FALSE(isaccessoryline(line));
  line.szgr = "ACC";
  line.code = "LINE";
  EXPECT_FALSE(isaccessoryline(line));  // a function line is never an accessory line
  // The function-code test of the calculation functions takes over once installed.
  materialshooks.linehasfunctioncode = [](store::barline& l) {
    l.code = "GRID";
    return false;
  };
  EXPECT_TRUE(isaccessoryline(line));
  EXPECT_EQ(line.code, "GRID");

  const std::pair<const char*, bool> fabs[] = {{"T ", true}, {" t", true}, {"TT", false},
                                               {"", false},   {"  ", false}, {"X", false}};
  for (const auto& [fab, tagged] : fabs) {
    store::barline l;
    l.fab = fab;
    EXPECT_EQ(istypet(l), tagged) << "[" << fab << "]";
  }
  store::barline nul;
  // The length is given because a plain literal would end at the NUL, and the padding meant to be
  // tested would be lost.
  nul.fab = std::string("T\0", 2);
  EXPECT_TRUE(istypet(nul));
}

TEST_F(tablefixture, bagsforpieces) {
  fill({row("A", "", "BAGS"), row("A", "", "LOOSE")});
  mg.materials[1].qtyperbag = 10;
  // Bags are rounded up, so 11 pieces at 10 per bag need 2. A negative count such as -9 gives 0
  // bags, not a negative number.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{25, 3}, {0, 0}, {1, 1}, {10, 1}, {11, 2}, {-9, 0}};
  for (const auto& [pieces, bags] : cases) EXPECT_EQ(bagsforpieces(pieces, 1), bags) << pieces;
  EXPECT_EQ(bagsforquantity(25, 1), 3);
  EXPECT_EQ(bagsforpieces(25, 2), 0);  // no bag size
  EXPECT_EQ(bagsforpieces(25, 0), 0);
  EXPECT_EQ(bagsforpieces(25, 3), 0);  // the spare row
}

TEST(roundings, quarterstoinch) {
  settings::resetsettings();
  struct c {
    std::int32_t length;
    bool force, up, metric;
    std::int32_t out;
  };
  // Lengths are in quarter-inches, so a whole inch is a multiple of 4. 102 is 25.5 inches and goes
  // up to 104. Rounding up means towards the larger number: -3 gives 0, where the nearest inch is
  // -4. Metric lengths are left alone unless rounding is forced.
  const c cases[] = {{100, false, false, false, 100}, {101, false, false, false, 100},
                     {102, false, false, false, 104}, {103, false, false, false, 104},
                     {101, false, true, false, 104},  {100, false, true, false, 100},
                     {-1, false, false, false, 0},    {-3, false, false, false, -4},
                     {-3, false, true, false, 0},     {1003, false, false, true, 1003},
                     {1003, true, false, true, 1004}, {1001, true, true, true, 1004}};
  for (const c& k : cases) {
    settings::gs.ismetriclengths = k.metric ? -1 : 0;
    settings::gs.isimperiallengths = k.metric ? 0 : -1;
    EXPECT_EQ(roundquarterstoinch(k.length, k.force ? -1 : 0, k.up ? -1 : 0), k.out)
        << k.length << " force " << k.force << " up " << k.up << " metric " << k.metric;
  }
  settings::resetsettings();
  std::int32_t len = 101;
  EXPECT_EQ(roundtoinchnearest(len), 100);
  EXPECT_EQ(roundtoinchup(len), 104);
  // Both calls must leave their argument alone, or the second would have started from 100 and
  // given 100.
  EXPECT_EQ(len, 101);
  // The next multiple of 4 above INT32_MAX does not fit in 32 bits, so the check asks just that
  // the result is still a whole inch.
  EXPECT_EQ(roundquarterstoinch(INT32_MAX, -1, -1) % 4, 0);
  EXPECT_EQ(roundupint(2.0), 2);
  EXPECT_EQ(roundupint(2.01), 3);
  // A tiny excess is taken as floating-point noise, so a product that lands just above a whole
  // number does not cost an extra unit; 0.01 is enough to count.
  EXPECT_EQ(roundupint(2.00000001), 2);
}

TEST_F(tablefixture, sizegradetableandnames) {
  fill({row("R", "I", "4"), row("M", "", "R66", "ROLL 6X6"), row("A", "S", "CHAIR", "CHAIRS"),
        row("A", "", "ACC", "ACCESSORY")});
  // Without a size-name file the table comes from the mesh and accessory rows of the mode.
  loadsizemodes();
  // Element 0 is unused, so a size of 2 means one entry. The bar, the soft-metric CHAIR and the
  // row named ACC are all left out, which leaves R66.
  ASSERT_EQ(mg.sizegradetable.size(), 2u);
  EXPECT_EQ(mg.sizegradetable[1][1], "R66");
  EXPECT_EQ(mg.sizegradetable[1][2], "ROLL 6X6");
  EXPECT_EQ(materialindexbyname("R66"), 0);  // no size-name file set

  settings::gs.parmsline163 = "C:\\TRILK97\\SYSTEM\\SIZES.TXT";
  // The blank line takes no number, so W2.9 becomes entry 2. Fields are split at commas and
  // trimmed: element 1 is the name, 2 the description and 3 onwards the rest.
  drive.write(settings::gs.parmsline163, "D4,Deformed wire 4,a,b\r\n\r\nW2.9, smooth wire\r\n");
  // Forgetting the mode the table was built for makes the next lookup build it again.
  mg.sizegradetablemode.clear();
  EXPECT_EQ(materialindexbyname(" w2.9 "), 2);
  EXPECT_EQ(materialindexbyname("D4"), 1);
  EXPECT_EQ(materialindexbyname("R66"), 0);
  EXPECT_EQ(mg.sizegradetable[1][3], "a");
  std::string s, d, g;
  // W2.9 is not in the materials, so the description comes from the size-name table, and the grade
  // passed in is dropped.
  materialdescription("W2.9", "60", s, d, g);
  EXPECT_EQ(s, "W2.9");
  EXPECT_EQ(d, "smooth wire");
  EXPECT_EQ(g, "");

  std::string typed = "D4", key;
  EXPECT_EQ(validatesizetext(typed, key), -1);
  EXPECT_EQ(issizeknown(typed), -1);
  std::string unknown = "Q9";
  EXPECT_EQ(issizeknown(unknown), 0);

  // An accessory-kind line: a size the table does not hold by size but the names know.
  store::barline line;
  line.szgr = "D4";
  // A result of -1 marks a size known by name alone. It is not a row number, so a caller must test
  // for it before indexing the table.
  EXPECT_EQ(linematerialindex(line), -1);
  line.szgr = "4";
  EXPECT_EQ(isaccessorykindline(line), 0);
}

TEST_F(tablefixture, sizegradetablefollowsthesizemodeandthenamedfile) {
  fill({row("M", "I", "W4", "WIRE 4"), row("M", "s", "D10", "DEFORMED 10"), row("A", "", "CHAIR", "")});
  struct c {
    const char* mode;
    std::vector<std::string> names;
  };
  // The size mode of a row is matched in either case, as the "s" of D10 shows, and a blank one
  // fits every mode. Imperial comes back at the end to show that the table is rebuilt on each
  // change.
  const c cases[] = {{"I", {"W4", "CHAIR"}}, {"S", {"D10", "CHAIR"}}, {"H", {"CHAIR"}}, {"I", {"W4", "CHAIR"}}};
  for (const c& k : cases) {
    settings::gs.isimperialsizes = std::string(k.mode) == "I" ? -1 : 0;
    settings::gs.issoftmetricsizes = std::string(k.mode) == "S" ? -1 : 0;
    settings::gs.ishardmetricsizes = std::string(k.mode) == "H" ? -1 : 0;
    loadsizemodes();
    std::vector<std::string> names;
    for (std::size_t e = 1; e < mg.sizegradetable.size(); ++e) names.push_back(mg.sizegradetable[e][1]);
    EXPECT_EQ(names, k.names) << k.mode;
  }
  // Another size-name file named in the setup takes effect without a change of mode.
  drive.write("C:\\TRILK97\\SYSTEM\\A.TXT", "A1,first\r\n");
  drive.write("C:\\TRILK97\\SYSTEM\\B.TXT", "B1,second\r\n");
  settings::gs.parmsline163 = "C:\\TRILK97\\SYSTEM\\A.TXT";
  EXPECT_EQ(materialindexbyname("A1"), 1);
  settings::gs.parmsline163 = "C:\\TRILK97\\SYSTEM\\B.TXT";
  EXPECT_EQ(materialindexbyname("A1"), 0);
  EXPECT_EQ(materialindexbyname("b1"), 1);
  // Reading the materials file again rebuilds the table from the new rows.
  settings::gs.parmsline163.clear();
  loadsizemodes();
  ASSERT_TRUE(savematerials());
  drive.write(materialfilepath(), filebytes({row("A", "", "SPACER", "SPACERS")}));
  ASSERT_TRUE(loadmaterials());
  loadsizemodes();
  ASSERT_EQ(mg.sizegradetable.size(), 2u);
  EXPECT_EQ(mg.sizegradetable[1][1], "SPACER");
}

TEST_F(tablefixture, validateandalias) {
  fill({row("R", "I", "5", "#5"), row("A", "", "CHAIR")});
  mg.materials[2].keycode = "CH    ";
  std::string t = "  ", key = "x";
  EXPECT_EQ(validatesizetext(t, key), 0);
  EXPECT_EQ(t, "");
  EXPECT_EQ(key, "");
  t = "5";
  EXPECT_EQ(validatesizetext(t, key), -1);
  EXPECT_EQ(key, "");
  t = "ch";
  // A match on the key code hands back the short name in key, so the caller can replace what was
  // typed. The direct match on "5" above leaves key blank.
  EXPECT_EQ(validatesizetext(t, key), -1);
  EXPECT_EQ(key, "CHAIR");
  t = "ZZ";
  EXPECT_EQ(validatesizetext(t, key), 0);

  // A known size comes back as the padded six-character short name; an unknown one is returned as
  // it was given.
  EXPECT_EQ(sizealias("5"), "5     ");
  EXPECT_EQ(sizealias("nothing"), "nothing");
  // With the alternate size names in use "5S" is the 5/8" bar.
  fill({row("R", "I", "5/8\"")});
  // The alternate name needs both the fraction table built here and the setting below; with the
  // table alone, "5S" stays as it is.
  core::buildfractionsizetable();
  EXPECT_EQ(sizealias("5S"), "5S");
  settings::gs.parmsline41 = -1;
  EXPECT_EQ(sizealias("5s"), "5/8\"  ");
  std::string alt = "5S";
  EXPECT_EQ(issizeknown(alt), -1);
}

TEST_F(tablefixture, hardmetricrebaronly) {
  fill({row("R", "I", "4"), row("A", "H", "CHAIR")});
  // Without a hard-metric bar the answer is no, even though the accessory row is marked
  // hard-metric.
  EXPECT_EQ(hashardmetricrebaronly(), 0);  // no hard-metric rebar at all
  // A trailing M is accepted, and the imperial bar does not count against the answer.
  fill({row("R", "H", "10"), row("R", "H", "15M"), row("R", "I", "4")});
  EXPECT_EQ(hashardmetricrebaronly(), -1);
  EXPECT_EQ(hashardmetricsizenames(), -1);
  // One hard-metric row with a size outside the hard-metric series, here 16, is enough to turn the
  // answer to no.
  fill({row("R", "H", "10"), row("R", "H", "16"), row("R", "H", "15")});
  EXPECT_EQ(hashardmetricrebaronly(), 0);
}

}  // namespace

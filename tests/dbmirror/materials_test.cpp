// The Materials table: a material to a row and back.
#include <gtest/gtest.h>

#include "core/text.h"
#include "listrows.h"
#include "store/dbmirror/materials.h"
#include "support/tempdrive.h"

namespace {

using listrows::anyrow;
using listrows::pad;
using store::dbmirror::maprow;
using store::dbmirror::value;

// Fills a record with edge values for the tests below: an inch mark inside a text, leading blanks,
// a negative and a zero price, and the largest 32-bit integer. Prices are whole numbers of
// ten-thousandths, so no rounding enters the comparisons.
materials::materialrecord samplematerial() {
  materials::materialrecord m;
  m.category = "R";
  m.ish = "I";
  m.mat6 = "#5\"60";
  m.mat12 = "  #5 grade 60";
  m.wtfactor = "L";
  m.lbsperunit = 1.043;
  m.priceunits = "CW";
  m.price1 = 123456789;  // 12345.6789
  m.price2 = -1;         // -0.0001
  m.price3 = 0;
  m.fabcode = "F";
  m.keycode = "K5";
  m.tagsizetoprint = "#5";
  m.taggradetoprint = "60";
  m.millcerttoprint = "MC";
  m.sqftper = 1;
  m.mathashcode = -7;
  m.qtyperbag = 50;
  m.tagqtyperbundle = 2147483647;
  m.qbiitemname = "QB5";
  return m;
}

class materialrows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(materialrows, RoundTripWithFourDecimalPrices) {
  anyrow out;
  // Starts at a value other than 0, so the check after the call shows that rowfrommaterial sets
  // the flag itself.
  core::flag failed = 7;
  store::dbmirror::rowfrommaterial(out, samplematerial(), 4, failed);
  EXPECT_EQ(failed, 0);
  // The line number and the twenty fields samplematerial fills make 21.
  EXPECT_EQ(out.columns.size(), 21u);
  EXPECT_EQ(*out.find("line"), value(std::int32_t{4}));
  EXPECT_EQ(*out.find("price1"), value(platform::db::fixed4{123456789}));
  // The row holds the text without its leading blanks; reading it back pads these 11 characters to
  // the field's 12.
  EXPECT_EQ(*out.find("mat12"), value(std::string("#5 grade 60")));
  EXPECT_EQ(*out.find("mat6"), value(std::string("#5\"60")));

  materials::materialrecord back;
  store::dbmirror::materialfromrow(out.asrow(), back, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(back.mat6, pad("#5\"60", 6));
  EXPECT_EQ(back.mat12, pad("#5 grade 60", 12));
  EXPECT_EQ(back.lbsperunit, 1.043);
  EXPECT_EQ(back.price1, 123456789);
  EXPECT_EQ(back.price2, -1);
  EXPECT_EQ(back.tagqtyperbundle, 2147483647);
  EXPECT_EQ(back.qbiitemname, pad("QB5", 12));
  // The sample never sets this field; the reader still has to leave it at its cleared width.
  EXPECT_EQ(back.reserved, store::cleartext(12));
}

// Prices come back exactly whichever way a driver hands the number over.
TEST_F(materialrows, PricesFromEveryKindOfValue) {
  struct kase {
    value v;
    std::int64_t units;
  };
  // Units are the price times 10000: "12.3456" gives 123456 and the whole number 3 gives 30000. A
  // fifth decimal is rounded, so "0.12345" gives 1235, and blanks around a number are ignored. A
  // fixed4 already counts units, so its 5 stays 5.
  const kase cases[] = {
      {std::string("12.3456"), 123456}, {std::string("-0.0001"), -1}, {std::string(" 7 "), 70000},
      {std::string("0.12345"), 1235},   {1.2345, 12345},              {std::int64_t{3}, 30000},
      {std::int32_t{-2}, -20000},       {platform::db::fixed4{5}, 5},
  };
  for (const auto& k : cases) {
    // The row has this one column only, so the reader also has to cope with all the others being
    // absent.
    maprow row;
    row.put("price1", k.v);
    materials::materialrecord m;
    core::flag failed = 0;
    store::dbmirror::materialfromrow(row, m, failed);
    EXPECT_EQ(m.price1, k.units) << platform::db::totext(k.v);
  }
}

TEST_F(materialrows, ColumnNamesMatchWithoutRegardToCase) {
  maprow row;
  row.put("TAGSIZETOPRINT", std::string("#5"));
  row.put("Qbiitemname", std::string("Q"));
  materials::materialrecord m;
  core::flag failed = 0;
  store::dbmirror::materialfromrow(row, m, failed);
  EXPECT_EQ(m.tagsizetoprint, pad("#5", 10));
  EXPECT_EQ(m.qbiitemname, pad("Q", 12));
}

}  // namespace

// --- the table on every engine ---

#include "dbmirror/mirrorfixture.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/lists.h"
#include "store/hooks.h"

namespace {

using store::dbmirror::EDBfgetahmaterials;
using store::dbmirror::EDBfputahmaterials;

class materialstable : public testsupport::mirrortest {};

TEST_P(materialstable, FilledLinesRoundTripPackedWithTheirPrices) {
  auto& mg = materials::mg;
  mg.materials.assign(11, materials::materialrecord{});
  mg.materials[2] = samplematerial();
  mg.materials[5] = samplematerial();
  mg.materials[5].mat6 = "#6";
  mg.materials[5].price3 = 99999;  // 9.9999
  mg.materialcount = 6;
  EDBfputahmaterials();
  EXPECT_EQ(countrows("SELECT * FROM Materials"), 2);
  // Emptied so that what is checked next can only have come from the table.
  mg.materials.clear();
  EDBfgetahmaterials();
  ASSERT_EQ(mg.materials.size(), 1501u);
  EXPECT_EQ(mg.materials[1].mat6, pad("#5\"60", 6));
  EXPECT_EQ(mg.materials[1].price1, 123456789);
  EXPECT_EQ(mg.materials[1].price2, -1);
  EXPECT_EQ(mg.materials[1].lbsperunit, 1.043);
  EXPECT_EQ(mg.materials[2].mat6, pad("#6", 6));
  EXPECT_EQ(mg.materials[2].price3, 99999);
  EXPECT_TRUE(core::isblanktext(mg.materials[3].mat6));
  EXPECT_EQ(mg.materialcount, 6);  // the reader leaves the count to the loader
}

TEST_P(materialstable, ACountOfZeroLeavesTheTableAsItWas) {
  auto& mg = materials::mg;
  mg.materials.assign(3, materials::materialrecord{});
  mg.materials[1] = samplematerial();
  mg.materialcount = 2;
  EDBfputahmaterials();
  mg.materials.assign(3, materials::materialrecord{});
  // With a count of 0 the writer must return before it removes anything, or a list that was never
  // loaded would wipe the stored rows.
  mg.materialcount = 0;
  EDBfputahmaterials();
  EXPECT_EQ(countrows("SELECT * FROM Materials"), 1);
}

TEST_P(materialstable, RowsInsertedScrambledComeBackInLineOrder) {
  for (int line : {2, 1})
    sql("INSERT INTO Materials (line, mat6) VALUES (?, ?)", {std::int32_t{line}, "M" + std::to_string(line)});
  EDBfgetahmaterials();
  EXPECT_EQ(materials::mg.materials[1].mat6, pad("M1", 6));
  EXPECT_EQ(materials::mg.materials[2].mat6, pad("M2", 6));
}

// Through the materials loader and writer: the table when it has a line, else the file.
TEST_P(materialstable, TheLoaderReadsTheTableOrFallsBackToTheFile) {
  store::storehooks.isedbon = [] { return store::dbmirror::isedbon(); };
  store::dbmirror::installlisthooks();
  ASSERT_TRUE(materials::loadmaterials());  // empty table: the file, made with the standard sizes
  EXPECT_TRUE(platform::fileexists(materials::materialfilepath()));
  ASSERT_GT(materials::mg.materialcount, 1);
  // Kept to compare after the reload; it is trimmed and padded there because the table's reader
  // returns mat6 at a width of 6.
  const std::string firstname = materials::mg.materials[1].mat6;

  materials::mg.materials[1].mat12 = "table rows";
  ASSERT_TRUE(materials::savematerials());
  EXPECT_GT(countrows("SELECT * FROM Materials"), 0);
  // Overwrites the list in memory, so the marker text can only return through loadmaterials.
  materials::mg.materials.assign(2, materials::materialrecord{});
  ASSERT_TRUE(materials::loadmaterials());
  EXPECT_EQ(materials::mg.materials[1].mat6, pad(core::trimvariant(firstname), 6));
  EXPECT_EQ(core::trimvariant(materials::mg.materials[1].mat12), "table rows");
}

// TEST_P only defines the test bodies; this creates one run of each per engine that
// mirrorbackends() lists, with the engine's name ending the test's name.
TRILK_MIRROR_BACKENDS(materialstable);

}  // namespace

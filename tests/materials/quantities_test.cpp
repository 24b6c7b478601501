/*
 * Checks the arithmetic on order lines: pieces, feet, weight, length from weight, and the
 * numbering of line groups. Each test builds lines by hand and passes them to the core functions,
 * which look sizes up in the global materials table that the fixture fills with five rows.
 * Settings flags choose between calculation rules, so a test sets a flag and repeats the same call
 * to see the result move. Material rows and line lists are both used from element 1.
 */
#include "units/quantities.h"

#include <gtest/gtest.h>

#include <set>

#include "materials/materials.h"
#include "data/settingsstate.h"
#include "materials/lineweights.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

// A small materials table: 1 "5" rebar by length, 2 "ACC" accessory by quantity, 3 "TIE"
// by quantity, 4 "BAG" by bags of 10, 5 "NOBAG" by bags without a bag size.
class QuantitiesTest : public ::testing::Test {
 protected:
  // The tests set flags in settings::gs and leave them set, so the reset before and after each
  // test keeps one from changing the next one's results. The materials table is put aside here and
  // put back in TearDown.
  void SetUp() override {
    testsupport::resetglobals();
    saved = materials::mg;
    materials::mg = materials::materialsglobals{};
    addmaterial("R", "5", "L", 1.043, 0);
    addmaterial("A", "ACC", "Q", 0.5, 0);
    addmaterial("M", "TIE", "Q", 0.5, 0);
    addmaterial("M", "BAG", "B", 50, 10);
    addmaterial("M", "NOBAG", "B", 50, 0);
  }
  void TearDown() override {
    materials::mg = saved;
    testsupport::resetglobals();
  }
  static void addmaterial(const char* cat, const char* name, const char* wt, double lbs,
                          std::int32_t perbag) {
    // The count is raised before it is used as an index, so the first row lands in element 1 and
    // materialcount is also the index of the last row. A test may add further rows after SetUp.
    auto& m = materials::mg.materials[static_cast<std::size_t>(++materials::mg.materialcount)];
    m.category = cat;
    m.ish = " ";
    m.mat6 = name;
    m.wtfactor = wt;
    m.lbsperunit = lbs;
    m.qtyperbag = perbag;
  }
  static barline line(const char* size, std::int32_t qty, std::int32_t taglen = 0) {
    barline l;
    l.szgr = size;
    l.qty = qty;
    l.taglen = taglen;
    return l;
  }
  materials::materialsglobals saved;
};

// Pieces are the product of quantity and multipliers, 5 x 2 x 3 = 30, and a "-" line counts
// negative. An estimating multiplier may leave a fraction: 5 x 1.5 = 7.5.
TEST_F(QuantitiesTest, Pieces) {
  barline l = line("5", 5);
  EXPECT_EQ(core::linetotalpieces(l), 5);  // zero multipliers count as 1
  l.req = 2;
  l.times = 3;
  EXPECT_EQ(core::linetotalpieces(l), 30);
  l.plusminus = "-";
  EXPECT_EQ(core::linetotalpieces(l), -30);
  l = line("5", 5);
  l.estmult = 1.5f;
  EXPECT_EQ(core::linetotalpieces(l), 7.5);
  EXPECT_EQ(core::linetotalpieces(line("5", 0)), 0);
}

// With -1 the tag length is in quarter-inches, 48 to the foot: 504 / 48 = 10.5 ft, times 3 pieces.
// With 0 it is in millimetres: 3200 mm is 503.94 quarters, which must round to 504 to give exactly
// 31.5.
TEST_F(QuantitiesTest, Feet) {
  EXPECT_EQ(core::linetotalfeet(line("5", 3, 504), -1), 31.5);
  EXPECT_EQ(core::linetotalfeet(line("5", 3, 3200), 0), 31.5);
  EXPECT_EQ(core::linetotalfeet(line("7", 3, 504), -1), 0);  // no such material
}

TEST_F(QuantitiesTest, WeightByWeightFactor) {
  EXPECT_EQ(core::lineweightbyweightfactor(line("TIE", 30), -1), 15);
  // 960 quarters are 20 ft, so 10 x 20 x 1.043 = 208.6, rounded to whole pounds.
  EXPECT_EQ(core::lineweightbyweightfactor(line("5", 10, 960), -1), 209);
  // A started bag weighs as a full one: 25 pieces in bags of 10 take 3 bags of 50 lbs. With no bag
  // size the weight is 0 instead of a division by zero.
  EXPECT_EQ(core::lineweightbyweightfactor(line("BAG", 25), -1), 150);
  EXPECT_EQ(core::lineweightbyweightfactor(line("NOBAG", 25), -1), 0);
  EXPECT_EQ(core::lineweightbyweightfactor(line("7", 25, 960), -1), 0);

  barline deduct = line("TIE", 30);
  deduct.plusminus = "-";
  EXPECT_EQ(core::lineweightbyweightfactor(deduct, -1), -15);

  settings::gs.parmsline614 = 2;
  EXPECT_EQ(core::lineweightbyweightfactor(line("TIE", 31), -1), 16);
  settings::gs.parmsline614 = 0;
  EXPECT_EQ(core::lineweightbyweightfactor(line("TIE", 31), -1), 16);  // 15.5 + 0.5
  // 14.5 tells rounding half up from rounding half to even, which would give 14; 15.5 gives 16
  // either way.
  EXPECT_EQ(core::lineweightbyweightfactor(line("TIE", 29), -1), 15);  // 14.5 + 0.5
}

TEST_F(QuantitiesTest, AccessoryLinesWeighTheirAccessoryPounds) {
  barline acc = line("ACC", 30);  // its row would weigh 15
  acc.acclbs = 12;
  EXPECT_EQ(core::lineweightbyweightfactor(acc, -1), 12);
  acc.szgr = "acc";  // no material row of that name
  EXPECT_EQ(core::lineweightbyweightfactor(acc, -1), 12);
}

TEST_F(QuantitiesTest, RecutLinesAreWeighedByShipValues) {
  barline l = line("5", 10, 960);
  // The ship values are 4 pieces of 480 quarters (10 ft), against the line's own 10 pieces of 20
  // ft.
  l.k9 = 4;
  l.rcshoplen = 480;
  l.rccode = "I";
  EXPECT_EQ(core::lineweightbyweightfactor(l, -1), 209);  // preference off: own values
  settings::gs.parmsline21 = -1;
  EXPECT_EQ(core::lineweightbyweightfactor(l, -1), 42);  // 4 x 10 ft x 1.043 = 41.72
  l.rccode = "r";
  EXPECT_EQ(core::lineweightbyweightfactor(l, -1), 0);
}

TEST_F(QuantitiesTest, MetricTagLengthRoundedToTheInch) {
  // 1010 mm = 159.05 quarters; rounded to 159 and then to the inch: 160 (three quarters go up).
  barline l = line("5", 48, 1010);
  EXPECT_EQ(core::lineweightbyweightfactor(l, 0), 166);  // 48 x 159.05/48 x 1.043 = 165.89
  // The 48 pieces cancel the 48 quarters in a foot, so one quarter more or less shifts the weight
  // by 1.043 lbs, enough to show in whole pounds.
  settings::gs.parmsline285 = -1;
  EXPECT_EQ(core::lineweightbyweightfactor(l, 0), 167);  // 48 x 160/48 x 1.043 = 166.88
}

TEST_F(QuantitiesTest, LengthFromWeight) {
  addmaterial("R", "6", "L", 0, 0);
  // 10.43 / 1.043 = 10 ft, which is 480 quarters.
  EXPECT_EQ(core::lengthfromweight(10.43, "5"), 480);
  EXPECT_EQ(core::lengthfromweight(10.43, "7"), 0);
  EXPECT_EQ(core::lengthfromweight(10.43, "6"), 0);  // no weight per foot: no length
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  EXPECT_EQ(core::lengthfromweight(10.43, "5"), 480);  // quarter-inches in either unit
}

TEST_F(QuantitiesTest, GroupsAndSmallTests) {
  EXPECT_TRUE(core::iseven(0));
  EXPECT_FALSE(core::iseven(-3));
  EXPECT_FALSE(core::iseven(7));
  EXPECT_TRUE(core::iseven(-4));

  // Puts the given groups in lines from element 1 on; element 0 stays a default line.
  auto withgroups = [](std::vector<std::int32_t> groups) {
    std::vector<barline> lines(groups.size() + 1);
    for (std::size_t i = 0; i < groups.size(); ++i) lines[i + 1].varygroup = groups[i];
    return lines;
  };
  core::flag any = 0;
  EXPECT_TRUE(core::groupsarecontiguous(withgroups({0, 5, 5, 0, 7}), any));
  EXPECT_TRUE(any);
  // Group 0 means ungrouped, so the 0 between the two 5s splits that group.
  EXPECT_FALSE(core::groupsarecontiguous(withgroups({5, 0, 5}), any));
  // `any` is carried over from the calls above, so the function has to write it even when it finds
  // no group.
  EXPECT_TRUE(core::groupsarecontiguous(withgroups({0, 0}), any));
  EXPECT_FALSE(any);

  std::vector<barline> lines(4);
  lines[2].functiongroup = 9;
  lines[3].functiongroup = -2;
  EXPECT_EQ(core::highestfunctiongroupno(lines), 9);
  EXPECT_EQ(core::highestfunctiongroupno(std::vector<barline>(1)), 0);

  barline n;
  n.comment = "BOT - EACH WAY, 12 OC";
  // The text kept runs from the dash to the comma, without the blanks around it.
  EXPECT_EQ(core::notetextafterdash(n), "EACH WAY");
  n.comment = "NO DASH";
  EXPECT_EQ(core::notetextafterdash(n), "NO DASH");
  n.comment = std::string(30, '\0');
  EXPECT_EQ(core::notetextafterdash(n), "");

  barline r;
  EXPECT_FALSE(core::hasrecutvalues(r));
  r.rccode = "I";
  EXPECT_TRUE(core::hasrecutvalues(r));

  barline f;
  f.dfinputs[0] = 7;  // element 0 is not an input
  EXPECT_TRUE(core::nofunctionparameters(f));
  // Element 49 does count as an input, so the check has to reach that far.
  f.dfinputs[49] = 1;
  EXPECT_FALSE(core::nofunctionparameters(f));
}

TEST_F(QuantitiesTest, NewVaryGroupsNeverMergeWithExistingOnes) {
  // Many blocks numbered in quick succession (well within one clock tick) each get their own
  // number, different from every group already in the list.
  std::vector<barline> lines(401);
  for (std::int32_t first = 1; first <= 400; first += 2)
    core::setlinesgroupnumber(lines, first, first + 1, 0);
  std::set<std::int32_t> groups;
  for (std::size_t i = 1; i <= 400; i += 2) {
    EXPECT_EQ(lines[i].varygroup, lines[i + 1].varygroup);
    EXPECT_GE(lines[i].varygroup, 1);
    EXPECT_LE(lines[i].varygroup, 1000000);
    groups.insert(lines[i].varygroup);
  }
  EXPECT_EQ(groups.size(), 200u);

  // A last argument of -1 takes the lines out of their groups by setting 0, here for both pairs in
  // 3 to 6.
  core::setlinesgroupnumber(lines, 3, 6, -1);
  for (std::size_t i = 3; i <= 6; ++i) EXPECT_EQ(lines[i].varygroup, 0);
  const std::int32_t before = lines[8].varygroup;
  core::setlinesgroupnumber(lines, 9, 8, 0);  // first after last: nothing
  EXPECT_EQ(lines[8].varygroup, before);
  core::setlinesgroupnumber(lines, 399, 900, 0);  // clipped to the array
  EXPECT_EQ(lines[399].varygroup, lines[400].varygroup);
}

}  // namespace

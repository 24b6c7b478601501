/*
 * Checks which dimension letters a bend type uses, how slot numbers map to letters, and how a
 * line's dimensions are rearranged into an output array. A letters field in the shapes table is
 * asked first, and the built-in tables answer when there is none or it is blank. Some built-in
 * rows depend on settings, so the order of setting a switch and looking up a type matters.
 */
#include "bending/types/bendletters.h"

#include <gtest/gtest.h>

#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

class bendletterstest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // A shapes-file record for the type with the given letters field.
  void addshape(const std::string& type, const std::string& letters) {
    bending::shaperecord r;
    r.bendtype = type;
    r.dimletters = letters;
    bending::bs.shapes.push_back(r);
  }
};

struct lettercase {
  const char* type;
  const char* letters;
};

// Unknown and blank types fall back to all twelve letters. Spaces around a type are ignored, but
// case counts here: " T7 " finds its row and "t7" gets the fallback.
TEST_F(bendletterstest, builtinletters) {
  const lettercase cases[] = {
      {"S12", "ABGOHKR"},        {"6F", "ABCDGOHK"},    {"3D", "ABCDEFGJOHK"},
      {"3C", "ABCDEFGJOHKR"},    {"17B", "BCD"},        {"8A", "ABCDEFGJOHKR"},
      {"T3", "GOK"},             {"46", "BCDEFHK"},     {"2C", "ABCDEFGJOHKR"},
      {"15", "ABCDEFGJOHKR"},    {"28", "ABCDEFGJOHKR"}, {"31", "ABCDEFGJOHKR"},
      {"", "ABCDEFGJOHKR"},      {"XY", "ABCDEFGJOHKR"}, {" T7 ", "ABCDEGHK"},
      {"T3AX", "AGOK"},          {"9C", "ABGJHKR"},     {"T44", "ABCJOHKRG"},
      {"37b", "ABGHOR"},         {"3a", "ABCDEFGJOHKR"}, {"t7", "ABCDEFGJOHKR"},
      {"19", "BCDFHJOK"},        {"35", "ABCDEFJOHKR"}, {"36", "ABCHK"},
      {"17", "BCD"},             {"1", "ABGJ"},         {"U", "A"},
      {"RLY", "ABCDHKO"},        {"B18", "ABCDEFGJOHKR"}, {"555", "AB"},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::bendtypeletters(c.type), c.letters) << c.type;
}

TEST_F(bendletterstest, settingsrowsarefixedatfirstcall) {
  // Set before any lookup, because the first one freezes the number rows.
  settings::gs.parmsline290 = -1;
  settings::gs.parmsline289 = -1;
  settings::gs.parmsline287 = -1;
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(bending::bendtypeletters("T3"), "OK");
  EXPECT_EQ(bending::bendtypeletters("46"), "ABCDGHK");
  EXPECT_EQ(bending::bendtypeletters("35"), "ABCDEJOHKR");
  EXPECT_EQ(bending::bendtypeletters("36C"), "BCHK");
  EXPECT_EQ(bending::bendtypeletters("19"), "BCDHOK");
  // The number rows keep the first call's settings for the run; the named ones follow them.
  settings::gs.parmsline287 = 0;
  settings::gs.parmsline290 = 0;
  EXPECT_EQ(bending::bendtypeletters("36C"), "BCHK");
  EXPECT_EQ(bending::bendtypeletters("T3"), "GOK");
  bending::resetbendtypeletters();
  EXPECT_EQ(bending::bendtypeletters("36C"), "ABCHK");
}

TEST_F(bendletterstest, shapesfilelettersfirst) {
  addshape("T7", " ABCR ");
  addshape("Q1", "            ");
  EXPECT_EQ(bending::bendtypeletters("t7"), "ABCR");
  // A blank letters field leaves the answer to the built-in tables.
  EXPECT_EQ(bending::bendtypeletters("Q1"), "ABCDEFGJOHKR");
  // A named string is passed so that trimming or upper-casing done to the caller's own text would
  // show.
  std::string type = " t7";
  bending::bendtypeletters(type);
  EXPECT_EQ(type, " t7");
}

// Slots run A to G, then J, O, H, K, R as 1 to 12; a number outside that range gives empty text.
TEST_F(bendletterstest, dimensionletter) {
  EXPECT_EQ(bending::dimensionletter(1), "A");
  EXPECT_EQ(bending::dimensionletter(8), "J");
  EXPECT_EQ(bending::dimensionletter(12), "R");
  EXPECT_EQ(bending::dimensionletter(0), "");
  EXPECT_EQ(bending::dimensionletter(13), "");
  EXPECT_EQ(bending::dimensionletter(-1), "");
}

TEST_F(bendletterstest, linedimsarrayplacesr) {
  store::barline line;
  for (int i = 1; i <= 12; ++i) line.dim[i] = i * 10;
  // R gets a value outside the i * 10 pattern so that it can be followed through the array.
  line.dim[12] = 250;
  std::array<std::int32_t, 13> v{};
  bending::linedimsarray(false, line, v);
  // The output order is A to G, H, K, O. Without the R option J (80) is left out and R (250) takes
  // slot 11; with it J takes slot 11 and R slot 12.
  const std::array<std::int32_t, 13> withoutr{0, 10, 20, 30, 40, 50, 60, 70, 100, 110, 90, 250, 0};
  EXPECT_EQ(v, withoutr);
  bending::linedimsarray(true, line, v);
  const std::array<std::int32_t, 13> withr{0, 10, 20, 30, 40, 50, 60, 70, 100, 110, 90, 80, 250};
  EXPECT_EQ(v, withr);
  // A negative R is written as 0, replacing the 250 left in v by the previous call.
  line.dim[12] = -5;
  bending::linedimsarray(true, line, v);
  EXPECT_EQ(v[11], 80);
  EXPECT_EQ(v[12], 0);
}

}  // namespace

/*
 * Checks the class number a bar line gets from its type and size, the default dimensions filled
 * into a line, and the tests for families of types. Settings and the shapes table are globals, so
 * the fixture resets them before and after each test. bendtypedefaults handles one dimension slot
 * per call and edits the line in place, so a test calls it once for each slot it wants filled.
 */
#include "bending/types/bendclass.h"

#include <gtest/gtest.h>

#include "bending/types/bendletters.h"
#include "bending/types/hooklengths.h"
#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

class bendclasstest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    testsupport::resetglobals();
  }
  static store::barline line(const std::string& type, const std::string& size) {
    store::barline l;
    l.typ = type;
    l.szgr = size;
    return l;
  }
};

TEST_F(bendclasstest, classbytypeandsize) {
  struct c {
    const char* type;
    const char* size;
    std::int16_t cls;
  };
  const c cases[] = {
      {"", "5", 0},     {"DTT", "5", 0},  {"17", "3", 2},  {"17", "4", 1},  {"T3", "8", 2},
      {"9", "3", 1},    {"s4a", "8", 2},  {"26X", "8", 2}, {"37b", "8", 2}, {"L1", "8", 2},
      {"84", "11", 2},  {"9FX", "6", 2},  {"2", "11", 1},
  };
  for (const auto& x : cases) EXPECT_EQ(bending::bendclass(line(x.type, x.size)), x.cls) << x.type;
  // Type 9 at size 3 was class 1 in the table above and becomes 2 here. Both switches are set
  // together, so the case does not tell which one decides.
  settings::gs.isestimatingmode = -1;
  settings::gs.parmsline367 = -1;
  EXPECT_EQ(bending::bendclass(line("9", "3")), 2);
  EXPECT_EQ(bending::bendclass(line("37", "8")), 2);
}

TEST_F(bendclasstest, metricsizesgobytheimperialbar) {
  settings::gs.isimperialsizes = 0;
  settings::gs.issoftmetricsizes = -1;
  // In imperial sizes type 17 changes class between 3 and 4. Soft metric 13 and 10 fall on the
  // same two sides, while hard metric 10 falls on the side of size 4.
  EXPECT_EQ(bending::bendclass(line("17", "13")), 1);
  EXPECT_EQ(bending::bendclass(line("17", "10")), 2);
  settings::gs.issoftmetricsizes = 0;
  settings::gs.ishardmetricsizes = -1;
  EXPECT_EQ(bending::bendclass(line("17", "10")), 1);
}

// An "l" flag gives class 2 even at size 11; a blank flag leaves the choice to the size. Records
// are padded to three characters, yet the unpadded type finds them.
TEST_F(bendclasstest, shapesfileclassflag) {
  bending::shaperecord r;
  r.bendtype = "Q7 ";
  r.classflag = "l";
  bending::bs.shapes.push_back(r);
  r.bendtype = "Q8 ";
  r.classflag = " ";
  bending::bs.shapes.push_back(r);
  EXPECT_EQ(bending::bendclass(line("Q7", "11")), 2);
  EXPECT_EQ(bending::bendclass(line("Q8", "11")), 1);
  EXPECT_EQ(bending::bendclass(line("Q8", "3")), 2);
}

TEST_F(bendclasstest, shorttielegsareconvertedinmetricjobs) {
  auto l = line("T22", "4");
  // Slot 7 is G. The default of 7 quarter-inches is 7 x 6.35 = 44.45 mm, kept as 44 in a metric
  // job.
  bending::bendtypedefaults(7, l);
  EXPECT_EQ(l.dim[7], 7);
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  auto m = line("T22", "4");
  bending::bendtypedefaults(7, m);
  bending::bendtypedefaults(1, m);
  EXPECT_EQ(m.dim[7], 44);  // 7 quarter-inches, not 7 millimetres
  EXPECT_EQ(m.dim[1], 44);
}

TEST_F(bendclasstest, defaultsleavegivenandunusedslots) {
  auto l = line("T3", "5");
  bending::bendtypedefaults(1, l);
  EXPECT_EQ(l.dim[1], 0);
  auto s = line("S3", "5");
  bending::bendtypedefaults(2, s);
  EXPECT_EQ(s.dim[2], 0);
  // A value already entered wins over the default.
  s.dim[7] = 33;
  bending::bendtypedefaults(7, s);
  EXPECT_EQ(s.dim[7], 33);
  auto straight = line("", "5");
  bending::bendtypedefaults(1, straight);
  EXPECT_EQ(straight.dim[1], 0);
}

// G takes over A when A is 2 units below the hook length, but gets the hook length itself when A
// is 6 units above it.
TEST_F(bendclasstest, hooklengthofgclosetoa) {
  const std::int32_t g = bending::hooklength(7, "S3", 5, false);
  ASSERT_GT(g, 4);
  auto near = line("S3", "5");
  near.dim[1] = g - 2;
  bending::bendtypedefaults(7, near);
  EXPECT_EQ(near.dim[7], g - 2);
  auto far = line("S3", "5");
  far.dim[1] = g + 6;
  bending::bendtypedefaults(7, far);
  EXPECT_EQ(far.dim[7], g);
}

TEST_F(bendclasstest, hookdefaultsoffkeepsthenonhookdefaults) {
  settings::gs.parmsline10 = -1;  // preference line 10 is not "Y"
  auto s3 = line("S3", "5");
  for (std::int16_t n : {1, 7, 10}) bending::bendtypedefaults(n, s3);
  EXPECT_EQ(s3.dim[1], 0);
  EXPECT_EQ(s3.dim[7], 0);
  EXPECT_EQ(s3.dim[10], 0);
  auto sps = line("SPS", "5");
  bending::bendtypedefaults(5, sps);
  bending::bendtypedefaults(6, sps);
  // SPS still borrows the S3 hook length, and 4A still copies slot 2 into slot 6, with hook
  // defaults off.
  EXPECT_EQ(sps.dim[5], bending::hooklength(1, "S3", 5, false));
  EXPECT_EQ(sps.dim[6], bending::hooklength(1, "S3", 5, false));
  auto a4 = line("4A", "5");
  a4.dim[2] = 77;
  bending::bendtypedefaults(6, a4);
  EXPECT_EQ(a4.dim[6], 77);
}

TEST_F(bendclasstest, dimensionsets) {
  // Starting at 9 shows that the call clears its outputs even when it returns false.
  std::int32_t a = 9, b = 9, c = 9;
  EXPECT_FALSE(bending::bendtypesets("T1", 6, 2, a, b, c));
  EXPECT_EQ(a + b + c, 0);
}

TEST_F(bendclasstest, familytests) {
  for (const char* t : {"S1", "37b", "S34", " s9 "}) EXPECT_TRUE(bending::isarcorstype(t)) << t;
  for (const char* t : {"S0", "SP", "S", "SPS", "T1"}) EXPECT_FALSE(bending::isarcorstype(t)) << t;
  for (const char* t : {"T1", "B9", "B2A", "B13", "B10", "t3a"}) EXPECT_TRUE(bending::istbtype(t)) << t;
  for (const char* t : {"T99", "T", "B11", "B0", "B14", "S1"}) EXPECT_FALSE(bending::istbtype(t)) << t;
}

}  // namespace

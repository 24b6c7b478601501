/*
 * Checks the formula evaluator from its parts up to whole formulas. The evaluator works on text:
 * it computes one operation, writes the result back in place of its operands and goes on until a
 * number is left. The form and rounding of that written number therefore shape the final value,
 * which is why these are tested too.
 */
#include "core/formula.h"

#include <gtest/gtest.h>

#include "platform/os.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

using namespace core;

namespace {
dimvalues zeros() { return dimvalues{}; }

// Slot 1 is the letter A and slot 2 the letter B; slot 0 belongs to no letter.
dimvalues ab(std::int32_t a, std::int32_t b) {
  dimvalues d{};
  d[1] = a;
  d[2] = b;
  return d;
}

// The error sound only plays when a sound file exists; give it one so the tests can see it.
class formulaSound : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    drive.write("C:\\SOUNDS\\ERR.WAV", "w");
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERR.WAV";
    // Emptied so that the test can count the sounds of its own formula.
    platform::recordedcalls().clear();
  }
};
}  // namespace

TEST(formulaNumberText, keepsThePointAndDropsTrailingZeros) {
  EXPECT_EQ(formulanumbertext(0), "0");
  // A whole number other than 0 keeps its decimal point.
  EXPECT_EQ(formulanumbertext(5), "5.");
  EXPECT_EQ(formulanumbertext(2.5), "2.5");
  EXPECT_EQ(formulanumbertext(-3), "-3.");
  EXPECT_EQ(formulanumbertext(1.0 / 3), "0.333333333333");
}

TEST(formulaEvaluate, arithmeticAndPrecedence) {
  struct c {
    const char* f;
    double v;
  };
  // The > sign picks the larger side and binds weakest, so 10>2X3 compares 10 with 6. Commas and
  // blanks are dropped, a missing closing parenthesis is taken as being at the end, and division
  // by zero gives 0.
  for (const c& k : {c{"354.25/1.33", 266.35338}, c{"84/2", 42}, c{"2*3", 6}, c{"2x3", 6},
                     c{"2+3X4", 14}, c{"(2+3)X4", 20}, c{"2X(3+(4-1))", 12}, c{"10/4X2", 5},
                     c{"10-4-3", 3}, c{"-5+2", -3}, c{"1, 000 + 1", 1001}, c{"PIX2", 6.28318},
                     c{"7>3", 7}, c{"3>7", 7}, c{"1+2>2", 3}, c{"10>2X3", 10}, c{"2+3>4", 5},
                     c{"5/0", 0}, c{"", 0}, c{"ABC", 0}, c{"(2+3", 5}, c{"2+(3", 5}, c{"(", 0},
                     c{"2SIN0", 0}, c{"SIN(0)", 0}, c{"SQRT(16)+1", 5}, c{"ARCTAN(1)X4", 3.14159},
                     c{"COS(0)", 1}, c{"TAN(0)", 0}, c{"ARCSIN(1)X2", 3.14159},
                     c{"ARCCOS(1)", 0}, c{"sqrt(2)xsqrt(2)", 2}})
    EXPECT_NEAR(evaluateformula(k.f, zeros()), k.v, 1e-5) << k.f;
}

TEST(formulaEvaluate, stepsRoundToFiveDecimals) {
  // Each operation's result is put back with at most 5 decimals.
  EXPECT_DOUBLE_EQ(evaluateformula("354.25/1.33", zeros()), 266.35338);
  // 1/3 is put back as 0.33333, and three times that is 0.99999, not 1.
  EXPECT_DOUBLE_EQ(evaluateformula("1/3X3", zeros()), 0.99999);
}

TEST(formulaEvaluate, dimensionLetters) {
  EXPECT_DOUBLE_EQ(evaluateformula("A+B", ab(48, 12)), 60);
  EXPECT_DOUBLE_EQ(evaluateformula("A/B", ab(48, 12)), 4);
  EXPECT_DOUBLE_EQ(evaluateformula("(a-b)/2", ab(48, 12)), 18);
  // A negative value is put in behind the operator: 12X-5 gives -60, and B-A below becomes 12--5 =
  // 17.
  EXPECT_DOUBLE_EQ(evaluateformula("BXA", ab(-5, 12)), -60);
  EXPECT_DOUBLE_EQ(evaluateformula("B-A", ab(-5, 12)), 17);
  dimvalues all{};
  for (int i = 1; i <= 12; ++i) all[i] = i;  // A=1 ... R=12 in the order ABCDEFGJOHKR
  EXPECT_DOUBLE_EQ(evaluateformula("R", all), 12);
  EXPECT_DOUBLE_EQ(evaluateformula("J+O", all), 8 + 9);
  // H follows J and O in the letter order, so it is 10 and not 8.
  EXPECT_DOUBLE_EQ(evaluateformula("H", all), 10);
}

TEST(formulaEvaluate, aSignBehindAnOperatorBelongsToTheNumber) {
  EXPECT_DOUBLE_EQ(evaluateformula("5X-3", zeros()), -15);
  EXPECT_DOUBLE_EQ(evaluateformula("6/-2", zeros()), -3);
  EXPECT_DOUBLE_EQ(evaluateformula("2+-3", zeros()), -1);
  EXPECT_DOUBLE_EQ(evaluateformula("2--3", zeros()), 5);
  EXPECT_DOUBLE_EQ(evaluateformula("2>-3", zeros()), 2);
  EXPECT_DOUBLE_EQ(evaluateformula("2>3-10", zeros()), 2);
  // 3X-2 is worked out first and gives -6, then 10 - -6 = 16.
  EXPECT_DOUBLE_EQ(evaluateformula("10-3X-2", zeros()), 16);
  EXPECT_NEAR(evaluateformula("ARCSIN(-1)", zeros()), -1.5707963, 1e-6);
}

TEST_F(formulaSound, rootOfANegativeNumberIsZeroWithTheErrorSound) {
  EXPECT_DOUBLE_EQ(evaluateformula("SQRT(-4)", zeros()), 0);
  ASSERT_EQ(platform::recordedcalls().size(), 1u);
  EXPECT_EQ(platform::recordedcalls()[0], "sound:error");
  // The failed root counts as 0 and the rest of the formula is still worked out: 1 + 0.
  EXPECT_DOUBLE_EQ(evaluateformula("1+SQRT(-4)", zeros()), 1);
}

TEST(formulaSteps, applyOperationOperandRules) {
  std::string e = "2+3X4";
  // The position is that of the operator, counted from 1. Only its two operands are replaced, so
  // "2+" stays in front.
  applyformulaoperation(e, 4, "X");
  EXPECT_EQ(e, "2+12.");
  e = "-5X3";
  // A minus at the very start belongs to the left operand, not to a subtraction.
  applyformulaoperation(e, 3, "X");
  EXPECT_EQ(e, "-15.");
  e = "1/2";
  applyformulaoperation(e, 2, "/");
  EXPECT_EQ(e, ".5");
  // The segment starts at the 2, and position 5 is the closing parenthesis.
  EXPECT_DOUBLE_EQ(evaluateformulasegment(zeros(), "x2+4)", 2, 5), 6);
  EXPECT_EQ(evaluateflatformula("SQRT16", zeros()), "4.");
}

TEST(formulaTest, numericFormulas) {
  // A leading minus is enough to make -5 a formula, while a bare 12 is not one.
  for (const char* t : {"84/2", "354.25/1.33", "SQRT(16)", "ARCSIN(.5)", "-5", " 2x3 "})
    EXPECT_EQ(isnumericformula(t), flagtrue) << t;
  for (const char* t : {"12", "A+B", "ARCCOS(.5)", "", "(2+3)X4"})
    EXPECT_EQ(isnumericformula(t), flagfalse) << t;
}

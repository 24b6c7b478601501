/*
 * Stores typed answers into the numbered slots of a line and checks the integers that result. The
 * function code, the slot and the prompt type together decide how a text is read, and a refused
 * answer must leave its slot as it was. Some answers also depend on slots filled earlier, so the
 * order of storing matters.
 */
#include "functions/inputs/inputslots.h"

#include "functions/enginefixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions::inputs;
using functionstest::enginefixture;

class inputslotstest : public enginefixture {};

TEST_F(inputslotstest, answersAreStoredByPromptType) {
  struct row {
    std::int16_t code;
    int slot;
    std::int16_t type;
    const char* answer;
    std::int32_t stored;
  };
  // Numbers round halves to even, 2.5 to 2 and 3.5 to 4. Lengths count quarter inches: 3.061 is 3
  // ft 6 1/4 in, so 144 + 24 + 1 = 169. Text codes take two decimal digits per upper-case
  // character, so ab is 65 and 66, stored as 6566.
  const row cases[] = {
      {lineindex, line::qty, numbertype, "2.5", 2},
      {lineindex, line::qty, numbertype, "3.5", 4},
      {lineindex, line::qty, numbertype, "7abc", 7},
      {lineindex, line::qty, numbertype, "", 0},
      {grixindex, grix::widthsize, sizetype, " 5 ", 5},
      {lineindex, line::length, lengthtype, "3.061", 169},
      {lineindex, line::length, lengthtype, ".001", 1},
      {lineindex, line::length, lengthtype, "", 0},
      {dnutindex, dnut::sectorclearance, lengthtype, "[0-06]", -24},
      {rangindex, rang::clearancetop, lengthtype, "[0-06]", -24},
      {macrindex, macr::macroid, textcodetype, "ab", 6566},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.answer);
    store::barline l;
    // A preset that no row expects, so a slot left unwritten fails the check.
    l.dfinputs[static_cast<std::size_t>(c.slot)] = 99;
    EXPECT_TRUE(storefunctioninput(l, c.code, c.slot, c.type, c.answer).ok);
    EXPECT_EQ(l.dfinputs[static_cast<std::size_t>(c.slot)], c.stored);
  }
}

TEST_F(inputslotstest, bracketsNegateOnlyTheirQuestions) {
  store::barline l;
  storefunctioninput(l, dnutindex, dnut::clearance, lengthtype, "[0-06]");
  EXPECT_GE(l.dfinputs[dnut::clearance], 0);
  EXPECT_TRUE(bracketnegativeslot(colmindex, 12));
  EXPECT_FALSE(bracketnegativeslot(colmindex, 11));
}

TEST_F(inputslotstest, textCodesThatDoNotFitAreRefused) {
  // Five characters would need ten digits, too many for the 32-bit slot; { has code 123 and \xE9
  // code 233, which do not fit two digits.
  for (const char* answer : {"ABCDE", "A{", "\xE9"}) {
    store::barline l;
    l.dfinputs[macr::macroid] = 4142;
    const storeresult r = storefunctioninput(l, macrindex, macr::macroid, textcodetype, answer);
    EXPECT_FALSE(r.ok) << answer;
    EXPECT_EQ(r.message, "at most 4 letters, digits or common signs");
    EXPECT_EQ(l.dfinputs[macr::macroid], 4142);
  }
}

TEST_F(inputslotstest, rangVerticalInputsDefaultToTheHorizontalOnes) {
  store::barline l = functionstest::bar(0, "5G60");
  l.code = "RANG";
  storefunctioninput(l, rangindex, rang::horizontalspacing, lengthtype, "1.00");
  storefunctioninput(l, rangindex, rang::horizontalstock, lengthtype, "40");
  storefunctioninput(l, rangindex, rang::horizontallap, lengthtype, "2.06");
  // The horizontal answers must be stored first, because the vertical ones copy them from the
  // line; the size 5 comes from the bar itself. The loop relies on the vertical slots being
  // numbered in sequence.
  for (int k = rang::verticalsize; k <= rang::verticallap; ++k)
    storefunctioninput(l, rangindex, k, k == rang::verticalsize ? sizetype : lengthtype, "");
  EXPECT_EQ(l.dfinputs[rang::verticalsize], 5);
  EXPECT_EQ(l.dfinputs[rang::verticalspacing], 48);
  EXPECT_EQ(l.dfinputs[rang::verticalstock], 1920);
  EXPECT_EQ(l.dfinputs[rang::verticallap], 120);
}

TEST_F(inputslotstest, aLengthPickWithoutADrawingSaysSo) {
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("No drawing is open");
  store::barline l;
  l.dfinputs[line::length] = 5;
  EXPECT_TRUE(storefunctioninput(l, lineindex, line::length, lengthtype, "--").ok);
  // The failed pick still counts as stored: the old 5 is replaced by 0.
  EXPECT_EQ(l.dfinputs[line::length], 0);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

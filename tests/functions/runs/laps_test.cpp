// Lap codes: what counts as a code, the lengths the development-length rule gives (checked
// against the printed tables), and the units and sizes of the job.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bending/lengths/hookshorthand.h"
#include "data/settingsstate.h"
#include "functions/engine/install.h"
#include "functions/runs/laps.h"
#include "units/lengths.h"
#include "functions/functionsfixture.h"
#include "support/tempdrive.h"

namespace {

using functions::islapcode;
using functions::laplengthfromcode;

class laps : public functionstest::functionsfixture {
 protected:
  store::barline line;
  // The epoxy flag is apart from the code's own E; the tests try both ways of asking for a coated
  // bar.
  std::int32_t length(const std::string& code, int size, core::flag epoxy = 0) {
    return laplengthfromcode(code, line, size, epoxy);
  }
};

TEST_F(laps, whichTextsAreLapCodes) {
  struct row {
    const char* text;
    bool code;
  };
  // Blanks and case do not matter, and extra letters after the strength digit are let through
  // (AT14XY). A leading 0 or # spoils the code, while 16 passes before AT14 although its length
  // further down is 0.
  const row rows[] = {
      {"AT13", true},   {"at13", true},   {"A T 1 3", true}, {"11BO28E", true}, {"11C", true},   {"C", true},
      {"BT23E", true},  {"5AT14", true},  {"AT14X", true},   {"AT14XY", true},  {"3C", true},    {"16AT14", true},
      {"A", false},     {"AT", false},    {"AT1", false},    {"AT19", false},   {"AX14", false}, {"A3T14", false},
      {"12C", false},   {"14C", false},   {"2C", false},     {"C5", false},     {"#5AT14", false}, {"05AT14", false},
      {"12'6", false},  {"S90", false},   {"", false},
  };
  // The result is a flag, so any non-zero value counts as yes.
  for (const row& r : rows) EXPECT_EQ(islapcode(r.text) != 0, r.code) << r.text;
}

TEST_F(laps, lapQuestionShowsTheExplanationEveryTime) {
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Important: Please take a minute now to carefully STUDY this message!");
  dialogs->expectmsgbox("examples: 11C   AT13   11BO28E  (size 11");
  // Asking for help is not a code, so the result is 0, and the second question opens a box again.
  EXPECT_EQ(islapcode("LAP?"), 0);
  EXPECT_EQ(islapcode(" l a p ? "), 0);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  const std::string text = functions::lapsplicestext();
  // The text must end with this passage, which is 6 + 4 = 10 characters long.
  EXPECT_EQ(text.rfind("again.\r\n\r\n"), text.size() - 10);
  EXPECT_NE(text.find("STUDY this message!\r\n\r\n\r\nNew TRILK 97"), std::string::npos);
  EXPECT_NE(text.find("Feature:\r\n\r\n\r\n\r\nACI"), std::string::npos);
}

TEST_F(laps, parserFields) {
  const auto f = functions::parselapcode("11BO28E");
  EXPECT_EQ(f.size, "11");
  EXPECT_EQ(f.splice, "B");
  EXPECT_EQ(f.position, "O");
  EXPECT_EQ(f.acicase, "2");
  EXPECT_EQ(f.strength, "8");
  EXPECT_EQ(f.epoxy, "E");
  const auto g = functions::parselapcode("AT19");
  // The parser keeps the parts it could read: case 1 stays, while 9 is no strength digit and
  // leaves that field empty.
  EXPECT_EQ(g.acicase, "1");
  EXPECT_EQ(g.strength, "");
}

// The printed tables, bar sizes #3 to #11, #14 and #18 across, strength digits 3 to 8 down.
using table = std::array<std::array<int, 11>, 6>;
constexpr std::array<int, 11> bars = {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18};

TEST_F(laps, ruleGivesThePrintedTables) {
  const table atop1 = {{{22, 29, 36, 43, 63, 72, 81, 91, 101, 121, 161},
                        {19, 25, 31, 37, 54, 62, 70, 79, 87, 105, 139},
                        {17, 22, 28, 33, 49, 55, 63, 70, 78, 94, 125},
                        {15, 20, 25, 31, 44, 51, 57, 64, 71, 86, 114},
                        {14, 19, 24, 28, 41, 47, 53, 59, 66, 79, 106},
                        {13, 18, 22, 26, 38, 44, 49, 56, 62, 74, 99}}};
  // Up to #11 this mostly equals the table above, as top position and class B each multiply by
  // 1.3. For #14 and #18 class B adds nothing: 121 / 1.3 = 93. The 16 for #3 is the 12-inch
  // minimum x 1.3 = 15.6, rounded up.
  const table bother1 = {{{22, 29, 36, 43, 63, 72, 81, 91, 101, 93, 124},
                          {19, 25, 31, 37, 54, 62, 70, 79, 87, 81, 107},
                          {17, 22, 28, 33, 49, 55, 63, 70, 78, 72, 96},
                          {16, 20, 25, 31, 44, 51, 57, 64, 71, 66, 88},
                          {16, 19, 24, 28, 41, 47, 53, 59, 66, 61, 81},
                          {16, 18, 22, 26, 38, 44, 49, 56, 62, 57, 76}}};
  const table bother2epoxy = {{{48, 64, 80, 96, 140, 161, 181, 204, 226, 209, 278},
                               {42, 56, 70, 84, 122, 139, 157, 177, 196, 181, 241},
                               {38, 50, 62, 75, 109, 124, 140, 158, 175, 162, 216},
                               {34, 46, 57, 68, 99, 114, 128, 144, 160, 148, 197},
                               {32, 42, 53, 63, 92, 105, 119, 133, 148, 137, 182},
                               {30, 40, 49, 59, 86, 98, 111, 125, 139, 128, 171}}};
  for (int s = 0; s < 6; ++s)
    for (std::size_t b = 0; b < bars.size(); ++b) {
      EXPECT_EQ(functions::tensionlapinches('A', true, 1, s + 3, false, bars[b]), atop1[s][b]) << s + 3 << " #" << bars[b];
      EXPECT_EQ(functions::tensionlapinches('B', false, 1, s + 3, false, bars[b]), bother1[s][b]) << s + 3 << " #" << bars[b];
      EXPECT_EQ(functions::tensionlapinches('B', false, 2, s + 3, true, bars[b]), bother2epoxy[s][b])
          << s + 3 << " #" << bars[b];
    }
  // All 1056 lengths: whole inches from 12 to the largest, 316; class B never below class A.
  int largest = 0;
  // 2 classes x 2 positions x 2 cases x 6 strengths x 2 coatings x 11 sizes = 1056.
  for (char splice : {'A', 'B'})
    for (bool top : {true, false})
      for (int acicase : {1, 2})
        for (int strength = 3; strength <= 8; ++strength)
          for (bool epoxy : {false, true})
            for (int bar : bars) {
              const int v = functions::tensionlapinches(splice, top, acicase, strength, epoxy, bar);
              EXPECT_GE(v, 12);
              if (splice == 'B') {
                EXPECT_GE(v, functions::tensionlapinches('A', top, acicase, strength, epoxy, bar));
              }
              largest = std::max(largest, v);
            }
  EXPECT_EQ(largest, 316);
  // Class A already reaches the largest length, because #18 gets no class B increase.
  EXPECT_EQ(functions::tensionlapinches('A', true, 2, 3, true, 18), 316);
  // Top position and epoxy together are held to a factor of 1.7, the ACI limit: 16.4 x 1.7 = 27.9
  // gives 28, where 1.3 x 1.5 would give more.
  EXPECT_EQ(functions::tensionlapinches('A', true, 1, 3, true, 3), 28);
  EXPECT_EQ(functions::tensionlapinches('B', true, 1, 3, false, 4), 37);
  EXPECT_EQ(functions::tensionlapinches('A', true, 1, 7, false, 10), 59);
  // The last two are #14 and #18, for which there is no compression lap.
  const int compression[] = {12, 15, 19, 23, 27, 30, 34, 38, 43, 0, 0};
  for (std::size_t b = 0; b < bars.size(); ++b) EXPECT_EQ(functions::compressionlapinches(bars[b]), compression[b]);
}

TEST_F(laps, lengthsOfCodesInTheJobsUnits) {
  struct row {
    const char* code;
    int size;
    core::flag epoxy;
    std::int32_t quarterinches;
  };
  // Table inches times 4: AT13 on #5 is 36 x 4 = 144. A size in the code wins over the bar's size,
  // so 11BO28E is 139 x 4 = 556 on #4 and #8 alike. Texts that are no code, and sizes without a
  // lap, give 0.
  const row rows[] = {
      {"AT13", 5, 0, 144},   {"11BO28E", 4, 0, 556}, {"11BO28E", 8, -1, 556}, {"11C", 5, 0, 172},
      {"C", 8, 0, 120},      {"C", 14, 0, 0},        {"C", 18, 0, 0},         {"5C", 8, 0, 76},
      {"AT13", 3, -1, 112},  {"AT13E", 3, 0, 112},   {"BT13", 4, 0, 148},     {"16AT14", 5, 0, 0},
      {"12AT14", 5, 0, 0},   {"AT1", 5, 0, 0},       {"AT13", 0, 0, 0},       {"BT13", 14, 0, 484},
      {"at 13", 5, 0, 144},  {"junk", 5, 0, 0},
  };
  for (const row& r : rows) EXPECT_EQ(length(r.code, r.size, r.epoxy), r.quarterinches) << r.code << " #" << r.size;
  metriclengths();
  // 36 x 25.4 = 914.4 and 43 x 25.4 = 1092.2, given in whole millimetres.
  EXPECT_EQ(length("AT13", 5), 914);
  EXPECT_EQ(length("11C", 5), 1092);
}

TEST_F(laps, metricSizesAreImperialBarsButTheCodesOwnSizeIsNot) {
  hardmetricsizes();
  // A metric 15 is read as #5, hence the same 144; the 15 inside the code is not converted and
  // matches no bar size.
  EXPECT_EQ(length("AT13", 15), 144);
  EXPECT_EQ(length("15AT13", 15), 0);
  softmetricsizes();
  EXPECT_EQ(length("AT13", 16), 144);
}

TEST_F(laps, startUpFillsTheShorthandHooks) {
  functions::installfunctionhooks();
  store::barline five;
  five.szgr = "5";
  // The last argument asks for the lap to be worked out; without it the text comes back as typed.
  EXPECT_EQ(bending::lengthshorthand("AT13", five, core::flagtrue), core::formatlength(144));
  EXPECT_EQ(bending::lengthshorthand("AT13", five, core::flagfalse), "AT13");
  // The hooks are global, so they are put back for the tests that run after this one.
  bending::resetshorthandhooks();
}

}  // namespace

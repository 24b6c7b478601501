// The bar lines behind a selection on the drawing, and a weight in both units.
#include "cad/selections/selectionsfixture.h"

namespace {

using namespace cadtest;
using seltest::selections;

// Callouts 7 and 3 picked in that order (7 through a bar, 3 through its text and its bar) with
// a stray line: the lines of callout 3 come first, each callout's in array order, each once.
TEST_F(selections, theLinesOfTouchedCalloutsInCallNumberOrder) {
  barlines({3, 7, 3, 7, 0});
  doc->sethandleseed(0xABC0);  // handles with letters
  const std::string bar7 = calloutbar(7, 0, 0, 10, 0);
  const std::string text3 = callouttext(3, 0, 5);
  const std::string bar3 = calloutbar(3, 0, 8, 10, 8);
  const std::string stray = addline(50, 50, 60, 50);
  // A link written in lower case with its padding still names the entity.
  link(core::lcase(bar3), 3, 0);
  select({bar7, text3, bar3, stray});
  std::vector<std::int32_t> positions(1, 0);
  cad::zonscreenselectcalloutbarlines(positions);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{1, 3, 2, 4}));
  EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
  EXPECT_NE(dialogs->transcripttext().find("Please Wait . . ."), std::string::npos);
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
}

TEST_F(selections, aSelectionOfNoCalloutOrNoSelectionAtAll) {
  barlines({1, 1});
  calloutbar(1, 0, 0, 10, 0);
  const std::string stray = addline(50, 50, 60, 50);
  select({stray});
  std::vector<std::int32_t> positions(1, 0);
  cad::zonscreenselectcalloutbarlines(positions);
  EXPECT_EQ(positions, std::vector<std::int32_t>{0});

  // Nothing selected: the caller's list as it was, no status shown.
  const std::string before = dialogs->transcripttext();
  selectnothing();
  positions = {5, 6};
  cad::zonscreenselectcalloutbarlines(positions);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(dialogs->transcripttext(), before);
}

// The flags and the list the other commands build on: flags grown to the highest call number,
// the list after its placeholder.
TEST_F(selections, selectionLinesFlagsEachCallNumberOnce) {
  barlines({2, 9, 2});
  const std::string text9 = callouttext(9, 0, 0);
  const std::string bar9 = calloutbar(9, 0, 2, 10, 2);
  const std::string bar2 = calloutbar(2, 0, 4, 10, 4);
  std::vector<entity*> chosen = {nullptr, doc->byhandle(bar9), doc->byhandle(text9), doc->byhandle(bar2)};
  std::vector<std::int32_t> flags(2, 0), lines(1, 0);
  cad::selectionlines(chosen, flags, lines);
  ASSERT_EQ(flags.size(), 10u);
  EXPECT_EQ(flags[2], 1);
  EXPECT_EQ(flags[9], 1);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 2);
  EXPECT_EQ(lines, (std::vector<std::int32_t>{0, 1, 3, 2}));
}

TEST_F(selections, aWeightReadsInBothUnitsTheJobsFirst) {
  struct row {
    double pounds;
    bool metric;
    const char* text;
  };
  const row cases[] = {
      {2000, false, "2,000 lbs = 1.0 tons\n\n( 907 kg = 0.9 metric tons )"},
      {2000, true, "907 kg = 0.9 metric tons\n\n( 2,000 lbs = 1.0 tons )"},
      {12345.6, false, "12,345 lbs = 6.2 tons\n\n( 5,599 kg = 5.6 metric tons )"},
      {0, false, "0 lbs = 0.0 tons\n\n( 0 kg = 0.0 metric tons )"},
  };
  for (const row& c : cases) {
    settings::gs.ismetriclengths = c.metric ? -1 : 0;
    settings::gs.isimperiallengths = c.metric ? 0 : -1;
    EXPECT_EQ(cad::weighttext(c.pounds), c.text) << c.pounds << " " << c.metric;
  }
}

}  // namespace

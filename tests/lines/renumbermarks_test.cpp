// Fresh marks for merged lines that clash with other bars of the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "lines/renumbermarks.h"
#include "support/tempdrive.h"

namespace {

// Two lines with the same mark but different tag lengths count as different bars, which is how the
// tests make a clash. Size and mark are padded with spaces to 12 and 8 characters.
store::barline bar(const std::string& mark, std::int32_t tag, std::int32_t qty = 1) {
  store::barline l;
  l.szgr = core::padright("5", 12);
  l.taglen = tag;
  l.qty = qty;
  l.mark = core::padright(mark, 8);
  return l;
}

std::vector<store::barline> list(std::vector<store::barline> lines) {
  lines.insert(lines.begin(), store::barline{});
  return lines;
}

std::string markof(const store::barline& l) { return core::trimvariant(l.mark); }

class renumbermarks : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
};

TEST_F(renumbermarks, clashingMarksTakeTheNextNumber) {
  struct row {
    std::string existing, fresh, expected;
  };
  // Case is ignored when marks are compared, a mark without a number starts at 1, and a leading
  // zero is lost: B05 becomes B6. C8 clashes with nothing and stays.
  for (const row& r : {row{"B5", "B5", "B6"}, row{"B5", "b5", "B6"}, row{"A", "A", "A1"}, row{"B05", "B05", "B6"},
                       row{"12", "12", "13"}, row{"C7", "C8", "C8"}}) {
    const auto existing = list({bar(r.existing, 480)});
    auto fresh = list({bar(r.fresh, 600)});
    EXPECT_TRUE(lines::renumberclashingmarks(existing, fresh)) << r.fresh;
    EXPECT_EQ(markof(fresh[1]), r.expected) << r.fresh;
  }
}

TEST_F(renumbermarks, sameBarWithOtherQuantityNoteAndLineKeepsItsMark) {
  // Quantity, comment and line number do not make a different bar, so the equal mark is no clash.
  auto same = bar("B5", 480, 7);
  same.comment = core::padright("NOTE", 30);
  same.line = 40;
  const auto existing = list({bar("B5", 480, 2)});
  auto fresh = list({same});
  EXPECT_TRUE(lines::renumberclashingmarks(existing, fresh));
  EXPECT_EQ(markof(fresh[1]), "B5");
}

TEST_F(renumbermarks, oneHighestNumberServesTheWholeRun) {
  const auto existing = list({bar("A5", 480), bar("B1", 480), bar("B6", 960)});
  auto fresh = list({bar("A5", 600), bar("B1", 600)});
  EXPECT_TRUE(lines::renumberclashingmarks(existing, fresh));
  // B6 does not stand in the way of A6, because the letters differ.
  EXPECT_EQ(markof(fresh[1]), "A6");
  // B1 clashes, B6 (highest 6 + 1 = 7) is taken by nobody else.
  EXPECT_EQ(markof(fresh[2]), "B7");
}

TEST_F(renumbermarks, aMarkThatCannotGrowWithinEightCharactersIsReported) {
  const auto existing = list({bar("ABCDEFG9", 480), bar("ABCDEFG1", 960)});
  auto fresh = list({bar("ABCDEFG9", 600), bar("X1", 600)});
  std::vector<std::string> unresolved;
  EXPECT_FALSE(lines::renumberclashingmarks(existing, fresh, &unresolved));
  ASSERT_EQ(unresolved.size(), 1u);
  // ABCDEFG10 would need nine characters. Cut to eight it reads ABCDEFG1, which the second
  // existing line already uses for another length, so the line is reported with that mark and the
  // call returns false. The other new line keeps X1.
  EXPECT_EQ(unresolved[0], "ABCDEFG1 on new line 1");
  EXPECT_EQ(markof(fresh[2]), "X1");
}

}  // namespace

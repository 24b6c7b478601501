// A second range over an outline that carries one already: its label and its runs' labels
// stand clear of the first range's, as the reader of the drawing sees them.
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/textoverlaps.h"

namespace {

using namespace rangetest;

TEST_F(range, aSecondRangeOverTheSameOutlineWritesNoLabelOnTheFirstsLabels) {
  entity* outline = rectangle(0, 0, 120, 60);
  draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}, {17, 2}}), outline);
  ASSERT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}, {17, 2}}), outline);
  std::size_t headers = 0;
  for (entity* e : all())
    if (e->kind == entitykind::text && e->text.rfind("Structure below:", 0) == 0) ++headers;
  EXPECT_EQ(headers, 2u);
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
}

}  // namespace

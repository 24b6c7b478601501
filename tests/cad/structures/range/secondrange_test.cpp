// A second range over an outline that carries one already: the spacing labels of its runs
// stand clear of every text of the first range, as the reader of the drawing sees them; its
// header and its pieces' mark labels keep their own places over the outline and along the
// pieces.
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/textoverlaps.h"

namespace {

using namespace rangetest;

TEST_F(range, aSecondRangeOverTheSameOutlineKeepsItsSpacingLabelsClearOfTheFirsts) {
  entity* outline = rectangle(0, 0, 120, 60);
  const store::barline line = rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}, {17, 2}});
  draw(line, outline);
  ASSERT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  draw(line, outline);
  std::vector<entity*> headers;
  for (entity* e : all())
    if (e->kind == entitykind::text && e->text.rfind("Structure below:", 0) == 0) headers.push_back(e);
  ASSERT_EQ(headers.size(), 2u);
  for (entity* h : headers) near(h->points[0], 0, 60 + cad::cadcurrenttextheight() * 0.25);
  // A run's spacing label ("@ 12\"", "7 @ 12\"") on either side of a touching pair.
  auto spacinglabel = [](const std::string& t) { return t.rfind("Structure below:", 0) != 0 && t.find("@ ") != std::string::npos; };
  std::vector<std::string> spacing;
  for (const std::string& pair : cadtest::touchingtexts(*doc)) {
    const std::size_t cut = pair.find(" / ");
    if (spacinglabel(pair.substr(0, cut)) || spacinglabel(pair.substr(cut + 3))) spacing.push_back(pair);
  }
  EXPECT_EQ(spacing, std::vector<std::string>{});
}

}  // namespace

// The colour question and the colouring or regenerating of whole callouts.
#include "cad/calloutredo/redofixture.h"
#include "cad/drawing/cadlink.h"

namespace {

using namespace redotest;

class colour : public redoroad {};

TEST_F(colour, theanswerisaskedagainuntilitlieswithinzerotoseven) {
  struct askcase {
    std::vector<std::string> answers;
    std::int32_t colour;
  };
  // An answer outside 0 to 7 costs another question: "8" is refused and "7" taken. Empty text and
  // "x" both count as 0, and " 3.4 " gives 3.
  const std::vector<askcase> cases = {
      {{"7"}, 7}, {{"8", "7"}, 7}, {{""}, 0}, {{"-1", " 3.4 "}, 3}, {{"9", "x"}, 0},
  };
  for (const askcase& c : cases) {
    SCOPED_TRACE(c.answers.front());
    for (const std::string& a : c.answers) dialogs->expectinput("Please Enter your choice below (1-7, or empty):", a);
    // Starts outside the valid range, so a call that never sets the colour fails the comparison.
    std::int32_t got = -5;
    cad::zcolorask(got, "Color the drawing objects", "Color F Field value A");
    EXPECT_EQ(got, c.colour);
    // Fails if a scripted answer is left over, which proves that the refused ones led to a second
    // question.
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
}

TEST_F(colour, themarkedcalloutstaketheircolourorareonlyregenerated) {
  release(3);
  auto add = [this](std::int32_t callno) {
    entity e;
    e.kind = entitykind::text;
    e.text = "T";
    e.points = {{0, 0, 0}};
    entity* p = &doc->add(std::move(e));
    // Call number 0 leaves the entity without a link.
    if (callno) cad::cadlinkentity(p, std::to_string(callno), -1);
    return p;
  };
  entity* text2 = add(2);
  entity* outline2 = add(0);  // the structure, reached through the record alone
  entity* text3 = add(3);
  entity* text4 = add(4);
  cad::ca.callouts.resize(5);
  cad::ca.callouts[2].handle1 = core::padright(outline2->handle, 8);
  cad::ca.callouts[4].handle1 = std::string(8, ' ');  // blank: the links alone
  // The marks are indexed by call number, so 2 and 4 are chosen and 3 is not.
  cad::zcolororjustupdatecallouts({0, 0, 1, 0, 1}, 3);
  EXPECT_EQ(text2->color, 3);
  EXPECT_EQ(outline2->color, 3);
  EXPECT_EQ(text3->color, 256);  // not marked
  EXPECT_EQ(text4->color, 3);
  // Callout 3 is marked this time, yet colour 0 leaves its text at 256 and callout 2 at 3.
  cad::zcolororjustupdatecallouts({0, 0, 1, 1, 1}, 0);  // regenerated only
  EXPECT_EQ(text2->color, 3);
  EXPECT_EQ(text3->color, 256);
}

}  // namespace

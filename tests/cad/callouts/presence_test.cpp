// Which lines say their callout is in the drawing, and the comment boxes' order on the screen.
#include "cad/callouts/calloutfixture.h"
#include "detailing/comments.h"

namespace {

using namespace callouttest;

class presence : public calloutroad {};

TEST_F(presence, onlythelinesofthecallnumberaremarked) {
  // Call 4 on lines 2 and 6; line 4 between them is call 5.
  lines({bar(1, "5", 960), bar(2, "5", 960, "", 4), bar(3, "5", 960), bar(4, "5", 960, "", 5), bar(5, "5", 960),
         bar(6, "5", 960, "", 4)});
  for (int call : {0, -4, 9}) detailing::showthiscalltobeondrawing(call);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(line(i).calloutondrawing, 0) << i;
  EXPECT_FALSE(detailing::Iscalloutondrawing(4));
  detailing::showthiscalltobeondrawing(4);
  std::vector<int> marked;
  for (int i = 1; i <= 6; ++i)
    if (line(i).calloutondrawing) marked.push_back(i);
  EXPECT_EQ(marked, (std::vector<int>{2, 6}));
  EXPECT_TRUE(detailing::Iscalloutondrawing(4));
  // Call 5's line lies between call 4's, yet its callout is not drawn.
  EXPECT_FALSE(detailing::Iscalloutondrawing(5));
  EXPECT_FALSE(detailing::Iscalloutondrawing(0));
  EXPECT_FALSE(detailing::Iscalloutondrawing(9));
}

TEST_F(presence, commentboxesorder) {
  auto& boxes = detailing::dg.txtComment;
  boxes.assign(4, detailing::commentbox{});
  boxes[1].visible = boxes[3].visible = true;
  detailing::zordertext(false);
  EXPECT_EQ(boxes[1].zorder, -1);
  EXPECT_EQ(boxes[2].zorder, 0);  // a hidden box keeps its place
  detailing::zordertext(true);
  EXPECT_EQ(boxes[3].zorder, 1);
  EXPECT_EQ(boxes[2].zorder, 0);
}

}  // namespace

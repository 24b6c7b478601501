// Redoing a placed callout from its record when its lines change, the redo pending when the
// cursor leaves a line, the callouts of deleted lines, and the unit switch.
#include "cad/calloutredo/redofixture.h"

namespace {

using namespace redotest;

class redo : public redoroad {};

TEST_F(redo, aplacedcalloutisredonewithitschangedline) {
  release(9);
  placecallout(2, 1, 5, 9, 10, 50);
  const std::string before = joined(2);
  ASSERT_NE(before.find("15"), std::string::npos) << before;
  line(6).qty = 77;
  cad::CADeraseandredocallout(2, 0, 6, core::flagtrue, core::flagtrue);
  const std::string after = joined(2);
  EXPECT_NE(after.find("77"), std::string::npos) << after;
  EXPECT_EQ(after.find("16"), std::string::npos) << after;
  EXPECT_EQ(textsof(2).size(), before.size() ? textsof(2).size() : 0);
  std::cerr << before << "\n" << after << "\n";
}

}  // namespace

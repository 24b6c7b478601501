// Turning, dragging and leaders of a callout just placed.
#include <cmath>

#include "cad/callouts/calloutfixture.h"
#include "platform/dialogs.h"

namespace {

using namespace callouttest;

// Answers input boxes in turn and keeps the default each one offered.
class answeringdialogs : public platform::dialogs {
 public:
  // Answers are used up from the front, while defaults gains one entry per input box, so its
  // length also shows how many boxes were opened.
  std::vector<std::string> answers, defaults;
  platform::msgboxresult msgbox(const std::string&, int, const std::string&) override { return platform::resok; }
  std::string inputbox(const std::string&, const std::string&, const std::string& defaulttext) override {
    defaults.push_back(defaulttext);
    if (answers.empty()) return "";
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};

class adjusting : public calloutroad {
 protected:
  // The base SetUp runs first because it turns adjusting off; each test then sets the preference
  // it needs. Both bar lines carry call number 7, the number the placed rows and any leader are
  // linked by.
  void SetUp() override {
    calloutroad::SetUp();
    lines({bar(10, "5", 960, "A1", 7), bar(4, "4", 480, "B22222", 7)});
    choices(6, 1, 2);
  }
  void detailingcallout() { place({"0", "", "10 #5 A1{{{1", "4 #4 B22222{{{2"}, {7, 7, 0}); }
};

TEST_F(adjusting, rotationisrememberedasansweredandofferednext) {
  cad::cg.cadprefline46 = -1;
  auto answering = std::make_shared<answeringdialogs>();
  answering->answers = {"-45", "400"};
  auto previous = platform::setui(answering);
  detailingcallout();
  EXPECT_DOUBLE_EQ(cad::co.lastcalloutrotation, -45);
  // An answer of -45 is stored on the text as 315 degrees in radians. The short 3.14159 matters:
  // full pi gives a result about 4.6e-6 larger, which would fail the 1e-9 tolerance.
  const double turned = 315 * 3.14159 / 180;
  EXPECT_NEAR(textof("10 #5 A1")->rotation, turned, 1e-9);
  EXPECT_NEAR(textof("4 #4 B22222")->rotation, turned, 1e-9);
  // The next callout offers the last angle; 360 or more turns nothing and is not remembered.
  newdrawing("J1-2.dxf");
  detailingcallout();
  platform::setui(previous);
  EXPECT_EQ(answering->defaults, (std::vector<std::string>{"0.0", "-45.0"}));
  EXPECT_DOUBLE_EQ(cad::co.lastcalloutrotation, -45);
  EXPECT_DOUBLE_EQ(textof("10 #5 A1")->rotation, 0);
}

// The callout starts at x = 10 and its widest text is the B22222 row. Typing 1,1 moves every text
// left by that width; typing 2,2 moves each text by its own width.
TEST_F(adjusting, typed11and22movelefttherightalignmentonlyfor22) {
  cad::cg.cadprefline42 = -1;
  struct casedata {
    double x, y;
    bool rightaligned;
  };
  for (const casedata& k : {casedata{1, 1, false}, casedata{2, 2, true}}) {
    newdrawing("J1-" + std::to_string(static_cast<int>(k.x)) + ".dxf");
    // The empty second pick is the right-click that ends the adjusting loop.
    picks->points = {platform::cad::point{k.x, k.y, 0}, std::nullopt};
    detailingcallout();
    const double wide = width("4 #4 B22222"), narrow = width("10 #5 A1");
    EXPECT_NEAR(textof("4 #4 B22222")->points[0].x, 10 - wide, 1e-9);
    // Right-aligned, every text ends where the callout began; otherwise all move alike.
    EXPECT_NEAR(textof("10 #5 A1")->points[0].x, k.rightaligned ? 10 - narrow : 10 - wide, 1e-9);
    EXPECT_TRUE(std::any_of(picks->transcript.begin(), picks->transcript.end(), [](const std::string& t) {
      return t.find("Adjust Callout - Pick a DISPLACEMENT POINT, Rt-click if done. (To Right Align/Adjust Callout, enter "
                    "1,1 or 2,2): ") != std::string::npos;
    }));
  }
  // An ordinary point moves by its distance from the reference point.
  newdrawing("J1-3.dxf");
  // The callout is placed at (10, 50) and moved to (15, 40), a shift of +5 and -10. The first bar
  // row sits 3 below the reference point, hence 40 - 3.
  picks->points = {platform::cad::point{15, 40, 0}, std::nullopt};
  detailingcallout();
  cadtest::near(textof("10 #5 A1")->points[0], 15, 40 - 3);
}

TEST_F(adjusting, leadersneedtwopoints) {
  cad::cg.cadprefline41 = -1;
  // Two picked points and then an empty pick make one leader, linked to the callout by its call
  // number.
  picks->points = {platform::cad::point{0, 0, 0}, platform::cad::point{5, 5, 0}, std::nullopt};
  detailingcallout();
  ASSERT_EQ(countkind(entitykind::leader), 1u);
  entity* leader = nullptr;
  for (entity* e : all())
    if (e->kind == entitykind::leader) leader = e;
  EXPECT_EQ(links(leader), std::vector<std::string>{"7"});
  EXPECT_DOUBLE_EQ(leader->arrowsize, 1.5);  // 0.75 x the text height
  newdrawing("J1-2.dxf");
  // A single point followed by the empty pick draws no leader. The fresh drawing keeps the first
  // leader out of the count.
  picks->points = {platform::cad::point{0, 0, 0}, std::nullopt};
  detailingcallout();
  EXPECT_EQ(countkind(entitykind::leader), 0u);
}

}  // namespace

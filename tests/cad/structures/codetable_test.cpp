// Every function code's row promises what the program holds for it: a handler for a code that
// calculates, a prompt page of its question count laid out as the row says, and for a code that
// draws a dispatch branch and (unless the user draws the outline) an outline. The walk goes over
// every slot of the table, however many there are: a new code that misses one of them fails here
// instead of doing nothing on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "cad/cadtextfixture.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "data/settingsstate.h"
#include "detailing/functiongrid/functiongrid.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/inputs/structureprompts.h"

namespace {

class codetable : public cadtest::cadprims {
 protected:
  std::vector<functions::functionhandler> savedhandlers;
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.cadproductmode = -1;
    functions::loadfunctioncodetable();
    // The built-in handlers alone: an emptied registry registers them again on first use.
    savedhandlers = functions::functionhandlers();
    functions::functionhandlers().clear();
  }
  void TearDown() override {
    functions::functionhandlers() = savedhandlers;
    cadprims::TearDown();
  }
};

TEST_F(codetable, everycodehaswhatitsrowpromises) {
  const auto& handlers = functions::functionhandlers();
  for (std::int16_t i = 1; i <= functions::lastfunctioncode; ++i) {
    const functions::codetraits& t = functions::traitsofindex(i);
    const std::string code = t.code;
    SCOPED_TRACE(code);
    ASSERT_EQ(t.index, i);
    // The row sits in the slot of the picker's entry for the code.
    std::string typed = code;
    EXPECT_EQ(functions::functioncodeindex(typed), i);
    EXPECT_EQ(&functions::traitsofcode(code), &t);

    const bool handled = static_cast<std::size_t>(i) < handlers.size() && handlers[static_cast<std::size_t>(i)];
    EXPECT_EQ(handled, t.calculates);

    int count = 0;
    std::vector<std::int16_t> types;
    std::vector<std::string> labels;
    detailing::zgridfcnsetupprompts(i, count, types, labels);
    EXPECT_EQ(count, t.questions);
    if (t.questions > 0) {
      ASSERT_EQ(labels.size(), static_cast<std::size_t>(t.questions) + 1);
      EXPECT_NE(labels[1], "");
    }
    EXPECT_EQ(functions::structurequestioncount(i) != 0, t.structureelement);
    // The grid lays the questions out as a row, or as a page of 25 rows of two or three caption
    // and answer pairs that holds them all.
    detailing::zgridfcnconfigure(i, types, labels, 0, false, true);
    EXPECT_EQ(detailing::fcg.tfzgridfcnstructure != 0, t.page);
    if (t.page) {
      EXPECT_LE(t.questions, detailing::fcg.zgridfcn.maxrows() * (detailing::fcg.zgridfcn.maxcols() / 2));
    } else {
      // A row holds one cell a question, 7.63 tenths of an inch each: the row must fit across
      // the screen, or its last questions could not be seen.
      EXPECT_EQ(detailing::fcg.zgridfcn.maxcols(), t.questions);
      EXPECT_LE(t.questions * 7.63 * 144, detailing::dg.screenwidth) << "too many questions for a row";
    }
    EXPECT_TRUE(t.page || !t.structureelement) << "a structural element's questions fill a page";
    // A typed quantity becomes the spacing and leaves the clearance off both ends.
    if (t.quantity.spacing > 0) {
      ASSERT_LT(std::max({t.quantity.spacing, t.quantity.span, t.quantity.clearance}), t.questions);
      EXPECT_NE(labels[static_cast<std::size_t>(t.quantity.spacing)].find("Spac"), std::string::npos);
      if (t.quantity.clearance > 0) {
        EXPECT_NE(labels[static_cast<std::size_t>(t.quantity.clearance)].find("Clr"), std::string::npos);
      }
    }
    if (t.drawchoice > 0) {
      ASSERT_LT(t.drawchoice, t.questions);
      EXPECT_NE(labels[static_cast<std::size_t>(t.drawchoice)], "-");
    }

    EXPECT_EQ(static_cast<bool>(cad::structurebranchof(i)), t.draws);
    EXPECT_TRUE(!functions::straightruns(t.runs) || (t.draws && t.outline)) << "runs with no outline to lie on";
    EXPECT_TRUE(t.runs != functions::runlayout::range || (t.draws && !t.outline)) << "a range lies on the user's";
    EXPECT_EQ(static_cast<bool>(cad::outlinebranchof(i)), t.outline);
    EXPECT_TRUE(t.draws || !t.outline) << "an outline with no bars to draw over it";
    EXPECT_TRUE(t.draws || !t.blinksonce) << "callouts of a structure that is never drawn";
    EXPECT_EQ(t.drawchoice > 0, t.structureelement);
  }
  // Past the last slot, and before the first, nothing is known.
  for (const std::int16_t outside : {std::int16_t{0}, static_cast<std::int16_t>(functions::lastfunctioncode + 1)}) {
    const functions::codetraits& t = functions::traitsofindex(outside);
    EXPECT_EQ(t.index, 0);
    EXPECT_FALSE(t.calculates || t.draws || t.page || t.structureelement);
    EXPECT_FALSE(cad::structurebranchof(outside) || cad::outlinebranchof(outside));
  }
}

// Each structure of straight runs is drawn as its row lays it: a rectangle of the questions its
// stretch names (the length along the chosen side and the width across it when it names none),
// the trapezoid of a varying run from its two lengths and its span. Every question answered
// with a length of its own, so an outline built from another question shows.
TEST_F(codetable, eachrunstructuresoutlineisdrawnfromitsrow) {
  settings::gs.isimperiallengths = -1;
  for (std::int16_t i = 1; i <= functions::lastfunctioncode; ++i) {
    const functions::codetraits& t = functions::traitsofindex(i);
    if (!functions::straightruns(t.runs)) continue;
    SCOPED_TRACE(t.code);
    store::barline line;
    line.code = t.code;
    line.callno = 7;
    for (int k = 1; k <= 49; ++k) line.dfinputs[static_cast<std::size_t>(k)] = 48 * (k + 1);
    const auto feet = [&](int k) { return line.dfinputs[static_cast<std::size_t>(k)] / 4.0; };
    for (const std::int16_t alongx : {std::int16_t{1}, std::int16_t{0}}) {
      platform::cad::entity* e = nullptr;
      cad::cadstructureoutline(10, 20, 0, line, e, alongx);
      ASSERT_TRUE(e);
      EXPECT_TRUE(e->visible);
      ASSERT_EQ(e->points.size(), 4u);
      std::vector<std::pair<double, double>> want;
      if (t.runs == functions::runlayout::varying) {
        using namespace functions::inputs::vary;
        want = {{10, 20}, {10, 20 + feet(length1)}, {10 + feet(span), 20 + feet(length2)}, {10 + feet(span), 20}};
      } else {
        ASSERT_TRUE(t.rectangle);
        int across = alongx ? 1 : 2, up = alongx ? 2 : 1;
        if (t.stretchaxes.horizontal != 0) across = t.stretchaxes.horizontal, up = t.stretchaxes.vertical;
        ASSERT_GT(across, 0);
        ASSERT_GT(up, 0);
        ASSERT_LE(std::max(across, up), t.questions);
        want = {{10, 20}, {10 + feet(across), 20}, {10 + feet(across), 20 + feet(up)}, {10, 20 + feet(up)}};
      }
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(e->points[k].x, want[k].first, 1e-9) << "corner " << k << ", length along x " << alongx;
        EXPECT_NEAR(e->points[k].y, want[k].second, 1e-9) << "corner " << k << ", length along x " << alongx;
      }
    }
  }
}

}  // namespace

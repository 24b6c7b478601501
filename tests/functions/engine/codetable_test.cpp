// The columns of the code table that the engine, the function grid and the stretch read instead
// of naming codes: every slot's row is walked, so a new code's row that promises a question it
// does not have, or a rule its questions do not keep, fails here.
#include <string>
#include <vector>

#include "functions/engine/functioncodes.h"
#include "functions/engine/markgenerated.h"
#include "functions/enginefixture.h"
#include "functions/inputs/params.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::bar;

class codecolumns : public functionstest::enginefixture {
 protected:
  testsupport::scripteddialogs dialogs;
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    enginefixture::TearDown();
  }
  static bool inquestions(int q, const codetraits& t) { return q >= 0 && q <= t.questions; }
  static std::vector<std::string> marks(const std::vector<store::barline>& lines) {
    std::vector<std::string> m;
    for (std::size_t i = 1; i < lines.size(); ++i) m.push_back(core::trimvariant(lines[i].mark));
    return m;
  }
  static store::barline bent(const std::string& size) {
    store::barline l = bar(4, size, 960);
    l.typ = core::padright("2", 3);
    l.dim[1] = 24;
    return l;
  }
};

TEST_F(codecolumns, everyRowsQuestionsAreItsOwn) {
  for (std::int16_t i = 0; i <= lastfunctioncode; ++i) {
    const codetraits& t = traitsofindex(i);
    SCOPED_TRACE(t.code);
    // A rectangle is stretched as one; whatever is stretched is drawn.
    EXPECT_EQ(t.rectangle, t.stretch == stretchkind::rectangle);
    EXPECT_TRUE(t.stretch == stretchkind::none || t.draws);
    EXPECT_EQ(t.stretchaxes.horizontal == 0, t.stretchaxes.vertical == 0);
    EXPECT_TRUE(t.stretchaxes.horizontal == 0 || t.rectangle);
    EXPECT_TRUE(inquestions(t.stretchaxes.horizontal, t) && inquestions(t.stretchaxes.vertical, t));
    EXPECT_TRUE(inquestions(t.layersquestion, t));
    EXPECT_TRUE(inquestions(t.secondsize, t));
    for (const std::int8_t q : t.onetwoquestions) EXPECT_TRUE(inquestions(q, t));
    for (const std::int8_t q : t.markhooks) EXPECT_TRUE(inquestions(q, t));
    // A line started from another code's line: both are structures of their own.
    if (t.initfrom > 0) {
      EXPECT_TRUE(t.structureelement);
      EXPECT_TRUE(traitsofindex(t.initfrom).structureelement);
      EXPECT_NE(t.initfrom, t.index);
    }
  }
}

// Each one-or-two question of a row takes 1 and 2, makes 0 blank and refuses anything else.
TEST_F(codecolumns, oneOrTwoQuestionsTakeOnlyOneOrTwo) {
  int cells = 0;
  for (std::int16_t i = 1; i <= lastfunctioncode; ++i) {
    const codetraits& t = traitsofindex(i);
    store::barline line;
    line.code = t.code;
    for (const std::int8_t q : t.onetwoquestions) {
      if (q == 0) continue;
      ++cells;
      SCOPED_TRACE(std::string(t.code) + " " + std::to_string(q));
      for (const auto& [typed, kept] : {std::pair{"1", "1"}, {"2", "2"}, {"0", ""}, {"3", ""}, {"A", ""}}) {
        std::string text = typed;
        checkparametercell(text, line, q, 1);
        EXPECT_EQ(text, kept) << typed;
      }
    }
  }
  EXPECT_GT(cells, 0);
}

// A code whose bars are marked only when hooked leaves a straight set unmarked; a code with the
// bars the other way of a size of their own marks them in a second pass.
TEST_F(codecolumns, markRulesFollowTheRow) {
  settings::gs.parmsline505 = 0;
  for (std::int16_t i = 1; i <= lastfunctioncode; ++i) {
    const codetraits& t = traitsofindex(i);
    if (t.markhooks[0] == 0 && t.secondsize == 0) continue;
    SCOPED_TRACE(t.code);
    auto runmarks = [&](std::initializer_list<std::pair<int, std::int32_t>> inputs) {
      std::vector<store::barline> list(1);
      list.push_back(fnline(t.code, "5", inputs));
      std::vector<store::barline> lines(1);
      lines.push_back(bent("5"));
      lines.push_back(bent("6"));
      markgeneratedlines(1, lines, list);
      return marks(lines);
    };
    if (t.markhooks[0] > 0) {
      EXPECT_EQ(runmarks({}), (std::vector<std::string>{"", ""}));
      for (const std::int8_t q : t.markhooks)
        if (q > 0) EXPECT_NE(runmarks({{q, 24}})[0], "") << "hook " << int(q);
    }
    if (t.secondsize > 0) {
      const auto m = runmarks({{t.secondsize, 6}});
      EXPECT_NE(m[0], "");
      EXPECT_NE(m[1], "") << "the bars the other way";
    }
  }
}

}  // namespace

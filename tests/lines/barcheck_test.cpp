/*
 * Runs lines::checkbarline over bar lines built in memory and checks the message boxes it shows,
 * the problem and adjusted flags it returns and the dimensions it changes. Lengths are held in
 * quarter-inches (480 is 10 feet) except where a case switches to metric lengths. Each test takes
 * its lines from bar(), bent() or a small builder, scripts the expected boxes and answers on a
 * styledialogs object, then calls check() and reads the transcript. That dialog object is the
 * installed user interface, so a case that needs an empty transcript must create a new one and
 * install it before checking. Settings and the turn-off answers outlive a single check, which some
 * tests rely on and others reset.
 */
#include "lines/barcheck.h"

#include <memory>
#include <utility>

#include "bending/lengths/linelengths.h"
#include "units/lengths.h"
#include "linesfixture.h"
#include "platform/dialogs.h"

namespace {

using linestest::bar;
using platform::resno;
using platform::resok;
using platform::resyes;

const std::string crlf = "\r\n";

// Scripted dialogs that also keep each message box's style.
class styledialogs : public platform::headless::scriptdialogs {
 public:
  // One entry per message box, in the order shown. Input boxes add nothing here, so an index in
  // this list can differ from the same box's index in the transcript.
  std::vector<int> styles;
  platform::msgboxresult msgbox(const std::string& prompt, int style,
                                const std::string& title) override {
    styles.push_back(style);
    return scriptdialogs::msgbox(prompt, style, title);
  }
};

// Indexes into barline::dim, which start at 1 for A. The order is not alphabetical after G: J is
// 8, O is 9, H is 10, K is 11 and R is 12, so these values must match the layout that the checks
// read.
enum slot : int { A = 1, B, C, D, E, F, G, J, O, H, K, R };
using dims = std::initializer_list<std::pair<int, std::int32_t>>;

// A bent line of size 4, one piece, with its tag and cut lengths solved.
store::barline bent(const std::string& typ, dims values, bool solve = true) {
  // The line starts with a tag length of 0. With solve false it stays 0, which suits dimensions
  // that are wrong on purpose, but a check that gets far enough then meets the empty tag length
  // rule.
  store::barline l = bar(1, "4", 0, typ);
  for (const auto& [s, v] : values) l.dim[s] = v;
  if (solve) {
    std::int16_t err = 0;
    // Has to come after the dimensions are stored, since the tag and cut lengths are worked out
    // from them.
    bending::computelinelengths(l, err, 0, 0, 0);
  }
  return l;
}

// The two output flags of checkbarline turned into plain bools, so a test can compare them with
// EXPECT_EQ whatever nonzero value a set flag holds.
struct outcome {
  bool problem;
  bool adjusted;
};

class barcheck : public linestest::linesfixture {
 protected:
  std::shared_ptr<styledialogs> boxes = std::make_shared<styledialogs>();
  // The dialogs that were installed before this test. A test may install further styledialogs
  // objects and ignore what setui returns, because TearDown restores from this one.
  std::shared_ptr<platform::dialogs> previous;

  void SetUp() override {
    linesfixture::SetUp();
    // The base SetUp runs first and TearDown undoes things in the opposite order, so the base
    // class finds its own dialogs installed again when it cleans up.
    previous = platform::setui(boxes);
  }
  void TearDown() override {
    platform::setui(previous);
    linesfixture::TearDown();
  }

  // The line is passed by reference because the check can write to it, for example new A and G
  // hooks or a computed O. A test that needs the original values again must check a copy. The
  // defaults are line number 3, messages on and no recheck of typed lengths.
  outcome check(store::barline& l, std::int16_t n = 3, bool show = true, bool recheck = false) {
    core::flag problem = 0, adjusted = 0;
    lines::checkbarline(l, n, show, problem, recheck, false, adjusted);
    return {problem != 0, adjusted != 0};
  }
  std::string shown() const { return boxes->transcripttext(); }
  bool saw(const std::string& text) const { return shown().find(text) != std::string::npos; }
};

// One warning box each: the line, the whole text, and whether the line counts as a problem.
struct warningcase {
  const char* name;
  store::barline line;
  // Compared as the full prompt by the test that shows the warnings, so spaces and line breaks
  // count, including the two spaces after "Warning:" in the unknown size text.
  std::string text;
  bool problem;
};

// Builds a new list on every call, so a check that changes a line in one test cannot affect
// another. The tests for shown warnings, for silent checks and for estimating mode all use it.
std::vector<warningcase> warningcases() {
  std::vector<warningcase> v;
  auto add = [&v](const char* name, store::barline l, std::string text, bool problem = true) {
    v.push_back({name, std::move(l), std::move(text), problem});
  };
  add("blank size", bar(1, "", 480), "Warning: Size is empty!");
  add("unknown size", bar(1, "ZZ9", 480),
      "Warning:  Size not found in Materials file!\r\n\r\nSize: ZZ9");
  {
    store::barline l = bar(1, "4", 0);
    l.code = "FPAD";
    l.dfinputs[7] = 2;
    l.dfinputs[20] = 0;
    // A zero clearance at index 20 matters here because index 7 is nonzero. The quiet pad case
    // leaves both unset and passes.
    l.dfinputs[21] = 12;
    l.dfinputs[22] = 12;
    add("pad with top bars and no top clearance", l,
        "Warning: FPAD clearance(s) are zero. Please check clearances!");
    l.dfinputs[20] = 12;
    // The limit is 6 inches, or 24 quarter-inches, so 25 is the smallest value that is too large.
    // Index 20 is given 12 first, otherwise the zero clearance warning would still apply.
    l.dfinputs[22] = 25;
    add("pad clearance over 6 inches", l,
        "Warning: FPAD clearance(s) seem too large. Please check clearances!");
  }
  {
    store::barline l = bar(1, "4", 480);
    // The cut length is 10 quarter-inches short of the tag length of 480. A cut length of 0 is not
    // compared, as the quiet cases show.
    l.cutlen = 470;
    add("straight cut length", l, "Straight bar line with Cutlength not equal to the Taglength!!");
  }
  add("no dimensions", bent("17", {}, false), "Warning: Bent line has no dimensions!");
  // A dimension of -4 does not count as a dimension, so the line gets the same warning as one with
  // none at all.
  add("negative dimension only", bent("17", {{B, -4}}, false),
      "Warning: Bent line has no dimensions!");
  add("one dimension", bent("17", {{C, 96}}), "Warning: Bent line has only 1 dimension!");
  add("stirrup without hooks", bent("S1", {{B, 48}, {C, 48}}),
      "Warning: Bend type S1 with both hooks equal to zero!");
  // Half of B is 96, so D at 105 is 9 quarter-inches off. The quiet cases hold the other side of
  // the limit: 104 is 8 off, exactly 2 inches, and passes.
  add("T21 D far from half of B", bent("T21", {{A, 18}, {B, 192}, {C, 96}, {D, 105}, {G, 18}}),
      "Warning: Bend type T21" + crlf + crlf + " the D dimension should be approximately half of B!");
  add("T4 hook zero", bent("T4", {{A, 18}, {B, 48}, {C, 48}, {D, 48}, {E, 48}}),
      "Warning: Bend type T4 with hook(s) equal to zero!");
  // H is 96, which equals B plus D (48 + 48).
  add("T4 H as long as B and D", bent("T4", {{A, 18}, {B, 48}, {C, 48}, {D, 48}, {E, 48}, {G, 18}, {H, 96}}, false),
      "Warning: Invalid T4 inputs!");
  add("T4 sides unequal", bent("T4", {{A, 18}, {B, 48}, {C, 44}, {D, 48}, {E, 48}, {G, 18}}, false),
      "Warning: Invalid T4 inputs!");
  add("type 11 H shorter than R", bent("11", {{C, 75}, {H, 40}, {R, 48}}, false),
      "Warning: Bend type 11" + crlf + crlf +
          " the H dimension should be at least as large as the R dimension!");
  // With R at 48 the formula gives 2 x 3.14 x 48 / 4 = 75.36, so C at 80 is refused. The case
  // above uses C at 75 so that H alone is at fault.
  add("type 11 C against R", bent("11", {{C, 80}, {H, 48}, {R, 48}}, false),
      "Warning: Bend type 11" + crlf + crlf + " the C and R dimensions are incompatible!" + crlf +
          crlf + "C should = 2 x 3.14 x R / 4");
  add("type 13 without R", bent("13", {{B, 96}, {C, 48}}, false),
      "Warning: For Types 13, 13A, 13B, 13C - both C and R must be non-zero!");
  add("T1 opposite sides", bent("T1", {{A, 18}, {B, 48}, {C, 96}, {D, 48}, {E, 90}, {G, 18}}, false),
      "Warning: Type T1, Opposite sides are not equal!");
  // Half of O is 50, so H at 49 is the first whole value below the limit.
  add("S11 H under half of O", bent("S11", {{O, 100}, {H, 49}}, false),
      "Warning: Type S11, Invalid Bend Dimensions. H can not be less than half of O!");
  add("22 without H", bent("22", {{B, 48}, {C, 48}, {D, 48}, {K, 10}}, false),
      "Warning: Type 22, Missing Bend Dimension. H and/or K is missing!");
  add("21 without K", bent("21", {{B, 48}, {D, 60}, {H, 36}}, false),
      "Warning: Type 21, Missing Bend Dimension. D or H or K is missing!");
  // The type is entered in lower case while the warning names it T7, so this also covers the
  // change to upper case.
  add("T7 without K", bent("t7", {{A, 18}, {B, 48}, {C, 48}, {D, 60}, {H, 36}, {G, 18}}, false),
      "Warning: Type T7, Missing Bend Dimension. H and/or K is missing!");
  // H is the sloping side and B a leg of the triangle. At 48 each, nothing is left for the third
  // side.
  add("14 leg as long as its diagonal", bent("14", {{B, 48}, {H, 48}, {C, 96}}, false),
      "Warning: Type 14: Bad right triangle! Please check bend dimensions!");
  add("14 diagonal without its leg", bent("14", {{B, 48}, {H, 30}, {C, 96}, {D, 48}}, false),
      "Warning: Type 14, Missing Bend Dimension. One or more of B,H,D,K is missing!");
  add("zero quantity", bar(0, "4", 480), "Warning: Quantity is empty!");
  // 60 feet is 60 x 12 x 4 = 2880, so 2881 is the first length over the limit. The quiet cases
  // hold 2880 itself.
  add("over 60 feet", bar(1, "4", 2881), "Warning: Tag length is over 60 feet!");
  return v;
}

TEST_F(barcheck, eachruleshowsitswarningandendsthecheck) {
  for (warningcase& c : warningcases()) {
    SCOPED_TRACE(c.name);
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    // The scripted warning must come, and a turn-off question after it may come without being
    // scripted, since only some rules ask one.
    boxes->expectmsgbox(c.text).allowunscripted();
    const outcome o = check(c.line);
    EXPECT_EQ(o.problem, c.problem) << shown();
    ASSERT_FALSE(boxes->transcript().empty());
    // The first box is the warning, in full, and the only one apart from a turn-off question.
    const std::string first = boxes->transcript().front();
    // The straight bar warning has two spaces before the line number and the others have one. The
    // call rfind(text, 0) == 0 tests whether the text begins with that word.
    const std::string title = c.text.rfind("Straight", 0) == 0 ? "Line  3 WARNING!" : "Line 3 WARNING!";
    EXPECT_EQ(first, "msgbox[" + title + "]: " + c.text + " -> OK") << shown();
    EXPECT_EQ(boxes->styles.front(), platform::okonly + platform::exclamation);
    EXPECT_LE(boxes->transcript().size(), 2u) << shown();
  }
}

}  // namespace

namespace {

// Lines that pass, or end the check before any rule finds something.
TEST_F(barcheck, quietlines) {
  struct quietcase {
    const char* name;
    store::barline line;
  };
  std::vector<quietcase> cases;
  {
    store::barline l = bar(1, "CHAIR", 480);
    // With this code the size is not looked up: CHAIR passes, while the unknown size ZZ9 on an
    // ordinary line gives a warning.
    l.code = "LINE";
    cases.push_back({"function line without a rebar size", l});
  }
  cases.push_back({"blank size, no tag length", bar(1, "", 0)});
  {
    store::barline l = bar(1, "4", 0);
    l.code = "FPAD";
    l.dfinputs[21] = 24;
    l.dfinputs[22] = 24;
    cases.push_back({"pad without top bars, clearances of 6 inches", l});
  }
  cases.push_back({"straight bar of exactly 60 feet", bar(1, "4", 2880)});
  {
    store::barline l = bar(1, "4", 480);
    l.cutlen = 0;
    cases.push_back({"straight bar without cut length", l});
  }
  cases.push_back({"T21 D 2 inches off half of B",
                   bent("T21", {{A, 18}, {B, 192}, {C, 96}, {D, 104}, {G, 18}})});
  cases.push_back({"type 26 without E", bent("26", {{B, 48}, {C, 96}, {D, 48}})});
  // A single dimension is accepted for this type, while type 17 with only C set is warned about.
  cases.push_back({"type 555 with one dimension", bent("555", {{A, 96}})});
  {
    store::barline l = bent("10", {{A, 24}, {C, 96}});
    // A zero quantity would normally give a warning and count as a problem. Its absence proves
    // that the check returned before reaching that rule. The next two cases use the same trick.
    l.qty = 0;
    cases.push_back({"type 10 ends the check before the quantity", l});
  }
  {
    store::barline l = bent("22", {{B, 48}, {C, 48}, {D, 48}, {H, 10}});
    l.qty = 0;
    cases.push_back({"type 22 ends the check before the quantity", l});
  }
  {
    // J is 16 quarter-inches, the standard 4 inches for this size, so no hook increase is offered.
    store::barline l = bent("1", {{A, 24}, {B, 480}, {G, 24}, {J, 16}});
    l.qty = 0;
    cases.push_back({"standard J hook ends the check before the quantity", l});
  }
  // The cases share one dialog object because each must leave the transcript empty. A box from one
  // case would therefore fail the later ones too.
  for (quietcase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(check(c.line).problem) << shown();
    EXPECT_TRUE(boxes->transcript().empty()) << shown();
  }
}

TEST_F(barcheck, everywrongletterisnamedbeforethecheckends) {
  // Type 17 uses B, C and D, so A, E and K are the wrong letters and each gets its own box.
  store::barline l = bent("17", {{A, 10}, {B, 48}, {C, 96}, {D, 48}, {E, 5}, {K, 7}});
  l.typ = "17 ";
  // The quantity warning would be a fourth box. The count of three below shows that the check goes
  // through all the letters and then stops.
  l.qty = 0;
  boxes->expectmsgbox("Warning: Bend dimension letter A is not appropriate for bend type 17 ")
      .expectmsgbox("letter E is not")
      .expectmsgbox("letter K is not");
  EXPECT_TRUE(check(l).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 3u) << shown();

  // The spiral's D is its turn count, not a wrong letter.
  store::barline spiral = bent("T99", {{A, 480}, {B, 96}, {C, 24}, {D, 4}}, false);
  spiral.taglen = 480;
  // This line may bring up other warnings. Only the absence of one about the letter D matters
  // here.
  boxes->allowunscripted();
  check(spiral);
  EXPECT_FALSE(saw("letter D")) << shown();
}

TEST_F(barcheck, turnoffquestionssilencetheirwarningforthisrun) {
  // Zero quantity: Yes turns the message off, the line still counts.
  store::barline none = bar(0, "4", 480);
  // The dialogs object is shared by the whole test, so the transcript counts below add up: 2 boxes
  // after the quantity part, 6 after the tag length part and 8 after the hook part.
  boxes->expectmsgbox("Warning: Quantity is empty!")
      .expectmsgbox("For the duration of this TRILK 97 session (until you exit TRILK 97):" + crlf +
                        crlf + "Do you want to Turn OFF checking of lines with Zero Quantity?",
                    resyes);
  EXPECT_TRUE(check(none).problem);
  EXPECT_TRUE(saw("msgbox[Quantity is Zero]")) << shown();
  // The second button, No, is the default, so pressing Enter leaves the checking on.
  EXPECT_EQ(boxes->styles.back(), platform::yesno + platform::question + platform::defaultbutton2);
  EXPECT_TRUE(check(none).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 2u) << shown();

  // Empty tag length: No keeps asking, Yes sets the setting the scan also uses.
  store::barline empty = bar(1, "4", 0);
  boxes->expectmsgbox("Warning: Tag Length is empty!")
      .expectmsgbox("Turn OFF checking of lines with zero Tag Length?", resno)
      .expectmsgbox("Warning: Tag Length is empty!")
      .expectmsgbox("Turn OFF checking of lines with zero Tag Length?", resyes);
  EXPECT_TRUE(check(empty).problem);
  EXPECT_TRUE(check(empty).problem);
  // The third check of the same line adds no box but still reports the problem: the setting hides
  // the message and not the result.
  EXPECT_NE(settings::gs.parmsline606, 0);
  EXPECT_TRUE(check(empty).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 6u) << shown();
  EXPECT_TRUE(saw("msgbox[Tag Length is Zero]")) << shown();

  // Short hooks name the product; in the drawing product it is TrilkCAD.
  settings::gs.cadproductmode = -1;
  // A is 10 quarter-inches and too short, while G at 32 is long enough, so only A is named. The
  // line is solved by bent(), which keeps the empty tag length rule out of the way.
  store::barline hook = bent("2", {{A, 10}, {B, 96}, {G, 32}});
  boxes->expectmsgbox("Warning: Type 2, Hook Dimension A is" + crlf +
                      "less than the standard hook length!")
      .expectmsgbox("For the duration of this TrilkCAD session (until you exit TrilkCAD):" + crlf +
                        crlf + "Do you want to Turn OFF checking of lines with a Short Hook Length?",
                    resyes);
  EXPECT_FALSE(check(hook).problem);
  EXPECT_TRUE(saw("msgbox[Short Hook Length]")) << shown();
  EXPECT_NE(settings::gs.parmsline617, 0);
  EXPECT_FALSE(check(hook).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 8u) << shown();
}

TEST_F(barcheck, hookwarningsareneveraproblem) {
  struct hookcase {
    const char* name;
    store::barline line;
    std::string text;
  };
  const std::vector<hookcase> cases = {
      {"tie with one hook", bent("T1", {{B, 48}, {C, 96}, {D, 48}, {E, 96}, {G, 20}}),
       "Warning: Type T1, Missing Hook Dimension. A or G is missing!"},
      {"tie with both hooks short", bent("t1", {{A, 10}, {B, 48}, {C, 96}, {D, 48}, {E, 96}, {G, 10}}),
       "Warning: Type T1, Hook Dimensions A and G are" + crlf + "less than the standard hook length!"},
      {"second hook short", bent("2", {{A, 32}, {B, 96}, {G, 20}}),
       "Warning: Type 2, Hook Dimension G is" + crlf + "less than the standard hook length!"},
  };
  for (const hookcase& c : cases) {
    SCOPED_TRACE(c.name);
    store::barline l = c.line;
    // Answering No keeps the short hook warning on, so the next case in the loop can still show
    // it.
    boxes->expectmsgbox(c.text).expectmsgbox("Short Hook Length?", resno);
    EXPECT_FALSE(check(l).problem) << shown();
    EXPECT_TRUE(boxes->done()) << shown();
    // Not shown without messages.
    const std::size_t seen = boxes->transcript().size();
    // A new copy goes through the check a second time with messages off, and the transcript must
    // not grow.
    l = c.line;
    core::flag problem = 0, adjusted = 0;
    lines::checkbarline(l, 3, false, problem, false, false, adjusted);
    EXPECT_EQ(boxes->transcript().size(), seen) << shown();
  }
}

TEST_F(barcheck, missingbenddimensionisshownevenwithoutmessages) {
  settings::gs.parmsline79 = -1;  // the missing-dimension check on
  store::barline l = bent("2", {{A, 32}, {G, 32}});
  // The title of this box takes its number from the line itself. The number 3 passed to check()
  // does not appear in it, which is why the two differ here.
  l.line = 5;
  for (bool show : {true, false}) {
    boxes->expectmsgbox("There is a MISSING BEND DIMENSION in this bent bar line!");
    EXPECT_FALSE(check(l, 3, show).problem) << shown();
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_TRUE(saw("msgbox[Bent Bar Entry - Line #  5     Bend Type=2]")) << shown();
    EXPECT_EQ(boxes->styles.back(), platform::okonly + platform::critical);
  }
}

}  // namespace

namespace {

// Type 1, size 4: a J of 6 inches against the standard 4, so each hook should grow by 13
// quarter-inches (2 inches x 1.57, rounded) from 6 inches.
store::barline longjhook() { return bent("1", {{A, 24}, {B, 480}, {G, 24}, {J, 24}}); }

TEST_F(barcheck, jhookoffer) {
  store::barline l = longjhook();
  boxes->expectinput("Line 3 WARNING!" + crlf + crlf + crlf +
                         "The J hook height is longer than standard. Therefore:" + crlf + crlf +
                         "The A hook should be increased by " +
                         core::trimvariant(core::formatlengthorinches(13)) + " to " +
                         core::formatlengthorinches(37) + crlf + crlf +
                         "The G hook should be increased by ",
                     "1");
  // Answer 1 applies the offered increase to both hooks and sets the adjusted flag. The line is
  // not counted as a problem.
  const outcome o = check(l);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_TRUE(saw("1 = Increase hook length for the: A hook and G hook " + crlf + crlf +
                  "2 = Take no action. I'll handle this myself." + crlf + crlf +
                  "3 = No action AND Quit showing this message." + crlf + crlf +
                  "Enter the hook length you want below," + crlf + "<OR>" + crlf +
                  "Enter your choice 1-3 below." + crlf + crlf + " -> \"1\""))
      << shown();
  EXPECT_TRUE(saw("inputbox[Increase Hook length choice.]")) << shown();
  EXPECT_TRUE(o.adjusted);
  EXPECT_FALSE(o.problem);
  EXPECT_EQ(l.dim[A], 37);
  EXPECT_EQ(l.dim[G], 37);
}

TEST_F(barcheck, jhookanswers) {
  struct answercase {
    const char* name;
    std::vector<std::string> answers;  // the box comes again after each but the last
    std::int32_t hooks;                // A and G afterwards
    bool metric;
    // The hook length before the check. The adjusted flag is expected just when the hooks end up
    // different, so the metric case has to give its own starting value of 30.
    std::int32_t before = 24;
  };
  const std::vector<answercase> cases = {
      {"no action", {"2"}, 24, false},
      {"inches", {"8\""}, 32, false},
      {"inches in metric lengths too", {"8\""}, 32, true, 30},
      {"a length", {"0-09"}, 36, false},
      {"shorter than the hooks, an empty answer, a stray choice", {"5\"", "", "7", "2"}, 24, false},
  };
  for (const answercase& c : cases) {
    SCOPED_TRACE(c.name);
    // The resets come before metriclengths(), since they would otherwise undo it. They keep the
    // metric mode of one case from reaching the next.
    settings::resetsettings();
    lines::resetlines();
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    if (c.metric) metriclengths();
    // In millimetres: hooks of 30 against a J of 300.
    store::barline l = c.metric ? bent("1", {{A, 30}, {B, 3000}, {G, 30}, {J, 300}}) : longjhook();
    for (const auto& a : c.answers) boxes->expectinput("The J hook height is longer", a);
    const outcome o = check(l, 3, false);  // the box is shown even without messages
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_EQ(l.dim[A], c.hooks);
    EXPECT_EQ(l.dim[G], c.hooks);
    EXPECT_EQ(o.adjusted, c.hooks != c.before);
  }
}

TEST_F(barcheck, jhookchoicethreesilencestheoffer) {
  store::barline l = longjhook();
  boxes->expectinput("The J hook height", "3");
  check(l);
  // With no offer and no quantity warning on the second check, the transcript stays at one box.
  // Choice 3 silences the offer, but a long J still ends the check there.
  l.qty = 0;  // the step still ends the check
  const outcome o = check(l);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 1u) << shown();
  EXPECT_FALSE(o.problem);
}

TEST_F(barcheck, onlyagoodhooknamesthehookthatneedsit) {
  // The needed length is 37, as for longjhook(). G at 40 already exceeds it, so only A is named
  // and changed.
  store::barline l = bent("1", {{A, 24}, {B, 480}, {G, 40}, {J, 24}});
  boxes->expectinput("The A hook should be increased by", "1");
  check(l);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_FALSE(saw("The G hook should")) << shown();
  // The line break right after "A hook" rules out a following "and G hook".
  EXPECT_TRUE(saw("1 = Increase hook length for the: A hook" + crlf)) << shown();
  EXPECT_EQ(l.dim[A], 37);
  EXPECT_EQ(l.dim[G], 40);
}

// Tag and cut lengths against the solved ones, 2 inches either way allowed.
TEST_F(barcheck, typedlengthsarecheckedagainstthegeometry) {
  const store::barline solved = bent("17", {{B, 48}, {C, 96}, {D, 48}});
  ASSERT_GT(solved.taglen, 0);
  struct lengthcase {
    // Offsets in quarter-inches added to the solved lengths. 2 inches is 8, so 8 passes and 9
    // fails in either direction.
    std::int32_t tagoff, cutoff;
    // The lengths are compared when recheck is set or the tag length is marked as entered. With
    // neither, an offset of 9 goes unnoticed. In the drawing product a cut length that is 9 off
    // gives no warning.
    bool recheck, entered, cadproduct;
    const char* text;  // nullptr: no box
  };
  const std::vector<lengthcase> cases = {
      {9, 0, true, false, false, "Warning: Tag Length appears to be in error. Please check!"},
      {8, 8, true, false, false, nullptr},
      {-9, 0, false, true, false, "Warning: Tag Length appears to be in error. Please check!"},
      {9, 0, false, false, false, nullptr},
      {0, 9, true, false, false, "Warning: Cut Length appears to be in error. Please check!"},
      {9, -9, true, false, false,
       "Warning: Tag Length and Cut Length appear to be in error. Please check!"},
      {0, 9, true, false, true, nullptr},
  };
  for (const lengthcase& c : cases) {
    SCOPED_TRACE(std::to_string(c.tagoff) + "/" + std::to_string(c.cutoff));
    settings::gs.cadproductmode = c.cadproduct ? -1 : 0;
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    store::barline l = solved;
    l.taglen += c.tagoff;
    l.cutlen += c.cutoff;
    l.taglenentered = c.entered ? -1 : 0;
    if (c.text) boxes->expectmsgbox(c.text);
    EXPECT_EQ(check(l, 3, true, c.recheck).problem, c.text != nullptr);
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_EQ(boxes->transcript().size(), c.text ? 1u : 0u) << shown();
    // The check reports a wrong tag length but leaves the typed value as it was.
    EXPECT_EQ(l.taglen, solved.taglen + c.tagoff);
  }
}

TEST_F(barcheck, taglengthlimits) {
  struct limitcase {
    // The limit in feet. A positive value wins over the 40-foot setting: 2000 is over 40 feet
    // (1920) but passes with 50 (2400). Zero falls back to 40 feet if that setting is on and
    // otherwise to 60, and -1 lets even 4000 pass.
    double feet;
    bool forty;
    std::int32_t taglen;
    const char* text;
  };
  const std::vector<limitcase> cases = {
      {50, false, 2640, "Warning: Tag length is over 50 feet!"},
      {50, false, 2400, nullptr},
      {50, true, 2000, nullptr},
      {0, true, 1921, "Warning: Tag length is over 40 feet!"},
      {0, true, 1920, nullptr},
      {-1, false, 4000, nullptr},
      {0, false, 2881, "Warning: Tag length is over 60 feet!"},
  };
  for (const limitcase& c : cases) {
    SCOPED_TRACE(c.taglen);
    settings::gs.taglengthwarning = c.feet;
    settings::gs.parmsline156 = c.forty ? -1 : 0;
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    store::barline l = bar(1, "4", c.taglen);
    if (c.text) boxes->expectmsgbox(c.text);
    EXPECT_EQ(check(l).problem, c.text != nullptr);
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_EQ(boxes->transcript().size(), c.text ? 1u : 0u) << shown();
  }
  // Metric lengths are measured in quarter-inches: 18300 mm is just over 60 feet.
  settings::gs.taglengthwarning = 0;
  settings::gs.parmsline156 = 0;
  // 18300 mm / 25.4 x 4 is about 2881.9 quarter-inches, just over the limit of 2880. The 18280
  // used further down gives about 2878.7 and passes.
  metriclengths();
  boxes = std::make_shared<styledialogs>();
  platform::setui(boxes);
  store::barline metric = bar(1, "4", 18300);
  boxes->expectmsgbox("over 60 feet!");
  EXPECT_TRUE(check(metric).problem);
  metric.taglen = 18280;
  EXPECT_FALSE(check(metric).problem);
  EXPECT_TRUE(boxes->done()) << shown();
}

}  // namespace

namespace {

// A galloping type 3A bar: cranks C, D, E with the offset K, pitch J and overall O, without
// tag length (it cannot be computed from these).
store::barline galloping(std::int32_t r) {
  return bent("3A", {{B, 48}, {C, 60}, {D, 40}, {E, 64}, {J, 72}, {O, 500}, {K, 48}, {R, r}},
              false);
}

TEST_F(barcheck, gallopingpartialcrankclearstheemptytagproblem) {
  store::barline l = galloping(96);
  // R is 96, which is 2-0 in feet and inches and marks a partial last crank. The empty tag length
  // is still announced, but it no longer counts as a problem.
  l.dim[J] = 0;  // no C legs offer
  boxes->expectmsgbox("Warning: Tag Length is empty!")
      .expectmsgbox("zero Tag Length?", resno);
  EXPECT_FALSE(check(l).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 2u) << shown();
  // Silently too, as the whole-list scan asks.
  EXPECT_FALSE(check(l, 3, false).problem);
  // A wrong R keeps it a problem, and so do a spiral's turns that disagree.
  store::barline wrongr = galloping(100);
  EXPECT_TRUE(check(wrongr, 3, false).problem);
  store::barline spiral = bent("SP", {{A, 480}, {B, 96}, {C, 24}, {D, 4}}, false);
  EXPECT_TRUE(check(spiral, 3, false).problem);
}

TEST_F(barcheck, gallopingcrankrules) {
  // Without this the zero tag length of these lines would add its own boxes, and the count of one
  // box per case would fail.
  settings::gs.parmsline606 = -1;  // empty tag lengths not shown
  struct crankcase {
    const char* name;
    store::barline line;
    bool metric;
    std::string text;
  };
  store::barline fg = galloping(96);
  fg.dim[F] = 10;
  store::barline s4c = bent("S4C", {{B, 48}, {D, 40}, {E, 64}, {J, 72}, {R, 50}}, false);
  // The same number that marks a partial crank in quarter-inches is just a wrong R in millimetres.
  store::barline metric = galloping(96);  // 96 mm is no partial crank
  const std::vector<crankcase> cases = {
      {"wrong R", galloping(100), false,
       "Warning: Galloping Type 3A, the R value is not correct!" + crlf + crlf + crlf + crlf +
           "For a Partial last crank (ends with D), enter 2-0 for R"},
      {"S4C ends with E", s4c, false,
       "Warning: Galloping Type S4C, the R value is not correct!" + crlf + crlf + crlf + crlf +
           "For a Partial last crank (ends with E), enter 2-0 for R"},
      {"metric R", metric, true,
       "Warning: Galloping Type 3A, the R value is not correct!" + crlf + crlf + crlf + crlf +
           "For a Partial last crank (ends with D), enter 2 for R"},
      {"F with a partial crank", fg, false,
       "Warning: Galloping Type 3A, For a Partial last crank (ends with D)," + crlf +
           "these dimensions must be zero: F,G"},
  };
  for (const crankcase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are written for every case, as a pair of opposites, because the settings carry
    // over from one case to the next.
    settings::gs.isimperiallengths = c.metric ? 0 : -1;
    settings::gs.ismetriclengths = c.metric ? -1 : 0;
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    store::barline l = c.line;
    boxes->expectmsgbox(c.text);
    EXPECT_TRUE(check(l).problem);
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_EQ(boxes->transcript().size(), 1u) << shown();
  }
}

TEST_F(barcheck, clegscomputeo) {
  settings::gs.parmsline606 = -1;
  // O - B - F - K - D - K is 500 - 48 - 0 - 48 - 40 - 48 = 316, which J at 72 does not divide
  // evenly, so the number of C legs is asked for.
  store::barline l = galloping(0);
  boxes->expectinput("Warning: Type 3A, Inconsistent bend dimensions - Tag Length can Not be "
                     "Computed!" + crlf + crlf + crlf +
                     "For types 3A, 3B, 3C, 3F, and 15, (O-B-F-K-D-K) MUST be EVENLY Divisible by J",
                     "2")
      .expectmsgbox("The total number of C legs must be an EVEN number, and at least 4" + crlf +
                    crlf + "Please try again")
      .expectinput("For automatic computation of O, Enter the total number of C legs below", "4");
  const outcome o = check(l);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_TRUE(saw("inputbox[Line 3 Type 3A WARNING!]")) << shown();
  EXPECT_TRUE(saw("For a Partial last crank (ends with D), enter 2-0 for R" + crlf + crlf + crlf +
                  "For automatic computation of O"))
      << shown();
  EXPECT_TRUE(saw("msgbox[]: The total number")) << shown();
  // Only message boxes are recorded in styles, so the first entry belongs to the leg count message
  // even though an input box came before it.
  EXPECT_EQ(boxes->styles.front(), 80);
  // Computing O sets the adjusted flag, yet the line still counts as a problem for this check.
  EXPECT_TRUE(o.problem);
  EXPECT_TRUE(o.adjusted);
  // One crank pair: (D + E + 2K) + B + D + F + 2K.
  EXPECT_EQ(l.dim[O], 200 + 48 + 40 + 96);
}

TEST_F(barcheck, clegsanswersbytype) {
  settings::gs.parmsline606 = -1;
  struct legcase {
    const char* name;
    const char* type;
    std::int32_t r;
    const char* answer;
    std::int32_t o;  // 0: unchanged
  };
  // D 40, E 64, B 48, F 0, K 48.
  const std::vector<legcase> cases = {
      {"3D rounds 3 up", "3D", 0, "3", 200 + 48 + 48},
      {"partial crank rounds 5 up and drops K", "3A", 96, "5", 2 * 200 + 48 + 40 + 96 - 48},
      {"a cancelled answer leaves O", "3A", 0, "", 0},
      {"half legs are dropped", "3A", 0, "4.9", 200 + 48 + 40 + 96},
  };
  for (const legcase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    store::barline l = galloping(c.r);
    l.typ = c.type;
    boxes->expectinput("C legs below", c.answer);
    const outcome o = check(l);
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_TRUE(o.problem);
    EXPECT_EQ(o.adjusted, c.o != 0);
    EXPECT_EQ(l.dim[O], c.o != 0 ? c.o : 500);
    // The type is turned into a std::string because comparing the const char* directly would
    // compare addresses.
    if (std::string(c.type) == "3D") {
      EXPECT_FALSE(saw("For a Partial last crank")) << shown();
    }
  }
  // Without messages the line is a problem and nothing is asked.
  boxes = std::make_shared<styledialogs>();
  platform::setui(boxes);
  store::barline l = galloping(0);
  EXPECT_TRUE(check(l, 3, false).problem);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
}

}  // namespace

namespace {

// Type 21's triangle: diagonal D of 15 inches over legs H and K of 9 and 12 inches.
TEST_F(barcheck, righttriangles) {
  struct trianglecase {
    const char* name;
    std::int32_t d, h, k;
    bool fails;
  };
  const std::vector<trianglecase> cases = {
      {"entered leg 2 quarters long", 60, 38, 48, false},
      {"entered leg 6 quarters long", 60, 42, 48, true},
      {"legs swapped", 60, 48, 38, false},
      {"leg as long as the diagonal", 60, 60, 48, true},
  };
  for (const trianglecase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes = std::make_shared<styledialogs>();
    platform::setui(boxes);
    store::barline l = bent("21", {{B, 48}, {D, c.d}, {H, c.h}, {K, c.k}}, false);
    // A nonzero tag length keeps the empty tag length warning away. The value need not fit the
    // shape, since recheck is off and the length is not marked as entered.
    l.taglen = 480;
    if (c.fails) boxes->expectmsgbox("Warning: Bad right triangle! Please check these dimensions: DHK");
    EXPECT_EQ(check(l).problem, c.fails);
    EXPECT_TRUE(boxes->done()) << shown();
    EXPECT_EQ(boxes->transcript().size(), c.fails ? 1u : 0u) << shown();
  }
  // Setup line 311 silences the warning, not the problem.
  settings::gs.parmsline311 = -1;
  boxes = std::make_shared<styledialogs>();
  platform::setui(boxes);
  // The tag length is 0 here and messages are on, so the empty transcript also shows that the
  // check stops at the bad triangle, before the empty tag length rule.
  store::barline l = bent("21", {{B, 48}, {D, 60}, {H, 42}, {K, 48}}, false);
  EXPECT_TRUE(check(l).problem);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
}

TEST_F(barcheck, badspiral) {
  // A 10-foot spiral at a 6-inch pitch needs about 23 turns, not 4.
  store::barline l = bent("SP", {{A, 480}, {B, 96}, {C, 24}, {D, 4}}, false);
  l.taglen = 480;
  boxes->expectmsgbox("Warning: Bad Spiral line. Please check dimensions!")
      .expectmsgbox("For the duration of this TRILK 97 session (until you exit TRILK 97):" + crlf +
                        crlf + "Do you want to Turn OFF checking of Spiral Turns ?",
                    resno)
      .expectmsgbox("Warning: Bad Spiral line.");  // asked once per run
  EXPECT_TRUE(check(l).problem);
  EXPECT_TRUE(saw("msgbox[Spiral Turns ?]")) << shown();
  EXPECT_TRUE(check(l).problem);
  EXPECT_TRUE(boxes->done()) << shown();
  EXPECT_EQ(boxes->transcript().size(), 3u) << shown();
  EXPECT_TRUE(check(l, 3, false).problem);
  EXPECT_EQ(boxes->transcript().size(), 3u) << shown();
}

// A pier's spiral wound at 3 inches over its bottom and top 3 feet and at 6 between has no one
// pitch: its 55 turns are the zones' own, and the line is not called bad.
TEST_F(barcheck, aspiralwoundinzoneshasnopitchtocheckitsturnsagainst) {
  // C, the pitch, is 0, so there is nothing to work out an expected number of turns from.
  store::barline l = bent("T99", {{A, 912}, {B, 96}, {C, 0}, {D, 55 * 48}}, false);
  // This is 340 feet, far over the usual 60-foot limit, and still no box is expected for this
  // spiral.
  l.taglen = 16320;
  EXPECT_FALSE(check(l).problem);
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
}

TEST_F(barcheck, withoutmessageseveryproblemstillcounts) {
  std::vector<warningcase> cases = warningcases();
  for (warningcase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case must give the same problem result as with messages on. Code that scans a list
    // silently depends on this.
    EXPECT_EQ(check(c.line, 3, false).problem, c.problem);
  }
  EXPECT_TRUE(boxes->transcript().empty()) << shown();
}

TEST_F(barcheck, estimatinglistsgetthesizecheckalone) {
  settings::gs.isestimatingmode = -1;
  store::barline blank = bar(1, "", 480);
  boxes->expectmsgbox("Warning: Size is empty!");
  EXPECT_TRUE(check(blank).problem);
  for (warningcase& c : warningcases()) {
    // The size rules still apply in estimating mode, so the blank and unknown sizes are left out.
    // The remaining lines must pass, even with recheck on.
    if (core::isblanktext(c.line.szgr) != 0 || c.text.find("Size not found") != std::string::npos)
      continue;
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(check(c.line, 3, true, true).problem);
  }
  EXPECT_TRUE(boxes->done()) << shown();
  // The one box is the blank size warning from the start of the test, so none of the lines in the
  // loop showed anything.
  EXPECT_EQ(boxes->transcript().size(), 1u) << shown();
}

}  // namespace

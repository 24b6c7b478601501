/*
 * Checks how shorthand for a bar length, such as a hook code, a multiple of the bar diameter,
 * inches or a lap code, becomes a formatted length, and how the formula dialog handles what is
 * entered. Expected texts come from core::formatlength, fed with quarter inches under imperial
 * lengths and millimetres under metric ones. Tests change global settings and the replaceable
 * functions in bending::shorthandhooks, so the fixture resets the globals before and after each
 * test. Dialog tests queue their answers before making the call that uses them up.
 */
#include "bending/lengths/hookshorthand.h"

#include <gtest/gtest.h>

#include "bending/types/hooklengths.h"
#include "bending/types/state.h"
#include "units/lengths.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

class hookshorthandtest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    testsupport::resetglobals();
  }
  static store::barline line(const std::string& type, const std::string& size) {
    store::barline l;
    l.typ = type;
    l.szgr = size;
    return l;
  }
};

TEST_F(hookshorthandtest, hooks) {
  const auto s3 = line("S3", "5");
  const std::string stirrup = core::formatlength(bending::hooklength(1, "S4", 5, false));
  const std::string plain = core::formatlength(bending::hooklength(1, "2", 5, false));
  // If both hooks formatted alike, the checks below could not tell which one the bar type had
  // selected.
  ASSERT_NE(stirrup, plain);
  EXPECT_EQ(bending::lengthshorthand("S90", s3, 0), stirrup);
  EXPECT_EQ(bending::lengthshorthand("/90", s3, 0), stirrup);
  EXPECT_EQ(bending::lengthshorthand("s90", line("17", "5"), 0), plain);
  EXPECT_EQ(bending::lengthshorthand("S90", line("", "5"), 0), plain);
  EXPECT_EQ(bending::lengthshorthand("/135", s3, 0), bending::lengthshorthand("S135", s3, 0));
  EXPECT_EQ(bending::lengthshorthand("S135", s3, 0),
            core::formatlength(bending::hooklength(1, "S1", 5, true)));
  EXPECT_EQ(bending::lengthshorthand("S180", s3, 0),
            core::formatlength(bending::hooklength(1, "1", 5, false)));
  // An angle without a hook rule comes back as typed, not as an empty or zero length.
  EXPECT_EQ(bending::lengthshorthand("S45", s3, 0), "S45");
  settings::gs.isestimatingmode = -1;  // (lengths are written wider there)
  // The expected text is formatted again here because plain was written before the mode changed.
  // An S3 bar now gets the hook of type 2, not the stirrup hook.
  EXPECT_EQ(bending::lengthshorthand("S90", s3, 0),
            core::formatlength(bending::hooklength(1, "2", 5, false)));
}

TEST_F(hookshorthandtest, diametersandinches) {
  EXPECT_EQ(bending::lengthshorthand("4D", line("", "8"), 0), core::formatlength(16));
  // 1.5 diameters of a #5 bar are 1.5 * 5/8 = 0.9375 inch, or 3.75 quarter inches, which rounds to
  // 4.
  EXPECT_EQ(bending::lengthshorthand("1.5D", line("", "5"), 0), core::formatlength(4));
  EXPECT_EQ(bending::lengthshorthand("-18I", line("", "5"), 0), core::formatlength(72));
  EXPECT_EQ(bending::lengthshorthand("12D", line("", ""), 0), "12D");  // no bar size
  // Both unit flags have to change together. Metric lengths leave the inch code as typed, while
  // multiples of the diameter still work: 2 * 16 mm = 32 for a #5 bar.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  EXPECT_EQ(bending::lengthshorthand("-18I", line("", "5"), 0), "-18I");
  EXPECT_EQ(bending::lengthshorthand("2D", line("", "5"), 0), core::formatlength(32));
}

TEST_F(hookshorthandtest, lapcodesonlywhenasked) {
  std::string seen;
  core::flag epoxy = 0;
  bending::shorthandhooks.islapcode = [](const std::string& t) { return t == "L1"; };
  bending::shorthandhooks.laplengthfromcode = [&](const std::string& code, const store::barline&,
                                                  std::int16_t size, core::flag ep) {
    seen = code + "/" + std::to_string(size);
    epoxy = ep;
    return 480;
  };
  auto l = line("", "6");
  l.ep = "EP";
  // With 0 as the last argument the code stays as typed, even though islapcode accepts it.
  EXPECT_EQ(bending::lengthshorthand("L1", l, 0), "L1");
  EXPECT_EQ(bending::lengthshorthand("L1", l, -1), core::formatlength(480));
  EXPECT_EQ(seen, "L1/6");
  EXPECT_TRUE(epoxy);
}

TEST_F(hookshorthandtest, formulaentry) {
  testsupport::scripteddialogs dialogs;
  std::vector<std::string> formulas;
  bending::shorthandhooks.macrocalltext = [&](const std::string& f, std::int32_t n,
                                              const std::string&) {
    formulas.push_back(f + "#" + std::to_string(n));
    // 23-6 plus 2-4 is 25 feet 10 inches, or 310 inches, hence 1240 quarter inches. The 0 returned
    // for other text makes the dialog ask again.
    return f == "23-6+2-4" ? 1240 : 0;
  };
  dialogs->expectinput("Enter Length Formula", "[1-0]-[2-0]")
      .expectinput("Enter Formula Below:", " 23-6+2-4 ");
  EXPECT_EQ(bending::lengthformulaentry("old", line("", "5")),
            core::ucase(core::trimvariant(core::formatlength(1240))));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(formulas, (std::vector<std::string>{"[1-0]-[2-0]#1", "23-6+2-4#1"}));
}

TEST_F(hookshorthandtest, formulaentrywithoutbarsize) {
  testsupport::scripteddialogs dialogs;
  // Nonzero for whatever text is entered, so a formula computed despite the missing bar size would
  // show up as a length instead of "keep".
  bending::shorthandhooks.macrocalltext = [](const std::string& f, std::int32_t,
                                             const std::string&) { return f.empty() ? 0 : 96; };
  dialogs->expectinput("IMPERIAL", "S90+[2-0]")
      .expectmsgbox("bar size unknown, can not compute: \r\n\r\nS90+[2-0]")
      .expectinput("IMPERIAL", "");
  EXPECT_EQ(bending::lengthformulaentry("keep", line("", "")), "keep");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(hookshorthandtest, prompt) {
  settings::gs.parmsline158 = -1;
  const std::string p = bending::lengthformulaprompt();
  // Searching backwards from position 0 can match only at the very start, so this pins the opening
  // of the prompt.
  EXPECT_EQ(p.rfind("Enter Length Formula\r\n\r\nIMPERIAL: ALL lengths must be entered as IMPERIAL\r\n\r\n", 0), 0u);
  EXPECT_NE(p.find("line 158 is Y, so 2.5 means 2-6\r\n\r\nexamples follow:"), std::string::npos);
  EXPECT_NE(p.find(std::string(40, '_') + "\r\n\r\nEnter Formula Below:\r\nexample: 23-6+2-4\r\n"),
            std::string::npos);
  // parmsline158 stays on, which shows that the metric prompt drops its note regardless of that
  // setting.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  const std::string m = bending::lengthformulaprompt();
  EXPECT_EQ(m.find("line 158"), std::string::npos);
  EXPECT_NE(m.find("NEED brackets: S90+1.33X[5600]+50D\r\n\r\n_"), std::string::npos);
}

}  // namespace

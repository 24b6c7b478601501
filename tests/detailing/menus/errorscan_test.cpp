// The misc menu's "Scan for Errors/Adjustments" over lists a detailer leaves half typed: a line
// that carries a bar's fields without a size the materials file knows is reported before the
// scan says it is done; mesh, note and comment lines pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detailing/leavingfixture.h"
#include "detailing/menus/menus.h"

namespace {

using leavingtest::bar;
using leavingtest::feet;

class errorscan : public leavingtest::leavingfixture {
 protected:
  void SetUp() override {
    leavingfixture::SetUp();
    (*dialogs)->allowunscripted();
  }
  // The boxes shown, as "title: text", in order.
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const std::string& t : (*dialogs)->transcript()) {
      if (t.rfind("msgbox[", 0) != 0) continue;
      const std::size_t close = t.find("]: ");
      out.push_back(t.substr(7, close - 7) + ": " + t.substr(close + 3, t.find(" -> ") - close - 3));
    }
    return out;
  }
};

struct scancase {
  const char* name;
  store::barline line;
  std::string finding;  // "" when the line passes
};

store::barline withnote(store::barline l, const std::string& note) {
  l.comment = core::padright(note, 30);
  return l;
}
store::barline withcode(store::barline l, const std::string& code) {
  l.code = core::padright(code, 4);
  return l;
}

TEST_F(errorscan, alinewithoutasizeisreported) {
  const std::string empty = "Line 2 WARNING!: Warning: Size is empty!";
  const std::vector<scancase> cases = {
      {"quantity and tag length", bar(4, "", 152), empty},
      {"quantity alone", bar(4, "", 0), empty},
      {"tag length alone", bar(0, "", 152), empty},
      {"a bent bar's dimensions", bar(0, "", 0, "17", "", {{leavingtest::B, 48}}), empty},
      {"a mark", bar(0, "", 0, "", "777"), empty},
      {"a size nobody stocks", bar(4, "4X", 152),
       "Line 2 WARNING!: Warning:  Size not found in Materials file!\r\n\r\nSize: 4X"},
      {"an empty line", bar(0, "", 0), ""},
      {"a note alone", withnote(bar(0, "", 0), "SEE DETAIL 4"), ""},
      {"a comment line", withcode(withnote(bar(0, "", 0), "WALL W1"), "C"), ""},
      {"a mesh line", bar(3, "SW2.1", 0), ""},
  };
  for (const scancase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.reset();  // the old script lets go of the dialogs before the new one takes them
    dialogs = std::make_unique<testsupport::scripteddialogs>();
    (*dialogs)->allowunscripted();
    setlines({bar(2, "5", feet(20), "", "501"), c.line, bar(1, "5", feet(10), "", "502")});
    detailing::Errorandadjustmentscansub();
    std::vector<std::string> want;
    if (!c.finding.empty()) want.push_back(c.finding);
    want.push_back("Error and Adjustment Scan: All Lines Have been Scanned");
    EXPECT_EQ(boxes(), want) << (*dialogs)->transcripttext();
  }
}

}  // namespace

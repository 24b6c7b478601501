// The line check's over-long bar in the job's units: the warning names the limit in feet as it
// always has, and a metric job reads the limit and the bar in millimetres under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lines/barcheck.h"
#include "linesfixture.h"
#include "platform/dialogs.h"
#include "platform/headless/scriptdialogs.h"

namespace {

using linestest::bar;

class taglimitunits : public linestest::linesfixture {};

struct limitcase {
  // Labels the case in the trace when a check fails.
  const char* name;
  bool metric;
  // 0 means no limit is entered: the limit is then 60 feet, or 40 with forty set.
  double limitfeet;  // setup line 183
  bool forty;        // setup line 156
  const char* size;
  // In the job's own unit: millimetres in a metric job, 48 to the foot in an imperial one, so 2881
  // is one unit over 60 feet (2880).
  std::int32_t taglen;
  std::string text;  // the whole message
};

TEST_F(taglimitunits, thewarningandthelimitinthejobsunits) {
  const std::string under = "\r\n\r\n";
  const std::vector<limitcase> cases = {
      {"metric, 60 feet", true, 0, false, "16", 20000,
       "Warning: Tag length is over 60 feet!" + under + "Limit: 18288 mm. This bar: 20000 mm."},
      {"metric, 40 feet", true, 0, true, "16", 15000,
       "Warning: Tag length is over 40 feet!" + under + "Limit: 12192 mm. This bar: 15000 mm."},
      {"metric, a limit of 50 feet", true, 50, false, "16", 16000,
       "Warning: Tag length is over 50 feet!" + under + "Limit: 15240 mm. This bar: 16000 mm."},
      {"imperial: the warning alone", false, 0, false, "5", 2881, "Warning: Tag length is over 60 feet!"},
  };
  for (const limitcase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& g = settings::gs;
    // Flags are -1 for on and 0 for off. Every round writes all of them, so no case inherits the
    // units of the one before.
    g.isimperiallengths = c.metric ? 0 : -1;
    g.ismetriclengths = c.metric ? -1 : 0;
    g.isimperialsizes = c.metric ? 0 : -1;
    g.issoftmetricsizes = c.metric ? -1 : 0;
    g.taglengthwarning = c.limitfeet;
    g.parmsline156 = c.forty ? -1 : 0;
    auto boxes = std::make_shared<platform::headless::scriptdialogs>();
    boxes->allowunscripted();
    // setui hands back the dialogs it replaces; they are put back before the checks, so a failing
    // check cannot leave this box script installed.
    const auto previous = platform::setui(boxes);
    store::barline l = bar(1, c.size, c.taglen);
    core::flag problem = 0, adjusted = 0;
    lines::checkbarline(l, 1, true, problem, true, true, adjusted);
    platform::setui(previous);
    EXPECT_NE(problem, 0);
    // The whole list is compared, so a second box would fail the case as well.
    const std::vector<std::string> want = {"msgbox[Line 1 WARNING!]: " + c.text};
    std::vector<std::string> got;
    // A transcript entry ends in " -> " and the answer, which is cut off here.
    for (const std::string& t : boxes->transcript()) got.push_back(t.substr(0, t.find(" -> ")));
    EXPECT_EQ(got, want);
  }
}

}  // namespace

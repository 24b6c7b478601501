/*
 * Checks the one-line reports that name the longest bar, the largest arc height and the widest
 * bent bar of a list. Small builders make the lines, and the expected texts are mostly put
 * together with the program's own length formatting, so they follow the units in force. Those
 * units are global flags that the reports may switch while they work, so several tests also check
 * the flags afterwards. The weight summary comes in through a replaceable hook, which the fixture
 * silences before each test.
 */
#include "bending/checks/bartexts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "bending/lengths/solver.h"
#include "bending/lengthstestsupport.h"
#include "bending/types/envelope.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/state.h"
#include "core/text.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

class bartexts : public lengthsfixture {
 protected:
  // The weight summary belongs to the line checks; here it is off.
  void SetUp() override {
    // The base fixture is set up first, so the silent hook assigned next is the one in force when
    // the test starts.
    lengthsfixture::SetUp();
    bending::stockrebarsummarytexthook = [](const std::string&, const std::vector<store::barline>&, std::int16_t) {
      return std::string();
    };
  }
  static store::barline straight(std::int32_t tag) {
    store::barline l = line("", "");
    l.taglen = tag;
    return l;
  }
  static store::barline bent(const std::string& type, const std::string& dimtext,
                             std::int32_t tag = 0) {
    store::barline l = line(type, dimtext);
    l.taglen = tag;
    return l;
  }
  // Lines are numbered from 1, so slot 0 holds a blank line and list({}) is an empty list of size
  // 1.
  static std::vector<store::barline> list(std::initializer_list<store::barline> lines) {
    std::vector<store::barline> v(1);
    v.insert(v.end(), lines);
    return v;
  }
  static std::string longest2(const std::vector<store::barline>& lines) {
    std::string summary;
    return bending::longestbartext2(lines, summary, 0);
  }
  // The -1 asks for feet and inches whatever the current units are, and the value is in quarter
  // inches: 48 to the foot.
  static std::string imperialtext(std::int32_t quarters) {
    return core::formatlengthinunit(quarters, -1);
  }
};

TEST_F(bartexts, TheLongestBarAndWhatCounts) {
  EXPECT_EQ(longest2(list({})), "");
  // These types never count as the longest bar, however large their O, and spr shows that case is
  // ignored here.
  EXPECT_EQ(longest2(list({bent("SP", "O=900"), bent("SPS", "O=900"), bent("spr", "O=900"),
                          bent("T99", "O=900")})),
            "");
  EXPECT_EQ(longest2(list({bent("1", "")})), "");  // a bent bar without dimensions counts 0

  // O, else the largest dimension, else for FB the tag length.
  EXPECT_EQ(longest2(list({straight(200), bent("2", "A=100 B=300")})),
            "Longest bar is:  size 5, type 2  , " + core::formatlength(300));
  EXPECT_EQ(longest2(list({straight(200), bent("FB", "", 400)})),
            "Longest bar is:  size 5, type FB , " + core::formatlength(400));
  // The tag length of 900 is ignored for a bent bar with dimensions: type 2 counts as 100, so the
  // straight bar of 200 wins.
  EXPECT_EQ(longest2(list({bent("2", "A=100", 900), straight(200)})),
            "Longest bar is:  size 5, Straight, " + core::formatlength(200));

  // Equal lengths: the first one is named.
  store::barline a = straight(500), b = straight(500);
  a.szgr = "6";
  b.szgr = "7";
  EXPECT_EQ(longest2(list({a, b})), "Longest bar is:  size 6, Straight, " + core::formatlength(500));
}

TEST_F(bartexts, TheLongBarTextWithItsChoices) {
  const auto lines = list({straight(100), bent("17", "O=590")});
  // 590 quarter inches are 3746.5 mm, shown as 3747, and a #5 bar of 5/8 inch is 15.875 mm, shown
  // as 16.
  EXPECT_EQ(bending::longestbartext(lines, 0, 0, "", 0), "Long bar is:  size 16 mm, type 17 , 3747 mm");
  EXPECT_EQ(bending::longestbartext(lines, -1, -1, "", 0),
            "Long bar is:  size #5, type 17 , " + core::trimvariant(core::formatlength(590)));
  // The metric text above was produced under imperial settings, and the call must leave them as
  // they were.
  EXPECT_EQ(settings::gs.isimperiallengths, -1);
  EXPECT_EQ(settings::gs.ismetriclengths, 0);

  // The hook's answer is added to the end of the text. This one echoes its arguments, so "|S|1|-1"
  // shows that the summary text, the list of one line and the last argument all arrive.
  bending::stockrebarsummarytexthook = [](const std::string& text,
                                          const std::vector<store::barline>& l, std::int16_t f) {
    return "|" + text + "|" + std::to_string(l.size() - 1) + "|" + std::to_string(f);
  };
  EXPECT_EQ(bending::longestbartext(list({straight(100)}), -1, -1, "S", -1),
            "Long bar is:  size #5, Str, " + core::trimvariant(core::formatlength(100)) + "|S|1|-1");
}

TEST_F(bartexts, MetricLengthsShowTheFeetInchTextToo) {
  metric();
  const auto lines = list({bent("17", "O=2400")});
  // In metric, line lengths are already millimetres: 2400 / 6.35 is 377.95, so the feet and inches
  // are those of 378 quarter inches. The size is given as 16 here, while the call below still asks
  // for #5.
  EXPECT_EQ(longest2(lines), "Longest bar is:  size 16, type 17 , " + core::formatlength(2400) +
                                 "mm  (" + core::trimvariant(imperialtext(378)) + ")");
  EXPECT_EQ(bending::longestbartext(lines, -1, -1, "", 0),
            "Long bar is:  size #5, type 17 , " + core::trimvariant(imperialtext(378)));
  EXPECT_EQ(bending::longestbartext(lines, 0, 0, "", 0), "Long bar is:  size 16 mm, type 17 , 2400 mm");
  // The flags are back to metric after every call.
  EXPECT_EQ(settings::gs.isimperiallengths, 0);
  EXPECT_EQ(settings::gs.ismetriclengths, -1);
}

TEST_F(bartexts, AnAlternateSizeNameGivesItsMillimetres) {
  // The table has to be built before a size such as 5/8" can be looked up.
  core::buildfractionsizetable();
  store::barline l = straight(100);
  l.szgr = "5/8\"";
  // The first 29 characters end at "Str", which leaves the length out of the comparison.
  EXPECT_EQ(bending::longestbartext(list({l}), 0, 0, "", 0).substr(0, 29),
            "Long bar is:  size 16 mm, Str");
  l.szgr = "6S";
  EXPECT_EQ(bending::longestbartext(list({l}), 0, 0, "", 0).substr(0, 29),
            "Long bar is:  size 19 mm, Str");
  // Failed EXPECT checks do not stop the test, so this reset still runs after one and later tests
  // do not inherit the core state.
  core::resetcore();
}

TEST_F(bartexts, ASizeThatIsNoNumberReachesTheCaller) {
  store::barline l = straight(100);
  l.szgr = "#5";
  // Giving the size in millimetres needs a number, and the conversion error is passed on rather
  // than swallowed. With -1 as the third argument nothing is converted: the size text just gets a
  // # in front, hence ##5.
  EXPECT_THROW(bending::longestbartext(list({l}), 0, 0, "", 0), std::invalid_argument);
  EXPECT_EQ(bending::longestbartext(list({l}), 0, -1, "", 0).substr(0, 24), "Long bar is:  size ##5, ");
}

TEST_F(bartexts, TheLargestArcAndTheWidestBentBar) {
  store::barline arc = straight(300);
  arc.dim[H] = 200;
  store::barline u = bent("17", "A=12 B=60 C=12 O=84");
  // The mark is padded to eight characters here, and the report shows it trimmed.
  u.mark = "B501    ";
  const std::int32_t width = bending::bentbarenvelope(u);
  // The expected texts are built from this width, so a zero would make the comparisons below
  // meaningless.
  ASSERT_GT(width, 0);

  EXPECT_EQ(bending::widestbarreport(list({u, arc}), 0),
            "Largest h (arc):  size 5  Straight  " + core::formatlength(200) +
                "   Widest Bent Bar:  Mark=B501   type=17    Width=" + core::formatlength(width));
  // Without an arc height the width stands alone.
  EXPECT_EQ(bending::widestbarreport(list({u}), 0),
            "Widest Bent Bar:  Mark=B501   type=17    Width=" + core::formatlength(width));
  EXPECT_EQ(bending::widestbarreport(list({straight(100)}), 0), "");

  // An arc height on a bent bar counts too, and the bar is then named by its type instead of
  // "Straight".
  store::barline nine = bent("9", "B=400 R=600 H=50");
  EXPECT_EQ(bending::widestbarreport(list({nine}), 0).substr(0, 36),
            "Largest h (arc):  size 5  type 9    ");
}

TEST_F(bartexts, MetricArcHeightsAndWidths) {
  metric();
  store::barline arc = straight(3000);
  arc.dim[H] = 2400;
  store::barline u = bent("17", "A=300 B=1500 C=300 O=2100");
  u.mark = "B16";
  const std::int32_t width = bending::bentbarenvelope(u);
  ASSERT_GT(width, 0);
  const std::string text = bending::widestbarreport(list({arc, u}), -1);
  // The two figures start from different units. The arc height is already in millimetres and is
  // converted for the brackets, while the envelope width is in quarter inches even in metric and
  // is converted for the main figure.
  EXPECT_EQ(text, "Largest h (arc):  size 5  Straight  " + core::formatlength(2400) + "mm  (" +
                      core::trimvariant(imperialtext(378)) + ")" +
                      "   Widest Bent Bar:  Mark=B16   type=17    Width=" +
                      core::formatlength(core::quarterinchestomm(width)) + "mm  (" +
                      core::trimvariant(imperialtext(width)) + ")");
  EXPECT_EQ(settings::gs.ismetriclengths, -1);
}

}  // namespace

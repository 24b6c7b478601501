/*
 * Checks bundle quantities, stock summaries, mesh area, labor legends and release weight text
 * against hand-built lines. The bundles tests start with two bundling files; a lookup reads the
 * one named after the job, or the default when the job has none. Line arrays are 1-based with slot
 * 0 unused, and expected totals add up whole pounds per line. The dialog test queues its answers
 * before the report runs and catches the report texts through a hook.
 */
#include "lines/bundles.h"

#include "bending/checks/bartexts.h"
#include "data/settingsstate.h"
#include "lines/linekinds.h"
#include "lines/releaseweight.h"
#include "linesfixture.h"
#include "platform/files.h"
#include "store/bundling.h"

namespace {

using linestest::bar;
using linestest::list;

// A bundling file: 30 rows of 18 values; row 4 (#5) has 2880 (60 ft) bundles of 50 and
// 1440 of 100 in table B.
std::string bundlingfile(std::int32_t sixtyfootqty) {
  std::string s;
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 18; ++c) {
      std::string v = "0";
      if (r == 4 && c == 9) v = std::to_string(sixtyfootqty);
      if (r == 4 && c == 10) v = "60'";
      if (r == 4 && c == 11) v = "100";
      if (r == 4 && c == 12) v = "30'";
      s += v + "\r\n";
    }
  return s;
}

class bundles : public linestest::linesfixture {
 protected:
  void SetUp() override {
    // The base setup resets the global state, so it has to run before the hooks are installed.
    linesfixture::SetUp();
    lines::installweighthooks();
    // The two files differ only in the 60 ft quantity, 50 against 40, so the number returned tells
    // which file was read.
    drive.write(store::bundlingfolder() + "default", bundlingfile(50));
    drive.write(store::bundlingfolder() + "J7", bundlingfile(40));
  }
};

TEST_F(bundles, quantitiesbyfilesizeandlength) {
  const auto straight = bar(3, "5", 2880);
  EXPECT_EQ(lines::bundlequantityforline("", straight), 50);
  // A job without its own file falls back to the default; the blanks around J7 in the next call do
  // not stop its file from being found.
  EXPECT_EQ(lines::bundlequantityforline("nosuchjob", straight), 50);
  EXPECT_EQ(lines::bundlequantityforline(" J7 ", straight), 40);
  EXPECT_EQ(lines::bundlequantityforline("", bar(3, "5", 1440)), 100);
  // With imperial lengths even one quarter-inch short of 2880 gives 0.
  EXPECT_EQ(lines::bundlequantityforline("", bar(3, "5", 2879)), 0);
  EXPECT_EQ(lines::bundlequantityforline("", bar(3, "5", 2880, "17")), 0);  // bent
  EXPECT_EQ(lines::bundlequantityforline("", bar(3, "CHAIR", 2880)), 0);
  // A name that is not a plain file name never reaches outside the folder.
  drive.write("C:\\TRILK97\\DATA\\J8", bundlingfile(7));
  // The file planted outside the folder holds 7, so 50 shows that the default answered instead.
  EXPECT_EQ(lines::bundlequantityforline("..\\J8", straight), 50);
}

TEST_F(bundles, anewfiletimereloadsthecache) {
  const auto straight = bar(3, "5", 2880);
  // This first call fills the cache with 40; without it the later read would prove nothing about
  // reloading.
  EXPECT_EQ(lines::bundlequantityforline("J7", straight), 40);
  drive.write(store::bundlingfolder() + "J7", bundlingfile(45));
  // A quick rewrite could leave the file time unchanged, so it is set by hand. The date lies in
  // the past: a different time is enough, it need not be newer.
  ASSERT_TRUE(platform::setfilemodified(store::bundlingfolder() + "J7", {2001, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lines::bundlequantityforline("J7", straight), 45);
}

TEST_F(bundles, metrictolerances) {
  metriclengths();
  auto at = [](std::int32_t mm) { return bar(1, "5", mm); };
  // 18288 mm is 2880 quarter-inches; 18300 mm is 2882, within 8.
  EXPECT_EQ(lines::bundlequantityforline("", at(18300)), 50);
  EXPECT_EQ(lines::bundlequantityforline("", at(18400)), 0);   // 2897: beyond 8
  // The tolerance is wider at 30 ft: 1440 - 1417 = 23 would fail the limit of 8 used at 60 ft.
  EXPECT_EQ(lines::bundlequantityforline("", at(9000)), 100);  // 1417 of 1440: within 50
}

TEST_F(bundles, tablelookupandsummarytext) {
  store::bundletable t{};
  // For size 5, slot 1 holds the quantity and slot 2 the length it applies to. The 40000 comes
  // back cut to 32000.
  t[5][1][2] = 40000;
  t[5][2][2] = 480;
  EXPECT_EQ(lines::bundlequantityfortable(1, 5, 480, t), 32000);
  EXPECT_EQ(lines::bundlequantityfortable(2, 5, 480, t), 0);
  EXPECT_EQ(lines::bundlequantityfortable(1, 19, 480, t), 0);

  auto l = list({bar(10, "5", 2880), bar(10, "5", 960)});  // lines weigh whole pounds: 626 and 209
  EXPECT_EQ(bending::stockrebarsummarytexthook("", l, 0), "");  // summary setting off
  // The value -1 switches the setting on. Rounding comes before adding: 626 + 209 = 835, whereas
  // 625.8 + 208.6 = 834.4 would print 834.
  settings::gs.parmsline207 = -1;
  EXPECT_EQ(lines::stockrebarsummarytext("", l, 0),
            "  Stock Rebar lbs = 626  Non-Stock Rebar lbs = 209  Total Rebar lbs = 835");
}

TEST_F(bundles, linekindsandlabor) {
  store::barline mesh = bar(5, "6X6W");
  mesh.code = "MESH";
  mesh.dfinputs[1] = 96;
  mesh.dfinputs[2] = 192;
  mesh.dfinputs[3] = 10;
  // 96 by 192 quarter-inches is 2 ft by 4 ft, so 8 square feet; the quantity of 5 does not enter.
  // The third input then adds 10 percent to the unit quantity: 8 * 1.1 = 8.8.
  EXPECT_DOUBLE_EQ(lines::mesharea(mesh), 8.0);
  EXPECT_NEAR(lines::lineunitquantity(mesh), 8.8, 1e-9);
  mesh.plusminus = "-";
  EXPECT_DOUBLE_EQ(lines::mesharea(mesh), -8.0);

  store::barline t1 = bar(1, "5", 960), t1b = bar(1, "5", 960), t2 = bar(1, "6", 960);
  t1.lab = "T1";
  t1b.lab = "t1";
  t2.lab = "T2";
  auto l = list({t1, t1b, t2, bar(0, "5", 960), store::barline{}});
  const std::string legend = lines::laborcodestext(l, 1, 5);
  EXPECT_EQ(legend.rfind("THREADING/LABOR:  T1 = ", 0), 0u) << legend;
  EXPECT_NE(legend.find(",  T2 = "), std::string::npos);
  // Labor codes match regardless of case, so t1 gets no entry beside T1.
  EXPECT_EQ(legend.find("t1"), std::string::npos);
  EXPECT_EQ(lines::laborcodesuffix(t1), " (T1)");
  // Two lines have quantity 0, but the wholly empty one is not counted.
  EXPECT_EQ(lines::countzeroquantitylines(l), 1);

  lines::flag bent = 0, straight = 0, other = 0;
  lines::findlinekinds(list({bar(4, "CHAIR")}), bent, straight, other);
  EXPECT_EQ(std::vector<int>({bent, straight, other}), std::vector<int>({0, 0, -1}));
}

class releaseweight : public linestest::linesfixture {};

TEST_F(releaseweight, quiettextandaverages) {
  auto none = list({});
  EXPECT_EQ(lines::releaseweighttext(none), "  0 lbs ");
  std::vector<store::barline> l(1);
  for (int i = 0; i < 60; ++i) l.push_back(bar(10, "5", 960));  // 60 x 209 lb
  EXPECT_EQ(lines::releaseweighttext(l), "12,540 lbs");
  metriclengths();
  // The same 960 now means millimeters, about 3.15 ft. Ten bars weigh 32.8, rounded to 33 lb; 60 *
  // 33 = 1980 lb is 898 kg.
  EXPECT_EQ(lines::releaseweighttext(l), "  898 kg ");
}

TEST_F(releaseweight, rangedialogandbreakdowns) {
  std::vector<store::barline> l(1);
  for (int i = 1; i <= 20; ++i) {
    auto b = bar(10, "5", 960);  // 209 lb
    b.fab = i <= 5 ? "A " : "  ";
    l.push_back(b);
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> shown;
  lines::lineshooks.showtextfile = [&](const std::string& path, const std::string& title, std::int16_t w) {
    EXPECT_EQ(w, 90);
    std::vector<std::string> text;
    EXPECT_TRUE(platform::readlines(path, text));
    shown.emplace_back(title, text);
  };
  // No panel or grid lines: the calculation functions add no square feet.
  lines::lineshooks.panelgridsquarefeettext = [](const std::vector<store::barline>&) { return std::string(); };
  testsupport::scripteddialogs boxes;
  // One answer carries both the line range and, after the w, the weight per run for the second
  // breakdown.
  boxes->expectinput("Enter start line, end line for totals", "3-12 w1000");
  // Ten lines of 209 lb make 2,090. The average is not taken from that rounded total, since 2090 /
  // 2000 ft would give 1.0450.
  boxes->expectmsgbox("2,090 lbs = 1.0 tons\n\n( 948 kg = 0.9 metric tons )\r\n\r\n\r\n"
                      "Average Lbs per Linear Feet = 1.0430\r\n\r\nAverage Rebar Size = 5.00\r\n");
  std::string result;
  lines::releaseweightreport(0, l, result, "REL1");
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
  EXPECT_NE(boxes->transcripttext().find("Total Release Weight Just for Lines 3 thru 12"),
            std::string::npos)
      << boxes->transcripttext();
  ASSERT_EQ(shown.size(), 2u);
  const std::string heading = "REL1 -- Release weight for F field values (Just For Lines 3 thru 12)";
  EXPECT_EQ(shown[0].first, heading);
  EXPECT_EQ(shown[0].second,
            (std::vector<std::string>{heading, "",
                                      "For F value =A , the weight is:    627 lbs = 0.3 tons  ( 284 kg = 0.3 metric tons )", "",
                                      "For ALL non-empty F values, the weight is:    627 lbs = 0.3 tons  ( 284 kg = 0.3 metric tons )", ""}));
  const auto& runs = shown[1].second;
  ASSERT_GE(runs.size(), 5u);
  EXPECT_EQ(runs[1], "REL1 -- Release weight breakdown per ranges of line numbers for 1000 lbs");
  // Four lines reach only 836 lb, so the fifth is taken in and the run ends at 1,045, past the
  // 1000 asked for.
  EXPECT_EQ(runs[3], "For Lines 3 thru 7, the weight is:    1,045 lbs = 0.5 tons  ( 474 kg = 0.5 metric tons )");
  EXPECT_EQ(runs[5], "For Lines 8 thru 12, the weight is:    1,045 lbs = 0.5 tons  ( 474 kg = 0.5 metric tons )");
}

}  // namespace

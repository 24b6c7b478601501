// The millcut report: what a bar list adds, the unit basis across jobs, combining, the
// weight limit and the written lines.
#include "jobs/reports/millcut.h"

#include "releasereports_fixture.h"
#include "units/sizes.h"
#include "units/sizes.h"

namespace {

using linestest::bar;

// A line of width blanks with the texts at their columns.
std::string cols(std::size_t width, std::initializer_list<std::pair<int, std::string>> fields) {
  std::string l(width, ' ');
  for (const auto& [c, t] : fields) jobs::reports::putat(l, c, t);
  return l;
}

class millcut : public relreportstest::reportsfixture {
 protected:
  // The report's lines after the heading (5 lines with an empty filter), two per printed bar.
  std::vector<std::string> body(jobs::reports::millcutreport& m) {
    std::vector<std::string> text{"JOB REPORT"};
    std::int32_t pages = 1, count = 7;
    m.report(text, pages, count);
    lines = count;
    page = pages;
    return text;
  }
  std::int32_t lines = 0, page = 0;
};

TEST_F(millcut, combinedlinessumwithamarkstar) {
  auto a = bar(4, "5", 960, "17", "A1");
  a.req = 2;
  a.times = 3;  // 24 pieces
  a.dim[1] = 48;
  a.dim[2] = 864;
  a.dim[3] = 48;
  auto b = a;
  b.mark = "B7";
  b.req = 0;
  b.times = 0;
  auto tagged = bar(5, "6", 480);
  tagged.fab = "T ";
  writebarlist("1234-1", {a, tagged});
  writebarlist("1234-2", {b, bar(0, "5", 960), bar(2, "CHAIR", 960)});
  const auto j = job("1234");

  jobs::reports::millcutreport m;
  m.choices.millcutcombine = true;
  m.choices.selectiontext = "For Job 1234";
  m.firstjob(j);
  m.gatherrelease(j, "1234-1");
  m.gatherrelease(j, "1234-2");
  m.gatherrelease(j, "1234-9");  // no such list: nothing
  EXPECT_EQ(m.millcutlines.size(), 1u + 2 + 3);
  const auto t = body(m);
  ASSERT_EQ(t.size(), 1u + 1 + 4 + 4);
  EXPECT_EQ(t[0], "JOB REPORT");  // the millcut report follows the job report's text
  EXPECT_EQ(t[1], "\f");
  EXPECT_EQ(t[2], cols(75, {{2, "3/14/2024 2:05 PM"}, {27, "MILLCUT REPORT - BARLISTING"}, {70, "PAGE 2"}}));
  EXPECT_EQ(core::trimvariant(t[3]), "For Job 1234");
  EXPECT_EQ(t[4], cols(75, {{3, "QUANTITY"}, {15, "    SIZE"}, {27, "  TAGLEN"}, {39, "    MARK"}, {49, "TYP"},
                            {68, "     LBS"}}));
  EXPECT_EQ(t[6], cols(75, {{3, "       5"}, {15, "       6"}, {27, "   10-00"}, {68, "      75"}}));
  // 4 + 24 pieces of the two marks in one line, its dimensions under it.
  EXPECT_EQ(t[8], cols(75, {{3, "      28"}, {15, "       5"}, {27, "   20-00"}, {39, "      B7"}, {47, "*"},
                            {49, " 17"}, {68, "     584"}}));
  EXPECT_EQ(t[9], "A=1-00 B=18-00 C=1-00 ");
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(page, 2);
}

TEST_F(millcut, separatereleasesunshippedonlyandtheweightlimit) {
  writebarlist("1234-1", {bar(10, "5", 960, "", "A1")});
  auto tagged = bar(3, "5", 480, "", "A1");
  tagged.fab = "T ";
  writebarlist("1234-2", {bar(10, "5", 960, "", "B1"), tagged});
  const auto j = job("1234");
  jobs::reports::millcutreport m;
  m.choices.millcutonly = true;
  m.choices.unshippedonly = true;
  m.choices.millcutminweight = 210;  // 10 bars of 20'-0 #5 weigh 209 lbs
  m.firstjob(j);
  m.gatherrelease(j, "1234-1");
  m.gatherrelease(j, "1234-2");
  auto t = body(m);
  EXPECT_TRUE(t.empty());  // nothing reaches the limit: no heading, and the job report is gone
  EXPECT_EQ(lines, 0);

  jobs::reports::millcutreport n;
  n.choices.millcutonly = true;
  n.firstjob(j);
  n.gatherrelease(j, "1234-1");
  n.gatherrelease(j, "1234-2");
  t = body(n);
  ASSERT_EQ(t.size(), 4u + 6);
  EXPECT_EQ(t[0].substr(69), "PAGE 1");
  EXPECT_EQ(t[2].substr(54, 7), "RELEASE");
  // Each with its release at column 55; the tagged line counts without unshipped-only.
  std::vector<std::string> releases;
  for (std::size_t i = 4; i < t.size(); i += 2) releases.push_back(core::trimvariant(t[i].substr(54, 12)));
  EXPECT_EQ(releases.size(), 3u);
  EXPECT_NE(std::find(releases.begin(), releases.end(), "1234-1"), releases.end());
  EXPECT_NE(std::find(releases.begin(), releases.end(), "1234-2"), releases.end());
}

TEST_F(millcut, theunitbasisofthefirstjobholds) {
  writebarlist("1234-1", {bar(1, "5", 480)});
  const auto imperial = job("1234");
  writebarlist("555-1", {bar(1, "16", 3000)});
  const auto metric = job("555", "", "", "M", "S");

  // The job report sets each job's unit modes before it hands the job over.
  const auto current = [](const store::jobrecord& j) {
    store::stg.curjob = j;
    core::setunitmodesfromjob();
  };
  jobs::reports::millcutreport m;
  current(imperial);
  m.firstjob(imperial);
  current(metric);
  m.firstjob(metric);  // only the first job sets the basis
  m.gatherrelease(metric, "555-1");
  ASSERT_EQ(m.millcutlines.size(), 2u);
  EXPECT_EQ(m.millcutlines[1].taglen, 472);  // Int(3000 x 4 x 0.03937): 9'-10"
  EXPECT_EQ(core::trimvariant(m.millcutlines[1].szgr), "5");
  EXPECT_EQ(core::trimvariant(m.millcutlines[1].structure), "555-1");

  jobs::reports::millcutreport k;
  current(metric);
  k.firstjob(metric);
  current(imperial);
  k.gatherrelease(imperial, "1234-1");
  EXPECT_FALSE(k.millcutbasisimperial);
  EXPECT_EQ(k.millcutlines[1].taglen, 3048);
  EXPECT_EQ(core::trimvariant(k.millcutlines[1].szgr), "16");
  const auto t = body(k);
  EXPECT_EQ(t[4].substr(67, 8), "      KG");
  EXPECT_EQ(settings::gs.ismetriclengths, -1);
}

}  // namespace

// The shipper report of a metric job in kilograms: each row, each shipper's subtotal, the
// TOTALS and each coating's total is the weight it totals converted and rounded once. The
// releases weigh 103 lb (46.72 kg) and 110 lb (49.90 kg), 213 lb together (96.62 kg): each
// ends past the half, where a total cut to whole kilograms reads one less.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "jobs/relscreen.h"
#include "releasereports_fixture.h"

namespace {

using platform::resno;
using platform::resyes;

// A line of width blanks with the texts at their columns.
std::string cols(std::size_t width, std::initializer_list<std::pair<int, std::string>> fields) {
  std::string l(width, ' ');
  for (const auto& [c, t] : fields) jobs::reports::putat(l, c, t);
  return l;
}

class shipperkilograms : public relreportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
    store::stg.curjob = job("1234", "MAIN ST", "CITY", "M", "M");
    screen.rellst.assign(1, store::releaserecord{});
    auto epoxy = release("1234", "1234-1", 103);
    epoxy.shipperno = core::padright("A1", 8);
    epoxy.matcode = "E ";
    auto black = release("1234", "1234-2", 110);
    black.shipperno = core::padright("B2", 8);
    black.matcode = "  ";
    screen.rellst.push_back(epoxy);
    screen.rellst.push_back(black);
    writereleases("1234", {epoxy, black});
  }
  jobs::releasescreen screen;
};

TEST_F(shipperkilograms, everyTotalIsTheWeightItTotalsRoundedOnce) {
  const std::string t = "Shipper report for job 1234";
  dialogs->expectmsgbox("Include all releases for report?", resyes)
      .expectmsgbox("Include separate Shipped and Unshipped columns", resno)
      .expectmsgbox("Include separate Light and Heavy Bent", resno)
      .expectmsgbox("Print Control Code", resno)
      .expectmsgbox("Print Order # instead of Color and Symbol?", resno)
      .expectmsgbox("Print FOR APPROVAL column", resno)
      .expectmsgbox("Show metric weight instead of imperial weight", resyes)
      .expectmsgbox("Show Metric Tons rather than Kg", resno)
      .expectmsgbox("Include subtotals per shipper number", resyes)
      .expectmsgbox("Do you want to continue ?", resno)
      .expectmsgbox(t + ": Export to File", resno);
  jobs::reports::releasescommand(screen, "cmdReportbyshipper");
  const auto f = reportfile();
  std::string all;
  for (const auto& l : f) all += l + "\n";
  ASSERT_EQ(f.size(), 4u + 8 + 2) << all;
  EXPECT_EQ(f[2].substr(91, 6), "    KG") << all;
  // A1's release and subtotal, then B2's.
  EXPECT_EQ(f[4].substr(90, 7), "     47") << all;
  EXPECT_EQ(f[6], cols(110, {{76, "SUBTOTALS"}, {86, "      47"}})) << all;
  EXPECT_EQ(f[8].substr(90, 7), "     50") << all;
  EXPECT_EQ(f[10], cols(110, {{76, "SUBTOTALS"}, {86, "      50"}})) << all;
  // The coatings' totals, epoxy then black, and the report's.
  EXPECT_EQ(f.back(), cols(110, {{49, "BL=50"}, {62, "EP=47"}, {79, "TOTALS"}, {86, "      97"}})) << all;
}

}  // namespace

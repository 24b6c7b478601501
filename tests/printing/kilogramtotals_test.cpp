// A metric load's kilograms where the printouts print them beside the lines: the stock rebar
// summary after the longest bar and a firm's placing list heading. Each is the weight of the
// load's lines rounded once, the number every totals table gives. The load is 43 light lines
// of bar 10 (103 lb, 46.72 kg): its kilograms end past the half, where a cut total reads 46.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/menus/menus.h"
#include "lines/bundles.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/headlessprint.h"
#include "printing/listfixtures.h"
#include "printing/printoutruns.h"
#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

class kilogramtotals : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  std::vector<store::barline> lines{1};
  bool kilograms = true;

  void SetUp() override {
    testsupport::qtapp();
    dialogs->allowunscripted();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", "");
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\keep.txt", "");
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
    store::jobrecord& job = store::stg.curjob;
    job.jobnumber = "J100";
    job.jobname = "RIVERSIDE BRIDGE";
    job.customer = "BUILDCO CONSTRUCTION";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = core::padright("J100-R1", rel.releasenumber.size());
    rel.matcode = "B";
    rel.grade = "60";
    testsupport::headlessprinting();
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
    settings::gs.isimperialsizes = 0;
    settings::gs.ishardmetricsizes = -1;
    // 21 straight lines of 600 mm (1 lb each), 14 of 1750 mm (3 lb) and 8 bent of 2900 mm (5 lb).
    int mark = 0;
    auto add = [&](int count, std::int32_t length, bool bent) {
      for (int i = 0; i < count; ++i) {
        store::barline b = printtest::bar(1, "10", length, bent ? "17" : "", ("M" + std::to_string(++mark)).c_str());
        if (bent) {
          b.dim[1] = 305;
          b.dim[2] = length - b.dim[1];
        }
        lines.push_back(b);
      }
    };
    add(21, 600, false);
    add(14, 1750, false);
    add(8, 2900, true);
  }
  void TearDown() override {
    dlinputshook = nullptr;
    detailing::resetmenuhooks();
  }

  // The load's kilograms: the exact weight of its lines, and that rounded once.
  double loadkilograms() {
    double pounds = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) pounds += lines::lineweight(lines[i]);
    return pounds * 0.4536;
  }
  double loadwhole() { return std::floor(loadkilograms() + 0.5); }

  // Every text the printout printed, page by page.
  std::string printed(const printoutruns::printout& p) {
    resetbarlist();
    lastdocument = document{};
    p.print();
    std::string all;
    for (const page& pg : lastdocument.pages)
      for (const textitem& t : pg.texts) all += t.text + "\n";
    return all;
  }
};

// Every "<what> kg =n" of the summary and every "Total Wt Kg n" of a heading in the text.
std::vector<std::pair<std::string, double>> kilogramfigures(const std::string& text) {
  std::vector<std::pair<std::string, double>> out;
  static const std::regex figure(R"(((?:Non-)?Stock Rebar|Total Rebar) kg =\s*(\d+)|(Total Wt K[Gg]) ([\d,]+))");
  for (std::sregex_iterator m(text.begin(), text.end(), figure), end; m != end; ++m) {
    const bool summary = (*m)[1].matched;
    out.emplace_back((*m)[summary ? 1 : 3].str(), core::val(core::replaceall((*m)[summary ? 2 : 4].str(), ",", "")));
  }
  return out;
}

// The summary the bar list's totals page, the shipping list and the placing lists print after
// the longest bar: no line of the load is a stock length, so all of it is non-stock.
TEST_F(kilogramtotals, theStockRebarSummaryIsTheLoadRoundedOnce) {
  const double kg = loadkilograms();
  ASSERT_GE(kg - std::floor(kg), 0.5) << kg;
  lines::installweighthooks();
  settings::setparmsvalue(207, "Y");
  settings::refreshparmsettings();
  installdetailinglistmenu();
  int summaries = 0;
  for (const printoutruns::printout& p : printoutruns::shopprintouts(lines, kilograms)) {
    SCOPED_TRACE(p.name);
    const std::string text = printed(p);
    for (const auto& [what, value] : kilogramfigures(text)) {
      if (what.find("Rebar") == std::string::npos) continue;
      ++summaries;
      EXPECT_EQ(value, what == "Stock Rebar" ? 0 : loadwhole()) << what << " in\n" << text;
    }
  }
  EXPECT_GE(summaries, 3 * 3) << "the bar list, shipping list and placing list summaries";
}

// A firm whose placing list heading gives the load's weight on its first page.
TEST_F(kilogramtotals, thePlacingListHeadingsTotalWeightIsTheLoadRoundedOnce) {
  settings::gs.iscustomermirandole = -1;
  installdetailinglistmenu();
  using form = dlinputsform;
  const printoutruns::printout placing{"placing list", printoutruns::placing(lines, kilograms, &form::optPortrait_Click)};
  const std::string text = printed(placing);
  std::vector<double> headings;
  for (const auto& [what, value] : kilogramfigures(text))
    if (what.rfind("Total Wt", 0) == 0) headings.push_back(value);
  EXPECT_EQ(headings, std::vector<double>{loadwhole()}) << text;
}

}  // namespace

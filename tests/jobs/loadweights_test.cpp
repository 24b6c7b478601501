// One load, one number: every total a printout prints of a load is the weight of its lines
// rounded once, the figure the detailing screen and the release file give for the same lines,
// in pounds and in kilograms. The loads are many light lines (1, 3 and 5 lb: 0.45, 1.36 and
// 2.27 kg), so that a total added from rows cut to whole kilograms falls far short of the load,
// and their kilograms end past the half, where a total cut to whole units and one rounded part.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "jobs/releaseweights.h"
#include "lines/releaseweight.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/choices.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/headlessprint.h"
#include "printing/listfixtures.h"
#include "printing/loadlists/loadlists.h"
#include "printing/pdfread.h"
#include "printing/printoutruns.h"
#include "printing/totalscheck.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

// The lines of a load, their marks unique so that a page's lines can be read off it.
struct load {
  const char* name;
  bool metric;
  std::vector<store::barline> lines;  // 1-based
};

// 21 straight lines of 1 lb, 14 of 3 lb and 8 bent lines of 5 lb (103 lb, 46.72 kg), of the smallest bar: in an
// imperial job #3 of 2'-8", 8'-0" and 13'-4"; in a metric job 10 of 600, 1750 and 2900 mm.
load lightload(bool metric) {
  load l{metric ? "metric job" : "imperial job", metric, std::vector<store::barline>(1)};
  const std::string size = metric ? "10" : "3";
  const std::int32_t one = metric ? 600 : 128, three = metric ? 1750 : 384, five = metric ? 2900 : 640;
  int mark = 0;
  auto add = [&](std::int32_t length, bool bent) {
    store::barline b = printtest::bar(1, size, length, bent ? "17" : "", ("M" + std::to_string(++mark)).c_str());
    if (bent) {
      b.dim[1] = metric ? 305 : 48;
      b.dim[2] = length - b.dim[1];
    }
    l.lines.push_back(b);
  };
  for (int i = 0; i < 21; ++i) add(one, false);
  for (int i = 0; i < 14; ++i) add(three, false);
  for (int i = 0; i < 8; ++i) add(five, true);
  return l;
}

// The pounds of each line as the program weighs it (whole pounds), and of those picked.
double pounds(std::vector<store::barline>& lines, const std::function<bool(const store::barline&)>& pick) {
  double sum = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (pick(lines[i])) sum += lines::lineweight(lines[i]);
  return sum;
}

// The whole number a total of lines prints as: its weight rounded once, to the nearest.
double roundedonce(double w) { return std::floor(w + 0.5); }

class loadweights : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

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
    settings::gs.companylines[1] = {"", "ACME REBAR AND SUPPLY", "1 MILL ROAD", "STEELTOWN TX 75001",
                                    "555-0100", "Fax 555-0101"};
    store::jobrecord& job = store::stg.curjob;
    job.companyindex = 1;
    job.jobnumber = "J100";
    job.jobname = "RIVERSIDE BRIDGE";
    job.customer = "BUILDCO CONSTRUCTION";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = core::padright("J100-R1", rel.releasenumber.size());
    rel.matcode = "B";
    rel.grade = "60";
    testsupport::headlessprinting();
    settings::setparmsvalue(260, "Y");  // the size total rows of bar list styles 2 and 5
    settings::refreshparmsettings();
  }
  void TearDown() override {
    dlinputshook = nullptr;
    detailing::resetmenuhooks();
  }
};

TEST_F(loadweights, everyprintedtotalistheweightofitslinesroundedonce) {
  if (!pdfread::havepoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  bool kilograms = false;
  std::vector<store::barline> lines;
  installdetailinglistmenu();
  const std::vector<printoutruns::printout> printouts = printoutruns::shopprintouts(lines, kilograms);
  using subset = std::function<bool(const store::barline&)>;
  const subset straight = [](const store::barline& b) { return core::isblanktext(b.typ); };
  const subset bent = [](const store::barline& b) { return !core::isblanktext(b.typ); };
  const subset all = [](const store::barline&) { return true; };

  for (const bool metric : {false, true}) {
    settings::gs.isimperiallengths = metric ? 0 : -1;
    settings::gs.ismetriclengths = metric ? -1 : 0;
    settings::gs.isimperialsizes = metric ? 0 : -1;
    settings::gs.ishardmetricsizes = metric ? -1 : 0;
    load l = lightload(metric);
    lines = l.lines;
    const double lb = pounds(lines, all), kg = lb * 0.4536;
    // The load shows the fault: its rows cut to whole kilograms add to far less than it weighs,
    // and its kilograms lie past the half, so that a total cut instead of rounded reads less.
    double cut = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) cut += std::floor(lines::lineweight(lines[i]) * 0.4536);
    ASSERT_LT(cut, kg - 10) << l.name;
    ASSERT_GE(kg - std::floor(kg), 0.5) << l.name;

    // The screen's figure and the release file's, in the job's unit.
    const std::string screen = lines::releaseweighttext(lines);
    const double screenfigure = core::val(core::replaceall(core::trimvariant(screen), ",", ""));
    EXPECT_EQ(screenfigure, metric ? roundedonce(kg) : lb) << l.name << ": the screen shows " << screen;
    // Its Total Weight box gives the other unit beside it.
    EXPECT_EQ(core::val(core::replaceall(lines::kilogramweighttext(lb), ",", "")), roundedonce(kg)) << l.name;
    EXPECT_EQ(core::val(core::replaceall(lines::poundweighttext(lb), ",", "")), lb) << l.name;
    const store::poundstable table = jobs::releasepoundstable(lines);
    double filepounds = 0;
    for (int c = 1; c <= 4; ++c) filepounds += table[20][static_cast<std::size_t>(c)];
    EXPECT_EQ(filepounds, lb) << l.name << ": the release file";
    EXPECT_EQ(roundedonce(filepounds * 0.4536), roundedonce(kg)) << l.name << ": the release file in kg";

    // What a total of these lines may print: the weight of all, of the straight or the bent
    // lines, rounded once, in either unit (a kilogram table stands over its pounds), or a count
    // of their lines or pieces (one piece a line).
    std::set<double> allowed;
    for (const subset& which : {all, straight, bent}) {
      const double p = pounds(lines, which);
      allowed.insert(roundedonce(p));
      allowed.insert(roundedonce(p * 0.4536));
      double count = 0;
      for (std::size_t i = 1; i < lines.size(); ++i) count += which(lines[i]) ? 1 : 0;
      allowed.insert(count);
    }
    for (const bool kgprinted : {false, true}) {
      for (const printoutruns::printout& p : printouts) {
        if (p.jobsunit && kgprinted != metric) continue;
        kilograms = kgprinted;
        const std::string name =
            std::string(p.name) + ", " + l.name + (kgprinted ? ", in kg" : ", in lb");
        SCOPED_TRACE(name);
        const double load = kgprinted ? roundedonce(kg) : lb;
        resetbarlist();
        lastdocument = document{};
        p.print();
        ASSERT_FALSE(lastdocument.pages.empty());
        const std::string pdf = drive.root() + "/load.pdf";
        ASSERT_TRUE(savepdf(lastdocument, pdf));
        const auto pages = pdfread::paperwords(pdf);
        std::ostringstream found;
        int loads = 0;
        for (const totalscheck::printedtotal& t : totalscheck::printedtotals(pages)) {
          const std::string where = "page " + std::to_string(t.page + 1) + " " + t.what + " ";
          if (t.what == "SHEET") {
            // The sheet's own lines, read off it by their marks.
            std::set<std::string> marks;
            for (const auto& w : pages[t.page]) marks.insert(w.text);
            const double sheet = pounds(lines, [&](const store::barline& b) {
              return marks.count(core::trimvariant(b.mark)) != 0;
            });
            if (roundedonce(kgprinted ? sheet * 0.4536 : sheet) != t.value)
              found << where << t.value << " for lines of " << (kgprinted ? sheet * 0.4536 : sheet) << "\n";
            continue;
          }
          if (t.value == load) ++loads;
          if (t.what == "LOAD" || t.what.rfind("Total Wt", 0) == 0 || t.what == "size total" ||
              t.what == "WEIGHT SUMMARY") {
            const double want = t.what == "WEIGHT SUMMARY" ? lb : load;
            if (t.value != want) found << where << t.value << " for a load of " << want << "\n";
          } else if (!allowed.count(t.value)) {
            found << where << t.value << " is no weight of these lines rounded once (load " << load << ")\n";
          }
        }
        EXPECT_EQ(found.str(), "");
        EXPECT_GE(loads, 1) << "the load's " << load << " is printed";
        if (const char* dir = std::getenv("TRILK_SCREENSHOTS"))
          EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/load " + name + ".pdf"));
      }
    }
  }
}

}  // namespace

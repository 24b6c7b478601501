#pragma once
// A fresh drive for the estimating list and the weight summaries: a small materials table
// (bars, a mesh sheet, per-foot wire, bagged chairs, plain ties, labor), an imperial current
// job, the printout's state cleared, and helpers that read the laid-out pages back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/estimating/estlist.h"
#include "jobs/estimating/weightsummaries.h"
#include "jobs/reports/relselect.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "support/tempdrive.h"
#include "units/sizes.h"
#include "printing/headlessprint.h"

namespace esttest {

// Material rows of the fixture table.
enum row : std::int32_t { bar4 = 1, bar5, bar5g75, sheet, wire, chair, tie, labor, grand };

inline materials::materialrecord material(const std::string& cat, const std::string& mat6,
                                          const std::string& mat12, const std::string& factor, double lbs) {
  materials::materialrecord r;
  r.category = cat;
  r.mat6 = core::padright(mat6, 6);
  r.mat12 = core::padright(mat12, 12);
  r.wtfactor = core::padright(factor, 2);
  r.lbsperunit = lbs;
  return r;
}

class estfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setclock(std::time_t(1714745100));  // a Friday in May 2024
    settings::gs.parmsline168 = -1;
    auto& rows = materials::mg.materials;
    rows[bar4] = material("R", "4", "#4 Gr 60", "L", 0.668);
    rows[bar5] = material("R", "5", "#5 Gr 60", "L", 1.043);
    rows[bar5g75] = material("R", "5G75", "#5 Gr 75", "L", 1.043);
    rows[sheet] = material("M", "SHEET", "6x6 Sheet", "Q", 20);
    rows[sheet].sqftper = 100;
    rows[wire] = material("A", "WIRE", "Tie Wire", "F", 0.1);
    rows[chair] = material("A", "CHAIR", "Bar Chair", "B", 0.2);
    rows[chair].qtyperbag = 10;
    rows[tie] = material("A", "TIE", "Form Tie", "Q", 0);
    rows[labor] = material("L", "LAB", "Labor", "Q", 0);
    materials::setmaterialcount();
    store::stg.curjob.szish = "I";
    store::stg.curjob.lenim = "I";
    core::setunitmodesfromjob();
    testsupport::headlessprinting();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }

  static lines::weighttotals table() {
    lines::weighttotals t;
    t.create(materials::mg.materialcount, 12);
    return t;
  }
  // Pieces and pounds of a material in one bend group (1 to 4) and coating column (2 and up),
  // with the sums the totals engine keeps: bend group 5, coating column 1 and the grand-total
  // row (which sums no linear feet).
  static void put(lines::weighttotals& t, std::int32_t m, std::int32_t k, std::int32_t c, double pieces,
                  double pounds, double feet = 0) {
    const std::int32_t g = materials::mg.materialcount;
    for (std::int32_t mm : {m, g})
      for (std::int32_t kk : {k, 5})
        for (std::int32_t cc : {c, 1}) {
          t.add(mm, kk, 1, 1, cc, pieces);
          t.add(mm, kk, 2, 1, cc, pounds);
          if (mm == m) t.add(mm, kk, 3, 1, cc, feet);
        }
  }

  static void print(const lines::weighttotals& t, const std::string& heading = "THE HEADING",
                    jobs::estimating::flag compact = 0, jobs::estimating::flag grand = 0) {
    jobs::estimating::printestimatinglist("", "", "", "", "", "", heading, t, "Job: 12  ", " All  2 Releases", compact,
                                          grand);
  }

  static const printing::document& doc() { return printing::lastdocument; }
  // The texts of page p (from 1) in drawing order, trailing blanks kept.
  static std::vector<printing::textitem> texts(int p = 1) {
    if (p < 1 || static_cast<std::size_t>(p) > doc().pages.size()) return {};
    return doc().pages[static_cast<std::size_t>(p - 1)].texts;
  }
  // The first text of the page that equals the text; a blank item when there is none.
  static printing::textitem find(const std::string& text, int p = 1) {
    for (const auto& t : texts(p))
      if (t.text == text) return t;
    return {};
  }
  static bool has(const std::string& text, int p = 1) { return !find(text, p).text.empty(); }
  // Print line and column (left edge) of a text.
  static double line(const printing::textitem& t) { return t.y * 8; }
  static double column(const printing::textitem& t) { return t.x * 10; }
  // The column a text ends at.
  static double endcolumn(const printing::textitem& t) {
    printing::VSPrinter probe;
    probe.setfontname(t.fontname);
    probe.setfontsize(t.points);
    return (t.x * 1440 + probe.textwidth(t.text)) / 144;
  }
  // Every text on print line l of the page, left to right as printed.
  static std::vector<std::string> textsonline(double l, int p = 1) {
    std::vector<std::string> out;
    for (const auto& t : texts(p))
      if (std::abs(line(t) - l) < 1e-6) out.push_back(t.text);
    return out;
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
};

}  // namespace esttest

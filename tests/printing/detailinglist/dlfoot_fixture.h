#pragma once
// A release to print the detailing list's footers and totals of: a small materials table, the
// job and release records, the landscape list font, and the page read back from the model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltotals.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "support/tempdrive.h"
#include "units/sizes.h"
#include "printing/headlessprint.h"

namespace dlfoottest {

using namespace printing;

// Material rows of the fixture (row numbers of the table).
constexpr std::int32_t m4 = 1, m5 = 2, m14 = 3, msmooth = 4, mmesh = 5, mchair = 6, mtotal = 7;

inline materials::materialrecord materialrow(const std::string& category, const std::string& name,
                                             const std::string& longname, double lbs) {
  materials::materialrecord m;
  m.category = category;
  m.ish = "I";
  m.mat6 = core::padright(name, 6);
  m.mat12 = core::padright(longname, 12);
  m.wtfactor = category == "R" ? "L " : "Q ";
  m.lbsperunit = lbs;
  return m;
}

// A bar line: quantity, size, tag length (quarter inches or millimetres), bend type, coating.
inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                          const std::string& typ = "", const std::string& ep = "") {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.typ = typ;
  l.ep = ep;
  return l;
}

inline std::vector<store::barline> list(std::initializer_list<store::barline> items) {
  std::vector<store::barline> v(1);
  v.insert(v.end(), items.begin(), items.end());
  return v;
}

struct found {
  const textitem* item = nullptr;
  double column() const { return item->x * 10; }
  double row() const { return item->y * 8; }
  // Where a right-aligned text ends, in columns.
  double rightend() const {
    return (item->x * 1440 + textwidthtwips(item->fontname, item->points, item->bold, item->italic,
                                            item->text)) /
           144;
  }
  double centre() const {
    return (item->x * 1440 + textwidthtwips(item->fontname, item->points, item->bold, item->italic,
                                            item->text) / 2) /
           144;
  }
  explicit operator bool() const { return item != nullptr; }
};

class dlfootfixture : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  void SetUp() override {
    resetall();
    core::buildfractionsizetable();
    auto& mg = materials::mg;
    mg.materials[m4] = materialrow("R", "4", "#4 GR60", 0.668);
    mg.materials[m5] = materialrow("R", "5", "#5 GR60", 1.043);
    mg.materials[m14] = materialrow("R", "14", "#14 REBAR", 7.65);
    mg.materials[msmooth] = materialrow("R", "4S", "1/2 SMOOTH", 0.668);
    mg.materials[mmesh] = materialrow("M", "S6W2.9", "MESH SHEET", 21);
    mg.materials[mchair] = materialrow("A", "CHAIR", "BAR CHAIR", 0.25);
    materials::setmaterialcount();
    ASSERT_EQ(mg.materialcount, mtotal);

    auto& gs = settings::gs;
    gs.parmsline33 = "Arial";
    gs.parmsline34 = 8;
    auto& job = store::stg.curjob;
    job.jobnumber = "4711";
    job.customer = "ACME CONCRETE";
    job.jobname = "RIVER BRIDGE";
    job.location1 = "PIER 4";
    job.location2 = "NORTH SIDE";
    job.citystzip = "SPRINGFIELD IL 62701";
    job.pojobno = "PO-889";
    job.phoneno = "555-0100";
    job.contact = "J SMITH";
    auto& rel = store::stg.currelease;
    rel.releasenumber = "R-12";
    rel.materialusage = "FOOTINGS";
    rel.inputby = "AB";
    rel.dateordered = "03/04/26";
    rel.revision = "REV2";
    rel.dwgno = "S-101";
    rel.datetodeliver = "04/01/26";
    rel.grade = "60";
    dlloc.matcodetext = "EP";
    dlloc.releasegradetext = "60";
    vsprinter().startdoc();
    testsupport::headlessprinting();
  }
  void TearDown() override { resetall(); }

  static void resetall() {
    testsupport::resetglobals();
    vsprinter().startdoc();
  }

  static void cutsheet() {
    settings::gs.parmsline32b = -1;
    dlrun.rightcolumn = 105;
    dlloc.headingrightcol = 105;
    dlloc.pagerows = 50;
  }
  static void tabloid() {
    settings::gs.parmsline32c = -1;
    dlrun.rightcolumn = 165;
    dlloc.headingrightcol = 165;
    dlloc.pagerows = 66;
  }
  static void legal() {
    settings::gs.parmsline32d = -1;
    dlrun.rightcolumn = 135;
    dlloc.headingrightcol = 135;
    dlloc.pagerows = 58;
  }
  static void metricjob() {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  }

  const page& pg() const { return vsprinter().doc().pages.back(); }
  // Every text of the page, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> v;
    for (const textitem& t : pg().texts) v.push_back(t.text);
    return v;
  }
  found find(const std::string& text, int nth = 0) const {
    for (const textitem& t : pg().texts)
      if (t.text == text && nth-- == 0) return found{&t};
    return found{};
  }
  // The last text printed at that column and row (left edge), or "<none>".
  std::string at(double column, double row) const {
    std::string text = "<none>";
    for (const textitem& t : pg().texts)
      if (std::abs(t.x * 10 - column) < 1e-6 && std::abs(t.y * 8 - row) < 1e-6) text = t.text;
    return text;
  }
  // The text whose right end is at that column on that row.
  std::string rightat(double column, double row) const {
    for (const textitem& t : pg().texts) {
      const found f{&t};
      if (std::abs(f.rightend() - column) < 1e-6 && std::abs(f.row() - row) < 1e-6) return t.text;
    }
    return "<none>";
  }
  bool has(const std::string& text) const { return static_cast<bool>(find(text)); }
  // x (columns) of the vertical lines of the page whose top is that many twips, inside the
  // table (the border's double lines at its edges left out).
  std::vector<double> rulesat(double toptwips) const {
    std::vector<double> xs;
    const double lo = dllayoutoffset() + 0.5, hi = dlrun.rightcolumn - 0.5;
    for (const shapeitem& s : pg().shapes) {
      const double x = std::round(s.x1 * 10 * 1000) / 1000;
      if (s.kind == shapeitem::line && std::abs(s.x1 - s.x2) < 1e-9 &&
          std::abs(std::min(s.y1, s.y2) * 1440 - toptwips) < 1e-6 && x > lo && x < hi)
        xs.push_back(x);
    }
    return xs;
  }
};

}  // namespace dlfoottest

// The bar list printout: choices, grid helpers, column table, line values, rows, routes.
#include "printing/barlist/barlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

// Fills the global material table with the standard rows plus a mesh and an accessory row, prints
// a sample release through printbarlist, and writes the page texts and dialog transcript to the
// console. The fixture resets the hooks and bar list state on both sides of a test because they
// are global. The helpers below turn a printed page into searchable positions and turn hook calls
// into a log whose order can be compared.
materials::materialrecord materialrow(const std::string& category, const std::string& name,
                                      double lbs) {
  materials::materialrecord m;
  m.category = category;
  m.ish = " ";
  m.mat6 = name;
  m.wtfactor = "Q";
  m.lbsperunit = lbs;
  return m;
}

store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                   const std::string& typ, const std::string& mark) {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.typ = typ;
  l.mark = mark;
  return l;
}

// The texts of a page with their positions in columns (tenths) and rows (eighths).
struct placed {
  std::string text;
  double left, right, row;
};
// Item positions are in inches and the measured width is in points, hence the division by 72. A
// text at x 1.5, y 2 and 36 points wide gets left 15, right 20 and row 16.
std::vector<placed> placedtexts(const page& p) {
  std::vector<placed> out;
  for (const textitem& t : p.texts) {
    const double w = textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    out.push_back({t.text, t.x * 10, (t.x + w) * 10, t.y * 8});
  }
  return out;
}
// Returns the first exact match, or null if there is none. The pointer refers into the caller's
// vector, so that vector must outlive it and stay unchanged.
const placed* findtext(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (p.text == what) return &p;
  return nullptr;
}

class barlisttest : public ::testing::Test {
 protected:
  // Members are built before SetUp and destroyed after TearDown, so the drive and the dialogs
  // still exist while the resets run.
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  std::vector<std::string> log;

  void SetUp() override {
    testsupport::qtapp();
    resethooks();
    resetbarlist();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    auto mesh = materialrow("M", "6X6W", 21.0);
    mesh.sqftper = 100;
    rows.push_back(mesh);
    rows.push_back(materialrow("A", "CHAIR", 0.25));
    // Rows go in from index 1 and slot 0 is left alone. The count is set after the copy so that
    // the new rows are already in place.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    // The value starts after 40 characters, at index 40, so the padding must keep its exact width.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
  }
  void TearDown() override {
    resetbarlist();
    resethooks();
  }

  // The small release: bent, straight, mesh, accessory, comment, zero quantity, a vary group
  // and a line with both F and R.
  static std::vector<store::barline> fixturelines() {
    // Element 0 is a placeholder and the release lines start at index 1. The ten lines pushed
    // below therefore give a size of 11.
    std::vector<store::barline> l(1);
    store::barline bent = bar(4, "5", 576, "17", "B1");
    bent.dim[1] = 48;
    bent.dim[2] = 480;
    l.push_back(bent);
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(bar(6, "4", 480, "", "A2"));
    l.push_back(bar(2, "6X6W", 0, "", ""));
    l.push_back(bar(100, "CHAIR", 0, "", ""));
    store::barline comment;
    comment.comment = "POUR 2 NOTES";
    l.push_back(comment);
    l.push_back(bar(0, "5", 480, "", "Z1"));
    store::barline v1 = bar(3, "6", 400, "", "V1"), v2 = bar(3, "6", 420, "", "V2");
    v1.varygroup = v2.varygroup = 1;
    l.push_back(v1);
    l.push_back(v2);
    store::barline fr = bar(2, "4", 300, "T1", "FR1");
    fr.dim[1] = 40;
    fr.dim[6] = 12;
    fr.dim[12] = 30;
    l.push_back(fr);
    return l;
  }

  // The lambdas capture this, so the global hooks must be reset before the fixture is destroyed,
  // which TearDown does.
  void recordseams() {
    blhooks.printchecklist = [this](auto& lines, flag, const std::string&) {
      // Subtracts the placeholder at index 0, so the sample release logs "checklist 10".
      log.push_back("checklist " + std::to_string(lines.size() - 1));
    };
    blhooks.printrecutlist = [this](auto&) { log.push_back("recutlist"); };
    blhooks.printshippinglist = [this](auto&, std::int16_t copy) {
      log.push_back("shippinglist " + std::to_string(copy));
    };
    blhooks.pageheading = [this] { log.push_back("heading " + blw.sectiontitle); };
    blhooks.straightschedule = [this] { log.push_back("straight"); };
    blhooks.meshschedule = [this] { log.push_back("mesh"); };
    blhooks.materialrow = [this](std::int32_t) { log.push_back("material"); };
    blhooks.totalspage = [this] { log.push_back("totals"); };
    blhooks.customerweightchart = [this] { log.push_back("chart"); };
    blhooks.unitpricetable = [this] { log.push_back("unitpricetable"); };
    blhooks.unitpricetotals = [this] { log.push_back("unitpricetotals"); };
  }

  void run(std::vector<store::barline>& lines, flag ask = -1) {
    std::array<std::string, 11> notes{};
    printbarlist(lines, "", "J1", "R1", "CONTRACTOR", "JOB NAME", "WALLS", "", "", "", "", "",
                 notes, ask, 0, store::gs.curjob, store::gs.currelease);
  }
  // The bar is left out while the result is still empty: "a", "b" gives "a|b", but a leading empty
  // entry leaves no mark.
  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : "|") + x;
    return s;
  }
};

TEST_F(barlisttest, explore) {
  dialogs->allowunscripted();
  settings::gs.parmsline28 = 2;
  auto lines = fixturelines();
  run(lines);
  std::cout << lastdocument.textdump() << "\n" << dialogs->transcripttext();
}

}  // namespace

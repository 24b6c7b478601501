#pragma once
// A materials table with the standard bar sizes of the three size modes (their published unit
// weights) and a few mesh, accessory and labor rows, fresh settings and run state per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "data/settingsstate.h"
#include "store/records.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace linestest {

inline materials::materialrecord materialrow(const std::string& category, const std::string& name,
                                             const std::string& factor, double lbs) {
  materials::materialrecord m;
  m.category = category;
  m.ish = " ";
  m.mat6 = name;
  m.wtfactor = factor;
  m.lbsperunit = lbs;
  return m;
}

class linesfixture : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  void SetUp() override {
    testsupport::resetglobals();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    auto mesh = materialrow("M", "6X6W", "Q", 21.0);
    mesh.sqftper = 100;
    rows.push_back(mesh);
    rows.push_back(materialrow("A", "CHAIR", "Q", 0.25));
    rows.push_back(materialrow("A", "BLOCK", "Q", 1000));
    rows.push_back(materialrow("L", "THR", "", 0));
    rows.push_back(materialrow("R", "WIRE", "F", 0.5));
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
  }

  void TearDown() override {
    testsupport::resetglobals();
  }

  static std::int32_t row(const std::string& name) { return materials::materialindexbysize(name); }

  static void softmetricsizes() {
    settings::gs.isimperialsizes = 0;
    settings::gs.issoftmetricsizes = -1;
    settings::gs.ishardmetricsizes = 0;
  }
  static void hardmetricsizes() {
    settings::gs.isimperialsizes = 0;
    settings::gs.issoftmetricsizes = 0;
    settings::gs.ishardmetricsizes = -1;
  }
  static void metriclengths() {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  }
};

// A bar line: quantity, size text, tag length in the current unit, bend type, mark.
inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen = 0,
                          const std::string& typ = "", const std::string& mark = "") {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.typ = typ;
  l.mark = mark;
  return l;
}

// 1-based array of the lines.
inline std::vector<store::barline> list(std::initializer_list<store::barline> items) {
  std::vector<store::barline> v(1);
  v.insert(v.end(), items.begin(), items.end());
  return v;
}

}  // namespace linestest

/*
 * Gives each test a known bar list and screen state, with scripted answers in place of a user.
 * SetUp loads the materials, the function codes and two settings before it sets up the grid. A
 * test then builds lines with bar, puts them in the list through setlines and reads or changes
 * them with at. TearDown fails the test if the dialogs are not done, so a scripted question has to
 * be asked.
 */
#pragma once
// The detailing screen's state with the standard materials, the function-code table and
// scripted dialogs, fresh for each test of the checks run when a line is left.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "store/records.h"
#include "detailing/nodrawing.h"
#include "support/tempdrive.h"

namespace leavingtest {

// The values are positions in dim and not in alphabetical order: G is 7, J is 8, O is 9 and H is
// 10.
enum slot : int { A = 1, B, C, D, E, F, G, J, O, H, K, R };
using dims = std::initializer_list<std::pair<int, std::int32_t>>;

inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                          const std::string& typ = "", const std::string& mark = "", dims values = {}) {
  store::barline l;
  l.qty = qty;
  l.szgr = core::padright(size, 12);
  l.taglen = taglen;
  l.typ = core::padright(typ, 3);
  l.mark = core::padright(mark, 8);
  for (const auto& [s, v] : values) l.dim[static_cast<std::size_t>(s)] = v;
  return l;
}

// Lengths are whole quarter inches, 48 to the foot: feet(2.5) is 120. A remainder below a quarter
// inch is cut off.
constexpr std::int32_t feet(double f) { return static_cast<std::int32_t>(f * 48); }

class leavingfixture : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::unique_ptr<testsupport::scripteddialogs> dialogs = std::make_unique<testsupport::scripteddialogs>();

  testsupport::nodrawing drawing;

  void SetUp() override {
    detailing::resetleavinghooks();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    // Rows go in from slot 1, and the materials are counted after the copy.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    functions::loadfunctioncodetable();
    settings::gs.parmsline120 = -1;
    settings::gs.parmsline186 = -1;
    detailing::setupgrid();
  }
  void TearDown() override {
    EXPECT_TRUE((*dialogs)->done()) << (*dialogs)->transcripttext();
    dialogs.reset();
    detailing::resetleavinghooks();
  }

  // The list 1..n.
  static void setlines(std::initializer_list<store::barline> items) { setlines(std::vector<store::barline>(items)); }
  static void setlines(const std::vector<store::barline>& items) {
    int count = static_cast<int>(items.size());
    // Sized first, because the loop below writes slots 1 to count without a bounds check.
    detailing::resetarraytotallines(count);
    int i = 1;
    for (const auto& l : items) detailing::dg.linearray[static_cast<std::size_t>(i++)] = l;
    detailing::renumberlines();
  }
  static store::barline& at(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  std::string shown() const { return (*dialogs)->transcripttext(); }
};

}  // namespace leavingtest

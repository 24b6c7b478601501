#pragma once
// What the drawing path tests share: field texts, field arrays and a fixture that gives each
// case fresh settings with the letter-to-field hook the path rules read.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"

namespace barpathtesting {

// Dimension texts by letter ("A" -> text).
using dims = std::vector<std::pair<std::string, std::string>>;

// Imperial field text of a length: feet in characters 3 and 4, inches in 5 and 6, the quarter
// in 7, zero-filled, so its path length code is characters 3 to 7.
inline std::string ft(int feet, int inches = 0, int quarter = 0) {
  return "00" + core::formatmask(feet, "00") + core::formatmask(inches, "00") +
         core::formatmask(quarter, "0");
}

// The imperial field text of a length in quarter-inches.
inline std::string q(int quarters) { return ft(quarters / 48, quarters % 48 / 4, quarters % 4); }

// The field entry of a dimension letter.
inline std::string& dimfield(bending::pathfields& f, const std::string& letter) {
  return f[static_cast<std::size_t>(bending::dimletterindexab(letter))];
}

// A field array of the bar: the size, the bend type as typed (blank-padded) and the dimension
// texts; any list or map of (letter, text) pairs.
template <class Dimensions>
bending::pathfields fieldarray(const std::string& type, const Dimensions& d,
                               const std::string& size = "#5") {
  bending::pathfields f(bending::pathfieldcount);
  f[3] = size;
  f[14] = " " + type + " ";
  for (const auto& [letter, text] : d) dimfield(f, letter) = text;
  return f;
}
inline bending::pathfields fieldarray(const std::string& type, const dims& d, const std::string& size = "#5") {
  return fieldarray<dims>(type, d, size);
}

// Sets dimension texts written as "H=50 K=100" ("K=" leaves K blank).
inline void setdims(bending::pathfields& f, const std::string& changes) {
  std::istringstream in(changes);
  std::string change;
  while (in >> change) {
    const std::size_t eq = change.find('=');
    dimfield(f, change.substr(0, eq)) = change.substr(eq + 1);
  }
}

// The path of a field array; the pair starts non-zero so a rule that leaves it shows.
inline std::string drawpath(bending::pathfields& f, std::int16_t flag = 0) {
  std::array<std::int32_t, 2> pair{7, 7};
  return bending::barpathstring(f, pair, flag);
}

// Fresh settings and bending state for each case, the path rules' letter hook in place; a
// fixture adds its own settings in casesettings, which reset() also applies.
class barpathfixture : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // Leaves the default settings behind, not this fixture's own, for whatever test runs next.
  void TearDown() override { testsupport::resetglobals(); }
  void reset() {
    testsupport::resetglobals();
    casesettings();
  }
  virtual void casesettings() {}
};

}  // namespace barpathtesting

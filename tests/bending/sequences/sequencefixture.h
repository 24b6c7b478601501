#pragma once
// Shared set-up of the bending sequence and developed length tests: the preference defaults the
// engine relies on, and the field array the engine hands the builder for a bar in quarter-inches.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "bending/sequences/devlength.h"
#include "bending/types/bendletters.h"
#include "bending/types/state.h"
#include "units/bendseqfields.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace sequencetest {

using bending::dimarray;

// Slots of "ABCDEFGJOHKR".
enum slot { A = 1, B, C, D, E, F, G, J, O, H, K, R };

class sequencefixture : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    core::savedimperiallengths = core::flagfalse;
  }
  static void reset() {
    testsupport::resetglobals();
    // The preference decoder's defaults: lengths rounded, the small-bar pin class switch on.
    settings::gs.parmsline16 = -1;
    settings::gs.parmsline127 = -1;
  }
  static void metric() {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  }
  static bending::sequencefieldarray fieldsfor(const std::string& type, const dimarray& d) {
    bending::sequencefieldarray f(bending::sequencefieldcount);
    f[14] = core::right("   " + type, 3);
    const std::pair<int, int> entries[] = {{A, 15}, {B, 16}, {C, 17}, {D, 18}, {E, 19}, {F, 20},
                                           {G, 21}, {J, 25}, {O, 24}, {H, 22}, {K, 23}, {R, 26}};
    for (auto [s, e] : entries)
      f[static_cast<std::size_t>(e)] = bending::sequencedimensionfield(d[static_cast<std::size_t>(s)]);
    return f;
  }
  static std::string sequence(const std::string& type, const dimarray& d, bool* impossible = nullptr) {
    auto f = fieldsfor(type, d);
    double extra = 0;
    return bending::bendingsequence(f, extra, 5, core::flagtrue, impossible);
  }
  // The results of a built-in rule: letters, directions and angles run together.
  static std::string resultstext(const bending::sequenceresults& res) {
    std::string t = res.segmentletters + " ";
    for (std::size_t k = 1; k < res.directioncodes.size(); ++k) t += res.directioncodes[k];
    for (std::size_t k = 1; k < res.bendangles.size(); ++k) t += " " + res.bendangles[k];
    return t;
  }
};

// Legs of 48; over 48, H gives 30 degrees, K 45, J 14, R 61; O is longer than every leg.
inline dimarray slopes() {
  dimarray d{};
  for (int s : {A, B, C, D, E, F, G}) d[static_cast<std::size_t>(s)] = 48;
  d[H] = 24;
  d[K] = 34;
  d[J] = 12;
  d[R] = 42;
  d[O] = 100;
  return d;
}

}  // namespace sequencetest

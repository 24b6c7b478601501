#pragma once
// Shared set-up of the length computation suites: start settings, an empty shapes table, and a
// deduction engine that answers a fixed amount so that cut lengths do not depend on the
// developed length engine's tables.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "bending/lengths/linelengths.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "store/records.h"
#include "support/tempdrive.h"

namespace lengthstest {

// What the fake engine was last asked, and what it answers.
struct fakeengine {
  static inline double answer = 2;  // half-inches: a whole deduction of 4 quarter-inches
  static inline bool impossible = false;
  static inline int calls = 0;
  static inline std::string type;
  static inline std::int16_t size = 0;
  static inline std::int32_t taglength = 0;
  static double run(const bending::linetype& t, std::int16_t s, const bending::dimarray&,
                    std::int32_t& tag, std::int16_t&, std::int32_t&, bool* cannot,
                    const bending::enginetype*) {
    ++calls;
    type = t.text;
    size = s;
    taglength = tag;
    if (cannot) *cannot = impossible;
    return answer;
  }
};

class lengthsfixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    fakeengine::answer = 2;
    fakeengine::impossible = false;
    fakeengine::calls = 0;
    bending::deductionengine = &fakeengine::run;
  }
  void TearDown() override {
    bending::deductionengine = &bending::developedlength;
    testsupport::resetglobals();
  }
  static void metric() {
    auto& g = settings::gs;
    g.isimperiallengths = 0;
    g.ismetriclengths = -1;
    g.isimperialsizes = 0;
    g.issoftmetricsizes = -1;
  }
  // Adds a shapes-file record and returns it for filling in.
  static bending::shaperecord& addshape(const std::string& type) {
    bending::shaperecord r;
    r.bendtype = type;
    bending::bs.shapes.push_back(r);
    return bending::bs.shapes.back();
  }
};

// Dimensions written as "A=12 B=40 R=-3".
inline bending::dimarray dims(const std::string& text) {
  bending::dimarray d{};
  std::istringstream in(text);
  std::string item;
  const std::string order = "ABCDEFGJOHKR";
  while (in >> item) {
    const auto k = order.find(item[0]);
    if (k == std::string::npos || item.size() < 3 || item[1] != '=') {
      ADD_FAILURE() << "bad dimension " << item;
      continue;
    }
    d[k + 1] = std::stoi(item.substr(2));
  }
  return d;
}

// A bent line of size 5 (imperial) or 16 (soft metric) with the type and dimensions.
inline store::barline line(const std::string& type, const std::string& dimtext) {
  store::barline l;
  l.szgr = settings::gs.isimperialsizes != 0 ? "5" : "16";
  l.typ = type;
  l.dim = dims(dimtext);
  return l;
}

}  // namespace lengthstest

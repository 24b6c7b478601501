#pragma once
// The editing screen with the Code and Qty stages' state and stand-ins reset for each test, and
// a small list of straight #5 bars marked A1, A2, ...
#include "detailing/edit_support.h"

#include <vector>

#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridactions.h"
#include "lines/state.h"

namespace edittest {

constexpr int ccode = 11;

class codeqtyscreen : public editscreen {
 protected:
  void SetUp() override {
    detailing::resetcodeqtyhooks();
    editscreen::SetUp();
    // The drawing shows the callout of a line the stages drew; here the zooms are kept.
    detailing::editinghooks.zoomcallout = [this](std::int16_t callno) { zooms.push_back(callno); };
  }
  void TearDown() override {
    detailing::editinghooks.zoomcallout = nullptr;
    editscreen::TearDown();
    detailing::resetcodeqtyhooks();
  }

  std::vector<std::int16_t> zooms;  // the call numbers zoomed to

  // These tests look at what the stages do to the list; the mark checks on leaving a line have
  // their own tests and would question the fixtures' marks here.
  void openjob(const std::string& lenim = "I", const std::string& number = "24") {
    editscreen::openjob(lenim, number);
    settings::gs.parmsline14 = 0;
    settings::gs.parmsline186 = 0;
  }

  // Lines 1..n: quantity i, size 5, 10 feet, mark "A" + i.
  static void fill(int n) {
    int count = n;
    detailing::resetarraytotallines(count);
    for (int i = 1; i <= n; ++i) {
      store::barline l;
      l.line = i;
      l.qty = i;
      l.szgr = core::padright("5", 12);
      l.taglen = 480;
      l.mark = core::padright("A" + std::to_string(i), 8);
      line(i) = l;
    }
    detailing::showgridpageofindex(1);
  }
  static std::vector<std::string> marks() {
    std::vector<std::string> out;
    for (int i = 1; i <= detailing::dg.n(); ++i) out.push_back(core::trimvariant(line(i).mark));
    return out;
  }
};

}  // namespace edittest

#pragma once
// The materials of the line checks' fixture, a fresh function-code table (drawing product on),
// and the hooks of the lower libraries back at their defaults around each test.
#include "bending/lengths/arcsplit.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/state.h"
#include "lines/linesfixture.h"
#include "platform/os.h"
#include "store/incoming.h"

namespace functionstest {

using linestest::bar;

class functionsfixture : public linestest::linesfixture {
 protected:
  void SetUp() override {
    linestest::linesfixture::SetUp();
    store::resetincominghooks();
    bending::resetarcsplithooks();
    settings::gs.cadproductmode = -1;
    functions::loadfunctioncodetable();
    platform::recordedcalls().clear();
  }
  void TearDown() override {
    store::resetincominghooks();
    bending::resetarcsplithooks();
    linestest::linesfixture::TearDown();
  }
  static std::size_t beeps() {
    std::size_t n = 0;
    for (const auto& c : platform::recordedcalls()) n += c == "sound:beep";
    return n;
  }
  static void setparm(int line, const std::string& value) {
    settings::gs.parmslines[static_cast<std::size_t>(line)] = std::string(40, ' ') + value;
  }
};

}  // namespace functionstest

#pragma once
// The functions fixture with the engine's registry, hooks and marking state put back around
// each test, and a function line builder.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "functions/engine/engine.h"
#include "functions/inputs/inputslots.h"
#include "functions/engine/markgenerated.h"
#include "functions/functionsfixture.h"

namespace functionstest {

class enginefixture : public functionsfixture {
 protected:
  std::vector<functions::functionhandler> savedhandlers;

  void SetUp() override {
    functionsfixture::SetUp();
    savedhandlers = functions::functionhandlers();
    functions::inputs::resetinputhooks();
    functions::markstate = functions::markglobals{};
  }
  void TearDown() override {
    functions::functionhandlers() = savedhandlers;
    functions::inputs::resetinputhooks();
    functions::markstate = functions::markglobals{};
    functionsfixture::TearDown();
  }

  // A function line of the code and size with inputs {slot, value}.
  static store::barline fnline(const std::string& code, const std::string& size,
                               std::initializer_list<std::pair<int, std::int32_t>> inputs, std::int32_t qty = 0) {
    store::barline l = bar(qty, size);
    l.code = core::padright(code, 4);
    l.req = 1;
    l.times = 1;
    for (const auto& [k, v] : inputs) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }
  // The generated lines of the function line (1-based).
  static std::vector<store::barline> generate(store::barline& fl, double* weight = nullptr,
                                              functions::generationresult* result = nullptr) {
    std::vector<store::barline> out(2);
    double w = 0;
    const auto r = functions::generatefunctionbars(fl, out, w);
    if (weight) *weight = w;
    if (result) *result = r;
    return out;
  }
  static std::string note(const store::barline& l) { return core::trimvariant(l.comment); }
  static std::string mark(const store::barline& l) { return core::trimvariant(l.mark); }
};

}  // namespace functionstest

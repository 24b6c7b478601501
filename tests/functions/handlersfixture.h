#pragma once
// The engine fixture with the drawing side's answers to the ring function (no callout arc, no
// "DD" pick) and a few readers of the generated lines.
#include <string>
#include <vector>

#include "core/text.h"
#include "functions/enginefixture.h"
#include "functions/engine/handlers.h"

namespace functionstest {

class handlersfixture : public enginefixture {
 protected:
  void SetUp() override {
    enginefixture::SetUp();
    functions::ringhooks.calloutarcflag = [](const store::barline&) { return false; };
    functions::ringhooks.pickeddd = [] { return false; };
  }
  static bool iscomment(const store::barline& l) { return core::trimvariant(l.code) == "C"; }
  // The bar lines of a generated set, comment lines left out.
  static std::vector<store::barline> bars(const std::vector<store::barline>& out) {
    std::vector<store::barline> b;
    for (std::size_t i = 1; i < out.size(); ++i)
      if (!iscomment(out[i]) && out[i].qty > 0) b.push_back(out[i]);
    return b;
  }
  static std::vector<std::int32_t> taglens(const std::vector<store::barline>& out) {
    std::vector<std::int32_t> t;
    for (const auto& l : bars(out)) t.push_back(l.taglen);
    return t;
  }
  static std::vector<std::int32_t> qtys(const std::vector<store::barline>& out) {
    std::vector<std::int32_t> t;
    for (const auto& l : bars(out)) t.push_back(l.qty);
    return t;
  }
  static std::string type(const store::barline& l) { return core::trimvariant(l.typ); }
  static std::string heading(const store::barline& l) { return core::trimvariant(l.commentexpanded); }
};

}  // namespace functionstest

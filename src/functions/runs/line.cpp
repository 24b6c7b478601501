// LINE: parallel runs across a span, each run cut from stock bars lapped end to end.
#include <cstdint>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/engine.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runsets.h"
#include "functions/runs/stocksplit.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {

namespace in = inputs::line;

// The 64-bit parameters let callers pass a doubled clearance without overflow; only the difference
// has to fit 32 bits.
std::int32_t difference(std::int64_t a, std::int64_t b) {
  const std::int64_t d = a - b;
  if (d > INT32_MAX || d < INT32_MIN) throw generationfailure("a length is out of range");
  return static_cast<std::int32_t>(d);
}

void linehandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const std::int32_t clearance = f.input(in::clearance);
  const std::int32_t run = difference(f.input(in::length), 2LL * clearance);
  const std::int32_t spacing = f.input(in::spacing);
  const std::int32_t e = functioncodefactorcount(f.code, spacing);
  const std::int32_t span = difference(f.input(in::span), 2LL * (static_cast<std::int64_t>(clearance) + e));
  // The quantity input is passed by reference, so it is cleared on the line when the span supplies
  // the count.
  const std::int32_t n = setbarcountatleastone(fl, span, spacing, fl.dfinputs[in::qty]);

  const std::int32_t stock = f.input(in::stock), lap = f.input(in::lap);
  const std::int32_t hook1in = f.input(in::hook1), hook2 = f.input(in::hook2);
  const std::int16_t hookcode = static_cast<std::int16_t>(f.input(in::hookcode));
  std::int32_t full = 0, shorts = 0, ls = 0, adjustment = 0, hooked = 0;
  double feet = 0;
  computestocksplithookonstock(run, stock, lap, full, shorts, ls, feet, hooked, hook1in, hook2, adjustment, 0,
                               core::sizenumberfromtext(fl.szgr), 0, f.input(in::hookstock) == 1 ? -1 : 0);

  runset r;
  r.header = &fl;
  r.hook1 = hook1in;
  // The hooked stock bar becomes a line of its own. Clearing hook1 afterwards keeps the run set
  // from carrying the same hook again, and the flag tells it that this bar exists.
  if (hooked > 0) {
    addrunbar(f, fl, n, hooked, "stock bar w/hook", hook1in, 0, hookcode);
    r.hook1 = 0;
    r.hookedstockmade = true;
  }

  // Rounding of the short bar to a stock length, unless the run is hooked.
  const std::int32_t rounding = (hook1in > 0 || hook2 > 0) ? 0 : f.input(in::stockrounding);
  // Only a single short bar without adjustment is rounded. With rounding 240, a short bar of 200
  // grows to 240, while one of 300 is replaced by another full stock bar.
  if (ls > 0 && shorts == 1 && adjustment == 0 && rounding > 0 && ls != rounding) {
    if (ls < rounding) {
      ls = rounding;
    } else {
      ++full;
      shorts = 0;
    }
  }

  r.runs = n;
  r.full = full;
  r.shorts = shorts;
  r.shortlength = ls;
  r.adjustment = adjustment;
  r.stock = stock;
  r.lap = lap;
  r.spacing = spacing;
  r.hook2 = hook2;
  r.hookcode = hookcode;
  appendrunset(f, r);

  // The prefix shows the length as entered, before clearance, and is set before the call that gets
  // nothing but the frame.
  if (settings::gs.cadprefsline96) {
    f.placementprefix = core::trimvariant(core::formatlength(f.input(in::length))) + ", ";
    addstockplacementtext(f);
  }
}

}  // namespace

void registerlinehandler() { registerfunctionhandler(inputs::lineindex, linehandler); }

}  // namespace functions

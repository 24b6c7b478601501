// VARY: the bars across a trapezoid, each its own length between the two parallel sides, each
// cut from stock as a run of its own.
#include <cmath>
#include <cstdint>
#include <utility>

#include "functions/runs/barcounts.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "units/lengths.h"

namespace functions {

namespace {

namespace in = inputs::vary;

std::int32_t hookangle(std::int32_t code) { return code == 1 ? 180 : code == 2 ? 135 : 90; }

void varyhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const std::int32_t spacing = f.input(in::spacing);
  const std::int32_t e = functioncodefactorcount(f.code, spacing);
  const std::int32_t c = f.input(in::clearance);
  const std::int64_t span = static_cast<std::int64_t>(f.input(in::span)) - 2LL * (c + e);
  if (span > INT32_MAX || span < INT32_MIN) throw generationfailure("a length is out of range");
  const std::int32_t n = setbarcount(fl, static_cast<std::int32_t>(span), spacing, fl.dfinputs[in::qty]);

  // Without a span the bars are spread over the count: the span input holds the spread while
  // the bars are made and is cleared again afterwards.
  const bool nospan = f.input(in::span) < 1;
  const double difference = std::fabs(static_cast<double>(f.input(in::length1)) - f.input(in::length2));
  double d = 0;
  if (nospan) {
    d = n > 1 ? difference / (n - 1) : difference;
    fl.dfinputs[in::span] = core::clng32(n > 1 ? (n - 1) * d : d);
  } else if (n > 1) {
    d = static_cast<double>(span) / (n - 1);
  }
  if (f.input(in::length1) < f.input(in::length2)) std::swap(fl.dfinputs[in::length1], fl.dfinputs[in::length2]);

  const double l1 = f.input(in::length1), l2 = f.input(in::length2);
  const double spread = f.input(in::span);
  const std::int32_t angle = hookangle(f.input(in::hookcode));
  for (std::int32_t i = 1; i <= n; ++i) {
    // With a span the first bar stands at the clearance; without one the lengths run from the
    // first to the second length exactly.
    const double x = nospan ? (i - 1) * d : c + e + (i - 1) * d;
    double length = 0;
    if (l1 == l2)
      length = l1 - 2.0 * c;
    else if (spread != 0)
      length = l1 - 2.0 * c + x / spread * (l2 - l1);
    const double whole = std::floor(length);
    if (whole > INT32_MAX || whole < INT32_MIN) throw generationfailure("a length is out of range");
    const std::int32_t bar = core::roundtowholeinchifset(static_cast<std::int32_t>(whole));
    store::barline copy = fl;
    copy.qty = 0;
    fl.qty = 0;
    runtextspacing(inputs::varyindex, static_cast<std::int16_t>(i), n, f.lines, f.count, copy, bar,
                   f.input(in::stock), f.input(in::lap), 1, spacing, f.input(in::hook1), f.input(in::hook2), angle,
                   angle, "");
  }
  if (nospan) fl.dfinputs[in::span] = 0;
}

}  // namespace

void registervaryhandler() { registerfunctionhandler(inputs::varyindex, varyhandler); }

}  // namespace functions

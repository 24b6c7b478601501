// COLV: column verticals cut from stock with laps; MLEN: bars whose length is the sum of up
// to six lengths, hooked at one end.
#include <cstdint>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/stocksplit.h"

namespace functions {

namespace {

// Makes straight bar lines from a count across a span and a length, both less clearance at each
// end. One handler splits the length into stock bars with laps and adds the full and short bars as
// separate lines; the other adds up several lengths for a single bar. Counts and lengths are
// formed in 64 bits and checked before they are narrowed.
std::int32_t product(std::int64_t a, std::int64_t b) {
  const std::int64_t p = a * b;
  if (p > INT32_MAX) throw generationfailure("too many bars");
  return static_cast<std::int32_t>(p);
}

void colvhandler(engineframe& f) {
  namespace in = inputs::colv;
  store::barline& fl = f.functionline;
  const std::int32_t c = f.input(in::clearance);
  const std::int32_t stock = f.input(in::stock);
  std::int32_t full = 0, shorts = 0, ls = 0, x = 0;
  double feet = 0;
  splitrunintostockbars(f.input(in::length) - 2 * c, stock, f.input(in::lap), full, shorts, ls, feet, 0, 0, x);
  const std::int32_t n = setbarcount(fl, f.input(in::span) - 2 * c, f.input(in::spacing), fl.dfinputs[in::qty]);
  f.pendingnote.clear();
  // Each of the n verticals needs its own set: 8 verticals of two full bars and one short give 16
  // and 8.
  f.pendingcount = product(n, full);
  f.pendinglength = stock;
  addbars(f);
  f.pendingcount = product(n, shorts);
  f.pendinglength = ls;
  addbars(f);
}

void mlenhandler(engineframe& f) {
  namespace in = inputs::mlen;
  store::barline& fl = f.functionline;
  const std::int32_t c = f.input(in::clearance);
  const std::int32_t n = setbarcount(fl, f.input(in::span) - 2 * c, f.input(in::spacing), fl.dfinputs[in::qty]);
  std::int64_t length = -2LL * c;
  // Relies on the six length slots being numbered in a row; unused ones must hold 0 to add
  // nothing.
  for (int k = in::length1; k <= in::length6; ++k) length += f.input(k);
  if (length > INT32_MAX || length < INT32_MIN) throw generationfailure("a length is out of range");
  const std::int32_t before = f.count;
  addrunbar(f, fl, n, static_cast<std::int32_t>(length), "", f.input(in::hook), 0, 0);
  // The type is set only on a line that was really added; otherwise an earlier line would be
  // changed.
  if (f.count > before && (settings::gs.isestimatingmode || core::isblanktext(fl.typ))) {
    store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
    if (f.input(in::bendtype) == 2) l.typ = core::padright("L", 3);
    if (f.input(in::bendtype) == 3) l.typ = core::padright("H", 3);
  }
}

}  // namespace

void registercolumnhandlers() {
  registerfunctionhandler(inputs::colvindex, colvhandler);
  registerfunctionhandler(inputs::mlenindex, mlenhandler);
}

}  // namespace functions

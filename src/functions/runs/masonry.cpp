// CMUV: the vertical bars of a block wall, a column of lift bars lapped up to the top at every
// position, a short top piece merged into the bar below, the positions as the required count.
#include <cstdint>
#include <string>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/stocksplit.h"
#include "units/lengths.h"

namespace functions {

namespace {

namespace in = inputs::cmuv;

std::int32_t product(std::int64_t a, std::int64_t b) {
  const std::int64_t p = a * b;
  if (p > INT32_MAX || p < INT32_MIN) throw generationfailure("too many bars");
  return static_cast<std::int32_t>(p);
}

// Works out one column of bars first, then the number of positions, and multiplies the generated
// lines by the positions at the end.
void cmuvhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const auto hookcode = static_cast<std::int16_t>(f.input(in::hookcode));
  // A missing count of bars per position is written into the line itself as 1, since a 0 would
  // wipe out the products below.
  if (fl.dfinputs[in::barsperposition] < 1) fl.dfinputs[in::barsperposition] = 1;
  const std::int32_t lap = f.input(in::lap);
  // Each lift bar is as long as the lift plus the lap that reaches into the next one.
  const std::int32_t stock = f.input(in::liftheight) + lap;
  const std::int32_t run = f.input(in::wallheight) - f.input(in::topclearance);
  std::int32_t full = 0, tops = 0, toplength = 0, x = 0;
  double feet = 0;
  splitrunintostockbars(run, stock, lap, full, tops, toplength, feet, 0, 0, x);

  if (full > 1 && tops > 0 && stock > 0) {
    const bool merge = settings::gs.parmsline460 > 0
                           ? core::lengthinquarterinches(stock + toplength - lap) <= settings::gs.parmsline460 * 4
                           : core::lengthinquarterinches(toplength - lap) <= settings::gs.parmsline396 * 4;
    if (merge) {
      --full;
      toplength = toplength - lap + stock;
    }
  }

  const std::int32_t span = f.input(in::span), spacing = f.input(in::spacing);
  std::int32_t positions = setbarcount(fl, span, spacing, fl.dfinputs[in::qty]);
  // A span shorter than the spacing counts as 0 under the common rule; here it still gets a bar at
  // each end.
  if (span >= 1 && positions == 0 && span < spacing) positions = 2;
  if (positions == 0) return;
  const std::int32_t per = f.input(in::barsperposition);
  full = product(full, per);
  tops = product(tops, per);

  std::string note = "CMU Verts";
  if (spacing > 0) {
    const std::string s = settings::gs.isimperiallengths ? core::trimvariant(core::formatlengthorinches(spacing))
                                                         : std::to_string(spacing) + core::lengthunitmark();
    note += " @ " + s + " ";
  }
  note = core::trimvariant(core::replaceall(note, " @ ", "@"));
  note += " LAP" + std::to_string(core::lengthininchesormm(lap)) + core::lengthunitmark();
  note = core::replaceall(note, "mm", "");

  const std::int32_t tophook = f.input(in::tophook);
  // When the wall divides into full bars with no top piece, one full bar is turned into the top
  // piece so that the hook has a bar to sit on.
  if (tophook > 0 && full > 0 && tops == 0 && toplength == 0) {
    --full;
    tops = 1;
    toplength = stock;
  }
  addrunbar(f, fl, full, stock, note, 0, 0, hookcode);
  const std::string topnote = "TOP CMU Vert Bars";
  if (tophook < 1) {
    if (tops != 0 || toplength != 0) addrunbar(f, fl, tops, toplength, topnote, 0, 0, hookcode);
  } else if (toplength != 0) {
    addrunbar(f, fl, tops, toplength, topnote, tophook, 0, hookcode);
  } else {
    // With no top length at all, the hook goes on a single bar of lap length.
    addrunbar(f, fl, 1, lap, topnote, tophook, 0, hookcode);
  }
  if (f.count < 1) return;

  for (std::int32_t i = 1; i <= f.count; ++i) {
    store::barline& l = f.lines[static_cast<std::size_t>(i)];
    if (settings::gs.isestimatingmode) {
      if (positions > 0) l.qty = product(l.qty, positions);
    } else {
      // Outside estimating mode the positions go into the required count: 40 positions with 3
      // required make 120. Above 999, as with 400 and 3, the quantity is multiplied by the
      // positions instead and the line's required count is left as it is.
      const std::int32_t m = fl.req < 1 ? positions : product(positions, fl.req);
      if (m > 999)
        l.qty = product(std::max(1, l.qty), positions);
      else
        l.req = m;
    }
  }
  // The function line shows a quantity only when a single line was generated, because one number
  // could not stand for several different bars.
  if (settings::gs.isestimatingmode) fl.qty = f.count == 1 ? f.lines[1].qty : 0;
}

}  // namespace

void registermasonryhandler() { registerfunctionhandler(inputs::cmuvindex, cmuvhandler); }

}  // namespace functions

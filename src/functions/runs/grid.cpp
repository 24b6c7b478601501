// GRID and GRIX: two sets of runs over a rectangle, one along its length and one along its
// width, then every quantity times the layers. GRIX gives the width set its own size,
// spacing, stock and lap.
#include <cstdint>

#include "core/text.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/engine.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runsets.h"
#include "functions/runs/stocksplit.h"
#include "units/sizes.h"

namespace functions {

namespace {

// Takes the clearance off both ends. The 64-bit arithmetic lets the doubled clearance be checked
// before the result is narrowed; an out-of-range length stops the generation by exception.
std::int32_t lessclearance(std::int32_t value, std::int64_t clearance) {
  const std::int64_t d = value - 2 * clearance;
  if (d > INT32_MAX || d < INT32_MIN) throw generationfailure("a length is out of range");
  return static_cast<std::int32_t>(d);
}

// Inputs of both functions in one shape, so that the handler needs no case for where a value came
// from. The width set's values are filled for GRID too; widthsize stays 0 there, meaning the
// line's own size.
struct gridinputs {
  std::int32_t length = 0, width = 0;
  std::int32_t spacing = 0, stock = 0, lap = 0;            // length set
  std::int32_t wspacing = 0, wstock = 0, wlap = 0;         // width set
  std::int32_t lh1 = 0, lh2 = 0, wh1 = 0, wh2 = 0;
  std::int32_t clearance = 0, layers = 0, widthsize = 0;
  std::int16_t hookcode = 0;
};

gridinputs readinputs(const engineframe& f, bool grix) {
  gridinputs g;
  g.length = f.input(1);
  g.width = f.input(2);
  g.spacing = f.input(3);
  g.stock = f.input(4);
  g.lap = f.input(5);
  g.lh1 = f.input(6);
  g.lh2 = f.input(7);
  g.wh1 = f.input(8);
  g.wh2 = f.input(9);
  // The width set starts as a copy of the length set, and GRIX replaces a value only when its own
  // input is above 0. These copies must therefore come before the GRIX block.
  g.wspacing = g.spacing;
  g.wstock = g.stock;
  g.wlap = g.lap;
  if (grix) {
    namespace in = inputs::grix;
    g.widthsize = f.input(in::widthsize);
    if (f.input(in::widthspacing) > 0) g.wspacing = f.input(in::widthspacing);
    if (f.input(in::widthstock) > 0) g.wstock = f.input(in::widthstock);
    if (f.input(in::widthlap) > 0) g.wlap = f.input(in::widthlap);
    g.clearance = f.input(in::clearance);
    g.hookcode = static_cast<std::int16_t>(f.input(in::hookcode));
    g.layers = f.input(in::layers);
  } else {
    namespace in = inputs::grid;
    g.clearance = f.input(in::clearance);
    g.hookcode = static_cast<std::int16_t>(f.input(in::hookcode));
    g.layers = f.input(in::layers);
  }
  return g;
}

// One set: runs of run length cut from stock, counted over across at the spacing.
void appendset(engineframe& f, const store::barline& header, std::int32_t run, std::int32_t across,
               std::int32_t clearance, std::int32_t spacing, std::int32_t stock, std::int32_t lap,
               std::int32_t hook1, std::int32_t hook2, std::int16_t hookcode, const std::string& prefix) {
  std::int32_t full = 0, shorts = 0, ls = 0, adjustment = 0;
  double feet = 0;
  computestocksplit(run, stock, lap, full, shorts, ls, feet, hook1, hook2, adjustment, 0,
                    core::sizenumberfromtext(header.szgr), 0);
  // The factor count moves the first and last run further in, on top of the clearance. With factor
  // 0.5 and spacing 48, e is 24; across 480 with clearance 8 leaves 480 - 2 * 32 = 416, which
  // takes 10 runs.
  const std::int32_t e = functioncodefactorcount(f.code, spacing);
  const std::int32_t n = barsinspanatleastone(lessclearance(across, static_cast<std::int64_t>(clearance) + e), spacing);
  runset r;
  r.header = &header;
  r.runs = n;
  r.full = full;
  r.shorts = shorts;
  r.shortlength = ls;
  r.adjustment = adjustment;
  r.stock = stock;
  r.lap = lap;
  r.spacing = spacing;
  r.hook1 = hook1;
  r.hook2 = hook2;
  r.hookcode = hookcode;
  r.gridnote = true;
  r.prefix = prefix;
  appendrunset(f, r);
}

// Builds the length set and then the width set, both appended to the same line list, and applies
// the layers last.
void gridhandler(engineframe& f, bool grix) {
  store::barline& fl = f.functionline;
  // The width set gets its own copy of the line, so a GRIX size changes only that set. The run set
  // keeps a pointer to its header, so the copy has to live until appendset returns.
  store::barline widthline = fl;
  fl.qty = 0;
  const gridinputs g = readinputs(f, grix);
  if (grix && g.widthsize > 0) widthline.szgr = core::padright(core::numtext(g.widthsize), 12);

  // The prefix follows the direction the bars run: at length 120 and width 240 the length set is
  // marked "SW " and the width set "LW ". A square gets neither.
  const std::string lengthprefix = g.length < g.width ? "SW " : (g.width < g.length ? "LW " : "");
  const std::string widthprefix = g.length < g.width ? "LW " : (g.width < g.length ? "SW " : "");
  // The run length arrives with its clearance already taken off, while the distance across is
  // passed whole because appendset reduces it itself.
  appendset(f, fl, lessclearance(g.length, g.clearance), g.width, g.clearance, g.spacing, g.stock, g.lap, g.lh1,
            g.lh2, g.hookcode, lengthprefix);
  appendset(f, widthline, lessclearance(g.width, g.clearance), g.length, g.clearance, g.wspacing, g.wstock, g.wlap,
            g.wh1, g.wh2, g.hookcode, widthprefix);

  // Lines are numbered from 1. Multiplying after both sets are in covers them all in one pass; a
  // layer input of 0 or 1 leaves the quantities alone.
  if (f.count >= 1 && g.layers > 1)
    for (std::int32_t i = 1; i <= f.count; ++i) {
      auto& q = f.lines[static_cast<std::size_t>(i)].qty;
      q = checkedproduct(q, g.layers);
    }
}

}  // namespace

void registergridhandlers() {
  registerfunctionhandler(inputs::gridindex, [](engineframe& f) { gridhandler(f, false); });
  registerfunctionhandler(inputs::grixindex, [](engineframe& f) { gridhandler(f, true); });
}

}  // namespace functions

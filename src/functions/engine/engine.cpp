/*
 * Turns a function line into bar lines: the code on the line is looked up, the handler registered
 * under its index fills the lines through a shared frame, and a common ending works out lengths,
 * warnings, weight and marks. The handler table builds itself on first use. The helpers for plain
 * bars and ties read a pending count, length and note from the frame and append one line each. A
 * handler reports failure by throwing, which becomes a failed result with the lines emptied.
 */
#include "functions/engine/engine.h"

#include <cmath>
#include <limits>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/state.h"
#include "platform/dialogs.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/columns/beamcolm.h"
#include "functions/macros/elements.h"
#include "functions/macros/macrolines.h"
#include "functions/panels/panel.h"
#include "functions/runs/runtexts.h"
#include "lines/marks.h"
#include "materials/lineweights.h"
#include "units/lengths.h"

namespace functions {

namespace {

constexpr std::int16_t lastindex = lastfunctioncode;
using inputs::beamindex, inputs::drprindex, inputs::panlindex;

bool registering = false;

// A stored length: doubles round to the nearest, halves to the even neighbour; a value out of
// range cannot be stored and the step fails instead of wrapping.
std::int32_t storedlength(double x) {
  // The range is tested after rounding, because a value just inside the limit can round up past
  // it. The cast below is then defined for whatever gets through.
  const double r = core::roundhalfeven(x);
  if (!std::isfinite(r) || r > std::numeric_limits<std::int32_t>::max() ||
      r < std::numeric_limits<std::int32_t>::min())
    throw generationfailure("a length is out of range");
  return static_cast<std::int32_t>(r);
}

// Leaves one blank line at index 1 behind the unused element 0, so loops that start at 1 find an
// empty line.
void emptyarray(std::vector<store::barline>& lines) { lines.assign(2, store::barline{}); }

}  // namespace

// The table gets its full size before the handlers register, so that the nested call finds it
// filled and does not start again.
std::vector<functionhandler>& functionhandlers() {
  static std::vector<functionhandler> handlers;
  if (handlers.empty() && !registering) {
    // The built-in handlers register through registerfunctionhandler, which comes back here.
    registering = true;
    handlers.assign(lastindex + 1, functionhandler{});
    registerlinehandler();
    registergridhandlers();
    registervaryhandler();
    registerringhandlers();
    registercirclehandlers();
    registerspiralhandler();
    registermeshhandler();
    registertiehandlers();
    registercolumnhandlers();
    registerpolygonhandlers();
    registermasonryhandler();
    registerpierhandler();
    registerfootinghandler();
    registerstiffenerhandler();
    registerpadhandler();
    registerpanelhandler();
    registerbeamhandler();
    registercolmhandler();
    registermacrohandler();
    registering = false;
  }
  return handlers;
}

// An index outside 1 to the last function code is ignored, and registering an index again replaces
// its handler.
void registerfunctionhandler(std::int16_t index, functionhandler handler) {
  auto& h = functionhandlers();
  if (h.size() < lastindex + 1) h.resize(lastindex + 1);
  if (index >= 1 && index <= lastindex) h[static_cast<std::size_t>(index)] = std::move(handler);
}

void addrunbar(engineframe& f, const store::barline& header, std::int32_t quantity, std::int32_t length,
               const std::string& note, std::int32_t hook1, std::int32_t hook2, std::int16_t hookcode) {
  if (quantity < 1) return;
  addhookedbarlinebycode(f.lines, f.count, header, quantity, length, note, hook1, hook2, hookcode, "");
}

void addbars(engineframe& f) {
  if (f.pendingcount < 1) return;
  appendgeneratedline(f.lines, f.count, f.functionline, f.pendingcount);
  store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
  const std::int32_t len = storedlength(f.pendinglength);
  l.taglen = f.footrules ? core::roundlengthbyfootrules(len) : core::roundtowholeinchifset(len);
  l.comment = core::padright(core::left(f.pendingnote, 30), 30);
}

// The shape follows from the length against half the circumference of the ring. With radius 40
// that is about 125.7, so a tie of 120 becomes type 9, while one of 130 takes the type from
// type9aor37 and also gets the diameter in O. A T3 tie skips this test. B keeps the length from
// before the whole-inch rounding that taglen goes through.
void addties(engineframe& f) {
  if (f.pendingcount < 1) return;
  appendgeneratedline(f.lines, f.count, f.functionline, f.pendingcount);
  const std::int32_t at = f.count;
  store::barline& l = f.lines[static_cast<std::size_t>(at)];
  const std::int32_t len = storedlength(f.pendinglength);
  l.taglen = core::roundtowholeinchifset(len);
  l.comment = core::padright(core::left(f.pendingnote, 30), 30);
  constexpr std::size_t B = 2, O = 9, K = 11, R = 12;
  if (f.t3tie) {
    l.typ = core::padright("T3", 3);
    l.dim[O] = storedlength(2 * f.ringradius);
    l.dim[K] = f.t3kvalue;
  } else if (core::pi * f.ringradius >= f.pendinglength) {
    l.typ = core::padright("9", 3);
    l.dim[B] = len;
    l.dim[R] = storedlength(f.ringradius);
  } else {
    l.typ = core::padright(bending::type9aor37(), 3);
    l.dim[B] = len;
    l.dim[O] = storedlength(2 * f.ringradius);
    l.dim[R] = storedlength(f.ringradius);
  }
}

void addstockplacementtext(engineframe& f) {
  std::string scratch;
  stockplacementtext(f.count, f.lines, f.placementprefix, scratch);
}

double totalweight(engineframe& f) {
  double total = 0;
  for (std::size_t i = 1; i < f.lines.size(); ++i) total += core::lineweightbyweightfactor(f.lines[i], f.imperiallengths);
  return total;
}

// Gives 0 when the rows hold no positive length, which turns the overstock check off.
std::int32_t longeststocklength() {
  // Rows 1 to 13 of the stock table hold quarter-inches, rows 14 to 21 millimetres.
  const bool imperial = settings::gs.isimperiallengths != 0;
  std::int32_t longest = 0;
  for (std::size_t row = imperial ? 1 : 14; row <= (imperial ? 13u : 21u); ++row)
    longest = std::max(longest, store::stg.stocklaptable[row][1]);
  return longest;
}

// The inputs are part of the key, so a repeated run stays quiet but changing an input allows the
// warning again. The call itself records the key, so ask only when the warning will really be
// shown.
bool firstwarningforline(const store::barline& functionline, const std::string& kind) {
  // Once per function line as it stands: the engine runs again on every recompute of the line.
  std::string key = kind + "|" + core::trimvariant(functionline.code) + "|" + std::to_string(functionline.line);
  for (std::int32_t v : functionline.dfinputs) key += "," + std::to_string(v);
  return fg.warnedlines.insert(key).second;
}

void warnunbendable(const store::barline& functionline, const std::string& what) {
  if (!firstwarningforline(functionline, "unbendable")) return;
  platform::msgbox("Line " + std::to_string(functionline.line) + " (" + core::trimvariant(functionline.code) +
                       "): " + what,
                   platform::okonly + platform::exclamation, "Bar That Cannot Be Bent");
}

void warnbarsoverstock(const store::barline& functionline, const std::vector<store::barline>& lines) {
  const std::int32_t stock = longeststocklength();
  if (stock <= 0) return;
  std::int32_t longest = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].qty > 0 && core::trimvariant(lines[i].code) != "C") longest = std::max(longest, lines[i].taglen);
  if (longest <= stock) return;
  // Asked last, because the question itself uses up the single warning for these inputs.
  if (!firstwarningforline(functionline, "overstock")) return;
  platform::msgbox("Line " + std::to_string(functionline.line) + " (" + core::trimvariant(functionline.code) +
                       "): a bar of " + core::trimvariant(core::formatlength(longest)) +
                       " is longer than the longest stock bar (" + core::trimvariant(core::formatlength(stock)) +
                       "). No shop can cut it from one stock bar.",
                   platform::okonly + platform::exclamation, "Bar Longer Than Stock");
}

// The line's code is rewritten to four padded characters even when generation fails. On failure
// the lines are one blank line, the weight is 0 and the ending that clears the quantity is
// skipped. An index without a handler still runs through the ending, with one blank line.
generationresult computefunctioncode(store::barline& functionline, std::vector<store::barline>& lines,
                                     double& totalweight, flag imperiallengths) {
  totalweight = 0;
  emptyarray(lines);
  engineframe f(functionline, lines);
  f.imperiallengths = imperiallengths;
  f.unitsperinch = settings::gs.isimperiallengths ? 4.0 : 25.0;
  std::string code = functionline.code;
  lookupfunctioncode(code, f.index);
  functionline.code = core::padright(core::left(code, 4), 4);
  f.code = core::trimvariant(code);
  // Kept here because the ending may clear the quantity on the function line.
  f.entryquantity = functionline.qty;

  auto& handlers = functionhandlers();
  if (f.index >= 1 && static_cast<std::size_t>(f.index) < handlers.size() && handlers[static_cast<std::size_t>(f.index)]) {
    try {
      handlers[static_cast<std::size_t>(f.index)](f);
    } catch (const generationfailure& e) {
      // The handler may have written some lines before it threw, so partial results are removed.
      emptyarray(lines);
      return {false, e.what()};
    }
  }

  // Epilogue.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    // T99 lines of this one function keep their lengths as they are.
    if (!(f.index == drprindex && core::sametextignorecase(l.typ, "T99"))) {
      std::int16_t status = 0;
      bending::computetagcutlengths(l, status);
    }
    if (f.index == drprindex) {
      l.plusminus = functionline.plusminus;
      l.req = functionline.req;
      l.times = functionline.times;
      l.estmult = functionline.estmult;
    }
  }
  // The stock check reads taglen, so it has to follow the loop that works out the lengths.
  warnbarsoverstock(functionline, lines);
  totalweight = functions::totalweight(f);
  const bool estimating = settings::gs.isestimatingmode != 0;
  // In estimating mode the quantity stays on the function line and the marks below are left alone.
  if (!estimating) functionline.qty = 0;
  if (!estimating && ((settings::gs.parmsline539 && f.index == panlindex) ||
                      (settings::gs.parmsline520 && f.index == beamindex)))
    for (std::size_t i = 1; i < lines.size(); ++i) lines[i].mark = core::padright("", 8);
  // Runs after the blanking above, so a mark style can fill the marks again. A blank result keeps
  // the mark a line already has.
  if (settings::gs.markstyle > 0 && !estimating)
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string m = lines::markfrommarkstyle(lines, static_cast<std::int32_t>(i), settings::gs.isimperiallengths);
      if (!core::isblanktext(m)) lines[i].mark = core::padright(core::left(m, 8), 8);
    }
  return {};
}

generationresult generatefunctionbars(store::barline& functionline, std::vector<store::barline>& lines,
                                      double& totalweight) {
  return computefunctioncode(functionline, lines, totalweight, core::toflag(!settings::gs.ismetriclengths));
}

}  // namespace functions

/*
 * Turns short entries for a length into formatted length text. lengthshorthand expands a single
 * code, such as a lap code, a multiple of the bar diameter or a hook angle, and hands back what it
 * does not recognise. lengthformulaentry asks the user for a whole formula, has the shorthandhooks
 * service work it out, and repeats until it gets a positive length or a blank entry. Both take the
 * bar size from the line, and results are in the stored length unit until formatlength makes text
 * of them.
 */
#include "bending/lengths/hookshorthand.h"

#include <cmath>

#include "bending/types/bendclass.h"
#include "bending/types/bendtypes.h"
#include "bending/types/hooklengths.h"
#include "core/files.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace bending {

namespace {

const std::string formulatitle = "Length Formula Entry";
const std::string nosizetitle = "Length Formula Entry - bar size unknown, can not compute";

// The empty test must come first, since back() on an empty string is undefined.
bool endswith(const std::string& t, char c) { return !t.empty() && t.back() == c; }

}  // namespace

std::string lengthshorthand(const std::string& typed, const store::barline& line,
                            core::flag lapcodes) {
  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  // Without a known size nothing is expanded, not even the inch form below, which does not use the
  // size.
  if (size <= 0) return typed;
  const std::string t = core::ucase(core::trimvariant(typed));
  const auto& gs = settings::gs;
  const auto& sh = shorthandhooks;

  // Lap codes are tried first, so a code that also looks like one of the forms below is taken as a
  // lap. The service gets the text as typed, not the upper-case copy.
  if (lapcodes && sh.islapcode(typed)) {
    const bool epoxy = materials::isepoxycoating(line.ep) ||
                       materials::isepoxycoating(store::stg.currelease.matcode);
    return core::formatlength(sh.laplengthfromcode(typed, line, size, core::toflag(epoxy)));
  }
  const double number = core::val(t);
  // "-30I" means 30 inches and gives 120 quarter-inches. Rounding to whole inches comes before the
  // multiplication, so "-2.5I" gives 2 inches, or 8 quarter-inches.
  if (number < 0 && endswith(t, 'I') && t.front() == '-' && gs.isimperiallengths)
    return core::formatlength(core::clng32(core::roundhalfeven(-number) * 4));
  if (number != 0 && endswith(t, 'D')) {
    double length = number * core::bardiameterlength(size);
    if (gs.isimperiallengths) {
      // Up to the next whole inch.
      const double inches = length / 4;
      // 101 quarter-inches are 25.25 inches and go up to 26, stored as 104. The 0.001 margin keeps
      // floating-point noise just above a whole inch from adding another inch.
      double whole = std::floor(inches);
      if (inches - whole > 0.001) whole += 1;
      length = whole * 4;
    }
    return core::formatlength(core::clng32(length));
  }
  // "/90" and "S90" mean the same; an angle other than 90, 135 or 180 falls through to the
  // unchanged text.
  if (t.size() >= 2 && (t[0] == '/' || t[0] == 'S')) {
    const std::int16_t angle = core::cint16(core::val(t.substr(1)));
    if (angle == 90) {
      // The S4 hook needs all of this: a bend type on the line, estimating mode off, and a type
      // one of the two tests accepts. Otherwise the hook of type 2 is used.
      const bool stirrup = linehasbendtype(line) && !gs.isestimatingmode &&
                           (isarcorstype(line.typ) || istbtype(line.typ));
      return core::formatlength(hooklength(1, stirrup ? "S4" : "2", size, false));
    }
    if (angle == 135) return core::formatlength(hooklength(1, "S1", size, true));
    if (angle == 180) return core::formatlength(hooklength(1, "1", size, false));
  }
  return typed;
}

std::string lengthformulaprompt() {
  const bool imperial = settings::gs.isimperiallengths != 0;
  const std::string nl = "\r\n";
  std::string p = "Enter Length Formula" + nl + nl;
  p += imperial ? "IMPERIAL: ALL lengths must be entered as IMPERIAL"
                : "METRIC: ALL lengths must be entered as METRIC";
  p += nl + nl;
  p += "For any Formula other than the sum of lengths," + nl;
  p += "you must enclose each length in Square Brackets [ ]" + nl + nl;
  if (imperial) {
    p += settings::gs.parmsline158 ? "Setup Preference on line 158 is Y, so 2.5 means 2-6"
                                   : "Setup Preference on line 158 is N, so 2.5 means 2-5";
    p += nl + nl;
  }
  p += "examples follow:" + nl + nl;
  const char* const imperialexamples[] = {
      "NO square brackets needed: 23-6+2-4+1-1", "NEED brackets: [23-6]+[2-4]-[1-1]",
      "NEED brackets: S90+1.33X[23-6]+48D",
      "NEED brackets: S90+SQRT([5-0]X[5-0]-[4-0]X[4-0])"};
  const char* const metricexamples[] = {"NO square brackets needed: 5.6+50+150",
                                        "NEED brackets: [5.6]+[50]-[150]",
                                        "NEED brackets: S90+1.33X[5600]+50D"};
  if (imperial)
    for (const char* e : imperialexamples) p += e + nl + nl;
  else
    for (const char* e : metricexamples) p += e + nl + nl;
  p += std::string(40, '_') + nl + nl;
  p += "Enter Formula Below:" + nl;
  p += imperial ? "example: 23-6+2-4" : "example: 5.6+50+150";
  p += nl;
  return p;
}

std::string lengthformulaentry(const std::string& current, const store::barline& line) {
  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  const std::string prompt = lengthformulaprompt();
  std::string formula;
  for (;;) {
    // The last formula is offered again as the default, so after an error the user corrects it
    // instead of retyping it. Upper case lets the searches below find "s90" or "48d" too.
    formula = core::ucase(core::trimvariant(platform::inputbox(prompt, formulatitle, formula)));
    const bool needssize = formula.find("S90") != std::string::npos ||
                           formula.find("S135") != std::string::npos ||
                           formula.find("S180") != std::string::npos ||
                           formula.find('D') != std::string::npos;
    // Hook codes and diameter multiples cannot be worked out without a size, so this comes before
    // the calculation; plain sums such as 23-6+2-4 still pass.
    if (size <= 0 && needssize) {
      core::playerrorsound();
      platform::msgbox(nosizetitle + ": " + "\r\n\r\n" + formula, platform::critical, nosizetitle);
      continue;
    }
    const std::int32_t length = shorthandhooks.macrocalltext(formula, 1, line.szgr);
    if (length > 0) return core::ucase(core::trimvariant(core::formatlength(length)));
    // Reached only without a positive length: a blank entry ends the loop with the current text
    // unchanged, while other text sounds the error and is asked for again.
    if (core::isblanktext(formula)) {
      core::beepunlesssoundsoff();
      return current;
    }
    core::playerrorsound();
  }
}

}  // namespace bending

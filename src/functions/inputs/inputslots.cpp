/*
 * Turns one typed answer into a 32-bit number and puts it in its slot of the function line. The
 * prompt type picks the reading: lengths go through a replaceable hook whose default reads the
 * text here, while numbers and short codes are converted directly. The value is complete before
 * the slot is written, so a refused answer changes nothing. Some RANG slots then take a default
 * from the line's size text or from other slots.
 */
#include "functions/inputs/inputslots.h"

#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/state.h"
#include "units/lengths.h"

namespace functions::inputs {

inputhookset inputhooks;
// Exists for its initializer, which registers the reset at start-up; inputhooks is defined above
// it and so is constructed first.
const int inputhooksreset = platform::registerstatereset(&resetinputhooks);

std::int32_t defaultlengthcalcwrap(std::string& text) {
  if (text.find("--") != std::string::npos) {
    text.clear();
    platform::msgbox("No drawing is open", platform::okonly + platform::exclamation, "Length Calculator");
    return 0;
  }
  return lengthfromanswer(text);
}

namespace {

// Expects upper-case text: Z (90) and a space (32) fit the range, but a lower-case d (100) does
// not.
bool fitsthepacking(const std::string& text) {
  if (text.size() > 4) return false;
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    if (code < 10 || code > 99) return false;
  }
  return true;
}

}  // namespace

std::int32_t lengthfromanswer(const std::string& text) {
  std::string t = core::ucase(text);
  // Tested before the E and D check, which would otherwise refuse an answer such as "144 SQ FEET".
  // In imperial units 144 gives a side of 12 feet, stored as 12 x 48 = 576 quarter inches.
  if (const auto sq = t.find("SQ"); sq != std::string::npos) {
    t.erase(sq, 2);
    const double area = core::val(t);
    if (!(area > 0)) return 0;
    // The root in feet (imperial) or millimetres (metric), back in stored units.
    const double side = settings::gs.isimperiallengths ? std::sqrt(area) * 48.0 : std::sqrt(area);
    std::int32_t out = 0;
    return core::tryint32(core::roundhalfeven(side), out) ? out : 0;
  }
  if (t.find('E') != std::string::npos || t.find('D') != std::string::npos) {
    core::playerrorsound();
    return 0;
  }
  if (settings::gs.parmsline180) t = core::replaceall(t, "+", ".");
  return core::parselength(t);
}

void resetinputhooks() { inputhooks = inputhookset{}; }

std::int32_t lengthcalcwrap(std::string& text) {
  return inputhooks.lengthcalcwrap(text);
}

bool bracketnegativeslot(std::int16_t codeindex, int slot) {
  return (codeindex == dnutindex && slot == dnut::sectorclearance) ||
         (codeindex == rangindex && slot >= rang::clearance && slot <= rang::clearancetop) ||
         (codeindex == colmindex && slot == 12);
}

void applyrangdefault(store::barline& line, int slot) {
  auto& in = line.dfinputs;
  auto& v = in[static_cast<std::size_t>(slot)];
  if (v > 0) return;
  if (slot == rang::verticalsize) {
    std::int32_t n = 0;
    v = core::tryint32(core::wholepart(core::val(core::trimvariant(line.szgr))), n) ? n : 0;
  } else if (slot >= rang::verticalspacing && slot <= rang::verticallap) {
    // Slots 9, 10 and 11 copy slots 1, 2 and 3: for slot 10 the index is 10 - 9 + 1 = 2.
    v = in[static_cast<std::size_t>(slot - rang::verticalspacing + rang::horizontalspacing)];
  }
}

void applyrangdefaults(store::barline& line) {
  for (int k = rang::verticalsize; k <= rang::verticallap; ++k) applyrangdefault(line, k);
}

storeresult storefunctioninput(store::barline& line, std::int16_t codeindex, int slot, std::int16_t prompttype,
                               const std::string& answer) {
  if (slot < 1 || slot > 49) return {false, "There is no input " + core::numtext(slot)};
  const std::string trimmed = core::trimvariant(answer);
  std::int32_t value = 0;
  switch (prompttype) {
    case lengthtype: {
      std::string t = trimmed;
      const bool bracketed = bracketnegativeslot(codeindex, slot) && t.size() >= 2 && t.front() == '[' &&
                             t.back() == ']';
      if (bracketed) t = t.substr(1, t.size() - 2);
      // A blank answer, or empty brackets, leaves 0 without calling the calculator.
      if (!core::isblanktext(t)) value = lengthcalcwrap(t);
      if (bracketed) value = -value;
      break;
    }
    case numbertype:
    case sizetype:
      if (!core::tryint32(core::roundhalfeven(core::val(trimmed)), value))
        return {false, "The number is too large"};
      break;
    case textcodetype: {
      const std::string t = core::ucase(trimmed);
      if (!fitsthepacking(t)) return {false, "at most 4 letters, digits or common signs"};
      value = t.empty() ? 0 : core::encodecharcodes(t);
      break;
    }
    default:
      return {};  // text answers live in the line's text fields
  }
  line.dfinputs[static_cast<std::size_t>(slot)] = value;
  if (codeindex == rangindex && slot >= rang::verticalsize && slot <= rang::verticallap) applyrangdefault(line, slot);
  return {};
}

}  // namespace functions::inputs

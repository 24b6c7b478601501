/*
 * Reads a lap code into fields and turns them into a splice length. The parser takes size, class,
 * position, case and strength from the front of the text and the coating from its end, and stops
 * at the first field that does not fit. The validity test and the length calculation both strip
 * blanks and then use this parser, so they agree on how a code is split. Lengths are worked out in
 * whole inches from the imperial bar diameter and converted to the job's unit only at the end.
 */
#include "functions/runs/laps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "units/sizes.h"

namespace functions {

namespace {

std::string noblanks(const std::string& text) {
  return core::replaceall(core::ucase(core::trimvariant(text)), " ", "");
}

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// Nominal bar diameters in inches; 0 for bar numbers without a lap length.
double bardiameter(int bar) {
  // Numbers such as 12 or 16 pass the parser's range of 3 to 18 but have no diameter here, and the
  // 0 makes the tension length 0.
  switch (bar) {
    case 3: return 0.375;
    case 4: return 0.500;
    case 5: return 0.625;
    case 6: return 0.750;
    case 7: return 0.875;
    case 8: return 1.000;
    case 9: return 1.128;
    case 10: return 1.270;
    case 11: return 1.410;
    case 14: return 1.693;
    case 18: return 2.257;
    default: return 0;
  }
}

// Whole inches upward, a fraction below 0.2 in dropped.
std::int32_t lapinches(double inches) { return static_cast<std::int32_t>(std::floor(inches + 0.8)); }

}  // namespace

// "11BO28E" gives size 11, coating E, then B, O, 2 and 8. An early return leaves the later fields
// empty, which is how callers recognise an incomplete code.
lapcodefields parselapcode(const std::string& code) {
  lapcodefields f;
  std::string t = core::ucase(code);
  const std::int16_t n = core::sizenumberfromtext(t);
  if (n >= 3 && n <= 18) {
    f.size = std::to_string(n);
    t.erase(0, std::min<std::size_t>(t.size(), n <= 9 ? 1 : 2));
  }
  // A single remaining character is kept, since in "C" or "11C" it is the class and not a coating.
  // Otherwise a trailing non-digit is removed even when it is no epoxy mark, so it cannot disturb
  // the fields before it.
  if (t.size() > 1) {
    const char last = t.back();
    if (!isdigitchar(last)) {
      const std::string coating(1, last);
      if (materials::isepoxycoating(coating)) f.epoxy.assign(1, 'E');
      t.pop_back();
    }
  }
  if (t.empty() || (t[0] != 'A' && t[0] != 'B' && t[0] != 'C')) return f;
  f.splice = t.substr(0, 1);
  t.erase(0, 1);
  if (f.splice == "C") return f;
  if (t.empty() || (t[0] != 'T' && t[0] != 'O')) return f;
  f.position = t.substr(0, 1);
  t.erase(0, 1);
  if (t.empty() || (t[0] != '1' && t[0] != '2')) return f;
  f.acicase = t.substr(0, 1);
  t.erase(0, 1);
  if (!t.empty() && t[0] >= '3' && t[0] <= '8') f.strength = t.substr(0, 1);
  return f;
}

std::string lapsplicestext() {
  // The number beside each text is how many line breaks follow it.
  static const std::pair<const char*, int> lines[] = {
      {"Important: Please take a minute now to carefully STUDY this message!", 3},
      {"New TRILK 97 and TrilkCAD Feature:", 4},
      {"ACI Tension Lap-Splice Lengths and Compression Lap-Splice lengths are now implemented.", 3},
      {"In most any field where a length is expected (Macros, too), you enter a code for your lap as follows:", 2},
      {"Optional Bar size, A or B for A-class, B-class", 2},
      {"For compression lap, just enter C, or enter a bar size followed by C", 3},
      {"For A and B class, follow with either letter T or O", 2},
      {"and then 1 or 2 for Case 1 or 2 per the ACI manual", 2},
      {"next add a single digit 3 thru 8 to indicate the PSI", 2},
      {"last, you can enter an optional E or epoxy", 2},
      {"usually, there is no need to enter the bar size and E for epoxy because", 2},
      {"these are known by TrilkCAD/TRILK 97 based on the function inputs and Release screen or EP field", 3},
      {"examples: 11C   AT13   11BO28E  (size 11, class B, Other, Case 2, 8000psi, Epoxy)", 3},
      {"Important! Remember to enter LAP? in any function's lap field to view these instructions again.", 2},
  };
  std::string out;
  for (const auto& [text, breaks] : lines) {
    out += text;
    for (int k = 0; k < breaks; ++k) out += "\r\n";
  }
  return out;
}

void noticelapsplices(std::string& text) {
  text = lapsplicestext();
  platform::msgbox(text, platform::okonly + platform::information, "BEFORE you click okay, first READ this CAREFULLY!");
}

core::flag islapcode(const std::string& text) {
  const std::string t = noblanks(text);
  if (t == "LAP?") {
    std::string shown;
    noticelapsplices(shown);
    return 0;
  }
  // Ordinary lengths leave here, before any parsing.
  if (t.find("AT") == std::string::npos && t.find("AO") == std::string::npos && t.find("BT") == std::string::npos &&
      t.find("BO") == std::string::npos && t.find('C') == std::string::npos)
    return 0;
  const lapcodefields f = parselapcode(t);
  if (f.splice == "A" || f.splice == "B") {
    // A tension code needs position, case and strength; only the size and the coating may be left
    // out.
    const bool ok = (f.position == "T" || f.position == "O") && (f.acicase == "1" || f.acicase == "2") &&
                    !f.strength.empty() && (f.epoxy == "E" || f.epoxy.empty());
    return ok ? core::flagtrue : core::flagfalse;
  }
  if (f.splice == "C") {
    if (t.size() == 1) return core::flagtrue;
    const std::string size = t.substr(0, t.size() - 1);
    if (!core::isnumeric(size)) return 0;
    const double v = core::val(size);
    // The range matches the bars that compressionlapinches has a length for.
    return v >= 3 && v <= 11 ? core::flagtrue : core::flagfalse;
  }
  return 0;
}

std::int32_t tensionlapinches(char splice, bool top, int acicase, int strength, bool epoxy, int bar) {
  const double db = bardiameter(bar);
  if (db == 0 || (splice != 'A' && splice != 'B') || (acicase != 1 && acicase != 2) || strength < 3 || strength > 8)
    return 0;
  // Top position and epoxy together would give 1.3 * 1.5 = 1.95, so the product is capped at 1.7.
  const double factor = std::min((top ? 1.3 : 1.0) * (epoxy ? 1.5 : 1.0), 1.7);
  const bool small = bar <= 6;
  const double k = acicase == 1 ? (small ? 25.0 : 20.0) : (small ? 50.0 / 3.0 : 40.0 / 3.0);
  // Bar 5, top, case 1, 3000 psi, uncoated: 60000 * 1.3 * 0.625 / (25 * 54.77) = 35.6, so class A
  // gives 36 inches. Class B takes 1.3 times that, 46.28, and gives 47.
  const double development = 60000.0 * factor * db / (k * std::sqrt(strength * 1000.0));
  double length = std::max(development, 12.0);
  // The 12 inch minimum is applied before the class B increase, so a class B lap up to bar 11 is
  // at least 15.6 inches before rounding. Bars 14 and 18 get no increase.
  if (splice == 'B' && bar <= 11) length *= 1.3;
  return lapinches(length);
}

std::int32_t compressionlapinches(int bar) {
  if (bar < 3 || bar > 11) return 0;
  // Thirty diameters: bar 9 gives 33.84 and so 34 inches, while bar 3 gives 11.25 and is raised to
  // 12.
  return lapinches(std::max(30.0 * bardiameter(bar), 12.0));
}

std::int32_t laplengthfromcode(const std::string& code, const store::barline&, std::int32_t barsize,
                               core::flag epoxy) {
  const lapcodefields f = parselapcode(noblanks(code));
  // The code can only switch epoxy on; without an E the caller's flag stands.
  if (f.epoxy == "E") epoxy = core::flagtrue;
  std::int32_t bar = barsize;
  if (!settings::gs.isimperialsizes) bar = core::sizenumbercurrentmode(static_cast<double>(barsize));
  // A size in the code replaces the line's size. It is set after the conversion because it is
  // taken as an imperial number already.
  if (!f.size.empty()) bar = static_cast<std::int32_t>(core::val(f.size));
  std::int32_t inches = 0;
  if (f.splice == "A" || f.splice == "B") {
    if (!f.position.empty() && !f.acicase.empty() && !f.strength.empty())
      inches = tensionlapinches(f.splice[0], f.position == "T", f.acicase == "1" ? 1 : 2,
                                static_cast<int>(core::val(f.strength)), epoxy != 0, bar);
  } else if (f.splice == "C") {
    inches = compressionlapinches(bar);
  }
  // A 36 inch lap becomes 144 quarter-inches, or 914 millimetres.
  if (settings::gs.isimperiallengths) return inches * 4;
  return static_cast<std::int32_t>(core::roundhalfeven(inches * 25.4));
}

}  // namespace functions

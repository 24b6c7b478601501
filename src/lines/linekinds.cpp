/*
 * Works out what a bar line amounts to for totals and printouts, and which kinds of lines and
 * labor codes a list holds. Mesh goes by area and other lines by pieces times a unit factor chosen
 * from the material. Lengths pass through one conversion to quarter inches, so the area formulas
 * are the same for metric and imperial settings. The functions read the global length setting and
 * change nothing but their output arguments.
 */
#include "lines/linekinds.h"

#include "bending/types/enddirections.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace lines {

namespace {

bool blank(const std::string& s) { return core::isblanktext(s) != 0; }

bool ismeshcode(const store::barline& line) {
  return core::ucase(core::trimvariant(line.code)) == "MESH";
}

// Imperial values are taken as quarter inches already, which is why the area formulas divide by
// 48, the quarter inches in a foot.
double quarters(std::int32_t v) {
  return settings::gs.ismetriclengths ? static_cast<double>(core::mmtoquarterinches(v))
                                      : static_cast<double>(v);
}

double unitfactor(const store::barline& line) {
  const std::int16_t m = materials::materialindexbysize(line.szgr);
  const std::string t = core::trimvariant(line.szgr);
  // A size starting with R in either case takes the light unit factor, any other size, a blank one
  // included, the heavy one.
  return !t.empty() && (t[0] == 'R' || t[0] == 'r') ? materials::unitpricelight(m)
                                                    : materials::unitpriceheavy(m);
}

// No calculation function, pieces, a size, and for a rebar size a tag or cut length.
bool carriesweight(const store::barline& line) {
  store::barline copy = line;
  if (materials::linehasfunctioncode(copy)) return false;
  if (core::linetotalpieces(line) == 0 || blank(line.szgr)) return false;
  return !materials::isrebarsize(line) || line.taglen != 0 || line.cutlen != 0;
}

}  // namespace

std::int16_t countzeroquantitylines(const std::vector<store::barline>& lines) {
  const std::size_t last = store::lastusedbarline(lines);
  std::int16_t n = 0;
  // A blank line standing between used ones is counted too when its pieces are 0; only the blank
  // tail is left out.
  for (std::size_t i = 1; i <= last && i < lines.size(); ++i)
    if (core::linetotalpieces(lines[i]) == 0) ++n;
  return n;
}

double mesharea(const store::barline& line) {
  store::barline copy = line;
  // The quantity is set to 1 in a copy, so the result does not depend on the line's own quantity.
  // Inputs of 240 and 96 quarter inches give 5 x 2 = 10 square feet for each piece.
  copy.qty = 1;
  return quarters(line.dfinputs[1]) / 48.0 * (quarters(line.dfinputs[2]) / 48.0) *
         core::linetotalpieces(copy);
}

double lineunitquantity(const store::barline& line) {
  if (ismeshcode(line)) {
    // Input 4 comes off both sides before the conversion. With inputs 240, 480, 10 and 24 in
    // quarter inches, the sides are 192 and 432, or 4 and 9 feet, and 36 square feet with 10
    // percent added make 39.6 before the multiplier.
    const double w = quarters(line.dfinputs[1] - 2 * line.dfinputs[4]);
    const double l = quarters(line.dfinputs[2] - 2 * line.dfinputs[4]);
    return w / 48.0 * (l / 48.0) * (1 + line.dfinputs[3] / 100.0) * linemultiplier(line);
  }
  return core::linetotalpieces(line) * unitfactor(line);
}

double lineunitcount(const store::barline& line) {
  const double f = unitfactor(line);
  // A material with a unit factor of 0 gives a count of 0 instead of a division by zero.
  return f == 0 ? 0.0 : lineunitquantity(line) / f;
}

double maxofdoubles(double a, double b) { return a > b ? a : b; }
double minofdoubles(double a, double b) { return a <= b ? a : b; }

void findlinekinds(const std::vector<store::barline>& lines, flag& bent, flag& straight,
                   flag& other) {
  // The flags are 0 or -1, and more than one can be set, as the loop goes through the whole list.
  bent = straight = other = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    if (!carriesweight(l)) continue;
    if (materials::isrebarsize(l)) {
      if (blank(l.typ))
        straight = -1;
      else
        bent = -1;
    } else {
      other = -1;
    }
  }
}

std::string laborcodesuffix(const store::barline& line) {
  if (blank(line.lab)) return "";
  return " (" + line.lab + ")";
}

std::string laborcodestext(const std::vector<store::barline>& lines, std::int32_t first,
                           std::int32_t last) {
  std::vector<std::string> codes;
  const std::int32_t upper = static_cast<std::int32_t>(lines.size()) - 1;
  for (std::int32_t i = first < 1 ? 1 : first; i <= last && i <= upper; ++i) {
    const std::string code = core::trimvariant(lines[static_cast<std::size_t>(i)].lab);
    if (code.empty()) continue;
    bool seen = false;
    // Codes are distinct regardless of case, and the spelling met first is the one printed.
    for (const auto& c : codes) seen = seen || core::sametextignorecase(c, code);
    if (!seen) codes.push_back(code);
  }
  if (codes.empty()) return "";
  std::string text = "THREADING/LABOR:  ";
  for (std::size_t k = 0; k < codes.size(); ++k) {
    if (k > 0) text += ",  ";
    text += codes[k] + " = " + core::trimvariant(materials::materialnamefor(codes[k]));
  }
  return text;
}

bool linehaslaborwork(const store::barline& line) {
  if (!materials::isrebarsize(line)) return false;
  // The end direction test lets a bar without any labor code count as labor work.
  return !blank(line.lab) || bending::enddirectioncode(line.typ);
}

}  // namespace lines

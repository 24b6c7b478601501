// Paths of the shop-defined bend types of the shapes file: the record gives the legs, each
// bend's angle as a formula over the dimensions and each bend's sense.
#include <cmath>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/formula.h"
#include "core/mathconst.h"
#include "units/lengths.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

constexpr const char* dimletters = "ABCDEFGJOHKR";

// The value table the formulas read: each dimension's path length code as a length, in
// millimetres with parmsline327, else in quarter-inches.
core::dimvalues formulavalues(const pathwork& work) {
  core::dimvalues values{};
  for (std::size_t i = 0; i < 12; ++i) {
    const std::string letter(1, dimletters[i]);
    const std::int16_t index = dimensionletterindex(letter);
    if (index <= 0) continue;
    const std::string code = work.code(letter);
    values[static_cast<std::size_t>(index)] =
        settings::gs.parmsline327 != 0
            ? core::parselengthinunit(code, core::flagfalse)
            : core::parselengthinunit(code.substr(0, 2) + "-" + code.substr(2), core::flagtrue);
  }
  return values;
}

// The value of the letter at position pos (1-based) of a bend text; 0 for a non-letter.
std::int32_t legvalue(const core::dimvalues& values, const std::string& bendtext, std::size_t pos) {
  if (bendtext.size() < pos) return 0;
  const std::int16_t index = dimensionletterindex(bendtext.substr(pos - 1, 1));
  return index > 0 ? values[static_cast<std::size_t>(index)] : 0;
}

std::string formulaof(const std::string& bendtext) { return core::mid(bendtext, 4); }

}  // namespace

void shapesfilepath(std::int32_t record, pathwork& work) {
  work.path.clear();
  if (record <= 0 || static_cast<std::size_t>(record) >= bs.shapes.size()) return;
  const shaperecord& r = bs.shapes[static_cast<std::size_t>(record)];
  const std::string lettersfield = core::trimvariant(r.dimletters);

  // Bend texts (1-based, in the order stored) and direction texts (by slot). The file's codes 1
  // and 2 name the senses the other way round from the path's.
  std::vector<std::string> bendtexts{""};
  std::array<std::string, 11> dirtexts{};
  for (std::size_t s = 1; s <= 9; ++s) {
    std::string t = core::trimvariant(r.segments[s]);
    std::string d = core::trimvariant(std::to_string(r.benddirections[s]));
    if (d == "1") d = "2";
    else if (d == "2") d = "1";
    dirtexts[s] = d;
    if (s < 9 && t.size() > 2 && t.compare(t.size() - 2, 2, "++") == 0) {
      t = t.substr(0, t.size() - 2) + core::trimvariant(r.segments[s + 1]);
      ++s;
      dirtexts[s] = d;
    }
    bendtexts.push_back(t);
  }
  bendtexts.resize(11);
  bendtexts[10] = core::trimvariant(r.segments[10]);

  std::string letters;
  for (std::size_t k = 1; k <= 9; ++k) {
    const std::string two = core::left(bendtexts[k], 2);
    if (core::isblanktext(two)) continue;
    letters = letters.empty() ? two : letters.substr(0, letters.size() - 1) + two;
  }

  bool straight = false;
  std::int16_t bends = static_cast<std::int16_t>(letters.empty() ? 0 : letters.size() - 1);
  if (lettersfield.size() == 1 && settings::gs.parmsline328 != 0) {
    work.fields[14] = "STR";
    work.bendtype = "STR";
    straight = true;
    bends = 1;
  } else if (bends < 1) {
    return;
  }
  work.letters = letters;
  work.setbendcount(bends);

  bool outofplane = false;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(bends); ++i) {
    const std::string d = core::trimvariant(dirtexts[i]);
    if (d != "1" && d != "2" && d != "3" && d != "4") {
      work.path.clear();
      return;
    }
    work.directions[i] = d;
    if (d == "3" || d == "4") {
      if (settings::gs.parmsline439 != 0) work.directions[i] = d == "3" ? "1" : "2";
      else outofplane = true;
    }
    work.angles[i] = "000";
  }

  const core::dimvalues values = formulavalues(work);
  if (straight) {
    if (const pathrule* rule = pathrules().find("STR")) applypathrule(*rule, work);
    return;
  }
  for (std::size_t k = 1; k <= 9; ++k) {
    if (core::isblanktext(bendtexts[k]) || k > static_cast<std::size_t>(bends)) continue;
    const double radians = core::evaluateformula(formulaof(bendtexts[k]), values);
    if (legvalue(values, bendtexts[k], 1) > 0 && legvalue(values, bendtexts[k], 2) > 0) {
      const double degrees = core::wholepart(radians * 180 / core::pi + 0.1);
      std::int32_t whole = 0;
      if (core::tryint32(degrees, whole))
        work.angles[k] = core::right("000" + std::to_string(whole), 3);
    }
  }

  if (!outofplane) {
    assemblesegmentpath(work);
    return;
  }
  // One row per leg, each the leg's extent along x, y and z.
  std::size_t rows = 0;
  for (std::size_t p = 1; p <= lettersfield.size(); ++p) {
    const std::string letter = lettersfield.substr(p - 1, 1);
    const double length = work.value(letter);
    if (length <= 0) continue;
    if (p > 1 && (p - 1 >= bendtexts.size() || core::isblanktext(bendtexts[p - 1]))) continue;
    pathpoint& row = work.addpoint();
    ++rows;
    if (rows == 1) {
      row.x = length;
      continue;
    }
    const std::string& bendtext = bendtexts[p - 1];
    const double a = core::evaluateformula(formulaof(bendtext), values);
    if (legvalue(values, bendtext, 1) <= 0 || legvalue(values, bendtext, 2) <= 0) continue;
    const double d = core::val(p - 1 < dirtexts.size() ? dirtexts[p - 1] : "");
    if (d >= 3) {
      row.z = d == 3 ? length : -length;
    } else if (d == 1 || d == 2) {
      const double sign = d == 1 ? 1 : -1;
      if (std::fabs(a - core::pi / 2) < 0.1) {
        row.x = length * sign;
      } else {
        row.x = length * std::cos(a) * sign;
        row.y = length * std::sin(a) * sign;
      }
    }
  }
  assemblepointlist(work);
}

}  // namespace bending

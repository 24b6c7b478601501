/*
 * Turns a macro formula into one generated bar: the text is rewritten step by step until only
 * numbers and operators remain, then evaluated. macroevaluate takes the formula from the job's
 * macro table or, while macrocalltext is running, from the shared typedformula, and evaluates it
 * twice, with and without hook lengths. The hooks named then choose the bend type and its
 * dimensions. Both routes depend on the handler registered at the end, and a macroerror thrown
 * during evaluation stops there. The remaining functions show a macro's formula and note to the
 * user.
 */
#include "functions/macros/macrolines.h"

#include <cmath>
#include <optional>

#include "bending/lengths/linelengths.h"
#include "bending/types/hooklengths.h"
#include "core/files.h"
#include "core/formula.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/runs/barcounts.h"
#include "functions/engine/engine.h"
#include "functions/engine/generatedlines.h"
#include "functions/runs/laps.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "store/macros.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {

constexpr std::int16_t macrindex = 25;
const std::string crlf = "\r\n";

// The formula macrocalltext hands the engine, in place of a line of the table.
std::optional<std::string> typedformula;

std::string macroline(std::int32_t k) {
  const auto& m = store::stg.macrolines;
  // Lines are padded to 100 characters so that the fixed-column substr calls cannot run past the
  // end. A number outside the table gives blanks, which read as an empty formula. The usage note
  // fills the first 35 columns and the formula the 40 starting at offset 40.
  if (k < 1 || static_cast<std::size_t>(k) >= m.size()) return std::string(100, ' ');
  return core::padright(m[static_cast<std::size_t>(k)], 100);
}

std::string lengthtext(std::int32_t length) { return core::trimvariant(core::formatlength(length)); }

std::int32_t tolength(double x) {
  const double r = core::roundhalfeven(x);
  // Checked before the cast, because converting a double that is not finite or does not fit is
  // undefined.
  if (!std::isfinite(r) || r > INT32_MAX || r < INT32_MIN) throw macroerror("a value out of range");
  return static_cast<std::int32_t>(r);
}

bool isdigitordot(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Position (1-based) of the first of + - * / searched in that order from start; 0 none.
std::size_t nextoperator(const std::string& t, std::size_t start) {
  // The kind of operator decides before its position: in "2*LAP+3" a search from 1 finds the "+"
  // at 6, not the nearer "*" at 2.
  for (const char* op : {"+", "-", "*", "/"}) {
    const std::size_t p = core::instr(t, op, start);
    if (p > 0) return p;
  }
  return 0;
}

void laps(std::string& t, const store::barline& line) {
  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  // Either the line's own coating or the material code of the current release makes the lap an
  // epoxy one.
  const core::flag epoxy = core::toflag(materials::isepoxycoating(line.ep) ||
                                        materials::isepoxycoating(store::stg.currelease.matcode));
  std::size_t p = 0;
  while (p < t.size()) {
    std::size_t s = 1;
    if (p > 0) {
      const std::size_t at = nextoperator(t, p + 1);
      s = at > 0 ? at + 1 : p + 1;
    }
    const std::size_t at = nextoperator(t, s + 1);
    const std::size_t e = at > 0 ? at - 1 : t.size();
    // Moves at least one character on each turn, so the loop ends even when a term is empty.
    p = std::max(e, p + 1);
    if (e < s) continue;
    const std::size_t len = e - s + 1;
    const std::string term = t.substr(s - 1, len);
    if (len >= 4 && len <= 7 && islapcode(term)) {
      store::barline copy = line;
      const std::int32_t lap = laplengthfromcode(term, copy, size, epoxy);
      std::string d = std::to_string(lap);
      // The lap is written at exactly the width of the code it replaces, so the positions held in
      // p and e stay right. A lap of 192 for a five-character code becomes "00192".
      if (d.size() < len) d = std::string(len - d.size(), '0') + d;
      d = core::right(d, static_cast<std::int64_t>(len));
      t.replace(s - 1, len, d);
    }
  }
}

void diameters(std::string& t, const store::barline& line) {
  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  for (;;) {
    const std::size_t q = core::instr(t, "D");
    // Ends when no D is left or the first one opens the text, where no number can stand before it.
    if (q < 2) return;
    // Digits and points left of the D down to position 2; position 1 always belongs to it.
    std::size_t at = q - 1;
    while (at >= 2 && isdigitordot(t[at - 1])) --at;
    // In "5+12D" the D is at 5 and the scan stops on the "+" at 2, so the number starts at 3 and
    // reads "12".
    const std::size_t first = at == 1 ? 1 : at + 1;
    const std::string number = t.substr(first - 1, q - first);
    double length = core::val(number) * core::bardiameterlength(size);
    // Imperial lengths count quarter inches and are raised to a whole inch: 30 is 7.5 inches and
    // becomes 32. The 0.001 keeps rounding noise just above a whole inch from adding another.
    if (settings::gs.isimperiallengths) {
      double inches = length / 4;
      if (inches - std::floor(inches) > 0.001) inches = std::floor(inches) + 1;
      else inches = std::floor(inches);
      length = inches * 4;
    }
    t.replace(first - 1, q - first + 1, core::trimvariant(core::formatmask(length, "####.####")));
  }
}

// Upper-cased because the later searches for L1, S90, D and the like match capitals.
std::string formulaof(std::int32_t k) { return core::trimvariant(core::ucase(macroline(k).substr(40, 40))); }

}  // namespace

std::int32_t macroevaluationpass(std::string t, const store::barline& line) {
  // L1 to L8 come from inputs 5 to 12, so L3 reads input 7. They are put in brackets so that the
  // next loop parses them like typed lengths.
  for (int i = 1; i <= 8; ++i)
    t = core::replaceall(t, "L" + std::to_string(i), "[" + lengthtext(line.dfinputs[static_cast<std::size_t>(i + 4)]) + "]");
  // Brackets are resolved before laps and diameters, so that signs or letters inside a length text
  // are not taken for parts of the formula. Each turn removes one pair; a lone bracket ends the
  // loop.
  for (;;) {
    const std::size_t a = core::instr(t, "["), b = core::instr(t, "]");
    if (a == 0 || b == 0) break;
    if (b < a) {
      core::playerrorsound();
      throw macroerror("a \"]\" before the first \"[\"");
    }
    const std::int32_t v = core::parselength(t.substr(a, b - a - 1));
    t.replace(a - 1, b - a + 1, std::to_string(v));
  }
  laps(t, line);
  diameters(t, line);
  return tolength(core::evaluateformula(t, core::dimvalues{}));
}

std::int16_t counthookshorthands(const std::string& text) {
  return static_cast<std::int16_t>(core::countoccurrences(text, "S90") + core::countoccurrences(text, "S180") +
                                   core::countoccurrences(text, "S135"));
}

void macroevaluate(store::barline& line, std::vector<store::barline>& lines, std::int32_t& count) {
  const std::string id = core::decodecharcodes(line.dfinputs[4]);
  std::int32_t k = 0;
  std::string formula;
  // A typed formula goes ahead of the table and leaves k at 0, which later means there is no usage
  // note.
  if (typedformula) {
    formula = core::trimvariant(core::ucase(core::left(*typedformula, 40)));
  } else {
    k = store::findmacroline(id);
    if (k > 0) formula = formulaof(k);
  }
  if (formula.empty()) {
    core::playerrorsound();
    return;
  }
  const std::int32_t n = setbarcount(line, line.dfinputs[1], line.dfinputs[2], line.dfinputs[3]);
  // The count is reset so that the bar lands in slot 1. The reference g stays valid because
  // nothing is appended after it.
  count = 0;
  appendgeneratedline(lines, count, line, n);
  count = 1;
  store::barline& g = lines[1];

  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  const std::int32_t hook90 = bending::hooklength(1, "2", size, false);
  const std::int32_t hook180 = bending::hooklength(1, "1", size, false);
  const std::int32_t hook135 = bending::hooklength(1, "T9", size, false);
  const std::int32_t t5a = bending::hooklength(1, "T5", size, false);
  const std::int32_t t5g = bending::hooklength(7, "T5", size, false);

  std::string t = core::replaceall(formula, "S90", "[" + lengthtext(hook90) + "]");
  t = core::replaceall(t, "S180", "[" + lengthtext(hook180) + "]");
  t = core::replaceall(t, "S135", "[" + lengthtext(hook135) + "]");
  // Two evaluations separate the hooks from the rest. For "S90+L1" with a hook of 40 and L1 of
  // 480, the total is 520 and the straight part, with the hooks as [0], is 480.
  const std::int32_t total = macroevaluationpass(t, line);
  t = core::replaceall(core::replaceall(core::replaceall(formula, "S90", "[0]"), "S180", "[0]"), "S135", "[0]");
  const std::int32_t straight = macroevaluationpass(t, line);
  g.taglen = core::roundtowholeinchifset(total);

  const std::int16_t shorthands = counthookshorthands(formula);
  if (shorthands > 0) {
    // SPX stays for more than two shorthands and for a mix of 180 and 135.
    std::string typ = "SPX";
    auto& d = g.dim;
    constexpr std::size_t A = 1, B = 2, C = 3, G = 7, J = 8;
    if (shorthands <= 2) {
      // Writes multiplied hooks out so that they count as two: "2XS90+L1" becomes "S90+S90+L1",
      // c90 is 2 and both A and G are filled. The shorthand count above sees just one in that
      // formula.
      std::string e = core::replaceall(formula, "X", "*");
      e = core::replaceall(e, "2*S90", "S90+S90");
      e = core::replaceall(e, "2*S180", "S180+S180");
      e = core::replaceall(e, "2*S135", "S135+S135");
      const int c90 = core::countoccurrences(e, "S90"), c180 = core::countoccurrences(e, "S180"),
                c135 = core::countoccurrences(e, "S135");
      if (c180 > 0 && c90 == 0 && c135 == 0) {
        typ = "1";
        d[A] = hook180;
        d[B] = straight;
        if (c180 == 2) d[G] = hook180;
      } else if (c180 > 0 && c90 > 0) {
        typ = "T5";
        d[A] = t5a;
        d[B] = straight;
        d[G] = t5g;
        d[J] = bending::hooklength(8, "T5", size, false);
      } else if (c180 > 0 && c135 > 0) {
        d[J] = bending::hooklength(8, "SPX", size, false);
      } else if (c90 > 0 && c135 > 0) {
        typ = "T9";
        d[A] = hook135;
        d[B] = straight;
        // G of a T9 takes the hook length looked up for G of type T5.
        d[G] = t5g;
      } else if (c90 > 0) {
        typ = "2";
        d[A] = hook90;
        d[B] = straight;
        if (c90 == 2) d[G] = hook90;
      } else if (c135 == 1) {
        typ = "36";
        d[B] = straight;
        d[C] = hook135;
      } else if (c135 == 2) {
        typ = "T17";
        d[A] = hook135;
        d[B] = straight;
        d[G] = hook135;
      }
    }
    g.typ = core::padright(typ, 3);
    if (typ == "36") bending::type36fix(g);
    // Without a standard shape the whole developed length, not yet rounded, goes into A.
    if (typ == "SPX") d[A] = total;
    std::int16_t status = 0;
    // Runs after the type and dimensions are set, and only for formulas that name hooks; otherwise
    // the evaluated taglen stands.
    bending::computetagcutlengths(g, status);
  }

  if (settings::gs.parmsline526 || settings::gs.parmsline569) {
    const std::string note = k > 0 ? core::left(core::trimvariant(core::ucase(macroline(k).substr(0, 35))), 23) : "";
    // When estimating, the note goes on the function line instead of the generated bar. A comment
    // already there is kept.
    std::string& target = settings::gs.isestimatingmode ? line.comment : g.comment;
    if (core::isblanktext(target)) {
      const std::string text = !note.empty() && settings::gs.parmsline569 ? note : core::trimvariant(id);
      target = core::padright(core::left(text, 30), 30);
    }
  }
}

std::int32_t macrocalltext(const std::string& formula, std::int32_t barcount, const std::string& sizegrade) {
  std::string t = formula;
  if (t.find('[') == std::string::npos && t.find('+') != std::string::npos) {
    // The added "+" closes the last piece, so "a+b" becomes "[a]+[b]". An empty piece ends the
    // loop: "a++b" keeps just "[a]", and a leading "+" leaves an empty formula.
    t += "+";
    std::string written;
    std::size_t from = 0;
    for (;;) {
      const std::size_t p = t.find('+', from);
      if (p == std::string::npos) break;
      const std::string piece = t.substr(from, p - from);
      if (piece.empty()) break;
      written += "[" + piece + "]+";
      from = p + 1;
    }
    t = written.empty() ? "" : written.substr(0, written.size() - 1);
  }
  // The typed formula is evaluated as it stands: no line of the macros table is lent for it,
  // so a file whose lines carry any ID cannot make it evaluate another formula.
  struct restore {
    // Clears the shared formula on every way out, including exceptions; otherwise later MACR lines
    // would evaluate it instead of their own.
    ~restore() { typedformula.reset(); }
  } guard;
  typedformula = t;
  store::barline line;
  store::clearbarline(line);
  line.code = "MACR";
  line.szgr = core::padright(core::left(sizegrade, 12), 12);
  line.dfinputs[3] = barcount;
  line.dfinputs[4] = core::encodecharcodes("50");
  std::vector<store::barline> lines;
  double weight = 0;
  try {
    generatefunctionbars(line, lines, weight);
  } catch (...) {
    return 0;
  }
  // Slot 0 is unused, so a generated bar needs at least two entries.
  return lines.size() >= 2 ? lines[1].taglen : 0;
}

core::flag hasbracketpair(const std::string& text) {
  const bool both = text.find('[') != std::string::npos && text.find(']') != std::string::npos;
  // A "+" alone is enough, since macrocalltext puts the brackets round the pieces of a plain sum
  // itself.
  return core::toflag(both || text.find('+') != std::string::npos);
}

std::string macroshow(const store::barline&, const std::string& id) {
  const std::int32_t k = store::findmacroline(id);
  // Read directly rather than through formulaof, to show the formula in the case it was written
  // in.
  const std::string formula = k > 0 ? core::trimvariant(macroline(k).substr(40, 40)) : "";
  if (formula.empty()) {
    core::playerrorsound();
    return "The Macro Usage Note for this macro is currently empty";
  }
  return "Current Macros File Name = " + store::stg.macrofilename + crlf + crlf + "Macro ID = " + id + crlf + crlf +
         "Formula = " + formula + crlf + crlf + "Usage Note = " + core::trimvariant(macroline(k).substr(0, 35));
}

void showmacronote(const platform::gridmodel& grid, const store::barline& line, std::int16_t& key) {
  if (!core::sametextignorecase(line.code, "MACR") || grid.activecol() != 5 || grid.activerow() != 1) return;
  key = 0;
  // The ID comes from the grid cell, not from the line's stored input.
  const std::string id = core::trimvariant(grid.celltext(1, 4));
  platform::msgbox(macroshow(line, id), platform::okonly, "Formula and Usage Note for " + std::string("Macro ID = ") + id);
}

void registermacrohandler() {
  registerfunctionhandler(macrindex, [](engineframe& f) {
    try {
      macroevaluate(f.functionline, f.lines, f.count);
    } catch (const macroerror&) {
      // The line made so far stays: its quantity without a length.
    }
  });
}

}  // namespace functions

// The text of an edited cell before it is applied: the shorthands every column knows, the
// change test by column, span and spacing, and the quick entries of the Code column.
#include "bending/lengths/hookshorthand.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/editing/stages.h"
#include "detailing/gridscreen.h"
#include "units/lengths.h"

namespace detailing {

namespace editing {

namespace {

// Works out what a typed cell means before it is stored. The entry functions share one rowcall:
// they hand new text to setcell, or write straight into the bar line when an entry stands for more
// than its own cell. Zcellchanged writes nothing to the line; it compares the text with the stored
// field, converted the way that column needs, and answers true when in doubt, so that the column's
// stage still runs.
std::string upper(const std::string& t) { return core::ucase(core::trimvariant(t)); }

bool isnumbertext(const std::string& t) { return !t.empty() && core::isnumeric(t); }

}  // namespace

void commonshorthands(rowcall& c) {
  const int col = c.col;
  const std::string trimmed = core::trimvariant(c.text);
  if (trimmed == "--") {
    // The cell keeps "--": storing it asks for the length calculator.
    c.text.clear();
    return;
  }
  const bool lengthcol = col == coltag || col == colcut;
  // At least one digit must stand before the D: "12D" passes because "12" is numeric, while a lone
  // "D" falls through as ordinary text.
  if (lengthcol && trimmed.size() >= 2 && (trimmed.back() == 'D' || trimmed.back() == 'd') &&
      isnumbertext(trimmed.substr(0, trimmed.size() - 1))) {
    std::string t = bending::lengthshorthand(trimmed, lineat(c.index), 0);
    const std::int32_t v = core::parselength(t);
    setcell(c, core::trimvariant(core::formatlength(v)));
    return;
  }
  if (lengthcol && settings::gs.isimperiallengths && trimmed.size() >= 2 && trimmed.front() == '-' &&
      (trimmed.back() == 'I' || trimmed.back() == 'i')) {
    // The leading minus only marks the shorthand and is dropped: "-5.5I" reads as -5.5 and gives
    // 22 quarters. Zero or unreadable text is not below 0 and stays as typed.
    const double v = core::val(trimmed.substr(0, trimmed.size() - 1));
    if (v < 0) {
      const auto quarters = static_cast<std::int32_t>(core::roundhalfeven(-v * 4));
      setcell(c, core::trimvariant(core::formatlength(quarters)));
      return;
    }
  }
  if (upper(trimmed) == ".." && c.index >= 2) {
    std::string above;
    if (barlinefieldtext(above, lineat(c.index - 1), col)) setcell(c, above);
  }
}

void spanspacingentry(rowcall& c) {
  auto& l = lineat(c.index);
  std::string text = c.text, spacing;
  const std::string count = editinghooks.spanspacing(text, spacing, l.szgr);
  const std::string note = core::trimvariant(l.comment);
  // Spacing goes into an existing note only while both and the blank between them stay under 24
  // characters: 12 + 1 + 10 fits, 13 + 1 + 10 does not.
  if (!core::isblanktext(spacing) && (note.empty() || spacing.size() + 1 + note.size() < 24)) {
    if (note.empty() || core::instr(core::ucase(note), "SPAC") > 0) l.comment = core::padright(spacing, 30);
    else l.comment = core::padright(note + " " + spacing, 30);
  }
  const std::int16_t n = core::numtextint16(count);
  // Comparing with the 16-bit value refuses fractions and overflow alike: neither 12.5 nor 70000
  // can equal an int16.
  const bool whole = isnumbertext(core::trimvariant(count)) && core::val(count) == static_cast<double>(n);
  if (n != 0 && whole) {
    if (c.col == colqty) { l.qty = n; return; }
    if (c.col == reqcolfcn() && n < 1000) { l.req = n; return; }
    if (c.col == timescolfcn() && n < 1000) { l.times = n; return; }
  }
  core::playerrorsound();
}

bool codequickentries(rowcall& c) {
  const int i = c.index;
  std::string t = core::trimvariant(c.text);
  // "B1_" stores "B1" as the label, padded to four characters, and leaves "B1" in the cell to be
  // handled as the code.
  if (t.size() >= 2 && t.back() == '_') {
    t.pop_back();
    lineat(i).detlabel = core::padright(core::left(t, 4), 4);
    arraycelltogrid(i, colcode);
    c.text = t;
  }
  const std::string u = core::ucase(core::trimvariant(c.text));
  if (u == "LL" && i >= 2) {
    // The whole bar line is copied, so its line number and callout fields, which belong to the
    // source line, must be put right afterwards. Returning true tells the caller that the line was
    // replaced.
    lineat(i) = lineat(i - 1);
    lineat(i).line = lineat(i - 1).line + 1;
    clearlinecalloutfields(lineat(i), false);
    c.pageredisplay = true;
    return true;
  }
  if (u == "NL" && i < dg.n()) {
    lineat(i) = lineat(i + 1);
    lineat(i).line = lineat(i + 1).line - 1;
    clearlinecalloutfields(lineat(i), false);
    c.pageredisplay = true;
    return true;
  }
  return false;
}

}  // namespace editing

bool Zcellchanged(const std::string& text, int index, int col) {
  using namespace editing;
  if (index > dg.n() || index < 1) return true;
  auto& l = lineat(index);
  auto same = [&](const std::string& field) { return core::sametextignorecase(text, field) != 0; };
  auto number = [&] {
    std::string q = core::trimvariant(text);
    return core::numtextint16(core::quantitytext(q));
  };
  // Works on a copy because lengthcalcwrap takes its text by modifiable reference.
  auto lengthvalue = [&] {
    std::string t = core::trimvariant(text);
    return lengthcalcwrap(t);
  };
  const std::string u = core::ucase(core::trimvariant(text));
  // The EP, X and Rq columns come from functions, so they cannot be case labels; testing them
  // first also lets them win over a fixed number below.
  if (col == Epcolindex()) return !same(l.ep);
  if (col == timescolfcn() || col == reqcolfcn()) {
    if (core::left(u, 2) == "SS") return true;
    return number() != (col == timescolfcn() ? l.times : l.req);
  }
  switch (col) {
    case 1: return !same(relorftext(l));
    case 2: return !same(l.lab);
    case 5: return !same(l.adde);
    case 6: return !same(l.structure);
    case 9: return l.line != index;
    case colcode: return !same(l.code);
    case 12:
      if (settings::gs.parmsline600) return number() != l.req;
      return !same(l.plusminus);
    case 13:
      if (settings::gs.parmsline600) return number() != l.times;
      return true;
    // Text that is not a plain number, such as "MA" or an empty cell, counts as changed even if
    // the number read from it equals the stored quantity.
    case colqty: return !(number() == l.qty && isnumbertext(core::trimvariant(text)));
    case colsize: return !same(l.szgr);
    case coltag: return lengthvalue() != l.taglen;
    case colcut: return lengthvalue() != l.cutlen;
    case colmark: return !same(l.mark);
    case coltyp: return !same(l.typ);
    case colnote: return !same(l.comment);
    case 37: return core::val(text) != l.lineweightlbs;
    case 38: return !same(l.accunits);
    case 39: return core::val(text) != l.acclbs;
    case 40: return !same(l.accdesc);
    default: break;
  }
  if (col >= coldima && col <= coldimr) {
    // Shorthands must always run, whatever value they would give.
    if (u == "-" || u == "=" || core::left(u, 1) == "/" || core::left(u, 1) == "S" ||
        core::right(u, 1) == "D" || core::right(u, 1) == "P")
      return true;
    return lengthvalue() != l.dim[static_cast<std::size_t>(col - 24)];
  }
  return true;
}

}  // namespace detailing

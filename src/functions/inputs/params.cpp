/*
 * Completes and checks what is typed into the parameter grid of a function line. A shorthand entry
 * is expanded into a stock length, lap, hook, clearance or formula result, using the bar size that
 * belongs to the cell under the line's code. A quantity such as Q5 in a spacing column becomes the
 * spacing that gives that many bars, and a separate check edits or clears answers a cell does not
 * accept. Reading a neighbouring cell often makes it the current one, so the expansion and the
 * quantity code note the starting cell first and return to it at the end.
 */
#include "functions/inputs/params.h"

#include <cmath>
#include <initializer_list>

#include "bending/lengths/hookshorthand.h"
#include "bending/types/hooklengths.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/functioncodes.h"
#include "functions/runs/barcounts.h"
#include "functions/runs/laps.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

// Cells are addressed here by column, then row, while the grid beneath takes the row first; the
// swap is made in these wrappers. Row 0 stands for the column headers.
std::string gridcells::text(int col, int row) const {
  return row == 0 ? grid_.columnheader(col) : grid_.celltext(row, col);
}
int gridcells::columns() const { return grid_.maxcols(); }
int gridcells::currentcol() const { return grid_.activecol(); }
int gridcells::currentrow() const { return grid_.activerow(); }
void gridcells::setcurrent(int col, int row) { grid_.setactivecell(row, col); }

namespace {

std::string up(const std::string& t) { return core::ucase(core::trimvariant(t)); }
bool contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }
bool is(int c, int r, int cc, int rr) { return c == cc && r == rr; }
bool oneof(const std::string& t, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (core::sametextignorecase(t, v)) return true;
  return false;
}
// Halves go to the even number, so "2.5" gives 2 and "3.5" gives 4.
std::int32_t wholenumber(const std::string& t) {
  return static_cast<std::int32_t>(core::roundhalfeven(core::val(core::trimvariant(t))));
}

// The text of the kind cell of a hook cell, after the code's text rule; empty for none.
std::string kindtext(const std::string& code, paramcells& grid, int r, int c) {
  // Leaves the grid on the cell it read. Putting the current cell back is left to whoever asked
  // for the hook kind.
  auto read = [&](int cc, int rr) {
    grid.setcurrent(cc, rr);
    return up(grid.text(cc, rr));
  };
  if (code == "DRPR") {
    if (!(is(c, r, 2, 15) || is(c, r, 2, 17) || is(c, r, 4, 2) || is(c, r, 4, 4) || is(c, r, 4, 14) ||
          is(c, r, 4, 16) || is(c, r, 6, 10) || is(c, r, 6, 12)))
      return "";
    // The kind cell lies directly below its hook cell, so the hook in row 15 reads row 16. The
    // typed angle becomes a kind number: 90 or 91 gives 0, 180 or 181 gives 1, and other text is
    // passed on as typed.
    std::string t = read(c, r + 1);
    if (oneof(t, {"90", "91"})) return "0";
    if (oneof(t, {"180", "181"})) return "1";
    return t;
  }
  if (code == "FPAD") {
    if (!is(c, r, 2, 17) && !is(c, r, 2, 18)) return "";
    // The kind cells lie two rows above: hook rows 17 and 18 read rows 15 and 16. Text other than
    // 1 or 2 counts as 0.
    const std::string t = read(c, r - 2);
    return oneof(t, {"1", "2"}) ? t : "0";
  }
  if (code == "FCON") {
    if (!is(c, r, 4, 4) && !is(c, r, 4, 14)) return "";
    // Both hook cells share the one kind cell in row 15.
    return oneof(read(4, 15), {"1"}) ? "1" : "0";
  }
  if (code == "RANG") {
    // The four hooks in rows 4 to 7 share the kind in row 20, while the hooks in rows 21 and 23
    // each have their own in the row below.
    if (c == 2 && r >= 4 && r <= 7) return read(2, 20);
    if (is(c, r, 2, 21)) return read(2, 22);
    if (is(c, r, 2, 23)) return read(2, 24);
    return "";
  }
  if (code == "PANL" || code == "BEAM" || code == "COLM") return "";
  // The remaining codes keep their answers in row 1 under column headers, so the kind column is
  // found by the first header with "HK=". If there is none, the text of the last header is
  // returned in its place.
  const int n = grid.columns();
  for (int k = 1; k <= n; ++k)
    if (contains(up(grid.text(k, 0)), "HK=")) return read(k, 1);
  return n >= 1 ? up(grid.text(n, 0)) : std::string();
}

// The bend type whose first hook has the standard length of a hook kind.
const char* hooktype(std::int32_t kind) { return kind == 1 ? "1" : kind == 2 ? "T17" : "2"; }

// The working state of one expansion. It holds references to the caller's line, grid and entry, so
// it must not outlive the call. c and r are the cell being filled in, and a result still empty at
// the end means that no rule applied to that cell.
struct expansion {
  store::barline& line;
  paramcells& grid;
  core::flag dflag, lap, epoxy;
  const std::string& entry;
  int c, r;
  std::string result;

  // Moves the current cell to the one it reads, so back() has to follow before control returns to
  // the grid's user.
  std::string cell(int cc, int rr) {
    grid.setcurrent(cc, rr);
    return grid.text(cc, rr);
  }
  void back() { grid.setcurrent(c, r); }

  // The column index which picks the stock length (1) or the lap (2) from the table. Two flags
  // come before the table: dflag reads the entry as length shorthand, and lap works out a lap
  // length from the entry whichever column was asked for.
  void stockorlap(int which, const std::string& size) {
    if (dflag) {
      store::barline work;
      work.szgr = size;
      result = bending::lengthshorthand(entry, work, 0);
      back();
      return;
    }
    std::int32_t row = core::stocklaprow(core::cint16(core::roundhalfeven(core::val(size))));
    // When the entry itself names a bar size, that size decides the row. In the lap branch the row
    // serves just as a test that a size is known. With no row the result stays empty.
    if (lap && core::sizenumberfromtext(entry) > 0) row = core::sizenumberfromtext(entry);
    if (row <= 0) {
      back();
      return;
    }
    if (lap) {
      store::barline work;
      result = core::formatlength(laplengthfromcode(entry, work, core::sizenumberfromtext(size), epoxy));
    } else if (row < static_cast<std::int32_t>(store::stg.stocklaptable.size())) {
      double v = store::stg.stocklaptable[static_cast<std::size_t>(row)][static_cast<std::size_t>(which)];
      const auto& s = settings::gs;
      // The table is in the units of the bar sizes and is converted when lengths use the other
      // system: 1000 mm becomes 157.48, so 157 quarter inches, and 48 quarter inches become 304.8,
      // so 305 mm.
      if (s.ishardmetricsizes && s.isimperiallengths) v = core::roundhalfeven(v * 4 * 0.03937);
      else if (!s.ishardmetricsizes && s.ismetriclengths) v = core::roundhalfeven(v / 4 * 25.4);
      result = core::formatlength(static_cast<std::int32_t>(v));
    }
    back();
  }
  void stock(const std::string& size) { stockorlap(1, size); }
  void lapof(const std::string& size) { stockorlap(2, size); }
  void hook(const std::string& size, bool kindcell = true) {
    // Finding the kind moves the current cell, hence the back() below. Cells without a kind cell
    // pass false and get kind 0, which hooktype turns into bend type 2.
    const std::int32_t kind = kindcell ? hookkindforcell(line, grid, r, c) : 0;
    result = core::formatlength(bending::hooklength(1, hooktype(kind), core::sizenumberfromtext(size), false));
    back();
  }
  void clearance() {
    // Two inches in quarter-inch units, or 50 mm.
    result = core::formatlength(settings::gs.isimperiallengths ? 8 : 50);
    back();
  }
  void copy(int cc, int rr) {
    result = cell(cc, rr);
    back();
  }
  // The first cell wins, and the second is read only when the first is blank.
  std::string nonblank(int c1, int r1, int c2, int r2) {
    const std::string a = cell(c1, r1);
    return core::isblanktext(a) ? cell(c2, r2) : a;
  }
};

void fpad(expansion& e) {
  const int c = e.c, r = e.r;
  // These cells repeat the answer one row up, as row 13 takes row 12; rows 9 and 10 look two rows
  // up, to rows 7 and 8.
  if (is(c, r, 2, 13) || is(c, r, 2, 16) || is(c, r, 2, 21) || is(c, r, 2, 22)) e.copy(2, r - 1);
  else if (is(c, r, 2, 9) || is(c, r, 2, 10)) e.copy(2, r - 2);
  else if (is(c, r, 2, 17)) e.hook(e.cell(2, 8));
  else if (is(c, r, 2, 18)) e.hook(e.cell(2, 10));
}
// The bar size a typed length formula is worked with. It goes by column alone, whereas the hooks
// above look up the size of their own bar. In column 2 row 10 is preferred and row 8 is the
// fallback.
std::string fpadsize(expansion& e) {
  if (e.c == 2) return e.nonblank(2, 10, 2, 8);
  if (e.c == 4) return e.cell(4, 1);
  return "";
}

void fcon(expansion& e) {
  const int c = e.c, r = e.r;
  if (is(c, r, 2, 13)) e.stock(e.cell(2, 12));
  else if (is(c, r, 2, 14)) e.lapof(e.cell(2, 12));
  else if (is(c, r, 2, 8)) e.stock(e.cell(2, 7));
  else if (is(c, r, 2, 9)) e.lapof(e.cell(2, 7));
  else if (is(c, r, 4, 4) || is(c, r, 4, 14)) e.hook(e.cell(4, 2));
  else if (is(c, r, 4, 13)) e.lapof(e.cell(4, 2));
  else if (is(c, r, 6, 5)) e.stock(e.cell(6, 4));
  else if (is(c, r, 6, 6)) e.lapof(e.cell(6, 4));
}
// Maps a cell to the size cell of the bar it belongs to, for formulas. A cell outside these lists
// gives an empty size, and the formula is then worked without one.
std::string fconsize(expansion& e) {
  const int c = e.c, r = e.r;
  auto in = [r](std::initializer_list<int> rows) {
    for (int x : rows)
      if (x == r) return true;
    return false;
  };
  if (c == 2) {
    if (in({8, 9})) return e.cell(2, 7);
    if (in({13, 14, 15})) return e.cell(2, 12);
    if (r == 18) return e.cell(2, 17);
    if (r == 20) return e.cell(2, 19);
  } else if (c == 4) {
    if (in({3, 4, 5, 14})) return e.cell(4, 2);
    if (in({17, 19, 20, 21, 22})) return e.cell(4, 16);
  } else if (c == 6) {
    if (in({5, 6, 7})) return e.cell(6, 4);
    if (r == 8) return e.cell(6, 7);
  }
  return "";
}

void panl(expansion& e) {
  if (is(e.c, e.r, 6, 4)) e.hook(e.cell(6, 2), false);
}
std::string panlsize(expansion& e) {
  const int c = e.c, r = e.r;
  if (c == 2) {
    if (r == 8) return e.cell(2, 6);
    if (r == 9) return e.cell(2, 7);
    if (r == 12) return e.cell(2, 11);
    // The size in column 4 is preferred here, with row 22 of column 2 used when that is blank.
    if (r == 23) return e.nonblank(4, 3, 2, 22);
  } else if (c == 6 && (r == 1 || r == 3 || r == 4 || r == 5)) {
    return e.cell(6, 2);
  }
  return "";
}

void beam(expansion& e) {
  const int c = e.c, r = e.r;
  if (is(c, r, 2, 6)) e.lapof(e.cell(2, 9));
  else if (is(c, r, 2, 7)) e.lapof(e.cell(2, 10));
  else if (is(c, r, 4, 14)) e.lapof(e.cell(4, 12));
  else if (is(c, r, 2, 11)) e.hook(e.cell(2, 9), false);
  else if (is(c, r, 4, 9)) e.hook(e.cell(2, 10), false);
}
std::string beamsize(expansion& e) {
  const int c = e.c, r = e.r;
  auto in = [r](std::initializer_list<int> rows) {
    for (int x : rows)
      if (x == r) return true;
    return false;
  };
  if (c == 2) {
    if (in({6, 8})) return e.cell(2, 9);
    // These rows prefer the size in row 10 and fall back to row 9. Row 7 does not fall back,
    // because its lap belongs to the bar of row 10 alone: with that size blank it has none.
    if (in({2, 3, 4, 5, 7, 11})) {
      const std::string bottom = e.cell(2, 10);
      if (!core::isblanktext(bottom)) return bottom;
      return r == 7 ? std::string() : e.cell(2, 9);
    }
    if (in({16, 17, 18, 19, 21, 23})) return e.cell(2, 13);
  } else if (c == 4) {
    if (in({8, 13, 14})) return e.cell(4, 12);
    if (r == 9) return e.cell(2, 10);
    if (in({4, 16, 19, 20})) return e.cell(2, 13);
  }
  return "";
}

void drpr(expansion& e) {
  const int c = e.c, r = e.r;
  if (is(c, r, 2, 10)) e.stock(e.cell(2, 8));
  else if (is(c, r, 2, 11)) e.lapof(e.cell(2, 8));
  else if (is(c, r, 2, 15) || is(c, r, 2, 17)) e.hook(e.cell(2, 8));
  else if (is(c, r, 2, 22)) e.stock(e.cell(2, 20));
  else if (is(c, r, 2, 23)) e.lapof(e.cell(2, 20));
  else if (is(c, r, 4, 2) || is(c, r, 4, 4)) e.hook(e.cell(2, 20));
  else if (is(c, r, 4, 9)) e.stock(e.cell(4, 7));
  else if (is(c, r, 4, 10)) e.lapof(e.cell(4, 7));
  else if (is(c, r, 4, 14) || is(c, r, 4, 16)) e.hook(e.cell(4, 7));
  else if (is(c, r, 6, 10) || is(c, r, 6, 12)) e.hook(e.cell(6, 7));
}
std::string drprsize(expansion& e) {
  const int c = e.c, r = e.r;
  // Column 2 holds two bars, the second starting at row 20 with its own size cell.
  if (c == 2) return r < 20 ? e.cell(2, 8) : e.cell(2, 20);
  // Rows 1 to 6 of column 4 belong to vertical bar 2, as their hook cells do.
  if (c == 4) return r <= 6 ? e.cell(2, 20) : r <= 17 ? e.cell(4, 7) : e.cell(6, 5);
  if (c == 6) return r < 5 ? e.cell(6, 5) : e.cell(6, 7);
  return "";
}

void colm(expansion& e) {
  const int c = e.c, r = e.r;
  if (is(c, r, 2, 15)) e.lapof(e.cell(2, 11));
  else if (is(c, r, 2, 23)) e.lapof(e.cell(2, 20));
  else if (is(c, r, 4, 15)) e.lapof(e.cell(2, 16));
  else if (is(c, r, 4, 6)) e.lapof(e.cell(2, 11));
}
std::string colmsize(expansion& e) {
  if (e.c == 2) return e.r < 20 ? e.cell(2, 11) : e.cell(2, 20);
  if (e.c == 4) return e.r < 8 ? e.cell(2, 11) : e.cell(4, 8);
  return "";
}

// STIF has no shorthand rules of its own, so this size is used for formulas alone: column 2 takes
// the size in row 1 of column 4, and column 4 the one in its own row 4.
std::string stifsize(expansion& e) {
  if (e.c == 2) return e.cell(4, 1);
  if (e.c == 4) return e.cell(4, 4);
  return "";
}

void rang(expansion& e) {
  const int c = e.c, r = e.r;
  const std::string linesize = e.line.szgr;
  // A blank vertical size means the vertical bars use the size of the line.
  auto vertical = [&] {
    const std::string v = e.cell(2, 8);
    return core::isblanktext(v) ? linesize : v;
  };
  if (c >= 12 && c <= 16) e.clearance();
  else if (is(c, r, 2, 2)) e.stock(linesize);
  else if (is(c, r, 2, 3)) e.lapof(linesize);
  else if (is(c, r, 2, 4) || is(c, r, 2, 5) || is(c, r, 2, 21)) e.hook(linesize);
  else if (is(c, r, 2, 10)) e.stock(vertical());
  else if (is(c, r, 2, 11)) e.lapof(vertical());
  else if (is(c, r, 2, 6) || is(c, r, 2, 7) || is(c, r, 2, 23)) e.hook(vertical());
}

// The tests are not exclusive and a later one overwrites an earlier result: a header with both
// STOCK and LAP ends up with the lap. The hook test leaves out "HK=" headers, since those columns
// hold the hook kind and not a length.
void bycolumnheader(expansion& e, const std::string& code) {
  const std::string header = core::ucase(e.grid.text(e.c, 0));
  const std::string size = e.line.szgr;
  if (contains(header, "STOCK") || contains(header, "STK")) e.stock(size);
  const std::int32_t macro = settings::gs.parmsline567;
  // The setting names one of eight lengths, which stand in columns 5 to 12: a setting of 3 means
  // column 7. A lone "-" typed there in row 1 is replaced by the lap.
  if (code == "MACR" && core::trimvariant(e.entry) == "-" && macro >= 1 && macro <= 8 && e.c == macro + 4 &&
      e.r == 1)
    e.lapof(size);
  if (contains(header, "LAP")) e.lapof(size);
  if ((contains(header, "HOOK") || contains(header, "HK")) && !contains(header, "HK=")) e.hook(size);
  if (contains(header, "CLEARANCE") || contains(header, "CLR")) e.clearance();
}

}  // namespace

// Upper-cases the code in the line itself and may leave the grid on the kind cell, so the caller
// has to restore the current cell. Cells without a kind give an empty text.
std::int32_t hookkindforcell(store::barline& line, paramcells& grid, int r, int c) {
  line.code = core::ucase(line.code);
  return wholenumber(kindtext(up(line.code), grid, r, c));
}

std::string expandparametercelltext(store::barline& line, paramcells& grid, core::flag dflag,
                                    const std::string& entry, core::flag lap, core::flag epoxy, core::flag lflag) {
  // Taken before the first read, because the reads below move the current cell and the rules are
  // chosen by this position.
  const int r = grid.currentrow(), c = grid.currentcol();
  line.code = core::ucase(line.code);
  const std::string code = up(line.code);
  expansion e{line, grid, dflag, lap, epoxy, entry, c, r, {}};
  std::string (*formulasize)(expansion&) = nullptr;
  bool structure = true;
  // Runs the code's own cell rules first and notes which function finds the size for a formula. An
  // expansion may leave the result empty, and for these codes the empty text is what the caller
  // gets back.
  if (code == "FPAD") fpad(e), formulasize = fpadsize;
  else if (code == "FCON") fcon(e), formulasize = fconsize;
  else if (code == "PANL") panl(e), formulasize = panlsize;
  else if (code == "BEAM") beam(e), formulasize = beamsize;
  else if (code == "DRPR") drpr(e), formulasize = drprsize;
  else if (code == "COLM") colm(e), formulasize = colmsize;
  else if (code == "STIF") formulasize = stifsize;
  else if (code == "RANG") rang(e);
  else structure = false;

  // For codes laid out by column headers the shorthand flag comes before the formula flag, and the
  // header rules run when neither is set. An entry no header rule fills becomes "-".
  if (!structure) {
    store::barline work;
    work.szgr = line.szgr;
    if (dflag) e.result = bending::lengthshorthand(entry, work, 0);
    else if (lflag) e.result = bending::lengthformulaentry(entry, work);
    else {
      bycolumnheader(e, code);
      if (core::isblanktext(e.result)) e.result = "-";
    }
    grid.setcurrent(c, r);
    return core::trimvariant(e.result);
  }
  // A formula replaces whatever the cell rules produced. The size is copied only when it is not
  // blank, so work otherwise keeps the size text it was constructed with.
  if (lflag) {
    store::barline work;
    if (formulasize) {
      const std::string size = formulasize(e);
      if (!core::isblanktext(size)) work.szgr = size;
    }
    e.result = bending::lengthformulaentry(entry, work);
  }
  grid.setcurrent(c, r);
  return core::trimvariant(e.result);
}

// Leaves the grid on the cell it read; spacingforquantity restores the position once it has
// collected its lengths.
std::int32_t gridcelllength(paramcells& grid, int row, int col) {
  grid.setcurrent(col, row);
  return core::parselength(up(grid.text(col, row)));
}

std::string spacingforquantity(store::barline& line, paramcells& grid, const std::string& entry) {
  const int r = grid.currentrow(), c = grid.currentcol();
  const std::string stripped = core::trimvariant(entry);
  const std::string t = core::ucase(stripped);
  // Text that is not Q and a number of at least 2 comes back trimmed but otherwise as typed; one
  // bar has no spacing to find.
  if (t.size() < 2 || t[0] != 'Q') return stripped;
  const std::int32_t n = wholenumber(t.substr(1));
  if (n < 2) return stripped;
  const std::string code = up(line.code);
  if (!contains(up(grid.text(c, 0)), "SPAC")) {
    grid.setcurrent(c, r);
    return stripped;
  }
  auto len = [&](int col) { return gridcelllength(grid, 1, col); };
  // The code's spacing column, its span and its clearance column (0: none).
  int spacingcol = 0, clearcol = 0;
  std::int32_t span = 0;
  bool hasspan = true;
  auto simple = [&](int sc, int spancol, int cc) {
    spacingcol = sc;
    clearcol = cc;
    // The span is read only when the cell is in the spacing column. Anywhere else it stays 0, and
    // the typed text is returned.
    if (c == sc) span = len(spancol);
  };
  // Codes whose traits name their spacing, span and clearance columns need no branch of their own;
  // the ones below derive the span in a special way.
  if (const quantitycells q = traitsofcode(code).quantity; q.spacing > 0) simple(q.spacing, q.span, q.clearance);
  else if (code == "RADI") {
    spacingcol = 2;
    // The bars are spread around a circle, with the clearance taken off the radius once, so
    // clearcol stays 0. Radius 480 and clearance 12 give 2 x 3.14159 x 468, about 2941.
    const double radius = len(1) - len(5);
    span = static_cast<std::int32_t>(core::roundhalfeven(2 * 3.14159 * radius));
  } else if (code == "DNUT") {
    spacingcol = 3;
    clearcol = 6;
    const std::int32_t a = len(1), b = len(2);
    if (a > 0 && b > 0) span = std::abs(a - b);
  } else if (code == "GRID") {
    spacingcol = 3;
    clearcol = 10;
    const std::int32_t a = len(1), b = len(2);
    // One spacing serves both directions, so a single quantity can be met only when length and
    // width are equal. Otherwise the span stays 0 and the entry is left alone.
    if (a == b) span = b;
  } else if (code == "GRIX") {
    clearcol = 14;
    // Column 11 spaces its bars along the length in column 1, and column 3 along the width in
    // column 2.
    spacingcol = c == 11 ? 11 : 3;
    span = len(c == 11 ? 1 : 2);
  } else {
    hasspan = false;
  }
  if (!hasspan || c != spacingcol) span = 0;

  std::int32_t s = 0;
  std::int64_t S = span;
  // The clearance comes off both ends, in 64 bits so that the doubling cannot overflow. If nothing
  // is left, no spacing is worked out.
  if (span != 0 && clearcol > 0) S -= 2 * static_cast<std::int64_t>(len(clearcol));
  if (S > 0 && n == 2) {
    s = static_cast<std::int32_t>(S);
  } else if (S > 0) {
    // The first guess divides the span into n - 1 gaps: 480 for 5 bars gives 120. The loops below
    // correct it, because the rounding and the offset E can change the number of bars.
    s = static_cast<std::int32_t>(core::roundhalfeven(static_cast<double>(S) / (n - 1)));
    std::int64_t E = 0;
    auto offset = [&] {
      // The offset depends on the spacing under trial, so it is worked out again on each pass of
      // both loops. A factor of 0 or less leaves E as it was.
      const std::int32_t k = functioncodefactorcount(code, s);
      if (k > 0) E = 2 * static_cast<std::int64_t>(k);
    };
    auto bars = [&](std::int32_t spacing) { return barsinspan(static_cast<std::int32_t>(S - E), spacing); };
    bool done = false;
    for (;;) {
      offset();
      if (S - E <= 0) {
        done = true;
        break;
      }
      // Too many bars: widen the spacing one unit at a time. The next loop narrows it while there
      // are too few, so this pass must come first for the search to settle on n from above or
      // below.
      if (bars(s) > n) ++s;
      else break;
    }
    while (!done) {
      offset();
      if (S - E <= 0) {
        done = true;
        break;
      }
      // The search stops if the spacing falls to 0, and the typed text is then returned instead of
      // a length.
      if (bars(s) < n) {
        --s;
        if (s <= 0) {
          done = true;
          break;
        }
      } else {
        break;
      }
    }
    if (!done) {
      if (settings::gs.isimperiallengths) {
        // An odd number of quarter inches is rounded up only if the bar count stays n: 45 tries 48
        // (12 inches), then 46 (11 1/2 inches). Whole and half inches are kept as they are.
        if (s % 2 != 0) {
          const std::int32_t u = (s / 4 + 1) * 4;
          if (bars(u) == n) s = u;
          else if (bars(s + 1) == n) s = s + 1;
        }
      } else if (s % 5 != 0) {
        // In metric the spacing goes up to the next multiple of 5 mm, 123 to 125, if that still
        // gives n bars.
        const std::int32_t u = (s / 5 + 1) * 5;
        if (bars(u) == n) s = u;
      }
    }
  }
  std::string result = s > 0 ? core::formatlength(s) : stripped;
  grid.setcurrent(c, r);
  return core::trimvariant(result);
}

namespace {

void reject(std::string& text) {
  core::playerrorsound();
  text.clear();
}

// Accepted values: blank or one of the list; "0" becomes blank when zeroblank.
void choice(std::string& text, std::initializer_list<const char*> values, bool zeroblank = true) {
  if (core::isblanktext(text)) return;
  // The zero test comes before the list. With zeroblank false a typed 0 is an ordinary value and
  // is refused unless the list holds it.
  if (zeroblank && core::sametextignorecase(text, "0")) {
    text.clear();
    return;
  }
  if (!oneof(text, values)) reject(text);
}

// Clears the text after the message is shown, so a message that quotes the answer has to be built
// beforehand.
void explain(std::string& text, const std::string& message, const std::string& title) {
  core::playerrorsound();
  platform::msgbox(message, platform::okonly + platform::critical, title);
  text.clear();
}

void standee(std::string& text) {
  // The type numbers are stored as codes 1 to 3. The codes themselves are accepted too, so a cell
  // already converted passes when it is checked again.
  if (core::sametextignorecase(text, "25")) text = "1";
  else if (core::sametextignorecase(text, "26")) text = "2";
  else if (core::sametextignorecase(text, "26A")) text = "3";
  else if (!core::isblanktext(text) && !oneof(text, {"1", "2", "3"})) reject(text);
}

// The pier's tie type is typed as its prompt names it, with or without the T: "T99" and "99"
// are the same spiral. A type the pier cannot make is refused with the list, so that no typed
// type turns silently into the default T2.
void piertietypecell(std::string& text) {
  if (core::isblanktext(text)) return;
  std::string t = up(core::trimvariant(text));
  if (!t.empty() && t.front() == 'T') t.erase(0, 1);
  if (oneof(t, {"1", "2", "3", "4", "3A", "3B", "12", "99"})) {
    // Stored without the T and in upper case: "t3a" becomes "3A".
    text = t;
    return;
  }
  std::string message = up(text);
  message.append(" is an Invalid Drilled Pier tie type.\r\n\r\nAllowable DRPR tie types are (with or without the T):"
                 "\r\n\r\nT1    T2    T3    T3A    T3B    T4    T12    T99 (spiral)\r\n\r\nBlank makes T2 ties.");
  explain(text, message, "Invalid Drilled Pier Tie Type");
}

void sectordegrees(std::string& text, const char* code) {
  if (core::isblanktext(text)) return;
  const double v = core::val(core::trimvariant(text));
  // The upper end is open: 5 and 359.5 pass, 360 does not.
  if (v >= 5 && v < 360) return;
  std::string message = up(text);
  message.append(" is an Invalid Circular Sector Degree value!\r\nPlease backspace and re-enter this value\r\n\r\n");
  message.append("Allowable ").append(code).append(" circular sector degree values are:\r\n");
  message.append("Empty (zero) --OR-- 5 thru 359\r\n");
  explain(text, message, "Invalid Circular Sector Degree value.");
}

}  // namespace

// Takes the column before the row. An accepted answer may be rewritten in its stored form and a
// refused one is usually cleared; a cell with no rule keeps its text.
void checkparametercell(std::string& text, store::barline& line, int c, int r) {
  const std::string code = up(line.code);
  auto at = [&](int cc, int rr) { return c == cc && r == rr; };
  // Mostly the codes that answer in a single row. Cells not matched here go on to the rules below,
  // which the FPAD cell in column 2 of row 1 relies on.
  if (r == 1) {
    if (code == "SPRL" && c == 7) {
      if (core::isblanktext(text)) return;
      const double v = core::val(core::trimvariant(text));
      if (v >= -3 && v <= 3) return;
      std::string message = up(text);
      message.append(" is an Invalid Additional Extra Turns Adjustment value!\r\n\r\n"
                         "Please note that the SPRL function has already added 3 extra turns automatically.\r\n\r\n"
                         "Allowable SPRL Additional Extra Turns Adjustment values you can enter are:\r\n"
                         "-3 or -2 or -1 or Empty (zero) or 1 or 2 or 3\r\n\r\n"
                         "Entering the above adjustment values will result in these respective total extra turns: "
                         "0 1 2 3 4 5 6\r\n\r\n\r\n"
                         "Please backspace and re-enter the Additional Extra Turns Adjustment value\r\n");
      explain(text, message, "Invalid Additional Extra Turns Adjustment value!");
      return;
    }
    if (code == "RADI" && c == 9) return sectordegrees(text, "RADI");
    if (code == "DNUT" && c == 7) return sectordegrees(text, "DNUT");
    for (const std::int8_t q : traitsofcode(code).onetwoquestions)
      if (q > 0 && c == q) return choice(text, {"1", "2"});
    if (code == "OCTA" && c == 12) {
      if (core::sametextignorecase(text, "14")) text = "1";
      else if (!core::isblanktext(text) && !oneof(text, {"1"})) reject(text);
      return;
    }
    if (code == "MLEN" && c == 12) return choice(text, {"2", "3"}, false);
    if (code == "CIRC" && c == 8) return choice(text, {"2"});
    if (code == "CIRC" && c == 10) return choice(text, {"1"});
  }
  if (code == "COLM" && at(4, 9)) {
    // An answer that still packs to the value stored in the line is let through unchecked and
    // unchanged, even if it is not in the list below.
    if (core::encodecharcodes(text) == line.dfinputs[34]) return;
    text = up(text);
    if (!core::isblanktext(text) && !oneof(text, {"T1", "T2", "T20", "T21", "B1", "B2", "B3", "T1A", "T28", "B4", "B5"})) {
      std::string message = text;
      message.append(" is an Invalid Column tie type.\r\n\r\nAllowable COLM tie types are:\r\n\r\n"
                     "T1    T2    T20    T21    B1    B2    B3   B4   B5   T1A   T28\r\n\r\n");
      explain(text, message, "Invalid Column Tie Bend Type");
    }
    return;
  }
  if (code == "BEAM" && at(4, 23)) {
    std::string t = up(text);
    if (!t.empty() && t[0] == 'S') t.erase(0, 1);
    const double v = core::val(t);
    // Accepts a whole number from 1 to 9 with or without the S: "S4" is stored as "4", while "4.5"
    // and a blank are refused.
    if (core::isblanktext(t) || !core::isnumeric(t) || v < 1 || v > 9 || v != std::floor(v)) return reject(text);
    text = std::to_string(static_cast<int>(v));
    return;
  }
  if (code == "BEAM" && at(4, 22)) {
    std::string t = up(text);
    if (!t.empty() && t[0] == 'T') t.erase(0, 1);
    // The T is dropped from the text before the check, so "T4" is stored as "4".
    text = t;
    return choice(text, {"1", "4", "6", "7", "8"}, false);
  }
  if (code == "BEAM" && at(4, 21)) return choice(text, {"1", "2", "3", "4", "5"}, false);
  if (code == "BEAM" && at(4, 5)) {
    // Spaces are removed only when the text is longer than 4 characters; if it is still too long
    // after that, it is refused.
    if (text.size() > 4) text = core::replaceall(text, " ", "");
    if (text.size() > 4) reject(text);
    return;
  }
  if (code == "COLM" && at(4, 5)) return choice(text, {"90", "91"}, false);
  if (code == "DRPR") {
    if (at(6, 3)) return piertietypecell(text);
    // These are the kind cells below the DRPR hooks, and kindtext turns the angles accepted here
    // into hook kinds.
    if (at(2, 16) || at(2, 18) || at(4, 3) || at(4, 5) || at(4, 15) || at(4, 17))
      return choice(text, {"90", "91", "180", "181"});
    if (at(6, 11) || at(6, 13)) return choice(text, {"90", "180"});
    if (at(2, 12) || at(2, 24) || at(4, 11)) return choice(text, {"1"});
    if (at(6, 4)) return choice(text, {"1", "2"});
  }
  if (code == "PANL" && at(2, 25)) return choice(text, {"1", "2", "3"});
  if (code == "RANG" && (at(2, 20) || at(2, 22) || at(2, 24))) return choice(text, {"1", "2"});
  if (code == "FCON" && at(2, 16)) {
    const std::string t = up(text);
    // Only an entry that begins with T is handled: "T2" becomes "2", "T3" is cleared, and other
    // text is left as typed.
    if (t.empty() || t[0] != 'T') return;
    core::beepunlesssoundsoff();
    text = up(t.substr(1));
    const double v = core::val(text);
    if (!core::isblanktext(text) && v != 1 && v != 2) reject(text);
    return;
  }
  if ((code == "FPAD" && at(4, 3)) || (code == "FCON" && at(4, 18))) return standee(text);
  if (code == "FPAD" && at(2, 1)) {
    const std::string t = core::trimvariant(text);
    if (t.size() > 4) {
      // A longer text is cut to its first four characters with the error sound, not cleared. The
      // second trim drops a space left at the cut.
      text = core::trimvariant(core::leftbounded(t, 4));
      core::playerrorsound();
    }
  }
}

}  // namespace functions

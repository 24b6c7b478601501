// The iron list's page heading, its chart of pieces against locations and the two tables the
// chart is printed from.
//
// An iron list note reads: a two-letter code, the mark digits, "-", the location, "," and a
// further item (the sequence number on "PM" lines, a suffix on XP and SP piece lines).
#include <algorithm>
#include <string>

#include "core/basic.h"
#include "core/text.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlsections.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/sketch/sketchtexts.h"
#include "units/quantities.h"

namespace printing {

namespace {

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(core::trimvariant(a), core::trimvariant(b)); }

std::string locationof(const store::barline& line) { return core::notetextafterdash(line); }
std::string markdigitsof(const store::barline& line) { return digitsbeforedash(line.comment); }

// The row of the location table holding the pair, 0 when none does. A blank location names no
// row (the empty rows past the last one are not locations).
int locationrow(const std::string& location, const std::string& digits) {
  if (core::isblanktext(location)) return 0;
  for (int r = 1; r <= dllocationrows; ++r) {
    const auto& row = dlheadloc.locationtable[static_cast<std::size_t>(r)];
    if (same(row[1], location) && same(row[2], digits)) return r;
  }
  return 0;
}

// The first piecemark number of a location: what dlpiecerange gives, cut before its "-".
double locationkey(const std::string& location) {
  std::string t = dlpiecerange(dlloc.printlines, location);
  const std::size_t dash = core::instr(t, "-");
  if (dash >= 2) t = core::left(t, static_cast<std::int64_t>(dash - 1));
  return core::val(t);
}

// The key of a piece line: its size-grade, and on XP and SP lines a note ending in ",W_" or
// in "," and a numeric range ("3-4") adds "@@" and that ending.
std::string piecekey(const store::barline& line, bool suffixed) {
  const std::string size = core::trimvariant(line.szgr);
  if (!suffixed) return size;
  std::string t = core::trimvariant(line.comment);
  const bool w = core::instr(t, "W_") > 0;
  if (t.size() < 5 && !w) return size;
  t = core::right(t, w ? 3 : 5);
  if (t.size() >= 3 && t[1] == ',') t = t.substr(1);
  if (t.empty() || t[0] != ',') return size;
  t = t.substr(1);
  const bool range = core::instr(t, "-") > 0 && core::isnumeric(core::replaceall(t, "-", ""));
  if (core::sametextignorecase(t, "W_") || range) return size + "@@" + t;
  return size;
}

std::int16_t quantity16(std::int32_t qty) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(qty, -32768, 32767));
}

std::string cell(std::size_t r, std::size_t j) { return core::trimvariant(dlheadloc.piecemarktable[r][j]); }

}  // namespace

// --- the tables ---

void dlbuildlocationtable() {
  if (!dlrun.isironlist) return;
  auto& H = dlheadloc;
  H.tablerows = 0;
  H.locationtable = {};
  const auto& lines = dlloc.printlines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string location = locationof(lines[i]), digits = markdigitsof(lines[i]);
    if (core::isblanktext(location)) continue;
    bool found = false;
    for (int r = 1; r <= std::min<int>(H.tablerows, dllocationrows) && !found; ++r) {
      const auto& row = H.locationtable[static_cast<std::size_t>(r)];
      found = same(row[1], location) && same(row[2], digits);
    }
    if (found) continue;
    if (H.tablerows < 32767) ++H.tablerows;
    if (H.tablerows <= dllocationrows) {
      auto& row = H.locationtable[static_cast<std::size_t>(H.tablerows)];
      row[1] = location;
      row[2] = digits;
    }
  }

  // Selection sort of rows 1 to 98 by key, the earlier row kept on equal keys.
  auto& t = H.locationtable;
  for (std::size_t i = 1; i <= 98; ++i) {
    if (core::isblanktext(t[i][1])) break;
    std::size_t best = i;
    double bestkey = locationkey(t[i][1]);
    for (std::size_t r = i + 1; r <= 99; ++r) {
      if (core::isblanktext(t[r][1])) continue;
      const double key = locationkey(t[r][1]);
      if (key < bestkey) best = r, bestkey = key;
    }
    if (best != i) std::swap(t[i], t[best]);
  }
}

void dlbuildpiecemarktable() {
  if (!dlrun.isironlist) return;
  auto& H = dlheadloc;
  H.piecemarktable = {};
  H.tablerows = 0;
  const auto& lines = dlloc.printlines;
  for (std::int16_t k = 1; k <= 6; ++k) {
    const std::string code = dlironcode(k);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const store::barline& line = lines[i];
      if (!same(core::left(line.comment, 2), code)) continue;
      const std::string key = piecekey(line, k <= 2);
      if (core::isblanktext(key)) continue;
      const std::int16_t qty = quantity16(line.qty);
      // Chart row of the location; a location past row 98 has no row of its own (row 100 is the
      // total), so its quantity only counts in the total.
      const int located = locationrow(locationof(line), markdigitsof(line));
      const std::size_t r = located >= 1 && located <= 98 ? static_cast<std::size_t>(located + 1) : 0;
      const bool counted = located >= 1;

      std::size_t j = 0;
      for (std::size_t c = 1; c <= static_cast<std::size_t>(std::min<int>(H.tablerows, dlpiececolumns)); ++c)
        if (same(H.piecemarktable[1][c], key)) {
          j = c;
          break;
        }
      if (j == 0) {
        if (H.tablerows < 32767) ++H.tablerows;
        // Pieces past the chart's 33 columns are left out of it.
        if (H.tablerows > dlpiececolumns) continue;
        j = static_cast<std::size_t>(H.tablerows);
        H.piecemarktable[1][j] = key;
      }
      if (r >= 1) H.piecemarktable[r][j] = core::numstr(qty);
      if (counted) {
        const double before = core::val(H.piecemarktable[dlpiecetotalrow][j]);
        H.piecemarktable[dlpiecetotalrow][j] = core::numstr(before + qty);
      }
    }
  }
}

// --- the heading and the chart ---

void dlheadingironlist() {
  auto& L = dlloc;
  ++L.ironlistpagenumber;
  dlbuildlocationtable();
  dlbuildpiecemarktable();
  double row = L.currow;
  dlironlistheader(L.headingcolour, L.printlines, dlrun.pagelinecount, row, dlrun.rightcolumn);
  L.currow = static_cast<std::int16_t>(row);
  if (L.ironlistpagenumber == 1) {
    dlpiecemarkchart();
    L.bodyfirstrow = static_cast<std::int16_t>(L.currow + 2);
  } else {
    L.bodyfirstrow = 8;
  }
}

void dlpiecemarkchart() {
  auto& L = dlloc;
  const auto& H = dlheadloc;
  const double step = 85.0 / 33;
  const double right = dlrun.rightcolumn;
  for (int k = 0; k <= 100; ++k) {
    ++dlrun.pagelinecount;
    L.currow = static_cast<std::int16_t>(dlrun.pagelinecount * 2 + 2);
    const double row = L.currow;
    if (k >= 2 && k <= 99) {
      if (core::isblanktext(H.locationtable[static_cast<std::size_t>(k - 1)][1])) k = 100;
      else L.lastlocationrow = static_cast<std::int16_t>(k);
    }
    if (k == 0) continue;
    if (k == 1) {
      dltextcell("LOCATION", 1, row, false);
      dltextcell("PIECE MARK", 94, row, false);
    } else {
      dllinebox(row, 0, right, L.notesindims != 0);
    }
    if (k == 100) dltextcell("TOTALS", 1, row, false);
    if (k >= 2 && k <= 99) {
      const std::string& location = H.locationtable[static_cast<std::size_t>(k - 1)][1];
      dltextcell(location, 94, row, false);
      dltextcell(dlpiecerange(L.printlines, location), 2, row, false);
    }
    for (int j = 1; j <= dlpiececolumns; ++j) {
      const double at = step * j;
      if (k == 1) {
        const std::string key = cell(1, static_cast<std::size_t>(j));
        const std::size_t split = key.find("@@");
        const std::string piece = split == std::string::npos ? key : key.substr(0, split);
        const std::string suffix = split == std::string::npos ? std::string() : key.substr(split + 2);
        dlbendcell(piece, 7 + at, row + 1.2, false, true, false, 900, 8, false);
        if (!core::isblanktext(suffix)) {
          const std::string shown = core::sametextignorecase(core::trimvariant(suffix), "W_") ? " _W_" : suffix;
          dlbendcell(shown, 9.35 + at, row - 2.4, true, true, false, 0, 6.5, false);
        }
      } else {
        dlbendcell(cell(static_cast<std::size_t>(k), static_cast<std::size_t>(j)), 8.25 + at, row, true, true,
                   false, 0, 8, false);
      }
    }
  }
  dlrun.pagelinecount = static_cast<std::int16_t>(dlrun.pagelinecount + 2);
  const double signoff = 60.1;
  dlrulings(1, signoff, 0, 24, false);
  dlrulings(1, signoff, 24, 50, false);
  dlrulings(1, signoff, 50, 73.5, false);
  dlrulings(1, signoff, 73.5, right, false);
  dltextcell("Done By:", 2, signoff, false);
  dltextcell("Checked By:", 25, signoff, false);
  dltextcell("Delivered By:", 52, signoff, false);
  dltextcell("Received By:", 75.5, signoff, false);
  L.currow = static_cast<std::int16_t>(dlrun.pagelinecount * 2);
}

}  // namespace printing

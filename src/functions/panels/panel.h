#pragma once
// Wall panels (PANL): the openings and vertical zones of a panel line, the layout grid on which
// the panel's bars are marked and read off as runs, the diagonal bars at the opening corners
// and the names of the extra bars beside the openings. The PANL handler and the CAD panel
// generator both call panelgenerate and panelopeninggenerate.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

// --- openings and zones ---

// Width and distance from the left edge of zones 1 to 4: entries 2k-2 (width) and 2k-1.
using panelzonetable = std::array<std::int32_t, 8>;
// Slot O = 1 turns slots A..J into four vertical zones (flag -1); in estimating mode the
// entries are quarters of the stored values, halves to even.
void panelverticalzones(const store::barline& line, core::flag& zoneform, panelzonetable& zones);
// Opening 5 or 6 from the dimension slots; all 0 in the zone form.
void panelslotopening(const store::barline& line, std::int32_t n, std::int32_t& width, std::int32_t& height,
                      std::int32_t& bottom, std::int32_t& left, core::flag& zoneform);
// The knockout openings' digits: characters 37 to 42 of the expanded comment, trimmed.
std::string panelknockouttext(const store::barline& line);

// True when cell (y, x) lies below both roof lines of a peaked top, each lowered by c.
bool panelbelowpeak(std::int32_t y, std::int32_t x, std::int32_t p, std::int32_t d, std::int32_t h, std::int32_t w,
                    std::int32_t c);
bool panelincircle(std::int32_t y, std::int32_t x, std::int32_t cy, std::int32_t cx, std::int32_t r, std::int32_t c);

// --- layout ---

// One run: [1] kind, [2] length, [3] position code, [4] quantity, [5..8] in the drawing product
// mode x1, y1, x2, y2 (panel units, times 10 in metric). Element 0 unused.
using panelrun = std::array<std::int32_t, 9>;
// 1-based; the caller makes it with one row of zeros.
using panelruns = std::vector<panelrun>;

// Cells a panel's grid may have; a larger panel is refused.
constexpr std::int64_t panelgridcelllimit = 50'000'000;

// The runs of the panel line. mergesuppress -1 keeps every run apart (the CAD caller);
// drawinggrouping groups side-by-side field bars for the drawing. False when the panel was
// refused (with a message): zero width, a grid beyond panelgridcelllimit, a peak distance
// outside the panel; the counts are then 0 and the table as the caller made it.
bool panelgenerate(const store::barline& line, const std::array<std::int32_t, 50>& inputs, panelruns& runs,
                   std::int32_t& openingcount, std::int32_t& rectangularcount, core::flag mergesuppress,
                   const std::string& knockouts, core::flag drawinggrouping);

// --- diagonal and corner bars ---

// Diagonal bars chosen per opening (1..6) and corner (1..4); index 0 unused.
using cornertable = std::array<std::array<std::int32_t, 5>, 7>;
inline cornertable diagonalcornerbars{};
inline core::flag diagonalcornerschosen = 0;
inline void resetdiagonalcorners() {
  diagonalcornerbars = cornertable{};
  diagonalcornerschosen = 0;
}

// True when opening k (1..6) of the line takes diagonal bars.
bool panelopeningtakespart(const store::barline& line, int k);
// The corner dialog: the total may change (and input 29 with it) when the corners differ.
void paneldiagonalbars(store::barline& line, std::int32_t& openingcount, std::int32_t& total);
// One diagonal bar line per opening corner into lines (1-based, one element on entry).
void panelcornerbars(store::barline& line, std::vector<store::barline>& lines, std::int32_t size);
// One corner's diagonal: straight at input 23, or bent as type "3" to stay in the panel.
void panelopeninggenerate(const store::barline& line, store::barline& out, std::int32_t opening, std::int32_t corner,
                          std::int32_t size, std::int32_t& verticalroom, std::int32_t& horizontalroom);
// "OPG #k HORIZ EXTRA" / "OPG #k VERT EXTRA" for an extra bar's kind; other values leave text.
void openingextraname(std::int32_t kind, std::string& text);

// Registers the PANL handler (called from functionhandlers() on first use).
void registerpanelhandler();

}  // namespace functions

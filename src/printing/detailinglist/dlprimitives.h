#pragma once
// The page services of the detailing list printouts: text cells in the list's font, fitted,
// styled and turned cells, rulings and boxes with each layout's column separators and the
// triple border of the landscape lists, revision triangles, circled values, the bend sketch of
// a line, the page break and page number, and the cells of the plain-text copy. They draw on
// printing::vsprinter() and read the choices and page state of dlstate.h.
//
// Units: x in tenths of an inch (144 twips), rows in eighths (180 twips) from the printable
// area's top left; a list line takes two rows. Cells take the page offset (labelindent +
// leftmargincolumns); the styled and turned cells and dltextat do not.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/detailinglist/dlstate.h"
#include "store/records.h"

namespace printing {

// --- text cells ---

// The text in the list's font at x (plus the page offset) and row; right-aligned it ends at x.
void dltextcell(const std::string& text, double x, double row, bool rightaligned);
// The width of the text in the list's font, tenths of an inch.
double dltextwidth(const std::string& text);
// As dltextcell; a text wider than width tenths (width above 0) is printed at the largest size
// from 5 points up, in quarter points, at which it fits, and at 4.75 when even 5 is too wide.
void dltextcellfit(const std::string& text, double x, double row, bool rightaligned, double width);
// At x (no page offset) and row with bold and underline as given, which stay in force.
void dltextstyled(const std::string& text, double x, double row, bool rightaligned, bool bold,
                  bool underline);
// At x (no page offset) and row in the given size, turned by angle (tenths of a degree); bold
// is set only when keepbold is false. The font is as before afterwards. Right alignment uses
// the width in the font before the call. The bar list calls it with angle 900, size 6.5 and
// keepbold true; the detailing list with angle 0 and size 9.
void dlbendcell(const std::string& text, double x, double row, bool rightaligned, bool bold,
                bool underline, double angle, double size, bool keepbold);
// At x and y, both tenths of an inch, no page offset, in the font in force.
void dltextat(const std::string& text, double x, double y);

// --- rulings and boxes ---

// A vertical line at x (plus the page offset) from y1 to y2 twips.
void dlvline(double x, double y1, double y2);
// Kind 0: a frame from the row down 7.2 inches; 1 and 2: a one-line box; 3: a box 6.5 rows
// deep. With lines: kind 1 a separator at 88.5; 2 at 81.5, 88.5, 99.5; 3 at x1 + 7, x1 + 10.5.
// Any other kind draws nothing.
void dlrulings(std::int16_t kind, double row, double x1, double x2, bool withlines);
// The box of one list line with the separators of the layout in force; shortline leaves out the
// last dimension columns.
void dllinebox(double row, double x1, double x2, bool shortline);
// The nearest column rule of a line box of the row left of x (tenths), 0 when there is none.
double dlruleleftof(double x, double row);
// A box from 90 twips above the row to 180 + extraheight twips below its top.
void dlbox(double row, double x1, double x2, double extraheight);
// The box of a two-row line: the rectangle, or with sidesonly its two sides; three fixed boxes
// on the varying straight bars list.
void dlrowbox(double row, double x1, double x2, bool sidesonly);
void dlrowboxfull(double row, double x1, double x2);
// The box of a totals chart row with its separators.
void dltotalsrowbox(double row, double x1, double x2);
// The triple outline of a box spanning a landscape list's full width (cut sheet 0 to 105,
// 11x17 and 8.5 x 14 from the layout offset to 165 and 135); nothing for other boxes. x1t and
// x2t in twips, x1 and x2 in tenths, y1 and y2 the box's top and bottom in twips.
void dlheavyborder(double x1t, double x2t, double x1, double x2, double y1, double y2);

// --- marks ---

// One revision triangle in the left margin of the row, two when count is 2 or more.
void dlrevisionmark(double row, std::int16_t count);
// An ellipse around a value of the row; width and offset in inches.
void dlcirclevalue(double row, double width, double offset);
// The bend sketch of a rebar line at x, y (tenths, no page offset): scale 0.22, or 0.8 with
// the dimensions written on it when overlaid. Mesh, accessories and types that are neither
// standard nor straight get none.
void dlbendsketch(const store::barline& line, double x, double y, bool overlaid);

// --- pages and the text copy ---

// Ends the page (its number, a new page) when something was printed on it; clears the per-page
// line counters.
void dlnewpage();
// Counts the page and prints "Page 3" (or "Page ____") where the list has a number.
void dlpagenumber();
// Writes the cell into the 110-character line of the text copy (cell 1 at column 7, 2 at 14,
// 3 at 23, 4 at 32, 5 at 41, 6 to 17 at 6 x cell + 12, any other at 1), never lengthening it;
// at the end of a line the line, right-trimmed, is added to the copy's lines. Only while setup
// line 30 is Y and none of lines 47, 131, 141, 142 is.
void dltextcopycell(std::vector<std::string>& copy, const std::string& text, std::int16_t cell,
                    bool endofline);

}  // namespace printing

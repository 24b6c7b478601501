#pragma once
// The text and box helpers of the shipping list (cut sheet and delivery ticket) and of the recut
// list, on the bar list's grid: a column is a tenth of an inch (144 twips), a row an eighth (180
// twips), a row box from half a row above its row to one and a half below.
//
// The shipping-list helpers draw only while bls.printoutputon is set and add bls.printleftoffset to
// their columns; the recut-list helpers draw only while bls.isprintingpass is set. Rules go through
// drawverticalrule, which adds the bar list's bls.leftshiftcolumns. State: printing/barlist/barlist.h.
#include <array>
#include <cstdint>
#include <string>

namespace printing {

// --- shipping list ---

// printshiptext at column + bls.printleftoffset when the flag is set.
void printshiptextif(std::int16_t flag, std::string& text, double column, double row,
                     std::int16_t rightalign);
// One text in the shipping list's font (setup lines 33 and 34). Right-aligned texts lose their
// leading blanks; with bls.dimcellmode a short dimension such as 5-10 starts where one digit longer
// would, and setup line 140 moves right-aligned dimensions right by its inches. With
// bls.eighthsnumerator above 0 the value moves left and a small fraction n/8 follows it.
void printshiptext(std::string& text, double column, double row, std::int16_t rightalign);
// Cells 1..5 (non-blank ones, trailing blanks removed) at base + 4 (right, left with the flag),
// 9 (right), 16 (right), 18 (left) and 31 (right).
void printshipcells(std::array<std::string, 6>& cells, double column, std::int16_t row,
                    std::int16_t firstcellleft);
// "QTY", "SIZE", "LENGTH", "MARK" and the weight unit (none when weights are hidden), then their
// ruled box.
void printshipcolumnheads(double column, double row);
void drawshipheadsbox(double row, double column, std::int16_t rules);
// The caller's columns come back shifted by bls.printleftoffset when the box is drawn.
void drawshiprowbox(double row, double& from, double& to, std::int16_t rules);
void drawshipfourcolumnbox(double row, double from, double to);
void drawshipbox(std::int16_t row, double from, double to, double rows);

// --- recut list ---

// One text in the font of setup line 26 at 10.5 points, aligned as the bar list's cells.
void printrightaligned(std::string& text, double column, double row, std::int16_t rightalign);
void drawrecutrowbox(double row, double from, double to);
// Counts the page and prints " n of total" at column 91, row 8.4.
void printpageof(std::int32_t totalpages);
// Entry n of a list of two columns of m entries: column 0 or 50, row top + 2 x its place.
void twocolumnposition(std::int16_t n, std::int16_t& column, std::int16_t& row, double top,
                       std::int16_t m);

// --- dates on printouts ---

// A text that reads as a date written with a four-digit year comes back as MM/DD/YY; any other
// text comes back as it is.
std::string shortyeardate(const std::string& text);

}  // namespace printing

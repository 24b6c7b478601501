#pragma once
// The fixed blocks of the detailing list printouts: the iron list's note codes and heading, the
// item codes of the totals chart and the count of its rows, and the shipping list's notice
// block, colour code box and mill test report marks.
#include <cstdint>
#include <string>
#include <vector>

#include "lines/totals.h"
#include "store/records.h"

namespace printing {

// "XP", "SP", "XL", "SL", "XI", "SI" for 1 to 6, the empty text otherwise.
std::string dlironcode(std::int16_t number);
// The item code of materials row index (rebar by bar number, smooth bars by eighths, welded
// wire mesh by short name); the empty text for a row without one or outside the table.
void dlitemcode(std::string& itemcode, std::int32_t materialindex);
// The rows the totals chart prints for the totals: one for each material row and breakdown
// column with pieces (the chart prints a row for every such cell, weighed or not), two on the
// last row. With breakout and twelve coating columns the rows before the last count columns 2
// to 12, else column 1.
std::int32_t dltotalschartlines(const lines::weighttotals& totals, bool breakout);
// The notice and signature block of the shipping list; the firm after "by: " is line 1 of the
// setup's company heading.
void dlnoticeblock();
// The label of one row of the colour code box (rows 52 to 60), with the area codes on row 54.
void dlcolorcodecell(double row, double x);
// "MTR'S REQUIRED" (mill test report "Y" or "D") and "DOMESTIC" ("D") of the current job.
void dlmillreportline();
// The iron list's title and two heading rows; colour becomes black, row the second heading
// row (2 x counter + 4 for the counter on entry) and the counter one more.
void dlironlistheader(std::int32_t& colour, const std::vector<store::barline>& lines,
                      std::int16_t& headingcounter, double& row, std::int32_t rightedge);

}  // namespace printing

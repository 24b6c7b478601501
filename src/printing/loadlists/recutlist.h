#pragma once
// The union recut list: the bar list of one firm on a landscape page in two halves of rows,
// each line shown as the stock it is cut from (recut quantity at the recut shop length) and what
// it is cut into ("----RECUT TO----"), under a heading with the page count, a project block and,
// on the first page, a weight summary by material.
//
// Grid of the bar list: a column is a tenth of an inch, a row an eighth; a recut row takes two
// rows. The layout is made twice: a counting pass (bls.isprintingpass off, nothing drawn) that finds
// the number of pages, then the printing pass.
#include <array>
#include <string>
#include <vector>

#include "data/records.h"

namespace printing {

using recutcells = std::array<std::string, 8>;  // cells 1..7

// Prints the whole recut list of the lines (1-based, in printed order). The driver has set up
// the page; in an every-release run only the first release starts the document and only the
// last ends it. Leaves bls.printtoprow 13 and bls.rowdividersoff off.
void printrecutlist(std::vector<store::barline>& lines);
// The non-blank cells of a row, without trailing blanks, at x + 4, 9, 15, 17 (left-aligned),
// 29, 33 and 46, on row y.
void printrecutcells(recutcells& cells, double x, double y);
// The box of a row of one half (columns x to x + 50, rows y - 0.5 to y + 1.5), with its column
// dividers when asked; nothing while bls.isprintingpass is off.
void drawrecutlinebox(double y, double x, bool dividers);
// "QTY", "SIZE", "LNGTH", "MARK", the weight unit, "TYP", "----RECUT TO----" and their box.
void printrecutcolumnheads(double x, double y);
// The seven cells of a line's row.
recutcells recutrowcells(const store::barline& line);
// Installs printrecutlist as the bar list's recut list hook.

}  // namespace printing

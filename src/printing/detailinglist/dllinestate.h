#pragma once
// The detailing list's line, row and column printers: their own run locals and their routines.
// Every routine works on the run state (dlstate.h, with their own locals dlline) and takes no
// arguments.
//
// Rows are eighths of an inch from the top of the page, columns tenths of an inch from the page
// offset (labelindent + leftmargincolumns); a list line takes two rows.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {


// dlline back to the start of a run; the driver calls it with the other run locals.
void resetdllines();

// --- the routines ---

// Prints printlines(lineindex) in the form its kind and the style ask for; may step lineindex
// over comment lines it joins into one row.
void dlprintline();
// The column table of the style: columnx and columnright for the cells it places.
void dlsetcolumns();
// One row of rowcells at currow, the notes cell, the text-copy line and the line extra.
void dlprintrow();
// The bend shape, REL text or line weight some styles print beside the row.
void dlprintlineextra();
// The row of column heads under the page heading.
void dlprintcolumnheads();
// The iron list's sketch grid for a new page.
void dlironlistnewpage();

// Fills the routine table's entries of these routines.

// --- steps shared by the line printers ---

// The row of the next line on the page: toprow + 2 + 2 x pagelinecount, halves to even.
std::int16_t dllinerow();
// Makes rowcells 0 to last, all empty.
void dlclearrowcells(std::int16_t last);
// Adds the cell to the text copy line (written with endofline).
void dlcopycell(const std::string& text, std::int16_t cell, bool endofline);
// The comment line printer (joins, pictures) for printlines(lineindex).
void dlprintcommentline();
// The cells of a bar line, then its row.
void dlbarlinecells();
// Prints the row of the line, its rulings, counts it and prints deferred notes.
void dlrowoutput();
// The iron list's end of a bar line: a sketch (first pass) or a straight-bar row (second).
void dlironlistline();

}  // namespace printing

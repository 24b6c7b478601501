#pragma once
// The bend-type chart: the "Insert Bends" button draws a key of the bend shapes that a range of
// bar lines, the bars of picked callouts, or the whole block folder use, one block a bend type,
// in rows and columns from an upper-left corner the user picks, scaled to the drawing's text
// height. A type without a block gets the outline of its cell and its name.
//
// The blocks are drawing files in the system folder's misc\bendsblx\ folder, one a bend type
// ("T22.DXF", or with a labour code "T22-B.DXF"), each drawn in a box 64.844 units wide and 36.5
// tall with its base point at the lower left. The program writes its own set when the folder
// holds fewer than 10 of them and the user agrees; a file that is there is never written over.
// A block file is read once a drawing, into the drawing's block definitions; each cell of the
// chart is a block reference.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"

namespace cad {

using core::flag;

// The button.
void cmdInsertbendtypes_Click();
// Fixes the chart scale (asking the drawing's text height first when it has none) and draws the
// chart with the detailing screen hidden. types is 1-based.
void insertbendtypeblocksintodwg(std::vector<std::string>& types, flag all);
// Orders the types (sorting without asking with all), asks the corner and the types per row,
// and draws the cells. types is 1-based and is reordered and rewritten.
void bendchartblocks(std::vector<std::string>& types, double chartscale, flag all);

// The 6-character sort key of an entry: its letters right-aligned in 3, its number in 3 digits.
std::string bendchartsortkey(const std::string& entry);
// The block folder and the number of block files in it.
std::string bendblockfolder();
std::int32_t bendblockcount();
// Writes the program's block of every bend type it can draw that has no block file yet; the
// number written. A failed write is said (with the file) and ends the writing.
std::int32_t writebendtypeblocks();
// The bend types the program can draw, sorted by their chart keys.
std::vector<std::string> drawablebendtypes();

}  // namespace cad

#pragma once
// The materials table's columns as the materials screen shows them: each column's caption, its
// width and the field it shows, with the cell text of a field and the field set from a cell's
// text. The screen's grid and the save's box that names a row both workstations changed read
// them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/materialsstate.h"

namespace materials {

// One column of the materials grid: its caption, width in characters (0: a number) and the
// field it shows.
struct materialcolumn {
  const char* caption;
  std::size_t width;
  std::string materialrecord::*text;
  double materialrecord::*real;
  std::int32_t materialrecord::*whole;
  std::int64_t materialrecord::*price;
};

// The columns in the screen's order.
const std::vector<materialcolumn>& materialcolumns();
// The text a cell shows of the field (numbers without trailing zeros, zero as blank).
std::string materialcelltext(const materialrecord& m, const materialcolumn& c);
// The field set from a cell's text; the shown text of an unchanged weight keeps the weight held.
void setmaterialcell(materialrecord& m, const materialcolumn& c, const std::string& value);

}  // namespace materials

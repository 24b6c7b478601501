#pragma once
// The switches of the CAD preferences (PARMSCAD.TXT) that the calculation functions, the
// grids and the mark numbering read, decoded into settings::gs whenever the CAD preference
// lines are read.
#include <string>
#include <vector>

namespace settings {

// Decodes lines 45, 96, 104, 132 and 134 (1-based, value from column 41); lines missing from
// the table count as blank.
void decodecadswitches(const std::vector<std::string>& cadlines);

}  // namespace settings

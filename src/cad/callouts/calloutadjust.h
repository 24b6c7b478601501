#pragma once
// After a callout is placed: the user may turn it, drag it and draw leaders from it, working on
// the entities drawn through their call numbers (the table is never redrawn); and the drawing
// zooms to it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"

namespace cad {

// What the placer hands the adjustments.
struct placedcallout {
  double zptx = 0, zpty = 0;  // the reference point
  double th = 0;              // the text height
  std::vector<std::string> firstcolumn;  // the first column's text of each row
  std::int32_t lastrowcall = 0;          // the call number of the last row drawn
  int lastrowbarline = 0;                // its bar line; 0 when none
  bool onecall = true;
  std::vector<std::int32_t> distinct;  // the distinct call numbers, several calls
  bool documentation = false;
};

// The rotation prompt (formats 6 and 9), the displacement loop and the leaders, as the callout
// format and the CAD preferences offer them.
void adjustplacedcallout(const placedcallout& placed);

// The view on the callout of a call number, or on the rectangle of two points.
void zoomcallout(std::int32_t callno);
void zoomcalloutbypts(double x1, double y1, double x2, double y2);

}  // namespace cad

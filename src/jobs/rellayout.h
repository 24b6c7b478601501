#pragma once
// The releases screen's geometry by lines per screen: the grid is designed for 25 rows; more
// rows enlarge the grid and the screen and move the controls below the grid down. All sizes
// in twips (1/1440 inch); the form converts them to pixels.
#include <vector>

namespace jobs {

struct relgeometry {
  double formleft = 0, formtop = 0, formwidth = 15000, formheight = 9000;
  double gridleft = 240, gridtop = 360, gridwidth = 11655, gridheight = 6255;
  double vsbleft = 14640, vsbtop = 360, vsbwidth = 255, vsbheight = 6255;
  double displaywidth = 0, displayheight = 0;
  // Tops of the other controls (title row at 0, the ones below the grid from 6810).
  std::vector<double> controltops;
  double extragridheight = 0;
  bool lowered = false;  // jobscreenlines was lowered to fit the display
};

// For more than 25 lines per screen: enlarges the grid by the extra rows, lowering the
// setup preference in steps of 5 while the screen would not fit the display (never below 25;
// a lowered value is written into setup line 566), and moves the controls below the grid.
void zfrmadjustforxor25lines(relgeometry& g);
void zzzfrmadjustmanycontrolstopsettingdownward(relgeometry& g);
// Places the scroll bar beside the grid's data rows; at load the grid first makes room.
void zfrmrelmasteradjustvsbCurrenttopindex(relgeometry& g, int linesperscreen, bool formload);

}  // namespace jobs

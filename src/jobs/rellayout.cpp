/*
 * Fits the releases screen to gs.jobscreenlines by working on the numbers in a relgeometry, and
 * saves the setting when the display forces it lower. The grid and form heights grow first, then
 * the form goes to the display's lower right and the controls under the grid follow. The scroll
 * bar is derived from the grid's size, so it has to be placed after the grid has grown.
 */
#include "jobs/rellayout.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "settings/parms.h"
#include "data/settingsstate.h"

namespace jobs {

using settings::gs;

void zfrmadjustforxor25lines(relgeometry& g) {
  if (gs.jobscreenlines <= 25) return;
  if (g.displaywidth <= 0 || g.displayheight <= 0) return;
  const double ratio = g.formwidth / g.displaywidth;
  if (ratio >= 0.9) {
    g.formwidth = g.displaywidth;
    g.formheight = g.displayheight;
    g.formleft = 0;
    g.formtop = 0;
    return;
  }
  g.formwidth *= 1.1;
  const double gridheight = g.gridheight;
  g.lowered = false;
  for (;;) {
    // The height holds 25 data rows and a heading row, hence 26: at 40 lines a 6255 grid gains
    // 6255 * 0.994 * 15 / 26, about 3587 twips.
    g.extragridheight = gridheight * 0.994 * (gs.jobscreenlines - 25) / 26;
    // 25 lines need no extra height: the lowering ends there even when the screen is taller
    // than the display, so the setting never drops below its range.
    if (gs.jobscreenlines <= 25 || g.displayheight - g.formtop > g.formheight + g.extragridheight) break;
    // Taking 1 off first makes a multiple of 5 step down too: 43 gives 40, 40 gives 35, 26 gives
    // 25.
    gs.jobscreenlines = std::max<std::int32_t>(25, static_cast<std::int32_t>((gs.jobscreenlines - 1) / 5) * 5);
    g.lowered = true;
  }
  if (g.lowered) {
    std::string& line = gs.parmslines[566];
    const std::string digits = core::numtext(gs.jobscreenlines);
    const std::size_t at = settings::parmsvaluecolumn - 1;
    if (line.size() < at + digits.size()) line.resize(at + digits.size(), ' ');
    line.replace(at, digits.size(), digits);
    settings::writeparmsfile();
    settings::refreshparmsettings();
  }
  g.formheight += g.extragridheight;
  g.gridheight += g.extragridheight + 0.04 * 1440;
  g.formheight *= 1.01;
  if (gs.jobscreenlines == 25) g.formheight *= 1.01;
  g.formleft = g.displaywidth - 1.005 * g.formwidth;
  g.formtop = g.displayheight - 1.005 * g.formheight;
  if (gs.jobscreenlines > 25) zzzfrmadjustmanycontrolstopsettingdownward(g);
}

void zzzfrmadjustmanycontrolstopsettingdownward(relgeometry& g) {
  // Needs the grid already grown: less the extra height, a 6255 grid leaves 6312.6, so controls
  // from 6810 down move.
  const double h = g.gridheight - g.extragridheight;
  for (double& top : g.controltops)
    if (top > g.gridtop + h) top += g.extragridheight;
}

void zfrmrelmasteradjustvsbCurrenttopindex(relgeometry& g, int linesperscreen, bool formload) {
  // Done at load only, since each further cut would narrow the grid again.
  if (formload) g.gridwidth -= 1.2 * g.vsbwidth;
  double x = g.gridleft + g.gridwidth;
  if (x > g.formwidth) x = g.formwidth - 2 * g.vsbwidth;
  g.vsbleft = x;
  g.vsbtop = g.gridtop + g.gridheight / (linesperscreen + 1);
  g.vsbheight = linesperscreen * g.gridheight / (linesperscreen + 1);
}

}  // namespace jobs

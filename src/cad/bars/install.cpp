#include "cad/bars/install.h"

#include "cad/bars/bendchart.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/bars/stretch.h"
#include "detailing/gridactions.h"

namespace cad {

void installbars() {
  auto& h = detailing::actionhooks;
  h.barlinebenddims = [](store::barline& line) { return barlinebenddims(line); };
  h.caddrawbentbar = [](const std::string& path, store::barline& line, detailing::point2d at,
                        detailing::point2d towards, bool ascallout) {
    // The double click draws the line's callout, linked to its call number; the right click a
    // plain drawing, tied to the line but no callout. Both may ask for the view.
    entity* e = nullptr;
    if (!ascallout) return drawplainbar(path, line, at.x, at.y, towards.x, towards.y, true, e);
    drawbaroptions o;
    o.callout = core::toflag(ascallout);
    o.link = core::toflag(ascallout);
    o.askview = true;
    std::string none;
    caddrawbentbar(path, line, at.x, at.y, towards.x, towards.y, o, e, none);
  };
  h.cmdInsertbendtypes_Click = [] { cmdInsertbendtypes_Click(); };
}

}  // namespace cad

// The labels of a range's bent bars, collected while the runs were drawn, written once the
// generated lines have their final marks.
#include <cmath>
#include <string>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/rangelabels.h"
#include "cad/structures/drawrun.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

// The scaled value is rounded to a whole number before formatting: 5.25 with factor 4 is passed on
// as 21, with factor 1 as 5.
std::string lengthtext(double value, double factor) {
  const auto n = static_cast<std::int32_t>(std::llround(value * factor));
  return core::trimvariant(core::formatlengthorinches(n)) + core::lengthunitsuffix();
}

}  // namespace

// Each generated line carries in k9 the index of its collected label, counted from 1. The mark is
// read here and written into the text, so the marks must be final before the call.
void rangbentlabelsdraw(std::vector<store::barline>& generated) {
  if (ranglabelcount > 0) {
    for (std::size_t i = 1; i < generated.size(); ++i) {
      store::barline& g = generated[i];
      const std::int32_t k = g.k9;
      // Below 1 the line has no label of its own.
      if (k < 1) continue;
      // An index no collected label has is passed over, never read.
      if (k > ranglabelcount || static_cast<std::size_t>(k) >= ranglabels.size()) {
        g.k9 = 0;
        continue;
      }
      ranglabelrecord l = ranglabels[static_cast<std::size_t>(k)];
      std::string text = "MK" + core::trimvariant(g.mark);
      const std::int32_t size = core::sizenumberfromtext(g.szgr);
      cg.pendingrangecount = l.barcount;
      text = rangebentlabeltext(text, size, core::flagtrue, g.ep, g.times);
      const double f = settings::gs.isimperiallengths ? 4 : 1;
      if (cg.cadprefline118) text += " @ " + lengthtext(l.spacing, f) + " ";
      if (cg.cadprefline137 && l.lap > 0) {
        // The space left by the earlier text is taken off so that the comma follows directly: "@
        // spacing " becomes "@ spacing, Lap length ". A lap of 0 adds nothing.
        if (!text.empty() && text.back() == ' ') text.pop_back();
        text += ", Lap " + lengthtext(l.lap, f) + " ";
      }
      const flag shared = core::toflag(cg.cadprefline119 == "Y" && l.barcount > 1);
      std::string drawnhandle;
      cadmarklabeltext(core::flagfalse, core::flagtrue, l.x1, l.y1, l.x2, l.y2, text, l.flag, l.calloutindex, l.kept,
                       l.alongsegment, l.gap, l.barwidth, 0, drawnhandle, l.barcount, shared, l.extravalue,
                       l.extracount, core::toflag(l.extracount > 1));
      // Needs the handle that the call above hands back, so it cannot come before the label is
      // drawn.
      standclearalong(drawnhandle, l.x1, l.y1, l.x2, l.y2);
      // A label entity already in the drawing gets the same finished text; one that is no longer
      // found is passed over.
      if (!core::isblanktext(l.labelhandle)) {
        platform::cad::document* d = activedocument();
        if (entity* e = d ? d->byhandle(core::trimvariant(l.labelhandle)) : nullptr) {
          e->text = text;
          d->modified = true;
        }
      }
      // Cleared once written, so the line cannot claim a label from a later collection.
      g.k9 = 0;
    }
  }
  // Only the count is reset; the old records stay in the table but are out of reach, as an index
  // above the count is refused.
  ranglabelcount = 0;
}

void rangbentlabelsdraw() { rangbentlabelsdraw(detailing::dg.dwork); }

}  // namespace cad

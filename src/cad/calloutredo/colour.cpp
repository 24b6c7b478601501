// Colouring or regenerating whole callouts, and the colour question.
#include <cmath>
#include <string>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

// Yields null when no drawing is open, the handle is blank or the drawing has lost the entity, so
// one test covers all three.
entity* lookup(const std::string& handle) {
  platform::cad::document* d = activedocument();
  const std::string h = core::trimvariant(handle);
  return d && !h.empty() ? d->byhandle(h) : nullptr;
}

void treat(const std::string& handle, std::int32_t colour) {
  entity* e = lookup(handle);
  if (!e) return;  // no longer in the drawing
  // Colour 0 leaves the entity's colour alone, yet the drawing is still marked modified below.
  if (colour > 0) e->color = colour;
  if (platform::cad::document* d = activedocument()) d->modified = true;
}

}  // namespace

void zcolorask(std::int32_t& zcolorit, const std::string& prompt, const std::string& title) {
  const std::string crlf = "\r\n", two = crlf + crlf, three = two + crlf;
  const std::string text = prompt + three + "1=Red" + two + "2=Yellow" + two + "3=Green" + two + "4=Cyan" + two +
                           "5=Blue" + two + "6=Magenta" + two + "7=White/Black (depending on background)" + two +
                           "Leave box empty if you don't want to color objects" + three +
                           "Please Enter your choice below (1-7, or empty):" + two;
  for (;;) {
    const double v = core::val(core::ucase(core::trimvariant(platform::inputbox(text, title, ""))));
    // The range is tested before rounding, so 7.4 is refused and asked again rather than taken as
    // 7, while 2.6 gives 3. Cancel or an empty box reads as 0 and ends the loop.
    if (v >= 0 && v <= 7) {
      zcolorit = static_cast<std::int32_t>(std::nearbyint(v));
      return;
    }
    core::playerrorsound();
  }
}

void zcolororjustupdatecallouts(const std::vector<std::int32_t>& listofcalloutstocolor, std::int32_t zcolorit) {
  const auto& callouts = ca.callouts;
  for (std::size_t c = 1; c < listofcalloutstocolor.size(); ++c) {
    // A call number past the end of the callout table is passed over, even when links carry it.
    if (listofcalloutstocolor[c] <= 0 || c >= callouts.size()) continue;
    // handle1 is treated apart from the links; an entity reached both ways just gets the same
    // colour twice.
    if (!core::isblanktext(callouts[c].handle1)) treat(callouts[c].handle1, zcolorit);
    for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k) {
      const calloutlinkrecord& link = ca.calloutlinks[k];
      if (link.callno == static_cast<std::int32_t>(c) && !core::isblanktext(link.handle)) treat(link.handle, zcolorit);
    }
  }
  platform::cad::app().notify();
}

}  // namespace cad

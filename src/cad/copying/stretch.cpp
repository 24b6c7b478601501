#include "cad/copying/stretch.h"

#include <cmath>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "cad/bars/stretch.h"
#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

using detailing::dg;
const std::string crlf = "\r\n";

void showscreen() { detailing::actionhooks.hidescreen(false); }

void refuse() {
  core::playerrorsound();
  showscreen();
  detailing::gridtakesfocus();
}

// A pick the stretch cannot use: the user is told why, then the screen comes back.
void refuse(const std::string& why, const std::string& title) {
  core::playerrorsound();
  showscreen();
  platform::msgbox(why, platform::okonly + platform::exclamation, title);
  detailing::gridtakesfocus();
}

const std::string notastructure =
    "What you just picked is not a Structure or a 'Drawn Bar Callout' of this release.";

calloutrecord* record(std::int32_t c) {
  auto& callouts = ca.callouts;
  return c >= 1 && static_cast<std::size_t>(c) < callouts.size() ? &callouts[static_cast<std::size_t>(c)] : nullptr;
}

// The first line carrying the call number (with a function code when asked); 0 when none.
int lineofcallout(std::int32_t c, bool functionline) {
  for (int i = 1; i <= dg.n(); ++i) {
    auto& l = dg.linearray[static_cast<std::size_t>(i)];
    if (l.callno != c) continue;
    if (!functionline || materials::linehasfunctioncode(l)) return i;
  }
  return 0;
}

void activate(int index) {
  if (index >= 1) detailing::zactivateindex(index, detailing::Leftmostcolpermode());
}

}  // namespace

bool stretchstructureinputs(store::barline& line, std::int32_t c, double x0, double y0, double x1, double y1) {
  calloutrecord* r = record(c);
  if (!r) return false;
  const double s = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const std::string code = core::ucase(core::trimvariant(line.code));
  auto& in = line.dfinputs;
  if (code == "CIRC") {
    const double d = 2 * bending::distance2d(x0, y0, x1, y1);
    const bool grows =
        bending::distance2d(r->pointx, r->pointy, x1, y1) > bending::distance2d(r->pointx, r->pointy, x0, y0);
    in[1] = static_cast<std::int32_t>(std::nearbyint(in[1] + (grows ? d : -d) * s));
    return true;
  }
  int h = 0, v = 0;
  if (code == "CMUV") {
    h = 3;
    v = 1;
  } else {
    const bool lengthalongx = r->lineeditflag != 0;
    h = lengthalongx ? 1 : 2;
    v = lengthalongx ? 2 : 1;
  }
  const bool horizontal = std::fabs(y0 - y1) < std::fabs(x0 - x1);
  const int k = horizontal ? h : v;
  double& origin = horizontal ? r->pointx : r->pointy;
  const double a = horizontal ? x0 : y0, b = horizontal ? x1 : y1;
  const double size = in[static_cast<std::size_t>(k)] / s;
  const double mid = (a + b) / 2, o = origin;
  double d = 0;
  if (std::fabs(o + size - mid) > std::fabs(o - mid)) {
    origin = o + (b - a);
    d = a - b;
  } else {
    d = b - a;
  }
  const double value = in[static_cast<std::size_t>(k)] + d * s;
  if (value > 0) {
    in[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(std::nearbyint(value));
    return true;
  }
  core::playerrorsound();
  return false;
}

void cmdStretchedit_Click() {
  bool drawnbarmode = false;
  for (;;) {
    const std::string title = drawnbarmode ? "Stretch 'Drawn Bar Callout'" : "Stretch Structure or 'Drawn Bar Callout'";
    const std::string prompt =
        drawnbarmode ? "Pick another 'Drawn Bar Callout' to Stretch"
                     : "Pick a Structure to Stretch (LINE, GRID, GRIX, CMUV, CIRC, 'Drawn Bar Callout', or "
                       "Pre-Stretched RANG)";
    detailing::actionhooks.hidescreen(true);
    entity* e = nullptr;
    double px = 0, py = 0;
    for (;;) {
      flag ok = 0;
      e = nullptr;
      cadpickentity(e, px, py, ok, prompt);
      if (ok && e) break;
      if (platform::msgbox("Structure not selected. Try again to pick?", platform::yesno, "Pick Structure") !=
          platform::resyes) {
        showscreen();
        detailing::gridtakesfocus();
        return;
      }
    }
    core::beepunlesssoundsoff();
    std::vector<std::int32_t> calls{0};
    zcallnolistfromzobj(e, calls);
    int lastline = 0;
    bool again = false;
    for (std::int32_t c : calls) {
      if (drawnbarmode && c > 0) {
        core::playerrorsound();
        platform::msgbox("What you just picked is Not a Drawn Bar Callout!" + crlf + crlf +
                             "Please try again to pick a Drawn Bar Callout.",
                         platform::okonly, title);
        again = true;
        break;
      }
      bool drawnbar = false;
      int index = 0;
      std::string code;
      if (c < 1) {
        const std::string h = core::ucase(core::trimvariant(e->handle));
        if (h.empty()) return refuse(notastructure, title);
        const auto& links = ca.calloutlinks;
        std::size_t found = 0;
        for (std::size_t k = 1; k < links.size() && !found; ++k)
          if (links[k].textflag != 0 && core::sametextignorecase(core::trimvariant(links[k].handle), h)) found = k;
        if (!found) return refuse(notastructure, title);
        c = links[found].callno;
        const calloutrecord* r = record(c);
        if (c == 0 || !r) return refuse(notastructure, title);
        if (r->calloutformat == 11) {
          index = lineofcallout(c, false);
          if (!index) return refuse("No line of the list carries callout " + std::to_string(c) + ".", title);
          drawnbar = true;
        } else if (drawnbarmode) {
          core::playerrorsound();
          platform::msgbox("What you just picked is Not a Drawn Bar Callout!" + crlf + crlf +
                               "Please try again to pick a Drawn Bar Callout.",
                           platform::okonly, title);
          again = true;
          break;
        } else if (!lineofcallout(c, true)) {
          return refuse("What you just picked belongs to callout " + std::to_string(c) +
                            ", which is neither a Structure nor a 'Drawn Bar Callout'.",
                        title);
        }
        // Otherwise the structure's own callout text: it leads to the function line as its
        // outline does.
      }
      if (!drawnbar) {
        index = lineofcallout(c, true);
        if (!index)
          return refuse("No function line of the list carries callout " + std::to_string(c) + ".", title);
        code = core::ucase(core::trimvariant(dg.linearray[static_cast<std::size_t>(index)].code));
        const calloutrecord* r = record(c);
        if (functions::traitsofcode(code).rectangle) {
          if (r && r->rotation != 0) {
            showscreen();
            platform::msgbox("Invalid Structure for Stretch: Rotation needs to be zero. Must Cancel.",
                             platform::okonly + platform::critical, title);
            detailing::gridtakesfocus();
            return;
          }
        } else if (code != "CIRC" && code != "RANG") {
          showscreen();
          platform::msgbox(code + " is an Invalid Structure for Stretch. Must Cancel.",
                           platform::okonly + platform::critical, title);
          detailing::gridtakesfocus();
          return;
        }
      }
      store::barline& line = dg.linearray[static_cast<std::size_t>(index)];
      if (code != "RANG") {
        const std::string name = drawnbar ? "'Drawn Bar Callout'" : "Structure";
        const calloutrecord* r = record(c);
        if (r && r->drawstate > 0) {
          core::playerrorsound();
          platform::msgbox("Bar Stretch Edit is not valid for Drawn Bars in Plan View or 3D!" + crlf + crlf,
                           platform::okonly + platform::exclamation, "Drawn Bar Stretch Edit failed!");
          showscreen();
          detailing::gridtakesfocus();
          return;
        }
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        flag ok = 0;
        cadpickpoint(x0, y0, ok, "Stretch " + name + " - Pick a BASE POINT");
        if (ok) cadpickpointfull(x1, y1, ok, "Stretch " + name + " - Pick a DISPLACEMENT POINT", x0, y0);
        if (!ok) return refuse();
        core::beepunlesssoundsoff();
        if (drawnbar) {
          flag done = 0;
          std::string reason;
          barstretchedit(px, py, e, line, x0, y0, x1, y1, done, reason);
          if (!done) {
            core::playerrorsound();
            platform::msgbox("Bar Stretch Edit failed!" + crlf + crlf + reason,
                             platform::okonly + platform::exclamation, "Bar Stretch Edit failed!");
            showscreen();
            activate(index);
            detailing::gridtakesfocus();
            return;
          }
          if (bending::linehasbendtype(line)) {
            std::int16_t outflag = 0;
            bending::computetagcutlengths(line, outflag);
          }
          dg.editedcallno = c;
          leavinglineredocalloutmaybe(index);
          core::playdonesound();
          if (platform::msgbox("Drawn Bar Stretch Edit Succeeded!" + crlf + crlf +
                                   "Would you like to Stretch another Drawn Bar?",
                               platform::yesno + platform::defaultbutton2,
                               "Stretch another Drawn Bar?") == platform::resyes) {
            drawnbarmode = true;
            again = true;
            break;
          }
          showscreen();
          activate(index);
          detailing::gridtakesfocus();
          return;
        }
        stretchstructureinputs(line, c, x0, y0, x1, y1);
      }
      showscreen();
      detailing::zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(index);
      dg.pendingcallno = c;
      leavinglineredocalloutmaybe(index);
      lastline = index;
    }
    if (again) continue;
    activate(lastline);
    showscreen();
    detailing::gridtakesfocus();
    return;
  }
}

void installstretch() { detailing::actionhooks.cmdStretchedit_Click = cmdStretchedit_Click; }

}  // namespace cad

#include "cad/connect/connection.h"

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadmove.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/cadstyle.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/screenhooks.h"
#include "platform/dialogs.h"
#include "store/barlistfiles.h"

namespace cad {

void installcadconnection() {
  auto& sh = detailing::screenhooks;
  sh.openreleasedrawing = openreleasedrawing;
  // The Save button and the automatic save keep the drawing open and its backups as they are.
  sh.savedrawing = [] {
    redopendingcallout();
    ddsaveandmaybeclose(false, false);
  };
  // Leaving the release (another release, the end of the program) closes it with its backups.
  sh.closereleasedrawing = [] { ddsaveandmaybeclose(true, true); };
  detailing::actionhooks.cmdCadsetfocus_Click = cmdCadsetfocus_Click;
}

namespace {

// A pick needs a drawing; without one the user is told instead of the pick failing silently.
bool drawingopen() {
  if (activedocument()) return true;
  platform::msgbox("No CAD drawing is connected.", platform::information, "TrilkCAD");
  return false;
}

}  // namespace

void installdrawingcommands() {
  auto& a = detailing::actionhooks;
  a.fractionstocadcodes = [](const std::string& text) { return fractionstocadcodes(text); };
  a.cadpickpoint = [](detailing::point2d& p, const std::string& prompt) {
    if (!drawingopen()) return false;
    flag ok = 0;
    cadpickpoint(p.x, p.y, ok, prompt);
    return ok != 0;
  };
  a.cadpickpointfull = [](detailing::point2d& p, const std::string& prompt, detailing::point2d base) {
    if (!drawingopen()) return false;
    flag ok = 0;
    cadpickpointfull(p.x, p.y, ok, prompt, base.x, base.y);
    return ok != 0;
  };
  // choice 1: the whole callout; 2: its text only; 3: all but its text.
  a.cadmovecallouttext = [](int callno, double dx, double dy, int choice, bool rang) {
    const double nowidth = 0;
    cadmovecallouttext(callno, dx, dy, choice == 2 ? core::flagtrue : core::flagfalse, core::flagfalse, 0,
                       choice == 3 ? core::flagtrue : core::flagfalse, rang ? core::flagtrue : core::flagfalse,
                       core::flagfalse, nowidth);
  };
  auto& m = detailing::menuhooks;
  // False (the menu says no drawing is open) only when there is no drawing to select on.
  m.cadcountentities = [](const std::string& match, std::string& report, std::int32_t& count) {
    if (!activedocument()) return false;
    cadcountentities(report, count, match);
    return true;
  };
  m.asktextheightwidth = [](flag skipprompts, flag allowcancel) {
    flag cancelled = 0;
    asktextheightwidth(skipprompts, allowcancel, cancelled);
    return true;
  };
}

}  // namespace cad

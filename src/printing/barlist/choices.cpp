/*
 * Carries the bar list choices from the printoptions record to a set of controls and back. The
 * constructor loads the controls. okay, cancel and closebox all end in unload, which stores them
 * once and then ignores any further closing, so a second button press changes nothing. Even a
 * cancelled box writes its controls back, with the cancelled flag beside them. showbarlistchoices
 * runs one such box through the dialog hook and makes sure it is closed before returning.
 */
#include "printing/barlist/choices.h"

#include <cmath>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "settings/parms.h"

namespace printing {

namespace {

// A box's text as a 16-bit whole number; text that is no whole number or lies beyond 16 bits
// gives the fallback (the record's fields are 16 bits and must not overflow).
std::int16_t wholenumberor(const std::string& text, std::int16_t fallback) {
  const std::string t = core::trimvariant(text);
  if (!core::isnumeric(t)) return fallback;
  const double v = core::val(t);
  std::int16_t out = 0;
  // "75" gives 75, while "75.5" and "40000" both give the fallback.
  if (v != std::floor(v) || !core::tryint16(v, out)) return fallback;
  return out;
}

}  // namespace

blinputsbox::blinputsbox() {
  colourvisible_ = settings::gs.isvariant101 != 0;
  if (settings::gs.parmsline37 != 0) {
    sequencevisible_ = true;
    sequencenumbertext = core::numstr(settings::gs.parmsline37);
  }
  publicvariablesget();
}

void blinputsbox::publicvariablesget() {
  printoptionsrecord& o = printoptions;
  if (settings::gs.isvariant101) {
    // The default goes into the record itself, so 0 is stored as 1 even before the box closes.
    if (o.colourchoice == 0) o.colourchoice = 1;
    colour = o.colourchoice == 2   ? colouroption::black
             : o.colourchoice == 3 ? colouroption::epoxy
                                   : colouroption::all;
  }
  unionrecutvisible_ = o.unionrecutlist != 0;
  totalspageonly = o.totalspageonly != 0;
  hideweights = o.hideweights != 0;
  lengths = o.lengthsimperial ? lengthsoption::imperial : lengthsoption::metric;
  cutlengths = o.cutlengths != 0;
  printbendtypes = o.printbendtypes != 0;
  weightsimperial = o.weightsimperial != 0;
  if (!o.dotschedule && !o.bendschedule) style = styleoption::portrait;
  if (o.barliststyle == 4) style = styleoption::landscape;
  pagelengthtext = std::to_string(o.pagelength);
  // The change rule runs here and has the last word on the style option: a stored 4 opens on
  // landscape, a 5 on portrait.
  setstyletext(std::to_string(o.barliststyle));
  cancelpressed = o.cancelled != 0;
}

void blinputsbox::setstyletext(const std::string& text) {
  styletext_ = text;
  const double v = core::isnumeric(core::trimvariant(text)) ? core::val(text) : 0;
  // Blank or non-numeric text counts as 0 and gives portrait; 6 gives landscape, which
  // publicvariablesset then stores as 4. Typing also replaces a schedule or recut option picked
  // earlier.
  style = (v >= 4 && v != 5) ? styleoption::landscape : styleoption::portrait;
}

void blinputsbox::publicvariablesset() {
  printoptionsrecord& o = printoptions;
  if (settings::gs.isvariant101) {
    // With no colour option picked, the record keeps the choice it had.
    if (colour == colouroption::all) o.colourchoice = 1;
    if (colour == colouroption::black) o.colourchoice = 2;
    if (colour == colouroption::epoxy) o.colourchoice = 3;
  }
  o.totalspageonly = core::toflag(totalspageonly);
  o.hideweights = core::toflag(hideweights);
  o.checklist = core::toflag(checklist);
  o.unitpricinglist = core::toflag(unitpricing);
  o.printbendtypes = core::toflag(printbendtypes);
  o.lengthsimperial = core::toflag(lengths == lengthsoption::imperial);
  o.lengthsboth = core::toflag(lengths == lengthsoption::both);
  o.cutlengths = core::toflag(cutlengths);
  o.weightsimperial = core::toflag(weightsimperial);
  o.dotschedule = core::toflag(style == styleoption::dotschedule);
  o.bendschedule = core::toflag(style == styleoption::bendschedule);
  o.unionrecutlist = core::toflag(style == styleoption::unionrecut);
  o.pagelength = wholenumberor(pagelengthtext, 75);
  // Unreadable text and lengths below 30 both end as 75: "29" becomes 75, "30" stays.
  if (o.pagelength < 30) o.pagelength = 75;
  o.barliststyle = wholenumberor(styletext_, 1);
  // Picking an option does not run the change rule, so the texts are set directly here.
  if (style == styleoption::landscape) {
    styletext_ = "4";
    o.barliststyle = 4;
  } else if (!o.dotschedule && !o.bendschedule && !o.unionrecutlist && o.barliststyle == 4) {
    // A 4 left in the box after portrait is picked would still mean landscape to the printout, so
    // it falls back to 1.
    styletext_ = "1";
    o.barliststyle = 1;
  }
  o.barliststyle = wholenumberor(styletext_, 1);
  // Just 2 to 5 survive; 0, 6 or unreadable text end as 1.
  if (o.barliststyle < 2 || o.barliststyle > 5) o.barliststyle = 1;
  o.cancelled = core::toflag(cancelpressed);
}

void blinputsbox::unload() {
  if (closed_) return;
  closed_ = true;
  if (sequencevisible_) {
    const std::string t = core::trimvariant(sequencenumbertext);
    const double v = core::isnumeric(t) ? core::val(t) : 0;
    std::int16_t n = 0;
    // 12.5 is stored as 12; zero, plain text or a number beyond 16 bits leaves the old number
    // standing.
    if (v != 0 && core::tryint16(core::roundhalfeven(v), n)) settings::gs.parmsline37 = n;
  }
  publicvariablesset();
}

void blinputsbox::okay() {
  if (closed_) return;
  cancelpressed = false;
  settings::writeparmsfile();
  unload();
}

void blinputsbox::cancel() {
  if (closed_) return;
  // Set before unload, because publicvariablesset copies it over the record's cancelled flag.
  cancelpressed = true;
  printoptions.cancelled = -1;
  unload();
}

void blinputsbox::closebox() {
  if (closed_) return;
  cancelpressed = false;
  unload();
}

void showbarlistchoices() {
  blinputsbox box;
  const bool shown = barlisthooks.choicesdialog.filled();
  barlisthooks.choicesdialog(box);
  // Without the dialog nothing was chosen: the printout stops rather than print on defaults.
  if (box.closed()) return;
  // Both branches pass through unload, so the record holds the controls by the time this returns.
  if (shown)
    box.closebox();
  else
    box.cancel();
}

}  // namespace printing

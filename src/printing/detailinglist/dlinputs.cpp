// The detailing printout choices dialog without the screen.
#include "printing/detailinglist/dlinputs.h"

#include "core/basic.h"
#include "core/files.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

// Flags are stored as -1 for yes and 0 for no.
core::flag toflag(bool b) { return b ? -1 : 0; }

// The number at the start of a text box, rounded to a whole number; 0 when there is none.
double linevalue(const std::string& text) { return core::roundhalfeven(core::val(text)); }

// Values outside the 16-bit range are held at its ends instead of wrapping: 40000 becomes 32767
// and -40000 becomes -32768.
std::int16_t to16(double v) {
  std::int16_t out = 0;
  return core::tryint16(v, out) ? out : (v < 0 ? std::int16_t{-32768} : std::int16_t{32767});
}

}  // namespace

dlinputsform::dlinputsform() {
  if (settings::gs.parmsline302) {
    optLandscape.caption = "Iron List";
    optPortrait.caption = "Piecemark Tags";
  }
  Publicvariablesget();
}

// Fills the controls from the shared choices and settings, so a second call discards what was
// entered in the form.
void dlinputsform::Publicvariablesget() {
  const auto& gs = settings::gs;
  const auto& c = dlchoices;
  chkTotalspageyes = c.includetotalspage ? 1 : 0;
  chkPrintbendtypes = c.printbendtypes ? 1 : 0;
  chkTotalspageonly = c.totalspageonly ? 1 : 0;
  // The metric partner is set as the opposite of the imperial option, so one of each pair is on.
  optLenimperial.value = c.printimperiallengths != 0;
  optLenmetric.value = !optLenimperial.value;
  optSzImperial.value = c.printimperialsizes != 0;
  optSzMetric.value = !optSzImperial.value;
  optWtlbs.value = c.printweightslbs != 0;
  optWtkg.value = !optWtlbs.value;
  if (gs.parmsline18 || gs.ishardmetricsizes) {
    // The sizes print as they are stored.
    optSzImperial.enabled = false;
    optSzMetric.enabled = false;
  }
  // All eight are cleared first because the chain below sets just the chosen one. It tests 32d,
  // 32c, 32b and then 32a, so with both 32d and 32a on the 8.5 x 14 list wins. The last three
  // lists are not preselected here.
  for (option* o : {&optLandscape, &optPortrait, &optCutsheet, &OptLandscape11x17, &optLandscape85x14,
                    &optBendingdetails, &optLabellist, &optVarystrbarslist})
    o->value = false;
  if (gs.parmsline32d) optLandscape85x14.value = true;
  else if (gs.parmsline32c) OptLandscape11x17.value = true;
  else if (gs.parmsline32b) optCutsheet.value = true;
  else {
    optLandscape.value = gs.parmsline32a != 0;
    optPortrait.value = gs.parmsline32a == 0;
  }
  chkWeightssuppress = c.hideweights ? 1 : 0;
  chkPagenumberssupress = c.suppresspagenumbers ? 1 : 0;
  txtLinenumberstart = std::to_string(c.firstprintline);
  txtLinenumberend = std::to_string(c.lastprintline);
  // Clears a cancel left from an earlier dialog.
  dlchoices.choicescancelled = 0;
  setenabledthese();
}

// The weight units can be chosen for the 8.5 x 14 list alone. The test reads parmsline32d, so this
// must run after that flag changes.
void dlinputsform::setenabledthese() {
  const bool on = settings::gs.parmsline32d != 0;
  optWtlbs.enabled = on;
  optWtkg.enabled = on;
}

// The options are told apart by address, so chosen must be a member of this form. Of the settings,
// 32d alone is written at once, because setenabledthese reads it; 32a, 32b and 32c wait for the
// close.
void dlinputsform::selectlist(option& chosen) {
  for (option* o : {&optLandscape, &optPortrait, &optCutsheet, &OptLandscape11x17, &optLandscape85x14,
                    &optBendingdetails, &optLabellist, &optVarystrbarslist})
    o->value = o == &chosen;
  settings::gs.parmsline32d = toflag(&chosen == &optLandscape85x14);
  setenabledthese();
}

void dlinputsform::optLandscape85x14_Click() { selectlist(optLandscape85x14); }
void dlinputsform::optLandscape_Click() { selectlist(optLandscape); }
void dlinputsform::optPortrait_Click() { selectlist(optPortrait); }
void dlinputsform::optCutsheet_Click() { selectlist(optCutsheet); }
void dlinputsform::OptLandscape11x17_Click() { selectlist(OptLandscape11x17); }
void dlinputsform::optBendingdetails_Click() { selectlist(optBendingdetails); }
void dlinputsform::optLabellist_Click() { selectlist(optLabellist); }
void dlinputsform::optVarystrbarslist_Click() { selectlist(optVarystrbarslist); }

// A disabled option ignores the choice and leaves the pair as it was.
void dlinputsform::pick(option& chosen, option& other) {
  if (!chosen.enabled) return;
  chosen.value = true;
  other.value = false;
}

bool dlinputsform::Form_QueryUnload() {
  // The upper limit is the last line held in the choices, not the text in the box, which may have
  // been edited.
  const double last = dlchoices.lastprintline;
  bool refused = false;
  double s = linevalue(txtLinenumberstart), e = linevalue(txtLinenumberend);
  if (e < s || s <= 0) {
    core::playerrorsound();
    platform::msgbox("Invalid Starting Line Number ", platform::okonly, "");
    txtLinenumberstart = "1";
    refused = true;
  }
  // Read again because the start may just have been reset. With 5 to 3 the start becomes 1 and the
  // end of 3 then passes, yet the close is still refused so that the corrected range can be seen.
  // An end of 0 fails both checks.
  s = linevalue(txtLinenumberstart);
  e = linevalue(txtLinenumberend);
  if (s > e || e > last || e <= 0) {
    core::playerrorsound();
    platform::msgbox("Invalid Ending Line Number ", platform::okonly, "");
    txtLinenumberend = std::to_string(dlchoices.lastprintline);
    refused = true;
  }
  return refused;
}

// The controls are copied back after Cancel as well; choicescancelled is what tells the two apart.
void dlinputsform::Publicvariablesset(bool cancelpressed) {
  auto& gs = settings::gs;
  auto& c = dlchoices;
  c.printimperiallengths = toflag(optLenimperial.value);
  c.printimperialsizes = toflag(optSzImperial.value);
  c.printweightslbs = toflag(optWtlbs.value);
  gs.parmsline32a = toflag(optLandscape.value);
  gs.parmsline32c = toflag(OptLandscape11x17.value);
  gs.parmsline32d = toflag(optLandscape85x14.value);
  gs.parmsline32b = toflag(optCutsheet.value);
  c.isbendingdetails = toflag(optBendingdetails.value);
  c.islabellist = toflag(optLabellist.value);
  c.isvarystrbarslist = toflag(optVarystrbarslist.value);
  c.suppresspagenumbers = toflag(chkPagenumberssupress != 0);
  c.hideweights = toflag(chkWeightssuppress != 0);
  c.hideweightsset = true;
  c.firstprintline = to16(linevalue(txtLinenumberstart));
  // This field is also the limit that Form_QueryUnload checks against, so it may be overwritten
  // only once the range has passed.
  c.lastprintline = to16(linevalue(txtLinenumberend));
  c.totalspageonly = toflag(chkTotalspageonly != 0);
  c.includetotalspage = toflag(chkTotalspageyes != 0);
  c.printbendtypes = toflag(chkPrintbendtypes != 0);
  c.choicescancelled = toflag(cancelpressed);
}

bool dlinputsform::tryclose(bool cancelpressed) {
  // A form already closed reports success without checking or copying again.
  if (closed_) return true;
  if (Form_QueryUnload()) return false;
  Publicvariablesset(cancelpressed);  // Form_Unload -> leavingform
  closed_ = true;
  return true;
}

bool dlinputsform::cmdOkay_Click() { return tryclose(false); }

bool dlinputsform::cmdCancel_Click() {
  // Set before the range check, so it stays on even if the close is refused. A later successful
  // Okay puts it back to 0.
  dlchoices.choicescancelled = -1;
  return tryclose(true);
}

bool dlinputsform::closebox() { return tryclose(false); }

// The form lives for this call alone, so the hook must not keep a reference to it. The results
// come back through dlchoices and settings::gs.
void showdlinputs() {
  dlinputsform form;
  const bool shown = dlinputshook.filled();
  dlinputshook(form);
  if (!shown) {
    dlchoices.choicescancelled = -1;
    return;
  }
  // Without a screen a wrong range is put right by the first attempt; a list without lines
  // has no range at all, and the printout is then cancelled rather than run on nothing.
  if (!form.closed() && !form.cmdOkay_Click() && !form.cmdOkay_Click())
    dlchoices.choicescancelled = -1;
}

}  // namespace printing

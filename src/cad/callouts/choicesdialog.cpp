/*
 * Moves one callout's choices between the shared record cs and the dialog's controls, with cs as
 * the side that outlives the dialog. Opening an unloaded dialog resets the model, renews the
 * presets of formats 2 and 8 and loads the controls from cs. Choosing a format takes the same
 * path: presets go into cs first, then the controls and their enabled states follow. Edits of the
 * check boxes and the line range wait in the controls until leavingform copies them back. Closing
 * runs the checks first, and a refused check keeps the dialog loaded.
 */
#include "cad/callouts/choicesdialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "platform/dialogs.h"

namespace cad {

const std::array<const char*, 10> calloutformatcaptions = {
    "",
    "Format: Qty, Size, Mark or Length",
    "Bend Schedule Chart (Not a True Callout)",
    "Format: Req, Qty, Size, Length, Mark",
    "Format: Label, Rq, Qty, Size, Mk/Len, Spac",
    "Format: Bend/Bar Schedule with Quantity",
    "Format: Detailing Callout",
    "Format: Size, Length, Mark",
    "Format: Range Bars, Condensed",
    "Format: Varying Group of bars",
};

namespace {

calloutchoicesrecord& ch() { return cs.calloutchoices; }
const std::string crlf = "\r\n";

// A whole number as the line boxes read it (halves to even).
std::int16_t wholeof(const std::string& text) {
  // The value is clamped before the cast because a double outside the 16-bit range has no defined
  // conversion: "2.5" gives 2, "40000" gives 32767.
  const double v = core::roundhalfeven(core::val(text));
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<std::int16_t>(v);
}

// The flags of one format: documentation only, boxes, sort, notes, comment lines, bent bars,
// straight bars, mark lines, weight, TIMES field, times in quantity, select on the drawing.
struct formatflags {
  flag doc, boxes, sort, notes, comments, bent, straight, marks, weight, times, timesinqty, select;
};

// Overwrites all twelve flags at once, so a preset leaves nothing of the format before it. The
// initializers at the callers are positional and must follow the member order of formatflags.
// Heading, format and line range are not touched.
void applyflags(const formatflags& f) {
  auto& c = ch();
  c.documentationonly = f.doc;
  c.drawboxes = f.boxes;
  c.sortlines = f.sort;
  c.includenotes = f.notes;
  c.includecommentlines = f.comments;
  c.includebentbars = f.bent;
  c.includestraightbars = f.straight;
  c.includemarklines = f.marks;
  c.includeweight = f.weight;
  c.includetimesfield = f.times;
  c.includetimesinqty = f.timesinqty;
  c.selectbendschedlines = f.select;
}

constexpr flag T = -1, F = 0;

// A single-precision setting to its own seven digits ("0.9", not "0.899999976158142").
std::string singletext(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  std::string t = core::numtext(std::strtod(buf, nullptr));
  return core::trimvariant(t);
}

}  // namespace

int choicesdialog::chosenformat() const {
  for (int f = 1; f <= 9; ++f)
    if (optFormat[static_cast<std::size_t>(f)].value) return f;
  return 0;
}

void choicesdialog::Publicvariablesget() {
  // A reversed range is put in order in cs itself, not just on the screen: 9 to 4 becomes 4 to 9.
  if (cs.calloutfirstline > cs.calloutlastline) std::swap(cs.calloutfirstline, cs.calloutlastline);
  optFormat[8].enabled = cs.rangcondensedallowed != 0;
  txtLinenumberstart.text = std::to_string(cs.calloutfirstline);
  txtLinenumberend.text = std::to_string(cs.calloutlastline);
  optLenimperial.value = cs.calloutimperiallengths != 0;
  optLenmetric.value = !optLenimperial.value;
  // A format outside 1 to 9 has no button, so the buttons then keep the state they had.
  if (cs.calloutformat >= 1 && cs.calloutformat <= 9)
    for (int f = 1; f <= 9; ++f) optFormat[static_cast<std::size_t>(f)].value = f == cs.calloutformat;
  txtALheading.text = ch().heading;
  const auto& c = ch();
  setcheck(chkDocumentationonly, c.documentationonly);
  setcheck(chkDrawboxes, c.drawboxes);
  setcheck(chkSort, c.sortlines);
  setcheck(chkIncludenotes, c.includenotes);
  setcheck(chkIncludecommentlines, c.includecommentlines);
  setcheck(chkBentbars, c.includebentbars);
  setcheck(chkStrbars, c.includestraightbars);
  setcheck(chkMarkbars, c.includemarklines);
  setcheck(chkIncludeweight, c.includeweight);
  setcheck(chkIncludetimesfield, c.includetimesfield);
  setcheck(chkIncludetimesinqty, c.includetimesinqty);
  setcheck(chkSelectbendschedlinesondwg, c.selectbendschedlines);
  // Comes last and works from cs.calloutformat and the stored documentation flag, not from the
  // controls just filled.
  setenableddisabled();
}

void choicesdialog::Publicvariablesset() {
  cs.calloutfirstline = wholeof(txtLinenumberstart.text);
  cs.calloutlastline = wholeof(txtLinenumberend.text);
  cs.calloutimperiallengths = core::toflag(optLenimperial.value);
  cs.calloutfvalue = txtFabvalue.text;
  // Without a chosen button the stored format stays, so a format that has no button is not
  // overwritten with 0.
  if (const int f = chosenformat(); f > 0) cs.calloutformat = static_cast<std::int16_t>(f);
  auto& c = ch();
  c.heading = txtALheading.text;
  c.documentationonly = core::toflag(chkDocumentationonly.value);
  c.drawboxes = core::toflag(chkDrawboxes.value);
  c.sortlines = core::toflag(chkSort.value);
  c.includenotes = core::toflag(chkIncludenotes.value);
  c.includecommentlines = core::toflag(chkIncludecommentlines.value);
  c.includebentbars = core::toflag(chkBentbars.value);
  c.includestraightbars = core::toflag(chkStrbars.value);
  c.includemarklines = core::toflag(chkMarkbars.value);
  c.includeweight = core::toflag(chkIncludeweight.value);
  c.includetimesfield = core::toflag(chkIncludetimesfield.value);
  c.includetimesinqty = core::toflag(chkIncludetimesinqty.value);
  c.selectbendschedlines = core::toflag(chkSelectbendschedlinesondwg.value);
  // Taking the values counts as accepting the dialog. The cancel path must therefore never come
  // through here, and Form_QueryUnload returns before leavingform when the flag is set.
  cs.calloutcancelled = 0;
}

void choicesdialog::leavingform() { Publicvariablesset(); }

void choicesdialog::chooseformat(int format) {
  cs.calloutformat = static_cast<std::int16_t>(format);
  switch (format) {
    case 1:
    case 3:
    case 4:
    case 7: applyflags({F, T, F, T, T, T, T, F, F, F, F, F}); break;
    case 2:
      ch().heading = "BEND SCHEDULE";
      // A bend schedule covers the whole list, whatever range was set before; its flags make it a
      // boxed, sorted documentation callout of bent bars only.
      cs.calloutfirstline = 1;
      cs.calloutlastline = cs.calloutlinecount;
      applyflags({T, T, T, F, F, T, F, F, F, F, F, F});
      break;
    case 5:
      // Only a blank heading is filled, so one the user typed, or one left by another format,
      // stays.
      if (core::isblanktext(ch().heading)) ch().heading = "BAR SCHEDULE";
      applyflags({F, T, F, T, T, T, T, F, F, F, F, F});
      break;
    case 6:
      // A detailing callout labels its bars where they lie: the schedule's heading of the
      // callout before it ("BAR SCHEDULE", "BEND SCHEDULE") is no heading of it.
      ch().heading.clear();
      applyflags({F, F, F, T, T, T, T, F, F, cg.cadprefline128 ? T : F, F, F});
      break;
    case 9: applyflags({F, F, F, F, F, T, T, F, F, F, F, F}); break;
    default: break;
  }
  for (int f = 1; f <= 9; ++f) optFormat[static_cast<std::size_t>(f)].value = f == format;
  Publicvariablesget();
}

void choicesdialog::optFormat_Click(int format) {
  // A click on the format already chosen does nothing; otherwise it would put the presets back
  // over the boxes the user has changed since.
  if (format < 1 || format > 9 || format == chosenformat()) return;
  if (!optFormat[static_cast<std::size_t>(format)].enabled) return;
  if (format == 8) {
    setforcadalcformat8();
    Publicvariablesget();
    return;
  }
  chooseformat(format);
}

// Called on a dialog that is not loaded, these load it without showing it.
void choicesdialog::optformat6clicksub() {
  // A freshly loaded dialog has no format button chosen, so chosenformat gives 0 and the presets
  // are applied. On a dialog already loaded with format 6 both steps do nothing and the choices
  // stay.
  Form_Load();
  if (chosenformat() != 6) chooseformat(6);
}

void choicesdialog::optformat9clicksub() {
  Form_Load();
  if (chosenformat() != 9) chooseformat(9);
}

// A heading already present is kept. A blank one comes from cadprefline91: blank there gives
// "SLAB", "NONE" in upper or lower case leaves the heading empty, and any other text is used
// trimmed. Only the format buttons and enabled states are updated here, so the callers shown run
// Publicvariablesget afterwards to bring the other controls into line.
void choicesdialog::setforcadalcformat8() {
  cs.calloutformat = 8;
  if (core::isblanktext(ch().heading)) {
    const std::string line91 = core::trimvariant(cg.cadprefline91);
    if (line91.empty())
      ch().heading = "SLAB";
    else if (core::sametextignorecase(line91, "NONE"))
      ch().heading.clear();
    else
      ch().heading = line91;
  }
  applyflags({F, F, F, T, T, T, T, F, F, F, F, F});
  for (int f = 1; f <= 9; ++f) optFormat[static_cast<std::size_t>(f)].value = f == 8;
  setenableddisabled();
}

// Changes what can be worked, never a value: a disabled box keeps its check, and
// Publicvariablesset still stores it.
void choicesdialog::setenableddisabled() {
  const bool doc = ch().documentationonly != 0;
  txtFabvalue.enabled = doc;
  chkSelectbendschedlinesondwg.enabled = doc;
  // Set before the switch because a format without a case, such as 0, leaves the other controls as
  // they were but must not leave these two disabled.
  chkIncludenotes.enabled = true;
  chkIncludeweight.enabled = true;
  // boxes, documentation only, sort, TIMES field, times in quantity, notes, weight
  auto set = [this](bool boxes, bool docbox, bool sort, bool times, bool timesinqty, bool notes, bool weight) {
    chkDrawboxes.enabled = boxes;
    chkDocumentationonly.enabled = docbox;
    chkSort.enabled = sort;
    chkIncludetimesfield.enabled = times;
    chkIncludetimesinqty.enabled = timesinqty;
    chkIncludenotes.enabled = notes;
    chkIncludeweight.enabled = weight;
  };
  switch (cs.calloutformat) {
    case 1: set(true, true, true, false, true, true, true); break;
    case 2: set(true, false, true, false, false, true, true); break;
    case 3:
    case 4: set(true, true, true, true, false, true, true); break;
    case 5: set(true, true, true, true, true, true, true); break;
    case 6: {
      // The TIMES box is disabled for one combination only: cadprefline11 on with cadprefline12
      // and cadprefline128 both off. With cadprefline128 on, the format's preset checks the box,
      // so it has to stay available.
      const bool timesoff = !cg.cadprefline12 && cg.cadprefline11 && !cg.cadprefline128;
      set(false, true, false, !timesoff, false, false, false);
      break;
    }
    case 7:
    case 10: set(true, true, true, false, false, true, true); break;
    case 8: set(false, false, true, false, true, true, true); break;
    case 9: set(false, true, false, false, false, true, true); break;
    default: break;
  }
}

void choicesdialog::Form_Load(double screenwidth, double screenheight) {
  // Loading twice would throw away the format that optformat6clicksub or optformat9clicksub has
  // set on a dialog not yet shown.
  if (loaded) return;
  *this = choicesdialog{};
  // Must follow the reset above, which clears the flag. On a screen of 1920 by 1080 the place
  // becomes height 675, top 202.5, left 30 and width 1860.
  loaded = true;
  height = screenheight * 5 / 8;
  top = (screenheight - height) / 2;
  left = screenwidth / 64;
  width = screenwidth * 31 / 32;
  cs.calloutfvalue.clear();
}

void choicesdialog::Form_Activate() {
  if (settings::gs.cadproductmode && settings::gs.isrelfieldmode) {
    // "Rel" contains no F, so activating the dialog again finds nothing more to replace.
    Label6 = core::replaceall(Label6, "F", "Rel");
    Label7 = core::replaceall(Label7, "F", "Rel");
  }
  // Has to come before the format 2 step below, whose presets turn documentation only on again.
  if (!settings::gs.iscustomerbextool) ch().documentationonly = 0;
  const double stored = core::val(detailing::dg.dwgsettings[1]);
  txtTextheight.text = stored > 0 ? core::trimvariant(detailing::dg.dwgsettings[1]) : singletext(defaulttextheight());
  txtTextwidthscalefactor.text = singletext(cg.cadtextwidthfactor);
  if (cs.calloutformat == 8) setforcadalcformat8();
  if (cs.calloutformat == 2) {
    // The presets are applied anew at each activation, so the range runs to the present
    // cs.calloutlinecount and flags changed by hand in an earlier callout return to the bend
    // schedule's own.
    cs.calloutformat = 0;
    for (auto& o : optFormat) o.value = false;
    chooseformat(2);
  }
  Publicvariablesget();
}

bool choicesdialog::Form_QueryUnload() {
  // A closing screen or a cancelled dialog passes unchecked and, since leavingform is not reached,
  // its controls are not stored.
  if (detailing::dg.detailingscreenclosing || cs.calloutcancelled) return true;
  // 1 and 2: the line numbers.
  const double s = core::roundhalfeven(core::val(txtLinenumberstart.text));
  // A blank end is left to the next check, which reads it as 0. Start 5 and end 3 stop here; start
  // 5 and a blank end stop there, with the focus on the end box.
  if (!core::isblanktext(txtLinenumberend.text) && (core::val(txtLinenumberend.text) < s || s < 1)) {
    core::playerrorsound();
    platform::msgbox(s < 1 ? "Invalid Starting Line Number " : "Invalid Starting or Ending Line Number ",
                     platform::okonly, "");
    focus = "txtLinenumberstart";
    return false;
  }
  const double e = core::isblanktext(txtLinenumberend.text) ? 0 : core::roundhalfeven(core::val(txtLinenumberend.text));
  if (core::val(txtLinenumberstart.text) > e || e < 1) {
    core::playerrorsound();
    platform::msgbox("Invalid Ending Line Number ", platform::okonly, "");
    focus = "txtLinenumberend";
    return false;
  }
  // 3 and 4: the drawing's text height and width factor, applied without asking. A height of 0
  // or below is ignored. The height is the open release's own: the preference height stays as
  // loaded, or a metric release's millimetres would be offered to the next imperial one.
  const double h = core::val(txtTextheight.text);
  // Compared in single precision, so an untouched height does not set the drawing's text style
  // again.
  if (h > 0 && static_cast<float>(h) != static_cast<float>(core::val(detailing::dg.dwgsettings[1])))
    cadsettextheightwidth(static_cast<float>(h));
  const double w = core::val(txtTextwidthscalefactor.text);
  // The typed 0.9 equals the stored single-precision 0.9 only after the cast; as doubles they
  // differ, and an unchanged factor would look edited. Zero or below is ignored, while a changed
  // factor must lie between 0.2 and 4.
  if (w > 0 && static_cast<float>(w) != cg.cadtextwidthfactor) {
    if (w < 0.2 || w > 4) {
      core::playerrorsound();
      platform::msgbox(txtTextwidthscalefactor.text + " is an Invalid Text Width Scale Factor ", platform::okonly, "");
      focus = "txtTextwidthscalefactor";
      return false;
    }
    cg.cadtextwidthfactor = static_cast<float>(w);
    cadsettextheightwidth(0);
  }
  // 5: neither kind of bar.
  if (!ch().includebentbars && !ch().includestraightbars) {
    core::playerrorsound();
    const std::string sentence = "Warning: Neither Include BENT BARS nor Include STRAIGHT BARS is checked!";
    const auto answer =
        platform::msgbox(sentence + crlf + crlf +
                             "Would you like to stay on this 'TrilkCAD Callout Choices' screen and reconsider your "
                             "Callout choices?",
                         platform::yesno + platform::exclamation, sentence);
    if (answer == platform::resyes) return false;
  }
  // For the window's close box this is the step that takes the values; after Okay it repeats the
  // copy with the same contents.
  leavingform();
  return true;
}

// The reset also clears loaded, which is how showchoicesdialog sees that the dialog was closed in
// the regular way.
void choicesdialog::Form_Unload() {
  *this = choicesdialog{};  // the next use builds a new one
}

bool choicesdialog::close() {
  if (!Form_QueryUnload()) return false;
  Form_Unload();
  return true;
}

void choicesdialog::cmdOkay_Click() {
  leavingform();
  close();
}

void choicesdialog::cmdCancel_Click() {
  // Set before close so that the checks are skipped. Presets of a format chosen meanwhile are
  // already in cs and are not taken back.
  cs.calloutcancelled = core::flagtrue;
  close();
}

void choicesdialog::closebox() { close(); }

void choicesdialog::chkDocumentationonly_Click() {
  if (!chkDocumentationonly.value) {
    txtFabvalue.text.clear();
    chkSelectbendschedlinesondwg.value = false;
  }
  // Follows the check box directly, because the stored flag changes only when the values are
  // taken.
  txtFabvalue.enabled = chkDocumentationonly.value;
  chkSelectbendschedlinesondwg.enabled = chkDocumentationonly.value;
}

// In format 5 the TIMES field excludes both times in quantity and sorting, and checking either of
// those clears the TIMES field in turn. The assignments set model values without calling the other
// handlers, so the three cannot set each other off.
void choicesdialog::chkIncludetimesfield_Click() {
  if (cs.calloutformat != 5 || !chkIncludetimesfield.value) return;
  chkIncludetimesinqty.value = false;
  chkSort.value = false;
}

void choicesdialog::chkIncludetimesinqty_Click() {
  if (cs.calloutformat == 5 && chkIncludetimesinqty.value) chkIncludetimesfield.value = false;
}

void choicesdialog::chkSort_Click() {
  if (cs.calloutformat == 5 && chkSort.value) chkIncludetimesfield.value = false;
}

void choicesdialog::txtLinenumberstart_LostFocus() { txtLinenumberstart.text = core::numericcharsonly(txtLinenumberstart.text); }

void choicesdialog::txtLinenumberend_LostFocus() { txtLinenumberend.text = core::numericcharsonly(txtLinenumberend.text); }

void choicesdialog::txtALheading_GotFocus() { txtALheading.text = core::trimrightnulsandblanks(txtALheading.text); }

// Stored at once because choosing a format reloads this box from the choices; a heading typed just
// before would otherwise be lost.
void choicesdialog::txtALheading_LostFocus() { ch().heading = txtALheading.text; }

void showchoicesdialog() {
  choicesdialog& d = CADfrmzALinputs;
  d.Form_Load();
  d.Form_Activate();
  d.visible = true;
  choicesdialoghooks.showmodal();
  // A dialog the screen closed some other way counts as cancelled.
  if (d.loaded) {
    cs.calloutcancelled = core::flagtrue;
    d.Form_Unload();
  }
}

}  // namespace cad

/*
 * Settles the format, choices and line range of a callout before its text is made, and may cancel
 * it. The entry function resets the shared state, applies defaults, lays the stored choices of the
 * first line's callout over them, repairs the range and only then shows the dialog; the later
 * checks work on what the dialog left. Results travel through cs, co and the grid's start and end
 * lines, so a caller has to test cs.calloutcancelled afterwards, as cmdAutocadcall_Click does.
 * rewritewarning can turn the callout into documentation only, so splitquestion has to follow it.
 */
#include <cmath>
#include <string>

#include "cad/callouts/calloutstate.h"
#include "cad/callouts/choicesdialog.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";
calloutchoicesrecord& ch() { return cs.calloutchoices; }
int lastline() { return detailing::dg.n(); }
bool islistline(int i) { return i >= 1 && i <= lastline(); }
// Indexes without a range check; callers test the index with islistline or bound their loops
// first.
store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }

// Presets the choices from the callout the first line already belongs to; true when its
// record holds a format.
bool presetfromrecord() {
  const int start = detailing::dg.calloutstartline;
  if (!islistline(start)) return false;
  const int c = line(start).callno;
  // The call number is the index into the callout records, and numbers below 1 mean the line has
  // no callout yet.
  if (c < 1 || c >= static_cast<int>(ca.callouts.size())) return false;
  const calloutrecord& r = ca.callouts[static_cast<std::size_t>(c)];
  // A record with a format outside 1 to 10, such as 11, presets nothing, and the choices already
  // made stand.
  if (r.calloutformat < 1 || r.calloutformat > 10) return false;
  // This replaces the format set earlier, including the 8 given to a long RANG range.
  cs.calloutformat = r.calloutformat;
  std::string heading = r.callouttext;
  ch().heading = core::trimrightnulsandblanks(heading);
  const calloutrecordflags f = recordflags(r);
  auto& k = ch();
  k.drawboxes = f.drawboxes;
  k.sortlines = f.sortlines;
  k.includenotes = f.includenotes;
  k.includecommentlines = f.includecommentlines;
  k.includebentbars = f.includebentbars;
  k.includestraightbars = f.includestraightbars;
  k.includemarklines = f.includemarklines;
  k.includeweight = f.includeweight;
  k.includetimesfield = f.includetimesfield;
  k.includetimesinqty = f.includetimesinqty;
  // For this customer setting the default is documentation only; a line that already has a usable
  // record goes back to a true callout.
  if (settings::gs.iscustomerbextool) k.documentationonly = 0;
  return true;
}

void rewritewarning() {
  const int n = cs.calloutlastline - cs.calloutfirstline + 1;
  // Only large ranges are worth a warning: more than 20 lines, or more than 10 that are also over
  // half the list. In a list of 16 lines, 11 lines warn (22 > 16) but 10 do not.
  if (!((n * 2 > lastline() && n > 10) || n > 20)) return;
  for (int i = std::max(1, static_cast<int>(cs.calloutfirstline)); i <= cs.calloutlastline && i <= lastline(); ++i) {
    // The first line already on the drawing triggers the warning, and every path after it returns,
    // so the user is asked once per callout.
    if (!line(i).calloutondrawing) continue;
    const std::string text = "The callout you are about to perform for lines" + std::to_string(cs.calloutfirstline) +
                             " thru" + std::to_string(cs.calloutlastline) + crlf + crlf +
                             "is not Documentation Only, and already there are" + crlf + crlf +
                             "callouts in your drawing for some of these lines." + crlf + crlf + crlf +
                             "If you proceed, you will change the existing callouts!" + crlf + crlf + crlf +
                             "Yes = Proceed to change the existing callouts (careful)." + crlf + crlf +
                             "No = Proceed, but change this callout to Documentation Only." + crlf + crlf +
                             "Cancel = Cancel this callout." + crlf + crlf;
    // The third button, Cancel, is the default, so pressing Enter by habit changes no existing
    // callout.
    const auto answer = platform::msgbox(text, platform::yesnocancel + platform::exclamation + platform::defaultbutton3,
                                         "Cad Callout Warning");
    if (answer == platform::resno) {
      ch().documentationonly = core::flagtrue;
      return;
    }
    // Anything but Yes or No cancels. The question about ending the warnings still follows, since
    // it concerns the session and not this callout.
    if (answer != platform::resyes) cs.calloutcancelled = core::flagtrue;
    // Asked once only; a Yes sets the flag that makes step 10 pass over this warning from then on.
    if (!co.nondocwarningasked) {
      co.nondocwarningasked = core::flagtrue;
      const auto quit = platform::msgbox(
          "For the duration of this TrilkCAD session (until you exit TrilkCAD):" + crlf + crlf +
              "Do you want to end the warnings about Non-Documentation Callouts?",
          platform::yesno + platform::defaultbutton2, "Non-Documentation Callouts warning - Quit showing?");
      if (quit == platform::resyes) co.nondocwarningsoff = core::flagtrue;
    }
    return;
  }
}

void splitquestion() {
  const int n = cs.calloutlastline - cs.calloutfirstline + 1;
  // Reads the documentation choice as it stands after rewritewarning, so a callout switched there
  // by No can be split too.
  if (!ch().documentationonly || !ch().drawboxes || n <= 20) return;
  std::string prompt = crlf + crlf;
  if (ch().selectbendschedlines)
    prompt += "The callout you are about to perform May Have a large number of Lines" + crlf + crlf + crlf +
              "Instead of one large Schedule, you can split this callout into 2 or more smaller Schedules" + crlf +
              crlf + crlf;
  else
    prompt += "The callout you are about to perform is for Lines" + std::to_string(cs.calloutfirstline) + " thru" +
              std::to_string(cs.calloutlastline) + crlf + crlf + crlf + "Instead of one large Schedule with " +
              std::to_string(n) + " Lines, you can split this callout into 2 or more smaller Schedules" + crlf + crlf +
              crlf;
  prompt += "To split this Schedule into smaller Schedules:" + crlf + crlf + "Enter below the maximum number of" +
            crlf + "Rows you want in each Schedule, example: 20" + crlf + crlf + crlf;
  const std::string answer = platform::inputbox(prompt, "Break Large Schedule into smaller Schedules?", "");
  // Halves round to the even number: 4.5 becomes 4 and is refused, 5.5 becomes 6. A refused entry
  // leaves schedulemaxrows at the 0 set by the reset, and the upper bound keeps the cast within 32
  // bits.
  const double v = core::roundhalfeven(core::val(answer));
  if (v >= 5 && v < 2147483647.0) co.schedulemaxrows = static_cast<std::int32_t>(v);
}

}  // namespace

void CADcreatecallouttxtfileopchoices() {
  auto& dg = detailing::dg;
  // 1. Reset.
  cs.calloutimperiallengths = settings::gs.isimperiallengths ? core::flagtrue : core::flagfalse;
  cs.calloutcancelled = 0;
  co.schedulemaxrows = 0;
  // Formats 8 and 11 do not carry over from the previous callout; 0 makes step 3 fall back to
  // format 6 with fresh defaults.
  if (cs.calloutformat == 8 || cs.calloutformat == 11) cs.calloutformat = 0;
  cs.rangcondensedallowed = 0;
  // 2. A range line opens a long enough range as a condensed range.
  const int line28 = cg.cadprefline28 > 0 ? cg.cadprefline28 : 10;
  if (islistline(dg.calloutstartline) && line(dg.calloutstartline).code == "RANG" &&
      dg.calloutendline - dg.calloutstartline >= line28) {
    cs.rangcondensedallowed = core::flagtrue;
    cs.calloutformat = 8;
  }
  // 3. Defaults.
  auto& k = ch();
  if (settings::gs.iscustomerbextool) {
    cs.calloutformat = 5;
    k.heading = "PLACEMENT NOTES";
    k.documentationonly = k.drawboxes = k.includenotes = k.includecommentlines = k.includebentbars =
        k.includestraightbars = k.includemarklines = k.includetimesfield = core::flagtrue;
    k.sortlines = k.includeweight = k.includetimesinqty = 0;
  } else if (cs.calloutformat == 0) {
    // Reached only when no format is held. Otherwise the choices of the previous callout remain as
    // the starting point.
    cs.calloutformat = 6;
    k.heading.clear();
    k.documentationonly = k.drawboxes = k.sortlines = k.includemarklines = k.includeweight = k.includetimesinqty = 0;
    k.includenotes = k.includecommentlines = k.includebentbars = k.includestraightbars = core::flagtrue;
    k.includetimesfield = cg.cadprefline128 ? core::flagtrue : core::flagfalse;
  }
  // 4. The choices stored with the first line's callout.
  const bool fromrecord = presetfromrecord();
  // 5. The range.
  if (!(1 <= cs.calloutfirstline && cs.calloutfirstline <= cs.calloutlastline && cs.calloutlastline <= lastline())) {
    // Each end falls back on its own to the grid's line if that is in the list. Without one,
    // format 2 takes the whole list and other formats the last line alone.
    cs.calloutfirstline = static_cast<std::int16_t>(islistline(dg.calloutstartline) ? dg.calloutstartline
                                                    : cs.calloutformat == 2             ? 1
                                                                                        : lastline());
    cs.calloutlastline = static_cast<std::int16_t>(islistline(dg.calloutendline) ? dg.calloutendline : lastline());
  }
  // 6.
  cs.calloutlinecount = static_cast<std::int16_t>(lastline());
  cs.calloutfvalue.clear();
  // 7.
  if (cs.calloutformat == 6 && !fromrecord && cg.cadprefline128) k.includetimesfield = core::flagtrue;
  // 8. The dialog.
  showchoicesdialog();
  // 9. A function line may only be the range's first line.
  if (!cs.calloutcancelled && !k.documentationonly && !cg.cadprefline109) {
    // Starts at the second line because the first may be a function line. The first one found
    // further down ends the check and cancels the callout.
    for (int i = cs.calloutfirstline + 1; i <= cs.calloutlastline && i <= lastline(); ++i) {
      if (i < 1 || !functions::iscalcfunctionline(line(i))) continue;
      core::playerrorsound();
      // Picks the message: either a second function line follows one at the top, or the only fault
      // is that it does not come first.
      const bool firstisfunction =
          islistline(cs.calloutfirstline) && functions::iscalcfunctionline(line(cs.calloutfirstline));
      platform::msgbox(firstisfunction ? "There can be Only ONE Function Code Line in a callout!"
                                       : "The Function Code Line must be the FIRST Line of the Callout",
                       platform::okonly + platform::exclamation, "Create Callout - Invalid Callout");
      cs.calloutcancelled = core::flagtrue;
      return;
    }
  }
  // 10. Before a true callout rewrites callouts the drawing has.
  if (!cs.calloutcancelled && !k.documentationonly && !co.nondocwarningsoff) rewritewarning();
  // 11. A large boxed documentation schedule may be split.
  if (!cs.calloutcancelled) splitquestion();
  // 12.
  dg.calloutstartline = cs.calloutfirstline;
  // A cancel in the dialog or in the warning still writes the range back; only the function line
  // check returns before this.
  dg.calloutendline = cs.calloutlastline;
}

}  // namespace cad

// Field prompts, the caption's file and mode suffixes, the one-time notice, and the small
// operations of the stock-and-lap path, the panel ID and the dated time text.
#include <ctime>

#include "bending/types/bendletters.h"
#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/numbers.h"
#include "units/sizes.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "store/datafile.h"
#include "store/stocklap.h"

namespace detailing {

// Fills the table that zpromptit reads, one text per grid column. The wording takes in the current
// field, size and length modes, so it goes stale when those change; openrelease calls this after
// it has set the unit modes from the job.
void setprompts() {
  auto& p = dg.fieldprompts;
  // Emptied first, so a column given no text below shows an empty prompt and not one from an
  // earlier fill.
  p = {};
  p[1] = settings::gs.isrelfieldmode
             ? "REL Field can indicate the Rel # for a Selective Takeoff. Rt-click to Color dwg objects for all lines which match this same REL value"
             : "F Field can indicate the Rel # for a partial, Selective Takeoff. Rt-click to Color dwg objects for all lines which match this same F value";
  p[2] = "Labor code: Threading, End Prep, other labor code.";
  // This column's number, like the TIMES and REQ ones below, is asked for at run time; should it
  // equal a slot filled further down, the later text wins.
  p[static_cast<std::size_t>(Epcolindex())] =
      "Epoxy code: E for Epoxy, GA=galvanized, SS=Stainless, W=Weldable, FX=MMFX, FR=FRP(FIBERGLASS),  B (or empty) is black bar.";
  p[5] = "Callout Number is computed for you. Double click on a CA# to perform a Text Callout. RIGHT Click CA# to make callout BLINK.";
  p[6] = "X means this Text Callout has been placed in the Drawing. Right-Clicking on X allows you to erase this Text Callout from the drawing.";
  p[static_cast<std::size_t>(timescolfcn())] =
      "TIMES multiplier.  You can leave empty if this value is 1.   SS or SSP = span/spacing.   Total piece count = TIMES x REQ x QTY";
  p[static_cast<std::size_t>(reqcolfcn())] =
      "Required Quantity multiplier.   Leave empty if this value is 1.   SS or SSP = span/spacing.   Total piece count = TIMES x REQ X QTY";
  p[9] = "To insert a line, press INSERT key - To delete this line, press DELETE key. Double click here to jump directly to a given line #.";
  p[11] = "Double left-click for Instructions. If code present, type any letter. Z=show all. C=comment. LL or <INS>=Repeat Line. Rt-click=move.";
  p[15] = "Q=Qty. QS=Qty Stk. MA=Pop-up Macro. 23X11. SS or SSP=span/spac. V=vary. LL or <INS>=Repeat. C=Copy lines. M=Move. CALC.";
  p[16] = "Enter a valid size-grade code that is appropriate for " + core::sizemodecaption() +
          ". Enter Key = use size from line above." + "   Add P to pick length.";
  p[18] = settings::gs.ismetriclengths
              ? "-- for LenCalc, Enter Length, ex. 1234 = 1234mm, 3.1 = 3100 mm, W50 or W50K is length for 50lbs, 50Kg, 48D. Rt-click = find matches"
              : "-- for LenCalc, Enter Length, ex. 1234 = 1234 ft, 3.053 = 3 ft 5 3/4 inches, W50 is length for 50lbs, 48D (dia). Rt-click = find matches";
  p[19] = "Cut length is tag length minus bend deduct: Leave this blank, usually - This will be computed for standard bend types";
  p[20] = "Mark can mix letters, digits. Marks may Match and automatically bring in another line. N or NN=next mark. Rt-click to find matches";
  p[21] = "Rt-click, or dbl left click, to Draw Bar.  ?=Choices.  Enter TRILK 97 type, else special, Empty=Str.  51=S1, 62=T2 etc    . = type above";
  p[23] = "Type an optional Note here. Use ^ (Shift-6) to indicate a Revised Line - triangle is printed on Detailing List.  Rt-click = find matches";
  // Slots 25 to 36 take letters 0 to 11 of dimensionletters: slot 25 reads entry 0, slot 31 entry
  // 6, slot 36 entry 11. The letter list must therefore hold at least twelve entries.
  for (int s = 25; s <= 36; ++s) {
    std::string t = "Enter the " + std::string(1, bending::dimensionletters[s - 25]) + " bend dimension (" +
                    core::lengthmodecaption() + ") - Leave empty for possible computation.  P=Pick.  ";
    if (s == 25 || s == 31) t += " For a std hook, type - (minus)";
    if (s == 32) t += " For std hook ht, type - (minus)";
    if (s == 34) t += "   For 45, type =, hook type -";
    if (s == 35) t += " For a 45 degree angle, type =";
    p[static_cast<std::size_t>(s)] = t;
  }
  p[38] = "Type the accessories units, examples  LN FT   DOZEN etc, or leave empty.";
  p[39] = "Type the accessories LBS, or leave empty.";
  p[40] = "Type the accessories description, example 4 3/4\" CONT. HIGH CHAIR UPPER";
}

// A slot outside 1 to 50 leaves the prompt shown before in place; it does not clear it.
void zpromptit(int slot) {
  if (slot < 1 || slot > 50) return;
  dg.FieldPrompt = dg.fieldprompts[static_cast<std::size_t>(slot)];
}

// Can be given its own earlier result, as formloadsub does once read only mode is chosen: the old
// suffixes are cut off and built afresh, so they never pile up.
std::string captionaddmacro(const std::string& caption) {
  std::string c = caption;
  const auto at = c.find(" - Macros File=");
  // Everything from the macro suffix onward goes, including the stock/lap name and the mode text,
  // since all of them follow it.
  if (at != std::string::npos) c.resize(at);
  c += " - Macros File=" + store::stg.macrofilename;
  const std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  const std::string path = stocklapfilepath(job);
  // Building the caption also loads the job's stock/lap table, so this call changes more than
  // text. In view only mode, or when the job has no such file, nothing is loaded here and no file
  // is named.
  if (!settings::gs.isviewonly && !path.empty() && core::fileexists(path)) {
    store::loadstocklaptable(0, job);
    c += " - Stock/Lap File=" + job;
  }
  // One ending is chosen: view only comes before the mirror's read only state, and the F12 hint
  // appears only when neither holds.
  if (settings::gs.isviewonly)
    c += "     **** READ ONLY MODE ****";
  else if (listreadonlybymirror())
    c += std::string("     **** ") + mirrorreadonlycaption + " ****";
  else
    c += "     Press F12 for Popup Screen";
  return c;
}

void noticematlist() {
  const std::string marker = settings::gs.miscfolder + "mx0";
  if (core::fileexists(marker)) return;
  // The marker is written before the box opens, so the notice counts as shown even if the program
  // ends while the box is up. If no marker could be made, the notice comes again next time.
  core::writetextplaceholderfile(marker);
  const std::string br = "\r\n";
  auto n = [&](int k) {
    std::string s;
    for (int i = 0; i < k; ++i) s += br;
    return s;
  };
  const std::string text =
      "Important: Please take a minute now to carefully STUDY this message; it will be shown only once on this computer!" + n(3) +
      "TRILK 97 and TrilkCAD Feature: You just clicked the 'Mat List ON/OFF' button at the top of your screen." + n(3) +
      "This button is a 'toggle switch' which means that if you click it when it is OFF, it turns it ON;" + n(1) +
      "if you click it when it is ON, it turns it OFF." + n(2) +
      "When you are entering REBAR items, you want this to read 'Mat List OFF'" + n(2) +
      "When you are entering MESH or ACCESSORIES items, you might like this to be ON," + n(1) +
      "so that you get a drop-down list of mesh and accessories on the screen." + n(1) +
      "When this list of mesh/accessories appears, start typing the item name until the item you want rises to the top" + n(1) +
      "of the list, and then press ENTER. That item will then automatically appear in the SZ/GR field." + n(2) +
      "If you just now accidentally clicked the 'Mat List ON/OFF' button, first click OK below," + n(1) +
      "and then single click the 'Mat List ON' button one more time" + n(2);
  platform::msgbox(text, platform::information, "BEFORE you click okay, first READ this CAREFULLY!");
}

// --- stock-and-lap path, panel ID, dated time text ---

std::string stocklapfolder() {
  const std::string folder = settings::gs.datadrive + "\\TRILK97\\DATA\\STOCKLAP";
  // The folder is made on each call if need be. A failure is only passed to warnonce, and the path
  // is returned all the same, without a backslash at its end.
  store::warnonce(core::makedirectorypath(folder));
  return folder;
}

std::string stocklapfilepath(const std::string& name) { return store::stocklapfilepath(name); }

// Works only on lines coded PANL. The ID lies in characters 43 to 48 of the comment, and the
// question is repeated until the answer fits those six places.
void copypanelid(store::barline& line) {
  if (core::ucase(core::trimvariant(line.code)) != "PANL") return;
  std::string text = core::padright(core::rtrimblanks(line.commentexpanded), 50);
  const std::string id = core::trimvariant(core::mid(text, 43, 6));
  for (;;) {
    std::string prompt = id.empty() ? "The Panel ID number is currently empty." : "The copied Panel ID number = " + id;
    prompt += "\r\n\r\nEnter the New Panel ID number below:";
    const std::string answer = core::ucase(platform::inputbox(prompt, "Enter New Panel ID number (6 characters maximum)", ""));
    // Blanks count toward the six, as the answer is not trimmed. An empty answer passes too and
    // fills the ID's place with blanks.
    if (answer.size() <= 6) {
      // Padding to 50 makes sure position 42 exists, since replace throws when its start lies past
      // the end of the text.
      text = core::padright(line.commentexpanded, 50);
      // Offset 42 counted from zero is character 43. "A12" is written as "A12" and three blanks,
      // so the text after the ID does not shift.
      text.replace(42, 6, core::padright(answer, 6));
      line.commentexpanded = text;
      return;
    }
    core::beepunlesssoundsoff();
    platform::msgbox(answer + " has too many characters (6 characters maximum)\r\n\r\nPlease try again.", platform::exclamation,
                     "New Panel ID number");
  }
}

// minutes counts from midnight and must not be negative. Values of a full day or more wrap round
// without moving the date: 1500 gives 01:00 AM under the same date.
std::string datewithweekday(const std::string& datetext, bool weekday, int minutes) {
  const std::string d = core::datetextmmddyy(datetext);
  int h = (minutes / 60) % 24;
  const int m = minutes % 60;
  const std::string ampm = h >= 12 ? " PM" : " AM";
  char buf[16];
  // 810 minutes gives hour 13 and prints " 1:30 PM", padded with a blank; 750 stays at 12 and
  // prints "12:30 PM"; 545 prints "09:05 AM" with a zero.
  if (h >= 13) std::snprintf(buf, sizeof buf, "%2d:%02d", h - 12, m);
  else std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
  std::string result = d + " " + buf + ampm;
  if (weekday) {
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const auto dt = core::parsedatetime(datetext);
    // A date that cannot be parsed just goes without its weekday.
    if (dt) {
      std::tm tm{};
      tm.tm_year = dt->year - 1900;
      tm.tm_mon = dt->month - 1;
      tm.tm_mday = dt->day;
      // With noon as the hour, a daylight saving shift of an hour in mktime cannot move the day to
      // its neighbour.
      tm.tm_hour = 12;
      // Called for its side effect: it fills in tm_wday, where 0 is Sunday, matching the order of
      // names.
      std::mktime(&tm);
      result += std::string(" (") + names[tm.tm_wday] + ")";
    }
  }
  return result;
}

// The time shown is the present one, not one taken from datetext; releasebackups passes a file's
// own minutes to the longer form instead.
std::string datewithweekday(const std::string& datetext, bool weekday) {
  const std::tm tm = core::localnow();
  return datewithweekday(datetext, weekday, tm.tm_hour * 60 + tm.tm_min);
}

}  // namespace detailing

/*
 * Runs one general purpose dialog that serves several menu functions, chosen by number. main lays
 * the controls out for the function, shows the dialog through menuhooks.showcustomdialog and marks
 * it closed afterwards. The configure methods reuse the same text boxes, options and labels, so
 * what Text1 or Option1 means depends on function_, and cmdOkay_Click has to read them by the same
 * meaning. Focus changes go through setfocus, which may be refused by a check on the box being
 * left. Okay turns the entries into numbers and flags and hands them to the routine that does the
 * work.
 */
#include "detailing/menus/customdialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/bulk.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"
#include "detailing/releasetools.h"
#include "platform/dialogs.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"

namespace detailing {
namespace {

const std::string crlf = "\r\n";

dlgcontrol make(const char* name, const char* kind, double l, double t, double w, double h, int tab,
                const char* text = nullptr) {
  dlgcontrol c;
  c.name = name;
  c.kind = kind;
  // Without a text of its own a control shows its name, so a configure method has to set the text
  // of each box it leaves visible, or the user would see "Text1" as an entry.
  c.text = text ? text : name;
  c.left = l;
  c.top = t;
  c.width = w;
  c.height = h;
  c.tab = tab;
  return c;
}

std::string jobnumber() { return core::trimvariant(store::stg.curjob.jobnumber); }

// Setup preference line 573 "Y": the selective takeoff appends by default.
bool istakeoffappend() {
  const auto& lines = settings::gs.parmslines;
  // Index 573 needs at least 574 entries. With a shorter list the answer is no, and the takeoff
  // dialog then opens on its ERASE option.
  if (lines.size() <= 573) return false;
  return core::sametextignorecase(core::left(core::mid(lines[573], 41), 1), "Y") != 0;
}

bool safename(const std::string& name) {
  std::string why;
  // The store decides and puts its reason in why, which becomes the first part of the message. The
  // user has been told by the time false comes back, so callers add no message of their own.
  if (store::issafenumberforpath(name, why)) return true;
  platform::msgbox(why + crlf + crlf + "Enter a bar list name such as 1234-01.", platform::okonly + platform::exclamation,
                   "Invalid File Name");
  return false;
}

}  // namespace

bool readlinenumber(const std::string& text, std::int16_t& out) {
  // Blanks are dropped first, so "1 2" reads as 12.
  std::string s;
  for (char ch : text)
    if (ch != ' ') s += ch;
  const double v = core::val(s);
  // A number above 32000 is reported as read but becomes 0. linerange then refuses it, because a
  // line number has to be at least 1.
  if (v > 32000) {
    out = 0;
    return true;
  }
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A result below -32768 would not
  // fit, so false is returned and out keeps its old value.
  const double r = core::roundhalfeven(v);
  if (r < -32768) return false;
  out = static_cast<std::int16_t>(r);
  return true;
}

customdialog::customdialog() {
  // The tab numbers run from 0 to 17 without gaps or repeats. settabindex keeps them that way, and
  // attab, enterkey and the first focus in layout depend on it, so a new control needs the next
  // free number.
  controls_ = {
      make("Text1", "text", 4200, 2160, 1095, 495, 0),    make("Text2", "text", 4200, 2880, 1095, 495, 1),
      make("Text3", "text", 4200, 3600, 1095, 495, 2),    make("Text4", "text", 4200, 4320, 1095, 495, 3),
      make("Text5", "text", 4200, 5040, 1095, 495, 4),    make("cmdOkay", "button", 4200, 120, 1095, 495, 5, "Okay"),
      make("cmdCancel", "button", 4200, 840, 1095, 495, 6, "Cancel"),
      make("Label1", "label", 120, 2160, 3975, 495, 7),   make("Label2", "label", 120, 2880, 3975, 495, 8),
      make("Label3", "label", 120, 3600, 3975, 495, 9),   make("Label4", "label", 120, 4320, 3975, 495, 10),
      make("Label5", "label", 120, 5040, 3975, 495, 11),  make("Option1", "option", 2760, 120, 1215, 495, 12),
      make("Option2", "option", 2760, 840, 1215, 495, 13), make("Label6", "label", 120, 240, 2535, 495, 14),
      make("Label7", "label", 120, 960, 2535, 615, 15),   make("Check1", "check", 120, 1440, 5055, 495, 16),
      make("Command1", "button", 4200, 1560, 1095, 495, 17, "Browse Path"),
  };
  c("Option1").value = true;
  caption = "Form1";
}

dlgcontrol& customdialog::c(const std::string& name) {
  for (auto& x : controls_)
    if (x.name == name) return x;
  // An unknown name gets a shared scratch control, reset at each call, so callers need no null
  // test. Whatever is written to it is lost, which means a misspelt name fails silently.
  static dlgcontrol none;
  none = dlgcontrol{};
  return none;
}

std::string customdialog::attab(int position) const {
  for (const auto& x : controls_)
    if (x.tab == position) return x.name;
  return "";
}

// Moves one control to a position and shifts those in between by one, so that each position stays
// taken exactly once. Moving cmdOkay from 5 to 2 pushes Text3, Text4 and Text5 from 2, 3 and 4 to
// 3, 4 and 5.
void customdialog::settabindex(const std::string& name, int position) {
  dlgcontrol& me = c(name);
  const int old = me.tab;
  if (position == old) return;
  for (auto& x : controls_) {
    if (x.name == name) continue;
    if (position < old && x.tab >= position && x.tab < old) ++x.tab;
    if (position > old && x.tab > old && x.tab <= position) --x.tab;
  }
  me.tab = position;
}

void customdialog::hide(const std::vector<std::string>& names) {
  // Nothing here makes a hidden control visible again, apart from Command1 for function 5, so each
  // function should be laid out on a fresh dialog object.
  for (const auto& n : names) c(n).visible = false;
}

void customdialog::taborder(const std::vector<std::string>& names) {
  // Going upward from 0 keeps the names already placed where they are: each later name comes from
  // a higher position and shifts only controls at i or above. Controls not named end up behind the
  // list.
  for (std::size_t i = 0; i < names.size(); ++i) settabindex(names[i], static_cast<int>(i));
}

void customdialog::settextselected(const std::string& name, const std::string& text) {
  dlgcontrol& x = c(name);
  x.text = text;
  x.selstart = 0;
  x.sellength = static_cast<int>(text.size());
}

void customdialog::layout(std::int16_t functionnumber) {
  function_ = functionnumber;
  // Only function 5 browses for a folder, so the button is hidden before the switch and shown
  // again in that case.
  c("Command1").visible = false;
  switch (functionnumber) {
    case 1: configureforinsertfile(); break;
    case 2: configurefordeletelines(); break;
    case 3: configureformultdivide(); break;
    case 4: configureformarkprefix(); break;
    case 5:
      c("Command1").visible = true;
      configureforcopytofromfloppy();
      break;
    case 7: configureforSorT(); break;
    case 10: configurefordetailingselectivetakeoff(); break;
    default: break;
  }
  double bottom = 0;
  bool any = false;
  for (const auto& x : controls_)
    if (x.visible) {
      // The form ends 720 below its lowest visible control. For function 2 that is Text2 with its
      // label, giving 2880 + 495 + 720 = 4095.
      bottom = std::max(bottom, x.top + x.height + 720);
      any = true;
    }
  height = any ? bottom : 0;
  width = 5310;
  // Placed near the lower right corner of the bar list form, its right edge 72 short of that
  // form's width. If the form is not loaded, left and top stay as they were.
  if (core::isformloaded("CADfrmbarlst")) {
    left = dg.form.width - width - 72;
    top = dg.form.height - height - 1080;
  }
  // The focus starts on the first visible control that can take it.
  focused_.clear();
  // focused_ was emptied just above, so this first setfocus runs no check on a box being left. It
  // does run gotfocus, which for function 10 fills in the job number at once.
  for (int p = 0; p < static_cast<int>(controls_.size()); ++p) {
    const std::string n = attab(p);
    const dlgcontrol& x = c(n);
    if (x.visible && x.kind != "label") {
      setfocus(n);
      break;
    }
  }
}

void customdialog::main(std::int16_t functionnumber) {
  layout(functionnumber);
  menuhooks.showcustomdialog(*this);
  // Set however the window went away, so a caller finds the dialog closed even when neither button
  // was pressed.
  closed = true;
}

void customdialog::configurefordeletelines() {
  caption = "Delete a Group of Lines";
  hide({"Label3", "Label4", "Label5", "Label6", "Label7", "Text3", "Text4", "Text5", "Option1", "Option2", "Check1"});
  c("Label1").text = "Enter STARTING Line # of the Group of Lines to Delete";
  c("Text1").text = "";
  c("Label2").text = "Enter ENDING   Line # of the Group of Lines to Delete";
  c("Text2").text = "";
  taborder({"Text1", "Text2", "cmdOkay", "cmdCancel"});
}

void customdialog::configureformultdivide() {
  caption = "Multiply/Divide a Group of Lines By Factor";
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "MULTIPLY lines by a factor";
  c("Label7").text = "DIVIDE lines by a divisor";
  // Option1 stands for multiply. cmdOkay_Click passes its state as the mult argument, so these two
  // labels and that call must stay in step.
  select("Option1");
  hide({"Check1", "Label4", "Label5", "Text4", "Text5"});
  c("Label1").text = "Enter STARTING Line # of the Group of Lines";
  c("Label2").text = "Enter ENDING   Line # of the Group of Lines";
  c("Label3").text = "Enter integral whole number by which to multiply/divide";
  c("Text1").text = c("Text2").text = c("Text3").text = "";
  taborder({"Text1", "Text2", "Text3", "cmdOkay", "cmdCancel"});
}

void customdialog::configureformarkprefix() {
  caption = "Add/Remove a Mark Prefix from Lines";
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "Add (in the front) a Mark Prefix";
  c("Label7").text = "Remove (from in front) a Mark Prefix";
  select("Option1");
  // Check1 chooses where the letter goes: ticked, it is added or removed right after the size
  // digits instead of at the front.
  c("Check1").text = "Add/Remove Letter to the RIGHT of Size";
  c("Check1").value = false;
  hide({"Label4", "Label5", "Text4", "Text5"});
  c("Label1").text = "Enter STARTING Line # of the Group of Lines";
  c("Label2").text = "Enter ENDING   Line # of the Group of Lines";
  c("Label3").text = "Enter the mark prefix to add/remove, example: A";
  c("Text1").text = c("Text2").text = c("Text3").text = "";
  taborder({"Text1", "Text2", "Text3", "cmdOkay", "cmdCancel"});
}

void customdialog::configureforSorT() {
  caption = ftorelfieldtext("Add/Remove F field for Selective Takeoff (1, 2, etc.)");
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "Add digits to F (fabrication) field";
  c("Label7").text = "Remove digits from Fabrication field";
  select("Option1");
  hide({"Check1", "Label4", "Label5", "Text4", "Text5"});
  c("Label1").text = "Enter STARTING Line # of the Group of Lines";
  c("Label2").text = "Enter ENDING   Line # of the Group of Lines";
  c("Label3").text = "Enter the characters to add/remove, example: 12";
  c("Text1").text = c("Text2").text = "";
  // The box holds one selected blank, so the first key typed replaces it.
  settextselected("Text3", " ");
  taborder({"Text1", "Text2", "Text3", "cmdOkay", "cmdCancel"});
}

void customdialog::configureforinsertfile() {
  caption = "Copy a file at Line . . .";
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "Do not erase lines from pre-existing file after they are copied";
  c("Label7").text = "ERASE lines from pre-existing file after they are copied - CAREFUL!!";
  select("Option1");
  c("Check1").text = ftorelfieldtext("Erase all F fields entries from the New copied lines") + crlf +
                     ftorelfieldtext("For example, 'T' , 'S' , and ALL other F field entries will be Erased");
  c("Check1").value = false;
  hide({"Label5", "Text5"});
  c("Label1").text = "Other (pre-existing) file from which to copy ex. 1234-001";
  // With a job number of 1234 the box starts as "1234-" with the caret at the end, ready for the
  // rest of the name. Without a job it starts empty, not with a lone dash.
  const std::string job = jobnumber();
  dlgcontrol& t1 = c("Text1");
  t1.text = job.empty() ? "" : job + "-";
  t1.selstart = static_cast<int>(t1.text.size());
  t1.sellength = 0;
  c("Label2").text = "LINE # in current file where you want these (new) lines";
  settextselected("Text2", "1");
  c("Label3").text = "START LINE # to copy from the other (pre-existing) file";
  settextselected("Text3", "1");
  c("Label4").text = "ENDING LINE # to copy from the other (pre-existing) file";
  settextselected("Text4", "9999");
  taborder({"Text1", "Text2", "Text3", "Text4", "cmdOkay", "cmdCancel"});
}

void customdialog::configureforcopytofromfloppy() {
  caption = "Copy File To/From USB Flash Drive/Path";
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "Copy from computer disk file to USB Flash Drive/Path";
  c("Label7").text = "Copy from USB Flash Drive/Path to computer disk file - CAREFUL!";
  select("Option1");
  c("Check1").text = "Also Copy: Dwg + TrilkCAD files";
  c("Check1").value = true;
  c("Command1").text = "Browse Path";
  hide({"Label2", "Label3", "Label4", "Label5", "Text2", "Text3", "Text4", "Text5"});
  c("Label1").text = "Enter the USB Flash Drive letter, example: F";
  std::string remembered;
  settings::lastcptfget(remembered);
  remembered = core::trimvariant(remembered);
  // Offers the last drive or path used, or F when none is remembered. It is selected as a whole,
  // so typing replaces it.
  settextselected("Text1", remembered.empty() ? "F" : remembered);
  taborder({"Text1", "cmdOkay", "cmdCancel"});
}

void customdialog::configurefordetailingselectivetakeoff() {
  caption = "Detailing Selective Takeoff";
  c("Option1").text = c("Option2").text = "";
  c("Label6").text = "ERASE Barlist/Detlist and Replace with Detailing Lines";
  c("Label7").text = "APPEND Detailing Lines to the end of existing lines in the Barlist/Detlist";
  // The preselected option comes from the setup preference, and the choice matters: Option1 erases
  // the existing lines and Option2 appends to them.
  select(istakeoffappend() ? "Option2" : "Option1");
  c("Check1").text = "Automatically create ALL Barlists (DAT) per the REL values";
  c("Check1").value = false;
  hide({"Label4", "Label5", "Text4", "Text5"});
  c("Label1").text = "Enter Barlist File name to Copy To example 1234-01";
  c("Text1").text = "";
  c("Label2").text = "-OR- Detailing File (usually leave this box empty)";
  c("Text2").text = "";
  c("Label3").text = ftorelfieldtext("F field selection number (examples 1 or 1A or 2 etc.)");
  c("Text3").text = "";
  taborder({"Text1", "Text2", "Text3", "cmdOkay", "cmdCancel"});
}

void customdialog::select(const std::string& option) {
  // Both are set from the one name, so selecting an option always clears the other.
  c("Option1").value = option == "Option1";
  c("Option2").value = option == "Option2";
}

void customdialog::settext(const std::string& name, const std::string& text) {
  dlgcontrol& x = c(name);
  x.text = text;
  // The caret goes to the end with nothing selected, so typing adds to the text, unlike
  // settextselected, where typing replaces it.
  x.selstart = static_cast<int>(text.size());
  x.sellength = 0;
}

void customdialog::setfocus(const std::string& name) {
  if (name == focused_) return;
  const std::string old = focused_;
  // The new focus is recorded before the old box is checked, because lostfocus may set focused_
  // back to the refused box. gotfocus is then skipped, and callers learn of the refusal by looking
  // at focused_.
  focused_ = name;
  if (!old.empty() && !lostfocus(old)) return;
  gotfocus(name);
}

void customdialog::gotfocus(const std::string& name) {
  if (function_ != 10 || name != "Text1") return;
  // The job number is offered only while the detailing file box is blank, so a user who has filled
  // in Text2 is not given a barlist name as well.
  if (!core::isblanktext(c("Text2").text)) return;
  dlgcontrol& t1 = c("Text1");
  if (core::isblanktext(t1.text)) t1.text = jobnumber() + "-";
  t1.selstart = static_cast<int>(t1.text.size());
  t1.sellength = 0;
}

bool customdialog::lostfocus(const std::string& name) {
  if (function_ != 10) return true;
  if (name == "Text1") {
    dlgcontrol& t1 = c("Text1");
    t1.text = core::ucase(t1.text);
    // Leaving Text1 with a name in it empties Text2, so a barlist name entered afterwards replaces
    // the detailing file.
    if (!core::isblanktext(t1.text)) c("Text2").text = "";
    return true;
  }
  if (name == "Text3") {
    // The check uses a trimmed, upper-cased copy and leaves the box as typed. "1a" and "1-2" pass,
    // "1,2" is refused, and an empty entry passes because there is no character to test.
    const std::string entry = core::ucase(core::trimvariant(c("Text3").text));
    for (char ch : entry) {
      const bool ok = core::sametextignorecase(std::string(1, ch), "-") || (ch >= '0' && ch <= '9') ||
                      (ch >= 'A' && ch <= 'Z');
      if (!ok) {
        platform::msgbox(entry + " is not a valid entry! Please try again.", platform::okonly + platform::exclamation,
                         "Invalid Entry");
        // Takes back the focus that setfocus had already handed on. Without this, cmdOkay_Click
        // would see itself focused and carry on with the refused code.
        focused_ = "Text3";
        return false;
      }
    }
  }
  return true;
}

void customdialog::enterkey() {
  const int last = static_cast<int>(controls_.size()) - 1;
  const int mine = c(focused_).tab;
  // Enter goes to the next tab position, and from the last one back to 0. It does not search
  // further: if that neighbour is a label, an option or hidden, the focus stays. In function 2,
  // Enter on cmdCancel meets the hidden Text3 and does nothing.
  const int target = mine == last ? 0 : mine + 1;
  const std::string name = attab(target);
  if (name.empty()) return;
  if (core::leftbounded(name, 5) == "Label" || core::leftbounded(name, 3) == "Opt") return;
  if (!c(name).visible) return;
  setfocus(name);
}

bool customdialog::linerange(std::int16_t& start, std::int16_t& end) {
  const bool ok = readlinenumber(c("Text1").text, start) && readlinenumber(c("Text2").text, end);
  // A single line such as 5 to 5 is a valid group, while an empty box reads as 0 and is refused.
  // An end past the last line passes here, since the group operations clamp the range themselves.
  if (ok && start >= 1 && end >= start) return true;
  platform::msgbox("Invalid Line Numbers", platform::okonly, "");
  return false;
}

void customdialog::cmdOkay_Click() {
  // The click takes the focus first, so a refused code keeps the dialog open on its box.
  setfocus("cmdOkay");
  if (focused_ != "cmdOkay") return;
  std::int16_t start = 0, end = 0;
  // Within the cases, return keeps the dialog open for another try, while break falls through to
  // closed = true. Bad line numbers return; a factor out of range or a refused file name shows its
  // message and then closes the dialog.
  switch (function_) {
    case 2:
      if (!linerange(start, end)) return;
      deletearraylinesask(start, end);
      break;
    case 3: {
      if (!linerange(start, end)) return;
      // The factor is rounded before the range test, so 2.5 becomes 2. The test has to come before
      // the cast, because the value must fit 16 bits.
      const double f = core::roundhalfeven(core::val(c("Text3").text));
      if (f < -32768 || f > 32767) {
        platform::msgbox("Invalid Factor. Must Cancel.", platform::okonly + platform::exclamation, "");
        break;
      }
      multiplydividelinesask(start, end, static_cast<std::int16_t>(f), c("Option1").value != 0);
      break;
    }
    case 4: {
      if (!linerange(start, end)) return;
      // markprefixask writes the cleaned prefix back through its reference. A local copy takes
      // that, and the text box keeps what was typed.
      std::string prefix = c("Text3").text;
      flag add = c("Option1").value ? -1 : 0;
      markprefixask(start, end, prefix, add, c("Check1").value != 0);
      break;
    }
    case 7: {
      if (!linerange(start, end)) return;
      std::string code = c("Text3").text;
      flag add = c("Option1").value ? -1 : 0;
      SorTask(start, end, code, add);
      break;
    }
    case 1: {
      // A blank file name means there is nothing to copy, so the dialog closes without a message.
      if (core::isblanktext(c("Text1").text)) break;
      if (!safename(c("Text1").text)) break;
      std::int16_t at = 0, first = 0, last = 0;
      if (!readlinenumber(c("Text2").text, at) || !readlinenumber(c("Text3").text, first) ||
          !readlinenumber(c("Text4").text, last))
        break;
      insertfileatlinex(c("Text1").text, at, first, last, c("Option2").value ? -1 : 0, c("Check1").value ? -1 : 0);
      break;
    }
    case 5: {
      std::string entry = core::trimvariant(c("Text1").text);
      // Only an entry with text is remembered, so an empty box does not wipe out the last path.
      // The copy routine receives the entry either way.
      if (!core::isblanktext(entry)) settings::lastcptfput(entry);
      copytofromfloppyask(entry, c("Option1").value ? -1 : 0, c("Check1").value ? -1 : 0);
      break;
    }
    case 10: {
      const std::string bar = c("Text1").text, det = c("Text2").text;
      // Each box may be left blank, so only a name that was entered is checked. The takeoff
      // receives both texts as they stand.
      if (!core::isblanktext(bar) && !safename(bar)) break;
      if (!core::isblanktext(det) && !safename(det)) break;
      detailingselectivetakeoff(bar, det, c("Text3").text, c("Option1").value ? -1 : 0, c("Check1").value ? -1 : 0);
      break;
    }
    default: break;
  }
  closed = true;
}

// Closes without moving the focus here, so this handler does not itself trigger the check of the
// takeoff code in Text3.
void customdialog::cmdCancel_Click() { closed = true; }

void customdialog::Command1_Click() {
  if (function_ != 5) return;
  std::string start;
  settings::lastcptfget(start);
  // Browsing starts from the remembered path, not from what is in Text1, and from A when none is
  // remembered.
  if (core::trimvariant(start).empty()) start = "A";
  start = core::ucase(core::trimvariant(start));
  const std::string title = c("Option1").value ? "Copy File TO USB Flash Drive or Path: Browse for FOLDER"
                                               : "Copy File FROM USB Flash Drive or Path: Browse for FOLDER";
  browseglobals& b = browse;
  b.browsetitle = title;
  b.browsepattern = "*.D?T";
  // The first two characters are the drive and the rest is the folder: "F:\JOBS" gives "F:" and
  // "\JOBS", while a plain "F" gives an empty folder.
  b.browsedrive = core::left(start, 2);
  b.browsefolder = start.size() > 2 ? start.substr(2) : "";
  showwinseek();
  std::string entry = start;
  // The browser's answer counts only if that directory exists. Otherwise the starting path, in
  // upper case, is what gets remembered and put in Text1.
  if (core::directoryexists(b.browseresult2)) entry = core::trimvariant(b.browseresult2);
  if (!core::isblanktext(entry)) {
    settings::lastcptfput(entry);
    settext("Text1", core::trimvariant(entry));
  }
}

}  // namespace detailing

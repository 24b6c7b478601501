/*
 * Carries out the buttons of the misc and setup menus and prepares the barlist printouts, the ASA
 * file and the running weight display. A click arrives as a control name, is matched in a chain of
 * comparisons, and runs code here, a customdialog, or an entry of the replaceable table menuhooks.
 * Menu state is kept in mst, the current job and release in store::stg, and the grid's lines in
 * dg.linearray, where real lines start at index 1. The printouts that need altered lines or
 * settings change those shared globals, call the hook, and put the old values back before they
 * finish.
 */
#include "detailing/menus/menus.h"


#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/bulk.h"
#include "detailing/menus/bulksort.h"
#include "detailing/menus/customdialog.h"
#include "detailing/menus/winseek.h"
#include "detailing/releases.h"
#include "detailing/releasetools.h"
#include "detailing/screenhooks.h"
#include "functions/engine/sort.h"
#include "lines/releaseweight.h"
#include "lines/state.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/permissions.h"
#include "units/quantities.h"

namespace detailing {

// The one shared table for windows, CAD calls and printing. The code below calls its entries
// without testing them first, so a replacement has to leave every entry it may reach callable.
menuhookset menuhooks;

namespace {

const std::string crlf = "\r\n";
const char* const nodrawing = "No drawing is open";

void nodrawingmessage(const std::string& title) {
  platform::msgbox(nodrawing, platform::okonly + platform::exclamation, title);
}

// Callers bracket a CAD call with true and then false. The second call has to come before any test
// of the CAD result, or a failed call would leave the menu hidden.
void hidemenu(bool hidden) {
  mst.miscmenuhidden = hidden;
  // Only a menu on the screen has a window to hide.
  if (mst.miscmenuopen) menuhooks.hidemiscmenu(hidden);
}

void hidescreen(bool hidden) {
  actionhooks.hidescreen(hidden);
}

}  // namespace

// Clears everything in mst, including the remembered ASA location code and the time of the last
// weight refresh. To restart the refresh interval afterwards, installmenus has to run again.
void resetmenustate() { mst = menustate{}; }

void resetmenuhooks() { menuhooks = menuhookset{}; }


// Also starts the weight refresh clock at the present time, so the first automatic refresh is due
// one full interval after this call.
void installmenus() {
  installwinseek();
  mst.lastweightrefresh = menuhooks.monotonicseconds();
}

// --- heading texts ---

printheadings gatherprintheadings(bool withnotes) {
  printheadings h;
  const auto& job = store::stg.curjob;
  const auto& rel = store::stg.currelease;
  h.jobnumber = core::trimvariant(job.jobnumber);
  h.releasenumber = core::trimvariant(rel.releasenumber);
  h.customer = core::trimvariant(job.customer);
  h.jobname = core::trimvariant(job.jobname);
  h.materialusage = core::trimvariant(rel.materialusage);
  h.dwgno = core::trimvariant(rel.dwgno);
  h.matcode = core::trimvariant(rel.matcode);
  h.grade = core::trimvariant(rel.grade);
  if (withnotes) {
    // Eleven entries let the note numbers 1 to 10 serve directly as indexes; entry 0 stays empty.
    // When withnotes is false nothing is filled in here, so a reader of the headings must not
    // index the notes unchecked.
    h.notes.assign(11, "");
    // With parmsline250 set, each note is padded with 15 blanks and then cut to 15 characters:
    // "AB" becomes AB and 13 blanks, and a longer note loses its tail. Otherwise the notes are
    // only trimmed and vary in length.
    for (std::size_t i = 1; i <= 10; ++i)
      h.notes[i] = settings::gs.parmsline250 ? core::left(rel.note[i] + std::string(15, ' '), 15)
                                             : core::trimvariant(rel.note[i]);
  }
  return h;
}

// --- misc menu ---

const std::vector<std::pair<std::string, std::string>>& miscmenubuttons() {
  // The first text of each pair is the key that miscmenuclick compares, so a renamed control must
  // be changed in both places. Captions that contain "F col" are rewritten by miscmenuactivate,
  // which finds them by exactly that wording.
  static const std::vector<std::pair<std::string, std::string>> b = {
      {"cmdViewotalschart", "Totals Chart"},
      {"cmdPrintplacementlist", "Print Placement List"},
      {"cmdPrintbarlist", "Print Barlist (8.5 x 11)"},
      {"cmdDeletelines", "Delete a Group of Lines"},
      {"cmdInsertfile", "Copy Barlist/Detlist File"},
      {"cmdErrorandadjustmentscan", "Scan for Errors/Adjustments"},
      {"cmdMassageallbentlines", "Recompute All Tag Lengths"},
      {"cmdCopytofromfloppy", "Copy File To/From Floppy/Path"},
      {"cmdMultordivide", "Multiply/Divide Lines by Factor"},
      {"cmdApplystripmarkprefix", "Apply/Strip a Mark Prefix"},
      {"cmdApplyremoveSorT", "Set F col for Selective Takeoff "},
      {"cmdSetfcolfromcadscreen", "Set F col by Select on Dwg Scr"},
      {"cmdDetailingselectivetakeoff", "Detailing Selective Takeoff"},
      {"cmdReverttobackup", "Revert to Backup File"},
      {"cmdCountentities", "Count Entities"},
      {"cmdSelectonscreenshowcallslinesandfvals", "Dwg Sel. Show Call#, Line#, F#"},
      {"cmdPlottopaperhelp", "Plot-to-Paper Scale Calculator"},
      {"cmdMiscmenuexit", "Exit"},
  };
  return b;
}

void miscmenuload() {
  const std::string side = menuhooks.taskbarside();
  // The side of the taskbar shifts the menu away from it. A taskbar at the top moves the top from
  // 240 to 0.4 * 1440 + 240 = 816; one at the right moves the left edge from screenwidth - 3519 to
  // screenwidth - 4527. Any other side leaves both offsets at 0.
  const double topoffset = core::sametextignorecase(side, "T") ? 0.4 : 0;
  const double rightoffset = core::sametextignorecase(side, "R") ? 0.7 : 0;
  mst.miscmenurect.width = 3375;
  mst.miscmenurect.height = 10410;
  mst.miscmenurect.top = topoffset * 1440 + 240;
  mst.miscmenurect.left = dg.screenwidth - mst.miscmenurect.width - (rightoffset + 0.1) * 1440;
  // Captions are rebuilt from the table on each load, which drops the REL wording of an earlier
  // showing. That is why miscmenuactivate has to run after this function.
  mst.miscmenucaptions.clear();
  for (const auto& [name, caption] : miscmenubuttons()) mst.miscmenucaptions[name] = caption;
}

// In REL field mode "Set F col for Selective Takeoff " turns into "Set REL for Selective Takeoff
// ". A second run changes nothing more, because "F col" is no longer found.
void miscmenuactivate() {
  if (!settings::gs.isrelfieldmode) return;
  auto& c = mst.miscmenucaptions;
  c["cmdSelectonscreenshowcallslinesandfvals"] = "Dwg Sel Show Call# Line# Rel";
  c["cmdSetfcolfromcadscreen"] = core::replaceall(c["cmdSetfcolfromcadscreen"], "F col", "REL");
  c["cmdApplyremoveSorT"] = core::replaceall(c["cmdApplyremoveSorT"], "F col", "REL");
}

void showmiscmenu() {
  miscmenuload();
  miscmenuactivate();
  // hidemenu reaches the window only while this flag is set. The hook must therefore not return
  // before the menu has closed; if it did, CAD selections would run with the menu still in the
  // way.
  mst.miscmenuopen = true;
  menuhooks.showmiscmenu();
  mst.miscmenuopen = false;
}

void Errorandadjustmentscansub() {
  platform::ui().hourglass(true);
  flag cancel = 0;
  errorandadjustmentscan(cancel);
  // The wait cursor is taken off before the closing message, so the user does not have to answer a
  // box under an hourglass. The cancel flag filled by the scan only chooses between the two texts.
  platform::ui().hourglass(false);
  platform::msgbox(cancel ? "Error Scan Canceled" : "All Lines Have been Scanned", platform::okonly,
                   "Error and Adjustment Scan");
}

// The viewer receives a path and not a text, so the chart must already be in the temp file.
// miscmenuclick calls this only after charttofile has reported success.
void showchart() { menuhooks.showtextviewer(settings::gs.tempfilepath, "Totals Chart", 84, 0, true); }

void massageallbentlinesreport() {
  // massageallbentlines fills both counts by reference. The third figure is their difference: 40
  // bent lines, 6 of them with entered lengths, are reported as 34 recomputed.
  std::int16_t bent = 0, entered = 0;
  massageallbentlines(bent, entered);
  platform::msgbox("Total Bent Lines =" + core::numstr(bent) + crlf + crlf +
                       "Bent Lines with Entered Tag or Cut Length(s) =" + core::numstr(entered) + crlf + crlf +
                       "Bent Lines Recomputed =" + core::numstr(bent - entered) + crlf,
                   platform::okonly, "Recomputed Tag and Cut Lengths");
}

void countentities() {
  const std::string title = "Count and Categorize Entities";
  const std::vector<std::string> prompt = {
      "This will " + title + " for a selection set you'll choose on the CAD screen.",
      "",
      "Also, if you wish, you can match and count either",
      "a Text string or a Block Name",
      "",
      "To match and count a particular Block Name, enter",
      "the word BLOCK followed by the name.",
      "For example, to count widget blocks,",
      "enter the following: BLOCK WIDGET",
      "",
      "To match and count a particular string,",
      "just enter the string. For example, enter: F1",
      "Only exact matches will count,",
      "which means that F1 and F12 will not match.",
      "",
      "If you enter F1*, then if F1 appears anyplace ",
      "as a substring,  it will match.",
      "For example, enter F1*, then F1 and F12 will match.",
      "",
      "Note: String/Block Matching is not case sensitive.",
      "f1 will match F1 and widget will match WIDGET",
      "",
      "",
      "(Optional) Enter String or Block Name to Match Below:"};
  std::string text;
  for (std::size_t i = 0; i < prompt.size(); ++i) text += (i ? crlf : "") + prompt[i];
  // Asked once, before the loop, so a repeated selection uses the same match text. An empty answer
  // is valid, since matching is optional.
  const std::string match = platform::inputbox(text, title, "");
  std::string report;
  // Each pass hides the menu and the screen, lets the user select, and shows both again in reverse
  // order before looking at the result. A false result ends the function with the no-drawing
  // message, while a count of 0 offers another try. Answering No to that offer also leaves the
  // loop, so the report of the last pass is still shown.
  for (;;) {
    hidemenu(true);
    hidescreen(true);
    std::int32_t count = 0;
    report.clear();
    const bool ok = menuhooks.cadcountentities(match, report, count);
    hidescreen(false);
    hidemenu(false);
    if (!ok) {
      nodrawingmessage(title);
      return;
    }
    if (count != 0) break;
    core::playerrorsound();
    if (platform::msgbox("No Objects Selected. Try again?", platform::yesno, title) != platform::resyes) break;
  }
  platform::msgbox(report, platform::okonly, title);
}

// Returns true when the menu has to close. cmdMiscmenuexit has no branch of its own: like an
// unknown name it matches nothing and goes straight to the closing steps at the end.
bool miscmenuclick(const std::string& control) {
  // Each call builds a new dialog, so nothing typed for one function carries over to the next. The
  // number selects the layout, and main returns only after the dialog has closed, so the closing
  // steps below wait for it.
  auto dialog = [](std::int16_t n) {
    customdialog d;
    d.main(n);
  };
  if (control == "cmdViewotalschart") {
    if (charttofile()) showchart();
  } else if (control == "cmdPrintplacementlist") {
    wrapdarlstsu(0);
    core::waitseconds(0.1f);
  } else if (control == "cmdPrintbarlist") {
    wrapalaserfrokudra();
    asafilecreation();
    // Leaves before the closing steps: the menu stays marked as open and the grid does not take
    // the focus. The ASA question comes even when the printout was given up at the sort, because
    // wrapalaserfrokudra reports no result.
    return false;
  } else if (control == "cmdDeletelines") {
    dialog(2);
  } else if (control == "cmdInsertfile") {
    dialog(1);
  } else if (control == "cmdErrorandadjustmentscan") {
    Errorandadjustmentscansub();
  } else if (control == "cmdMassageallbentlines") {
    massageallbentlinesreport();
  } else if (control == "cmdCopytofromfloppy") {
    dialog(5);
  } else if (control == "cmdMultordivide") {
    dialog(3);
  } else if (control == "cmdApplystripmarkprefix") {
    dialog(4);
  } else if (control == "cmdApplyremoveSorT") {
    dialog(7);
  } else if (control == "cmdSetfcolfromcadscreen") {
    hidemenu(true);
    const bool ok = menuhooks.zsetfcolfromcadscreen();
    hidemenu(false);
    // The title is the caption now on the button, so it follows the REL wording by itself.
    if (!ok) nodrawingmessage(mst.miscmenucaptions["cmdSetfcolfromcadscreen"]);
  } else if (control == "cmdDetailingselectivetakeoff") {
    dialog(10);
  } else if (control == "cmdReverttobackup") {
    reverttobackupfile();
  } else if (control == "cmdCountentities") {
    countentities();
  } else if (control == "cmdSelectonscreenshowcallslinesandfvals") {
    const std::string title =
        ftorelfieldtext("Show all call numbers, line numbers and F field values for a Cad Screen selection");
    // The user may go on with further selections until the answer is anything but Yes. The menu is
    // shown again before each question and hidden anew for the next selection.
    for (;;) {
      hidemenu(true);
      const bool ok = menuhooks.Dwgselshowcallnoslinenosfnos();
      hidemenu(false);
      if (!ok) {
        nodrawingmessage(title);
        break;
      }
      if (platform::msgbox("Pick another selection set?", platform::yesno, title) != platform::resyes) break;
    }
  } else if (control == "cmdPlottopaperhelp") {
    menuhooks.frmZZScalecalculator();
  }
  // Every other button closes the menu; the grid takes the focus again.
  mst.miscmenuopen = false;
  gridtakesfocus();
  return true;
}

// --- setup menu ---

const std::vector<std::pair<std::string, std::string>>& setupmenubuttons() {
  // The names are the keys for setupmenuclick and setupmenubuttonenabled. cmdExit has no branch in
  // setupmenuclick, so a click passed there does nothing.
  static const std::vector<std::pair<std::string, std::string>> b = {
      {"cmdCADSetuppreferences", "TrilkCAD Setup Preferences"},
      {"cmdTRILK97Setup", "TRILK 97 Setup Preferences"},
      {"cmdMaterials", "Materials File"},
      {"cmdStocklap", "Stock and Lap File"},
      {"cmdBendtypesprint", "Bend Types"},
      {"cmdDimsVerticalorHorizontal", "Set Dimensions Vertical or Horizontal"},
      {"cmdMacros", "Estimating/Detailing Macro Formulas"},
      {"cmdSettextheight", "Set Text Height and Width Scale Factor"},
      {"cmdPrintscreen", "Print Screen"},
      {"cmdClearallfilelocks", "Clear All File Locks"},
      {"cmdExit", "Return"},
  };
  return b;
}

bool setupmenubuttonenabled(const std::string& control) {
  // A list the database mirror opened leaves the menu reachable for the lock cleanup alone: a
  // lock left by a copy that ended must never be a dead end.
  if (settings::gs.isviewonly || !listreadonlybymirror()) return true;
  return control == "cmdClearallfilelocks" || control == "cmdPrintscreen" || control == "cmdExit";
}

void setvertdimsonoffcaption() {
  // The caption names what a click will switch to, not the present state: with parmsline29 set,
  // meaning vertical dimensions, it offers horizontal ones.
  mst.setupdimscaption = settings::gs.parmsline29 ? "Click Here For Horizontal (Scrolling) Bend Dimensions"
                                                  : "Click Here for Vertical Bend Dimensions";
}

void cmdDimsVerticalorHorizontal_Click() {
  auto& gs = settings::gs;
  // Any nonzero value becomes 0, and 0 becomes -1, the value used for true in these flags.
  gs.parmsline29 = gs.parmsline29 ? 0 : -1;
  if (gs.parmslines.size() > 29) {
    // The Y or N sits at a fixed column counted from 1, hence the index one lower. A shorter line
    // is first filled with blanks up to that column, because the character could not be stored
    // beyond the end of the string.
    std::string& line = gs.parmslines[29];
    if (line.size() < settings::parmsvaluecolumn) line.resize(settings::parmsvaluecolumn, ' ');
    line[settings::parmsvaluecolumn - 1] = gs.parmsline29 ? 'Y' : 'N';
  }
  // The changed line has to be written before the file is read back, or the read would bring in
  // the old setting. The caption comes last so that it shows the setting as it stands after the
  // read.
  settings::writeparmsfile();
  settings::readparmsfile();
  setvertdimsonoffcaption();
}

void cmdPrintscreen_Click() {
  // The message box waits for the user, which leaves time to press the key before the hook takes
  // the picture from the clipboard.
  platform::msgbox("Pressing the 'Print Screen' key stores the screen contents onto the Clipboard." + crlf + crlf +
                       "(If upcoming print preview is empty, it is because you haven't pressed the 'Print Screen' "
                       "key.) " +
                       crlf + crlf + "This page will print to your 'System Default' Printer." + crlf + crlf,
                   platform::okonly, "Print Clipboard Screen Image to System Default Printer");
  menuhooks.printclipboardpicture();
}

void setupmenuclick(const std::string& control) {
  // The test is repeated here, so a click on a button that is disabled is dropped even if a form
  // passes it on.
  if (!setupmenubuttonenabled(control)) return;
  if (control == "cmdCADSetuppreferences") menuhooks.CADfrmGetparms();
  else if (control == "cmdTRILK97Setup") menuhooks.frmGetparms();
  else if (control == "cmdMaterials") materials::frmMaterial();
  else if (control == "cmdStocklap") menuhooks.frmStocklap();
  else if (control == "cmdBendtypesprint") menuhooks.frmZZprintbendtypes();
  else if (control == "cmdDimsVerticalorHorizontal") cmdDimsVerticalorHorizontal_Click();
  else if (control == "cmdMacros") menuhooks.frmGetmacros();
  else if (control == "cmdSettextheight") {
    if (!menuhooks.asktextheightwidth(0, 0)) nodrawingmessage("Set Text Height and Width Scale Factor");
  } else if (control == "cmdPrintscreen") cmdPrintscreen_Click();
  else if (control == "cmdClearallfilelocks") store::clearfilelocks();
}

void showsetupmenu() {
  setvertdimsonoffcaption();
  menuhooks.showsetupmenu();
}

// --- printout starts ---

void wrapalaserfrokudra() {
  const printheadings h = gatherprintheadings(true);
  // The release's own lines go back on every way out of here: the printout works on a
  // filtered, folded copy.
  struct restore {
    // A full copy made before any change. The destructor moves it back, which also covers the
    // early return after a cancelled sort and an exception. The loop that picks the lines reads
    // this copy, not dg.linearray.
    std::vector<store::barline> kept = dg.linearray;
    ~restore() { dg.linearray = std::move(kept); }
  } keep;
  // The question is put only when at least one line has an F or REL value. Otherwise the answer
  // stays empty and no line is left out on that account.
  const bool anyf = [&] {
    for (int i = 1; i <= dg.n(); ++i)
      if (!relorfempty(dg.linearray[static_cast<std::size_t>(i)])) return true;
    return false;
  }();
  std::string answer;
  if (anyf) {
    const std::string prompt = "You can print a Barlist for All lines or" + crlf + crlf +
                               ftorelfieldtext("just for those lines matching an F field value.") + crlf + crlf + crlf +
                               "If you want to print only particular lines, then" + crlf + crlf +
                               ftorelfieldtext("enter the F field value below:") + crlf;
    for (;;) {
      answer = core::ucase(core::trimvariant(platform::inputbox(prompt, "Barlist Printout", "")));
      // Accepts up to 2 characters, or up to 4 in REL field mode: "ABC" is asked again in F mode
      // but taken in REL mode. An empty answer passes too and means all lines.
      if (answer.size() < 3 || (settings::gs.isrelfieldmode && answer.size() < 5)) break;
      core::playerrorsound();
    }
  }
  // Starts with one blank element, since the lines are counted from 1 and index 0 must not hold a
  // real one.
  std::vector<store::barline> wanted(1);
  for (int i = 1; i < static_cast<int>(keep.kept.size()); ++i) {
    const store::barline& line = keep.kept[static_cast<std::size_t>(i)];
    if (!answer.empty() && !core::sametextignorecase(relorftext(line), answer)) continue;
    // Lines whose size is not known to the materials are left out of the printout. The lookup gets
    // a copy of the size text, so the kept line cannot be altered by it.
    std::string size = line.szgr;
    if (!materials::issizeknown(size)) continue;
    store::barline copy = line;
    // The total pieces of the line are folded into qty, rounded with halves to even, so 2.5 gives
    // 2 and 3.5 gives 4. req and times are then cleared because their share is already contained
    // in qty.
    copy.qty = static_cast<std::int32_t>(core::roundhalfeven(core::linetotalpieces(line)));
    copy.req = 0;
    copy.times = 0;
    wanted.push_back(copy);
  }
  dg.linearray = wanted;
  // Works on the global list, which now holds only the filtered copies. When the sort was
  // cancelled nothing is printed, and the destructor of keep restores the release's lines.
  Sortandaccumulatemaybe(dg.linearray);
  if (functions::sortcancelled) return;
  menuhooks.printbarlist(dg.linearray, h, -1, 0, store::stg.curjob, store::stg.currelease);
}

// Prints the lines as they stand in the grid, with headings that carry no notes. noask is passed
// on unchanged: the misc menu gives 0, the bending details give -1.
void wrapdarlstsu(flag noask) {
  const printheadings h = gatherprintheadings(false);
  menuhooks.printdetailinglist(dg.linearray, h, noask);
}

void cmdzBendingdetails_Click() {
  auto& gs = settings::gs;
  const flag a = gs.parmsline32a, c = gs.parmsline32c, d = gs.parmsline32d, b = gs.parmsline32b;
  const detaillistchoices kept = dlc;
  // Runs its function when the scope ends, so the saved settings also return if the printout
  // throws.
  struct restore {
    std::function<void()> fn;
    ~restore() { fn(); }
  } back{[&] {
    gs.parmsline32a = a;
    gs.parmsline32c = c;
    gs.parmsline32d = d;
    gs.parmsline32b = b;
    dlc = kept;
    // Must follow the restoring of dlc, which would otherwise bring back an earlier overlay
    // choice. The overlay is thus off after each printout.
    dlc.bendshapesoverlaid = 0;
  }};
  gs.parmsline32a = gs.parmsline32c = gs.parmsline32d = gs.parmsline32b = 0;
  dlc.islabellist = dlc.isvarystrbarslist = dlc.suppresspagenumbers = 0;
  dlc.isbendingdetails = -1;
  dlc.firstprintline = 1;
  dlc.lastprintline = static_cast<std::int16_t>(dg.n());
  // No is the default button, so pressing Enter prints without the overlay.
  dlc.bendshapesoverlaid =
      platform::msgbox("Print Bend Shapes with Bend Dimensions Overlaid", platform::yesno + platform::defaultbutton2,
                       "Bending Details Printout") == platform::resyes
          ? -1
          : 0;
  wrapdarlstsu(-1);
  // Restores now, so that the grid takes the focus with the usual settings in force. The empty
  // function put in afterwards keeps the destructor from restoring a second time.
  back.fn();
  back.fn = [] {};
  gridtakesfocus();
}

// --- the ASA file ---

namespace {

// The typed ASA file name as one plain name in the writer's folder: a clean base name and
// the location code as its extension. Anything with a folder, a drive or other characters is
// refused.
bool plainasaname(const std::string& name) {
  // The name is split at its first dot, and the extension may be missing or empty. "LA12" and
  // "LA12.B7" pass; "LA12.B.7" fails because the second dot falls into the extension. Only
  // capitals are accepted, so the caller must convert the name first.
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base != name.substr(0, dot)) return false;
  if (core::isreservedname(base)) return false;
  auto plain = [](const std::string& s) {
    for (char ch : s)
      if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_')) return false;
    return true;
  };
  return plain(base) && plain(ext);
}

}  // namespace

void asafilecreation() {
  const std::string title = "File Creation";
  if (platform::msgbox("Create asa barlist file", platform::yesno, title) != platform::resyes) return;
  // Every way out after the first question that does not produce a file goes through here. Only
  // declining that first question ends without a message.
  auto failed = [&] {
    core::playerrorsound();
    platform::msgbox("File NOT created", platform::okonly, "File Creation FAILED");
  };
  // Control code.
  const std::string remembered = core::trimvariant(settings::lastcontrolcodeget());
  std::string prompt;
  if (!remembered.empty())
    prompt = "Note: The most recently entered control code was: " + remembered + crlf + crlf;
  prompt += "Enter Control Code (2 or 3 or 4 characters): ";
  std::string code;
  for (;;) {
    const std::string typed = platform::inputbox(prompt, title, "");
    if (core::isblanktext(typed)) return failed();
    // Trimmed and put in capitals before the length test: " a1 " counts as the 2 characters "A1",
    // while "12345" sounds the error and is asked again. A blank entry does not ask again but ends
    // the creation.
    code = core::ucase(core::trimvariant(typed));
    if (code.size() >= 2 && code.size() <= 4) break;
    core::playerrorsound();
  }
  // Location code and file name.
  if (core::isblanktext(mst.asalocationcode)) mst.asalocationcode = ".XXX";
  std::string nameprompt = "asa file name: " + crlf + crlf + "First Mouse Click to the right, and then, " + crlf;
  if (mst.asalocationcode.find(".XXX") == std::string::npos) nameprompt += "if necessary, ";
  nameprompt += "replace " + mst.asalocationcode + " with the location code";
  // Code "A12" with no known location proposes "LA12.XXX". If the user makes that "LA12.B7", then
  // ".B7" is remembered, and a later code "C3" proposes "LC3.B7".
  const std::string proposal = "L" + code + mst.asalocationcode;
  std::string name;
  for (;;) {
    const std::string typed = platform::inputbox(nameprompt, title, proposal);
    if (core::isblanktext(typed)) return failed();
    name = core::ucase(core::trimvariant(typed));
    if (name.find(".XXX") == std::string::npos) break;
    core::playerrorsound();
  }
  // Has to come before the extension is remembered, so that a refused name cannot enter later
  // proposals. A name without a dot leaves the remembered location code as it was.
  if (!plainasaname(name)) return failed();
  if (const std::size_t dot = name.find('.'); dot != std::string::npos) mst.asalocationcode = name.substr(dot);
  const std::string job = platform::inputbox("Enter Job Number", title,
                                             core::ucase(core::trimvariant(store::stg.curjob.jobnumber)));
  if (core::isblanktext(job)) return failed();
  const std::string rel = platform::inputbox(
      "Enter Release Number", title,
      core::ucase(core::trimvariant(store::releasenumberfromname(store::stg.currelease.releasenumber))));
  if (core::isblanktext(rel)) return failed();
  if (platform::msgbox("Scan for errors/adjustments prior to creating asa barlist file?", platform::yesno, title) ==
      platform::resyes)
    Errorandadjustmentscansub();
  // The writer is given the path of the barlist file, not the lines held in the grid.
  const bool written = menuhooks.writeasabarlistfile(ag.menubarlistpath, name, job, rel, code, store::stg.curjob,
                                                      store::stg.currelease);
  if (!written) return failed();
  core::playdonesound();
  // The control code is remembered only once the file has been written, so after a failure the
  // prompt still names the earlier one. The location code, in contrast, was already kept when the
  // name was accepted.
  settings::lastcontrolcodeput(code);
  platform::msgbox("File Successfully Created: " + name + crlf + crlf + "Created from TRILK 97 File: " +
                       ag.menubarlistpath + crlf + crlf + "Embedded Job Number: " + job + crlf + crlf +
                       "Embedded Release Number: " + rel + crlf + crlf + "Embedded Control Code: " + code,
                   platform::okonly, title);
}

// --- weights ---

void warniflisttooheavymaybe() {
  // Once the user has ended the warnings, the weight check itself is skipped as well. The question
  // appears only for a list that is too heavy, and No is the default, so Enter keeps the warnings
  // on.
  if (dg.truckwarningsoff) return;
  flag cancelled = 0, heavy = 0;
  lines::checktruckweight(dg.linearray, cancelled, heavy, 0);
  if (!heavy) return;
  if (platform::msgbox("For the duration of this TrilkCAD session (until you exit TrilkCAD):" + crlf + crlf +
                           "Do you want to end the warnings about exceeding the truck weight?",
                       platform::yesno + platform::defaultbutton2,
                       "Truck weight warning - Quit showing?") == platform::resyes)
    dg.truckwarningsoff = -1;
}

void cmdTotalweight_Click() {
  std::string result;
  lines::releaseweightreport(0, dg.linearray, result, store::filenamewithoutdat(dg.curbarlistpath));
  warniflisttooheavymaybe();
  gridtakesfocus();
}

void runningtotalrefresh() {
  std::string result;
  lines::releaseweightreport(-1, dg.linearray, result, "");
  // The text is held in two places, the editing state and the caption of the grid's control, and
  // both have to change together.
  eds.totalweighttext = result;
  dg.controls["txtTotalweight"].caption = result;
  warniflisttooheavymaybe();
  mst.lastweightrefresh = menuhooks.monotonicseconds();
}

void cmTotwtrefresh_Click() {
  runningtotalrefresh();
  gridtakesfocus();
}

void weightrefreshmaybe(double minutes) {
  // Zero, a negative number and a value that is not a number all turn the automatic refresh off;
  // the negated comparison covers the last case.
  if (!(minutes > 0)) return;
  const double now = menuhooks.monotonicseconds();
  // The interval must be exceeded, not just reached: with 5 minutes nothing happens at 300
  // seconds, only after them.
  if (now - mst.lastweightrefresh <= minutes * 60) return;
  core::beepunlesssoundsoff();
  runningtotalrefresh();
  // Replaces the later time that runningtotalrefresh has just stored. After an automatic refresh
  // the interval counts from the moment it was found due, whereas after cmTotwtrefresh_Click it
  // counts from the end of the refresh.
  mst.lastweightrefresh = now;
}

}  // namespace detailing

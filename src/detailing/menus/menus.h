#pragma once
// The detailing screen's whole-release tools behind its "Menu", "Setup Menu", "Total Wt", "Wt"
// and "Bent" buttons, without widgets: the misc menu and the setup menu as plain handlers, the
// printout starts, the ASA file dialogue, the running weight total with the truck warning.
// The services of higher libraries (printouts, the drawing, other screens, the forms) are
// checked seams filled at start-up; the group operations and the sort question are called
// directly.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/files.h"
#include "detailing/gridstate.h"
#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

class customdialog;

// The detailing list printout's choices, kept here so the "Bent" button can set and restore
// them; the detailing list printout reads and sets the same globals.
struct detaillistchoices {
  flag isbendingdetails = 0, islabellist = 0, isvarystrbarslist = 0, suppresspagenumbers = 0;
  std::int16_t firstprintline = 0, lastprintline = 0;
  flag bendshapesoverlaid = 0;
};
inline detaillistchoices dlc;

// The heading texts the printouts print, each trimmed.
struct printheadings {
  std::string jobnumber, releasenumber, customer, jobname, materialusage, dwgno, matcode, grade;
  std::vector<std::string> notes;  // 1..10 (element 0 unused), bar list only
};
printheadings gatherprintheadings(bool withnotes);

struct menustate {
  // The location code of the last ASA file of the run (".ABC"), blank at start.
  std::string asalocationcode;
  // The weight refresh clock reading (seconds) of the last running-total refresh.
  double lastweightrefresh = 0;
  // The misc menu is on the screen (false once a closing button ran).
  bool miscmenuopen = false;
  bool miscmenuhidden = false;
  twipsrect miscmenurect{0, 0, 3375, 10410};
  std::map<std::string, std::string> miscmenucaptions;  // by control name
  std::string setupdimscaption;
};
inline menustate mst;
void resetmenustate();

struct menuhookset {
  // --- printouts ---
  // The bar list printout: the lines, the headings, the ten notes, the two flags (True, False),
  // the job and the release. False when it could not run.
  // The printouts, the ASA writer, the clipboard print and the screens below are filled by the
  // printing, links and ui libraries.
  platform::seam<bool(std::vector<store::barline>& lines, const printheadings& h, flag a, flag b,
                      const store::jobrecord& job, const store::releaserecord& rel)>
      printbarlist{"detailing::menuhooks.printbarlist"};
  // The detailing list printout of the lines; noask prints at once by the current choices.
  platform::seam<void(std::vector<store::barline>& lines, const printheadings& h, flag noask)> printdetailinglist{
      "detailing::menuhooks.printdetailinglist"};
  // The ASA writer: bar list path, file name, job, release, control code; true once written.
  platform::seam<bool(const std::string& path, const std::string& name, const std::string& job,
                      const std::string& release, const std::string& controlcode,
                      const store::jobrecord& jobrec, const store::releaserecord& rel)>
      writeasabarlistfile{"detailing::menuhooks.writeasabarlistfile"};
  // A file in the large text viewer: path, caption, width, second column, Print Screen button.
  platform::seam<void(const std::string& path, const std::string& title, std::int16_t width, std::int16_t option,
                      bool printscreen)>
      showtextviewer{"detailing::menuhooks.showtextviewer"};
  platform::seam<void()> printclipboardpicture{"detailing::menuhooks.printclipboardpicture"};
  // --- the drawing (false: no drawing is open); the drawing library fills them ---
  platform::seam<bool()> zsetfcolfromcadscreen{"detailing::menuhooks.zsetfcolfromcadscreen"};
  platform::seam<bool()> Dwgselshowcallnoslinenosfnos{"detailing::menuhooks.Dwgselshowcallnoslinenosfnos"};
  // The drawing fills these two.
  platform::seam<bool(const std::string& match, std::string& report, std::int32_t& count)> cadcountentities{
      "detailing::menuhooks.cadcountentities"};
  platform::seam<bool(flag skipprompts, flag allowcancel)> asktextheightwidth{
      "detailing::menuhooks.asktextheightwidth"};
  // --- screens, shown modally ---
  platform::seam<void()> CADfrmGetparms{"detailing::menuhooks.CADfrmGetparms"};
  platform::seam<void()> frmGetparms{"detailing::menuhooks.frmGetparms"};
  platform::seam<void()> frmGetmacros{"detailing::menuhooks.frmGetmacros"};
  platform::seam<void()> frmZZScalecalculator{"detailing::menuhooks.frmZZScalecalculator"};
  // The stock and lap screen and the bend types sheet (the store and printing screens fill them).
  platform::seam<void()> frmStocklap{"detailing::menuhooks.frmStocklap"};
  platform::seam<void()> frmZZprintbendtypes{"detailing::menuhooks.frmZZprintbendtypes"};
  // The forms themselves, shown modally (the Qt forms fill them; a test stands in to press
  // buttons).
  platform::seam<void(customdialog& d)> showcustomdialog{"detailing::menuhooks.showcustomdialog"};
  platform::seam<void()> showmiscmenu{"detailing::menuhooks.showmiscmenu"};
  platform::seam<void()> showsetupmenu{"detailing::menuhooks.showsetupmenu"};
  // The misc menu's window hidden or shown again while the user selects on the drawing (nothing
  // to do while the form is not on the screen).
  platform::seam<void(bool hidden)> hidemiscmenu{"detailing::menuhooks.hidemiscmenu"};
  // --- the machine ---
  platform::seam<std::string()> taskbarside{"detailing::menuhooks.taskbarside", [] { return core::taskbarside(); }};
  // Seconds of a clock that never goes back (the running-total refresh interval); tests set
  // their own.
  platform::seam<double()> monotonicseconds{"detailing::menuhooks.monotonicseconds",
                                            [] { return core::monotonicseconds(); }};
};
extern menuhookset menuhooks;
void resetmenuhooks();
// Puts the misc and setup menus behind the screen's "Menu" and "Setup Menu" buttons and the
// running total into the line checks (the screen's load calls it; tests too).
void installmenus();

// --- misc menu ---
void miscmenuload();      // placement by the task bar
void miscmenuactivate();  // the REL-mode captions
// A button of the misc menu by control name; false when the menu stays open.
bool miscmenuclick(const std::string& control);
// The misc menu's buttons top to bottom: control, caption.
const std::vector<std::pair<std::string, std::string>>& miscmenubuttons();
void showmiscmenu();  // loads, activates and shows the menu (menuhooks.showmiscmenu)
void Errorandadjustmentscansub();
void showchart();
void countentities();
void massageallbentlinesreport();

// --- setup menu ---
const std::vector<std::pair<std::string, std::string>>& setupmenubuttons();
void setvertdimsonoffcaption();
void setupmenuclick(const std::string& control);  // "cmdExit" only closes
// False for the buttons a list opened read only by the database mirror leaves unused.
bool setupmenubuttonenabled(const std::string& control);
void cmdDimsVerticalorHorizontal_Click();
void cmdPrintscreen_Click();
void showsetupmenu();

// --- printout starts ---
void wrapalaserfrokudra();
void wrapdarlstsu(flag noask);
void cmdzBendingdetails_Click();

// --- the ASA file ---
void asafilecreation();

// --- weights ---
void cmdTotalweight_Click();
void cmTotwtrefresh_Click();
// The running total refreshed (the "Wt" button and the automatic refresh of the line checks):
// the text, the truck warning and the time of the refresh.
void runningtotalrefresh();
void warniflisttooheavymaybe();
// Leaving a line: refreshes the running total when the interval of CAD preference line 74
// (minutes) has passed since the last refresh, by the monotonic clock.
void weightrefreshmaybe(double minutes);

}  // namespace detailing

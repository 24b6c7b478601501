// The estimating list printout's entry, its page set-up and the small operations that place
// texts, frames and page numbers on the print grid.
#include "core/clock.h"
#include "jobs/estimating/estlist.h"

#include <array>

#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "printing/helpers.h"
#include "printing/surface.h"

namespace jobs::estimating {

namespace {

using settings::gs;

// Runs one totals printout from the print dialog to the end of the document, and turns grid places
// into twips for the routines that draw on it. printestimatinglist loads its parameters into er
// and its page settings into est, then calls estpageheading and esttotalspages, which take nothing
// as arguments and read both. Their texts come back through estprintat, their frames through
// estdrawtotalsbox and their page changes through estendpage. Since er and est are shared, one
// printout has to finish before another begins.
constexpr double twipsperinch = 1440;

std::time_t now() { return core::now(); }

std::string twodigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// "Friday, May 3 2024", with " 02:05 PM" after it unless setup line 529 leaves the time out.
std::string estdatetext(std::time_t t) {
  static const std::array<const char*, 7> days = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
  static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::tm tm = core::localtm(t);
  std::string text = std::string(days[static_cast<std::size_t>(tm.tm_wday)]) + ", " +
                     months[static_cast<std::size_t>(tm.tm_mon)] + " " + std::to_string(tm.tm_mday) +
                     " " + std::to_string(tm.tm_year + 1900);
  if (!gs.parmsline529) {
    // Hours 0 and 12 both show as 12, so midnight reads 12:00 AM and 13:05 reads 01:05 PM.
    const int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    text += " " + twodigits(h12) + ":" + twodigits(tm.tm_min) + " " + (tm.tm_hour < 12 ? "AM" : "PM");
  }
  return text;
}

std::string estcurrentdatetext() { return estdatetext(now()); }

void resetestlist() {
  est = estlistmodule{};
  er = estlistrun{};
  // printestimatinglist renews er and est itself but leaves this flag alone, so a caller's choice
  // lasts into later printouts until it is set again.
  printpiecesnotpercent = 0;
}

// --- print helpers ---

double estfontsize() {
  const double s = gs.parmsline13;
  return s > 4 && s < 10 ? s : 8.5;
}

void estprintat(const std::string& text, double column, double line, flag rightalign) {
  if (text.empty()) return;  // nothing to see; keeps the page free of empty items
  printing::VSPrinter& v = printing::vsprinter();
  // The font size has to be set before textwidth is asked, or a right-aligned text would be
  // shifted by a width measured in another size.
  v.setfontsize(estfontsize());
  const double y = line * twipsperinch / 8;
  double x = column * twipsperinch / 10;
  if (rightalign) x -= v.textwidth(text);
  v.setcurrenty(y);
  v.setcurrentx(x);
  v.printtext(text);
}

void estprinttext(const std::string& text, std::int16_t column, std::int16_t line, flag rightalign) {
  estprintat(text, column + gs.parmsline342, line, rightalign);
}

void estvrule(double column, double top, double bottom) {
  const double x = (column + gs.parmsline342) * twipsperinch / 10;
  printing::vsprinter().drawline(x, top, x, bottom);
}

void estdrawtotalsbox(std::int16_t line, double first, double last) {
  // The frame reaches half a line above the row and a line and a half below its start: row 13
  // spans 2250 to 2610 twips. The next row, two lines on, starts its frame at 2610, so the frames
  // of successive rows meet without a gap.
  const double top = line * 180.0 - 90;
  const double bottom = line * 180.0 + 180 + 90;
  printing::vsprinter().drawrectangle((first + gs.parmsline342) * 144, top,
                                      (last + gs.parmsline342) * 144, bottom);
  for (double column : {24.0, 37.0, 50.0, 63.0}) estvrule(column, top, bottom);
}

void estprintpagenumber() {
  ++est.estpagecount;
  estprintat("Page" + core::numstr(est.estpagecount), 75, 3, -1);
}

void estendpage() {
  // Without content the call neither numbers nor feeds a page, so a second call in a row does
  // nothing. Rows must therefore set the flag before they ask for a page break.
  if (!est.estpagehascontent) return;
  estprintpagenumber();
  printing::vsprinter().newpage();
  est.estpagehascontent = 0;
}

std::string estcoatingclassname(std::int32_t index) {
  static const std::array<const char*, 12> names = {"",     "Total", "Black", "Epoxy", "Galv",  "Stain",
                                                    "Black", "Weld", "EpWld", "GaWld", "Mason", "MMFX"};
  if (index < 1 || index > 11) return "";
  return core::ucase(names[static_cast<std::size_t>(index)]);
}

// --- the entry ---

void printestimatinglist(const std::string& heading1, const std::string& heading2,
                         const std::string& heading3, const std::string& drawingtext,
                         const std::string& coatingcode, const std::string& grade,
                         const std::string& heading, const lines::weighttotals& totals,
                         const std::string& jobstext, const std::string& releasestext,
                         flag compactpage, flag grandtotals) {
  er = estlistrun{};
  er.heading1 = heading1;
  er.heading2 = heading2;
  er.heading3 = heading3;
  er.drawingtext = drawingtext;
  er.coatingcode = coatingcode;
  er.grade = grade;
  er.heading = heading;
  er.jobstext = jobstext;
  er.releasestext = releasestext;
  // Only the address is kept, so the caller's table must stay alive and unchanged until the
  // printout returns.
  er.totals = &totals;
  er.compactpage = compactpage;
  er.grandtotals = grandtotals;
  est.estpagecount = 0;
  est.estlinenumber = 0;
  est.estpagehascontent = 0;
  est.estweightsconverted = 0;
  est.estweightfactor = 0;
  est.listdatetext.clear();

  printing::VSPrinter& v = printing::vsprinter();
  printing::prs.printername = v.device();
  printing::prs.printoption1 = 0;
  printing::prs.printdialogcancelled = 0;
  printing::prs.printoption3 = -1;
  printing::prs.printcopies = 1;
  printing::prs.printheading2 = heading;
  printing::prs.printoption4 = -1;
  printing::prs.printtitle = gs.printerport + "  " + core::numstr(gs.parmsline13) + " Point";

  const bool kilograms = gs.pinfilevariant != 0;
  est.estpagelength = gs.parmsline66 >= 40 && gs.parmsline66 <= 80 ? gs.parmsline66 : 80;
  if (compactpage) est.estpagelength = 70;

  // Nothing was changed on the surface yet, so a cancelled dialog leaves it as it was.
  if (!printing::showprinterdialog()) return;
  printing::printpreviewsettings(true);

  est.estweightsconverted = core::toflag(kilograms);
  est.estweightfactor = kilograms ? 0.4536 : 1.0;
  // These variants force the factor only; estweightsconverted keeps what pinfilevariant gave it,
  // and the heading's unit is chosen from that flag.
  if (gs.isvariant101 || gs.isvariant102) est.estweightfactor = 0.4536;

  if (gs.parmsline404) {
    std::string answer = platform::inputbox("For heading, Enter Estimate List Date",
                                            "Estimate List Date", estcurrentdatetext());
    // An answer of up to eight characters, such as 05/03/24, is reformatted as a short date; an
    // empty answer takes this path too. The proposed long text exceeds eight characters and is
    // kept as typed.
    if (core::trimvariant(answer).size() <= 8) answer = core::datetextmmddyy(answer);
    est.listdatetext = answer;
  }

  printing::printcopiesset(printing::prs.printcopies);
  printing::printorientationset();
  printing::printpaperletter();
  v.setpagevalue(74, 1);
  v.setpagevalue(34, 0);
  v.setpagevalue(91, 0);
  v.setmarginright(0);
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginbottom(0);
  v.setpagevalue(9, 0);
  printing::printorientationset();
  v.setpreview(gs.parmsline168 != 0);
  v.startdoc();
  const std::string font = core::trimvariant(gs.printerport);
  if (!font.empty()) v.setfontname(font);

  est.estpagecount = 0;
  est.estlinenumber = 13;
  printing::printpaperletter();

  // The heading goes first because it sets er.estrowoffset to 0, from which esttotalspages counts
  // its rows.
  estpageheading();
  esttotalspages();

  v.enddoc();
  printing::printpreviewsettings(false);
}

}  // namespace jobs::estimating

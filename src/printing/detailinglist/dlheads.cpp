// The page heading dispatcher of the detailing list and the placing list heading of portrait and
// landscape pages.
#include "core/clock.h"
#include "printing/detailinglist/dlheads.h"

#include <cstdio>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/pictures.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/headings.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {


std::tm now() { return core::localnow(); }

void left(const std::string& text, double column, double row) { dltextcell(text, column, row, false); }
// The column here is the right edge the text ends at, so a long text grows to the left and stays
// on the page.
void right(const std::string& text, double column, double row) { dltextcell(text, column, row, true); }

}  // namespace

std::string dlheadingdatetext() {
  // The clock is read once, so the date and the time after it belong to the same moment even
  // around midnight.
  const std::tm tm = now();
  std::string text = headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  if (settings::gs.parmsline126) {
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 14:30
    // gives "02:30 PM".
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
    text += std::string(" ") + buf;
  }
  return text;
}

std::string dlheadingtodaymmddyy() {
  const std::tm tm = now();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return buf;
}

// Reads the SAC text that dlprintheading sets, so that must have run for the current release
// first. With no SAC text the result still ends in the two blanks.
std::string dlheadingmaterialtext() {
  return materials::coatingnamefromcode(dlloc.matcodetext) + " GR" + dlloc.releasegradetext + "  " +
         dlheadloc.sactext;
}

// Fills the shared values first, because the style headings called at the end take their columns,
// company lines and SAC text from the run state.
void dlprintheading() {
  const auto& gs = settings::gs;
  const store::releaserecord& rel = store::stg.currelease;
  auto& L = dlloc;

  dlheadloc.sactext = core::isblanktext(rel.relbiditem) ? std::string() : "SAC=" + core::trimvariant(rel.relbiditem);

  // Orientation gives the starting columns, in tenths of an inch; the label list narrows only the
  // portrait right column, e.g. 36 plus the label indent when it has no notes.
  if (dlrun.isportrait) {
    L.headingleftcol = 0, L.headingmidcol = 30, L.headingrightcol = 76;
    if (dlchoices.islabellist) {
      const double r = (dlrun.labellistnonotes ? 36 : 60) + dlrun.labelindent;
      L.headingrightcol = core::cint16(r);
    }
  } else {
    L.headingleftcol = 0, L.headingmidcol = 45, L.headingrightcol = 105;
  }
  // The larger paper sizes come last and replace all three columns, whatever orientation or label
  // list set above.
  if (dlis85x14()) L.headingleftcol = 0, L.headingmidcol = 65, L.headingrightcol = 135;
  else if (dlis11x17()) L.headingleftcol = 0, L.headingmidcol = 80, L.headingrightcol = 165;

  settings::companyheading company{};
  settings::getcompanylines(company, store::stg.curjob.companyindex, 0);
  for (int k = 0; k <= 5; ++k) L.companyheading[static_cast<std::size_t>(k)] = company[static_cast<std::size_t>(k)];

  if (gs.parmsline32b) return dlheadingcutsheet();
  if (gs.parmsline32d) return dlheading85x14();
  if (gs.parmsline32c) return dlheading11x17();
  if (dlchoices.isbendingdetails) return dlheadingbendingdetails();
  if (dlchoices.islabellist) return dlheadinglabellist();
  if (dlchoices.isvarystrbarslist) return dlheadingvarystrbars();
  if (dlrun.isironlist) return dlheadingironlist();
  dlheadingplacinglist();
}

// Rows are eighths of an inch and text lines stand 1.4 apart (1.4, 2.8, 4.2 and so on). Left,
// middle and right blocks share these rows, so a text moved to another row must be checked against
// its own block.
void dlheadingplacinglist() {
  const auto& gs = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  auto& L = dlloc;
  VSPrinter& vp = vsprinter();
  const bool puj = dlrun.customerpuj != 0;
  const bool kvbrandal = gs.iscustomerkvbrandal != 0;
  const bool mirandole = gs.iscustomermirandole != 0;
  const double leftcol = L.headingleftcol, midcol = L.headingmidcol, rightcol = L.headingrightcol;

  L.headingfontsize = 18;
  L.headingcolour = 0;
  vp.setfontsize(18);
  // The title stands in the free band between the heading's blocks and the column heads; at the
  // top it would cover the company lines, the job name and the release block. The PUJ heading
  // keeps its top rows free for it.
  printtextat(L.cutsheettitle, static_cast<double>(L.headingrightcol / 2), puj ? 1.1 : 10.8, 18, 0);
  printfontcourier();

  // The logo takes the place of the company lines; with no logo named, or its file not found, the
  // lines are printed instead.
  const std::string logo = companylogofile(gs.parmsline194);
  if (!logo.empty() && core::fileexists(logo)) {
    const double centre = dlrun.isportrait ? 3.8 : 5.05;
    // The picture is placed by its left edge in units of 1440 to the inch: a logo 2 inches wide on
    // a portrait page starts at (3.8 - 1) * 1440 = 4032.
    dlheadloc.logox = (centre - gs.parmsline195 / 2) * 1440;
    vp.drawpicture(platform::loadpicture(logo), dlheadloc.logox, 144, gs.parmsline195 * 1440,
                   gs.parmsline196 * 1440);
  } else {
    for (int k = 1; k <= 5; ++k) {
      const std::string& line = L.companyheading[static_cast<std::size_t>(k)];
      if (puj) left(line, leftcol, (k + 2) * 1.4);
      else left(line, midcol, k * 1.4);
    }
  }

  const std::string date = dlheadingdatetext();
  const std::string release = store::filenamewithoutdat(L.releasenumbertext);
  if (puj) {
    right("Job No " + L.jobnumbertext, rightcol, 4.2);
    right("Release Number " + release, rightcol, 5.6);
    right(date, rightcol, 7.0);
  } else {
    if (kvbrandal) {
      // Bold is saved and put back around the styled text, so that the rows after it keep the
      // weight they had.
      dlheadloc.savedbold = vp.fontbold();
      dltextstyled(release, rightcol, 1.4, true, true, false);
      vp.setfontbold(dlheadloc.savedbold);
    } else {
      right("Release Number " + release, rightcol, 1.4);
    }
    right(date, rightcol, 2.8);
    if (mirandole) {
      right("Delivery Date " + core::trimvariant(rel.datetodeliver), rightcol, 7.0);
      right("Ship Via " + core::trimvariant(rel.note[10]), rightcol, 8.4);
      // Only while the page counter is still 0. dlloadweight must come before totalweight is read,
      // as it works the weight out when that is still 0.
      if (dlrun.pagecounter == 0) {
        dlloadweight();
        // The load's weight in the unit the list prints its weights in, rounded once.
        right(std::string(dlweightsinkilograms() ? "Total Wt Kg " : "Total Wt Lbs ") +
                  core::numtext(lines::wholetotal(L.totalweight * dlrun.weightfactor, dlweightsinkilograms())),
              rightcol, 9.8);
      }
    }
  }

  // This heading ends here: the drawing, material and labor code lines below are not printed for
  // it.
  if (puj) {
    left(L.jobnametext, midcol, 4.2);
    left(L.customertext, midcol, 5.6);
    left(L.materialusagetext, midcol, 7.0);
    return;
  }
  if (gs.parmsline148) {
    left(L.customertext, leftcol, 1.4);
    left(L.jobnametext, leftcol, 2.8);
  } else {
    left(L.jobnametext, leftcol, 1.4);
    left(L.customertext, leftcol, 2.8);
  }
  if (kvbrandal) {
    left(core::trimvariant(job.location1), leftcol, 4.2);
    left(core::trimvariant(job.location2), leftcol, 5.6);
  } else {
    dlheadloc.savedbold = vp.fontbold();
    // Bold is for the material usage line alone; the saved setting returns before the drawing and
    // material lines.
    vp.setfontbold(true);
    left(L.materialusagetext, leftcol, 4.2);
    vp.setfontbold(dlheadloc.savedbold);
  }
  if (!core::isblanktext(L.dwgnotext)) left("Drawing " + L.dwgnotext, leftcol, 5.6);
  // Either a code or a grade is enough to print the line; it is left out only when both are blank.
  if (!core::isblanktext(L.matcodetext) || !core::isblanktext(L.releasegradetext)) {
    const std::string material = "Material " + dlheadingmaterialtext();
    if (kvbrandal) right(material, rightcol - 10, 11.2);
    else left(material, leftcol, 7.0);
  }
  if (mirandole) left("Account Code " + core::trimvariant(rel.reldescriptor), leftcol, 8.4);
  // Print lines count from 1, with slot 0 passed over, so a vector of 5 gives the range 1 to 4.
  // The empty case is tested first because size() - 1 is unsigned and would wrap; it gives 0, and
  // the range 1 to 0 holds no lines.
  const auto last = static_cast<std::int32_t>(L.printlines.empty() ? 0 : L.printlines.size() - 1);
  left(lines::laborcodestext(L.printlines, 1, last), leftcol, 11.2);
}

}  // namespace printing

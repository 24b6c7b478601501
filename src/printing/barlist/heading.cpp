// The page heading of the bar list: the choice of layout, the short heading of the DOT and bend
// schedules, the standard heading and its closing extras (colour and labour lines, job colour,
// shortage note, tag ID characters, longest-bar note).
#include <ctime>

#include "bending/checks/bartexts.h"
#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "materials/materials.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/headings.h"
#include "printing/helpers.h"
#include "platform/pictures.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

// Read from the settings at each call; the code below tells apart styles 1, 2, 3 and 5, and other
// values fall through to the plain branches.
std::int16_t style() { return settings::gs.parmsline28; }
double line(double k) { return 1.4 * k; }
// Hands printbarlisttext a local copy, so the caller's string stays as it was, and passes the
// right flag in the -1/0 form.
void text(const std::string& t, double column, double row, bool right) {
  std::string s = t;
  printbarlisttext(s, column, row, right ? -1 : 0);
}
std::string releasefilepart() {
  return core::ucase(store::filenamewithoutdat(bls.work.releasetext));
}

// The tm fields count years from 1900 and months from 0, hence the two corrections before the
// call.
std::string todaytext() {
  const std::tm tm = core::localnow();
  return headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

// Gives text such as "Friday, Mar 15 2024", or an empty string when the month is outside 1 to 12.
// That check also protects the months table lookup. The day is used as given, so callers must pass
// a real one.
std::string headingdatetext(int year, int month, int day) {
  static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return std::string();
  // The weekday from the days since 1 January 1970 (a Thursday), so no locale is asked.
  const int y = month <= 2 ? year - 1 : year;
  // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
  // gives era -1 and yoe 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Months are counted from March as 0, with January and February as 10 and 11 of the year before,
  // so a leap day falls at the end of the counted year.
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 15 March 2024: era 5, yoe 24, doy 14 and doe 8780 give day
  // 19797.
  const long daysfromepoch = static_cast<long>(era) * 146097 + doe - 719468;
  // The remainder can be negative for dates before 1970; adding 11 (7 plus Thursday's index 4)
  // keeps the sum positive. Day 19797 leaves 1, and 12 % 7 is 5, Friday.
  const int weekday = static_cast<int>(((daysfromepoch % 7) + 11) % 7);  // 1970-01-01 Thursday
  return std::string(days[weekday]) + ", " + months[month - 1] + " " + std::to_string(day) + " " +
         std::to_string(year);
}

// Each "*" in the setting becomes the company number, so "logo*.bmp" gives "logo3.bmp" for company
// 3. An empty result means no logo is set, and the standard heading then prints the company lines.
std::string headinglogofile() {
  const std::string named = core::trimvariant(settings::gs.parmsline194);
  if (named.empty()) return std::string();
  // The substitution puts in the company number's digits only, so the name cannot be steered
  // elsewhere by the number; the path is then resolved under the drives like every other path.
  std::string digits;
  for (char c : std::to_string(store::stg.curjob.companyindex))
    if (c >= '0' && c <= '9') digits += c;
  return core::replaceall(named, "*", digits);
}

// The order of the tests decides which layout wins: style 5 comes before the variant 101 and
// page-of-pages flags, and those come before style 3. A unit price listing in style 5 skips the
// first branch and can end in the standard heading.
void printpageheading() {
  const settings::settingsglobals& g = settings::gs;
  if (style() == 5 && !bls.isunitpricelisting) {
    printstyle5heading();
    if (bls.printpagecount == 0 || g.iscustomervt) printstyle5jobinfobox();
    return;
  }
  if (bls.variant101layout) return printvariant101heading();
  if (bls.pageofpagesmode) return printpageofpagesheading();
  if (style() == 3) return printstyle3heading();
  printstandardheading();
}

void printstandardheading() {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  const auto& a = bls.work.arguments;  // 4 release, 5 contractor, 6 job name, 7 usage, 8 drawing
  const std::string contractor = core::trimvariant(a[5]), jobname = core::trimvariant(a[6]), usage = core::trimvariant(a[7]);
  const std::string drawing = core::trimvariant(a[8]), materialcode = core::trimvariant(a[11]), grade = core::trimvariant(a[12]);
  const std::int16_t s = style();

  // Printed before the schedule tests, so DOT and bend schedules get the title too.
  text(bls.work.sectiontitle, 30, bls.printtoprow - 3, false);
  if (bls.isdotschedule || (bls.isbendschedule && bls.work.bendscheduleheading)) {
    text(core::trimvariant(a[4]), 0, line(0), false);
    text(contractor, 0, line(1), false);
    text("Job Name: " + jobname, 75, line(0), true);
    text("Usage: " + usage, 75, line(1), true);
  }
  // A bend schedule without bendscheduleheading leaves here with the section title alone.
  if (bls.isdotschedule || bls.isbendschedule) return;

  const settings::companyheading& company = barlistcompanyheading();
  const std::string logo = headinglogofile();
  if (!logo.empty() && core::fileexists(logo)) {
    const double w = g.parmsline195, h = g.parmsline196;
    // Positions are in twips, 1440 to the inch. The picture is centred 3.8 inches across: a width
    // of 2 puts its left edge at 2.8 inches.
    vsprinter().drawpicture(platform::loadpicture(logo), (3.8 - 0.5 * w) * 1440, 0.1 * 1440, w * 1440,
                            h * 1440);
  } else {
    for (int k = 1; k <= 5; ++k) text(company[k], 30, line(k), false);
  }

  if ((s == 2 || s == 5) && g.parmsline293)
    text("Job: " + core::trimvariant(job.jobnumber) + "     Release:" +
             store::releasenumberfromname(releasefilepart()),
         75, line(1), true);
  else
    text("Release Number " + releasefilepart() + " " + core::trimvariant(rel.reldescriptor), 75, line(1), true);
  text(todaytext(), 75, line(2), true);

  if ((s == 1 || s == 2 || s == 5) && g.parmsline176 && !bls.isunitpricelisting) {
    // The font is set first because textwidth measures in the current font; a contractor wider
    // than 2.5 inches at this setting is printed at 12 instead of 14.
    printfontset(14, 0);
    const float points = vsprinter().textwidth(contractor) > 2.5 * 1440 ? 12.0F : 14.0F;
    printtextbox(contractor, bls.leftshiftcolumns, 0.5 * 1.4, points, 0);
    std::string name = jobname;
    if (!core::isblanktext(rel.relbiditem)) name += "  SAC Bid Item: " + core::trimvariant(rel.relbiditem);
    text(name, 0, line(2), false);
  } else {
    text(jobname, 0, line(1), false);
    text(contractor, 0, line(2), false);
  }
  text(usage, 0, line(3), false);

  if (bls.isunitpricelisting) {
    std::string t;
    if (!core::isblanktext(bls.work.shipmentfilter)) t = "Shipment: " + core::trimvariant(bls.work.shipmentfilter) + "   ";
    if (!core::isblanktext(rel.orderno)) t += "Order #: " + core::trimvariant(rel.orderno);
    text(t, 0, line(6), false);
  }
  if (s == 1 || s == 2 || s == 5) {
    std::string t = core::trimvariant(job.location1);
    if (s == 1 && !drawing.empty()) t += "  Dwg: " + drawing;
    text(t, 0, line(4), false);
  }
  std::string material;
  if (!(materialcode.empty() && grade.empty()))
    material = "Material " + materials::coatingnamefromcode(materialcode) + " " + "GR" + grade;
  if (s == 2 || s == 5) {
    std::string t = core::trimvariant(job.citystzip);
    if (!core::isblanktext(rel.inputby)) t += "    By: " + core::trimvariant(rel.inputby);
    if (!core::isblanktext(t)) text(t, 0, line(5), false);
    std::string dates;
    // With parmsline251 on, these two dates are left to printreleasecolourlines, so they are not
    // printed twice.
    if (!g.parmsline251) {
      if (!core::isblanktext(rel.datetodeliver)) dates += "Deliver: " + core::trimvariant(rel.datetodeliver);
      if (!core::isblanktext(rel.datetofab)) dates += "   Fab Date: " + core::trimvariant(rel.datetofab);
    }
    if (!core::isblanktext(dates)) dates += "  ";
    dates += core::trimvariant(rel.fabinfo);
    if (g.iscustomerlumardy) {
      if (core::sametextignorecase(core::trimvariant(job.mtrrequired), "S"))
        dates = core::trimvariant(dates) + "  " + "STATE CERTS REQUIRED";
      else if (core::sametextignorecase(core::trimvariant(job.mtrrequired), "Y"))
        dates = core::trimvariant(dates) + "  " + "MILL CERTS REQUIRED";
    }
    if (!core::isblanktext(dates)) text(dates, 0, line(7), false);
    // The joining space is always there, so the test below must be for blank text, not for an
    // empty string.
    const std::string contact = core::trimvariant(job.contact) + " " + core::trimvariant(job.phoneno);
    if (!core::isblanktext(contact)) text("Contact: " + contact, 0, line(8), false);
    if (!drawing.empty()) text("Drawing " + drawing, 75, line(3), true);
    if (!material.empty()) text(material, 75, line(4), true);
    printreleasecolourlines();
  } else {
    if (s != 1 && !drawing.empty()) text("Drawing " + drawing, 0, line(4), false);
    if (!material.empty()) text(material, 0, line(5), false);
    printreleasecolourlines();
  }
  printtagidandlongestbar();
}

void printreleasecolourlines() {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  const std::string& labor = barlistlaborcodes();
  const std::int16_t s = style();
  if (bls.isunitpricelisting || !(s == 1 || s == 2 || s == 5)) return;
  std::string colour;
  if (g.parmsline251) {
    if (!core::isblanktext(rel.relcolor)) colour = "Rel: " + core::ucase(core::trimvariant(rel.relcolor));
    if (!core::isblanktext(rel.datetodeliver)) {
      if (!colour.empty()) colour += "   ";
      colour += "Deliver: " + core::trimvariant(rel.datetodeliver);
    }
    if (!core::isblanktext(rel.datetofab)) colour += "   Fab Date: " + core::trimvariant(rel.datetofab);
  }
  const bool both = !core::isblanktext(colour) && !core::isblanktext(labor);
  if (both) {
    text(colour, 0, line(6), false);
    text(labor, 0, line(7), false);
  } else {
    text(core::isblanktext(colour) ? labor : colour, 0, line(6), false);
  }
  if ((s == 2 || s == 5) && !core::isblanktext(job.jobcolor)) {
    VSPrinter& v = vsprinter();
    const std::string font = v.fontname();
    printtextat(core::ucase(core::trimvariant(job.jobcolor)), 20.0, both ? 13.0 : 11.0, 18, 0);
    v.setfontname(font);
    printfontcourier();
  }
  if (g.iscustomerbrandik) text("24 HRS. FOR ANY SHORTAGE", 0, line(8), false);
}

// Built on the first call and kept in bls.work, so later changes to the lines do not show until
// laborcodesmade is cleared. The range starts at 1, leaving out element 0: three elements give 1
// to 2.
const std::string& barlistlaborcodes() {
  barlistwork& w = bls.work;
  if (!w.laborcodesmade) {
    w.laborcodes = lines::laborcodestext(w.lines, 1, static_cast<std::int32_t>(w.lines.size()) - 1);
    w.laborcodesmade = -1;
  }
  return w.laborcodes;
}

// The cached lines belong to one company index and are fetched again when the current job has
// another. The returned reference points into bls.work, so a later refill changes what its holder
// sees.
const std::array<std::string, 6>& barlistcompanyheading() {
  barlistwork& w = bls.work;
  const std::int16_t company = store::stg.curjob.companyindex;
  if (!w.companyheadingmade || w.companyheadingof != company) {
    w.companyheading = {};
    settings::getcompanylines(w.companyheading, company, 0);
    w.companyheadingof = company;
    w.companyheadingmade = -1;
  }
  return w.companyheading;
}

void printtagidandlongestbar() {
  if (!core::isblanktext(bls.work.tagidtext)) {
    VSPrinter& v = vsprinter();
    const bool bold = v.fontbold();
    printtextbox(core::trimvariant(bls.work.tagidtext), bls.pageofpagesmode ? 51 : 53, 9.8, 28, 0);
    v.setfontbold(bold);
  }
  if (!settings::gs.iscustomersouthveran) return;
  // Made once per printout: a later release of the same session has its own longest bar.
  if (!bls.work.longestbarnotemade) {
    std::string job = core::trimvariant(store::stg.curjob.jobnumber);
    std::string note = bending::longestbartext2(bls.work.lines, job, -1);
    // The search uses an upper-case copy, so any casing is found, while the cut is made in the
    // original. The position counts from 1, with 0 for not found: at 30 the first 25 characters
    // stay, dropping the four before the word as well.
    const std::size_t p = core::instr(core::ucase(note), "STOCK");
    if (p > 0) note = core::leftbounded(note, static_cast<std::int32_t>(p) - 5);
    bls.work.longestbarnote = note;
    bls.work.longestbarnotemade = -1;
  }
  text(bls.work.longestbarnote, 75, line(8), true);
}

}  // namespace printing

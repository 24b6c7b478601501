// The variant-101 cut sheet heading, the page-of-pages heading and the style-3 heading of the
// bar list, and their installation into the bar list's hooks.
#include <cstdio>
#include <ctime>

#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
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

double line(double k) { return 1.4 * k; }
// The text is copied because printbarlisttext takes it by reference and may trim it in place; the
// copy also lets literals and const fields be passed.
void left(const std::string& t, double column, double row) {
  std::string s = t;
  printbarlisttext(s, column, row, 0);
}
// Here column is where the text ends, not where it starts: -1 asks printbarlisttext for right
// alignment.
void right(const std::string& t, double column, double row) {
  std::string s = t;
  printbarlisttext(s, column, row, -1);
}

std::tm today() { return core::localnow(); }
std::string todaydashes() {
  const std::tm tm = today();
  char buf[40];
  // tm counts months from 0 and years from 1900, hence the two additions. 5 March 2024 prints as
  // 03-05-2024.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}
std::string todaylong() {
  const std::tm tm = today();
  return headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// A text in Arial bold of the size whose end stands at x tenths of an inch.
void endingat(const std::string& text, double x, double y, float points) {
  // The font has to be set before the width is measured, since textwidth answers for the current
  // font. Dividing twips by 144 gives tenths of an inch: a text 1440 twips wide that ends at 75
  // starts at 65.
  printfontset(points, 0);
  printtextbox(text, x - vsprinter().textwidth(text) / 144, y, points, 0);
}

std::int16_t style() { return settings::gs.parmsline28; }

}  // namespace

void printvariant101heading() {
  settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  VSPrinter& v = vsprinter();

  printtextbox("Orvenhal Reinforcing Steel Co. Ltd.", 19.0, 0.5, 22, 0);
  // The firm's telephone and fax numbers are the company heading's lines 4 and 5: the number
  // after "Tel. & Fax ", and the second line as it stands.
  const settings::companyheading& company = barlistcompanyheading();
  printtextbox("Tel. & Fax " + core::trimvariant(company[4]), 19.0, 1 + 0.5 + 2.2 * 1.4, 14, 0);
  printtextbox(core::trimvariant(company[5]), 52.3, 1 + 0.5 + 2.35 * 1.4, 12, 0);

  std::string logo = companylogofile(g.logofile);
  // When the configured logo is blank or not on disk, the setting itself is overwritten, so later
  // readers of logofile get the fallback path too. The fallback may also be absent, which is why
  // existence is tested again before drawing.
  if (logo.empty() || !core::fileexists(logo)) {
    g.logofile = "c:\\trilk97\\system\\misc\\ourlogo.wmf";
    logo = g.logofile;
  }
  if (core::fileexists(logo)) {
    // Lines 170 and 171 hold the logo's width and height in inches.
    g.logoleft = 1.6;
    g.logotop = 1.0;
    v.drawpicture(platform::loadpicture(logo), 0, 0, 1.6 * 1440, 1.0 * 1440);
  }

  // The cell ends in a slash because the sheet number is not known here. printpagenumber writes it
  // later on the same row, at a column it works out from the length of the release number.
  const std::string releasecell =
      core::trimvariant(bls.work.releasetext) == "COM"
          ? std::string("co/")
          : core::trimvariant(store::releasenumberfromname(core::trimvariant(rel.releasenumber))) + "  /  ";
  const std::string coating = core::ucase(materials::coatingnamefromcode(core::trimvariant(rel.matcode)));
  // The coating name was upper-cased first, so the search finds the word in whatever case the name
  // is kept.
  const bool releaseepoxy = core::instr(coating, "EPOXY") > 0;
  std::string grade = core::trimvariant(rel.grade);
  // A release whose own coating is not epoxy but which has epoxy present says so beside the grade.
  // An epoxy release gets the large mark below the table instead, so the two never appear
  // together.
  if (!releaseepoxy && bls.work.epoxypresent) grade += " & EPOXY";
  struct cells {
    const char* l1;
    std::string v1;
    const char* l2;
    std::string v2;
    const char* l3;
    std::string v3;
  };
  // Each row holds three label and value pairs. Empty strings keep the middle pair blank in the
  // first two rows, so the loop below needs no special case.
  const cells rows[4] = {
      {"Contractor:", core::trimvariant(job.customer), "", "", "Rel. # / Sheet #:", releasecell},
      {"Project No.:", core::trimvariant(job.jobnumber), "", "", "Refer to Drawing:", core::trimvariant(rel.dwgno)},
      {"Project Name:", core::trimvariant(job.jobname), "Detailer:", core::trimvariant(rel.inputby), "Revision:",
       core::trimvariant(rel.revision)},
      {"Location:", core::trimvariant(job.location1), "Date:", todaydashes(), "Material(Mpa):", grade},
  };
  for (int k = 1; k <= 4; ++k) {
    // The rows fall at 7, 9, 11 and 13. A row box reaches from half a row above to one and a half
    // below, so a step of 2 makes the boxes meet without a gap.
    const double r = 2 * k + 5;
    // These are variables, set afresh for each row, because drawbarlistrowbox takes them by
    // reference and narrows them for the schedule printouts.
    double from = 0, to = 76;
    drawbarlistrowbox(r, from, to, 0);
    const cells& c = rows[k - 1];
    right(c.l1, 10, r);
    left(c.v1, 11, r);
    right(c.l2, 35, r);
    left(c.v2, 36, r);
    right(c.l3, 65, r);
    left(c.v3, 66, r);
  }
  if (releaseepoxy) printtextbox("EPOXY", 75 - 22, 18 - 0.8, 40, 0);
  printtextbox(core::trimvariant(bls.work.materialusage), 0, 18 + 2 - 1, 18, 0);
}

void pageofpagescompanysetup() {
  const settings::settingsglobals& g = settings::gs;
  // The lines are fetched for the current job's company, so they must be loaded again when the job
  // changes.
  settings::getcompanylines(bls.companylines, store::stg.curjob.companyindex, 0);
  const std::int16_t s = style();
  // Only a count of exactly 72 is raised, so running this again for the next page leaves 76 as it
  // is.
  if (bls.pageofpagesmode && (s == 1 || s == 2 || s == 5) && g.iscustomerfelzor && bls.work.pagerows == 72)
    bls.work.pagerows = 76;
}

void printpageofpagesheading() {
  // The counting run leaves before the company setup as well, so in that run this function neither
  // loads the company lines nor changes the row count.
  if (bls.ispagecountingrun) return;
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  const auto& a = bls.work.arguments;  // 5 contractor, 6 job name, 7 usage, 8 drawing, 11, 12
  const std::string contractor = core::trimvariant(a[5]), drawing = core::trimvariant(a[8]);

  pageofpagescompanysetup();
  printtextat(core::trimvariant(bls.companylines[1]), 40.0, 0.5, 18, 0);
  // The 14 point font is set so that the contractor is measured at the size it would be printed
  // in. A name wider than 2.5 inches (3600 twips) at that size is printed in 12 points.
  printfontset(14, 0);
  const float points = vsprinter().textwidth(contractor) > 2.5 * 1440 ? 12.0F : 14.0F;
  printtextbox(contractor, bls.leftshiftcolumns, 2.2 * 1.4, points, 0);
  // The title hangs three rows above the top of the body and moves with printtoprow; the other
  // fields stand on fixed heading lines.
  left(bls.work.sectiontitle, 30, bls.printtoprow - 3);
  left(core::trimvariant(a[6]), 0, line(3));
  // Each field has its own line number, so a blank location leaves a gap and does not pull the
  // city up.
  if (!core::isblanktext(job.location1)) left(core::trimvariant(job.location1), 0, line(4));
  if (!core::isblanktext(job.citystzip)) left(core::trimvariant(job.citystzip), 0, line(5));
  left(core::trimvariant(a[7]), 0, line(6));
  right(todaylong(), 75, line(2));
  printfontset(14, 0);
  // Felzor gets job and release together in the bar list's own font. Other sites get one larger
  // text ending at column 75, which carries the release number in a planterox run and the job
  // number otherwise.
  if (g.iscustomerfelzor) {
    right("Job#: " + core::trimvariant(job.jobnumber) + "    " + "Rel#: " + core::trimvariant(rel.releasenumber), 75,
          line(3));
  } else {
    endingat("Job#: " + core::trimvariant(bls.isplanteroxrun ? rel.releasenumber : job.jobnumber), 75, 3.6 * 1.4,
             14);
  }
  if (!drawing.empty()) endingat("Drawing#: " + drawing, 75, 5.1 * 1.4, 14);
  right("Material: " + materials::coatingnamefromcode(core::trimvariant(a[11])) + " " + "GR" + core::trimvariant(a[12]), 75,
        5.5 * 1.4);
  if (!core::isblanktext(rel.datetodeliver))
    left("DELIVERY DATE: " + core::trimvariant(rel.datetodeliver), 30, line(4));
  if (!core::isblanktext(rel.fabinfo)) left("FAB INFO: " + core::trimvariant(rel.fabinfo), 30, line(5));
  left("Complete: " + core::trimvariant(rel.inputby), 30, line(6));
  printtagidandlongestbar();
  if (g.iscustomerbrandik) left("24 HRS. FOR ANY SHORTAGE", 0, line(8));
}

void printstyle3heading() {
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  // This layout counts six lines to the inch: 8/6 of a 180-twip row is 240 twips. row(3) is grid
  // row 4 and row(9) is row 12.
  auto row = [](int n) { return 8.0 / 6.0 * n; };
  // Only values are printed, without labels or boxes, so the columns here carry the whole layout.
  left(core::trimvariant(job.jobnumber), 46, row(3));
  left(core::trimvariant(rel.releasenumber) + " " + core::trimvariant(rel.reldescriptor), 62, row(3));
  left(core::trimvariant(job.jobname), 46, row(5));
  left(core::trimvariant(job.customer), 46, row(7));
  left(core::trimvariant(rel.inputby), 74, row(7));
  left(core::trimvariant(rel.dateordered), 1, row(9));
  left(core::trimvariant(rel.grade), 14, row(9));
  left(core::trimvariant(rel.datetodeliver), 23, row(9));
  left(core::trimvariant(rel.dwgno), 38, row(9));
  left(core::trimvariant(rel.materialusage), 50, row(9));
}

}  // namespace printing

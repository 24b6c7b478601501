// The style-5 page heading of the bar list and its job-information box.
#include <array>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "materials/materials.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/colours.h"
#include "printing/barlist/headingitems.h"
#include "printing/barlist/headings.h"
#include "printing/helpers.h"
#include "platform/pictures.h"
#include "printing/shiplayout.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

double line(double k) { return 1.4 * k; }
// Takes a const text and hands on a copy, since printbarlisttext may alter what it is given. Under
// style 5 that function adds style5leftshift itself, so columns passed here are unshifted.
void left(const std::string& t, double column, double row) {
  std::string s = t;
  printbarlisttext(s, column, row, 0);
}
// The column is the right edge of the text.
void right(const std::string& t, double column, double row) {
  std::string s = t;
  printbarlisttext(s, column, row, -1);
}

}  // namespace

std::string companylogofile(const std::string& setting) {
  const std::string named = core::trimvariant(setting);
  // A blank setting gives an empty name, which callers test for before they look on disk.
  if (named.empty()) return std::string();
  // Only the number's digits go in, so the company number cannot steer the name elsewhere.
  std::string digits;
  // Dropping everything but digits also drops a minus sign: company 12 turns "logo*.wmf" into
  // "logo12.wmf", and -3 would give "logo3.wmf". A setting without "*" comes back merely trimmed.
  for (char c : std::to_string(store::stg.curjob.companyindex))
    if (c >= '0' && c <= '9') digits += c;
  return core::replaceall(named, "*", digits);
}

void printstyle5heading() {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  store::releaserecord& rel = store::stg.currelease;
  const auto& a = bls.work.arguments;  // 5 contractor, 6 job name, 7 usage, 8 drawing, 11, 12
  const std::string contractor = core::trimvariant(a[5]), jobname = core::trimvariant(a[6]), usage = core::trimvariant(a[7]);
  const std::string drawing = core::trimvariant(a[8]);
  const double shift = bls.style5leftshift;
  VSPrinter& v = vsprinter();

  // The shift is added by hand for this text box and for the logo below; texts printed through
  // left and right get it from printbarlisttext.
  if (!core::isblanktext(bls.work.tagidtext)) printtextbox(core::trimvariant(bls.work.tagidtext), shift + 48, 10.0, 22, 0);

  const settings::companyheading& company = barlistcompanyheading();
  const std::string logo = headinglogofile();
  // The five company lines stand in whenever no logo is named or its file is not there, so the
  // heading still prints.
  if (!logo.empty() && core::fileexists(logo)) {
    double w = g.parmsline195, h = g.parmsline196;
    // Columns are tenths of an inch, so 10 * w is the logo's width in columns. It has to stay two
    // columns clear of column 30, where the left labels end. With no shift the limit is 2.8
    // inches: a 3-inch logo is drawn 2.25 inches wide, and its height shrinks by the same factor
    // to keep the proportions.
    if (!(10 * w < 30 - shift - 2)) {
      w *= 0.75;
      h *= 0.75;
    }
    v.drawpicture(platform::loadpicture(logo), shift * 144, 0.1 * 1440, w * 1440, h * 1440);
  } else {
    for (int k = 1; k <= 5; ++k) left(company[static_cast<std::size_t>(k)], 0, line(k));
  }

  const std::string material =
      materials::coatingnamefromcode(core::trimvariant(a[11])) + " " + "GR" + core::trimvariant(a[12]);
  const bool orlaviste = g.iscustomerorlaviste != 0;
  const std::string releasetext = orlaviste ? core::trimvariant(store::releasenumberfromname(core::trimvariant(rel.releasenumber)))
                                            : core::trimvariant(rel.releasenumber);
  // The right-hand values end at column 75 and their labels end at 68, or at 66 when the release
  // text has more than nine characters. The release number alone decides this, and all five rows
  // use the same column so that the labels stay in line.
  const double labelcolumn = 75 - (releasetext.size() > 9 ? 9 : 7);
  struct fieldline {
    const char* leftlabel;
    std::string leftvalue;
    const char* rightlabel;
    std::string rightvalue;
  };
  // The customer's variant is settled once in this table of five lines, and one loop then prints
  // whichever was chosen.
  std::array<fieldline, 5> block;
  if (orlaviste) {
    block = {{{"Contractor:", contractor, "Contract No.:", core::trimvariant(job.jobnumber)},
              {"Project:", jobname, "Release No.:", releasetext},
              {"Location:", core::trimvariant(job.location1), "Release Date:", core::trimvariant(rel.datetagged)},
              {nullptr, core::trimvariant(job.citystzip), "Drawing No.:", drawing},
              {"Material For:", usage, "Material:", material}}};
  } else {
    // Welkan's heading shows the order date under the "Release Date:" label; other sites show the
    // tagging date.
    const std::string date = core::trimvariant(g.iscustomerwelkan ? rel.dateordered : rel.datetagged);
    block = {{{"Contractor:", contractor, "Order No.:", core::trimvariant(rel.orderno)},
              {"Project:", jobname, "Release No.:", releasetext},
              {"Location:", core::trimvariant(job.location1), "Release Date:", date},
              {"Material For:", usage, "Contract No.:", core::trimvariant(job.jobnumber)},
              {"Material:", material, "Drawing No.:", drawing}}};
  }
  for (std::size_t k = 1; k <= 5; ++k) {
    const fieldline& f = block[k - 1];
    const double row = line(static_cast<double>(k));
    // A null label marks a continuation line, such as the city below the location. It must be
    // skipped, because making a std::string from a null pointer is undefined.
    if (f.leftlabel) right(f.leftlabel, 30, row);
    left(f.leftvalue, 31, row);
    right(f.rightlabel, labelcolumn, row);
    // Orlaviste's material stands after its label, starting at the label's column.
    if (orlaviste && k == 5) left(f.rightvalue, labelcolumn, row);
    else right(f.rightvalue, 75, row);
  }

  if (g.iscustomertavish) right("*** CUT SHEET ***", 38, line(7));

  // Without a section title the codes move up half a line, from row 9.8 to row 9.1.
  const std::string& labor = barlistlaborcodes();
  // Pages after the last bar line (the totals pages) carry no page title.
  if (!core::isblanktext(labor))
    left(labor, 0, core::isblanktext(bls.work.sectiontitle) ? line(6.5) : line(7));

  if (g.iscustomertrambolix) {
    // The table has to exist before its cells are written or its rows are read below.
    ensurecolourtable();
    if (g.parmsline587) {
      barlistheadercolours(-1, 1);
      // The release number is put into the cell between the two calls, so the second one runs with
      // it in place; the order matters.
      colourtable[1][1] = core::trimvariant(rel.releasenumber);
      barlistheadercolours(-1, 1);
    }
    // The array has 101 elements so that setting numbers up to 100 can be used directly as
    // indexes. Each text printed below has its colour in the element just before it: 61 for 62, 63
    // for 64, 95 for 96.
    std::array<std::string, 101> s{};
    colourrowtosettings(1, s);
    const double y = line(7) - 1;
    printtextbox(s[62], 48, y, 48, materials::colorrgbblackoption(s[61]));
    printtextbox(s[64], 53, y, 48, materials::colorrgbblackoption(s[63]));
    printtextbox(s[96], 58, y, 48, materials::colorrgbblackoption(s[95]));
    printfontcourier();
  }
}

void printstyle5jobinfobox() {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  const double r = bls.printtoprow;
  // The box stands at the heading's own columns: the shipping list's offset is not the bar
  // list's, so it is left out while the box is drawn.
  const flag output = bls.printoutputon;
  const double offset = bls.printleftoffset;
  // drawshipbox takes no output flag or offset as an argument, so both are set in the shared state
  // for this one call. They are put back straight after it; code placed between must not return
  // early, or the later printing would run with the wrong values.
  bls.printoutputon = -1;
  bls.printleftoffset = 0;
  drawshipbox(bls.printtoprow, bls.style5leftshift, bls.style5leftshift + 76, 4);
  bls.printoutputon = output;
  bls.printleftoffset = offset;

  // Customer number 10 gets other labels and values in fields 3 to 6; the remaining five are the
  // same for everyone.
  const bool c10 = g.customernumber == 10;
  // One setting feeds two labels: "X" gives "X:" and "X ID#:", and a blank one gives "D.O.T.:" and
  // "D.O.T. ID#:".
  const std::string dot = core::isblanktext(g.parmsline87) ? std::string("D.O.T.") : core::trimvariant(g.parmsline87);
  struct field {
    std::string label, value;
    double row, labelcolumn;
  };
  // Three lines at six to the inch: 1.333 rows of 180 twips is about 240 twips.
  const double rows[3] = {r, r + 1.333, r + 2.666};
  // The order counts, since heading item k replaces entry k: 1 to 3 form the left group from top
  // to bottom, 4 to 6 the middle one and 7 to 9 the right one.
  const field fields[9] = {
      {dot + ":", core::trimvariant(job.dot), rows[0], 11},
      {dot + " ID#:", core::trimvariant(job.idno), rows[1], 11},
      {c10 ? "Fab Date:" : "Delivery Date:",
       shortyeardate(core::trimvariant(c10 ? rel.datetofab : rel.datetodeliver)), rows[2], 11},
      {c10 ? "Load Color:" : "Inspector:", c10 ? core::trimvariant(job.loadcolor) : core::trimvariant(job.inspectedby), rows[0], 30},
      {c10 ? "Release Symbol:" : "Contact:", core::trimvariant(c10 ? rel.relsymbol : job.contact), rows[1], 30},
      {c10 ? "Release Color:" : "Phone:", core::trimvariant(c10 ? rel.relcolor : job.phoneno), rows[2], 30},
      {"Input By:", core::left(core::trimvariant(rel.inputby), 16), rows[0], 61},
      {"Detailer:", core::left(core::trimvariant(g.parmsline45), 16), rows[1], 61},
      {"Phone:", core::left(core::trimvariant(g.parmsline46), 16), rows[2], 61},
  };
  for (std::int16_t k = 1; k <= 9; ++k) {
    // The entry is copied so that both texts can be overwritten. With the heading items off, both
    // calls leave the defaults; with them on, an item left blank in the setup blanks its place in
    // the box.
    field f = fields[k - 1];
    headingitemtext(k, -1, f.label);
    headingitemtext(k, 0, f.value);
    right(f.label, f.labelcolumn, f.row);
    left(f.value, f.labelcolumn + 1, f.row);
  }
}

}  // namespace printing

// The shipping list's page header: logo, company lines or second picture, copy caption, the
// job and release fields, the sheet or bar list number, the tag ID and the trailer boxes.
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "materials/materials.h"
#include "platform/pictures.h"
#include "printing/barlist/barlist.h"
#include "printing/helpers.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

constexpr double colL = 0, colM = 42, colR = 100;


double headerline(double k) { return 1.4 * k + sl.headerrowoffset; }

void put(const std::string& text, double column, double row, bool right) {
  std::string t = text;
  printshiptextif(printoutputon, t, column, row, core::toflag(right));
}

bool isfor1032() {
  const std::int16_t c = settings::gs.customernumber;
  return c == 10 || c == 32;
}

void drawpicturefile(const std::string& file, double left, double top, double width,
                     double height) {
  if (!printoutputon) return;
  vsprinter().drawpicture(platform::loadpicture(file), left, top, width, height);
}

// The marker-file variant: the fab information takes line 5 and the material moves to 6.
bool fabinfoline() {
  const settings::settingsglobals& g = settings::gs;
  return g.customernumber == 4 && !core::isblanktext(store::stg.currelease.fabinfo) &&
         core::fileexists("c:\\trilk97\\plorvex.exe");
}

std::string materialtext(bool& verbatim) {
  const settings::settingsglobals& g = settings::gs;
  const store::releaserecord& r = store::stg.currelease;
  std::string t = materials::coatingnamefromcode(core::trimvariant(r.matcode));
  if (!core::isblanktext(r.grade)) {
    if (!core::isblanktext(t)) t += ", ";
    t += "GRADE " + core::trimvariant(r.grade);
  }
  const std::string note10 = core::ucase(core::trimvariant(r.note[10]));
  if (core::sametextignorecase(core::left(note10, 4), "MAT="))
    t += " " + core::ucase(core::trimvariant(note10.substr(4)));
  verbatim = false;
  if (core::instr(t, "MMFX, GRADE 100") > 0 && g.iscustomerflinmar && !fabinfoline()) {
    verbatim = true;
    return core::replaceall(t, "MMFX, GRADE 100", "ChromX 9100, GRADE 100");
  }
  return core::ucase(t);
}

void leftblock(const settings::companyheading& company) {
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  const double labelcol = g.parmsline121 ? colL + 8 : colM;
  const double valuecol = g.parmsline121 ? colL + 9 : colM + 1;
  const bool fab = fabinfoline();
  for (int k = 1; k <= 5; ++k) {
    std::string label;
    switch (k) {
      case 1: label = g.iscustomerulvan ? "Project:" : "Contractor:"; break;
      case 2: label = g.iscustomerulvan ? "Contractor:" : "Project:"; break;
      case 3: label = g.iscustomergrellik ? "Description:" : "Location:"; break;
      case 4: label = g.iscustomergrellik ? "Location:" : "Material For:"; break;
      default: label = "Material:"; break;
    }
    put(label, labelcol, headerline(k == 5 && fab ? 6 : k), true);
  }
  if (sl.inlabor && sl.pagenumber > 1)
    put(lines::laborcodestext(*sl.lines, 1, static_cast<std::int32_t>(sl.lines->size()) - 1), colL,
        headerline(6.5), false);

  const int contractorline = g.iscustomerulvan ? 2 : 1;
  put(core::ucase(core::trimvariant(job.customer)), valuecol, headerline(contractorline), false);
  put(core::ucase(core::trimvariant(job.jobname)), valuecol, headerline(3 - contractorline), false);
  std::string location = core::trimvariant(job.location1);
  if (!core::isblanktext(location) && g.isline305twenty) location += "   " + core::trimvariant(job.citystzip);
  if (core::isblanktext(location)) location = core::trimvariant(job.citystzip);
  put(core::ucase(location), valuecol, headerline(g.iscustomergrellik ? 4 : 3), false);
  put(core::ucase(core::trimvariant(rel.materialusage)), valuecol, headerline(g.iscustomergrellik ? 3 : 4),
      false);
  if (fab) put(core::ucase(core::trimvariant(rel.fabinfo)), valuecol, headerline(5), false);
  bool verbatim = false;
  const std::string material = materialtext(verbatim);
  put(material, valuecol, headerline(fab ? 6 : 5), false);
}

std::string jobnumbercaption(const std::string& company1, bool customers1032) {
  const std::string c = core::ucase(company1);
  std::string label = "Job No.:";
  if (customers1032) {
    if (core::instr(c, "K & V") > 0) label = "K & V Job No.:";
    if (core::instr(c, "K&V") > 0) label = "K&V Job No.:";
    if (settings::gs.iscustomerrjt) label = "RJT Job No.:";
  } else {
    if (core::instr(c, "LQX") > 0) label = "LQX Job No.:";
    if (core::instr(c, "MARVOLT") > 0) label = "Marvolt Job No.:";
    if (core::instr(c, "VE-TORM") > 0) label = "Ve-Torm Job No.:";
  }
  return label;
}

// The right block's labels, rows 1 to 5 (row 6 is the sheet line).
void rightlabels(const settings::companyheading& company) {
  const settings::settingsglobals& g = settings::gs;
  std::array<std::string, 6> labels{};
  if (isfor1032())
    labels = {"", jobnumbercaption(company[1], true), "Release No.:", "SAC code:", "P.O. No.:",
              "Shipper No.:"};
  else if (ismornevarun)
    labels = {"", "Job No.:", "Bar List No.:", "Bar List Date:", "Desc:", "Drawing No.:"};
  else if (g.parmsline361)
    labels = {"", "Order No.:", "Release No.:", "Release Date:", "Contract No.:", "Drawing No.:"};
  else
    labels = {"", "Order No.:", "Bar List No.:", "Bar List Date:",
              jobnumbercaption(company[1], false), "Drawing No.:"};
  if (!isfor1032() && !ismornevarun && sl.planterox) labels[1] = "Rel Color:";
  for (int k = 1; k <= 5; ++k) put(labels[static_cast<std::size_t>(k)], colR - 10, headerline(k), true);
}

}  // namespace

void printshippingheader() {
  settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  const store::releaserecord& rel = store::stg.currelease;
  const store::jobrecord& job = store::stg.curjob;

  // Logo.
  const std::string logo = settings::substitutecompanynumber(core::trimvariant(g.logofile));
  if (!core::isblanktext(logo) && core::fileexists(logo))
    drawpicturefile(logo, 3600, 360, g.logoleft * 1440, g.logotop * 1440);

  settings::companyheading company{};
  settings::getcompanylines(company, job.companyindex, 0);
  if (g.parmsline138) sl.headerrowoffset = 3.0;

  // Copy caption.
  if (sl.planterox && printoutputon) {
    std::string caption;
    if (sl.copynumber == 1 && sl.pagenumber > 1) caption = "SIGNED DELIVERY COPY";
    else if (sl.copynumber == 2 || sl.copynumber == 3) caption = "CUSTOMER COPY";
    else if (sl.copynumber == 4) caption = "OFFICE FILE COPY";
    if (!caption.empty()) printtextbox(caption, colM + 18, 0, 14, 0);
  }

  // Second picture or company lines.
  const std::string second = settings::substitutecompanynumber(core::trimvariant(g.parmsline194));
  if (!core::isblanktext(second) && core::fileexists(second)) {
    const double left = g.parmsline121 ? 5.3 - 0.5 * g.parmsline195 : (colL + 3) / 10;
    drawpicturefile(second, left * 1440, 0.1 * 1440, g.parmsline195 * 1440, g.parmsline196 * 1440);
  } else {
    for (int k = 1; k <= 5; ++k)
      put(company[static_cast<std::size_t>(k)], g.parmsline121 ? colM - 1 : colL, headerline(k), false);
  }

  leftblock(company);
  rightlabels(company);

  // The sheet line.
  const bool latercopy = sl.planterox && sl.copynumber > 1;
  const bool accessorypage = (sl.inmesh || sl.inclosing) && g.parmsline78;
  std::string label, value;
  if (g.parmsline37 <= 0) {
    label = accessorypage ? std::string() : "Sheet No.:";
    if (!latercopy && g.parmsline232 && sl.pagenumber == 1) {
      const std::int32_t n = sl.pagecount - 1;
      label = core::trimvariant(core::numstr(n)) + " Sheet" + (n > 1 ? "s" : "");
      if (sl.planterox && sl.copynumber == 1) label = "Save Total Sheet in Customer Folder";
    }
  } else {
    label = "Bar List No:";
  }
  put(label, colR - 10, headerline(6), true);
  if (g.parmsline37 >= 1) {
    settings::setparmsvalue(37, core::numstr(g.parmsline37));
    value = core::trimvariant(core::numstr(g.parmsline37));
    ++g.parmsline37;
    settings::writeparmsfile();
  } else {
    if (g.parmsline232 && !latercopy) {
      if (sl.pagenumber > 1)
        value = core::trimvariant(core::numstr(sl.pagenumber - 1)) + " of" + core::numstr(sl.pagecount - 1);
    } else {
      value = core::trimvariant(core::numstr(sl.pagenumber)) + " of" + core::numstr(sl.pagecount);
    }
    if (accessorypage) value = sl.meshcount != 0 ? "ACCESSORIES" : "NOTES";
  }
  if (!core::isblanktext(sl.tagid) && printoutputon) {
    const bool bold = v.fontbold();
    printtextbox(sl.tagid, colR - 28, headerline(6), 28, 0);
    v.setfontbold(bold);
  }
  if (core::instr(value, "of") > 0) put(value, colR - 9, headerline(6), false);
  else put(value, colR, headerline(6), true);

  // The right values.
  {
    const bool c1032 = isfor1032();
    const bool morneva = ismornevarun != 0;
    std::array<std::string, 6> values{};
    if (morneva) {
      values = {"", core::trimvariant(rel.orderno), core::trimvariant(store::filenamewithoutdat(core::trimvariant(rel.releasenumber))),
                barlistdate, core::trimvariant(rel.reldescriptor), core::trimvariant(rel.dwgno)};
    } else if (c1032) {
      values = {"",
                core::trimvariant(job.jobnumber),
                core::trimvariant(store::releasenumberfromname(core::trimvariant(rel.releasenumber)) + " " +
                     core::trimvariant(rel.reldescriptor)),
                core::trimvariant(rel.relbiditem),
                core::trimvariant(rel.orderno),
                core::trimvariant(rel.shipperno)};
    } else {
      values = {"",
                sl.planterox ? core::trimvariant(rel.relcolor) : core::trimvariant(rel.orderno),
                core::trimvariant(store::filenamewithoutdat(core::trimvariant(rel.releasenumber)) + " " +
                     core::trimvariant(rel.reldescriptor)),
                core::replaceall(core::replaceall(barlistdate, "199", "9"), "200", "0"),
                core::trimvariant(job.jobnumber),
                core::trimvariant(rel.dwgno)};
    }
    for (int k = 1; k <= 5; ++k)
      put(values[static_cast<std::size_t>(k)], colR - 9, headerline(k), false);
  }

  // Trailer boxes.
  if (g.isline305twenty && printoutputon) {
    const char* const names[5] = {"A", "B", "C", "O", "Trailer"};
    const double xs[5] = {7, 26, 45, 64, 83};
    for (int i = 0; i < 5; ++i) printtextbox(names[i], colL + xs[i], 74, 18, 0);
    for (double c : {3.0, 22.0, 41.0, 60.0}) put(std::string(14, '_'), colL + c, 61, false);
    put(std::string(28, '_'), colL + 79, 61, false);
  }
  printcurrentrow = 0;
}

}  // namespace printing

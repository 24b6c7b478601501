/*
 * Lays bend-type pictures out in a grid of captioned cells and prints them through the shared
 * printer, as a document of their own or on new pages of a release printout's open document. The
 * flag bendtypesprintmode picks the path: with it set, activating the form prints bendtypeslist at
 * once; otherwise the print button lists the picture files and passes those on. Printbendtypes
 * keeps the values of one run in a sheetrun, sorts only the separate sheet, and then fills cell
 * after cell, starting a page whenever the grid is full. What the form shows lives in the global
 * btf, which the load routine must reset before an activation can print.
 */
#include "core/clock.h"
#include "printing/bendsheet/bendsheet.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "bending/pictures/bendpictures.h"
#include "bending/types/bendclass.h"
#include "bending/types/enddirections.h"
#include "bending/types/pins.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/helpers.h"
#include "printing/surface.h"
#include "settings/parms.h"

namespace printing {

namespace {

const std::string crlf = "\r\n";
// Twips, 1440 to the inch: 2.4 x 1440 = 3456 and 1.2 x 1440 = 1728. The cells repeat every 2.6 x
// 2.0 inches, so the space left between rows takes the caption.
constexpr double cellwidth = 3456, cellheight = 1728;  // 2.4 x 1.2 inches

std::string upper(const std::string& s) { return core::ucase(s); }

std::string bendswmffolder() { return settings::gs.miscfolder + "bendswmf\\"; }
std::string listwmffolder() { return settings::gs.datadrive + "\\TRILK97\\DATA\\BENDING\\LISTWMF\\"; }

// Right-aligns to three characters and keeps the last three: "7" gives "  7" and "1234" gives
// "234". A blank sorts before a digit, so numbers up to 999 compare by value when the keys are
// compared as text.
std::string r3(const std::string& t) {
  const std::string s = "   " + t;
  return s.substr(s.size() - 3);
}
std::string r3(double n) { return r3(core::numtext(n)); }
// The leading number of a text written without its blanks.
double leadingnumber(const std::string& t) { return core::val(core::replaceall(t, " ", "")); }

// A plain range test also takes negative char values, for which the C library's isdigit is
// undefined.
bool isdigit(char c) { return c >= '0' && c <= '9'; }

// The working values of one printout.
struct sheetrun {
  bool release = false;
  std::string heading;
  bool tabloid = false, legal = false;
  // Portrait overrides the paper size in the grid. With drawwhole set the dot pattern is skipped,
  // and asknotes also starts the grid lower on the page.
  bool portrait = false, drawwhole = false, asknotes = false;
  // Entry 0 stays unused, so notes 1 to 7 are found under their own numbers.
  std::vector<std::string> notes = std::vector<std::string>(8);
  // The cell reached on the current page, counted from 1; 0 means that the page is still empty.
  int count = 0;
  int pagewidth = 105;
};

int cellsperrow(const sheetrun& r) {
  if (r.portrait) return 3;
  if (r.tabloid) return 6;
  if (r.legal) return 5;
  return 4;
}

// Each limit is a whole number of rows from cellsperrow: 3 x 5, 6 x 4, 5 x 3 and 4 x 3. Testing
// for equality is enough because the count rises by one and goes back to 0 on a full page.
bool pagefull(const sheetrun& r) {
  if (r.portrait) return r.count == 15;
  if (r.tabloid) return r.count == 24;
  if (r.legal) return r.count == 15;
  return r.count == 12;
}

std::string todaytext() { return core::formatnow("%m-%d-%Y"); }

void zzlprint(const std::string& text, double column, double row) { dltextcell(text, column, row, false); }

void centred(const sheetrun& r, const std::string& text, double top, float size, std::int32_t colour, bool romanfirst) {
  VSPrinter& v = vsprinter();
  if (romanfirst) {
    v.setfontname("Roman-8");
    v.setfontsize(22);
    v.setfontitalic(true);
  }
  printtextat(text, r.pagewidth / 2, top, size, colour);
}

void releaseheader(const sheetrun& r) {
  const auto& rel = store::stg.currelease;
  const auto& job = store::stg.curjob;
  centred(r, "BEND TYPES IN RELEASE: " + core::trimvariant(rel.releasenumber), 1.0, 22, 0, true);
  centred(r, core::trimvariant(job.customer) + ": " + core::left(job.jobname, 25), 3.5, 22, 0, true);
  centred(r, "Material Usage: " + core::trimvariant(rel.materialusage), 6.2, 14, 0, false);
  printfontroman8();
}

void cutsheetheader(const sheetrun& r) {
  const std::int32_t colour = qbcolor(settings::gs.parmsline50);
  centred(r, r.heading, 1.0, 22, colour, true);
  std::string second;
  // The heading decides the second line: a release's bend types get the barlist caption, and other
  // headings get the setup text or, where that is blank, the fixed one.
  if (upper(r.heading).find("BEND TYPES IN RELEASE") != std::string::npos) {
    second = "PRODUCTION BARLIST BEND TYPES";
  } else {
    second = core::trimvariant(settings::parmsvalue(38));
    if (second.empty()) second = "REBAR CUT SHEET & SHIPPING LIST";
  }
  centred(r, second, 3.5, 22, colour, true);
  std::string third;
  if (second != "PRODUCTION BARLIST BEND TYPES" && settings::gs.parmsline154)
    third = core::trimvariant(store::stg.currelease.materialusage);
  centred(r, third, 6.2, 14, 0, false);
  printfontroman8();

  const auto& job = store::stg.curjob;
  const auto& rel = store::stg.currelease;
  std::string date = core::trimvariant(rel.dateordered);
  // Only years of the 1990s are shortened: "03-05-1997" becomes "03-05-97", while "03-05-2024"
  // stays as it is.
  if (date.empty()) date = core::replaceall(todaytext(), "-199", "-9");
  // Row 0 is a filler, so that row i carries note i in its first column.
  const std::string rows[8][5] = {
      {},
      {r.notes[1], "CUSTOMER:", core::trimvariant(job.customer), "SHIP:", ""},
      {r.notes[2], "JOB:", core::trimvariant(job.jobname), "", ""},
      {r.notes[3], "LOCATION:", core::trimvariant(job.location1), "JOB NO:", ""},
      {r.notes[4], "", core::trimvariant(job.location2), "DR: " + core::trimvariant(rel.inputby) + "   DATE: " + date, ""},
      {r.notes[5], "CITY:", core::trimvariant(job.citystzip), "REVISED:", core::trimvariant(rel.revision)},
      {r.notes[6], "PO/JOB NO:", core::trimvariant(job.pojobno), "REF. SH:", core::trimvariant(rel.dwgno)},
      {r.notes[7], "TEL NO.", core::trimvariant(job.phoneno) + " " + core::trimvariant(job.contact), "", ""},
  };
  static constexpr double columns[5] = {0, 34, 46, 80, 93};
  for (int i = 1; i <= 7; ++i) {
    // The rows stand 1.2 apart, from 55 for the first to 54 + 7 + 1.2 = 62.2 for the last.
    const double row = (54 + i) + 0.2 * (i - 1);
    for (int c = 0; c < 5; ++c) zzlprint(rows[i][c], columns[c], row);
  }
  printtextat(core::trimvariant(rel.datetodeliver), 95, 67.75, 18, 0);
  printtextat(core::trimvariant(rel.releasenumber), 95, 70.75, 18, 0);
}

// Runs for every page and must set pagewidth before a header is printed, because centred takes
// half of it as the middle. Paper size is tested first, so tabloid and legal sheets get the
// release header, which prints no notes.
void pageheader(sheetrun& r) {
  if (r.tabloid) {
    r.pagewidth = 165;
    releaseheader(r);
  } else if (r.legal) {
    r.pagewidth = 135;
    releaseheader(r);
  } else if (r.asknotes) {
    r.pagewidth = 105;
    cutsheetheader(r);
  } else if (!core::isblanktext(r.heading)) {
    printfontset(14, 0);
    VSPrinter& v = vsprinter();
    v.setcurrentx(0);
    v.setcurrenty(0);
    v.printtext(core::trimrightnulsandblanks(r.heading));
  }
}

void label(const std::string& name, double x, double y) {
  printfontset(14, 0);
  VSPrinter& v = vsprinter();
  // The caption starts 0.8 inch inside the cell and 0.3 inch above its top edge.
  v.setcurrentx(x + 1152);
  v.setcurrenty(y - 432);
  v.printtext(core::trimrightnulsandblanks("Type " + name));
}

void picturecell(sheetrun& r, const std::string& name) {
  const int perrow = cellsperrow(r);
  // The count starts at 1. With 4 cells in a row, count 6 gives row 5 / 4 + 1 = 2 and column 6 - 4
  // = 2; with asknotes set and no offset that puts the cell at x = 2.7 x 1440 = 3888 and y = 3.3 x
  // 1440 = 4752.
  const int row = (r.count - 1) / perrow + 1;
  const int col = r.count - (row - 1) * perrow;
  const double offset = (!r.portrait && (r.tabloid || r.legal)) ? settings::gs.parmsline249 : 0;
  const double x = (offset + 0.1 + 2.6 * (col - 1)) * 1440;
  const double y = ((r.asknotes ? 1.3 : 0.6) + 2.0 * (row - 1)) * 1440;
  const std::string path = bending::bendpicturepath(name, -1) + core::trimvariant(name) + ".wmf";
  const bool exists = platform::fileexists(path);
  // The caller has already counted this cell, so a missing picture leaves a gap on the separate
  // sheet. A release sheet shows an empty captioned box instead, so the bend type is still listed.
  if (!exists && !r.release) return;
  btf.caption = "Type " + name;
  VSPrinter& v = vsprinter();
  if (!exists) {
    v.drawrectangle(x, y, x + cellwidth, y + cellheight);
    label(name, x, y);
    return;
  }
  const auto pic = platform::loadpicture(path);
  btf.preview = pic;
  label(name, x, y);
  if (!pic) return;
  if (upper(path).find("LISTWMF\\") != std::string::npos || r.drawwhole) {
    v.drawpicture(pic, x, y, cellwidth, cellheight);
    return;
  }
  // The floor of 5 is stored in the shared setting, so it outlasts this call. Values above 99 have
  // already led to drawwhole, which leaves a step from 5 to 99 here.
  if (settings::gs.parmsline151 < 5) settings::gs.parmsline151 = 5;
  const int step = settings::gs.parmsline151;
  std::optional<std::vector<std::pair<int, int>>> dots;
  dots = bendsheethooks.dotpattern(*pic, step);
  if (!dots) {
    v.drawpicture(pic, x, y, cellwidth, cellheight);
    return;
  }
  // The points are twips at the picture's own size, so this way of drawing does not scale the
  // picture to the cell as drawpicture is told to.
  for (const auto& [dx, dy] : *dots) v.drawcircle(x + dx, y + dy, 5);
}

}  // namespace

// The hooks go back to their defaults as well, so dotpattern has to be installed again afterwards.
void resetbendsheet() {
  btf = bendtypesformstate{};
  pickedbendtype.clear();
  bendsheethooks = bendsheethookset{};
}

// The first letter sets the family order A, B, C, F, H, I. A number padded to three characters
// follows, then a suffix, so plain text comparison sorts by family, number and suffix.
std::string bendsheetsortkey(const std::string& filename) {
  const std::string n = core::replaceall(upper(core::trimvariant(filename)), ".WMF", "");
  // An empty name is dealt with here because front() and back() below need at least one character.
  if (n.empty()) return "H" + r3(n) + "   ";
  const char f = n.front(), l = n.back();
  const std::string rest = n.substr(1);
  // A name ending in a digit gets a blank suffix and sorts before the same number with a letter:
  // number 12 under letter B gives "B 12   ", and with a final A "B 12  A".
  auto family = [&](const std::string& letter, double number) {
    return isdigit(l) ? letter + r3(number) + "   " : letter + r3(number) + "  " + std::string(1, l);
  };
  if (bending::isarcorstype(n) && f == 'S') return family("B", leadingnumber(rest));
  if (bending::istbtype(n) && f == 'T') return family("C", leadingnumber(rest));
  if (bending::istbtype(n) && f == 'B') {
    // B5 gets 5 + 10 = 15, hence "F 15   ". The key "F 151" puts B5A right after it and before B6
    // with "F 16   "; B2A follows B2 in the same way.
    if (n == "B5A") return "F 151";
    if (n == "B2A") return "F 121";
    if (isdigit(l)) return "F" + r3(leadingnumber(rest) + 10) + "   ";
    return "F" + r3(leadingnumber(rest)) + "  " + std::string(1, l);
  }
  if (bending::enddirectioncode(n)) return "I" + r3(n) + "   ";
  if (isdigit(f)) {
    if (core::isnumeric(n)) return "A" + r3(n) + "   ";
    const std::string digits = core::digitsonly(n);
    // Up to three characters of what remains without the digits follow the number: "12A" gives "A
    // 12A  ", just after plain 12 with "A 12   ".
    const std::string letters = (digits.empty() ? n : core::replaceall(n, digits, "")) + "   ";
    return "A" + r3(leadingnumber(n)) + letters.substr(0, 3);
  }
  return "H" + r3(n) + "   ";
}

// --- the form ---

void bendtypesformload() {
  btf.activated = 0;
  btf.unloaded = false;
  // A new drive's list is not empty: the standard types' pictures are drawn the first time the
  // pictures are browsed (a failure has been said, naming the file). The sheet printed after a
  // list prints what the drive holds.
  if (!bendtypesprintmode) (void)bending::writedefaultbendpictures();
  resetfile1(false);
}

void bendtypesformactivate() {
  if (!bendtypesprintmode || btf.activated) return;
  btf.labelsvisible = false;
  // Set before the list is rebuilt, so that resetfile1 takes the NONE.WMF pattern; the names
  // printed come from bendtypeslist. It also keeps a second activation from printing again.
  btf.activated = -1;
  resetfile1(false);
  cmdPrintbendtypes_Click();
}

void resetfile1(bool printing) {
  // Set anew on each call, so a choice of the other folder for one printout does not carry over to
  // the next listing.
  btf.folder = bendswmffolder();
  const std::string sub = core::trimvariant(btf.subset);
  if (upper(sub) != "ALL") {
    btf.pattern = core::validfilename(sub) + "*.WMF";
  } else {
    btf.pattern = "*.WMF";
    if (printing) {
      const std::string q =
          "Answer YES if you want to include all Bend types, which means" + crlf + crlf +
          "all bend types with a (wmf) picture in " + bendswmffolder() + crlf + crlf + "(Includes Kurvator bend types)" +
          crlf + crlf + crlf + "Answer NO if you want to include only those Bend types which" + crlf + crlf +
          "have a (wmf) picture in " + listwmffolder() + crlf + crlf + "(Excludes Kurvator bend types)" + crlf + crlf;
      // Any answer but Yes takes the smaller folder, and No is the default button.
      if (platform::msgbox(q, platform::yesno + platform::question + platform::defaultbutton2,
                           "Print All bend Types") != platform::resyes)
        btf.folder = listwmffolder();
    }
  }
  if (btf.activated) btf.pattern = "NONE.WMF";
  btf.files = platform::listfiles(btf.folder + btf.pattern);
}

void bendtypessubsetchanged(const std::string& text) {
  const std::string cleaned = core::validfilename(text);
  // A difference in case alone is accepted, and blank text is kept as typed. Other text that
  // validfilename alters is replaced by its cleaned form, with a sound.
  if (!core::isblanktext(text) && !core::sametextignorecase(text, cleaned)) {
    btf.subset = cleaned;
    core::playerrorsound();
  } else {
    btf.subset = text;
  }
  resetfile1(false);
}

void bendtypesfileclicked(const std::string& name) {
  btf.preview = platform::loadpicture(bendswmffolder() + name);
  pickedbendtype = core::trimvariant(core::replaceall(upper(name), ".WMF", ""));
  btf.label2 = "Type " + pickedbendtype;
}

void cmdPrintbendtypes_Click() {
  if (bendtypesprintmode) {
    (void)Printbendtypes(bendtypeslist);
    return;
  }
  resetfile1(true);
  if (btf.files.empty()) return;
  // Printbendtypes reads names from index 1, so the list starts with an empty entry.
  std::vector<std::string> list(1);
  list.insert(list.end(), btf.files.begin(), btf.files.end());
  (void)Printbendtypes(list);
}

bool Printbendtypes(std::vector<std::string> filelist) {
  sheetrun r;
  r.release = bendtypesprintmode != 0;
  r.heading = bendtypestitle;
  r.tabloid = bendtypesoption1 != 0;
  r.legal = bendtypesoption2 != 0;
  VSPrinter& v = vsprinter();
  // Entry 0 is no name: a list of 4 entries holds 3 bend types. The caller must supply that entry,
  // because the sort below starts at begin() + 1.
  const int n = static_cast<int>(filelist.size()) - 1;
  // The shared ending of a run. A release run passes false, which leaves the document open for the
  // printout that owns it; both ways mark the form as unloaded, which makes the dialog close.
  auto finish = [&](bool enddocument) {
    if (enddocument)
      v.enddoc();
    else
      platform::ui().hourglass(false);
    // The preview settings saved at the page set-up come back (a release sheet saved none).
    if (enddocument) (void)printpreviewsettings(false);
    printfontcourier();
    btf.unloaded = true;
    return true;
  };
  if (r.release) {
    platform::ui().hourglass(true);
    v.newpage();
    r.portrait = v.orientation() == 0;
    if (!r.portrait) {
      r.asknotes = true;
      // Notes are asked for only where cutsheetheader will print them; the first blank answer ends
      // the questions.
      if (!r.tabloid && !r.legal) {
        for (int k = 1; k <= 7; ++k) {
          const std::string a = platform::inputbox(
              r.heading + crlf + crlf + "You can enter up to 7 notes, Note #" + std::to_string(k),
              "Notes for Bend Type Sheet", "");
          if (core::isblanktext(a)) break;
          r.notes[static_cast<std::size_t>(k)] = a;
        }
      }
    }
    r.drawwhole = settings::gs.parmsline151 > 99;
    printfontcourier();
    pageheader(r);
  } else {
    r.portrait = true;
    r.drawwhole = true;
    const std::string ask = "Print " + std::to_string(n) + " Bend Types";
    // Returning without finish leaves btf.unloaded as it was, so the form stays open.
    if (platform::msgbox(ask, platform::okcancel, ask) != platform::resok) return false;
    // The page set-up and its printer dialog.
    (void)printpreviewsettings(true);
    printername = v.device();
    printoption1 = 0;
    printdialogcancelled = 0;
    printoption2 = -1;
    printoption3 = -1;
    printcopies = 1;
    printheading2 = "Print Bend Types";
    printoption4 = -1;
    printtitle = settings::gs.parmsline33 + "  " + " " + core::numtext(settings::gs.parmsline34) + " Point";
    if (!showprinterdialog()) {
      v.setpreview(settings::gs.parmsline168 != 0);
      // finish(true) ends a document, so one is started if none is open even though the dialog was
      // not confirmed.
      if (!v.isdocopen()) v.startdoc();
      return finish(true);
    }
    printcopiesset(printcopies);
    v.setorientation(0);
    printorientationset();
    v.setmarginleft(0);
    v.setmargintop(0);
    v.setmarginright(0);
    v.setmarginbottom(0);
    printpaperletter();
    v.setpreview(settings::gs.parmsline168 != 0);
    v.setdocname("Bend Types");
    v.startdoc();
    printfontcourier();
    pageheader(r);
    // The sheet of all bend types in family order.
    std::vector<std::string> names(filelist.begin() + 1, filelist.end());
    std::vector<std::string> keys;
    for (const auto& f : names) keys.push_back(bendsheetsortkey(f));
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices keeps each name matched to its key, and the stable sort leaves names with
    // equal keys in their listed order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t i = 0; i < order.size(); ++i) filelist[i + 1] = names[order[i]];
  }
  r.count = 0;
  for (int k = 1; k <= n; ++k) {
    const std::string name = core::replaceall(upper(filelist[static_cast<std::size_t>(k)]), ".WMF", "");
    // Counted before the blank test, so a blank name still takes up a cell.
    ++r.count;
    if (!core::isblanktext(filelist[static_cast<std::size_t>(k)])) picturecell(r, core::trimvariant(name));
    if (pagefull(r)) {
      r.count = 0;
      // No page is started after the last name: 15 names in portrait fill one page, and a 16th
      // opens the second.
      if (k != n) {
        v.newpage();
        pageheader(r);
      }
    }
  }
  return finish(!r.release);
}

// Loading clears btf.activated, without which a second release printout would be skipped.
// Activation prints only while bendtypesprintmode is set, so the caller must set it and the list
// first.
void printreleasebendsheet() {
  bendtypesformload();
  bendtypesformactivate();
}

}  // namespace printing

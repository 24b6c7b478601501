// The tag load list: one boxed row per printed tag with a small bend sketch, under a page heading
// printed after the page's rows.
#include <cmath>

#include "bending/checks/bartexts.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/loadlists/loadlists.h"
#include "printing/sketch/sketch.h"
#include "printing/surface.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

// The run state of one load list.
struct loadlistrun {
  // These three are borrowed from the caller and set only while printtagloadlist runs; null means
  // that no list is being printed, and loadlistpageheading tests for it.
  std::vector<store::barline>* lines = nullptr;
  store::jobrecord* job = nullptr;
  store::releaserecord* rel = nullptr;
  // materialcheck lets the heading show a material; scnnote makes it use the row layout with a
  // fifth line.
  bool materialcheck = false, scnnote = false;
  std::string totalweight;
  // pagenumber counts the finished pages from 0, so the heading prints it plus 1.
  std::int16_t pagenumber = 0, pagecount = 0;
  std::int16_t topline = 11, rowsperpage = 25;
  // pagestarted tells whether rows are waiting for their page heading; it goes off when the page
  // is ended.
  bool pagestarted = false, closingrows = false;
  // Found once for the first heading and kept for the pages after it.
  std::string longestbar;
  double workingsize = 10;
  // The type of the last sketch drawn, reused for a row whose type text ends in a bracket.
  std::string lastsketchtype;
  bool sketchdrawn = false;
  bool stopped = false;
};
// The heading functions take no record of the run, so they read it from here. Only one load list
// can be in progress at a time.
loadlistrun llr;

void text(const std::string& t, double column, double line, bool right = false) {
  std::string s = t;
  printloadlisttext(s, column, line, core::toflag(right));
}
void sized(const std::string& t, double column, double line, double size, bool right = false,
           std::int32_t colour = 0) {
  std::string s = t;
  printloadlisttextsized(s, column, line, core::toflag(right), size, colour);
}
std::string nounderscores(const std::string& s) { return core::replaceall(s, "_", ""); }

// Draws the small bend of tag i beside its row. The type comes from the printed cells, after the
// swap and clearing in tagrowcells; size and dimensions come from the tag itself. It returns
// without drawing for accessories, for sizes that are not reinforcing bar and for types without a
// standard code.
void sketch(std::int32_t i, const loadlistcells& cells) {
  const tagfields& tag = tagtable[static_cast<std::size_t>(i)];
  std::string type = core::trimvariant(cells[4]);
  if (!type.empty() && type.back() == ')' && llr.sketchdrawn) type = llr.lastsketchtype;
  if (core::ucase(core::left(tag[3], 11)) == "ACCESSORIES") return;
  std::string size = core::replaceall(tag[3], "#", "");
  // A size that is not recognised may carry a letter at its end: it is tried once more without it,
  // "5X" as "5".
  if (!materials::materialisrebar(size) && size.size() > 1 &&
      !std::isdigit(static_cast<unsigned char>(size.back())))
    size.pop_back();
  // With this setting on, only the part before the slash counts, so "5/16" becomes "5". The search
  // starts at the second character, so the size cannot end up empty.
  if (settings::gs.parmsline18) {
    const std::size_t slash = size.find('/', 1);
    if (slash != std::string::npos) size = size.substr(0, slash);
  }
  if (!materials::materialisrebar(size) || llr.closingrows) return;
  // tagrowcells blanks out "STR" for printing, so an empty type here stands for a straight bar.
  if (type.empty()) type = "STR";
  if (type != "STR" && !bending::bendtypestandardcode(type)) return;
  store::barline line;
  line.qty = 1;
  line.szgr = "4";
  line.typ = type;
  // The sketch needs to know which dimensions exist, not how long they are: tag fields 10 to 21
  // become 1 when filled and 0 when blank.
  for (std::size_t k = 1; k <= 12; ++k) line.dim[k] = core::isblanktext(tag[9 + k]) ? 0 : 1;
  std::array<std::int32_t, 13> dims{};
  bending::linedimsarray(false, line, dims);
  sketchfields fields;
  sketchtexts14 labels, letters;
  barlinetosketchfields(settings::gs.isimperiallengths, bls.options.lengthsimperial, line, dims,
                        fields, labels, letters);
  // The dummy size "4" names no material of its own: the type stands as the sketch's label.
  fields[14] = " " + type + " ";
  // Rows are a third of an inch apart. Row 1 of the usual layout lies at 2.063 inches, 2971 units
  // after rounding, and row 4 one inch lower. The southveran layout lies five rows further down,
  // which matches its first line at 21 instead of 11.
  const double rows = settings::gs.iscustomersouthveran ? loadlistrowcount + 4 : loadlistrowcount - 1;
  const double y = std::round((2.063 + rows / 3) * 1440);
  VSPrinter& v = vsprinter();
  // Drawing the sketch may change the printer's font, so the row font is kept and put back for the
  // next tag.
  const fontstate saved = v.font();
  printbendsketches(fields, 8928, y, 0.25, false);
  v.setfont(saved);
  llr.lastsketchtype = type;
  llr.sketchdrawn = true;
}

void tagrowcells(std::int32_t i) {
  if (loadlistrowcount > llr.rowsperpage || loadlistrowcount < 1) {
    // The rows and the pages have come apart: the list would be wrong from here on, so it stops
    // (the document made so far is still ended and shown).
    platform::msgbox("problem with 'nostr' - call programmer", platform::okonly, "Load List Printout");
    llr.stopped = true;
    return;
  }
  const tagfields& tag = tagtable[static_cast<std::size_t>(i)];
  loadlistcells cells{};
  for (std::size_t k = 1; k <= 7; ++k) cells[k] = nounderscores(tag[k]);
  // Tag fields 4 and 6 are printed in each other's place. From here on cell 4 holds the bend type,
  // which sketch relies on.
  std::swap(cells[4], cells[6]);
  cells[4] = core::replaceall(cells[4], "STR", "");
  std::int16_t column = 0, line = 0;
  loadlistlineposition(loadlistrowcount, column, line, llr.topline);
  printloadlistcells(cells, column, line);
  drawloadlistlinebox(line, column);
  sketch(i, cells);
}

// A closing row: its text left-aligned inside the row's box, no sketch.
void closingrow(const std::string& t) {
  // Closing rows use the same counter as the tags, so they take the next places on the page and
  // count towards its limit.
  ++loadlistrowcount;
  std::int16_t column = 0, line = 0;
  loadlistlineposition(loadlistrowcount, column, line, llr.topline);
  if (!t.empty()) text(t, column + 1, line);
  drawloadlistlinebox(line, column);
}

// The heading must come before the page number is raised, since it prints that number plus 1. A
// new page is opened only when tags remain, so the list does not end on an empty page.
void loadlistpageend(std::int32_t i, std::int32_t n) {
  loadlistpageheading();
  printloadlistheads(3, llr.topline);
  llr.pagestarted = false;
  loadlistrowcount = 0;
  ++llr.pagenumber;
  if (i < n) printnewpage(llr.pagenumber);
}

void loadlisttagrow(std::int32_t i, std::int32_t n) {
  ++loadlistrowcount;
  tagrowcells(i);
  if (llr.stopped) return;
  // The three closing rows follow the last tag without a page check. In the usual layout the limit
  // of 20 leaves room for them: 20 tags and 3 closing rows make 23, within the 25 rows the page
  // can hold.
  if (i == n && settings::gs.parmsline440) {
    llr.closingrows = true;
    closingrow("");
    closingrow("__   LOADER:                           CHECKER:");
    closingrow("__   RECEIVED BY:                           DATE:");
  }
  // With 17 tags the closing rows bring the count to exactly 20 and the page ends here. On any
  // other count it stays open and printtagloadlist ends it after its loop.
  if (loadlistrowcount == llr.rowsperpage) loadlistpageend(i, n);
}

}  // namespace

// Prints a row for each entry of the shared tag table; the lines serve the weight, the material
// check and the longest bar. It changes the caller's release when the job tracker is in use.
void printtagloadlist(std::vector<store::barline>& lines, store::jobrecord& job,
                      store::releaserecord& release) {
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  // A fresh state drops the last sketch type, the longest bar text and the page numbers of an
  // earlier list.
  llr = loadlistrun{};
  llr.lines = &lines;
  llr.job = &job;
  llr.rel = &release;
  loadlistrowcount = 0;
  v.setorientation(0);
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginright(0);
  v.setmarginbottom(0);
  platform::ui().hourglass(true);
  v.setpreview(g.parmsline168 != 0);
  v.setdocname("Load List");
  v.startdoc();
  llr.materialcheck = materials::linesmatchreleasematerial(release, lines);
  // The four characters are taken before trimming, so the note has to begin with "SCN:" itself; a
  // leading blank makes the test fail.
  llr.scnnote = core::ucase(core::trimvariant(core::left(release.note[2], 4))) == "SCN:";
  bls.options.lengthsimperial = bls.options.weightsimperial = g.isimperiallengths;
  lines::weighttotals totals;
  lines::totalalllines(lines, totals, false);
  // Scrap goes into the totals before the load weight is read from them.
  applyscraptototals(totals);
  // The heading prints the load in pounds, a metric job's kilograms converted before the one
  // rounding, so that it reads as the load's pounds do elsewhere.
  const double total = core::roundhalfeven(totals(materials::mg.materialcount, lines::groupall, lines::qtyweight, 1, 1) *
                                           (g.isimperiallengths ? 1 : 2.2046));
  // A load without weight leaves the text empty, and the heading then prints "0 LBS".
  if (total > 0) llr.totalweight = core::trimvariant(core::formatnumberwidth(total, 7)) + " LBS";
  const auto n = static_cast<std::int32_t>(tagtable.size()) - 1;
  // The count follows the rows a page holds.
  const std::int32_t perpage = g.iscustomersouthveran || g.parmsline440 ? 20 : 25;
  llr.pagecount = static_cast<std::int16_t>(n < 1 ? 0 : (n - 1) / perpage + 1);
  if (g.isjobtrackerusing) {
    // The field has 16 bits, so a count above 32767 is stored as 32767. A failed write is reported
    // and the list is printed all the same.
    release.lasttagnumber = static_cast<std::int16_t>(std::min<std::int32_t>(n, INT16_MAX));
    const platform::fileresult written =
        store::writebarlistheader(store::barlistfullpath(release.releasenumber), job, release);
    if (!written)
      platform::msgbox("The bar list's last tag number was not saved:\r\n" + written.error,
                       platform::okonly, "Load List Printout");
  }
  for (std::int32_t i = 1; i <= n && !llr.stopped; ++i) {
    llr.pagestarted = true;
    llr.topline = 11;
    llr.rowsperpage = 25;
    // The heading of this layout sits 10.2 lines lower, so its rows begin ten lines further down
    // and fewer fit.
    if (g.iscustomersouthveran) {
      llr.topline = 21;
      llr.rowsperpage = 20;
    } else if (g.parmsline440) {
      llr.rowsperpage = 20;
    }
    loadlisttagrow(i, n);
  }
  // Ends a page that is only partly filled. If the last tag filled its page, pagestarted is
  // already off and no second heading is printed; passing n twice keeps a new page from being
  // opened.
  if (llr.pagestarted && !llr.stopped) loadlistpageend(n, n);
  // The records and lines belong to the caller: nothing of them is kept past the call.
  llr.lines = nullptr;
  llr.job = nullptr;
  llr.rel = nullptr;
  v.enddoc();
  printpreviewsettings(false);
  platform::ui().hourglass(false);
}

// Prints the heading of the page just filled, from the run state alone. All positions are fixed,
// so it can follow the rows.
void loadlistpageheading() {
  if (!llr.job || !llr.rel || !llr.lines) return;  // no load list is being printed
  const settings::settingsglobals& g = settings::gs;
  const store::jobrecord& job = *llr.job;
  const store::releaserecord& rel = *llr.rel;
  const double h = g.iscustomersouthveran ? 10.2 : 0;
  // The shift is counted in text lines of a sixth of an inch, while the symbol is placed in
  // tenths: 10.2 lines become 17.
  printloadsymbol(50.0, 1.75 + h * 10 / 6);
  drawloadlistheadingbox(g.iscustomersouthveran ? 16 : 2, 3, 78, 11);
  if (g.iscustomersouthveran) {
    if (core::isblanktext(llr.longestbar)) {
      std::string jobnumber = job.jobnumber;
      llr.longestbar = bending::longestbartext2(*llr.lines, jobnumber, 0);
    }
    const std::size_t p = core::instr(core::ucase(llr.longestbar), "STOCK");
    // Keeps the text up to four characters before "STOCK": found at position 20, it leaves the
    // first 15. The shortened text is stored, so later pages find nothing more to cut.
    if (p > 0) llr.longestbar = core::leftbounded(llr.longestbar, static_cast<std::int32_t>(p) - 5);
    text(llr.longestbar, 4.0, 0 + h);
  }
  text(loadlisttoday(), 4.0, 2 + h);
  std::string title = prs.loadsymbol.empty() || core::isblanktext(prs.loadsymbol)
                          ? "LOAD LIST FOR RECENTLY PRINTED TAGS"
                          : "LOAD LIST FOR RECENT TAGS";
  if (g.iscustomertambrex) title = core::replaceall(title, "LOAD", "CHECK");
  text(title, 19.5, 2 + h);
  text("Page " + std::to_string(llr.pagenumber + 1) + " of " + std::to_string(llr.pagecount), 75.0,
       2 + h, true);
  std::string material;
  if (llr.materialcheck) {
    std::string part = materials::coatingnamefromcode(core::trimvariant(rel.matcode));
    if (!core::isblanktext(rel.grade)) {
      if (!core::isblanktext(part)) part += ", ";
      part += "GRADE " + core::trimvariant(rel.grade);
    }
    material = "Material: " + core::trimvariant(part);
  }
  // Row positions of the heading, used from 1. Five lines stand 1.25 apart when there is a note or
  // a material. Otherwise four lines stand 1.5 apart, and the fifth position is the heading's top
  // line, where the order and drawing numbers then go.
  double r[6];
  if (llr.scnnote || !core::isblanktext(material)) {
    const double rows[5] = {3.7, 4.95, 6.2, 7.45, 8.7};
    for (int k = 0; k < 5; ++k) r[k + 1] = rows[k] + h;
  } else {
    const double rows[5] = {4.0, 5.5, 7.0, 8.5, 0};
    for (int k = 0; k < 5; ++k) r[k + 1] = rows[k] + h;
  }
  text("Contractor", 4.0, r[1]);
  text("Project Name", 4.0, r[2]);
  text("Material For", 4.0, r[3]);
  const std::string location = core::left(core::trimvariant(job.location1) + "  " + core::trimvariant(job.location2) +
                                              "  " + core::trimvariant(job.citystzip),
                                          75);
  bool rest = true;
  // This customer gets its job number in place of the location, and the delivery, note, order and
  // load texts are skipped.
  if (g.iscustomersolqua) {
    rest = false;
    if (!core::isblanktext(job.customerjobno)) {
      text("Customer Job", 4.0, r[4]);
      text(": " + core::trimvariant(job.customerjobno), 16.5, r[4]);
    }
  } else if (!core::isblanktext(rel.relbiditem)) {
    // Two smaller lines share the space of row 4, 0.7 of a line apart: the bid item above and the
    // location below.
    sized("SAC", 4.0, r[4] - 0.15, 10);
    const std::string bid = ": " + core::left(core::trimvariant(rel.relbiditem), 75);
    llr.workingsize = 10;
    fitloadlistheadingtext(bid, llr.workingsize);
    sized(bid, 16.5, r[4] - 0.15, llr.workingsize);
    sized("Location", 4.0, r[4] + 0.55, llr.workingsize);
    const std::string loc = ":" + location;
    // Set back before each fit, because fitting can only make the size smaller.
    llr.workingsize = 10;
    fitloadlistheadingtext(loc, llr.workingsize);
    sized(loc, 16.5, r[4] + 0.55, llr.workingsize);
  } else {
    text("Location", 4.0, r[4]);
    const std::string loc = ": " + location;
    llr.workingsize = 16.5;
    fitloadlistheadingtext(loc, llr.workingsize);
    sized(loc, 16.5, r[4], llr.workingsize);
  }
  if (rest) {
    if (g.iscustomerbrandik) text("24 HRS. FOR ANY SHORTAGE", 76.0, r[4], true);
    std::string delivery = core::trimvariant(rel.relcolor);
    if (!core::isblanktext(rel.datetodeliver))
      delivery = "Deliver: " + core::trimvariant(rel.datetodeliver) + "  " + delivery;
    // With a note the delivery text moves down to the fifth row, on the right of the note's own
    // line.
    if (!core::isblanktext(delivery)) text(delivery, 77.5, llr.scnnote ? r[5] : r[4], true);
    if (llr.scnnote) {
      text("Varnholt Rel. #", 4.0, r[5]);
      text(": " + core::trimvariant(rel.note[1]) + std::string(10, ' ') + core::trimvariant(rel.note[2]), 16.5, r[5]);
    }
    std::string order;
    if (!core::isblanktext(rel.orderno)) order += "   PO " + core::trimvariant(rel.orderno) + "   ";
    if (!core::isblanktext(rel.dwgno)) order += "   Dwg " + core::trimvariant(rel.dwgno);
    order = material + "   " + order;
    // Centred on column 40 by starting half its length to the left: 30 characters start at column
    // 25.
    if (!core::isblanktext(order)) text(order, 40 - 0.5 * static_cast<double>(order.size()), r[5]);
    const std::string load = core::trimvariant(rel.shipperloadno);
    // A load number is printed only when it is numeric and above zero. Passing it through its
    // value drops leading zeros, so "007" shows as 7.
    if (g.parmsline514 == 1 && core::isnumeric(load) && core::val(load) > 0)
      sized("LOAD# " + core::trimvariant(core::numstr(core::val(load))), 3.5, r[5], 18, false, 255);
  }
  text(": " + core::trimvariant(job.customer), 16.5, r[1]);
  text(": " + core::trimvariant(job.jobname), 16.5, r[2]);
  text(": " + core::trimvariant(rel.materialusage), 16.5, r[3]);
  text("Job #", 55.0, r[1]);
  text(":", 62.5, r[1]);
  text(core::trimvariant(job.jobnumber), 75.0, r[1], true);
  const std::string releasenumber = core::trimvariant(rel.releasenumber);
  // The number is right-aligned at column 75, so a long one grows to the left. Each character
  // beyond nine moves the label one column left: twelve characters put it at 52.
  const double c = 55.0 - std::max<double>(0, static_cast<double>(releasenumber.size()) - 9);
  text("Release", c, r[2]);
  text(":", c + 7.5, r[2]);
  text(releasenumber, 75.0, r[2], true);
  text("Total Wt", 55.0, r[3]);
  text(":", 62.5, r[3]);
  text(llr.totalweight.empty() ? std::string("0 LBS") : llr.totalweight, 75.0, r[3], true);
}

// Lowers size by half a point until the text fits in 6.2 inches, and hands the result back in the
// argument. When the release has a delivery date, 1.9 inches are held back for the text at the
// right of the row. The printer is left in the last font tried.
void fitloadlistheadingtext(const std::string& t, double& size) {
  const double extra = llr.rel && !core::isblanktext(llr.rel->datetodeliver) ? 1.9 : 0;
  VSPrinter& v = vsprinter();
  for (;;) {
    printfontset(static_cast<float>(size), 0);
    const double width = v.textwidth(t) / 1440;
    // The limit of 4 ends the loop for a text too long to fit at any size.
    if (width + extra < 6.2 || size <= 4) break;
    size -= 0.5;
  }
}

// Prints the symbol in one of two ways: small and in one piece for three or more characters, or
// large with a colour for each character. Customer 38 gets the large form for longer symbols too.
void printloadsymbol(double x, double y) {
  if (core::isblanktext(prs.loadsymbol)) return;
  VSPrinter& v = vsprinter();
  const std::string savedname = v.fontname();
  const double savedsize = v.fontsize();
  const std::string& s = prs.loadsymbol;
  if (s.size() >= 3 && settings::gs.customernumber != 38) {
    printtextbox(s, x, y, 24, 0);
  } else {
    const std::int32_t c1 = materials::colorrgbblackoption(prs.loadsymbolcolor1);
    if (core::isblanktext(prs.loadsymbolcolor1) && core::isblanktext(prs.loadsymbolcolor2) &&
        core::isblanktext(prs.loadsymbolcolor3)) {
      printtextbox(s, x + 4, y - 0.75, 42, 0);
    } else if ((core::sametextignorecase(prs.loadsymbolcolor1, prs.loadsymbolcolor2) &&
                core::sametextignorecase(prs.loadsymbolcolor1, prs.loadsymbolcolor3)) ||
               s.size() == 1) {
      printtextbox(s, x + 4, y - 0.75, 42, c1);
    } else {
      // A single character was dealt with above, so at least two exist here and taking the second
      // is valid.
      printtextbox(s.substr(0, 1), x + 2, y - 0.75, 42, c1);
      printtextbox(s.substr(1, 1), x + 7, y - 0.75, 42,
                   materials::colorrgbblackoption(prs.loadsymbolcolor2));
      // The third place shows the last character, so a symbol of more than three shows its first,
      // second and last.
      if (s.size() > 2)
        printtextbox(s.substr(s.size() - 1), x + 11, y - 0.75, 42,
                     materials::colorrgbblackoption(prs.loadsymbolcolor3));
    }
  }
  printfontcourier();
  // The name and size from before the call go back last, so that they replace what
  // printfontcourier has set.
  v.setfontname(savedname);
  v.setfontsize(savedsize);
}

// Clears the shared load list state, the work-order groups and this file's run state together, so
// nothing of one list is left for the next.
void resetloadlists() {
  lls = loadliststate{};
  clearworkordergroups();
  llr = loadlistrun{};
}

}  // namespace printing

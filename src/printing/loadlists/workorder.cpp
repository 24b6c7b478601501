// The work-order summary: the job ticket of a production run of tags.
#include <cmath>

#include "bending/checks/bartexts.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/loadlists/loadlists.h"
#include "printing/surface.h"

namespace printing {

namespace {

constexpr double colw = 144, rowh = 180;
// Offsets in columns from the left edge of a row's box. Text in cell 0 would start at its offset,
// the other cells end at theirs, a little left of the dividers in drawworkorderitembox, so the two
// lists have to change together.
constexpr double itemoffset[8] = {0, 4, 8, 13, 17, 21, 30, 36};
constexpr std::int16_t rowspercolumn = 25, rowsperpage = 50;
constexpr double baseline = 25;

// The group heading rows already added in this summary, by type 1..4.
std::array<bool, 5> groupheadings{};

void text(const std::string& t, double column, double line, bool right) {
  std::string s = t;
  printworkordertext(s, column, line, core::toflag(right));
}


// "Friday, Mar 15 2024 02:05 PM".
std::string reportprintedtext() {
  const std::tm tm = loadlistnow();
  const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d %s", hour12, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + " " + time;
}

// One pass over the tag table. printworkordersummary makes two of these, the first to count pages
// and the second to draw them; both must break pages alike, or "Page1 of 3" would not match the
// paper. The bar lines are held by reference and must outlive the object.
class workordersummary {
 public:
  workordersummary(std::vector<store::barline>& lines, const store::jobrecord& job,
                   const store::releaserecord& release, std::int32_t pagecount)
      : lines_(lines), job_(job), rel_(release), pagecount_(pagecount) {}

  void run() {
    const settings::settingsglobals& g = settings::gs;
    bls.printpagecount = 0;
    bls.printtoprow = 13;
    bls.options.lengthsimperial = bls.options.weightsimperial = g.isimperiallengths;
    bls.lengthsconverted = bls.weightsconverted = 0;
    bls.weightfactor = 1;
    bls.weightunittext = g.isimperiallengths ? "LB" : "KG";
    lines::weighttotals totals;
    lines::totalalllines(lines_, totals, false);
    bls.printrowcount = 0;
    regroupworkordertable(totals);
    largest_ = 0;
    for (std::size_t r = 1; r < tagtable.size(); ++r)
      largest_ = std::max(largest_, core::val(tagtable[r][1]));
    // True while rows are waiting for their page heading and number. With 50 rows the loop closes
    // the page itself and no empty second page follows; with 51 the last row's page is closed
    // after the loop.
    bool pending = false;
    // Entry 0 is a placeholder. The regrouped table has at least three entries, so the subtraction
    // cannot wrap below zero.
    const std::size_t n = tagtable.size() - 1;
    for (std::size_t r = 1; r <= n; ++r) {
      pending = true;
      ++bls.printrowcount;
      std::int16_t column = 0, line = 0;
      workorderitemposition(bls.printrowcount, column, line, baseline, rowspercolumn);
      workordercells cells = workorderrowcells(tagtable[r]);
      printworkorderitemcells(cells, column, line);
      drawworkorderitembox(line, column, core::toflag(!bls.rowdividersoff));
      if (bls.printrowcount == rowsperpage) {
        endpage(r == n);
        pending = false;
      }
    }
    if (pending) endpage(true);
  }

 private:
  // Finishes a page after its rows, when the row count tells whether the right column needs heads:
  // 25 rows get one set, 26 get two. pageheading must come before printworkorderpageof, which
  // raises the page count and would suppress the first-page block.
  void endpage(bool lastrow) {
    pageheading();
    printworkorderitemheads(3, baseline);
    if (bls.printrowcount > rowspercolumn) printworkorderitemheads(41, baseline);
    bls.printrowcount = 0;
    printworkorderpageof(pagecount_);
    if (blprintpass && !lastrow) printnewpage(bls.printpagecount);
  }

  void pageheading() {
    if (blprintpass)
      for (double bottom : {7.5, 14.0, 18.5, 23.0}) drawbox(2, 3, 78, bottom - 2);
    const settings::settingsglobals& g = settings::gs;
    text("BID: " + core::trimvariant(rel_.reldescriptor), 40, 2, false);
    text("AC: " + rel_.reldescriptor, 40, 4, false);
    text("SAC: " + core::trimvariant(rel_.relbiditem), 40, 6, false);
    text("DET: " + core::trimvariant(rel_.inputby), 50, 4, false);
    text("LAB: " + job_.inspectedby, 50, 6, false);
    text("MTR? " + core::trimvariant(job_.mtrrequired), 60, 6, false);
    text("JOB DESC", 5, 8, false);
    text(core::trimvariant(job_.jobname), 8, 9.5, false);
    text(core::trimvariant(job_.location1), 8, 11, false);
    text(core::trimvariant(g.iscustomermirandole ? job_.citystzip : job_.location2), 8, 12.5, false);
    text("CUSTOMER", 35, 8, false);
    text(core::trimvariant(job_.customer), 38, 9.5, false);
    text(core::trimvariant(job_.phoneno), 38, 11, false);
    text("DATE WANTED " + core::trimvariant(rel_.datetodeliver), 38, 12.5, false);
    text("TIME WANTED ", 58, 12.5, false);
    text("ORDER DATE", 5, 15, false);
    text("SHIP VIA " + core::trimvariant(rel_.note[10]), 21, 15, false);
    text("DWG# ", 38, 15, false);
    text("JOB-REL ", 62, 15, false);
    text(core::trimvariant(rel_.dateordered), 8, 16.5, false);
    text(core::trimvariant(rel_.dwgno), 41, 16.5, false);
    text(core::trimvariant(rel_.releasenumber), 65, 16.5, false);
    text(core::trimvariant(rel_.materialusage), 8, 20.5, false);
    // The rest goes on the first page only: the count is still 0 there, since endpage raises it
    // after this heading.
    if (bls.printpagecount != 0) return;
    std::int32_t count = 0;
    receivedby(printreceivedby(count), 76, 80);
    text("Report Printed " + reportprintedtext(), 4, 83, false);
    std::string summary = core::trimvariant(job_.jobnumber);
    std::string longest = bending::longestbartext2(lines_, summary, 0);
    const std::size_t stock = longest.find("Stock");
    if (stock != std::string::npos) longest = longest.substr(0, stock);
    text(core::trimvariant(longest), 76, 20, true);
    text("# Tags:" + core::numstr(largest_), 76, 22, true);
  }

  // The received-by block, its lines one under the other, the block ending at the column.
  void receivedby(const std::string& block, double column, double line) {
    if (!blprintpass) return;
    std::vector<std::string> parts;
    std::size_t from = 0;
    // An offset equal to the size is let through, so "a\r\nb\r\n" splits into "a", "b" and an
    // empty part. The pop below drops that last one; an empty block keeps its single empty line.
    while (from <= block.size()) {
      const std::size_t end = block.find("\r\n", from);
      parts.push_back(block.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 2;
    }
    if (!parts.empty() && parts.back().empty() && parts.size() > 1) parts.pop_back();
    VSPrinter& v = vsprinter();
    const std::string font = core::trimvariant(settings::gs.printerport);
    if (!font.empty()) v.setfontname(font);
    v.setfontsize(10.5);
    double widest = 0;
    for (const std::string& p : parts) widest = std::max(widest, v.textwidth(p));
    // The widest line ends at the column and the others start level with it: at column 76 with a
    // widest line of 2000 units, x is 10944 - 2000 = 8944.
    const double x = column * colw - widest;
    double y = line * rowh;
    for (const std::string& p : parts) {
      v.setcurrenty(y);
      v.setcurrentx(x);
      if (!p.empty()) v.printtext(p);
      y += v.textheight();
    }
  }

  std::vector<store::barline>& lines_;
  const store::jobrecord job_;
  const store::releaserecord rel_;
  std::int32_t pagecount_;
  double largest_ = 0;
};

}  // namespace

void workorderitemposition(std::int16_t k, std::int16_t& column, std::int16_t& line, double base,
                           std::int16_t rowspercolumn) {
  const bool right = k > rowspercolumn;
  column = right ? 41 : 3;
  line = core::cint16(base + 2.0 * (right ? k - rowspercolumn : k));
}

void printworkorderpageof(std::int32_t pagecount) {
  ++bls.printpagecount;
  text("Page" + core::numstr(bls.printpagecount) + " of " + core::trimvariant(core::numstr(pagecount)),
       76, 1.8, true);
}

void printworkorderitemheads(double column, double line) {
  workordercells heads = {"",     "Item",   "Qty",
                          "Size", "Bend",   "Mark",
                          "Length", bls.options.weightsimperial ? "LBS" : "KG"};
  printworkorderitemcells(heads, column, line);
  drawworkorderitembox(core::cint16(line), column, -1);
}

void printworkorderitemcells(workordercells& cells, double column, double line) {
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (core::isblanktext(cells[k])) continue;
    std::string t = core::trimrightnulsandblanks(cells[k]);
    printworkordertext(t, column + itemoffset[k], line, core::toflag(k != 0));
  }
}

void drawworkorderitembox(std::int16_t line, double column, flag dividers) {
  if (!blprintpass) return;
  const double top = line * rowh - 90, bottom = line * rowh + 270;
  vsprinter().drawrectangle(column * colw, top, (column + 37) * colw, bottom);
  if (!dividers) return;
  for (double k : {4.25, 8.25, 13.5, 17.25, 24.5, 31.5}) drawverticalrule(column + k, top, bottom);
  if (column < 20) drawverticalrule(column + 37, top, bottom);
}

void printworkordertext(std::string& t, double column, double line, flag rightalign) {
  if (!blprintpass) return;
  VSPrinter& v = vsprinter();
  const std::string font = core::trimvariant(settings::gs.printerport);
  if (!font.empty()) v.setfontname(font);
  v.setfontsize(10.5);
  double x = column * colw;
  if (rightalign) {
    t = core::trimleftnulsandblanks(t);
    const std::size_t dash = core::instr(t, "-");
    const bool shortdimension = bls.dimcellmode && t.size() <= 4 && dash > 0 && dash + 2 == t.size();
    // In dimcellmode a text of up to four characters with a dash near its end is measured with a
    // "2" in front but printed without it, so it ends one digit's width left of the column.
    x -= v.textwidth(shortdimension ? "2" + t : t);
  }
  v.setcurrenty(line * rowh);
  v.setcurrentx(x);
  v.printtext(t);
}

// Called once per summary, not between the passes: the second pass regroups a table that already
// holds the heading rows, and cleared marks would add them again.
void clearworkordergroups() { groupheadings = {}; }

// Rebuilds tagtable in type order, keeping the row order within a type, and appends a weight
// summary. Rows whose field 9 is not 1 to 4 are dropped. Summary rows carry 5, so the second pass
// throws away the old ones and builds them anew instead of doubling them.
void regroupworkordertable(const lines::weighttotals& totals) {
  static const char* const headings[5] = {"", "Type: Straight", "Type: Heavy", "Type: Light",
                                          "Type: Other"};
  std::vector<tagfields> work{tagfields{}};
  work.reserve(tagtable.size() + 8);
  for (int type = 1; type <= 4; ++type)
    for (std::size_t r = 1; r < tagtable.size(); ++r) {
      if (core::val(tagtable[r][9]) != type) continue;
      if (!groupheadings[static_cast<std::size_t>(type)]) {
        groupheadings[static_cast<std::size_t>(type)] = true;
        tagfields heading{};
        heading[5] = headings[type];
        heading[9] = std::to_string(type);
        work.push_back(heading);
      }
      work.push_back(tagtable[r]);
    }
  tagfields separator{};
  separator[9] = "5";
  work.push_back(separator);
  tagfields head{};
  head[1] = "Size";
  head[3] = "Str";
  head[5] = "Heavy";
  head[4] = "Light";
  head[7] = "Total";
  head[9] = "5";
  work.push_back(head);
  const materials::materialsglobals& m = materials::mg;
  // Weights of the straight, heavy bent, light bent and all classes into fields 3, 5, 4 and 7.
  static const std::int32_t classes[4] = {lines::groupstraight, lines::groupheavy,
                                          lines::grouplight, lines::groupall};
  // workorderrowcells moves field 4 to cell 6, so these print from left to right as straight,
  // heavy, light and total.
  static const std::size_t fields[4] = {3, 5, 4, 7};
  for (std::int32_t i = 1; i <= m.materialcount; ++i) {
    // The last index becomes the "TOT" row and is added even when its weights are blank; the
    // others need a rebar material with pieces in the totals.
    const bool last = i == m.materialcount;
    const materials::materialrecord& row = m.materials[static_cast<std::size_t>(i)];
    if (!last && !(materials::materialisrebar(row.mat6) &&
                   totals(i, lines::groupall, lines::qtypieces, 1, 1) > 0))
      continue;
    tagfields summary{};
    summary[1] = last ? "TOT" : core::trimvariant(row.mat6);
    summary[9] = "5";
    for (int c = 0; c < 4; ++c) {
      // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. A weight of 0.5 rounds to 0 and
      // leaves its field blank.
      const double w = core::roundhalfeven(bls.weightfactor * totals(i, classes[c], lines::qtyweight, 1, 1));
      if (w > 0) summary[fields[c]] = core::formatnumberwidth(w, 7);
    }
    work.push_back(summary);
  }
  tagtable = std::move(work);
}

workordercells workorderrowcells(const tagfields& row) {
  workordercells c{};
  for (std::size_t k = 1; k <= 7; ++k) c[k] = core::replaceall(row[k], "_", "");
  // The table keeps the length in field 4 and the bend in field 6, the printed heads the other way
  // round. After the swap "STR" is taken out of the bend, so a straight bar shows an empty Bend
  // cell.
  std::swap(c[4], c[6]);
  c[4] = core::replaceall(c[4], "STR", "");
  return c;
}

void printworkordersummary(std::vector<store::barline>& lines, const store::jobrecord& job,
                           const store::releaserecord& release) {
  const store::jobrecord jobcopy = job;
  const store::releaserecord relcopy = release;
  VSPrinter& v = vsprinter();
  platform::ui().hourglass(true);
  clearworkordergroups();
  // With the flag at 0 the text and box helpers return early, so this run only counts pages. It
  // has to come first because page one already prints the total.
  blprintpass = 0;
  workordersummary(lines, jobcopy, relcopy, 0).run();
  const std::int32_t pagecount = bls.printpagecount;
  v.setpreview(settings::gs.parmsline168 != 0);
  bls.printpagecount = 0;
  blprintpass = -1;
  v.setdocname("Work Order Summary");
  v.startdoc();
  workordersummary(lines, jobcopy, relcopy, pagecount).run();
  v.enddoc();
  blprintpass = 0;
  printpreviewsettings(false);
  platform::ui().hourglass(false);
}

}  // namespace printing

// The union recut list printout.
#include "core/clock.h"
#include "printing/loadlists/recutlist.h"

#include <cmath>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/shiplayout.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace printing {

std::tm loadlistnow() { return core::localnow(); }

std::string loadlisttoday() { return core::todaymmddyy(); }

namespace {

// The printer measures in 1440ths of an inch: a column of a tenth is 144 and a row of an eighth is
// 180.
constexpr double colw = 144, rowh = 180;
// Offsets from the left edge of a half, indexed by cell number, with slot 0 unused. Cell 4 starts
// at its column; the other cells end at theirs.
constexpr double cellcolumn[8] = {0, 4, 9, 15, 17, 29, 33, 46};

void text(const std::string& t, double column, double row, bool right) {
  std::string s = t;
  printrightaligned(s, column, row, core::toflag(right));
}

// Every length conversion of the list: a metric length in quarter-inches, rounded to the inch.
std::int32_t metrictoquarters(std::int32_t mm) {
  // The millimetres become quarter-inches first and are rounded there, then go to the inch: 1000
  // mm gives 157.48, so 157 quarters enter the second rounding.
  const auto q = static_cast<std::int32_t>(core::roundhalfeven(mm * 0.03937 * 4));
  return core::roundquarterstoinch(q, -1, 0);
}

// True when the stored lengths are metric and the list shows the other unit. It reads
// bls.lengthsconverted, so setconversion must have run for this list.
bool convertmetric() { return settings::gs.ismetriclengths && bls.lengthsconverted; }

std::string lengthtext(std::int32_t length) {
  if (convertmetric()) return core::formatlengthinunit(metrictoquarters(length), -1);
  return core::formatlengthotherunit(length, bls.lengthsconverted);
}

// The rounding is for the printed length; the weight in recutrowcells is taken from the unrounded
// line.
std::int32_t taglength(const store::barline& line) {
  return store::roundtaglengths() ? core::roundtoinchnearest(line.taglen) : line.taglen;
}

// A unit counts as converted when the option asked for differs from the shop's own. An imperial
// shop with imperial weights off gets factor 0.4536 and "KG"; a metric shop with them on gets
// 2.2046 and "LB". The rows and the weight summary both read these values, so this runs before
// either.
void setconversion() {
  const bool imperial = settings::gs.isimperiallengths != 0;
  bls.lengthsconverted = core::toflag((bls.options.lengthsimperial != 0) != imperial);
  bls.weightsconverted = core::toflag((bls.options.weightsimperial != 0) != imperial);
  bls.weightfactor = !bls.weightsconverted ? 1.0 : imperial ? 0.4536 : 2.2046;
  bls.weightunittext = bls.options.weightsimperial ? "LB" : "KG";
}

std::string laborsuffix(const store::barline& l) { return lines::laborcodesuffix(l); }

// One run of the layout over the lines (the counting pass and the printing pass alike).
class recutpass {
 public:
  recutpass(std::vector<store::barline>& lines, std::int32_t totalpages)
      : lines_(lines), totalpages_(totalpages) {}

  // The order matters: the conversion flags come before any weight, and the summary comes before
  // the rows because it works out where the first page's rows begin. Every counter is set anew, so
  // the printing pass repeats the counting pass exactly and the page total holds.
  void run() {
    bls.printpagecount = 0;
    bls.printtoprow = 13;
    firstpage_ = true;
    setconversion();
    projectblock();
    lines::weighttotals totals;
    lines::totalalllines(lines_, totals, false);
    weightsummary(totals);
    rows();
  }

 private:
  // Boxes are held back in the counting pass here, since drawbox is called without any other test
  // of the pass.
  void box(std::int16_t row, double from, double to, double rows) {
    if (bls.isprintingpass) drawbox(row, from, to, rows);
  }

  // Runs once per pass, so the block stands on the first page alone. It starts two rows above
  // bls.printtoprow, at row 11 when run has set that to 13.
  void projectblock() {
    const store::jobrecord& job = store::stg.curjob;
    const store::releaserecord& rel = store::stg.currelease;
    const std::int16_t y = static_cast<std::int16_t>(bls.printtoprow - 2);
    box(y, 0, 100, 4);
    struct group {
      double labelcolumn, valuecolumn;
      const char* labels[3];
      std::string values[3];
    };
    const group groups[3] = {
        {12, 12, {"Project Notes:", "D.O.T.:", "ID#:"}, {"", job.dot, job.idno}},
        {42, 43, {"Inspector:", "Contact:", "Fab Info:"}, {job.inspectedby, job.contact, rel.fabinfo}},
        {90, 91, {"Delivery Date:", "Input By:", "Fab Location:"},
         {rel.datetodeliver, rel.inputby, rel.fablocation}}};
    for (const group& g : groups)
      for (int k = 1; k <= 3; ++k) {
        // Three lines share the four-row box, so they step by a third of it: 11, 12.333 and
        // 13.666.
        const double row = y + (k - 1) * 1.333;
        text(g.labels[k - 1], g.labelcolumn, row, true);
        text(core::trimvariant(g.values[k - 1]), g.valuecolumn, row, false);
      }
  }

  void summarybox(double row) {
    if (bls.isprintingpass) drawrecutrowbox(row, 0, 100);
  }

  // Prints a row for each reinforcing material in use and a totals row. The variable r is the
  // offset below bls.printtoprow and moves even in the counting pass, because the start of the
  // line rows is derived from it at the end.
  void weightsummary(const lines::weighttotals& t) {
    const settings::settingsglobals& g = settings::gs;
    const materials::materialsglobals& m = materials::mg;
    double r = 4;
    {
      double from = 0, to = 100;
      if (bls.isprintingpass) drawbarlistrowbox(bls.printtoprow + r, from, to, 0);
      // This is the unit shown, not the one stored: a metric shop unconverted, or an imperial shop
      // converted.
      const bool metric = (g.ismetriclengths && !bls.weightsconverted) ||
                          (g.isimperiallengths && bls.weightsconverted);
      text(metric ? "METRIC WEIGHT SUMMARY (KG)" : "WEIGHT SUMMARY (LBS)", 37, bls.printtoprow + r,
           false);
    }
    r += 2;
    static const char* kinds[4] = {"   TOTAL", "  STRAIGHT", " LIGHT BENT", "HEAVY BENT"};
    for (int n = 1; n <= 4; ++n) text(kinds[n - 1], 13 + 23 * (n - 1), bls.printtoprow + r, false);
    summarybox(bls.printtoprow + r);
    r += 2;
    text("SIZE", 1, bls.printtoprow + r, false);
    for (int n = 1; n <= 4; ++n)
      for (int k = 1; k <= 2; ++k)
        text(k == 1 ? "Qty" : "Weight", 15 + 23 * (n - 1) + 8 * (k - 1), bls.printtoprow + r, true);
    summarybox(bls.printtoprow + r);
    static const std::int32_t kindof[4] = {lines::groupall, lines::groupstraight,
                                           lines::grouplight, lines::groupheavy};
    for (std::int32_t i = 1; i <= m.materialcount; ++i) {
      // The last material index holds the totals of all materials. Its row is printed whatever it
      // contains, while the others need to be reinforcing bar with at least one piece.
      const bool last = i == m.materialcount;
      const materials::materialrecord& row = m.materials[static_cast<std::size_t>(i)];
      if (!last && !(materials::materialisrebar(row.mat6) &&
                     t(i, lines::groupall, lines::qtypieces, 1, 1) > 0))
        continue;
      r += 2;
      std::string name = "TOTALS";
      if (!last) {
        std::string size, description, grade;
        materials::materialdescription(row.mat6, "", size, description, grade);
        // Materials of category R with a G in the description are named by size in both units and
        // grade; the rest keep their plain description.
        if (core::ucase(core::trimvariant(row.category)) == "R" &&
            core::instr(core::ucase(description), "G") > 0)
          name = core::sizetextbothunitsprint(size) + " Gr " + grade;
        else
          name = description;
      }
      text(name, 1, bls.printtoprow + r, false);
      for (int n = 1; n <= 4; ++n)
        for (int k = 1; k <= 2; ++k) {
          // The unit factor applies to weights alone; pieces are shown as counted.
          const double v = k == 1 ? t(i, kindof[n - 1], lines::qtypieces, 1, 1)
                                  : bls.weightfactor * t(i, kindof[n - 1], lines::qtyweight, 1, 1);
          const double whole = core::roundhalfeven(v);
          // The test is on the rounded value, so a weight of 0.4 leaves its cell empty instead of
          // printing a 0.
          if (whole > 0)
            text(core::formatnumberwidth(whole, 7), 15 + 23 * (n - 1) + 8 * (k - 1),
                 bls.printtoprow + r, true);
        }
      summarybox(bls.printtoprow + r);
    }
    r += 3;
    // Five materials and the totals row take r from 8 to 20, then to 23, so the rows of the first
    // page start at 13 + 23 + 1 = 37.
    firsty0_ = static_cast<std::int16_t>(bls.printtoprow + r + 1);
  }

  // Turns bls.printrowcount, already raised for the row at hand, into a place on the page: the
  // first rows_ rows fill the left half and the next rows_ the right.
  void place(std::int16_t& y, double& x) const {
    std::int16_t column = 0, row = 0;
    twocolumnposition(bls.printrowcount, column, row, y0_, rows_);
    x = column;
    y = row;
  }

  // Later pages hold 23 rows a half from row 11. The first page holds what the summary leaves: a
  // start at row 37 gives (7.5 - 4.625) * 4 = 11.5, so 11 - 1 = 10 rows. A long summary can bring
  // this below 1, which rows() checks for.
  void pagesize() {
    if (!firstpage_) {
      y0_ = 11;
      rows_ = 23;
    } else {
      y0_ = firsty0_;
      rows_ = static_cast<std::int16_t>(std::floor((7.5 - y0_ / 8.0) * 4) - 1);
    }
  }

  void rows() {
    const std::int32_t n = static_cast<std::int32_t>(lines_.size()) - 1;
    std::string previous;
    bls.printrowcount = 0;
    bool pagehasrows = false;
    // The index is raised at the end of the body and not here, because a page may end before line
    // i is printed and the same line must then come round again.
    for (std::int32_t i = 1; i <= n;) {
      const store::barline& line = lines_[static_cast<std::size_t>(i)];
      pagehasrows = true;
      pagesize();
      // endpage clears firstpage_, so the repeat of this line gets the 23 rows of a later page and
      // the loop moves on.
      if (firstpage_ && rows_ < 1) {
        // The summary leaves no room for rows on the first page: the rows start on the next.
        endpage(i, n, true, false);
        continue;
      }
      // A change of size puts an empty boxed row between the groups, except at the top of a half,
      // where the count is 0 or rows_. If that empty row fills the page, the line repeats on the
      // next one with the count at 0, so it gets no second separator.
      if (i > 1 && !core::sametextignorecase(line.szgr, previous) && bls.printrowcount != 0 &&
          bls.printrowcount != rows_) {
        ++bls.printrowcount;
        std::int16_t y = 0;
        double x = 0;
        place(y, x);
        drawrecutlinebox(y, x, true);
        if (bls.printrowcount == 2 * rows_) {
          endpage(i, n, true, true);
          continue;
        }
      }
      ++bls.printrowcount;
      std::int16_t y = 0;
      double x = 0;
      place(y, x);
      recutcells cells = recutrowcells(line);
      printrecutcells(cells, x, y);
      drawrecutlinebox(y, x, !bls.rowdividersoff);
      // The line is already printed here, so endpage is told not to expect it again; a last line
      // that fills the page opens no further page.
      if (bls.printrowcount == 2 * rows_) {
        endpage(i, n, false, true);
        pagehasrows = false;
      }
      previous = line.szgr;
      ++i;
      if (bls.printrowcount == 0) pagehasrows = false;
    }
    // A partly filled last page still lacks its heading and column heads, which are printed when a
    // page ends.
    if (pagehasrows) endpage(n, n, false, true);
  }

  // Ends the page at line i; again: line i is still to be printed (a separator filled the page).
  void endpage(std::int32_t i, std::int32_t n, bool again, bool heads) {
    pageheading();
    if (heads) {
      printrecutcolumnheads(0, y0_);
      // The right half gets its heads only when a row has reached it.
      if (bls.printrowcount > rows_) printrecutcolumnheads(50, y0_);
    }
    firstpage_ = false;
    bls.printrowcount = 0;
    printpageof(totalpages_);
    // A new page is opened only if something will stand on it: a later line, or the last line
    // itself when a separator took its place. The counting pass opens none.
    if (bls.isprintingpass && (i < n || (i == n && again))) printnewpage(bls.printpagecount);
  }

  // The texts come from the current job and release in the store, not from the lines, so these
  // must belong to the list being printed.
  void pageheading() {
    const store::jobrecord& job = store::stg.curjob;
    const store::releaserecord& rel = store::stg.currelease;
    settings::companyheading company{};
    settings::getcompanylines(company, job.companyindex, 0);
    for (int k = 1; k <= 5; ++k) text(company[static_cast<std::size_t>(k)], 42, 1.4 * k, false);
    std::string location = job.location1;
    if (core::isblanktext(location)) location = job.citystzip;
    // The comma goes in only when both parts exist: a release with a grade of 60 and no coating
    // name reads "GRADE 60".
    std::string material = materials::coatingnamefromcode(rel.matcode);
    if (!core::isblanktext(rel.grade)) {
      if (!core::isblanktext(material)) material += ", ";
      material += "GRADE " + core::trimvariant(rel.grade);
    }
    const std::string left[6] = {"", job.customer, job.jobname, location, rel.materialusage,
                                 material};
    static const char* leftlabels[6] = {"", "Contractor:", "Project:", "Location:",
                                        "Material For:", "Material:"};
    // The labels end just before their values: right-aligned at the grid's edge they would lie
    // off the paper.
    for (int k = 1; k <= 5; ++k) {
      text(leftlabels[k], 9.5, 1.4 * k, true);
      text(core::ucase(core::trimvariant(left[k])), 10, 1.4 * k, false);
    }
    static const char* rightlabels[7] = {"",           "Order No.:",   "Bar List No.:",
                                         "Bar List Date:", "LQX Job No.:", "Drawing No.:",
                                         "Sheet No.:"};
    const std::string right[6] = {"", rel.orderno, store::filenamewithoutdat(rel.releasenumber),
                                  loadlisttoday(), job.jobnumber, rel.dwgno};
    for (int k = 1; k <= 6; ++k) text(rightlabels[k], 90, 1.4 * k, true);
    // Stops at 5 while the labels run to 6, because the array of values has no entry for the sheet
    // number.
    for (int k = 1; k <= 5; ++k) text(core::trimvariant(right[k]), 91, 1.4 * k, false);
  }

  std::vector<store::barline>& lines_;
  std::int32_t totalpages_;
  bool firstpage_ = true;
  // The starting values are replaced before use: weightsummary sets firsty0_, and pagesize sets
  // y0_ (the row of the column heads) and rows_ (the rows in one half) before each line.
  std::int16_t firsty0_ = 25, y0_ = 25, rows_ = 16;
};

}  // namespace

// A line is shown in one of three ways: plain, with its own quantity and length; recut, with the
// stock it is cut from in cells 1 to 5 and the result in cell 7; or from remnants, with "USE REMS"
// and no weight. The conversion flags in bls must be set beforehand.
recutcells recutrowcells(const store::barline& line) {
  const settings::settingsglobals& g = settings::gs;
  recutcells c{};
  const bool recut = core::hasrecutvalues(line) != 0;
  const bool remnants = recut && core::sametextignorecase(line.rccode, "R");
  const std::int32_t t = taglength(line);
  c[1] = core::formatnumberwidth(recut ? line.k9 : line.qty, 5);
  {
    std::string size, description, grade;
    materials::materialdescription(line.szgr, "", size, description, grade);
    c[2] = size;
  }
  std::string length;
  if (recut) {
    if (convertmetric()) {
      length = core::formatlengthinunit(metrictoquarters(line.rcshoplen), -1);
      // When the stock is a whole multiple of the tag length, it is shown as that multiple of the
      // converted tag length. Stock of 3000 mm for tags of 1000 mm prints as three times the
      // rounded tag, so the two lengths on the row agree; converted alone, each would be rounded
      // separately. The test for zero also guards the division.
      if (line.rcshoplen > 0 && line.taglen > 0) {
        const double q = static_cast<double>(line.rcshoplen) / line.taglen;
        // The quotient may exceed a whole number by up to 0.01: 3.005 counts as 3, and 3.02 does
        // not.
        if (std::abs(q - std::floor(q)) <= 0.01) {
          const double times = std::floor((line.rcshoplen + 0.02) / line.taglen);
          const auto shown =
              static_cast<std::int32_t>(core::roundhalfeven(times * metrictoquarters(line.taglen)));
          length = core::formatlengthinunit(shown, -1);
        }
      }
    } else {
      length = core::formatlengthotherunit(line.rcshoplen, bls.lengthsconverted);
    }
  } else {
    length = lengthtext(t);
  }
  if (g.parmsline143) length = core::quarterdigittofraction(length);
  c[3] = length;
  // Overwrites the quantity and length worked out above, so it has to follow them.
  if (remnants) {
    c[1] = "USE";
    c[3] = "REMS";
  }
  const std::string suffix = laborsuffix(line);
  const std::string mark = core::trimleftnulsandblanks(line.mark);
  // A mark without a labor suffix is cut to eight characters; one with a suffix is printed in
  // full.
  c[4] = core::isblanktext(suffix) ? core::leftbounded(mark, 8) : mark + suffix;
  double w = 0;
  if (remnants) {
    w = 0;
  } else if (recut) {
    // The weight function reads quantity and length from the line, so the stock's figures are put
    // into a copy and the caller's line keeps its own.
    store::barline stock = line;
    stock.qty = line.k9;
    stock.taglen = line.rcshoplen;
    w = lines::lineweightwithmarkup(stock);
  } else {
    store::barline copy = line;
    w = lines::lineweightwithmarkup(copy);
  }
  // The weight arrives in pounds and is brought to the shop's unit, then to the unit shown. A
  // metric shop that shows pounds multiplies by 0.4536 and by 2.2046, which comes back to about 1.
  if (!g.isimperiallengths) w *= 0.4536;
  w *= bls.weightfactor;
  // Rounded down, not to the nearest: 99.9 prints as 99.
  c[5] = core::formatnumberwidth(std::floor(w), 6);
  c[6] = core::trimvariant(line.typ);
  if (recut)
    c[7] = core::formatnumberwidth(line.qty, 5) + "  @  " + (t < 480 ? " " : "") + lengthtext(t);
  return c;
}

void printrecutcells(recutcells& cells, double x, double y) {
  for (std::size_t k = 1; k <= 7; ++k) {
    if (core::isblanktext(cells[k])) continue;
    // Trailing blanks would push right-aligned text away from its edge. The trimming changes the
    // caller's array.
    cells[k] = core::trimrightnulsandblanks(cells[k]);
    printrightaligned(cells[k], x + cellcolumn[k], y, core::toflag(k != 4));
  }
}

void drawrecutlinebox(double y, double x, bool dividers) {
  if (!bls.isprintingpass) return;
  // The box reaches from half a row above y to one and a half below: for y = 11 that is 1890 to
  // 2250, two rows of 180.
  const double top = y * rowh - 90, bottom = y * rowh + 270;
  vsprinter().drawrectangle(x * colw, top, (x + 50) * colw, bottom);
  if (!dividers) return;
  for (double k : {4.5, 10.0, 16.0, 24.0, 30.0, 34.0}) drawverticalrule(x + k, top, bottom);
  // The extra rule just inside the right edge belongs to the left half and sets the two halves
  // apart.
  if (x < 20) drawverticalrule(x + 49.75, top, bottom);
}

void printrecutcolumnheads(double x, double y) {
  // The heads for length and type are left blank here, which printrecutcells skips, and are
  // printed separately below.
  recutcells heads = {"",    "QTY", "SIZE", "", "MARK", bls.options.weightsimperial ? "LBS" : "KG",
                      "", "----RECUT TO----"};
  printrecutcells(heads, x, y);
  // These two heads are wider than their columns' values: they end a little further right, so
  // they keep clear of the rules on both sides.
  std::string length = "LNGTH", type = "TYP";
  printrightaligned(length, x + 15.5, y, -1);
  printrightaligned(type, x + 33.6, y, -1);
  drawrecutlinebox(y, x, true);
}

// Runs the same layout twice, because each page shows the page total and that is known only after
// a full run. A choice in the layout that depended on bls.isprintingpass would make the total
// differ from the pages printed.
void printrecutlist(std::vector<store::barline>& lines) {
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  platform::ui().hourglass(true);
  bls.printtoprow = 0;
  bls.printpagecount = 0;
  bls.printrowcount = 0;
  bls.rowdividersoff = 0;
  bls.isprintingpass = 0;
  recutpass(lines, 0).run();
  const std::int32_t totalpages = bls.printpagecount;
  // In a run over all releases the document is open already after the first one, so a later
  // release only starts a new page in it.
  if (!bls.printingallreleases || bls.isfirstreleaseprinted) {
    v.setpreview(g.parmsline168 != 0);
    v.setdocname("Recut List");
    v.startdoc();
  } else {
    v.newpage();
  }
  bls.printpagecount = 0;
  bls.isprintingpass = -1;
  recutpass(lines, totalpages).run();
  if (!bls.printingallreleases || bls.islastreleaseprinted) v.enddoc();
  // In a run over all releases the preview settings and the hourglass are left as they are after
  // each release.
  if (!bls.printingallreleases) {
    printpreviewsettings(false);
    platform::ui().hourglass(false);
  }
}

}  // namespace printing

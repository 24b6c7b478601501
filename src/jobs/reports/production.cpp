// The production report: the run from the button, the scan of jobs, releases and lines, the
// line classes and batch counts, and the printed layout.
#include "jobs/reports/production.h"

#include <cmath>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/jobreport.h"
#include "jobs/reports/jobselect.h"
#include "jobs/reports/releasereports.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/hooks.h"
#include "store/releasefiles.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace jobs {

namespace {

using store::stg;

// Used when no breaks have been typed on this screen yet and again when the input box is answered
// blank.
constexpr const char* defaultbreaks = "30,35,40,45,50,55";

bool isdate(const std::string& text) { return core::parsedatetime(text).has_value(); }

// A line of 75 blanks written into from 1-based columns; nothing passes column 75.
struct line75 {
  std::string text = std::string(75, ' ');
  void put(int col, const std::string& s) { reports::putat(text, col, s); }
};

// Blanks are put in front and the last 8 characters kept: "12.5" becomes four blanks and "12.5".
std::string right8(const std::string& s) { return core::right(std::string(8, ' ') + s, 8); }

// "-" for an empty cell text and one whose leading number is 0.
std::string zerorule(const std::string& cell) {
  std::string t = core::replaceall(core::trimblanks(cell), "%", "");
  std::size_t n = 0;
  while (n < t.size() && std::string("+-0123456789.").find(t[n]) != std::string::npos) ++n;
  // The percent sign is removed for the test only, so a cell such as "45.0%" is returned with it.
  // An empty cell shows "-" too, which is how callers mark a value that cannot be worked out.
  if (t.empty() || core::val(t.substr(0, n)) == 0) return "-";
  return cell;
}

// The zero rule comes first, then the trimming and right-aligning, so a "-" ends in the same
// column as the numbers. A cell at column 9 fills columns 9 to 16.
void putcell(line75& l, int col, const std::string& cell) { l.put(col, right8(core::trimblanks(zerorule(cell)))); }

// Unit 1 (tons) has one decimal; pieces and linear feet are whole.
std::string amounttext(double x, int unit) { return core::formatmask(x, unit == 1 ? "######.0" : "########"); }
std::string percenttext(double part, double whole) {
  // This avoids a division by zero and also covers a total below zero, which prodrepaddline can
  // produce where it subtracts. The empty text becomes "-" in putcell.
  if (!(whole > 0)) return "";
  return core::formatmask(part * 100 / whole, "###.0") + "%";
}

std::string rowlabel(int row) { return row == 20 ? "Totals" : core::formatnumberwidth(row, 4); }

// These must be the same size rows that prodrepscanrelease lets through. A size counted there but
// absent here would be in the Totals row without a row of its own.
const int sizerows[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18};

// Centred in 75 columns at (75 - length) \ 2; a text too long for that is left out.
void putcentred(line75& l, const std::string& s) {
  const int col = static_cast<int>(core::intdiv(75 - static_cast<std::int64_t>(s.size()), 2));
  if (col >= 1) l.put(col, s);
}

}  // namespace

// ---- length breaks and the scan ----

void prodrepaskbreaks(const jobscreen* s) {
  // The typed breaks belong to one jobs screen. When another screen asks, its address differs and
  // the defaults are offered again.
  if (prg.breaksscreen != s) {
    prg.breaksscreen = s;
    prg.prodrepbreakstext.clear();
  }
  if (core::isblanktext(prg.prodrepbreakstext)) prg.prodrepbreakstext = defaultbreaks;
  for (;;) {
    const std::string answer =
        platform::inputbox("Enter 6 length breaks in whole feet\r\n\r\n(separate with commas)",
                           "Production Report 7 Length Breaks", prg.prodrepbreakstext);
    // A blank answer is replaced by the defaults, which pass the test below, so it ends the loop
    // rather than asking again.
    prg.prodrepbreakstext = core::isblanktext(answer) ? std::string(defaultbreaks) : answer;
    std::vector<std::string> pieces(7);
    std::int16_t count = 0;
    core::splittextintoarray(",", prg.prodrepbreakstext, pieces, count);
    // The breaks are stored before they are checked. That does no harm because the function
    // returns only after a valid pass, which has overwritten whatever a refused answer left.
    for (int k = 1; k <= 6; ++k) prg.prodrepbreaks[static_cast<std::size_t>(k)] = pieces[static_cast<std::size_t>(k)];
    bool valid = count == 6;
    // Each break must be greater than the one before it. "30,35,35,45,50,55" is refused at the
    // third, since prodrepaddline takes the first break a length does not exceed and an equal one
    // could never be reached.
    for (int k = 2; valid && k <= 6; ++k)
      if (!(core::val(pieces[static_cast<std::size_t>(k)]) > core::val(pieces[static_cast<std::size_t>(k - 1)])))
        valid = false;
    if (valid) return;
    core::playerrorsound();
  }
}

// The scan has two passes. The first takes the chosen jobs. With AND (-1) the date range applies
// to them and the scan ends there; with OR (0) they are taken without the range, and the second
// pass adds the releases of the other jobs that fall within it.
void prodrepscan(joblist& jobs, const jobscreen* s) {
  prodrepaskbreaks(s);
  if (core::isblanktext(jsg.prodrepfablocation)) jsg.prodrepfablocation = "All";
  const std::int32_t n = linecount(jobs);
  for (std::size_t e = 1; e < stg.joblisttable.size(); ++e) {
    // Set again for each job, because prodrepscanjob may switch it off.
    prg.datefilter = stg.isjobanddaterange != 0;
    for (std::int32_t i = 1; i <= n; ++i)
      if (core::sametextignorecase(jobs[static_cast<std::size_t>(i)].jobnumber, stg.joblisttable[e])) {
        prodrepscanjob(stg.joblisttable[e], jobs, i);
        // The first match ends the search, so a number that stands twice in the job list is
        // scanned once for its entry.
        break;
      }
  }
  if (stg.isjobanddaterange == -1) return;
  prg.datefilter = true;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::string& number = jobs[static_cast<std::size_t>(i)].jobnumber;
    if (core::isblanktext(number)) continue;
    // Chosen jobs were added in the first pass; taking them again would count their releases
    // twice.
    bool chosen = false;
    for (std::size_t e = 1; e < stg.joblisttable.size() && !chosen; ++e)
      chosen = core::sametextignorecase(number, stg.joblisttable[e]) != 0;
    if (!chosen) prodrepscanjob(number, jobs, i);
  }
}

// Makes the job the current one and sets the unit modes before a bar list is read, since
// prodrepscanrelease looks sizes up in the current mode. stg.curjob stays on the last job scanned
// when the run is over.
void prodrepscanjob(const std::string& jobnumber, joblist& jobs, std::int32_t index) {
  if (core::isblanktext(jobnumber)) return;
  if (index < 1 || index > linecount(jobs)) return;
  stg.curjob = jobs[static_cast<std::size_t>(index)];
  core::showdisplaybox("Job " + core::trimvariant(jobnumber), 0.3f);
  core::setunitmodesfromjob();
  std::vector<store::releaserecord> rels(2);
  // A failed read is replaced by a single blank release, whose empty name keeps it from being
  // scanned.
  if (!store::readreleasefile(jobnumber, rels)) rels.assign(2, store::releaserecord{});
  std::string bundlingname = "default";
  const std::string own = core::trimvariant(jobnumber);
  // A job with a bundling file under its own number uses that table; the others share "default".
  // The tables are loaded here because prodrepbatchcount reads them from prg for each line of this
  // job.
  if (!own.empty() && platform::fileexists(settings::gs.datadrive + "\\TRILK97\\DATA\\BUNDLING\\" + own))
    bundlingname = own;
  store::loadbundlingtables(bundlingname, prg.bundling, prg.bundles);

  const std::string& start = stg.reportdaterange[0];
  const std::string& end = stg.reportdaterange[1];
  for (std::size_t r = 1; r < rels.size(); ++r) {
    const store::releaserecord& rel = rels[r];
    // A range needs two readable dates. Without them the filter is switched off and releases are
    // no longer left out by date.
    if (!isdate(start) || !isdate(end)) prg.datefilter = false;
    if (prg.datefilter) {
      // Kind 1 and any value without a case use the delivery date, the same fallback prodreplines
      // uses for its heading.
      const std::string* date = &rel.datetodeliver;
      switch (stg.reportdatekind) {
        case 2: date = &rel.datetagged; break;
        case 3: date = &rel.dateordered; break;
        case 4: date = &rel.datetofab; break;
        default: break;
      }
      // While the filter is on, a release whose own date is blank or unreadable is left out.
      if (!isdate(*date) || core::dateinrange(*date, start, end) == 0) continue;
    }
    const std::string name = core::trimvariant(rel.releasenumber);
    // Estimates are kept among the releases but are not production, so they are passed over.
    if (store::isestimatename(store::releasenumberfromname(rel.releasenumber))) continue;
    if (!core::sametextignorecase(jsg.prodrepfablocation, "ALL") &&
        !core::sametextignorecase(rel.fablocation, jsg.prodrepfablocation))
      continue;
    if (!name.empty()) prodrepscanrelease(name);
  }
}

void prodrepscanrelease(const std::string& releasename) {
  const std::string path = store::barlistfullpath(releasename);
  std::vector<store::barline> lines(2);
  if (!store::readbarlistlines(path, lines)) lines.assign(2, store::barline{});
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& line = lines[i];
    if (!materials::isrebarsize(line)) continue;
    // The number depends on the unit mode that prodrepscanjob set for this job, so this function
    // must not be called ahead of it for another job.
    const std::int16_t row = core::sizenumbercurrentmode(line.szgr);
    // Only sizes with a printed row go on. The wider check in prodrepaddline merely protects the
    // table's bounds.
    if ((row >= 3 && row <= 11) || row == 14 || row == 18) prodrepaddline(line, row, path);
  }
}

// ---- line classes ----

double prodrepbatchcount(const store::barline& line, std::int16_t sizerow, double weight) {
  // kind picks the column of the bundling table: 3 for a type holding a capital S or T, 4 for
  // types whose leading number is 15, 25 or 26, and 2 for the rest. "26A" reads as 26 and gives 4,
  // while "S26" is settled by its letter and gives 3.
  int kind = 2;
  const std::string& typ = line.typ;
  if (typ.find('S') != std::string::npos || typ.find('T') != std::string::npos) {
    kind = 3;
  } else {
    std::size_t n = 0;
    const std::string t = core::trimblanks(typ);
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    const double v = core::val(t.substr(0, n));
    if (v == 15 || v == 25 || v == 26) kind = 4;
  }
  // These limits apply when the table has 0 pieces for the size and kind, or when the row lies
  // outside the table. Both limits are taken from the table together or not at all.
  double pieces = 200, perbundle = 3000;
  if (sizerow >= 1 && sizerow <= 30 && prg.bundling[sizerow][1][kind] != 0) {
    pieces = prg.bundling[sizerow][1][kind];
    perbundle = prg.bundling[sizerow][2][kind];
  }
  // Rounds up to whole bundles: 200 pieces at 200 a bundle give 1, and 201 give 2.
  const double bypieces = std::floor((line.qty - 1) / pieces) + 1;
  // A bundle of no weight sets no limit by weight.
  const double byweight = perbundle > 0 ? std::floor(weight / perbundle) + 1 : 1;
  // The tighter limit decides. With 250 pieces weighing 6500 and limits of 200 and 3000, the
  // pieces need 2 bundles and the weight floor(2.17) + 1 = 3, so the line counts as 3 batches.
  return bypieces > byweight ? bypieces : byweight;
}

// Adds one line to all its classes at once. It needs prg.bundling for the job, prg.prodrepbreaks
// from prodrepaskbreaks and the two screen breaks in stg to be set beforehand.
void prodrepaddline(store::barline& line, std::int16_t sizerow, const std::string& path) {
  // Row 20 holds the totals, so a size may not reach it.
  if (sizerow < 1 || sizerow > 19) return;
  const bool bent = bending::linehasbendtype(line);
  const double weight = lines::lineweight(line);
  const double batches = prodrepbatchcount(line, sizerow, weight);
  // The length comes in quarter inches, 48 to the foot: 984 quarter inches are 20.5 feet.
  const double length = core::lengthinquarterinches(line.taglen) / 48.0;
  const double pieces = line.qty;
  // Lines of a bar list whose file name passes this test are taken off the accumulated tons,
  // pieces and feet instead of added.
  const double sign = store::isrsjobname(store::filenamewithoutdat(path)) ? -1 : 1;
  prodreptable& t = prg.prodreptotals;
  auto accumulate = [&](int c) {
    // Each amount goes to the size row and to row 20 in the same step, which keeps the Totals row
    // equal to the sum of the sizes. Columns written without accumulate have no total there.
    for (int row : {static_cast<int>(sizerow), 20}) {
      t(row, c, 1) += sign * weight / 2000;
      t(row, c, 2) += sign * pieces;
      t(row, c, 3) += sign * pieces * length;
    }
  };
  accumulate(1);
  // Each line goes to exactly one of columns 2 and 4, so straight and bent add up to column 1.
  accumulate(bent ? 4 : 2);
  // Back to quarter inches, the unit in which the parsed breaks are compared.
  const double l = length * 48;
  const double b1 = core::parselength(stg.reportlengthbreaks[0]);
  const double b2 = core::parselength(stg.reportlengthbreaks[1]);
  // A length equal to either break falls in the middle class, column 7.
  accumulate(l < b1 ? 6 : l > b2 ? 8 : 7);
  // Column 30 stands for lengths above the sixth break. Otherwise the first break not exceeded
  // gives columns 24 to 29: with breaks 30,35,40 and so on, 32 feet passes 30, stops at 35 (k = 2)
  // and goes to column 25.
  int col = 30;
  for (int k = 1; k <= 6; ++k)
    if (l <= core::parselength(prg.prodrepbreaks[static_cast<std::size_t>(k)] + "-0")) {
      col = 23 + k;
      break;
    }
  accumulate(col);
  if (batches > 0) {
    // Column 9 counts batches, 10 and 11 hold the smallest and largest tons per batch, and 12 adds
    // the length once per batch, so that 12 divided by 9 is the average length of a batch.
    t(sizerow, 9, 1) += batches;
    const double perbatch = weight / 2000 / batches;
    // 0 means that no minimum has been stored yet, so the first value must replace it whatever its
    // size. Column 13 below works the same way.
    if (t(sizerow, 10, 1) == 0 || t(sizerow, 10, 1) > perbatch) t(sizerow, 10, 1) = perbatch;
    if (t(sizerow, 11, 1) < perbatch) t(sizerow, 11, 1) = perbatch;
    t(sizerow, 12, 1) += length * batches;
  }
  if (t(sizerow, 13, 1) == 0 || t(sizerow, 13, 1) > length) t(sizerow, 13, 1) = length;
  if (t(sizerow, 14, 1) < length) t(sizerow, 14, 1) = length;
  if (bent) {
    // The bends are taken as one less than the number of dimensions that are not 0. Three
    // dimensions make 2 bends and go to column 18; two, one or none go to column 16.
    std::int32_t set = 0;
    for (int k = 1; k <= 12; ++k)
      if (line.dim[static_cast<std::size_t>(k)] != 0) ++set;
    const std::int32_t bends = set > 0 ? set - 1 : 0;
    accumulate(bends < 2 ? 16 : 18);
  }
}

// ---- the printed layout ----

std::vector<std::string> prodreplines() {
  std::vector<std::string> out;
  prodreptable& t = prg.prodreptotals;
  // A quantity kind outside 1..3 prints as tons.
  const int u = (stg.reportquantitykind >= 1 && stg.reportquantitykind <= 3) ? stg.reportquantitykind : 1;
  static const char* const words[4] = {"", "Tons", "Pieces", "Ln.Ft."};
  static const char* const words4[4] = {"", "Tons", "Pcs.", "LnFt"};
  const std::string word = words[u], word4 = words4[u];
  auto emit = [&](const line75& l) { out.push_back(l.text); };
  auto empty = [&] { out.emplace_back(); };

  // Heading lines.
  {
    line75 l;
    std::string title = "Production Report " + word + ": ";
    // Element 0 of the job table is unused. The test for an empty table is needed because size() -
    // 1 on an unsigned 0 would wrap to a huge count.
    const std::size_t count = stg.joblisttable.size() > 0 ? stg.joblisttable.size() - 1 : 0;
    if (count == 1) {
      title += " Job " + core::trimvariant(stg.joblisttable[1]);
    } else if (count > 1) {
      title += core::numstr(static_cast<double>(count)) + " Jobs, " + "Job " + stg.joblisttable[1] +
               " thru Job " + stg.joblisttable[count];
    } else {
      title += core::numstr(0) + " Jobs, Job  thru Job ";
    }
    putcentred(l, title);
    if (!core::sametextignorecase(jsg.prodrepfablocation, "ALL") && !core::isblanktext(jsg.prodrepfablocation))
      l.put(1, "Fab Loc. " + core::trimvariant(jsg.prodrepfablocation));
    emit(l);
  }
  {
    line75 l;
    std::string range;
    if (core::isblanktext(stg.reportdaterange[0])) {
      range = "No Date Range";
    } else {
      static const char* const kinds[5] = {"", "Delivery Date", "Date Tagged", "Date Ordered", "Date Fabbed"};
      const int k = (stg.reportdatekind >= 1 && stg.reportdatekind <= 4) ? stg.reportdatekind : 1;
      range = std::string(stg.isjobanddaterange == -1 ? "-AND-" : "-OR- any release with") + " a " + kinds[k] +
              " Range of " + "  " + stg.reportdaterange[0] + " thru " + stg.reportdaterange[1];
    }
    putcentred(l, range);
    emit(l);
  }
  empty();

  std::vector<int> rows(std::begin(sizerows), std::end(sizerows));
  std::vector<int> rowswithtotals = rows;
  rowswithtotals.push_back(20);

  // Table 1: totals, straight and bent, the screen's breaks.
  {
    const std::string b1 = stg.reportlengthbreaks[0], b2 = stg.reportlengthbreaks[1];
    line75 h;
    h.put(1, "Size");
    h.put(9, core::padleft(word, 8));
    h.put(17, "  StrTot");
    h.put(25, "  %ofTot");
    h.put(33, "  BntTot");
    h.put(42, " %ofTot");
    // A break of "20-00" is shown as 20', with the zero inches dropped.
    h.put(49, "    <" + core::trimblanks(core::replaceall(b1, "-00", "'")));
    h.put(57, "  >" + core::trimblanks(core::replaceall(b1, "-00", "")) + "<" +
                  core::trimblanks(core::replaceall(b2, "-00", "")));
    h.put(65, "    >" + core::trimblanks(core::replaceall(b2, "-00", "'")));
    emit(h);
    for (int r : rowswithtotals) {
      line75 l;
      l.put(1, rowlabel(r));
      putcell(l, 9, amounttext(t(r, 1, u), u));
      putcell(l, 17, amounttext(t(r, 2, u), u));
      putcell(l, 25, percenttext(t(r, 2, u), t(r, 1, u)));
      putcell(l, 33, amounttext(t(r, 4, u), u));
      putcell(l, 41, percenttext(t(r, 4, u), t(r, 1, u)));
      putcell(l, 49, amounttext(t(r, 6, u), u));
      putcell(l, 57, amounttext(t(r, 7, u), u));
      putcell(l, 65, amounttext(t(r, 8, u), u));
      emit(l);
    }
    empty();
    empty();
  }
  // Table 2: the seven classes of the typed breaks.
  {
    line75 h;
    h.put(1, "Size");
    h.put(9, core::padleft(word, 8));
    for (int k = 1; k <= 6; ++k) h.put(18 + 8 * (k - 1), right8("<=" + prg.prodrepbreaks[static_cast<std::size_t>(k)] + "'"));
    h.put(66, right8(">" + prg.prodrepbreaks[6] + "'"));
    emit(h);
    for (int r : rowswithtotals) {
      line75 l;
      l.put(1, rowlabel(r));
      putcell(l, 9, amounttext(t(r, 1, u), u));
      // Columns 24 to 30 are the seven classes in rising order, the last for lengths above the
      // sixth break.
      for (int k = 0; k < 7; ++k) putcell(l, 17 + 8 * k, amounttext(t(r, 24 + k, u), u));
      emit(l);
    }
    empty();
    empty();
  }
  // Table 3: batch (tag) data, always by weight.
  {
    line75 title;
    // Centres the 16 characters over seven of nine 75-column parts: 58.33 - 16 rounds to 42, and
    // half of that is column 21.
    title.put(static_cast<int>(core::intdiv(static_cast<std::int64_t>(core::roundhalfeven(7.0 / 9 * 75 - 16)), 2)),
              "Batch (Tag) Data");
    emit(title);
    line75 h;
    h.put(1, "Size");
    h.put(9, "  AvgLbs");
    h.put(17, "  MinLbs");
    h.put(25, "  MaxLbs");
    h.put(33, "  AvgLen");
    h.put(41, "  MinLen");
    h.put(49, "  MaxLen");
    emit(h);
    // There is no Totals row here, because the batch columns are kept per size only.
    for (int r : rows) {
      line75 l;
      l.put(1, rowlabel(r));
      const double batches = t(r, 9, 1);
      // Column 1 holds tons, so it is brought back to pounds before dividing. A size without
      // batches gives an empty cell and prints "-".
      putcell(l, 9, batches > 0 ? core::formatmask(t(r, 1, 1) * 2000 / batches, "########") : "");
      putcell(l, 17, core::formatmask(t(r, 10, 1) * 2000, "########"));
      putcell(l, 25, core::formatmask(t(r, 11, 1) * 2000, "########"));
      // Two batches of 20 feet and one of 40 give 80 feet over 3 batches: 80 * 48 / 3 = 1280
      // quarter inches, or 26 feet 8 inches.
      putcell(l, 33, batches > 0 ? core::formatlength(core::clng32(t(r, 12, 1) * 48 / batches)) : "");
      putcell(l, 41, core::formatlength(core::clng32(t(r, 13, 1) * 48)));
      putcell(l, 49, core::formatlength(core::clng32(t(r, 14, 1) * 48)));
      emit(l);
    }
    // The form feed puts the last table on a new page.
    out.emplace_back("\f");
    empty();
    empty();
    empty();
  }
  // Table 4: bent lines by number of bends.
  {
    line75 title;
    const std::string text = "Bent " + word4;
    title.put(static_cast<int>(core::intdiv(
                  static_cast<std::int64_t>(core::roundhalfeven(6.0 / 9 * 75 - static_cast<double>(text.size()))), 2)),
              text);
    emit(title);
    line75 h;
    h.put(1, "Size");
    h.put(9, word4 + "Bend");
    h.put(17, " OneBend");
    h.put(25, "  %ofTot");
    h.put(33, "  >1Bend");
    h.put(41, "  %ofTot");
    emit(h);
    for (int r : rowswithtotals) {
      // Column 15 is assigned rather than added to, so the text can be made again from the same
      // totals with the same result. It is the whole that the bend percentages refer to.
      t(r, 15, u) = t(r, 4, u);
      line75 l;
      l.put(1, rowlabel(r));
      putcell(l, 9, amounttext(t(r, 15, u), u));
      putcell(l, 17, amounttext(t(r, 16, u), u));
      putcell(l, 25, percenttext(t(r, 16, u), t(r, 15, u)));
      putcell(l, 33, amounttext(t(r, 18, u), u));
      putcell(l, 41, percenttext(t(r, 18, u), t(r, 15, u)));
      emit(l);
    }
  }
  return out;
}

platform::fileresult prodrepwritetext() { return platform::writelines(settings::gs.tempfilepath, prodreplines()); }

// ---- the run ----

void cmdProductionreport_Click(jobscreen& s) {
  // The scan only adds to the table, so totals of an earlier run have to be cleared first.
  prg.prodreptotals = prodreptable{};
  joblist& jobs = s.joblst;
  std::vector<std::array<std::string, 3>> picks(1);
  for (std::int32_t i = 1; i <= linecount(jobs); ++i) {
    const store::jobrecord& j = jobs[static_cast<std::size_t>(i)];
    if (core::isblanktext(j.jobnumber)) continue;
    picks.push_back({core::ucase(core::trimvariant(j.jobnumber)), core::ucase(core::trimvariant(j.jobname)),
                     core::ucase(core::trimvariant(j.customer))});
  }
  if (picks.size() > 1) stg.jobselectionlist = picks;
  stg.isjoblistcancelled = 0;
  stg.isjobselectionmode = 0;
  store::presetproductionreportchoices();
  // The selection screen is reached through a hook. With none installed the run is treated as
  // cancelled.
  if (store::storehooks.showproductionreportscreen)
    store::storehooks.showproductionreportscreen();
  else
    stg.isjoblistcancelled = -1;
  if (stg.isjoblistcancelled != 0) {
    s.grid().setfocus();
    return;
  }
  const std::string title = "Production Report";
  platform::ui().hourglass(true);
  prodrepscan(jobs, &s);
  const platform::fileresult written = prodrepwritetext();
  platform::ui().hourglass(false);
  // After a failed write the file may still hold an older text, so the run stops before the viewer
  // and the printing.
  if (!written) {
    platform::msgbox(written.error, platform::okonly + platform::exclamation, title);
    s.grid().setfocus();
    return;
  }
  // The viewer takes its file and title from these shared fields, so they are set before it is
  // shown.
  printing::prs.viewfiletitle = title;
  printing::prs.viewfilepath = settings::gs.tempfilepath;
  printing::prs.viewfilewidth = 0;
  printing::prs.viewfileoption = 0;
  jobreportshooks.showviewfilebig();
  printing::printtextfile(false, settings::gs.parmsline35, 3, settings::gs.tempfilepath, title, 9999);
  s.grid().setfocus();
}

}  // namespace jobs

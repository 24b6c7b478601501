// The totals chart, its stock-length variant and the date stamp of their first title line.
#include <cstdio>
#include <ctime>

#include "core/basic.h"
#include "core/clock.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/reports.h"
#include "lines/reports_layout.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace lines {

namespace {

using reportlayout::reportline;

// A block reads either a bend group of the totals table or a slot of the stock table; a nonzero
// slot takes precedence, and group is then unused.
struct block {
  std::string heading;
  std::int32_t group;  // bend group read, or 0 for a stock slot
  std::int32_t slot;   // stock slot 1..4
};

// Shared by both charts. TOTAL must stay first, because the releases chart takes element 0 and
// puts its stock blocks between that and the rest.
const std::vector<block>& chartblocks() {
  static const std::vector<block> b{{"--   TOTAL      --", groupall, 0},
                                    {"--   STRAIGHT   --", groupstraight, 0},
                                    {"--   LIGHT BENT --", grouplight, 0},
                                    {"--   HEAVY BENT --", groupheavy, 0}};
  return b;
}

// Both heading lines of a page; the form-feed line before every page after the first.
void pageheading(reportlayout::report& out, const std::vector<block>& blocks, std::size_t width,
                 const std::string& firstcell, const std::string& unit, std::int32_t& page,
                 std::int32_t& counter, bool formfeed = true) {
  // The titles count toward the first page; each later page starts its count afresh.
  if (formfeed && ++page >= 2) {
    out.write("\f");
    counter = 0;
  }
  reportline headings(width);
  // Blocks are 20 columns wide, so the line width must grow by 20 for each block added, or put
  // cuts the last ones off.
  for (std::size_t k = 0; k < blocks.size(); ++k) headings.put(20 * k + 14, blocks[k].heading);
  out.write(headings.text());
  ++counter;
  reportline columns(width);
  columns.put(1, "SIZE");
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    columns.put(20 * k + 15, firstcell);
    columns.put(20 * k + 25, "    " + unit);
  }
  out.write(columns.text());
  ++counter;
}

void titles(reportlayout::report& out, const std::string& t1, const std::string& t2,
            const std::string& t3, std::size_t width, std::int32_t& counter) {
  const std::string* all[] = {&t1, &t2, &t3};
  for (int k = 0; k < 3; ++k) {
    if (core::isblanktext(*all[k])) continue;
    // The stamp belongs to the first title alone: if that one is blank, no line carries it, even
    // when other titles are printed.
    out.write(reportlayout::titleline(*all[k], width, k == 0));
    ++counter;
  }
}

// Tells whether the row is rebar and hands out its weight per unit. lbsperunit is left untouched
// for an index outside the list, and can be 0 for a valid one, so the caller tests it before
// dividing.
bool rebarrow(std::int32_t m, double& lbsperunit) {
  const auto& rows = materials::mg.materials;
  if (m < 1 || static_cast<std::size_t>(m) >= rows.size()) return false;
  const auto& row = rows[static_cast<std::size_t>(m)];
  lbsperunit = row.lbsperunit;
  return core::sametextignorecase(row.category, "R");
}

}  // namespace

std::string printedstamp() {
  const std::tm t = core::localnow();
  char text[32];
  // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 1 PM.
  const int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d %s", t.tm_mon + 1, t.tm_mday,
                t.tm_year % 100, hour, t.tm_min, t.tm_hour < 12 ? "AM" : "PM");
  return std::string("Printed ") + text;
}

platform::fileresult writetotalschart(const weighttotals& totals, flag tons, const std::string& title1,
                                      const std::string& title2, const std::string& title3,
                                      std::int32_t linelimit, flag lookup, flag linearfeet) {
  constexpr std::size_t width = 92;
  const auto& blocks = chartblocks();
  const std::string unit = reportlayout::unittext(tons != 0);
  const std::string firstcell = linearfeet ? "   LnFt" : "    Qty";
  reportlayout::report out;
  std::int32_t page = 0, counter = 0;
  titles(out, title1, title2, title3, width, counter);
  pageheading(out, blocks, width, firstcell, unit, page, counter);

  const std::int32_t count = materials::mg.materialcount;
  // Indexed by bend group. It collects the feet of the rebar rows as they are printed, for use in
  // the Total row.
  std::vector<double> feetsum(6, 0.0);
  for (std::int32_t i = 1; i <= count; ++i) {
    // A row without pieces is left out even in linear feet, where the pieces themselves are not
    // shown.
    if (totals(i, groupall, qtypieces, portionall, 1) == 0) continue;
    reportline row(width);
    row.put(1, i == count ? "Total" : reportlayout::materiallabel(i, lookup != 0));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const std::int32_t c = blocks[k].group;
      std::string first;
      if (linearfeet) {
        double v = 0, lbs = 0;
        if (i == count) {
          // The Total row cannot derive feet from its weight, since that includes materials other
          // than rebar with other unit weights. This works because the total is the last row,
          // after all the others have been added.
          v = feetsum[static_cast<std::size_t>(c)];
        } else if (rebarrow(i, lbs)) {
          if (lbs > 0)
            v = core::roundhalfeven(core::roundhalfeven(totals(i, c, qtyweight, portionall, 1)) / lbs);
          feetsum[static_cast<std::size_t>(c)] += v;
        }
        first = v == 0 ? std::string(7, ' ') : core::formatnumberwidth(v, 7);
      } else {
        // A count of 0 is printed as 0, unlike the weight next to it, which is blank.
        first = reportlayout::countcell(totals(i, c, qtypieces, portionall, 1));
      }
      row.put(20 * k + 15, first);
      row.put(20 * k + 25, reportlayout::weightcell(totals(i, c, qtyweight, portionall, 1), tons != 0));
    }
    out.write("");
    out.write(row.text());
    counter += 2;
    if (linelimit != 0 && counter > linelimit)
      pageheading(out, blocks, width, firstcell, unit, page, counter);
  }
  return out.save();
}

platform::fileresult showlinestotals(std::vector<store::barline>& lines, flag linearfeet) {
  // The estimating page has no linear-feet form, so the flag is ignored in this mode.
  if (settings::gs.isestimatingmode) return writeestimatingtotalspage(lines);
  weighttotals totals;
  totalalllines(lines, totals, true);
  // No titles means no printed stamp, and a line limit of 0 means a single page without form
  // feeds.
  return writetotalschart(totals, 0, "", "", "", 0, 0, linearfeet);
}

void totalschartcommand(std::vector<store::barline>& lines) {
  flag linearfeet = 0;
  // The question names quantity, so Yes leaves the flag at 0 and any other answer selects linear
  // feet. When it is not asked, quantity is shown.
  if (settings::gs.isimperiallengths && !settings::gs.isestimatingmode)
    linearfeet = core::toflag(platform::msgbox("Show Quantity rather than Linear Feet (rebar)",
                                               platform::yesno + platform::question,
                                               "Totals Chart") != platform::resyes);
  if (platform::fileresult r = showlinestotals(lines, linearfeet); !r) {
    platform::msgbox("The totals chart could not be written." + std::string("\r\n\r\n") + r.error,
                     platform::okonly + platform::exclamation, "Totals Chart");
    return;
  }
  // The width passed has to match the widths used by the writers: 112 for the estimating page, 92
  // for the chart.
  lineshooks.showtextfile(settings::gs.tempfilepath, "Totals Chart", settings::gs.isestimatingmode ? 112 : 92);
}

// --- with stock lengths ---

void stocklengthtotals::create(std::int32_t materialrows) {
  rows = materialrows > 0 ? materialrows : 0;
  // Five slots of two measures for each row. Calling create again clears everything added so far.
  cells.assign(static_cast<std::size_t>(rows) * 5 * 2, 0.0);
}

double stocklengthtotals::operator()(std::int32_t slot, std::int32_t m, std::int32_t measure) const {
  // Out-of-range indices read as 0, so a chart can ask for a material row the table does not have.
  if (slot < 1 || slot > 5 || m < 1 || m > rows || measure < 1 || measure > 2) return 0.0;
  // Stored by slot, then material, then measure. With 10 rows, slot 2, material 3, measure 2 is
  // cell ((1 * 10 + 2) * 2) + 1 = 25. add must use the same formula.
  return cells[((static_cast<std::size_t>(slot) - 1) * static_cast<std::size_t>(rows) +
                static_cast<std::size_t>(m) - 1) * 2 + static_cast<std::size_t>(measure) - 1];
}

void stocklengthtotals::add(std::int32_t slot, std::int32_t m, std::int32_t measure, double v) {
  // An amount outside the table is dropped without notice.
  if (slot < 1 || slot > 5 || m < 1 || m > rows || measure < 1 || measure > 2) return;
  cells[((static_cast<std::size_t>(slot) - 1) * static_cast<std::size_t>(rows) +
         static_cast<std::size_t>(m) - 1) * 2 + static_cast<std::size_t>(measure) - 1] += v;
}

platform::fileresult writereleasestotalschart(const std::vector<std::string>& stocklengths,
                                              std::int16_t n, const stocklengthtotals& stock,
                                              const weighttotals& totals, flag tons,
                                              const std::string& title1, const std::string& title2,
                                              const std::string& title3, std::int32_t linelimit,
                                              flag lookup, flag linecount) {
  if (n < 0) n = 0;
  // Slot 5 holds the line counts, so no more than four slots can be stock lengths.
  if (n > 4) n = 4;
  // Four stock lengths give 172 columns for eight blocks; the last weight cell then ends at column
  // 171.
  const std::size_t width = 92 + 20 * static_cast<std::size_t>(n);
  std::vector<block> blocks{chartblocks()[0]};
  for (std::int32_t s = 1; s <= n; ++s) {
    const std::string text =
        static_cast<std::size_t>(s) < stocklengths.size() ? stocklengths[static_cast<std::size_t>(s)] : "";
    blocks.push_back({"--   STOCK " + text + "   --", 0, s});
  }
  for (std::size_t k = 1; k < chartblocks().size(); ++k) blocks.push_back(chartblocks()[k]);

  const std::string unit = reportlayout::unittext(tons != 0);
  reportlayout::report out;
  std::int32_t page = 0, counter = 0;
  titles(out, title1, title2, title3, width, counter);
  pageheading(out, blocks, width, "    Qty", unit, page, counter);

  const std::int32_t count = materials::mg.materialcount;
  double linessum = 0;
  bool countline = false;  // the line just written is a line count: it separates the rows
  for (std::int32_t i = 1; i <= count; ++i) {
    bool show = totals(i, groupall, qtypieces, portionall, 1) != 0;
    // Stock weight in any of the four slots shows the row even without pieces in the totals, and
    // even if that slot lies beyond n and has no column.
    for (std::int32_t s = 1; s <= 4; ++s) show = show || stock(s, i, 1) > 0;
    if (!show) continue;
    reportline row(width);
    row.put(1, i == count ? "Total" : reportlayout::materiallabel(i, lookup != 0));
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      const block& b = blocks[k];
      const double pieces = b.slot ? stock(b.slot, i, 2) : totals(i, b.group, qtypieces, portionall, 1);
      const double weight = b.slot ? stock(b.slot, i, 1) : totals(i, b.group, qtyweight, portionall, 1);
      row.put(20 * k + 15, reportlayout::countcell(pieces));
      row.put(20 * k + 25, reportlayout::weightcell(weight, tons != 0));
    }
    if (!countline) out.write("");
    out.write(row.text());
    countline = false;
    if (linecount) {
      // The count goes on a line of its own, which stands where the empty line before the
      // next row would.
      const double c = core::roundhalfeven(stock(5, i, 1));
      std::string text;
      // The total is summed from the rows shown above it; what slot 5 holds for the Total row
      // itself is not used.
      if (i == count) {
        text = "  Tot Lines " + core::trimblanks(core::formatnumberwidth(linessum, 7));
      } else {
        text = "    Lines " + core::trimblanks(core::formatnumberwidth(c, 7));
        linessum += c;
      }
      out.write(text);
      countline = true;
    }
    // Two lines per row either way: the row plus the empty line before it or the count line that
    // replaces it.
    counter += 2;
    if (linelimit != 0 && counter > linelimit) {
      // The form feed follows the open count text on its line.
      if (countline) {
        // Putting the form feed on the count line avoids a separate line for it. The page is
        // counted here by hand, and pageheading is told not to write its own.
        out.lines.back() += "\f";
        ++page;
        counter = 0;
        pageheading(out, blocks, width, "    Qty", unit, page, counter, false);
      } else {
        pageheading(out, blocks, width, "    Qty", unit, page, counter);
      }
      // The heading is now the last line, so the next row needs its empty line again, and the file
      // will not end open.
      countline = false;
    }
  }
  // A count text after the last row is left open, as every count text is until the next line.
  out.lastopen = countline;
  return out.save();
}

}  // namespace lines

// The weight-by-size table and estimate versus production.
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/reports.h"
#include "lines/reports_layout.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "units/sizes.h"

namespace lines {

namespace {

using reportlayout::reportline;

// Rows 1 to 10 are bars 2 to 11, so row 2 is #3; rows 11 and 12 jump to #14 and #18. Rows above 12
// have no bar number, and the caller must keep them out.
std::int16_t barnumberofrow(int r) {
  if (r <= 10) return static_cast<std::int16_t>(r + 1);
  return r == 11 ? 14 : 18;
}

// Chooses the label in three passes, each replacing the one before: the inch heading, then the
// soft-metric size for kilograms, then the hard-metric size.
std::string sizerowlabel(int r, bool pounds, bool hardmetric) {
  std::string label;
  if (r == 20)
    label = "Total";
  else if (r == 1)
    label = "1/4\"";
  else {
    const std::int16_t row = static_cast<std::int16_t>(r);
    label = core::sizetotalsheading(row);
  }
  // Row 1 and the rows from 13 on are not converted and keep their heading in kilograms too.
  if (!pounds && r >= 2 && r <= 12)
    label = core::numtext(core::softmetricsizeforbar(barnumberofrow(r)));
  // Rows missing from this list, such as 2, 5 and 8, keep the label chosen above.
  if (hardmetric) {
    static const std::pair<int, const char*> hard[] = {{3, "10"}, {4, "15"}, {6, "20"}, {7, "25"},
                                                       {9, "30"}, {10, "35"}, {11, "45"}, {12, "55"}};
    for (const auto& [row, text] : hard)
      if (row == r) label = text;
  }
  return label;
}

}  // namespace

platform::fileresult writeweightbysizetable(const store::poundstable& table, const std::string& title,
                                            flag pounds, flag hardmetric) {
  constexpr std::size_t width = 55;
  const std::string rule(width, '_');
  const double factor = pounds ? 1.0 : 0.4536;
  reportlayout::report out;
  out.write(title);
  out.write(rule);
  out.write(pounds ? "NOTE: All figures are LBS (except Accessories)"
                   : "NOTE: All figures are KG. (except Accessories)");
  out.write(rule);
  reportline heading(width);
  heading.put(1, "SIZE");
  heading.put(9, " SHPD STR");
  heading.put(18, " SHPD BNT");
  heading.put(27, " UNSH STR");
  heading.put(36, " UNSH BNT");
  heading.put(47, "**TOTAL**");
  out.write(heading.text());
  out.write(rule);

  // Row 20, the total, is printed first, then rows 1 to 19. It is read from the table like the
  // others, not summed here.
  std::vector<int> order{20};
  for (int r = 1; r <= 19; ++r) order.push_back(r);
  for (int r : order) {
    // Summed wide: four full cells may pass the 32-bit range together.
    std::int64_t sum = 0;
    for (int c = 1; c <= 4; ++c) sum += table[r][c];
    if (sum == 0) continue;
    reportline row(width);
    row.put(1, sizerowlabel(r, pounds != 0, hardmetric != 0));
    for (int c = 1; c <= 4; ++c) {
      // Every cell is rounded by itself, so in kilograms the cells need not add up to the total:
      // four cells of 1 pound each become 0.45 and stay blank, while their total of 1.81 prints as
      // 2.
      const double v = core::roundhalfeven(factor * table[r][c]);
      if (v != 0) row.put(9 * c + 1, core::formatnumberwidth(v, 8));
    }
    // Eight characters from column 48 end exactly at column 55, the width of the line.
    row.put(48, core::formatnumberwidth(core::roundhalfeven(factor * static_cast<double>(sum)), 8));
    out.write("");
    out.write(row.text());
    out.write(rule);
  }
  return out.save();
}

platform::fileresult writejobweightbysize(const store::poundstable& table, const std::string& title,
                                          flag hardmetric) {
  const bool kg = settings::gs.isvariant101 || settings::gs.isvariant102;
  return writeweightbysizetable(table, title, core::toflag(!kg), hardmetric);
}

platform::fileresult writeproductionvsestimate(const std::string& choice, weighttotals& estimate,
                                               weighttotals& production, flag tons,
                                               const std::string& title1, const std::string& title2,
                                               const std::string& title3, std::int32_t linelimit,
                                               flag lookup, flag sacmode,
                                               const std::vector<std::string>& saccodes) {
  // Stock bars count as straight bars here.
  for (weighttotals* t : {&estimate, &production})
    for (std::int32_t m = 1; m <= t->rows; ++m)
      for (std::int32_t c = 1; c <= 3; ++c)
        for (std::int32_t u = 1; u <= 2; ++u)
          for (std::int32_t q = 1; q <= t->coatings; ++q) {
            const double v = (*t)(m, groupstock, c, u, q);
            if (v == 0) continue;
            t->add(m, groupstraight, c, u, q, v);
            t->add(m, groupstock, c, u, q, -v);
          }

  constexpr std::size_t width = 112;
  const std::string pick = core::ucase(core::trimvariant(choice));
  reportlayout::report out;
  std::int32_t page = 0, counter = 0;
  const std::string* all[] = {&title1, &title2, &title3};
  for (const std::string* t : all) {
    if (core::isblanktext(*t)) continue;
    out.write(reportlayout::titleline(*t, width, false));
    ++counter;
  }
  static const char* headings[] = {"-----   TOTAL     -----", "-----  STRAIGHT   -----",
                                   "-----  LIGHT BENT -----", "-----  HEAVY BENT -----"};
  static const std::int32_t groups[] = {groupall, groupstraight, grouplight, groupheavy};
  // The first page starts without a form feed and keeps the title lines in its count; each later
  // page starts counting at 0.
  const auto pageheading = [&] {
    if (++page >= 2) {
      out.write("\f");
      counter = 0;
    }
    reportline h(width);
    for (std::size_t k = 0; k < 4; ++k) h.put(25 * k + 14, headings[k]);
    out.write(h.text());
    ++counter;
    reportline c(width);
    c.put(1, sacmode ? "SAC CODE" : "SIZE");
    for (std::size_t k = 0; k < 4; ++k) {
      c.put(25 * k + 15, "   EST");
      c.put(25 * k + 22, " - PROD");
      c.put(25 * k + 29, "  = DIFF");
    }
    out.write(c.text());
    ++counter;
  };
  pageheading();

  // Cells stand 8 columns apart. A tons cell fills all 8, while a pounds cell takes 7 and leaves a
  // blank between numbers.
  const auto cell = [&](double v) {
    if (tons) return v == 0 ? std::string(8, ' ') : core::right("          " + core::formatmask(v, "######.0"), 8);
    const double w = core::roundhalfeven(v);
    return w == 0 ? std::string(7, ' ') : core::formatnumberwidth(w, 7);
  };
  const std::int32_t count = materials::mg.materialcount;
  // In SAC-code mode the rows follow the production table, whose last row is the totals; otherwise
  // they follow the material list.
  const std::int32_t last = sacmode ? production.rows : count;
  for (std::int32_t i = 1; i <= last; ++i) {
    // Production weight without pieces is enough to show a row; the estimate is judged by its
    // pieces alone.
    const bool show = estimate(i, groupall, qtypieces, portionall, 1) != 0 ||
                      production(i, groupall, qtypieces, portionall, 1) +
                              production(i, groupall, qtyweight, portionall, 1) !=
                          0;
    if (!show) continue;
    reportline row(width);
    std::string label;
    if (sacmode)
      label = i == last ? "TOTALS"
                        : (static_cast<std::size_t>(i) < saccodes.size() ? saccodes[static_cast<std::size_t>(i)] : "");
    else
      label = i == count ? "Total" : reportlayout::materiallabel(i, lookup != 0);
    row.put(1, label);
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int32_t c = groups[k];
      const double e = estimate(i, c, qtyweight, portionall, 1);
      const double p = production(i, c, qtyweight, portionall, 1);
      const double s = production(i, c, qtyweight, portionshipped, 1);
      // With 1000 produced and 400 shipped, "S" gives 400, "U" gives 600 and anything else 1000.
      // Against an estimate of 1500 the difference under "U" is 900.
      const double prod = pick == "S" ? s : pick == "U" ? p - s : p;
      row.put(25 * k + 13, cell(e));
      row.put(25 * k + 21, cell(prod));
      // Taken from the unrounded values, so it can differ by one from the printed ones: 10.4 and
      // 5.6 print as 10 and 6, their difference as 5.
      row.put(25 * k + 29, cell(e - prod));
    }
    out.write("");
    out.write(row.text());
    counter += 2;
    // Tested after the row is written, so a page may run past the limit by the row that crosses
    // it.
    if (linelimit != 0 && counter > linelimit) pageheading();
  }
  return out.save();
}

}  // namespace lines

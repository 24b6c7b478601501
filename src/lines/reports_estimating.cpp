// The estimating totals page, the add/deduct totals and the merging of totals tables.
#include <stdexcept>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/grouping.h"
#include "lines/reports.h"
#include "lines/reports_layout.h"
#include "materials/materials.h"

namespace lines {

namespace {

using reportlayout::reportline;

// Pairs a column heading with the bend group its cells are read from. The position in the list
// fixes the print column, and index 2 must stay LIGHT BENT because sectionbody attaches the mesh
// and accessory texts to that index.
struct block {
  const char* heading;
  std::int32_t group;
};
const block estimatingblocks[] = {{"--   TOTAL      --", groupall},
                                  {"--   STRAIGHT   --", groupstraight},
                                  {"--   LIGHT BENT --", grouplight},
                                  {"--   HEAVY BENT --", groupheavy},
                                  {"--  STOCK/MILL  --", groupstock}};

// Carried through the whole run: sections append to out, while the titles must be set before each
// sectionbody call, which just reads them.
struct page {
  reportlayout::report out;
  std::string title1, title2;
};

// Rows by material and coating (plain, " EP", " GA"), then "Total".
void sectionbody(page& pg, const weighttotals& t) {
  const bool estimating = settings::gs.isestimatingmode != 0;
  const std::size_t width = estimating ? 112 : 92;
  const std::size_t blocks = estimating ? 5 : 4;
  // A section headed by the structure itself has equal titles and prints one line; a section
  // headed "ADD 2> ..." prints the structure above it as well.
  if (!core::isblanktext(pg.title1) && !core::sametextignorecase(pg.title1, pg.title2))
    pg.out.write(pg.title1);
  pg.out.write(pg.title2);
  reportline h(width);
  for (std::size_t k = 0; k < blocks; ++k) h.put(20 * k + 14, estimatingblocks[k].heading);
  pg.out.write(h.text());
  const std::string unit = reportlayout::unittext(false);
  reportline c(width);
  c.put(1, "SIZE");
  for (std::size_t k = 0; k < blocks; ++k) {
    c.put(20 * k + 15, "    Qty");
    c.put(20 * k + 25, "    " + unit);
  }
  pg.out.write(c.text());

  const std::int32_t count = materials::mg.materialcount;
  const auto& rows = materials::mg.materials;
  for (std::int32_t i = 1; i <= count; ++i) {
    // The last material row holds the totals and is read at coating 1, all coatings together.
    // Other materials are split over coatings 2, 3 and 4, so one material can take up to three
    // rows.
    const std::vector<std::int32_t> coatings =
        i == count ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{2, 3, 4};
    const materials::materialrecord* mat =
        static_cast<std::size_t>(i) < rows.size() ? &rows[static_cast<std::size_t>(i)] : nullptr;
    for (std::int32_t z : coatings) {
      // A coating without pieces gets no row, even if it carries weight.
      const double allpieces = t(i, groupall, qtypieces, portionall, z);
      if (allpieces == 0) continue;
      reportline row(width);
      std::string label = i == count ? "Total" : reportlayout::materiallabel(i, false);
      if (i != count && z == 3) label += " EP";
      if (i != count && z == 4) label += " GA";
      row.put(1, label);
      const bool mesh = materials::materialcategory(i) == 2;
      for (std::size_t k = 0; k < blocks; ++k) {
        const std::int32_t g = estimatingblocks[k].group;
        double q = t(i, g, qtypieces, portionall, z);
        if (mesh) q = materials::roundupint(q);
        q = core::roundhalfeven(q);
        if (q != 0) row.put(20 * k + 15, core::formatnumberwidth(q, 7));
        // Tested after rounding, so a weight of 0.4 leaves the cell blank instead of printing 0.
        const double w = core::roundhalfeven(t(i, g, qtyweight, portionall, z));
        if (w != 0) row.put(20 * k + 25, core::formatnumberwidth(w, 7));
        // The Total row and a material without a record get no extra text. The text begins at
        // column 62 or 65 and overwrites this block's weight cell (65 to 71); a HEAVY BENT
        // quantity, written on the next pass, lies over whatever reaches column 75.
        if (k != 2 || i == count || mat == nullptr) continue;
        // After the LIGHT BENT weight: square feet of mesh, feet or bags of accessories.
        const double sqft = materials::linepricefactor(i, allpieces);
        if (sqft != 0) {
          const std::string name = core::trimvariant(mat->mat6);
          row.put(65, core::trimblanks(core::formatmask(allpieces, "#####.0")) +
                          (!name.empty() && (name[0] == 'S' || name[0] == 's') ? " Sheets, " : " Rolls, ") +
                          core::trimblanks(core::formatmask(sqft, "#########")) + " SqFt.");
        } else {
          const double feet = t(i, groupall, qtyfeet, portionall, 1);
          const double pieces = t(i, groupall, qtypieces, portionall, 1);
          if (core::sametextignorecase(mat->wtfactor, "F") && feet != 0)
            row.put(62, core::right("          " + core::formatmask(feet, "#####.#"), 8) + " LnFt.");
          if (core::sametextignorecase(mat->wtfactor, "B") && pieces != 0) {
            const std::int32_t bags =
                materials::bagsforquantity(core::clng32(core::roundhalfeven(pieces)), i);
            row.put(62, core::right("          " + core::formatmask(bags, "#######"), 8) + " Bags");
          }
        }
      }
      pg.out.write("");
      pg.out.write(row.text());
    }
  }
}

void section(page& pg, std::vector<store::barline>& work, std::int32_t first, std::int32_t last) {
  weighttotals t;
  // Both ends are included. The range must have passed validgroup, because the heading is taken
  // from the line at first.
  accumulatelinetotals(first, last, work, t, true);
  const store::barline& head = work[static_cast<std::size_t>(first)];
  const std::string structure = core::trimvariant(head.structure);
  pg.title2 = structure;
  std::string code = core::ucase(core::trimvariant(head.adde));
  // "A2" becomes "ADD 2" and "D1" becomes "DED 1". A lone letter is kept as it is, and a blank
  // code leaves the structure as the whole title.
  if (code.size() > 1 && code[0] == 'A') code = "ADD " + code.substr(1);
  else if (code.size() > 1 && code[0] == 'D') code = "DED " + code.substr(1);
  if (!core::isblanktext(code)) pg.title2 = code + "> " + structure;
  sectionbody(pg, t);
  for (int k = 0; k < 3; ++k) pg.out.write("");
}

// Line arrays are 1-based, so the highest valid last is size() - 1, and a first of 0 is rejected.
bool validgroup(const linegroup& g, const std::vector<store::barline>& lines) {
  return g.first >= 1 && g.last >= g.first && static_cast<std::size_t>(g.last) < lines.size();
}

}  // namespace

platform::fileresult writeestimatingtotalspage(const std::vector<store::barline>& lines) {
  std::vector<store::barline> work;
  // Grouping and sorting run on this copy, which is how the caller's order survives.
  copylinearray(lines, work);
  page pg;
  std::int16_t count = 0;
  grouptable groups;
  grouplinesbyestimatefields(work, count, groups);
  for (std::int16_t g = 1; g <= count && static_cast<std::size_t>(g) < groups.size(); ++g) {
    const linegroup grp = groups[static_cast<std::size_t>(g)];
    if (!validgroup(grp, work)) continue;
    pg.title1 = core::trimvariant(work[static_cast<std::size_t>(grp.first)].structure);
    section(pg, work, grp.first, grp.last);
    std::int16_t subcount = 0;
    grouptable sub;
    // Only this group's range is handed over for sorting, so the ranges of the groups still to
    // come stay valid.
    sortlinesbykey(work, grp.first, grp.last, subcount, sub);
    for (std::int16_t s = 1; s <= subcount && static_cast<std::size_t>(s) < sub.size(); ++s) {
      const linegroup sg = sub[static_cast<std::size_t>(s)];
      if (sg.first > 0 && sg.last > 0 && validgroup(sg, work)) section(pg, work, sg.first, sg.last);
    }
  }
  weighttotals base, add, deduct;
  groupcounts counts{};
  // Groups the lines afresh in a copy of its own. Of the results only base is printed; add and
  // deduct are filled but stay off the page.
  totalswithadddeduct(work, base, add, deduct, counts);
  pg.title1.clear();
  pg.title2 = "GRAND TOTALS";
  sectionbody(pg, base);
  return pg.out.save();
}

void mergetotals(const weighttotals& source, weighttotals& destination, flag addition) {
  if (destination.rows == 0 && destination.cells.empty())
    destination.create(source.rows, source.coatings);
  // Checked before any cell is added, so a throw leaves the destination's amounts unchanged. A
  // larger destination is accepted, and its extra rows and coatings are not touched.
  if (destination.rows < source.rows || destination.coatings < source.coatings)
    throw std::invalid_argument("The totals table to add into is smaller than the one added.");
  for (std::int32_t m = 1; m <= source.rows; ++m)
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t c = 1; c <= 3; ++c)
        for (std::int32_t u = 1; u <= 2; ++u)
          for (std::int32_t q = 1; q <= source.coatings; ++q) {
            const double v = source(m, k, c, u, q);
            if (v != 0) destination.add(m, k, c, u, q, addition ? v : -v);
          }
}

void addtotals(const weighttotals& source, weighttotals& destination) {
  mergetotals(source, destination, -1);
}

void totalswithadddeduct(const std::vector<store::barline>& lines, weighttotals& base,
                         weighttotals& add, weighttotals& deduct, groupcounts& counts) {
  std::vector<store::barline> work;
  copylinearray(lines, work);
  std::int16_t count = 0;
  grouptable groups;
  grouplinesbyestimatefields(work, count, groups);
  // Without groups everything goes to base, and add, deduct and counts stay as the caller passed
  // them.
  if (count == 0) {
    totalalllines(work, base, true);
    return;
  }
  for (std::int16_t g = 1; g <= count && static_cast<std::size_t>(g) < groups.size(); ++g) {
    const linegroup grp = groups[static_cast<std::size_t>(g)];
    if (!validgroup(grp, work)) continue;
    // A table per group, so that the same amounts can be merged into more than one destination
    // below.
    weighttotals t;
    accumulatelinetotals(grp.first, grp.last, work, t, true);
    const std::string code = core::ucase(core::trimvariant(work[static_cast<std::size_t>(grp.first)].adde));
    // The first letter alone decides here, so a bare "A" is an add alternate too; a blank code
    // counts as a plain group.
    const char first = code.empty() ? '\0' : code[0];
    if (first == 'A') {
      // The counters and tables are added to, never reset, so the caller has to pass them in
      // zeroed and empty.
      ++counts[2];
      addtotals(t, add);
    } else if (first == 'D') {
      ++counts[3];
      addtotals(t, deduct);
      // A deduct group goes into base as well, with the sign its lines gave it; nothing is negated
      // here.
      addtotals(t, base);
    } else {
      ++counts[1];
      addtotals(t, base);
    }
  }
}

}  // namespace lines

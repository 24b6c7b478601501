// The column table of the bar list: where each of the eighteen cells of a row prints, the
// column-head row and the printing of one row's cells.
#include <tuple>

#include "bending/types/bendletters.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "printing/barlist/barlist.h"
#include "printing/surface.h"

namespace printing {

namespace {

// Positions are in columns of the row box, which runs from 0 to 76. The unit price listing is
// tested first and so wins over any style; the last branch lays out the common cells first and
// then lets the page-of-pages layout override them.
columntable buildcolumntable() {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t style = g.parmsline28;
  columntable t;
  t.firstcell = (bls.variant101layout || (g.parmsline410 && style == 5)) ? 0 : 1;
  auto set = [&t](int k, double c, bool right) {
    t.position[k] = c;
    t.rightaligned[k] = right ? -1 : 0;
  };
  if (bls.isunitpricelisting) {
    set(1, 6.0, true);
    set(2, 8.0, false);
    set(3, 15.0, false);
    set(4, 22.0, false);
    set(5, 29.0, false);
    set(6, 49.0, true);
    set(7, 57.0, true);
    set(8, 68.0, true);
    set(9, 75.75, true);
  } else if (style == 3) {
    set(1, 4.5, true);
    set(2, 6.5, false);
    set(3, 14.5, true);
    set(4, 15.0, false);
    set(5, 20.0, false);
    // Cells 6 to 16 run from 33 to 78 in steps of 4.5. printrowcells takes 2 off each position in
    // this style, so the last one lands on 76.
    for (int k = 1; k <= 11; ++k) set(k + 5, 33 + 4.5 * (k - 1), true);
    set(17, 26.0, true);
  } else if (bls.variant101layout && (style == 2 || style == 5)) {
    set(0, 3.0, true);
    set(1, 13.0, true);
    set(2, 14.5, false);
    set(3, 22.0, true);
    set(4, 4.0, false);
    set(5, 24.0, false);
    // Twelve equal slots between 27 and 76: slot 1 lies at about 31.08, slot 12 at 76.
    auto slot = [](int s) { return 27 + 49.0 * s / 12; };
    for (int j = 1; j <= 12; ++j) set(j + 5, slot(j), true);
    // Read A B C D E F G H J K O R from left to right.
    set(15, slot(8), true);
    set(13, slot(9), true);
    set(16, slot(10), true);
    set(14, slot(11), true);
  } else {
    set(1, style == 2 || style == 5 ? 3.75 : 3.0, true);
    set(2, 5.0, false);
    if (g.parmsline410 && style == 5) {
      set(3, 14.0, true);
      set(0, 19.0, true);
      set(4, 20.25, false);
      set(5, 27.5, false);
      for (int k = 1; k <= 11; ++k) set(k + 5, 34 + 3.75 * (k - 1), true);
    } else {
      set(3, 16.0, true);
      set(4, 17.0, false);
      set(5, 24.0, false);
      // Runs from 31 to 71, which leaves room for the weight at 75.
      for (int k = 1; k <= 11; ++k) set(k + 5, 31 + 4.0 * (k - 1), true);
    }
    if (!bls.pageofpagesmode) {
      set(17, 75.0, true);
    } else {
      set(1, 4.5, true);
      set(2, 6.0, false);
      set(3, 16.0, true);
      set(4, 18.0, false);
      if (bls.isplanteroxrun) {
        set(3, 14.0, true);
        set(4, 16.0, false);
        set(5, 24.0, false);
      }
      // When this holds, the weight keeps the right-hand column and the dimensions stay 4 apart,
      // from 32 to 72. Otherwise they spread into that room: the second moves from 36 to 38 and
      // the eleventh from 72 to 75.5. printcolumnheadrow repeats the condition for the weight's
      // heading, so the two must change together.
      const bool felzorweights = g.iscustomerfelzor && !g.parmsline134 && !bls.options.hideweights;
      for (int k = 1; k <= 11; ++k) {
        double c = 32 + 4.0 * (k - 1);
        if (!felzorweights && k >= 2) c += 2;
        if (!felzorweights && k >= 11) c += 1.5;
        set(k + 5, c, true);
      }
      // Puts cells 15 and 16 to the left of 13 and 14. With the wider spacing cell 15 goes to 62,
      // 16 to 66, 13 to 70 and 14 to 75.5. All four are right-aligned, so their flags need no
      // swap.
      std::swap(t.position[13], t.position[15]);
      std::swap(t.position[14], t.position[16]);
      set(17, felzorweights ? 75.5 : 18.0, true);
    }
  }
  return t;
}

}  // namespace

columntable setcolumntable() {
  // Every row of a layout takes the same table, so it is built once per layout: the key holds
  // every flag the table reads.
  const settings::settingsglobals& g = settings::gs;
  using keytype = std::tuple<std::int16_t, flag, flag, flag, flag, flag, flag, flag, flag>;
  // A setting newly read by buildcolumntable must join this key, or rows would go on using the
  // table of the layout before.
  const keytype key{g.parmsline28,       bls.isunitpricelisting, bls.variant101layout,
                    g.parmsline410,      bls.pageofpagesmode,    bls.isplanteroxrun,
                    g.iscustomerfelzor,  g.parmsline134,     bls.options.hideweights};
  static keytype lastkey{};
  static columntable last;
  static bool built = false;
  // The built flag is needed because a layout with every setting at 0 equals the initial key.
  if (!built || key != lastkey) {
    last = buildcolumntable();
    lastkey = key;
    built = true;
  }
  return last;
}

// The headings go through the same row cells and the same printrowcells as the data, so they line
// up with it by construction. This overwrites whatever the row cells held; a data row must be
// filled in after this call.
void printcolumnheadrow() {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t style = g.parmsline28;
  if (style == 3 && !bls.isunitpricelisting) return;
  auto& c = bls.work.rowcells;
  c.fill(std::string());
  if (bls.variant101layout) {
    c[1] = "Pcs.";
    c[2] = "Size";
    c[3] = "Length";
    c[4] = "Mark";
    c[5] = "Type";
    static const char* letters = "ABCDEFGJOHKR";
    // The letters follow the cell order, not the reading order: cells 13 to 16 are J, O, H and K,
    // and the slots in buildcolumntable bring them to H J K O on paper. Change both together.
    for (int j = 0; j < 12; ++j) c[6 + j] = std::string(1, letters[j]) + "   ";
    c[0] = "Item";
  } else if (bls.isunitpricelisting) {
    c[1] = "Ord Qty";
    c[2] = "Ship Qty";
    c[3] = std::string(20, ' ') + "Description";
    c[7] = "Total Qty";
    c[8] = "Price By";
    c[9] = "Ext Amt";
  } else {
    const bool imperialjob = g.isimperiallengths != 0;
    c[1] = "QTY";
    c[2] = "SZ/GR";
    if (g.parmsline410 && style == 5) {
      // Metric lengths are printed when an imperial job is converted or a metric job is not.
      const bool metricprinted = (imperialjob && bls.lengthsconverted) || (!imperialjob && !bls.lengthsconverted);
      c[0] = metricprinted ? "MM" : "FT-IN";
    }
    c[3] = bls.options.cutlengths ? "CUTLN" : "LNGTH";
    c[4] = "MARK";
    c[5] = "TYP";
    if (!bls.isbendschedule && !bls.isdotschedule) c[17] = bls.weightunittext;
    for (int k = 1; k <= 11; ++k) c[k + 5] = bending::dimensionletter(static_cast<std::int16_t>(k)) + "   ";
    // Must follow the loop, which has just given cell 11 its plain letter. The page-of-pages loop
    // below puts that letter back and combines cell 13 instead.
    c[11] = "F/R  ";
    if (bls.pageofpagesmode) {
      c[1] = "NO.";
      c[2] = "SZ";
      c[3] = "Length";
      c[4] = "Mark";
      c[5] = "Typ";
      if (!(g.iscustomerfelzor && !g.parmsline134 && !bls.options.hideweights)) c[17].clear();
      if (imperialjob && bls.lengthsconverted) {
        c[3] = "MM";
        c[17].clear();
      }
      for (int k = 1; k <= 11; ++k)
        c[k + 5] = bending::dimensionletter(static_cast<std::int16_t>(k)) + "   ";
      c[13] = "J/R  ";
    }
  }
  double row = bls.printtoprow;
  // The headings move 6 rows down here, from a top row of 13 to 19, and the current row is left at
  // 3.
  if (style == 5 && (bls.printpagecount == 0 || g.iscustomervt)) {
    bls.printcurrentrow = 2;
    row = bls.printtoprow + 2 + 2 * 2;
    bls.printcurrentrow = 3;
  }
  std::string blank = " ";
  printbarlisttext(blank, 1, 1, 0);
  printrowcells(static_cast<std::int16_t>(row));
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, -1);
}

// Prints the row cells as they stand, skipping blank ones, and leaves their contents alone. The
// table is copied before the loop, so the globals switched for a single cell below cannot move the
// remaining ones.
void printrowcells(std::int16_t row) {
  settings::settingsglobals& g = settings::gs;
  const std::int16_t style = g.parmsline28;
  const columntable t = setcolumntable();
  for (int k = t.firstcell; k <= 17; ++k) {
    bls.dimcellmode = (k >= 6 && k <= 16) ? -1 : 0;
    if (k == 17 && bls.isdotschedule) continue;
    if ((k == 1 || k == 17) && bls.isbendschedule) continue;
    if (style == 3 && !bls.isunitpricelisting) {
      // Here the texts change places instead of the positions: places 13 to 16 take cells 15, 13,
      // 16 and 14, the same reading order as in the variant 101 layout.
      static constexpr int cross[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 13, 16, 14, 17};
      if (core::isblanktext(bls.work.rowcells[cross[k]])) continue;
      std::string text = bls.work.rowcells[cross[k]];
      // The height comes from the current row, not from the row argument: current row 3 prints at
      // 20, row 6 at 24.
      printbarlisttext(text, t.position[k] - 2.0, (bls.printcurrentrow + 12) * 8.0 / 6, t.rightaligned[k]);
      continue;
    }
    // Most cells of a row are blank: only the others are copied to be printed.
    if (core::isblanktext(bls.work.rowcells[k])) continue;
    std::string text = bls.work.rowcells[k];
    if (bls.isunitpricelisting && k == 9) {
      VSPrinter& v = vsprinter();
      const double oldsize = v.fontsize();
      if (!core::trimvariant(g.printerport).empty()) v.setfontname(core::trimvariant(g.printerport));
      v.setfontsize(11);
      const double columns = v.textwidth(text) / 144;
      v.setfontsize(oldsize);
      // An amount measuring 1008 at size 11 is 7 columns wide and takes the smaller size; 864 is
      // exactly 6 and prints normally.
      if (columns > 6) {
        const double keep13 = g.parmsline13;
        g.parmsline13 = 9.5;
        // Switched off for this one call and set back right after it, since later cells and rows
        // still depend on it.
        bls.isunitpricelisting = 0;
        printbarlisttext(text, t.position[k], row, t.rightaligned[k]);
        bls.isunitpricelisting = -1;
        g.parmsline13 = keep13;
        continue;
      }
    }
    if (style == 5 && g.parmsline410 && k >= 6 && k <= 16) {
      // The cast matters: where char is signed, code 188 would read as -68 and never match. Blank
      // cells were skipped above, so there is a last character to read.
      const unsigned char last = static_cast<unsigned char>(text.back());
      if (last == 188 || last == 189 || last == 190) {
        const double keep13 = g.parmsline13;
        // Zero applies to this cell alone; the configured value is put back before the next one.
        g.parmsline13 = 0;
        printbarlisttext(text, t.position[k], row, t.rightaligned[k]);
        g.parmsline13 = keep13;
        continue;
      }
    }
    printbarlisttext(text, t.position[k], row, t.rightaligned[k]);
  }
  // Cleared so that text printed after the row is not treated as a dimension cell.
  bls.dimcellmode = 0;
}

}  // namespace printing

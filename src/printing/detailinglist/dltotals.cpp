// The totals of the detailing list printout and the two questions that shape its chart.
#include "printing/detailinglist/dltotals.h"

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "lines/state.h"
#include "lines/totals.h"
#include "platform/dialogs.h"
#include "printing/detailinglist/dlsections.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

// Element 0 is unused, so the highest index is also the number of lines: a vector of 21 elements
// holds 20 lines. An empty vector gives 0 rather than -1.
std::int32_t upperbound(const std::vector<store::barline>& lines) {
  return lines.empty() ? 0 : static_cast<std::int32_t>(lines.size()) - 1;
}

// The program's modes and the totals engine's switches as the breakout computation needs
// them, put back when it ends however it ends.
struct estimatingtotals {
  // Members are initialised in the order they are declared, so g has to stay above the saved modes
  // that read through it.
  settings::settingsglobals& g = settings::gs;
  const core::flag cad = g.cadproductmode, detailing = g.isdetailingmode,
                   barlisting = g.isbarlistingmode, estimating = g.isestimatingmode;
  const core::flag flag1 = lines::lg.totalsflag1, nostock = lines::lg.totalsnostockgroup;
  const std::int16_t coating = materials::mg.coatingtotalsflag;
  // The member initialisers have saved the old values by the time this body overwrites them. -1 is
  // the on value of these flags.
  estimatingtotals() {
    g.cadproductmode = 0;
    g.isdetailingmode = 0;
    g.isbarlistingmode = 0;
    g.isestimatingmode = -1;
    lines::lg.totalsflag1 = -1;
    lines::lg.totalsnostockgroup = -1;
    materials::mg.coatingtotalsflag = -1;
  }
  ~estimatingtotals() {
    materials::mg.coatingtotalsflag = coating;
    lines::lg.totalsnostockgroup = nostock;
    lines::lg.totalsflag1 = flag1;
    g.cadproductmode = cad;
    g.isdetailingmode = detailing;
    g.isbarlistingmode = barlisting;
    g.isestimatingmode = estimating;
  }
  // A copy would restore the saved values a second time when it ends, perhaps over newer ones.
  estimatingtotals(const estimatingtotals&) = delete;
  estimatingtotals& operator=(const estimatingtotals&) = delete;
};

void filltotals() {
  dlloc.totalsarray = lines::weighttotals{};
  lines::totalalllines(dlloc.printlines, dlloc.totalsarray, false);
  if (settings::gs.parmsline595 && dliscutsheet()) {
    dlloc.stocktotals = lines::weighttotals{};
    lines::totalrebarlines(dlloc.printlines, dlloc.stocktotals, true);
  }
}

}  // namespace

// The loop leaves at the first line with a coating code, so one call asks at most once. Without
// such a line breakoutbycoating keeps its value.
void dlaskmaterialbreakout() {
  if (!settings::gs.parmsline585) return;
  const auto& lines = dlloc.printlines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (core::isblanktext(lines[i].ep)) continue;
    const platform::msgboxresult answer = platform::msgbox(
        "Break out the Totals Chart of this Placing List by Material (EP field),\r\n\r\n"
        "which will print separate total lines per bar size for: black, epoxy, galvanized, etc ?",
        platform::yesno + platform::defaultbutton1,
        "Placing List Totals: Breakout by Material (EP field)?");
    dlloc.breakoutbycoating = core::toflag(answer == platform::resyes);
    return;
  }
}

void dlcomputetotals() {
  if (dlloc.breakoutbycoating) {
    // The object needs its name: an unnamed temporary would end at the semicolon and put the modes
    // back before filltotals runs.
    const estimatingtotals modes;
    filltotals();
  } else {
    filltotals();
  }
  if (settings::gs.iscustomerpalvor) dlclearnonrebarstraight();
}

// Works on totals already filled, so it runs at the end of dlcomputetotals. The last material row
// is the total row; it is not visited itself but is lowered along with the others.
void dlclearnonrebarstraight() {
  const auto& gs = settings::gs;
  if (!gs.iscustomerpalvor || !gs.parmsline595 || !dliscutsheet() || !gs.parmsline596) return;
  lines::weighttotals& t = dlloc.totalsarray;
  const std::int32_t count = materials::mg.materialcount;
  // Broken out totals are handled by coating, in columns 2 to 12; otherwise column 1 holds
  // everything.
  const bool columns = t.coatings == 12 && dlloc.breakoutbycoating;
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const auto& row = materials::mg.materials[static_cast<std::size_t>(m)];
    if (core::sametextignorecase(row.category, "R")) continue;
    const std::int32_t first = columns ? 2 : 1, last = columns ? 12 : 1;
    for (std::int32_t u = first; u <= last; ++u) {
      const double straight = t(m, lines::groupstraight, lines::qtyweight, 1, u);
      // The weight is judged as a rounded number: 0.4 counts as none, and the pieces are cleared
      // instead. A weight of 120 in coating column 3 is taken from columns 3 and 1 of the total
      // row and from column 3 of the material.
      if (core::roundhalfeven(straight) != 0) {
        t.add(count, lines::groupstraight, lines::qtyweight, 1, u, -straight);
        if (u >= 2) t.add(count, lines::groupstraight, lines::qtyweight, 1, 1, -straight);
        t.add(m, lines::groupstraight, lines::qtyweight, 1, u, -straight);
      } else {
        const double pieces = t(m, lines::groupstraight, lines::qtypieces, 1, u);
        t.add(m, lines::groupstraight, lines::qtypieces, 1, u, -pieces);
      }
    }
  }
}

// The breakout question comes before the early return because its answer shapes the totals of long
// lists too, not only a chart on page one.
void dlasktotalsonpageone() {
  const auto& gs = settings::gs;
  auto& loc = dlloc;
  dlaskmaterialbreakout();
  const bool widestyle = dliscutsheet() || dlis11x17() || dlis85x14();
  if (upperbound(loc.printlines) > 20 || dlchoices.totalspageonly || loc.noweights ||
      loc.nototalspage || gs.parmsline32a || dlchoices.isbendingdetails || dlchoices.islabellist ||
      dlchoices.isvarystrbarslist || gs.parmsline39 || !widestyle)
    return;
  // The number of chart rows depends on which materials and coatings have totals, so these must be
  // computed before the fit is tested.
  dlcomputetotals();
  const std::int32_t rows = dltotalschartlines(loc.totalsarray, loc.breakoutbycoating != 0);
  std::int32_t added = 3;
  if (dlis85x14()) {
    loc.pageonelimitrow = static_cast<std::int16_t>(loc.pagerows - 12);
    loc.pageonecapacity = 22;
    added = 5;
  } else if (dlis11x17()) {
    loc.pageonelimitrow = static_cast<std::int16_t>(loc.pagerows - 4);
    loc.pageonecapacity = 31;
    added = 5;
  } else {
    loc.pageonelimitrow = static_cast<std::int16_t>(loc.pagerows - 8);
    loc.pageonecapacity = 20;
  }
  // A cut sheet with 8 lines and 4 chart rows needs 4 + 3 = 7 rows, and 8 + 7 = 15 is below 20, so
  // it fits. With 13 lines the sum is exactly 20 and it does not.
  loc.totalsrowsneeded = rows + added;
  loc.totalsfitpageone = core::toflag(upperbound(loc.printlines) + loc.totalsrowsneeded < loc.pageonecapacity);
  if (!loc.totalsfitpageone) return;
  // Only the first letter counts, in either case. A blank setup line, or another letter, leads to
  // the question; N leaves totalsonpageone as it was.
  const std::string answer = core::ucase(core::left(gs.parmsline611, 1));
  if (answer == "Y") {
    loc.totalsonpageone = -1;
  } else if (answer != "N") {
    const platform::msgboxresult r = platform::msgbox(
        "For this particular Placement List, all barlines and totals can fit on one page.\r\n\r\n"
        "Would you like to include the Totals Chart on the one page?\r\n\r\n",
        platform::yesno + platform::defaultbutton2, "Include the Totals Chart on page one?");
    loc.totalsonpageone = core::toflag(r == platform::resyes);
  }
}

}  // namespace printing

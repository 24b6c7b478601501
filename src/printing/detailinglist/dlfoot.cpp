// The footers of the detailing list's wide styles and the page weights their title blocks show.
#include "core/clock.h"
#include "printing/detailinglist/dlfoot.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "units/sizes.h"

namespace printing {

namespace {


// The upper bound of a 1-based line array (0 for an empty one).
std::int32_t upperbound(const std::vector<store::barline>& lines) {
  return lines.empty() ? 0 : static_cast<std::int32_t>(lines.size()) - 1;
}

// The sheet a line count falls on with groups of n lines.
std::int16_t sheetof(std::int32_t count, std::int32_t n) {
  return static_cast<std::int16_t>(std::floor(static_cast<double>(count) / n) + 1);
}

// A total of the weight table as it prints: rounded once, as every total of lines is.
std::string wholeweight(double w) { return core::numtext(lines::wholetotal(w, dlweightsinkilograms())); }

void cell(const std::string& text, double x, double row, bool right = false) {
  dltextcell(text, x, row, right);
}

// "SHEET 3 OF 7", "SHEET 3 OF_____" with page numbers suppressed, or "TOTALS PAGE" for a
// footer past the last sheet.
std::string sheettext() {
  const std::int32_t n = dlfoot.footercount;
  std::string text = "SHEET" + core::numstr(n);
  if (dlchoices.suppresspagenumbers) return text + " OF" + "_____";
  if (n <= dlloc.pagecount || dlloc.totalsonpageone) return text + " OF" + core::numstr(dlloc.pagecount);
  return "TOTALS PAGE";
}

// The place text: the job's first location, or the release's material usage when the job
// says so.
std::string placetext() {
  const auto& job = store::stg.curjob;
  return core::isblanktext(job.muswitch) ? core::trimvariant(job.location1)
                                         : core::trimvariant(store::stg.currelease.materialusage);
}

std::string phoneandcontact() {
  const auto& job = store::stg.curjob;
  return core::trimvariant(job.phoneno) + " " + core::trimvariant(job.contact);
}

std::string drafterline() {
  return "DR: " + core::trimvariant(store::stg.currelease.inputby) + "   DATE: " + dlorderdatetext();
}

// The page's lines, numbered from 1: printlines from the page's first to its last line.
void copypagelines() {
  const auto& lines = dlloc.printlines;
  dlfoot.pagelines.assign(1, store::barline{});
  const std::int32_t last = std::min<std::int32_t>(dlloc.lastlineprinted, upperbound(lines));
  for (std::int32_t i = std::max<std::int32_t>(dlloc.firstlineonpage, 1); i <= last; ++i)
    dlfoot.pagelines.push_back(lines[static_cast<std::size_t>(i)]);
}

// The factor from sheetweights to the unit the list prints its weights in: the slots hold
// pounds in an imperial job and in a metric job printed with imperial lengths, else kilograms.
double slotfactor() {
  const auto& gs = settings::gs;
  const bool slotkilograms = gs.ismetriclengths && !dlrun.convertlengths;
  const bool kilograms = dlweightsinkilograms();
  if (slotkilograms == kilograms) return 1;
  return kilograms ? 0.4536 : 2.2046;
}

// The "=" and whole weights of the table: sizes #2 to #7 in the left half, #8 to #11, other,
// sheet and load in the right; a weight of 0 leaves its label alone. Each is its lines' weight
// rounded to whole units once, in the unit the list prints its weights in: a SHEET is the weight of
// its page, not the sum of the cut slots above it, and the LOAD the same on every sheet.
template <typename rowof>
void weightcells(double x, rowof row) {
  const auto& w = dlloc.sheetweights;
  // The table's unit stands over its right column, where the sheet and the load are.
  cell(dlweightsinkilograms() ? "(KG)" : "(LBS)", x + 25, row(53), true);
  const double f = slotfactor();
  for (int r = 54; r <= 59; ++r) {
    if (w[static_cast<std::size_t>(r - 52)] == 0) continue;
    cell("=", x + 2.5, row(r));
    cell(wholeweight(f * w[static_cast<std::size_t>(r - 52)]), x + 9, row(r), true);
  }
  for (int r = 54; r <= 60; ++r) {
    if (w[static_cast<std::size_t>(r - 46)] == 0) continue;
    cell("=", x + 18.5, row(r));
    cell(wholeweight(f * w[static_cast<std::size_t>(r - 46)]), x + 25, row(r), true);
  }
}

// The label of the weight slot of bar number n (2 to 11) in the size system the lines print
// in: "#5" for imperial sizes; in a metric job the metric size whose weight the slot holds, the
// soft metric "16" for #5, the hard metric "20M" for #7, none where no hard size falls.
std::string slotlabel(int n) {
  const auto& gs = settings::gs;
  if (gs.ishardmetricsizes) {
    for (std::int16_t metric : {10, 15, 20, 25, 30, 35})
      if (core::sizenumberformode(metric, "H") == n) return core::numtext(metric) + "M";
    return "";
  }
  if (gs.issoftmetricsizes && !dlchoices.printimperialsizes) {
    const std::int16_t metric = core::softmetricsizeforbar(static_cast<std::int16_t>(n));
    return metric == 0 ? "" : core::numtext(metric);
  }
  return "#" + core::numtext(n);
}

// The labels of the weight table: the slots of #2 to #7 at x, #8 to #11, OTHER, SHEET and LOAD
// ending at x + 18.
template <typename rowof>
void weightlabels(double x, rowof row) {
  for (int r = 54; r <= 59; ++r)
    if (const std::string label = slotlabel(r - 52); !label.empty()) cell(label, x, row(r));
  static const char* const right[] = {"OTHER", "SHEET", "LOAD"};
  for (int r = 54; r <= 60; ++r)
    if (const std::string label = r <= 57 ? slotlabel(r - 46) : std::string(right[r - 58]); !label.empty())
      cell(label, x + 18, row(r), true);
}

// Puts a value back when the scope ends, however it ends.
template <typename T>
struct restorer {
  T& ref;
  T saved;
  bool active;
  restorer(T& r, bool on) : ref(r), saved(r), active(on) {}
  ~restorer() {
    if (active) ref = saved;
  }
  restorer(const restorer&) = delete;
  restorer& operator=(const restorer&) = delete;
};

}  // namespace

void resetdlfoot() { dlfoot = dlfootlocals{}; }

std::string dlorderdatetext() {
  const std::string ordered = core::trimvariant(store::stg.currelease.dateordered);
  if (!ordered.empty()) return ordered;
  return core::replaceall(core::formatnow("%m-%d-%Y"), "-199", "-9");
}

void dlprintfooter() {
  const auto& gs = settings::gs;
  if (gs.parmsline32d) {
    dlnotesblock();
    return;
  }
  if (gs.parmsline32c) {
    dltitleblock11x17();
    return;
  }
  dlcutsheettitleblock();
}

void dlnotesblock() {
  dlloc.currow = 61;
  if (settings::gs.iscustomerquarme) return;
  const double row = dlloc.currow;
  dlrowboxfull(row, 0, dlrun.rightcolumn);
  restorer<double> size(settings::gs.parmsline34, true);
  // Seven points: at eight the four notes ran into each other and past the page's border.
  settings::gs.parmsline34 = 7;
  const std::string q = "\"";
  const std::string notes[] = {"All Dimensions are out to out of bars",
                               q + "O" + q + " Dimensions (over all) only shown where critical",
                               "Standard hooks used unless " + q + "J" + q + " Dimension shown",
                               "Slopes on shear bars are 45 degrees unless otherwise shown"};
  const double places[] = {8, 32.5, 65, 98};
  // The notes follow their frame, which setup line 315 always shifts (with the title block's own
  // shift, 0 on pages without the totals chart, the first note sat on the frame's left border).
  // Where the last would then run past its box (a shift of 15 tenths ran it off the page) they
  // close up, a tenth apart, and stand back from the shift as far as needed to end half a tenth
  // inside the box.
  const double at = dllayoutoffset();
  const double right = dlrun.rightcolumn - 0.5;
  double widths[4], sum = 0;
  for (int k = 0; k < 4; ++k) sum += widths[k] = dltextwidth(notes[k]);
  if (places[3] + at + widths[3] <= right) {
    for (int k = 0; k < 4; ++k) cell(notes[k], places[k] + at, row);
    return;
  }
  constexpr double gap = 1;
  double next = std::max(places[0], std::min(places[0] + at, right - sum - 3 * gap));
  for (int k = 0; k < 4; ++k) {
    cell(notes[k], next, row);
    next += widths[k] + gap;
  }
}

void dlcutsheettitleblock() {
  const auto& gs = settings::gs;
  const auto& job = store::stg.curjob;
  const auto& release = store::stg.currelease;
  auto& loc = dlloc;
  const bool sizetable = !loc.noweights && !loc.countstotalspage && gs.parmsline464 != 1;
  auto row = [](int r) { return (r + 1) + (r - 54) * 0.2; };
  auto row39 = [](int r) { return (r + 1) + (r - 54) * 0.175; };

  if (sizetable) {
    loc.pagenumber = sheetof(loc.linessincebreak - 2, 22);
    const std::string labor =
        lines::laborcodestext(loc.printlines, loc.pagenumber * 22 - 21, loc.pagenumber * 22);
    if (!core::isblanktext(labor)) {
      dlfoot.laborrow = 52.5;
      cell(labor, 0, dlfoot.laborrow + 1 + (dlfoot.laborrow - 54) * 0.2);
    }
    cell(materials::coatingnamefromcode(loc.matcodetext) + " " + "GR" + loc.releasegradetext, 0,
         row(53));
    weightlabels(0, row);
  }

  // The job block; with setup line 39 a description line comes in and the rows close up.
  const bool described = gs.parmsline39 != 0;
  const bool swap = gs.iscustomerulvan != 0;
  std::vector<std::pair<std::string, std::string>> block;
  block.emplace_back(swap ? "JOB:" : "CUSTOMER:", core::trimvariant(swap ? job.jobname : job.customer));
  block.emplace_back(swap ? "CUSTOMER:" : "JOB:", core::trimvariant(swap ? job.customer : job.jobname));
  if (described) block.emplace_back("DESCRIPTION:", core::trimvariant(release.materialusage));
  block.emplace_back("LOCATION:", placetext());
  block.emplace_back("", core::trimvariant(job.location2));
  block.emplace_back("CITY:", core::trimvariant(job.citystzip));
  block.emplace_back("PO/JOB NO:", core::trimvariant(job.pojobno));
  block.emplace_back("TEL NO.", phoneandcontact());
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int r = 54 + static_cast<int>(i);
    const double y = described ? row39(r) : row(r);
    cell(block[i].first, 34, y);
  }
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int r = 54 + static_cast<int>(i);
    const double y = described ? row39(r) : row(r);
    cell(block[i].second, 46, y);
  }

  const std::string order[] = {"SHIP:", "", "JOB NO:", drafterline(), "REVISED:", "REF. SH:", ""};
  for (int r = 54; r <= 60; ++r) cell(order[r - 54], 80, row(r));
  cell(core::trimvariant(release.revision), dlrun.rightcolumn - 12, row(58));
  cell(core::trimvariant(release.dwgno), dlrun.rightcolumn - 12, row(59));

  loc.headingfontsize = 18;
  // The two large values stand beside their labels, a little high so the release number's
  // line clears the drafter's line below it.
  printtextat(core::trimvariant(release.datetodeliver), loc.headingrightcol - 10, 67.25, 18, 0);
  printtextat(core::trimvariant(release.releasenumber), loc.headingrightcol - 10, 70.25, 18, 0);

  if (!dlchoices.totalspageonly) {
    loc.pagenumber = static_cast<std::int16_t>(sheetof(loc.linessincebreak - 2, 22) +
                                               (loc.countstotalspage ? 1 : 0));
    loc.pagecount = sheetof(upperbound(loc.printlines) - 1, 22);
    if (!loc.noweights && dlchoices.includetotalspage && !loc.totalsonpageone) ++loc.pagecount;
    ++dlfoot.footercount;
    if (loc.totalsonpageone) dlfoot.footercount = 1;
    cell(sheettext(), 80, row(60));
  }

  if (!sizetable) return;
  copypagelines();
  dlpageweights();
  weightcells(0, row);
}

void dltitleblock11x17() {
  const auto& gs = settings::gs;
  const auto& job = store::stg.curjob;
  const auto& release = store::stg.currelease;
  auto& loc = dlloc;
  const std::int32_t group = dllinesperpage11x17();
  dlfoot.titleblockshift = (32.0 - group) * 2;
  dlfoot.titleblocktop = 20 - dlfoot.titleblockshift;
  dlfoot.titleblockx = 10 * gs.parmsline249;
  const double top = dlfoot.titleblocktop, x = dlfoot.titleblockx;
  auto row = [top](int r) { return top + 1 + r + (r - 54) * 0.2; };

  dlbox(core::roundhalfeven(75 - dlfoot.titleblockshift), 75, 125, 1728);
  cell("Note:", 76, row(54));

  loc.pagenumber = sheetof(loc.linessincebreak - 2, group);
  // The labor codes of the page's group are worked out as on the cut sheet; this block has no
  // place for them.
  const std::string labor = lines::laborcodestext(
      loc.printlines, loc.pagenumber * group - (group - 1), loc.pagenumber * group);
  if (!core::isblanktext(labor)) dlfoot.laborrow = 52.5;

  const bool weights = !loc.noweights && !loc.countstotalspage;
  if (weights) weightlabels(x, row);

  if (gs.parmsline333) {
    loc.pagecount = sheetof(upperbound(loc.printlines) - 1, group);
    const bool extra = !loc.noweights && dlchoices.includetotalspage;
    if (extra) {
      if (loc.totalsonpageone) loc.pagenumber = 1;
      else ++loc.pagecount;
    }
    const bool pastlast = dlchoices.includetotalspage && loc.noweights &&
                          dlfoot.lastpagenumber >= loc.pagecount;
    if (!pastlast) {
      if (loc.countstotalspage && extra && dlfoot.lastpagenumber == loc.pagecount - 1)
        loc.pagenumber = loc.totalsonpageone ? 1 : static_cast<std::int16_t>(loc.pagenumber + 1);
      dlfoot.lastpagenumber = loc.pagenumber;
      ++dlfoot.footercount;
      if (loc.totalsonpageone) dlfoot.footercount = 1;
      cell(sheettext(), loc.headingrightcol - 40, 0);
    }
  }

  const std::string labels[] = {"CUSTOMER:", "JOB:", "LOCATION:", "", "CITY:", "PO/JOB NO:", "TEL NO."};
  for (int r = 54; r <= 60; ++r) cell(labels[r - 54], x / 2 + 34, row(r));
  const std::string values[] = {core::trimvariant(job.customer),  core::trimvariant(job.jobname), placetext(),
                                core::trimvariant(job.location2), core::trimvariant(job.citystzip),
                                core::trimvariant(job.pojobno),   phoneandcontact()};
  for (int r = 54; r <= 60; ++r) cell(values[r - 54], x / 2 + 46, row(r));

  const bool coloured = !core::isblanktext(release.relcolor);
  const std::string material[] = {"MATERIALS:", "SHIP:",    "JOB NO:", drafterline(),
                                  "REVISED:",   "REF. SH:", coloured ? "REL COLOR: " : ""};
  for (int r = 54; r <= 60; ++r) cell(material[r - 54], 130, row(r));
  const std::string coating = materials::coatingnamefromcode(loc.matcodetext);
  const std::string grade = core::sametextignorecase(loc.releasegradetext, "615")
                                ? coating + " " + "ASTM A615 GR. 60"
                                : coating + " " + "GR" + loc.releasegradetext;
  const std::string given[] = {grade, release.datetodeliver, release.releasenumber, "",
                               release.revision, release.dwgno, release.relcolor};
  for (int r = 54; r <= 60; ++r) {
    const std::string v = core::trimrightnulsandblanks(given[r - 54]);
    if (!core::isblanktext(v)) cell(v, dlrun.rightcolumn - 22, row(r));
  }

  if (!weights) return;
  copypagelines();
  dlpageweights();
  weightcells(x, row);
}

void dlloadweight() {
  if (dlloc.totalweight != 0) return;
  dlloc.totalsarray = lines::weighttotals{};
  lines::totalalllines(dlloc.printlines, dlloc.totalsarray, false);
  dlloc.totalweight =
      dlloc.totalsarray(materials::mg.materialcount, lines::groupall, lines::qtyweight, 1, 1);
}

void dlpageweights() {
  auto& loc = dlloc;
  loc.firstlineonpage = static_cast<std::int16_t>(loc.lastlineprinted + 1);
  loc.lastlineprinted = 0;
  dlloadweight();
  loc.totalsarray = lines::weighttotals{};
  lines::totalalllines(dlfoot.pagelines, loc.totalsarray, false);
  auto& w = loc.sheetweights;
  w.fill(0);
  w[14] = loc.totalweight;
  const std::int32_t count = materials::mg.materialcount;
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const double weight = loc.totalsarray(m, lines::groupall, lines::qtyweight, 1, 1);
    if (weight == 0) continue;
    w[13] += weight;
    const std::string name = core::trimvariant(materials::mg.materials[static_cast<std::size_t>(m)].mat6);
    const std::int16_t k = core::sizetotalscolumn(name);
    if (k >= 1 && k <= 10 && materials::materialisrebar(name) && !core::isfractionsizename(name))
      w[static_cast<std::size_t>(k + 1)] += weight;
    else
      w[12] += weight;
  }
  if (settings::gs.ismetriclengths && dlrun.convertlengths)
    for (double& v : w) v *= 2.2046;
}

}  // namespace printing

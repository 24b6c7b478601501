#include "lines/totals.h"

#include <string>
#include <string_view>

#include "bending/types/bendclass.h"
#include "core/files.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "core/text.h"
#include "lines/bundles.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"
#include "materials/lineweights.h"

namespace lines {

namespace {

// The wait pointer for the length of a pass, restored however the pass ends.
struct waitpointer {
  waitpointer() { platform::ui().hourglass(true); }
  ~waitpointer() { platform::ui().hourglass(false); }
  waitpointer(const waitpointer&) = delete;
  waitpointer& operator=(const waitpointer&) = delete;
};

// core::isblanktext without its copies (asked of several fields of every line): NULs then
// blanks trimmed from each end leave nothing but NULs.
bool blank(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && s[first] == '\0') ++first;
  while (first < last && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == '\0') --last;
  while (last > first && s[last - 1] == ' ') --last;
  for (std::size_t i = first; i < last; ++i)
    if (s[i] != '\0') return false;
  return true;
}


// Material row of a size text. Consecutive lines mostly share a size, so the last lookup is
// remembered; the memory is tied to the size mode and the table it was made from, because
// the same text names another row in another size mode or after the table is reloaded.
// What core::trimvariant keeps of a text, as a view.
std::string_view trimmed(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && s[first] == '\0') ++first;
  while (first < last && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == '\0') --last;
  while (last > first && s[last - 1] == ' ') --last;
  return std::string_view(s).substr(first, last - first);
}

// The size mode as materials::currentsizemode names it, without making the text.
const char* sizemodename() {
  if (settings::gs.ishardmetricsizes) return "H";
  if (settings::gs.issoftmetricsizes) return "S";
  return "I";
}

std::int16_t materialrowfor(const std::string& sizetext) {
  const char* mode = sizemodename();
  const std::int32_t count = materials::mg.materialcount;
  const std::int16_t row = lg.rememberedsizerow;
  // The same text as the last line's (the usual case) is the same size without the
  // comparison that ignores case, which makes trimmed upper-case copies of both.
  if (!blank(sizetext) && lg.rememberedsizemode == mode && count == lg.rememberedmaterialcount &&
      (sizetext == lg.rememberedsizetext || core::sametextignorecase(sizetext, lg.rememberedsizetext)) &&
      row >= 1 && row < count &&
      static_cast<std::size_t>(row) < materials::mg.materials.size() &&
      trimmed(materials::mg.materials[static_cast<std::size_t>(row)].mat6) == trimmed(sizetext))
    return row;
  const std::int16_t m = materials::materialindexbysize(sizetext);
  lg.rememberedsizetext = sizetext;
  lg.rememberedsizerow = m;
  lg.rememberedsizemode = mode;
  lg.rememberedmaterialcount = count;
  return m;
}

const materials::materialrecord* materialrow(std::int32_t m) {
  if (m < 1 || static_cast<std::size_t>(m) >= materials::mg.materials.size()) return nullptr;
  return &materials::mg.materials[static_cast<std::size_t>(m)];
}

}  // namespace

// --- the table ---

void weighttotals::create(std::int32_t materialrows, std::int32_t coatingcolumns) {
  rows = materialrows > 0 ? materialrows : 0;
  coatings = coatingcolumns > 0 ? coatingcolumns : 1;
  cells.assign(static_cast<std::size_t>(rows) * 5 * 4 * 2 * static_cast<std::size_t>(coatings),
               0.0);
}

bool weighttotals::inbounds(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                            std::int32_t q) const {
  return m >= 1 && m <= rows && k >= 1 && k <= 5 && c >= 0 && c <= 3 && u >= 1 && u <= 2 &&
         q >= 1 && q <= coatings;
}

std::size_t weighttotals::index(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                                std::int32_t q) const {
  return ((((static_cast<std::size_t>(m) - 1) * 5 + static_cast<std::size_t>(k - 1)) * 4 +
           static_cast<std::size_t>(c)) * 2 + static_cast<std::size_t>(u - 1)) *
             static_cast<std::size_t>(coatings) +
         static_cast<std::size_t>(q - 1);
}

double weighttotals::operator()(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                                std::int32_t q) const {
  return inbounds(m, k, c, u, q) ? cells[index(m, k, c, u, q)] : 0.0;
}

void weighttotals::add(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                       std::int32_t q, double v) {
  if (inbounds(m, k, c, u, q)) cells[index(m, k, c, u, q)] += v;
}

// --- services from above ---

bool ismeshline(store::barline& line) { return lineshooks.ismeshline(line); }

bool plainismeshline(store::barline& line) {
  if (core::isupperword(line.code, "MESH")) return true;
  return materials::materialcategory(materials::materialindexbysize(line.szgr)) == 2;
}

bool linecountsintotals(store::barline& line) { return lineshooks.linecountsintotals(line); }

bool plainlinecountsintotals(store::barline& line) {
  if (!core::isupperword(line.code, "") && !core::isupperword(line.code, "NONE") &&
      materials::linehasfunctioncode(line))
    return settings::gs.isestimatingmode != 0;
  if (core::linetotalpieces(line) == 0) return false;
  if (blank(line.szgr)) return false;
  // A line with a length counts whatever its size; only one without asks the materials.
  return line.taglen != 0 || line.cutlen != 0 || !materials::isrebarsize(line);
}

std::int32_t bundlequantityforline(const std::string& prefix, const store::barline& line) {
  return bundlequantityfromfile(prefix, line);
}

double meshsheetcount(const store::barline& line) {
  if (core::ucase(core::trimvariant(line.code)) != "MESH") return core::linetotalpieces(line);
  // Sheet area in square feet: width and length less twice the edge distance, with the lap
  // percentage, times the line's multipliers.
  const auto quarters = [](std::int32_t v) {
    return settings::gs.ismetriclengths ? static_cast<double>(core::mmtoquarterinches(v))
                                        : static_cast<double>(v);
  };
  const double w = quarters(line.dfinputs[1] - 2 * line.dfinputs[4]);
  const double l = quarters(line.dfinputs[2] - 2 * line.dfinputs[4]);
  const double area = w * l / (48.0 * 48.0) * (1 + line.dfinputs[3] / 100.0) * linemultiplier(line);
  const std::int16_t m = materials::materialindexbysize(line.szgr);
  double per = 0;
  if (const auto* row = materialrow(m); row != nullptr && row->sqftper >= 1)
    per = row->sqftper;
  else if (m >= 1)
    per = core::ucase(core::trimvariant(line.szgr)).rfind('R', 0) == 0
              ? materials::unitpricelight(m)
              : materials::unitpriceheavy(m);
  return per > 0 ? area / per : area;
}

// --- adding one line ---

std::int16_t bendclassfromcode(const std::string& text) {
  const std::string t = core::ucase(core::trimvariant(text));
  if (t == "H" || t == "1") return 1;
  if (t == "L" || t == "2") return 2;
  if (t == "M" || t == "3") return 3;
  return 0;
}

void forgetrememberedsize() {
  lg.rememberedsizetext.clear();
  lg.rememberedsizerow = 0;
  lg.rememberedsizemode.clear();
  lg.rememberedmaterialcount = -1;
}

void addlinetotals(const store::barline& line, weighttotals& totals, bool generated, bool labor) {
  const auto& gs = settings::gs;
  const bool estimating = gs.isestimatingmode != 0;

  std::int32_t k;
  if (generated || !estimating || lg.totalsflag1)
    k = bending::bendclass(line) + 1;
  else
    k = bendclassfromcode(line.typ) + 1;
  if (!lg.totalsnostockgroup && gs.parmsline397 && estimating &&
      bundlequantityforline("", line) != 0)
    k = groupstock;

  const std::int32_t m = materialrowfor(line.szgr);
  const std::int32_t count = materials::mg.materialcount;
  if (m < 1 || m > count - 1 || k < 1 || k > 4) return;

  const std::int32_t c = materials::coatingcodefromtext(line);
  const bool tagged = materials::istypet(line);
  totals.add(m, k, qtylines, portionall, 1, 1);

  if (materials::materialcategory(m) == 2) {
    const double v = meshsheetcount(line);
    if (estimating) {
      totals.add(m, k, qtypieces, portionall, 1, v);
      totals.add(m, k, qtypieces, portionall, c, v);
      if (tagged) totals.add(m, k, qtypieces, portionshipped, 1, v);
    } else {
      totals.add(m, k, qtypieces, portionall, 1, v);
      totals.add(m, k, qtypieces, portionall, 2, v);
      if (tagged) {
        totals.add(m, k, qtypieces, portionshipped, 1, v);
        totals.add(m, k, qtypieces, portionshipped, 2, v);
      }
    }
  } else {
    const double p = core::linetotalpieces(line);
    totals.add(m, k, qtypieces, portionall, 1, p);
    if (estimating) {
      totals.add(m, k, qtypieces, portionall, c, p);
      totals.add(m, k, qtylines, portionall, c, 1);
    }
    if (tagged) totals.add(m, k, qtypieces, portionshipped, 1, p);
  }

  if (labor && !blank(line.lab)) {
    const std::int32_t r = materials::materialindexbysize(line.lab);
    if (r >= 1 && r <= count - 1)
      totals.add(r, groupstraight, qtypieces, portionall, 1, core::linetotalpieces(line));
  }

  // The weight and the feet read the row the line is totalled in: the size's row, found once.
  const auto sizerow = static_cast<std::int16_t>(m);
  double w = core::lineweightbyweightfactor(line, weighinglengthsimperial(), sizerow);
  if (!gs.isimperiallengths) w *= 0.4536;
  totals.add(m, k, qtyweight, portionall, 1, w);
  if (estimating) {
    totals.add(m, k, qtyweight, portionall, c, w);
    if (tagged) totals.add(m, k, qtyweight, portionshipped, c, w);
  }
  if (tagged) totals.add(m, k, qtyweight, portionshipped, 1, w);

  const auto* row = materialrow(m);
  if (row != nullptr && core::isupperword(row->wtfactor, "F")) {
    const double f = core::linetotalfeet(line, gs.isimperiallengths, sizerow);
    totals.add(m, k, qtyfeet, portionall, 1, f);
    if (estimating) totals.add(m, k, qtyfeet, portionall, c, f);
    if (tagged) totals.add(m, k, qtyfeet, portionshipped, 1, f);
  }
}

// --- passes ---

void accumulatelinetotals(std::int32_t first, std::int32_t last, std::vector<store::barline>& lines,
                          weighttotals& totals, bool labor) {
  waitpointer wait;
  const auto& gs = settings::gs;
  const bool estimating = gs.isestimatingmode != 0;
  const std::int32_t count = materials::mg.materialcount;
  const std::int32_t coatings = materials::mg.coatingtotalsflag ? 12 : 5;
  totals.create(count, coatings);
  // A pass starts from a fresh lookup: the table or the size mode may have changed since the
  // last one.
  forgetrememberedsize();

  const std::int32_t upper = static_cast<std::int32_t>(lines.size()) - 1;
  for (std::int32_t i = first < 1 ? 1 : first; i <= last && i <= upper; ++i) {
    store::barline& line = lines[static_cast<std::size_t>(i)];
    if (!linecountsintotals(line)) continue;
    const bool hascode = materials::linehasfunctioncode(line);
    const bool fn = hascode && estimating;
    // Only a function line is treated differently as mesh.
    const bool mesh = fn && ismeshline(line);
    if (fn && !mesh && !lg.totalsflag1) {
      std::vector<store::barline> generated(2);
      double weight = 0;
      generatefunctionbars(line, generated, weight);
      for (std::size_t j = 1; j < generated.size(); ++j)
        addlinetotals(generated[j], totals, true, labor);
    } else if (fn && mesh && lg.totalsflag1) {
      continue;
    } else {
      addlinetotals(line, totals, false, labor);
    }
  }

  // A cell whose pieces and weight are both 0 adds nothing, so a line and its deduct line
  // vanish from the sums.
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const auto* row = materialrow(m);
    const bool rebar = row != nullptr && core::trimvariant(row->category) == "R";
    const bool keepweight = !(estimating && gs.parmsline398 && !rebar && !lg.totalsflag1);
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u)
        for (std::int32_t q = 1; q <= coatings; ++q) {
          if (k <= 4 && (totals(m, k, qtypieces, u, q) != 0 || totals(m, k, qtyweight, u, q) != 0))
            for (std::int32_t c : {1, 2, 3, 0}) totals.add(m, groupall, c, u, q, totals(m, k, c, u, q));
        }
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u)
        for (std::int32_t q = 1; q <= coatings; ++q) {
          if (totals(m, k, qtypieces, u, q) == 0 && totals(m, k, qtyweight, u, q) == 0) continue;
          totals.add(count, k, qtylines, u, q, totals(m, k, qtylines, u, q));
          totals.add(count, k, qtypieces, u, q, totals(m, k, qtypieces, u, q));
          if (keepweight) totals.add(count, k, qtyweight, u, q, totals(m, k, qtyweight, u, q));
        }
  }
}

void totalalllines(std::vector<store::barline>& lines, weighttotals& totals, bool labor) {
  accumulatelinetotals(1, static_cast<std::int32_t>(lines.size()) - 1, lines, totals, labor);
}

void totalrebarlines(const std::vector<store::barline>& lines, weighttotals& totals,
                     bool bundleonly) {
  std::vector<store::barline> work(lines.size() < 1 ? 1 : lines.size());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!materials::materialisrebar(lines[i].szgr)) continue;
    if (bundleonly && bundlequantityforline("", lines[i]) == 0) continue;
    work[i] = lines[i];
  }
  accumulatelinetotals(1, static_cast<std::int32_t>(work.size()) - 1, work, totals, false);
}

// --- truck weight ---

std::string truckweighttext(double pounds) {
  return core::formatmask(core::wholepart(pounds), "##,###,##0") + " lbs " + "= " +
         core::formatmask(pounds * 0.0005, "##,###,##0.0") + " tons";
}

void checktruckweight(std::vector<store::barline>& lines, flag& cancelled, flag& tooheavy,
                      flag ask) {
  cancelled = 0;
  tooheavy = 0;
  const auto& gs = settings::gs;
  const std::int32_t limit = gs.parmsline253;
  if (gs.isestimatingmode || limit <= 0) return;
  weighttotals totals;
  totalalllines(lines, totals, false);
  const double total = totals(materials::mg.materialcount, groupall, qtyweight, portionall, 1);
  // Metric totals hold kilograms. The limit is turned into kilograms for the comparison, so a
  // list of exactly the limit does not warn (0.4536 x 2.2046 is not quite 1); the shown
  // pounds use the customary factor.
  bool heavier;
  double pounds;
  if (gs.ismetriclengths) {
    const double limitkg = limit * 0.4536;
    heavier = total - limitkg > 1e-9 * (limitkg > 1 ? limitkg : 1);
    pounds = total * 2.2046;
  } else {
    heavier = total > limit;
    pounds = total;
  }
  if (!heavier) return;
  tooheavy = -1;
  core::playerrorsound();
  const std::string prompt =
      "Warning: Release exceeds truck weight: \r\n\r\n" + truckweighttext(pounds);
  if (ask) {
    const auto answer = platform::msgbox(
        prompt, platform::okcancel + platform::exclamation + platform::defaultbutton2,
        "Release Too Heavy");
    if (answer == platform::rescancel) cancelled = -1;
  } else {
    platform::msgbox(prompt, platform::okonly + platform::exclamation, "Release Too Heavy");
  }
}

}  // namespace lines

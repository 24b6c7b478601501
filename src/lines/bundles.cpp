/*
 * Looks up how many bars of a straight stock length make a bundle, and splits rebar weight into
 * stock and non-stock. A lookup by file first settles the file name, then brings the tables held
 * in lg up to date, and then searches them by size and length. The weight split asks
 * bundlequantityforline about each rebar line and adds some metric lengths of its own; the summary
 * text is made from its two sums. The lookup in a given table stands apart and does not touch lg.
 */
#include "lines/bundles.h"

#include <cstdlib>

#include "bending/checks/bartexts.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace lines {

namespace {

// A file whose time cannot be read gives six zeros. Two such results compare equal, so loadcache
// does not load again on each call for it.
std::array<int, 6> writetime(const std::string& path) {
  const auto t = platform::filemodified(path);
  if (!t) return {};
  return {t->year, t->month, t->day, t->hour, t->minute, t->second};
}

// The file name to use: the caller's when it is a plain file name that the folder holds.
// Anything else (a path, "..", wildcards) never leaves the bundling folder.
std::string bundlingname(const std::string& filename) {
  const std::string name = core::trimvariant(filename);
  // The name is tested before the folder is put in front of it, so the file lookup never sees a
  // path. The result "default" is returned without a test that it exists.
  if (!name.empty() && platform::issafefilename(name) &&
      platform::fileexists(store::bundlingfolder() + name))
    return name;
  return "default";
}

void loadcache(const std::string& name) {
  // The time is read before the tables. If the file is written during the load, the next call can
  // see a newer time and load again.
  const std::array<int, 6> t = writetime(store::bundlingfolder() + name);
  if (lg.bundlingcached && core::sametextignorecase(name, lg.bundlingcachename) &&
      t == lg.bundlingcachetime)
    return;
  store::loadbundlingtables(name, lg.bundlingfirst, lg.bundlingtable);
  lg.bundlingcached = true;
  lg.bundlingcachename = name;
  lg.bundlingcachetime = t;
}

bool ismetriclengths() { return settings::gs.ismetriclengths != 0; }

}  // namespace

std::int32_t bundlequantityfromfile(const std::string& filename, const store::barline& line) {
  loadcache(bundlingname(filename));
  // Bent bars and lines that are not rebar have no bundle quantity.
  if (!materials::isrebarsize(line) || bending::linehasbendtype(line)) return 0;
  std::int32_t size = core::sizenumberfromtext(line.szgr);
  if (!settings::gs.isimperialsizes) size = core::sizenumbercurrentmode(line.szgr);
  if (size < 1 || size >= static_cast<std::int32_t>(lg.bundlingtable.size())) return 0;
  const bool metric = ismetriclengths();
  // The stock lengths are compared in quarter-inches, so a metric tag length is converted first.
  const std::int32_t length = metric ? core::mmtoquarterinches(line.taglen) : line.taglen;
  std::int32_t tolerance = 8;
  // Round metric lengths lie further from the stock lengths in feet. 6000 mm is about 945
  // quarter-inches, 15 short of 20 feet (960): a tolerance of 8 would miss it, 50 finds it.
  if (metric)
    for (std::int32_t mm : {6000, 9000, 12000, 15000, 18000, 18100})
      if (line.taglen == mm) tolerance = 50;
  const auto& entry = lg.bundlingtable[static_cast<std::size_t>(size)];
  for (std::size_t e = 1; e <= 5; ++e) {
    const std::int32_t stock = entry[2][e];
    // Metric lengths must differ by less than the tolerance, while imperial ones must match
    // exactly. The first matching entry of the five wins.
    const bool match = metric ? std::abs(static_cast<std::int64_t>(stock) - length) < tolerance
                              : stock == length;
    if (match) return entry[1][e];
  }
  return 0;
}

void stockrebarweights(const std::string& filename, const std::vector<store::barline>& lines,
                       double& stockweight, double& nonstockweight, flag markup) {
  stockweight = 0;
  nonstockweight = 0;
  const auto& gs = settings::gs;
  // Element 0 is not a bar line here; the lines start at 1.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline line = lines[i];
    if (!materials::isrebarsize(line)) continue;
    const double w = markup ? lineweightwithmarkup(line) : lineweight(line);
    bool stock = bundlequantityforline(filename, lines[i]) != 0;
    const std::int32_t t = line.taglen;
    // Lengths that count as stock without a bundle entry. The four round lengths need hard-metric
    // sizes, metric lengths and a straight bar; 12000 also counts when sizes are not hard metric,
    // and 18100 in either case.
    if (!stock) {
      if (gs.ishardmetricsizes && ismetriclengths() && !bending::linehasbendtype(line) &&
          (t == 6000 || t == 9000 || t == 12000 || t == 18000))
        stock = true;
      else if (t == 12000 && !gs.ishardmetricsizes)
        stock = true;
      else if (t == 18100)
        stock = true;
    }
    (stock ? stockweight : nonstockweight) += w;
  }
}

std::string stockrebarsummarytext(const std::string& filename,
                                  const std::vector<store::barline>& lines, flag markup) {
  if (!settings::gs.parmsline207) return "";
  double stock = 0, nonstock = 0;
  stockrebarweights(core::ucase(core::trimvariant(filename)), lines, stock, nonstock, markup);
  const bool kilograms = settings::gs.ishardmetricsizes && ismetriclengths();
  const auto num = [kilograms](double v) { return core::numstr(wholetotal(v, kilograms)); };
  // The sums are in pounds, so 1000 becomes 453.6 before wholetotal. The total is formed from the
  // unrounded sums, not from the two printed numbers.
  if (kilograms)
    return "  Stock Rebar kg =" + num(stock * 0.4536) + "  Non-Stock Rebar kg =" +
           num(nonstock * 0.4536) + "  Total Rebar kg =" + num((stock + nonstock) * 0.4536);
  return "  Stock Rebar lbs =" + num(stock) + "  Non-Stock Rebar lbs =" + num(nonstock) +
         "  Total Rebar lbs =" + num(stock + nonstock);
}

std::int16_t bundlequantityfortable(std::int16_t mode, std::int16_t size, std::int32_t length,
                                    const store::bundletable& table) {
  if (mode != 1 || length <= 0 || size < 2 || size > 18) return 0;
  const auto& entry = table[static_cast<std::size_t>(size)];
  // No tolerance here: the length must equal a stock length. The cap of 32000 keeps the quantity
  // within 16 bits.
  for (std::size_t e = 1; e <= 5; ++e)
    if (entry[2][e] == length)
      return static_cast<std::int16_t>(entry[1][e] > 32000 ? 32000 : entry[1][e]);
  return 0;
}

// Lets the bending code reach the summary text through a hook; its last argument f is passed on as
// markup.
void installweighthooks() {
  bending::stockrebarsummarytexthook = [](const std::string& text,
                                          const std::vector<store::barline>& lines,
                                          std::int16_t f) {
    return stockrebarsummarytext(text, lines, f);
  };
}

}  // namespace lines

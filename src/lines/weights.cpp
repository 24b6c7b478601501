#include "lines/weights.h"

#include "units/quantities.h"
#include "units/sizes.h"
#include "core/basic.h"
#include "core/text.h"
#include "materials/materials.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/lineweights.h"

namespace lines {

flag weighinglengthsimperial() { return core::toflag(!settings::gs.ismetriclengths); }

double lineweightplain(const store::barline& line) {
  return core::lineweightbyweightfactor(line, weighinglengthsimperial());
}

void computefunctioncode(const store::barline& functionline, std::vector<store::barline>& out,
                         double& totalweight, flag imperiallengths) {
  totalweight = 0;
  // Unfilled, the call says so and the caller sees one blank line.
  if (!lineshooks.computefunctioncode) out.assign(2, store::barline{});
  lineshooks.computefunctioncode(functionline, out, totalweight, imperiallengths);
}

void generatefunctionbars(const store::barline& functionline, std::vector<store::barline>& out,
                          double& totalweight) {
  computefunctioncode(functionline, out, totalweight, weighinglengthsimperial());
}

namespace {
// Nothing is left of the text when trimvariant is done with it (NULs, then blanks, off each end).
bool trimsaway(const std::string& t) {
  std::size_t first = 0, last = t.size();
  while (first < last && t[first] == '\0') ++first;
  while (first < last && t[first] == ' ') ++first;
  while (last > first && t[last - 1] == '\0') --last;
  while (last > first && t[last - 1] == ' ') --last;
  return first == last;
}
}  // namespace

double lineweight(store::barline& line) {
  // Most lines carry no function code: they are weighed without working on the code's text.
  if (trimsaway(line.code)) {
    line.code = "    ";
    return lineweightplain(line);
  }
  // The code goes back trimmed and upper-cased; the function table (when installed) also
  // writes its own spelling of a recognised code.
  const std::string code = core::ucase(core::trimvariant(line.code));
  line.code = code;
  const bool isfunction = !code.empty() && code != "NONE" && materials::linehasfunctioncode(line);
  if (!isfunction) {
    line.code = "    ";
    return lineweightplain(line);
  }
  if (!settings::gs.isestimatingmode) return 0;
  std::vector<store::barline> generated(2);
  double total = 0;
  computefunctioncode(line, generated, total, weighinglengthsimperial());
  return total;
}

double lineweightwithmarkup(store::barline& line) {
  const double w = lineweight(line);
  const double p = settings::gs.scrappercent;
  if (!(p > 0) || p > 99) return w;
  if (!lg.markuploadtried) {
    lg.markuploadtried = true;
    materials::loadmarkuppersize();
  }
  double m = 0;
  if (materials::mg.markuppersizecount != 0) {
    // The table is kept by imperial bar number; a metric size name is turned into the
    // imperial bar it stands for by the size mode (the length mode says nothing about sizes).
    const std::int16_t n = core::sizenumbercurrentmode(
        static_cast<double>(core::sizenumberfromtext(line.szgr)));
    if (n >= 1 && n <= 20) {
      const auto& row = materials::mg.markuppersize[static_cast<std::size_t>(n)];
      m = row[1];
      const bool epoxy = materials::isepoxycoating(line.ep) ||
                         materials::isepoxycoating(store::stg.currelease.matcode);
      if (epoxy && row[2] > 0) m = row[2];
    }
  }
  if (m == 0) m = p;
  return (m + 100) / 100 * w;
}

double wholetotal(double weight, bool kilograms) {
  return kilograms ? core::roundhalfeven(weight) : core::wholepart(weight);
}

double linemultiplier(const store::barline& line) {
  const double req = line.req == 0 ? 1.0 : static_cast<double>(line.req);
  const double est = line.estmult == 0 ? 1.0 : static_cast<double>(line.estmult);
  const double times = line.times == 0 ? 1.0 : static_cast<double>(line.times);
  double r = req * est * times;
  if (core::trimvariant(line.plusminus) == "-") r = -r;
  return r;
}

}  // namespace lines

// The scrap markup of the weight totals and the received-by text of the delivery papers.
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "printing/barlist/barlistbody.h"
#include "units/sizes.h"

namespace printing {

// Marks up the weights in the totals table for scrap and, separately, builds the received-by text.
// The markup changes single cells first, then rebuilds class 5 and the last row from them, so the
// sums agree with the marked-up rows. A percentage of 0 or less, or above 99, leaves the table
// untouched.
void applyscraptototals(lines::weighttotals& t) {
  const double scrap = settings::gs.scrappercent;
  if (!(scrap > 0) || scrap > 99) return;
  materials::materialsglobals& mg = materials::mg;
  if (!mg.markuppersizecount) materials::loadmarkuppersize();
  core::playdonesound();
  const bool persize = mg.markuppersizecount != 0;
  core::showdisplaybox(persize ? "Scrap% = Per Bar Size" : "Scrap% = " + core::numstr(scrap), 0.2F);
  const std::int32_t last = t.rows;
  const std::int32_t q = lines::qtyweight;
  // t.add adds to a cell, so setting 50 to 55 means adding 5.
  auto set = [&t](std::int32_t m, std::int32_t k, std::int32_t u, std::int32_t c, double v) {
    t.add(m, k, q, u, c, v - t(m, k, q, u, c));
  };
  for (std::int32_t m = 1; m < last; ++m) {
    std::int32_t n = 0;
    if (m < static_cast<std::int32_t>(mg.materials.size())) {
      n = core::sizenumberfromtext(mg.materials[m].mat6);
      if (settings::gs.ismetriclengths) n = core::sizenumbercurrentmode(static_cast<double>(n));
    }
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u)
        for (std::int32_t c = 1; c <= t.coatings; ++c) {
          const double w = t(m, k, q, u, c);
          if (w == 0) continue;
          double p = 0;
          if (persize && n >= 1 && n <= 20) {
            p = mg.markuppersize[n][1];
            const double epoxy = mg.markuppersize[n][2];
            // Column 1 takes the epoxy rate when all its weight equals column 3. The comparison
            // works because column 1 is handled before column 3 is marked up.
            if (epoxy > 0 && (c == 3 || (c == 1 && w == t(m, k, q, u, 3)))) p = epoxy;
          }
          // A size without a rate uses the overall one. The result is rounded down: 5 percent on
          // 250 gives 262.5, stored as 262.
          if (p == 0) p = scrap;
          set(m, k, u, c, std::floor((p + 100) / 100 * w));
        }
  }
  for (std::int32_t u = 1; u <= 2; ++u)
    for (std::int32_t c = 1; c <= t.coatings; ++c) {
      for (std::int32_t m = 1; m < last; ++m) {
        double sum = 0;
        for (std::int32_t k = 1; k <= 4; ++k) sum += t(m, k, q, u, c);
        set(m, 5, u, c, sum);
      }
      // Class 5 must be rebuilt first, as it is summed here too.
      for (std::int32_t k = 1; k <= 5; ++k) {
        double sum = 0;
        for (std::int32_t m = 1; m < last; ++m) sum += t(m, k, q, u, c);
        set(last, k, u, c, sum);
      }
    }
}

// The "also" file is tried first and its lines follow the standard text; the other file's lines
// replace it. Only the former are counted.
std::string printreceivedby(std::int32_t& count) {
  count = 0;
  const settings::settingsglobals& g = settings::gs;
  const std::string rule(g.iscustomersolqua ? 60 : 20, '_');
  std::string line = "RECEIVED BY: " + rule + "   DATE: " + rule.substr(0, 10);
  if (g.parmsline509) line = core::replaceall(line, "RECEIVED", "APPROVED");
  const std::string also = g.miscfolder + "recdbyalso.txt";
  const std::string instead = g.miscfolder + "recdby.txt";
  std::string text, file;
  bool counting = false;
  if (core::fileexists(also)) {
    text = line + "\r\n\r\n";
    file = also;
    counting = true;
  } else if (core::fileexists(instead)) {
    file = instead;
  } else {
    return line;
  }
  std::vector<std::string> extra;
  if (!platform::readlines(file, extra).ok) return text;
  for (const std::string& l : extra) {
    text += std::string(10, ' ') + l + "\r\n";
    if (counting) ++count;
  }
  return text;
}

}  // namespace printing

/*
 * Asks for a bar quantity, sizes and column dimensions in input boxes and reports the
 * steel-to-concrete percentage. The menu loop passes each raw answer to the report function, which
 * parses, calculates and formats it without keeping any state; the current settings decide how
 * diameters and areas are worked out.
 */
#include "functions/engine/calcpopup.h"

#include <cstdint>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {
const std::string crlf = "\r\n";
constexpr double pi = 3.14159;
}  // namespace

std::string steelareareport(const std::string& answer) {
  const auto& s = settings::gs;
  std::vector<std::string> p(21);
  std::int16_t count = 0;
  core::splittextintoarray(",", answer, p, count);
  std::int32_t q = 0;
  // Text that does not give a 32-bit number counts as no bars instead of stopping the report.
  if (!core::tryint32(core::val(p[1]), q)) q = 0;
  const std::int16_t s1 = core::sizenumberfromtext(p[2]);
  const std::int16_t s2 = core::sizenumberfromtext(p[3]);
  const std::int64_t w = core::parselength(p[4]);
  const std::int64_t h = core::parselength(p[5]);
  const bool imperial = s.isimperiallengths != 0;
  const double dia1 = bardiameterfromsize(s1, imperial, s.isimperialsizes);
  const double dia2 = bardiameterfromsize(s2, imperial, s.isimperialsizes);
  // Without a depth the column is round and w is its diameter, giving pi * w * w / 4. Stored
  // imperial lengths are quarter inches, so the area is divided by 16: 112 by 112 units becomes
  // 784 square inches.
  double columnarea = h > 0 ? static_cast<double>(w * h) : w * (w * 0.5 * 0.5) * pi;
  if (imperial) columnarea /= 16;
  const std::string unit = imperial ? " square inches" : " square mm";
  // Each bar is counted together with the bar lapping it. Twelve size 4 bars lapped by size 4 give
  // 12 * pi * (0.0625 + 0.0625), about 4.71 square inches.
  const double rebararea = q * pi * ((dia1 * 0.5) * (dia1 * 0.5) + (dia2 * 0.5) * (dia2 * 0.5));
  const std::string two = crlf + crlf;
  std::string r = "Your inputs were: " + answer + two;
  r += "Bar Qty =" + core::numstr(q) + two;
  r += "Bar Size =" + core::numstr(s1) + two;
  r += "Lapping Bar Size =" + core::numstr(s2) + two;
  if (h <= 0) r += "Circ Col Diameter =" + core::trimvariant(p[4]) + two;
  else r += "Rect Col =" + core::trimvariant(p[4]) + " x " + core::trimvariant(p[5]) + two;
  r += std::string(35, '_') + two;
  r += "Column Area = " + core::formatmask(columnarea, "########.00") + unit + two;
  r += "Total Rebar Area = " + core::formatmask(rebararea, "########.00") + unit + two;
  if (columnarea > 0)
    r += "Rebar/Column Area Percentage = " + core::formatmask(rebararea / columnarea * 100, "#####.00") + " %" + two;
  else
    r += "Error: Column area is zero! Please try again.";
  return r;
}

void calcpopup() {
  const std::string menu = "Calculations choice." + crlf + crlf + crlf + "1 = Steel to Concrete area percentage.'" +
                           crlf + crlf + "2 = Exit" + crlf + crlf + crlf + "Enter your choice 1-2 below" + crlf + crlf;
  for (;;) {
    std::int32_t choice = 0;
    if (!core::tryint32(core::val(platform::inputbox(menu, "Calculations choice.", "")), choice)) choice = -1;
    // Numbers outside 0 to 2 sound the error and ask again, and a value that does not fit an
    // integer was turned into -1 to land here. Zero passes and leaves the menu just like 2.
    if (choice < 0 || choice > 2) {
      core::playerrorsound();
      continue;
    }
    if (choice != 1) return;
    const std::string two = crlf + crlf;
    const std::string answer = platform::inputbox(
        "Enter Qty, Bar Size, Lapping Bar Size, Concrete Dimensions (separate with commas)" + two +
            "example 1 square column: 12,4,4,2-4,2-4" + two + "example 2 rectangular column: 12,4,5,2-4,3-6" + two +
            "example 3 circular column, 3-6 diameter: 12,4,5,3-6" + two,
        "Steel to Concrete area percentage.", "");
    platform::msgbox(steelareareport(answer), platform::okonly, "Steel to Concrete area percentage");
  }
}

}  // namespace functions

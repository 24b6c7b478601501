// Diagonal bars at the corners of a panel's openings: the dialog that spreads a total over the
// corners, one bar per corner (straight, or bent to stay inside the concrete) and the names of
// the extra bars beside the openings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/types/bendtypes.h"
#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/panels/panel.h"
#include "functions/engine/sort.h"
#include "platform/dialogs.h"

namespace functions {

namespace {

// Three decimals of the square root of 2, which turn a length along the 45 degree bar into its run
// along either axis and back.
constexpr double root2 = 1.414;
std::int32_t rnd(double v) { return static_cast<std::int32_t>(core::roundhalfeven(v)); }
// A value of 0 or more brings its own leading blank, so the texts joined to it end without one: 3
// gives "Opening # 3".
std::string withblank(std::int64_t v) { return v < 0 ? std::to_string(v) : " " + std::to_string(v); }

// Width, height, bottom and left distance of opening k as the line holds it.
bool openinggeometry(const store::barline& line, int k, std::int32_t& w, std::int32_t& h, std::int32_t& b,
                     std::int32_t& left) {
  // Openings 5 and 6 live in the dimension slots. When those hold vertical zones, panelslotopening
  // leaves the width at 0 and the opening counts as absent.
  if (k >= 5) {
    core::flag zones = 0;
    panelslotopening(line, k, w, h, b, left, zones);
    return w > 0;
  }
  const int base[5] = {0, 13, 17, 38, 42};
  const auto in = [&](int i) { return line.dfinputs[static_cast<std::size_t>(i)]; };
  w = in(base[k]);
  if (w <= 0) return false;
  h = in(base[k] + 1);
  const std::int32_t side = in(base[k] + 2);
  b = in(base[k] + 3);
  // Odd openings are measured from the left edge, even ones from the right: in a panel 240 wide,
  // opening 2 with side 30 and width 60 has left 150.
  left = k % 2 == 1 ? side : in(1) - side - w;
  return true;
}

}  // namespace

// A positive input 46 makes opening 4 a circle, which has no corners to put diagonal bars at.
bool panelopeningtakespart(const store::barline& line, int k) {
  if (k == 4 && line.dfinputs[46] > 0) return false;
  std::int32_t w = 0, h = 0, b = 0, left = 0;
  return openinggeometry(line, k, w, h, b, left);
}

// The result goes into diagonalcornerbars, which panelcornerbars reads later. The dialog repeats
// until the corners add up to the total, the user accepts the new sum, or cancels. With no bars or
// no openings, nothing is touched.
void paneldiagonalbars(store::barline& line, std::int32_t& openingcount, std::int32_t& total) {
  const std::int32_t t = total, n = openingcount;
  if (t == 0 || n == 0) return;
  // Rounds up, so the suggested answer never falls short: 10 bars on one opening give 9 / 4 = 2,
  // plus 1, so 3 per corner. That makes 12, and accepting it unchanged leads to the mismatch
  // question.
  const std::int64_t per = static_cast<std::int64_t>(core::wholepart((t - 1) / (4.0 * n))) + 1;
  std::string answer;
  for (int c = 1; c <= 4; ++c) {
    if (c > 1) answer += ", ";
    answer += std::to_string(c) + " x " + std::to_string(per) + " bars";
  }
  const std::string nl = "\r\n";
  const std::string prompt = "Diagonal Bars: 1=lower left, 2=upper left," + nl + "3=upper right, 4=lower right" + nl +
                             nl + "add the letter x and the quantity" + nl + nl + "Separate the numbers with a comma" +
                             nl + nl + "Example for all but upper left, quantity 2," + nl + nl +
                             "enter the following:" + nl + nl + "1 x 2 bars, 3 x 2 bars, 4 x 2 bars";
  for (;;) {
    diagonalcornerbars = cornertable{};
    std::array<std::string, 7> answers{};
    // Tells panelcornerbars to take quantities from the table instead of input 24.
    diagonalcornerschosen = -1;
    for (int k = 1; k <= 6; ++k) {
      if (!panelopeningtakespart(line, k)) continue;
      // Each answer becomes the default for the next opening, and for the first one again after
      // choice 2.
      answer = platform::inputbox(prompt, "Opening #" + withblank(k) + " - Diagonal Bar Choices", answer);
      answers[static_cast<std::size_t>(k)] = answer;
    }
    for (int k = 1; k <= 6; ++k) {
      std::vector<std::string> entries;
      {
        const std::string& a = answers[static_cast<std::size_t>(k)];
        std::size_t from = 0;
        for (;;) {
          const std::size_t comma = a.find(',', from);
          entries.push_back(a.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
          if (comma == std::string::npos) break;
          from = comma + 1;
        }
      }
      // Entries after the fourth are ignored, and a corner named twice keeps its last quantity: "1
      // x 2, 1 x 3" leaves 3.
      for (std::size_t e = 0; e < entries.size() && e < 4; ++e) {
        const std::string entry = core::trimvariant(core::ucase(entries[e]));
        const std::size_t x = entry.find('X');
        if (x == std::string::npos || x == 0) continue;
        const std::int32_t corner = rnd(core::val(entry.substr(0, x)));
        const std::int32_t qty = rnd(core::val(entry.substr(x + 1)));
        // The corner is a table index, so it must be 1 to 4. A rejected entry gives no message;
        // its corner stays at 0 and shows only in the sum.
        if (corner >= 1 && corner <= 4 && qty > 0)
          diagonalcornerbars[static_cast<std::size_t>(k)][static_cast<std::size_t>(corner)] = qty;
      }
    }
    std::int64_t s = 0;
    for (const auto& row : diagonalcornerbars)
      for (const auto v : row) s += v;
    if (s == t) return;
    const std::string choice = "original quantity of diag bars =" + withblank(t) +
                               " does not match the total qty you just specified =" + withblank(s) + nl + nl +
                               "1) Change the total quantity of diagonal bars to" + withblank(s) + nl + nl +
                               "2) Re-enter the quantity for each corner of each opening" + nl + nl + nl +
                               "Enter your choice below 1 or 2" + nl + nl;
    for (;;) {
      const std::string typed = platform::inputbox(choice, "Diagonal Bar Choices", "");
      // Cancel (Escape) leaves everything as it was before the dialog: each corner takes input
      // 24. An empty answer is no choice: it sounds and asks again like any other.
      if (typed.empty() && platform::inputboxcancelled()) {
        resetdiagonalcorners();
        return;
      }
      const std::int32_t pick = rnd(core::val(typed));
      if (pick == 1) {
        total = static_cast<std::int32_t>(s);
        line.dfinputs[29] = static_cast<std::int32_t>(s);
        return;
      }
      if (pick == 2) break;
      core::playerrorsound();
    }
  }
}

// Three outcomes: a blank size when the opening is absent, size and length alone for a straight
// bar, or type 3 with its dimensions for a bent one. Corners count clockwise from the lower left.
void panelopeninggenerate(const store::barline& line, store::barline& out, std::int32_t opening, std::int32_t corner,
                          std::int32_t size, std::int32_t& verticalroom, std::int32_t& horizontalroom) {
  out = store::barline{};
  verticalroom = horizontalroom = 0;
  std::int32_t ow = 0, oh = 0, bo = 0, le = 0;
  if (opening < 1 || opening > 6 || !openinggeometry(line, opening, ow, oh, bo, le)) return;
  const auto in = [&](int i) { return static_cast<double>(line.dfinputs[static_cast<std::size_t>(i)]); };
  const double pw = in(1), ph = in(2), c = in(3), g = in(23);
  const double u = settings::gs.isimperiallengths ? 4 : 25;
  // From here the opening is grown by the cover on all sides, and the rooms run from that outline
  // to the panel's own cover.
  const double x0 = le - c, y0 = bo - c, w = ow + 2 * c, h = oh + 2 * c;
  const double hroom = corner <= 2 ? x0 - c : pw - (x0 + w) - c;
  // The bar is centred on the corner at 45 degrees, so half of it reaches this far along each
  // axis: length 48 gives 24 / 1.414, rounded to 17.
  const double half = rnd(g / 2 / root2);
  double vroom = 0;
  if (corner == 1 || corner == 4) {
    vroom = y0 - c;
  } else {
    double rise = 0;
    const double p = in(48), px = in(49);
    if (p > 0) {
      // The bar's upper end leans over the opening, right of corner 2 and left of corner 3, and
      // the roof height is taken there.
      const double x = corner == 2 ? x0 - c + half : x0 + w + c - half;
      // With the peak at the left edge only the right roof line is there.
      if (px > 0 && x <= px)
        rise = rnd(p / px * x);
      else if (pw - px != 0)
        rise = rnd(p / (pw - px) * (pw - x));
    }
    vroom = ph - (y0 + h) - c + rise;
  }
  // Room measured along the bar, set only where the half bar overruns: 17 against a vertical room
  // of 10 gives 14. A 0 means no bend for that direction.
  const std::int32_t r = half > vroom ? rnd(vroom * root2) : 0;
  const std::int32_t s = half > hroom ? rnd(hroom * root2) : 0;
  verticalroom = r;
  horizontalroom = s;
  out.szgr = core::padright(std::to_string(size), 12);
  if ((r <= 0 && s <= 0) || settings::gs.parmsline522) {
    out.taglen = static_cast<std::int32_t>(g);
    return;
  }
  out.typ = core::padright("3", 3);
  const double k = bending::hooklength(1, "2", static_cast<std::int16_t>(size), false);
  // The middle part stops u short of each limit, and an unlimited side keeps its full half. With
  // length 48, r = 14, s = 0 and u = 4 it is 24 + 14 - 4 = 34, and the leg is 24 - 14 = 10, or k
  // if that is longer.
  double mid = 0;
  if (r > 0 && s > 0)
    mid = r + s - 2 * u;
  else if (r > 0)
    mid = g / 2 + r - u;
  else
    mid = g / 2 + s - u;
  double leg1 = r > 0 ? std::max<double>(rnd(g / 2 - r), k) : 0;
  double leg2 = s > 0 ? std::max<double>(rnd(g / 2 - s), k) : 0;
  if (leg1 > 0 && leg2 > 0 && leg1 != leg2) leg1 = leg2 = std::max(leg1, leg2);
  // A single leg always goes in slot C, whichever side needed the bend.
  if (leg1 == 0 && leg2 > 0) std::swap(leg1, leg2);
  constexpr std::size_t C = 3, D = 4, E = 5, H = 10, K = 11;
  out.dim[C] = rnd(leg1);
  out.dim[D] = rnd(mid);
  out.dim[E] = rnd(leg2);
  out.dim[H] = out.dim[K] = rnd((leg1 > 0 ? leg1 : leg2) / root2);
  out.taglen = out.dim[C] + out.dim[D] + out.dim[E];
  static const char* const codes[5] = {"", "LLC", "ULC", "URC", "LRC"};
  const std::string note =
      "OPG#" + std::to_string(opening) + "-" + (corner >= 1 && corner <= 4 ? codes[corner] : "");
  out.comment = core::padright(note, 30);
}

void panelcornerbars(store::barline& line, std::vector<store::barline>& lines, std::int32_t size) {
  // Row 0 is never filled here; the first bar takes row 1 if that is blank, and the others are
  // appended.
  if (lines.size() < 2) lines.resize(2);
  const std::int32_t d = line.dfinputs[24];
  for (int k = 1; k <= 6; ++k) {
    if (!panelopeningtakespart(line, k)) continue;
    for (int c = 1; c <= 4; ++c) {
      std::int32_t qty = d;
      if (diagonalcornerschosen == -1) {
        qty = diagonalcornerbars[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)];
        if (qty == 0) continue;
      }
      store::barline bar;
      std::int32_t vr = 0, hr = 0;
      panelopeninggenerate(line, bar, k, c, size, vr, hr);
      // The size is the sign that a bar was made, so it must be tested before the line is stored.
      if (core::isblanktext(bar.szgr)) continue;
      bar.qty = qty;
      if (core::isblanktext(lines[1].szgr))
        lines[1] = bar;
      else
        lines.push_back(bar);
    }
  }
  // A single bent bar from row 1 on keeps the whole list in the order it was built.
  bool bent = false;
  for (std::size_t i = 1; i < lines.size(); ++i) bent = bent || bending::linehasbendtype(lines[i]);
  if (!bent) sortaccumulatelines(lines, 99);
}

// The kinds are the powers of two under which panelgenerate marks the extra bars: opening 1 has 64
// horizontal and 128 vertical. For other kinds the text stays as it came.
void openingextraname(std::int32_t kind, std::string& text) {
  for (int k = 1; k <= 6; ++k) {
    if (kind == (1 << (2 * k + 4))) text = "OPG #" + std::to_string(k) + " HORIZ EXTRA";
    if (kind == (1 << (2 * k + 5))) text = "OPG #" + std::to_string(k) + " VERT EXTRA";
  }
}

}  // namespace functions

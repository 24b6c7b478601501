// STIF: up to four stiffener cages of a tilt-up panel, their vertical bars, the ties of their
// zones and the tie caps; and the tie layout of one stiffener the drawing side shares.
#include <array>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/engine.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "units/lengths.h"

namespace functions {

namespace {

std::string sizetext(std::int32_t size) { return core::padright(std::to_string(size), 12); }

std::int32_t whole(double x) { return core::clng32(core::roundhalfeven(x)); }

// Multiplies in 64 bits so that the product can be tested before it is narrowed: 70000 by 70000 is
// past the 32-bit limit and throws instead of wrapping.
std::int32_t times(std::int64_t a, std::int64_t b) {
  const std::int64_t n = a * b;
  if (n > INT32_MAX || n < INT32_MIN) throw generationfailure("too many bars");
  return static_cast<std::int32_t>(n);
}

void stiffenerhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  auto& in = fl.dfinputs;
  if (in[27] < 1) in[27] = 2;
  const bool zone = settings::gs.parmsline549 != 0;
  const std::string stiffenerword = zone ? "Zone " : "Stiffener ";
  const std::string stword = zone ? "Zone " : "St ";
  // The zone inputs as typed. The layout fills them in for the stiffener at hand (a bottom zone
  // given by count or spacing alone takes that stiffener's height), so each stiffener starts
  // from the typed values, and the line keeps them for the next computation.
  std::array<std::int32_t, 11> typedzones{};
  // Slots 37 to 47 hold three zones of count, spacing and height, starting at 37, 41 and 45; slots
  // 40 and 44 between them are carried along.
  for (std::size_t k = 0; k < typedzones.size(); ++k) typedzones[k] = in[37 + k];
  auto restorezones = [&] {
    for (std::size_t k = 0; k < typedzones.size(); ++k) in[37 + k] = typedzones[k];
  };
  for (int k = 1; k <= 4; ++k) {
    // Stiffeners 1 to 4 start at slots 1, 7, 13 and 19, with the bar count at b, one side of the
    // tie at b + 1 and the height at b + 2.
    const auto b = static_cast<std::size_t>(6 * (k - 1) + 1);
    const std::string number = std::to_string(k);
    const std::int32_t height = in[b + 2];
    std::int32_t tietotal = 0;
    // A stiffener without a height has no bars to stand.
    if (height != 0) {
      f.pendingcount = times(in[b], in[27]);
      // Edge bars with a size of their own come out first. For 5 bars and in[27] = 2 that is 4
      // edge bars, then 3 x 2 = 6 others, the same 10 as without the split. Fewer than 3 bars
      // leave none between the edges.
      if (in[b] >= 3 && in[28] != 0 && in[28] != in[26]) {
        fl.szgr = sizetext(in[28]);
        f.pendinglength = height;
        f.pendingcount = times(in[27], 2);
        f.pendingnote = stiffenerword + number + " Vert Edge";
        addbars(f);
        f.pendingcount = times(in[b] - 2, in[27]);
      }
      fl.szgr = sizetext(in[26]);
      f.pendinglength = height;
      f.pendingnote = stiffenerword + number + " Verts";
      addbars(f);
    }
    if (height == 0) continue;
    // A tie with a side of 0 is a flat bar no shop can bend: the stiffener gets none, and says so.
    if (in[b + 1] <= 0 || in[35] <= 0) {
      bool ties = false;
      // Looks at the typed zones, since the line may still hold what the layout made of them for
      // the stiffener before.
      for (int z = 0; z < 3; ++z) {
        const auto q = static_cast<std::size_t>(4 * z);
        if (typedzones[q] > 0 || typedzones[q + 1] > 0 || typedzones[q + 2] > 0) ties = true;
      }
      auto side = [](std::int32_t v) { return v > 0 ? core::trimvariant(core::formatlength(v)) : std::to_string(v); };
      if (ties)
        warnunbendable(fl, stiffenerword + number + "'s ties would be " + side(in[b + 1]) + " x " + side(in[35]) +
                               ", and no shop can bend a tie with a side of 0 or less. Give the stiffener's width and "
                               "its \"ST Depth (Tie Calc)\"; no ties were made for it.");
      continue;
    }

    // The layout writes an entry only for a zone that gets ties, so these zeros are the count of
    // an empty zone.
    std::array<std::int32_t, 8> zones{};
    std::vector<double> heights(1);
    std::int32_t count = 0;
    restorezones();
    stiffenergenerate(fl, count, zones, heights, height);
    const std::string tietype = stiffenertiename(fl);
    int used = 0;
    // Counted after the layout has moved zones down: a top zone given alone is now the bottom one,
    // used is 1, and the label gets neither Bot nor Top.
    for (int z = 0; z < 3; ++z) {
      const auto q = static_cast<std::size_t>(37 + 4 * z);
      if (in[q] > 0 || in[q + 1] > 0 || in[q + 2] > 0) ++used;
    }
    for (int z = 1; z <= 3; ++z) {
      const auto q = static_cast<std::size_t>(37 + 4 * (z - 1)), s = q + 1, d = q + 2;
      fl.szgr = sizetext(in[29]);
      f.pendingcount = zones[static_cast<std::size_t>(z)];
      std::int32_t spacing = in[s];
      // A zone given by count and height needs a spacing derived: 5 ties over 96 units have 4 gaps
      // of 24, before the rounding. A single tie has no gap, so the zone height is used and
      // nothing is divided by 0.
      if (in[q] >= 1 && in[s] == 0 && in[d] > 0)
        spacing = in[q] < 2 ? core::roundtowholeinchifset(in[d])
                            : core::roundtowholeinchifset(whole(static_cast<double>(in[d]) / (in[q] - 1)));
      std::string prefix = stword + number;
      if (used > 1) {
        if (z == 1) prefix += " Bot";
        if (z == 2) prefix += used < 3 ? " Top" : " Mid";
        if (z == 3) prefix += " Top";
      }
      tiegroup g;
      g.tietype = tietype;
      g.t1 = core::ucase(core::trimvariant(tietype)) == "T1";
      g.label = prefix;
      g.location = spacing;
      g.insidelength = in[b + 1];
      g.insidewidth = in[35];
      addtiegroup(f, g);
      tietotal += zones[static_cast<std::size_t>(z)];
    }
    // One cap for each tie of the three zones, in the tie size the loop above left in the line.
    if (in[33] >= 1 && in[33] <= 5) {
      f.pendingcount = tietotal;
      f.pendingnote = stword + number + " Tie caps";
      tievalues t;
      t.giventype = true;
      t.typetext = footingtiename(fl);
      t.insidelength = in[b + 1];
      t.insidewidth = in[35];
      addrectangularties(f, t);
    }
  }
  restorezones();
  applygradetolines(core::decodecharcodes(in[30]), f.lines);
}

}  // namespace

// Changes the zone slots of functionline in place, so a caller that needs the typed values must
// save them first. The heights are filled from index 1 in the order bottom, top, middle, not
// sorted by height, and zones must come in zeroed.
void stiffenergenerate(store::barline& functionline, std::int32_t& count, std::array<std::int32_t, 8>& zones,
                       std::vector<double>& heights, std::int32_t height) {
  count = 0;
  auto& in = functionline.dfinputs;
  const double u = settings::gs.isimperiallengths ? 4.0 : 25.0;
  const double highest = height - 2 * u;
  const bool nomiddleortop = in[41] == 0 && in[42] == 0 && in[43] == 0 && in[45] == 0 && in[46] == 0 && in[47] == 0;
  if (nomiddleortop && in[39] == 0 && ((in[37] > 0 && in[38] == 0) || (in[37] == 0 && in[38] > 0))) in[39] = height;
  // A top zone stands at the top: it moves down (through the middle to the bottom) only when
  // it is the one zone given, never to the middle above a bottom zone.
  const bool nobottom = in[37] == 0 && in[38] == 0 && in[39] == 0;
  if (nobottom && in[41] == 0 && in[42] == 0 && in[43] == 0)
    for (int k = 0; k < 3; ++k) in[41 + k] = in[45 + k], in[45 + k] = 0;
  if (in[37] == 0 && in[38] == 0 && in[39] == 0)
    for (int k = 0; k < 3; ++k) in[37 + k] = in[41 + k], in[41 + k] = 0;

  auto add = [&](double h) {
    ++count;
    if (heights.size() < static_cast<std::size_t>(count) + 1) heights.resize(static_cast<std::size_t>(count) + 1);
    // A tie that would land higher than 2 inches below the top is held at that height; it still
    // counts, so several ties can share it.
    heights[static_cast<std::size_t>(count)] = h > highest ? highest : h;
  };
  auto zonecount = [](std::int32_t n, std::int32_t h, std::int32_t p) {
    if (n < 1 && h > 0 && p > 0) n = barsinspan(h, p);
    return n;
  };

  double lastbottom = 0;
  {
    const std::int32_t p = in[38];
    const std::int32_t n = zonecount(in[37], in[39], p);
    if (n > 0) {
      for (std::int32_t b = 1; b <= n; ++b) {
        // The first tie stands 2 inches up: at a spacing of 48 quarter inches the ties are at 8,
        // 56 and 104. The middle zone is measured from lastbottom, which is not capped as add caps
        // its heights.
        lastbottom = 2 * u + (b - 1.0) * p;
        add(lastbottom);
      }
      zones[1] = n;
    }
  }
  double topheight = 0;
  if (in[45] != 0 || in[46] != 0 || in[47] != 0) {
    const std::int32_t p = in[46];
    const std::int32_t n = zonecount(in[45], in[47], p);
    if (n > 0) {
      // The last tie ends one spacing below the top: 4 ties at 24 in a height of 480 stand at 384,
      // 408, 432 and 456, and topheight is 96.
      const double start = height - static_cast<double>(n) * p;
      for (std::int32_t c = 1; c <= n; ++c) add(start + (c - 1.0) * p);
      zones[3] = n;
      topheight = static_cast<double>(n) * p;
    }
  }
  {
    const std::int32_t p = in[42];
    double h = in[43];
    // Without a typed height the middle takes what is left, less one spacing, or two when there is
    // a top zone. Height 480, lastbottom 104, topheight 96 and spacing 48 leave 184, with the
    // first middle tie at 152.
    if (h == 0) h = topheight > 0 ? height - lastbottom - topheight - 2.0 * p : height - lastbottom - p;
    std::int32_t n = in[41];
    if (n < 1 && h > 0 && p > 0) n = std::max(2, barsinspan(whole(h), p));
    if (n > 0) {
      for (std::int32_t d = 1; d <= n; ++d) add(lastbottom + p + (d - 1.0) * p);
      zones[2] = n;
    }
  }
}

std::string stiffenertiename(const store::barline& functionline) {
  const std::int32_t t = functionline.dfinputs[31], s = functionline.dfinputs[32];
  std::string r;
  if (t >= 1 && t <= 10 && t != 3 && t != 5 && t != 9) r = "T" + std::to_string(t);
  // A valid S code replaces the T name: codes 2 and 4 give S4. With neither code valid the name
  // stays empty.
  if (s >= 1 && s <= 9) r = "S" + std::to_string(s);
  return r;
}

std::string stiffenercaptiename(const store::barline& functionline) {
  switch (functionline.dfinputs[33]) {
    case 1: return "T5";
    case 2: return "T9";
    case 3: return "2";
    case 4: return "1";
    case 5: return "T17";
    default: return "";
  }
}

void registerstiffenerhandler() { registerfunctionhandler(inputs::stifindex, stiffenerhandler); }

}  // namespace functions

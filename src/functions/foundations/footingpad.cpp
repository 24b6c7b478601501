// FPAD: a rectangular or square spread footing with a bottom and a top mat each way and the
// standees that carry the top mat.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/columns/columnbars.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/inputs/structureinputs.h"
#include "materials/sizelookups.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Builds the bar lines of a footing pad from one function line: a heading comment, the bottom and
// top mats, then the standees between them. The engine reaches it through the registered handler,
// which generates the lines first and then applies the grade to them. Inputs are read by number
// from the array p, and lengths are whole units, 4 to the inch or 25 in metric. Lines are appended
// after count and indexed from 1, and a count too large for 32 bits throws.
std::int32_t whole(double x) { return core::clng32(core::roundhalfeven(x)); }

double diameter(std::int32_t size) {
  return bardiameterunits(size, settings::gs.isimperiallengths, settings::gs.isimperialsizes);
}

std::string markedlength(std::int32_t v) {
  return core::trimvariant(core::feetinchmarktext(core::trimvariant(core::formatlength(v))));
}

// The product is formed in 64 bits, so an overflow is caught before it is narrowed back into qty.
void multiply(store::barline& l, std::int64_t factor) {
  const std::int64_t q = static_cast<std::int64_t>(l.qty) * factor;
  if (q > INT32_MAX || q < INT32_MIN) throw generationfailure("too many bars");
  l.qty = static_cast<std::int32_t>(q);
}

// Leaves qty alone, since each caller works out its own.
void copysignandmultipliers(store::barline& l, const store::barline& fl) {
  l.plusminus = fl.plusminus;
  l.times = fl.times;
  l.estmult = fl.estmult;
  l.req = fl.req;
}

// The reference may dangle once lines grows again, so finish with it before the next append.
store::barline& append(std::vector<store::barline>& lines, std::int32_t& count) {
  return appendblankline(lines, count);
}

void padhandler(engineframe& f) {
  footingpadgenerate(f.functionline, f.lines, f.count);
  applygradetolines(core::decodecharcodes(f.functionline.dfinputs[34]), f.lines);
}

}  // namespace

void footingpadgenerate(store::barline& functionline, std::vector<store::barline>& lines, std::int32_t& count) {
  store::barline& fl = functionline;
  const padinputs in = structureinputs(fl);
  const auto& p = in.p;
  const double u = settings::gs.isimperiallengths ? 4.0 : 25.0;
  const std::int32_t w = p[3], l = p[4], s = p[21];
  const bool square = l == w;
  const bool runs = settings::gs.iscustomernestorvale != 0;

  {
    std::string text = square ? markedlength(w) + " SQ " + "SPREAD FTG"
                              : markedlength(w) + " x " + markedlength(l) + " " + "SPREAD FTG";
    const std::string name = core::trimvariant(in.name);
    if (!name.empty()) text += " NOTED AS " + name;
    store::barline& h = append(lines, count);
    h.code = "C";
    h.commentexpanded = core::left(uppercaseifoption(text), 50);
  }

  std::string spacingtext[3];
  for (int m = 1; m <= 2; ++m) {
    const std::int32_t sp = m == 1 ? p[13] : p[12];
    if (sp > 0) spacingtext[m] = " @ " + core::trimvariant(core::formatlengthorinches(sp));
  }
  // Pass 1 is the bottom mat and pass 2 the top; a mat without a bar size is left out.
  for (int m = 1; m <= 2; ++m) {
    const bool bottom = m == 1;
    const std::int32_t size = bottom ? p[10] : p[8];
    if (size <= 0) continue;
    const std::int32_t givencount = bottom ? p[9] : p[7];
    const std::int32_t spacing = bottom ? p[13] : p[12];
    const std::int32_t hook = bottom ? p[18] : p[17];
    const std::int32_t hooktype = bottom ? p[16] : p[15];
    // A square pad needs one pass, because its bars are the same both ways.
    for (int d = 1; d <= (square ? 1 : 2); ++d) {
      // Taken afresh for each direction, so a change made to it in one cannot carry into the
      // other.
      std::int32_t given = givencount;
      // Direction 1 spreads its bars across w and runs them along l; direction 2 swaps the two.
      // With w 384, s 12 and p[14] 12 the span is 384 - 2 * 24 = 336.
      const std::int32_t span = (d == 1 ? w : l) - 2 * (s + p[14]);
      std::int32_t n = setbarcount(fl, span, spacing, given);
      if (n < 2) n = 2;
      const std::int32_t run = d == 1 ? l - 2 * s : w - 2 * s;
      if (run <= 0) continue;
      store::barline templ;
      templ.szgr = core::padright(std::to_string(size), 12);
      std::int32_t lap = 0, stock = 0;
      core::stockandlapforline(templ, lap, stock);
      std::string note = std::to_string(n) + (square ? (bottom ? " Bars EW Bot" : " Bars EW Top")
                                                     : (bottom ? " Bars Bot" : " Bars Top")) +
                         spacingtext[m];
      if (runs) note = core::replaceall(note, "Bars", "Runs");
      const std::int32_t angle = hook > 0 ? (hooktype == 1 ? 180 : hooktype == 2 ? 135 : 90) : 0;
      const std::int32_t before = count;
      runtextspacing(0, 1, n, lines, count, templ, run, stock, lap, 1, 0, hook, hook, angle, angle, note);
      // Touches just the lines this call added, which may be several.
      for (std::int32_t i = before + 1; i <= count; ++i) {
        store::barline& b = lines[static_cast<std::size_t>(i)];
        copysignandmultipliers(b, fl);
        // The run was asked for a single bar, so the count comes in here. With n = 9 a line of
        // quantity 1 becomes 18 in a square pad, covering both ways, and 9 in a rectangular one.
        multiply(b, square ? 2LL * n : n);
        b.comment = core::padright(core::left(note, 30), 30);
      }
    }
  }

  if (p[26] > 0 && p[27] > 0) {
    double height = p[30];
    // Without a typed height, the pad depth loses p[20], p[22] and two bar diameters for each mat,
    // as its bars cross in two layers. A depth of 96 less 12, 8 and four diameters of 4 gives 60.
    if (height <= 0)
      height = whole(p[5] - p[20] - p[22] - 2 * diameter(p[8]) - 2 * diameter(p[10]));
    double bf = p[31];
    if (bf <= 0) {
      if (settings::gs.iscustomergrellik) {
        bf = 1.5 * p[13];
      } else if (settings::gs.iscustomernestorvale) {
        bf = 18 * u;
      } else if (p[13] > 0) {
        bf = 6 * u + p[13];
      } else if (p[9] > 1) {
        // With no spacing given, it is derived from the bar count: w 384, s 12 and 10 bars give
        // 360 / 9 = 40, plus 24 for 6 inches, so 64.
        bf = static_cast<double>(w - 2 * s) / (p[9] - 1) + 6 * u;
      } else {
        bf = 0;
      }
      bf = whole(bf);
    }
    const double dd = p[32] > 0 ? p[32] : 8 * u;
    std::int32_t k = 0;
    if (p[28] == 1) k = p[29] != 0 ? p[29] : static_cast<std::int32_t>(std::floor(height / 2));
    // Standees are dropped without an error when a needed dimension is not positive; k matters
    // only to type 1.
    if (bf > 0 && dd > 0 && height > 0 && (p[28] != 1 || k > 0)) {
      const std::int32_t along = std::max(2, barsinspan(l - 2 * s - p[27], p[27]));
      const std::int32_t across = barsinspan(w - 2 * s - p[27], p[27]);
      // At least two rows each way, multiplied in 64 bits so the check below sees the true
      // product.
      const std::int64_t q = static_cast<std::int64_t>(along) * (across >= 2 ? across : 2);
      if (q > INT32_MAX) throw generationfailure("too many standees");
      store::barline& st = append(lines, count);
      st = store::barline{};
      copysignandmultipliers(st, fl);
      st.qty = static_cast<std::int32_t>(q);
      st.szgr = core::padright(std::to_string(p[26]), 12);
      constexpr std::size_t B = 2, C = 3, D = 4, E = 5, F = 6, H = 10, K = 11;
      st.dim[B] = whole(bf);
      st.dim[F] = whole(bf);
      st.dim[D] = whole(dd);
      if (p[28] == 1) {
        st.dim[K] = k;
        st.dim[H] = whole(height);
      } else {
        st.dim[C] = whole(height);
        st.dim[E] = whole(height);
      }
      const char* const types[] = {"", "25", "26", "26A"};
      // Any other value of p[28] leaves the type unset, though the dimensions are still filled as
      // for types 2 and 3.
      if (p[28] >= 1 && p[28] <= 3) st.typ = core::padright(types[p[28]], 3);
      st.comment = core::padright(
          "Standees @ " + std::to_string(core::lengthininchesormm(p[27])) + core::lengthunitmark(), 30);
    }
  }

  if (count > 1)
    for (std::int32_t i = 1; i <= count; ++i) {
      store::barline& b = lines[static_cast<std::size_t>(i)];
      b.fab = fl.fab;
      b.relindex = fl.relindex;
      b.lab = fl.lab;
      b.ep = fl.ep;
    }
}

void registerpadhandler() { registerfunctionhandler(inputs::fpadindex, padhandler); }

}  // namespace functions

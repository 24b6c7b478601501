// DRPR: a drilled pier (caisson) with up to three sets of vertical bars, ties in four zones or
// one continuous spiral, dowels and alignment bars; and the layout of its transverse steel
// that the drawing side shares.
#include <array>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/lengths/solverrules.h"
#include "bending/lengths/taglengths.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/macros/elements.h"
#include "functions/foundations/foundations.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/inputs/structureinputs.h"
#include "materials/sizelookups.h"
#include "units/lengths.h"

namespace functions {

namespace {

double unitsperinch() { return settings::gs.isimperiallengths ? 4.0 : 25.0; }

void addelevation(std::int32_t& count, std::vector<double>& elevations, double value) {
  ++count;
  if (elevations.size() < static_cast<std::size_t>(count) + 1) elevations.resize(static_cast<std::size_t>(count) + 1);
  elevations[static_cast<std::size_t>(count)] = value;
}

std::string sizetext(std::int32_t size) { return core::padright(std::to_string(size), 12); }

std::string trimmedlength(std::int32_t v) { return core::trimvariant(core::formatlength(v)); }
std::string trimmedspacing(std::int32_t v) { return core::trimvariant(core::formatlengthorinches(v)); }

store::barline scratchline(std::int32_t size, std::int32_t qty) {
  store::barline s;
  s.szgr = sizetext(size);
  s.qty = qty;
  return s;
}


// A line appended without the function line's header.
store::barline& appendbare(engineframe& f) {
  return appendblankline(f.lines, f.count);
}

// The pitches (p) and heights (h) of the top, middle and bottom zones as the layout takes them:
// a spiral with no middle zone winds its one zone as the middle, and a missing middle pitch
// takes the bottom's or else the top's zone.
struct pierzones {
  std::int32_t tp = 0, th = 0, mp = 0, mh = 0, bp = 0, bh = 0;
};
pierzones layoutzones(const pierinputs& in, bool spiral) {
  const auto& p = in.p;
  pierzones z{p[43], p[44], p[45], p[46], p[47], p[48]};
  if (spiral && z.mp == 0 && z.mh == 0) {
    if (z.tp > 0 && z.th > 0 && z.bp == 0 && z.bh == 0) {
      z.mp = z.tp, z.mh = z.th, z.tp = 0, z.th = 0;
    } else if (z.bp > 0 && z.bh > 0) {
      z.mp = z.bp, z.mh = z.bh, z.bp = 0, z.bh = 0;
    }
  }
  if (z.mp == 0 && z.bp > 0) z.mp = z.bp, z.bp = 0, z.bh = 0;
  if (z.mp == 0 && z.tp > 0) z.mp = z.tp, z.tp = 0, z.th = 0;
  return z;
}

// A count of turns as a bend line holds it: feet with imperial lengths.
std::int32_t storedturns(std::int32_t n) { return settings::gs.isimperiallengths ? n * 48 : n; }

struct spiralwinding {
  std::int32_t turns = 0;  // the zones' pitched turns and the three more every spiral has
  double length = 0;       // developed
  std::int32_t piecepitch = 0;  // the pitch a stock piece is wound at
};

// One pitched turn of diameter b at pitch c, as the bend type's length rule winds it.
double pitchedturn(std::int32_t b, std::int32_t c) {
  return bending::spirallength(b, c, storedturns(3)) - 2 * core::pi * b;
}

// The pier's spiral as a bender winds it. With one pitch over the whole height its turns and
// length are those of its bend line (A the height, C the pitch), so the line checks as it
// stands. With zones of different pitches each zone takes the pitches its height needs (a
// part of a pitch is one pitch more) at its own pitch, and the spiral the same three turns
// more: a flat turn at each end and one pitched turn at the middle pitch.
spiralwinding pierspiralwinding(const pierinputs& in, std::int32_t b, std::int32_t height, std::int32_t piercap,
                                std::int32_t pitch) {
  const auto& p = in.p;
  spiralwinding w;
  if (pitch > 0) {
    bending::dimarray d{};
    d[1] = height;
    d[3] = pitch;
    const double t = bending::spiralturns(d);
    w.turns = settings::gs.isimperiallengths ? core::clng32(t) / 48 : core::clng32(t);
    w.length = bending::spirallength(b, pitch, storedturns(w.turns));
    w.piecepitch = pitch;
    return w;
  }
  const pierzones z = layoutzones(in, true);
  const std::int32_t tp = z.tp, th = z.th, mp = z.mp, mh = z.mh, bp = z.bp, bh = z.bh;
  if (mp <= 0) return w;
  auto pitches = [](std::int64_t h, std::int32_t c) -> std::int32_t {
    if (h <= 0 || c <= 0) return 0;
    const double n = std::floor(static_cast<double>(h) / c + 0.999);
    if (n > INT32_MAX / 2) throw generationfailure("too many spiral turns");
    return static_cast<std::int32_t>(n);
  };
  const std::int32_t bottom = pitches(bh, bp), top = pitches(th, tp);
  const std::int64_t middleheight =
      mh >= 1 ? mh : static_cast<std::int64_t>(height) - piercap - (bottom > 0 ? bh : 0) - (top > 0 ? th : 0);
  const std::int32_t middle = pitches(middleheight, mp);
  // The cap is wound at its pitch, or its given turns spread over its depth.
  std::int32_t cap = 0;
  double cappitch = 0;
  if (piercap > 0) {
    cap = p[52] > 0 ? p[52] : pitches(p[6], p[51]);
    cappitch = p[51] > 0 ? p[51] : (cap > 0 ? static_cast<double>(p[6]) / cap : 0);
  }
  const std::int64_t turns = static_cast<std::int64_t>(bottom) + top + middle + cap + 3;
  if (turns > INT32_MAX / 48) throw generationfailure("too many spiral turns");
  w.turns = static_cast<std::int32_t>(turns);
  w.length = 2 * core::pi * b + bottom * pitchedturn(b, bp) + top * pitchedturn(b, tp) +
             (middle + 1.0) * pitchedturn(b, mp) + cap * pitchedturn(b, core::clng32(cappitch));
  w.piecepitch = mp;
  return w;
}

void pierhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const pierinputs in = tietypeinputs(fl);
  const auto& p = in.p;
  const double u = f.unitsperinch;

  // Vertical sets.
  std::int32_t topoffset = 0;
  const char* const labels[] = {"", "Vert #1", "Vert #2", "Cntr Bars"};
  for (int set = 1; set <= 3; ++set) {
    const auto& b = in.bars[static_cast<std::size_t>(set)];
    const std::int32_t qty = b[1];
    if (qty <= 0) continue;
    topoffset = p[2];
    if (b[3] > topoffset) topoffset = b[3];
    std::int32_t run = b[7];
    if (run == 0) run = b[8] > 0 ? p[1] - p[3] + b[8] : p[1] - topoffset - p[3];
    store::barline scratch = scratchline(b[2], qty);
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(scratch, lap, stock);
    if (b[6] > 0) {
      lap = 0;
    } else if (b[5] > 0) {
      lap = b[5];
    }
    if (b[4] > 0) stock = b[4];
    std::string label = labels[set];
    if (set == 1 && in.bars[2][1] < 1) label = "Vert";
    runtextspacing(inputs::drprindex, static_cast<std::int16_t>(set), qty, f.lines, f.count, scratch, run, stock, lap,
                   qty, 0, b[9], b[11], b[10], b[12], label);
  }

  std::array<std::int32_t, 8> zones{};
  std::vector<double> elevations(1);
  std::int32_t elevationcount = 0;
  drilledpierzonecounts(fl, elevationcount, zones, elevations, 0);

  std::string tietype = in.tietype.empty() ? "T2" : in.tietype;
  const std::string t = core::ucase(core::trimvariant(tietype));
  const std::int32_t sets = ((t == "T2" || t == "T12") && p[54] == 2) ? 2 : 1;
  const double cage = p[4] - 2.0 * p[5];
  const double tieside = 0.7071 * (cage + 1.25 * u);

  if (t == "T99") {
    fl.szgr = sizetext(p[55]);
    f.pendingcount = sets;
    std::int32_t turns = 0;
    std::string text;
    for (int k : {2, 4, 6, 7}) {
      const std::int32_t n = zones[static_cast<std::size_t>(k)];
      if (n <= 0) continue;
      turns += n;
      if (core::isblanktext(text)) text = "T99: ";
      if (k == 2 && p[48] > 0 && p[47] > 0) text += "Bot=" + trimmedlength(p[48]) + "@" + trimmedspacing(p[47]) + ",";
      if (k == 4) {
        // A middle zone typed without its length spans what the bottom and top zones leave of
        // the pier, as its turns do; a zone is shown only with its length and its pitch.
        std::int64_t middle = p[46];
        if (middle == 0)
          middle = static_cast<std::int64_t>(p[1]) - topoffset - p[3] - p[48] - (zones[6] > 0 ? p[44] : 0);
        if (middle > 0 && p[45] > 0)
          text += "Mid=" + trimmedlength(static_cast<std::int32_t>(middle)) + "@" + trimmedspacing(p[45]) + ",";
      }
      if (k == 6 && p[44] > 0 && p[43] > 0) text += "Top=" + trimmedlength(p[44]) + "@" + trimmedspacing(p[43]) + ",";
      if (k == 7)
        text += "Cap:" + (p[51] < 1 ? std::to_string(p[52]) + " turns" : " @" + trimmedspacing(p[51])) + ", ";
    }
    // One pitch for the whole spiral only when every zone with turns has the same spacing.
    const std::array<std::pair<int, int>, 4> spacings{{{2, 47}, {4, 45}, {6, 43}, {7, 51}}};
    std::int32_t pitch = 0;
    bool differ = false;
    std::int32_t seen = 0;
    bool any = false;
    for (const auto& [k, q] : spacings) {
      if (zones[static_cast<std::size_t>(k)] <= 0) continue;
      if (any && p[static_cast<std::size_t>(q)] != seen) differ = true;
      seen = p[static_cast<std::size_t>(q)];
      any = true;
    }
    if (!differ)
      for (int q : {47, 45, 43, 51})
        if (p[static_cast<std::size_t>(q)] != 0) {
          pitch = p[static_cast<std::size_t>(q)];
          break;
        }
    if (turns > 0) {
      if (!core::isblanktext(text)) {
        std::string c = core::trimvariant(text);
        if (!c.empty() && c.back() == ',') c.pop_back();
        store::barline& l = appendbare(f);
        l.code = "C";
        l.commentexpanded = core::left(uppercaseifoption(c), 50);
      }
      double height = p[46] != 0 ? static_cast<double>(p[44]) + p[46] + p[48]
                                 : static_cast<double>(p[1]) - topoffset - p[3];
      const std::int32_t piercap = height > 0 && zones[7] > 0 ? p[6] : 0;
      height += piercap;
      const spiralwinding w = pierspiralwinding(in, core::clng32(cage), core::clng32(height), piercap, pitch);
      spiralvalues s;
      s.diameter = cage;
      s.turns = w.turns;
      s.height = height;
      s.pierlength = w.length;
      s.piecepitch = w.piecepitch;
      std::int32_t lap = 0, stock = 0;
      core::stockandlapforline(scratchline(p[55], 0), lap, stock);
      s.stock = stock;
      // The pieces of a split spiral take their heights from the pier's own pitch.
      s.pitch = pitch;
      s.quantity = f.pendingcount;
      s.drilledpier = true;
      s.pierdiameter = core::clng32(cage);
      s.pierpitch = pitch;
      addspiralruns(f, s);
    }
  } else {
    for (int k : {7, 6, 4, 2}) {
      fl.szgr = sizetext(p[55]);
      const std::int64_t n = static_cast<std::int64_t>(sets) * zones[static_cast<std::size_t>(k)];
      if (n > INT32_MAX) throw generationfailure("too many ties");
      f.pendingcount = static_cast<std::int32_t>(n);
      if (f.pendingcount <= 0) continue;
      tiegroup g;
      g.tietype = tietype;
      g.t1 = t == "T1";
      g.piermode = true;
      g.pier = true;
      g.corediameter = cage;
      g.insidelength = tieside;
      g.insidewidth = tieside;
      if (k == 2) g.location = p[47], g.label = "BOT";
      if (k == 4) g.location = p[45], g.label = "CNTR";
      if (k == 6) g.location = p[43], g.label = "TOP";
      if (k == 7) g.location = -2;
      addtiegroup(f, g);
    }
  }

  if (p[56] > 0) {
    runtextspacing(inputs::drprindex, 4, p[56], f.lines, f.count, scratchline(p[57], p[56]), p[58], 2 * p[58], 0, p[56],
                   0, p[60], p[62], p[61], p[63], "Drl Pier Dowel Bars");
  }
  if (p[64] > 0) {
    store::barline& l = appendbare(f);
    l.qty = p[64];
    l.szgr = core::padright("ACC", 12);
    l.accdesc = core::padright("Drl Pier Alignment Bars", 30);
    l.comment = core::padright("Drl Pier Alignment Bars", 30);
  }

  for (std::size_t i = 1; i < f.lines.size(); ++i) {
    store::barline& l = f.lines[i];
    const std::string n = core::trimvariant(l.comment);
    if (n.size() < 14) {
      l.comment = core::padright("Drl Pier " + n, 30);
    } else if (n.size() < 16) {
      l.comment = core::padright("Drl Pr " + n, 30);
    }
  }
  applygradetolines(core::decodecharcodes(fl.dim[12]), f.lines);
  piercoatingcopy(fl, f.lines);
}

}  // namespace

void drilledpiergenerate(const store::barline& functionline, std::int32_t& count, std::array<std::int32_t, 8>& zones,
                         std::vector<double>& elevations, std::int16_t drawswitch) {
  const pierinputs in = tietypeinputs(functionline);
  const auto& p = in.p;
  const double u = unitsperinch();
  const bool spiral = core::ucase(core::trimvariant(in.tietype)) == "T99";
  const bool writecap = !(drawswitch == 0 && spiral);
  const pierzones z = layoutzones(in, spiral);
  std::int32_t tp = z.tp, th = z.th, mp = z.mp, mh = z.mh, bp = z.bp, bh = z.bh;
  if (mp == 0) return;

  std::int32_t bottom = barsinspan(bh, bp), top = barsinspan(th, tp);
  std::int32_t cap = p[52];
  if (cap == 0 && p[51] > 0 && p[6] > 0) cap = barsinspan(p[6], p[51]);
  zones[7] = cap;
  if (cap > 0 && writecap) {
    double capheight = p[6];
    const std::int32_t largest = std::max({p[59], p[14], p[26], p[38]});
    if (largest > 0 && largest < p[6]) capheight = largest;
    for (std::int32_t a = 1; a <= cap; ++a) addelevation(count, elevations, p[1] + capheight / (cap + 1.0) * a);
  }

  zones[2] = bottom;
  zones[6] = top;
  std::int32_t extra = 0;
  if (bottom == 0) {
    bottom = 1, ++extra;
    if (bp == 0) bp = mp;
  }
  if (top == 0) {
    top = 1, ++extra;
    if (tp == 0) tp = mp;
  }
  double lastbottom = 0;
  for (std::int32_t d = 1; d <= bottom; ++d) {
    lastbottom = p[3] + u + (d - 1.0) * bp;
    addelevation(count, elevations, lastbottom);
  }
  // The top zone starts 1 inch inside the top clearance for a spiral too, so that a middle
  // zone left to fill the space between the others is measured over the pier, not from 0.
  const double start = p[1] - p[2] - u;
  double lasttop = 0;
  for (std::int32_t c = 1; c <= top; ++c) {
    lasttop = start - (c - 1.0) * tp;
    addelevation(count, elevations, lasttop);
  }
  const std::int32_t middleheight = mh >= 1 ? mh : core::clng32(core::roundhalfeven(lasttop - lastbottom));
  const std::int32_t m = barsinspan(middleheight, mp) - 2;
  for (std::int32_t i = 1; i <= m; ++i) addelevation(count, elevations, lastbottom + i * static_cast<double>(mp));
  zones[4] = m + extra;
  if (tp == mp) {
    zones[4] = zones[4] + zones[5] + zones[6];
    zones[5] = 0;
    zones[6] = 0;
  }
}

void registerpierhandler() { registerfunctionhandler(inputs::drprindex, pierhandler); }

bool drilledpierspiraltaglength(const store::barline& pierline, const store::barline& spiral, std::int32_t& taglength) {
  if (traitsofcode(core::trimvariant(pierline.code)).index != inputs::drprindex) return false;
  if (!core::sametextignorecase(core::trimvariant(spiral.typ), "T99")) return false;
  store::barline pier = pierline;
  std::vector<store::barline> lines;
  double weight = 0;
  if (!generatefunctionbars(pier, lines, weight).ok) return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    if (!core::sametextignorecase(core::trimvariant(l.typ), "T99")) continue;
    if (l.dim[1] != spiral.dim[1] || l.dim[2] != spiral.dim[2] || l.dim[3] != spiral.dim[3] || l.dim[4] != spiral.dim[4])
      continue;
    taglength = l.taglen;
    return true;
  }
  return false;
}

}  // namespace functions

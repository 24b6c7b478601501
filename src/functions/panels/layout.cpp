// The wall panel layout: the panel as a grid of cells one panel unit square, the voids (cover
// strips, the roof of a peaked top, the openings with their clearance rings), every bar line
// marked by adding its kind (a power of two) to the cells it passes, and the bars read back as
// runs of cells carrying a kind.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/panels/panel.h"
#include "functions/inputs/structureinputs.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace functions {

void panelverticalzones(const store::barline& line, core::flag& zoneform, panelzonetable& zones) {
  zones.fill(0);
  zoneform = 0;
  if (line.dim[9] != 1) return;
  zoneform = -1;
  for (std::size_t k = 0; k < 8; ++k) {
    zones[k] = line.dim[k + 1];
    if (settings::gs.isestimatingmode) zones[k] = static_cast<std::int32_t>(core::roundhalfeven(zones[k] / 4.0));
  }
}

void panelslotopening(const store::barline& line, std::int32_t n, std::int32_t& width, std::int32_t& height,
                      std::int32_t& bottom, std::int32_t& left, core::flag& zoneform) {
  panelzonetable zones{};
  panelverticalzones(line, zoneform, zones);
  width = height = bottom = left = 0;
  if (zoneform || (n != 5 && n != 6)) return;
  const std::size_t base = static_cast<std::size_t>(4 * (n - 5) + 1);
  width = line.dim[base];
  height = line.dim[base + 1];
  bottom = line.dim[base + 3];
  const std::int32_t side = line.dim[base + 2];
  left = n == 5 ? side : line.dfinputs[1] - side - width;
}

std::string panelknockouttext(const store::barline& line) {
  const std::string text = core::trimrightnulsandblanks(line.commentexpanded);
  if (text.size() <= 35) return {};
  return core::trimvariant(structurecommentfield(line, 37, 6));
}

bool panelbelowpeak(std::int32_t y, std::int32_t x, std::int32_t p, std::int32_t d, std::int32_t h, std::int32_t w,
                    std::int32_t c) {
  // The ratio in single precision, as the roof has always been drawn; the lengths in 32 bits.
  if (d != 0 && x < d) {
    const float r = static_cast<float>(p) / static_cast<float>(d);
    const std::int64_t u1 = static_cast<std::int64_t>(std::floor(r * static_cast<float>(x))) - c;
    if (static_cast<std::int64_t>(y) - h >= u1) return false;
  }
  if (d < w) {
    const float r = static_cast<float>(p) / static_cast<float>(d - w);
    const float v = r * static_cast<float>(x) - r * static_cast<float>(w);
    const std::int64_t u2 = static_cast<std::int64_t>(std::floor(v)) - c;
    if (static_cast<std::int64_t>(y) - h >= u2) return false;
  }
  return true;
}

bool panelincircle(std::int32_t y, std::int32_t x, std::int32_t cy, std::int32_t cx, std::int32_t r, std::int32_t c) {
  const double dy = static_cast<double>(y) - cy, dx = static_cast<double>(x) - cx;
  return std::sqrt(dy * dy + dx * dx) <= static_cast<double>(r) + c;
}

namespace {

std::int32_t rnd(double v) { return static_cast<std::int32_t>(core::roundhalfeven(v)); }

bool isvertical(std::int32_t kind) {
  if (kind == 1 || kind == 2 || kind == 4) return true;
  if (kind <= 32) return false;
  int e = 0;
  while ((1 << e) < kind) ++e;
  return e % 2 == 1;  // 2^(2k+5)
}

struct opening {
  std::int32_t w = 0, h = 0, s = 0, b = 0, left = 0;
};

class layout {
 public:
  std::int32_t W = 0, rows = 0, H = 0, P = 0, D = 0, c = 0;
  std::vector<std::int32_t> cells;
  // The lines each kind was marked on (columns for vertical kinds, rows for horizontal ones).
  std::vector<std::vector<std::int32_t>> lines = std::vector<std::vector<std::int32_t>>(18);

  std::int32_t& at(std::int32_t y, std::int32_t x) {
    return cells[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x - 1)];
  }
  bool inside(std::int32_t y, std::int32_t x) const { return y >= 1 && y <= rows && x >= 1 && x <= W; }
  void voidcell(std::int32_t y, std::int32_t x) {
    if (inside(y, x)) at(y, x) = -1;
  }
  void voidrect(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    for (std::int32_t y = std::max(y1, 1); y <= std::min(y2, rows); ++y)
      for (std::int32_t x = std::max(x1, 1); x <= std::min(x2, W); ++x) at(y, x) = -1;
  }
  static int exponent(std::int32_t kind) {
    int e = 0;
    while ((1 << e) < kind) ++e;
    return e;
  }
  // A vertical line (column x, rows y1..y2) or a horizontal one (row y, columns x1..x2).
  // Ordinary kinds pass over voids; an opening kind grows from its start cell both ways and
  // stops at the first void.
  void mark(std::int32_t kind, bool vertical, std::int32_t fixed, std::int32_t from, std::int32_t to,
            std::int32_t start) {
    auto cell = [&](std::int32_t i) -> std::int32_t* {
      const std::int32_t y = vertical ? i : fixed, x = vertical ? fixed : i;
      return inside(y, x) ? &at(y, x) : nullptr;
    };
    lines[static_cast<std::size_t>(exponent(kind))].push_back(fixed);
    if (kind <= 32) {
      for (std::int32_t i = from; i <= to; ++i)
        if (std::int32_t* v = cell(i); v && *v != -1) *v += kind;
      return;
    }
    for (std::int32_t i = std::max(start, from); i <= to; ++i) {
      std::int32_t* v = cell(i);
      if (!v) continue;
      if (*v == -1) break;
      *v += kind;
    }
    for (std::int32_t i = std::min(start - 1, to); i >= from; --i) {
      std::int32_t* v = cell(i);
      if (!v) continue;
      if (*v == -1) break;
      *v += kind;
    }
  }
};

std::int32_t panelunits(std::int32_t v) {
  if (settings::gs.ismetriclengths) return v / 10;
  if (settings::gs.isestimatingmode) return v / 4;
  return v;
}

bool lengthquestion(int q) {
  switch (q) {
    case 4: case 5: case 6: case 7: case 10: case 11: case 22: case 24: case 25: case 36: case 37: case 47:
    case 50: case 52:
      return false;
    default:
      break;
  }
  if (q >= 27 && q <= 32) return false;
  if (q >= 56 && q <= 62) return false;
  if (q >= 71) return false;
  return true;
}

bool refuse(const std::string& text) {
  platform::msgbox(text, platform::okonly, "Panel Function");
  return false;
}

// The questions of openings 1 to 6: width, height, side distance, bottom distance follow.
constexpr int openingquestion[7] = {0, 13, 17, 38, 42, 63, 67};

// A question as the user typed it, in stored units: questions 63 to 70 are the dimension slots.
std::int32_t typedquestion(const store::barline& line, const std::array<std::int32_t, 50>& inputs, int question) {
  if (question >= 63 && question <= 70) return line.dim[static_cast<std::size_t>(question - 62)];
  return inputs[static_cast<std::size_t>(question)];
}

// One call's working state: the questions in panel units, the panel's settled dimensions, its
// grid, and what the openings left in it. Nothing of it outlives the call.
struct panelwork {
  std::array<std::int32_t, 76> q{};
  core::flag zoneform = 0;
  panelzonetable zones{};
  layout g;
  std::int32_t sh = 0, sv = 0, minimum = 0, fh = 0, fv = 0, extendh = 0, extendv = 0;
  bool symh = false, symv = false;
  std::string knockouts;
  std::array<opening, 7> op{};
  std::int32_t R = 0, cx = 0, cy = 0;  // the circle of opening 4, when R > 0
  int lastopening = 6;                 // 4 in the vertical-zone form
  std::array<bool, 7> present{};
  std::int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;  // the voided openings' box; 0 is unset

  bool knockout(int k) const { return knockouts.find(static_cast<char>('0' + k)) != std::string::npos; }
  bool circle() const { return R > 0; }
  void takein(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
    if (minx == 0 || x1 < minx) minx = x1;
    if (miny == 0 || y1 < miny) miny = y1;
    if (maxx == 0 || x2 > maxx) maxx = x2;
    if (maxy == 0 || y2 > maxy) maxy = y2;
  }
  // A column inside one of the vertical zones takes no vertical bar.
  bool inzone(std::int32_t x) const {
    if (!zoneform) return false;
    for (int k = 0; k < 4; ++k) {
      const std::int32_t w = zones[static_cast<std::size_t>(2 * k)], d = zones[static_cast<std::size_t>(2 * k + 1)];
      if (w > 0 && d <= x && x <= d + w) return true;
    }
    return false;
  }
};

// The 75 questions: the inputs, openings 5 and 6 from the dimension slots (unless these hold
// vertical zones), every length in panel units.
void readquestions(const store::barline& line, const std::array<std::int32_t, 50>& inputs, panelwork& w) {
  auto& q = w.q;
  for (int k = 1; k <= 49; ++k) q[static_cast<std::size_t>(k)] = inputs[static_cast<std::size_t>(k)];
  panelverticalzones(line, w.zoneform, w.zones);
  if (!w.zoneform)
    for (int k = 1; k <= 8; ++k) q[static_cast<std::size_t>(62 + k)] = line.dim[static_cast<std::size_t>(k)];
  if (line.dim[1] == 0 || line.dim[2] == 0)
    for (int k = 63; k <= 66; ++k) q[static_cast<std::size_t>(k)] = 0;
  if (line.dim[5] == 0 || line.dim[6] == 0)
    for (int k = 67; k <= 70; ++k) q[static_cast<std::size_t>(k)] = 0;
  for (int k = 1; k <= 75; ++k)
    if (lengthquestion(k)) q[static_cast<std::size_t>(k)] = panelunits(q[static_cast<std::size_t>(k)]);
  if (settings::gs.ismetriclengths)
    for (auto& z : w.zones) z /= 10;
}

// The panel's dimensions, spacings, first field-bar distances and extensions, its openings as
// typed, and its empty grid. False (with the message) for a panel that cannot be laid out.
bool settlepanel(panelwork& w, const std::array<std::int32_t, 50>& inputs) {
  const auto& q = w.q;
  layout& g = w.g;
  g.W = q[1];
  if (g.W == 0) return refuse("Panel Width can not be zero");
  g.H = q[2] == 0 ? 1 : q[2];
  g.c = std::max(q[3], 0);
  w.sh = q[8], w.sv = q[9], w.minimum = q[21];
  w.fh = w.fv = q[33];
  if (q[33] == 0) {
    w.fh = functioncodefactorcount("PANL", w.sh);
    w.fv = functioncodefactorcount("PANL", w.sv);
  }
  if (settings::gs.parmsline405) {
    if (w.fh == 0 && q[4] > 0) w.fh = w.sh;
    if (w.fv == 0 && q[5] > 0) w.fv = w.sv;
  }
  w.extendh = q[34], w.extendv = q[35];
  g.P = q[48];
  g.D = q[49];
  w.symh = q[25] == 1 || q[25] == 3;
  w.symv = q[25] == 2 || q[25] == 3;
  const std::int32_t W = g.W, P = g.P, D = g.D;
  // A peak outside the panel would bend the top edge bar one way while the roof slopes the other.
  if (P != 0 && (D < 0 || D > W))
    return refuse("Peak Dist from Left must be between 0 and the Panel Width (" + std::to_string(D) + ")");
  const std::int64_t rows64 = static_cast<std::int64_t>(g.H) + P;
  if (W < 0 || rows64 * W > panelgridcelllimit)
    return refuse("Panel too large: width " + std::to_string(inputs[1]) + ", height " + std::to_string(inputs[2]) +
                  " make a layout grid beyond " + std::to_string(panelgridcelllimit) + " cells");
  g.rows = static_cast<std::int32_t>(std::max<std::int64_t>(rows64, 0));
  g.cells.assign(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(W), 0);

  for (int k = 1; k <= 6; ++k) {
    opening& o = w.op[static_cast<std::size_t>(k)];
    const std::size_t b = static_cast<std::size_t>(openingquestion[k]);
    o.w = q[b], o.h = q[b + 1], o.s = q[b + 2], o.b = q[b + 3];
    o.left = k % 2 == 1 ? o.s : W - o.s - o.w;
  }
  w.R = q[46];
  w.cx = W - q[44], w.cy = q[45];
  w.lastopening = w.zoneform ? 4 : 6;
  return true;
}

// The voids that are no opening's own: the cover strips, the area above a peaked top's roof
// lines, and the circle of opening 4 with its clearance.
void markvoids(panelwork& w) {
  layout& g = w.g;
  const std::int32_t W = g.W, H = g.H, P = g.P, D = g.D, c = g.c, rows = g.rows;
  if (c > 0) {
    g.voidrect(1, c, 1, rows);
    g.voidrect(W - c + 1, W, 1, rows);
    g.voidrect(1, W, 1, c);
    if (P == 0) g.voidrect(1, W, H - c + 1, H);
  }
  if (P != 0)
    for (std::int32_t y = std::max(H - c, 1); y <= std::min(H + P, rows); ++y)
      for (std::int32_t x = 1; x <= W; ++x)
        if (!panelbelowpeak(y, x, P, D, H, W, c)) g.at(y, x) = -1;
  if (w.circle() && !w.knockout(4)) {
    const std::int32_t R = w.R, cx = w.cx, cy = w.cy;
    const std::int64_t reach = static_cast<std::int64_t>(R) + c + 1;
    for (std::int64_t y = std::max<std::int64_t>(1, cy - reach); y <= std::min<std::int64_t>(rows, cy + reach); ++y)
      for (std::int64_t x = std::max<std::int64_t>(1, cx - reach); x <= std::min<std::int64_t>(W, cx + reach); ++x)
        if (panelincircle(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x), cy, cx, R, c))
          g.at(static_cast<std::int32_t>(y), static_cast<std::int32_t>(x)) = -1;
  }
}

// Every opening present is counted; a rectangular one that is not knocked out is voided with
// its clearance ring and taken into the openings' box, the circle only into the box. False
// (with the message) for an opening that leaves the panel's sides.
bool markopenings(panelwork& w, const store::barline& line, const std::array<std::int32_t, 50>& inputs,
                  std::int32_t& openingcount, std::int32_t& rectangularcount) {
  layout& g = w.g;
  const std::int32_t W = g.W, c = g.c;
  for (int k = 1; k <= w.lastopening; ++k) {
    const opening& o = w.op[static_cast<std::size_t>(k)];
    if (k == 4 && w.circle()) {
      w.present[4] = true;
      if (!w.knockout(4)) w.takein(w.cx - w.R, w.cx + w.R, w.cy - w.R, w.cy + w.R);
      ++openingcount;
    } else if (w.knockout(k)) {
      w.present[static_cast<std::size_t>(k)] = true;
      ++openingcount, ++rectangularcount;
    } else if (o.h > 0) {
      // An opening that leaves the panel's sides would make edge and field bars of negative
      // length: the panel cannot be detailed as typed. The message gives the values as typed
      // (openings 5 and 6 are typed in the dimension slots).
      if (o.w > W || o.left < 0 || o.left + o.w > W)
        return refuse("Opening " + std::to_string(k) + " does not fit the panel: it is " +
                      std::to_string(typedquestion(line, inputs, openingquestion[k])) + " wide, " +
                      std::to_string(typedquestion(line, inputs, openingquestion[k] + 2)) +
                      " from its side, in a panel " + std::to_string(inputs[1]) + " wide");
      w.present[static_cast<std::size_t>(k)] = true;
      ++openingcount, ++rectangularcount;
      const std::int32_t x1 = o.left - c + 1, x2 = o.left + o.w + c, y1 = o.b - c + 1, y2 = o.b + o.h + c;
      g.voidrect(x1, x2, y1, y2);
      w.takein(x1, x2, y1, y2);
    }
  }
  return true;
}

// The line of field bar i of n between first and last: evenly from the first, or, placed
// symmetrically, centred on the middle of the span.
std::int32_t fieldposition(std::int32_t i, std::int32_t n, std::int32_t first, std::int32_t last, std::int32_t span,
                           std::int32_t spacing, bool symmetric) {
  if (i == n) return last;
  if (!symmetric || i == 1) return first + (i - 1) * spacing;
  const double half = span / 2.0;
  if (n % 2 == 0) {
    if (i <= n / 2) return rnd(half - spacing * (n / 2.0 - i + 0.5));
    return rnd(half + (i - 0.5 - n / 2.0) * spacing);
  }
  if (i <= (n + 1) / 2) return rnd(half - spacing * ((n + 1) / 2 - i));
  return rnd(half + (i - (n + 1) / 2) * static_cast<double>(spacing));
}

// The edge and field bars: vertical edges, vertical field bars, horizontal edges, horizontal
// field bars. A size of 0 leaves out its family.
void markedgeandfieldbars(panelwork& w) {
  const auto& q = w.q;
  layout& g = w.g;
  const std::int32_t W = g.W, H = g.H, P = g.P, c = g.c, rows = g.rows;
  if (q[5] > 0) {
    if (!w.inzone(c + 1)) g.mark(1, true, c + 1, c + 1, H + P - c, 0);
    if (!w.inzone(W - c)) g.mark(2, true, W - c, c + 1, H + P - c, 0);
  }
  if (q[7] > 0) {
    const std::int32_t n = barsinspan(W - 2 * c - 2 * w.fv, w.sv);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t x = fieldposition(i, n, w.fv + c + 1, W - (w.fv + c), W, w.sv, w.symv);
      if (!w.inzone(x)) g.mark(4, true, x, 1, rows, 0);
    }
  }
  if (q[4] > 0) {
    g.mark(8, false, c + 1, c + 1, W - c, 0);
    if (P == 0) g.mark(16, false, H - c, c + 1, W - c, 0);
  }
  if (q[6] > 0) {
    const std::int32_t n = barsinspan(H + P - 2 * c - 2 * w.fh, w.sh);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t y = fieldposition(i, n, w.fh + c + 1, H + P - (c + w.fh), H, w.sh, w.symh && P == 0);
      g.mark(32, false, y, 1, W, 0);
    }
  }
}

// The extra bars beside the openings: a vertical pair and a horizontal pair for each, full
// length or extended past the opening, where two openings on one line share a full-length bar.
class extrabars {
 public:
  explicit extrabars(panelwork& w) : w_(w) {}

  void mark() {
    for (int k = 1; k <= w_.lastopening; ++k) {
      if (!usable(k)) continue;
      markvertical(k);
      markhorizontal(k);
    }
  }

 private:
  panelwork& w_;
  // done[k][s]: side s (0 left, 1 right, 2 bottom, 3 top) of opening k is marked.
  std::array<std::array<bool, 4>, 7> done_{};

  const opening& op(int k) const { return w_.op[static_cast<std::size_t>(k)]; }
  bool usable(int k) const { return !(k == 4 && w_.circle()) && op(k).w >= 1 && op(k).h >= 1; }
  // The line of side s of opening k.
  std::int32_t sideline(int k, int s) const {
    const opening& o = op(k);
    const std::int32_t c = w_.g.c;
    switch (s) {
      case 0: return o.left - c;
      case 1: return o.left + o.w + c + 1;
      case 2: return o.b - c;
      default: return o.b + o.h + c + 1;
    }
  }
  static bool between(std::int32_t v, std::int32_t a, std::int32_t b) {
    return std::min(a, b) <= v && v <= std::max(a, b);
  }
  // A full-length extra bar already laid by another opening on the same line, with no third
  // opening across that line between them.
  bool shared(int k, int s) const {
    const std::int32_t c = w_.g.c;
    const std::int32_t at = sideline(k, s);
    for (int j = 1; j <= 6; ++j) {
      if (j == k || !done_[static_cast<std::size_t>(j)][static_cast<std::size_t>(s)] || sideline(j, s) != at) continue;
      bool blocked = false;
      for (int m = 1; m <= 6 && !blocked; ++m) {
        if (m == j || m == k || !usable(m)) continue;
        const opening &om = op(m), &ok = op(k), &oj = op(j);
        if (s < 2)
          blocked = between(om.b, ok.b, oj.b) && om.left - c <= at && at <= om.left + om.w + c;
        else
          blocked = om.b <= at && at <= om.b + om.h && between(om.left, ok.left, oj.left);
      }
      if (!blocked) return true;
    }
    return false;
  }
  void markvertical(int k) {
    const opening& o = op(k);
    const std::int32_t kind = 1 << (2 * k + 5);
    const std::int32_t start = rnd(o.h / 2.0 + o.b);
    const bool full = w_.extendv < 1;
    const std::int32_t y1 = full ? 1 : rnd(o.b + 1 - w_.extendv / 2.0);
    const std::int32_t y2 = full ? w_.g.H : rnd(w_.extendv / 2.0 + o.b + o.h);
    const bool skipleft = full && shared(k, 0), skipright = full && shared(k, 1);
    for (int s = 0; s < 2; ++s) {
      const std::int32_t x = sideline(k, s);
      if ((s == 0 ? skipleft : skipright) || w_.inzone(x)) continue;
      w_.g.mark(kind, true, x, y1, y2, start);
      done_[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = true;
    }
  }
  void markhorizontal(int k) {
    const opening& o = op(k);
    const std::int32_t kind = 1 << (2 * k + 4);
    const std::int32_t start = rnd(o.w / 2.0 + o.left);
    const bool full = w_.extendh < 1;
    const std::int32_t x1 = full ? 1 : rnd(o.left + 1 - w_.extendh / 2.0);
    const std::int32_t x2 = full ? w_.g.W : rnd(w_.extendh / 2.0 + o.left + o.w);
    const bool skipbottom = full && shared(k, 2), skiptop = full && shared(k, 3);
    for (int s = 2; s < 4; ++s) {
      if (s == 2 ? skipbottom : skiptop) continue;
      w_.g.mark(kind, false, sideline(k, s), x1, x2, start);
      done_[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] = true;
    }
  }
};

// Where a field bar's run lies relative to the openings (s and e its first and last cell); 0
// for every other run and for a panel without openings.
std::int32_t positioncode(const panelwork& w, std::int32_t openingcount, std::int32_t kind, std::int32_t at,
                          std::int32_t s, std::int32_t e) {
  const std::int32_t W = w.g.W, H = w.g.H, c = w.g.c;
  if (openingcount <= 0) return 0;
  if (kind == 4) {
    if (w.minx == 0 && w.maxx == 0) return 0;
    if (s > c + 3) return e < H - c - 3 ? 2 : 3;
    if (e < H - c - 3) return 1;
    if (at < w.minx) return 4;
    if (at > w.maxx) return 6;
    return 2;
  }
  if (kind == 32) {
    if (w.miny == 0 && w.maxy == 0) return 0;
    const std::int32_t y = at;
    if (s > c + 3 || y > H) {
      if (y > H) return 7;
      if (y > w.maxy) return 3;
      return e < W - c - 3 ? 2 : 6;
    }
    if (e < W - c - 3) return 4;
    if (y < w.miny) return 1;
    if (y > w.maxy) return 3;
    return 2;
  }
  return 0;
}

// The runs read out of the grid, the largest kind first, so that a cell value at least the
// kind carries it; each run's cells give up the kind as it is read. Runs under 4 cells or the
// minimum bar length are dropped. Columns 5 to 8 get the run's ends (times 10 in metric).
std::vector<panelrun> readruns(panelwork& w, std::int32_t openingcount) {
  layout& g = w.g;
  const std::int32_t W = g.W, rows = g.rows;
  const std::int32_t coordscale = settings::gs.ismetriclengths ? 10 : 1;
  std::vector<panelrun> found;
  for (int e = 17; e >= 0; --e) {
    const std::int32_t kind = 1 << e;
    if (kind >= 64) {
      const int k = (e - 4) / 2;
      if (!w.present[static_cast<std::size_t>(k)]) continue;
    }
    if (kind == 16 && g.P != 0) continue;
    const bool vertical = isvertical(kind);
    std::vector<std::int32_t> at = g.lines[static_cast<std::size_t>(e)];
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    const std::int32_t length = vertical ? rows : W;
    for (const std::int32_t fixed : at) {
      if (fixed < 1 || fixed > (vertical ? W : rows)) continue;
      auto cell = [&](std::int32_t i) -> std::int32_t& { return vertical ? g.at(i, fixed) : g.at(fixed, i); };
      std::int32_t i = 1;
      while (i <= length) {
        if (cell(i) < kind) {
          ++i;
          continue;
        }
        const std::int32_t s = i;
        std::int32_t t = i;
        while (t + 1 <= length && cell(t + 1) >= kind) ++t;
        for (std::int32_t j = s; j <= t; ++j) cell(j) -= kind;
        const std::int32_t n = t - s + 1;
        if (n >= 4 && n >= w.minimum) {
          panelrun r{};
          r[1] = kind, r[2] = n, r[3] = positioncode(w, openingcount, kind, fixed, s, t), r[4] = 1;
          const std::array<std::int32_t, 4> ends = vertical ? std::array<std::int32_t, 4>{fixed, s, fixed, t}
                                                            : std::array<std::int32_t, 4>{s, fixed, t, fixed};
          for (std::size_t k = 0; k < 4; ++k) r[5 + k] = ends[k] * coordscale;
          found.push_back(r);
        }
        i = s;  // the run's cells may still carry the kind once more
      }
    }
  }
  return found;
}

std::int32_t rounded(std::int32_t v) { return core::roundlengthbyfootrules(v); }

// For the drawing: the field bars of each kind sorted along and across, and each group of
// side-by-side bars of one length that start on one line, with no bar of another length and
// no vertical zone between them, combined into its first.
void groupfordrawing(std::vector<panelrun>& found, const panelwork& w) {
  const std::int32_t coordscale = settings::gs.ismetriclengths ? 10 : 1;
  for (const std::int32_t kind : {4, 32}) {
    std::size_t first = found.size(), last = 0;
    for (std::size_t i = 0; i < found.size(); ++i)
      if (found[i][1] == kind) first = std::min(first, i), last = i + 1;
    if (first >= last) continue;
    const std::size_t across = kind == 4 ? 5 : 6, along = kind == 4 ? 6 : 5;  // x1 / y1
    const std::size_t alongend = kind == 4 ? 8 : 7;
    for (std::size_t i = first; i < last; ++i) {
      std::size_t best = i;
      for (std::size_t j = i + 1; j < last; ++j)
        if (found[j][along] < found[best][along] ||
            (found[j][along] == found[best][along] && found[j][across] < found[best][across]))
          best = j;
      if (best != i) std::swap(found[i], found[best]);
    }
    for (std::size_t i = first; i < last; ++i) {
      if (found[i][4] == 0) continue;
      const std::int32_t li = rounded(found[i][2]);
      for (std::size_t j = i + 1; j < last; ++j) {
        bool stop = false;
        for (std::size_t k = first; k < last && !stop; ++k) {
          if (rounded(found[k][2]) == li) continue;
          stop = found[i][across] <= found[k][across] && found[k][across] <= found[j][across] &&
                 found[k][alongend] > found[i][along] && found[k][along] < found[i][alongend];
        }
        if (stop) break;
        if (rounded(found[j][2]) != li || found[j][along] != found[i][along]) break;
        if (kind == 4 && w.zoneform) {
          for (int z = 0; z < 4 && !stop; ++z) {
            const std::int32_t d = w.zones[static_cast<std::size_t>(2 * z + 1)] * coordscale;
            stop = w.zones[static_cast<std::size_t>(2 * z)] > 0 && found[i][5] < d && d < found[j][5];
          }
          if (stop) break;
        }
        found[i][4] += found[j][4];
        found[j][4] = 0;
      }
    }
  }
}

// Every run combined into the first one of its kind, position code and rounded length.
void combineequalruns(std::vector<panelrun>& found) {
  const std::size_t n = found.size();
  for (std::size_t t = 1; t <= 3; ++t)
    for (std::size_t i = 0; i + t < n; ++i)
      for (std::size_t j = i + t; j < n; j += t)
        if (found[j][1] == found[i][1] && found[j][3] == found[i][3] && rounded(found[j][2]) == rounded(found[i][2])) {
          found[i][4] += found[j][4];
          found[j][4] = 0;
        }
}

// The lengths back in stored units, the coordinates only in the drawing product mode, the runs
// in order of kind after the caller's row of zeros. No run leaves the caller's table as it was.
void finishruns(std::vector<panelrun>& found, panelruns& runs) {
  const bool cad = settings::gs.cadproductmode != 0;
  const std::int32_t back = settings::gs.ismetriclengths ? 10 : settings::gs.isestimatingmode ? 4 : 1;
  for (auto& r : found) {
    r[2] *= back;
    if (!cad) r[5] = r[6] = r[7] = r[8] = 0;
  }
  std::stable_sort(found.begin(), found.end(), [](const panelrun& a, const panelrun& b) { return a[1] < b[1]; });
  if (!found.empty()) {
    runs.assign(1, panelrun{});
    runs.insert(runs.end(), found.begin(), found.end());
  }
}

}  // namespace

bool panelgenerate(const store::barline& line, const std::array<std::int32_t, 50>& inputs, panelruns& runs,
                   std::int32_t& openingcount, std::int32_t& rectangularcount, core::flag mergesuppress,
                   const std::string& knockouts, core::flag drawinggrouping) {
  openingcount = rectangularcount = 0;
  panelwork w;
  w.knockouts = knockouts;
  readquestions(line, inputs, w);
  if (!settlepanel(w, inputs)) return false;
  // The grid: voids first, then every bar line marked over them, then the runs read out.
  markvoids(w);
  if (!markopenings(w, line, inputs, openingcount, rectangularcount)) return false;
  markedgeandfieldbars(w);
  extrabars(w).mark();
  std::vector<panelrun> found = readruns(w, openingcount);
  if (drawinggrouping)
    groupfordrawing(found, w);
  else if (!mergesuppress)
    combineequalruns(found);
  finishruns(found, runs);
  return true;
}

}  // namespace functions

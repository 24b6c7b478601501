#pragma once
// Layouts a detailer draws for ranges, drawn from a seed: three to five outlines of the nine
// kinds of a wall job (a flat top, tops of 1 in 1 and 4 in 1, a slope of any pitch from 1 in 8
// to 8 in 1, an L, a trapezoid, a wall with openings, a strip, a slab) in a row with their tops
// level or in a column, at gaps of 1 to 10 feet, each with its range's spacing, clearance, bar
// size, ways and placing order, with the text height and the units given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cad/structures/range/rangefixture.h"
#include "core/text.h"

namespace rangetest {

struct shape {
  std::string name;
  std::vector<point> corners;                // from (0, 0), the low left corner
  std::vector<std::vector<point>> openings;  // likewise
};

inline std::vector<point> box(double x, double y, double w, double h) {
  return {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
}

// One outline of the kind k, its sizes drawn from the generator (inches).
inline shape outline(int k, std::mt19937& g) {
  const auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
  const double w = std::round(pick(60, 240)), h = std::round(pick(48, 120));
  switch (k) {
    case 0: return {"flat", box(0, 0, w, h), {}};
    case 1: return {"1 in 1", {{0, 0, 0}, {w, 0, 0}, {w, h + w, 0}, {0, h, 0}}, {}};
    case 2: return {"4 in 1", {{0, 0, 0}, {w / 4, 0, 0}, {w / 4, h + w, 0}, {0, h, 0}}, {}};
    case 3: {
      const double rise = std::pow(8.0, pick(-1, 1));
      const double run = std::min(w, 240 / rise);
      return {"a slope of " + core::numtext(rise), {{0, 0, 0}, {run, 0, 0}, {run, h + run * rise, 0}, {0, h, 0}}, {}};
    }
    case 4:
      return {"L", {{0, 0, 0}, {w, 0, 0}, {w, h / 2, 0}, {w / 3, h / 2, 0}, {w / 3, h + 48, 0}, {0, h + 48, 0}}, {}};
    case 5: return {"trapezoid", {{0, 0, 0}, {w, 0, 0}, {w - w / 5, h, 0}, {w / 5, h, 0}}, {}};
    case 6: {
      shape s{"wall", box(0, 0, std::max(w, 150.0), std::max(h, 96.0)), {}};
      s.openings.push_back(box(24, 12, 36, std::max(h, 96.0) - 36));
      s.openings.push_back(box(84, std::max(h, 96.0) / 2 - 12, std::max(w, 150.0) - 108, 30));
      return s;
    }
    case 7: return {"strip", box(0, 0, w, 12), {}};
    default: return {"slab", box(0, 0, w, 72), {}};
  }
}

struct layout {
  std::string said;  // what it is, for a failure's message
  bool metric = false;
  double height = 6;  // inches
  std::vector<shape> shapes;
  std::vector<point> at;  // each outline's place (inches)
  std::vector<store::barline> lines;
};

// The layout of the seed with texts height inches high, its inputs stored in millimetres when
// metric (else quarter-inches); the hooks, when asked, a foot at both ends of both ways' bars.
inline layout makelayout(unsigned seed, double height, bool metric, bool hooked = false) {
  std::mt19937 g(seed);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
  layout l;
  l.metric = metric;
  l.height = height;
  pick(3, 24);  // anylayout_test.cpp's own height: the same seed draws the same outlines
  const bool column = pick(0, 2) == 0;
  const int count = pick(3, 5);
  std::ostringstream said;
  said << "seed " << seed << (l.metric ? ", millimetres" : ", inches") << ", texts " << l.height << " in high, "
       << (column ? "a column" : "a row") << ":";
  double x = 0, y = 0;
  const auto stored = [&](double inches) {
    return static_cast<std::int32_t>(std::lround(l.metric ? inches * 25.4 : inches * 4));
  };
  for (int i = 0; i < count; ++i) {
    shape s = outline(pick(0, 8), g);
    double top = 0, right = 0;
    for (const point& p : s.corners) top = std::max(top, p.y), right = std::max(right, p.x);
    const double gap = pick(12, 120);
    l.shapes.push_back(s);
    l.at.push_back(column ? point{0, y - top, 0} : point{x, -top, 0});
    x += right + gap;
    y -= top + gap;
    const int spacing = pick(6, 18), clear = pick(1, 4), size = pick(4, 8);
    said << " " << s.name << " (gap " << gap << ", #" << size << " @ " << spacing << ", clear " << clear << ")";
    store::barline line = range::rang({{1, stored(spacing)},
                                       {2, stored(pick(0, 1) ? 240 : 480)},
                                       {3, stored(24)},
                                       {12, stored(clear)},
                                       {26, pick(0, 3)}},
                                      std::to_string(size));
    if (pick(0, 3) == 0) line.dfinputs[9] = stored(spacing + 6);
    if (const int only = pick(0, 7); only <= 2) line.dfinputs[17] = only;
    if (hooked)
      for (const int k : {4, 5, 6, 7}) line.dfinputs[static_cast<std::size_t>(k)] = stored(12);
    said << "[order " << line.dfinputs[26]
         << (line.dfinputs[17] == 1   ? ", upright only"
             : line.dfinputs[17] == 2 ? ", across only"
                                      : "")
         << (hooked ? ", hooked" : "") << "]";
    line.callno = static_cast<std::int16_t>(10 + i);
    l.lines.push_back(line);
  }
  l.said = said.str();
  return l;
}

}  // namespace rangetest

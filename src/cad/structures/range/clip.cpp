// A range run cut at the outline and at the openings inside it: the crossings of the run's
// line, sorted along the run. The line is a segment of its own that is never added to the
// drawing.
#include <cmath>
#include <cstdio>
#include <utility>
#include <algorithm>

#include "cad/structures/operations.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/text.h"

namespace cad {

namespace {

using platform::cad::point;

constexpr double shift = 0.1;

std::vector<point> crossings(const entity& e, double x1, double y1, double x2, double y2) {
  entity line;
  line.kind = platform::cad::entitykind::line;
  line.points = {{x1, y1, 0}, {x2, y2, 0}};
  return intersectwith(line, e, false);
}

std::string runname(const rangstate& s, std::int32_t v) {
  return std::string(s.d == 2 ? "Vertical" : "Horizontal") + " run " + std::to_string(v);
}

// The handles an opening is ignored by: the line's dimension fields hold them as numbers.
bool ignoredopening(const rangstate& s, const entity& e) {
  if (&e == s.boundary) return true;
  const std::string handle = core::ucase(core::trimvariant(e.handle));
  for (std::size_t k = 1; k <= 12; ++k) {
    const std::int32_t v = s.call->editedline.dim[k];
    if (v <= 0) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
    if (handle == text) return true;
  }
  return false;
}

// One pass over the openings of a run whose table holds its outline crossings; the opening
// crossings found are returned.
std::int32_t openingpass(rangstate& s, std::int32_t v, crossingtable& table) {
  const bool horizontal = s.d != 2;
  std::int32_t found = 0;
  for (std::int32_t ei = 1; ei <= s.inboxcount; ++ei) {
    const entity* e = s.inbox[static_cast<std::size_t>(ei)];
    if (!e || ignoredopening(s, *e)) continue;
    bool again = true;
    while (again) {
      again = false;
      const std::int32_t n = static_cast<std::int32_t>(table.size()) - 1;
      int j = 0;
      std::pair<double, double> original;
      for (std::int32_t k = 1; k + 1 <= n;) {
        const std::size_t r1 = static_cast<std::size_t>(k), r2 = r1 + 1;
        double ax = table[r1][1], ay = table[r1][2], bx = table[r2][1], by = table[r2][2];
        // The lower end pulled in, so that a piece that ends on an opening's side finds only
        // what lies inside it.
        if (horizontal) {
          if (ax <= bx) ax += shift;
          else bx += shift;
        } else {
          if (ay <= by) ay += shift;
          else by += shift;
        }
        // The end that is not pulled in may lie on an opening cut before: that crossing is
        // the piece's own end, not a new one.
        const double upper = horizontal ? std::max(table[r1][1], table[r2][1]) : std::max(table[r1][2], table[r2][2]);
        std::vector<point> kept;
        for (point p : crossings(*e, ax, ay, bx, by)) {
          if (std::fabs((horizontal ? p.x : p.y) - upper) < 1e-6) continue;
          double& across = horizontal ? p.y : p.x;
          const double want = horizontal ? ay : ax;
          if (across != want) {
            if (!nearlyequal(across, want)) continue;
            across = want;
          }
          kept.push_back(p);
        }
        const std::size_t m = kept.size();
        if (m % 2 == 1) {
          ++j;
          const std::size_t col = horizontal ? 2 : 1;
          if (j == 1) original = {table[r1][col], table[r2][col]};
          if (j <= 4) {
            // The piece read again a little to the side: +0.1, -0.1, +0.2, -0.2.
            table[r1][col] += j % 2 == 0 ? -shift * j : shift * j;
            table[r2][col] = table[r1][col];
            continue;
          }
          // The piece stays where it was, uncut, and the run is named.
          table[r1][col] = original.first;
          table[r2][col] = original.second;
          s.problems.push_back(runname(s, v) + ": an opening's crossings stay odd, the bars run through it");
          j = 0;
          k += 2;
          continue;
        }
        j = 0;
        if (m >= 2) {
          found += static_cast<std::int32_t>(m);
          crossingtable widened(table.begin(), table.begin() + k + 1);
          for (const point& p : kept) widened.push_back({0, p.x, p.y, -1});
          widened.insert(widened.end(), table.begin() + k + 1, table.end());
          table = std::move(widened);
          sortrowsbycolumn(horizontal ? 1 : 2, table);
          if (table.size() - 1 <= 200) again = true;
          else s.problems.push_back(runname(s, v) + ": more than 200 crossings, the further openings are not cut");
          break;
        }
        k += 2;
      }
    }
  }
  return found;
}

}  // namespace

crossingtable rangclip(rangstate& s, std::int32_t v, double sx, double sy, double ex, double ey) {
  sg.rangrunactive = -1;
  const bool horizontal = sx != ex;
  std::vector<point> found;
  double y = sy, x = sx;
  for (int i = 0;;) {
    found = horizontal ? crossings(*s.boundary, sx, y, ex, y) : crossings(*s.boundary, x, sy, x, ey);
    if (found.size() % 2 == 0) break;
    ++i;
    if (i > 4) {
      s.problems.push_back(runname(s, v) + ": the outline's crossings stay odd, one is left out");
      break;
    }
    // Cumulative: the run is tried at +0.1, -0.1, +0.2 and -0.2 from its place.
    const double by = i % 2 == 0 ? -shift * i : shift * i;
    if (horizontal) y += by;
    else x += by;
  }
  const std::size_t n = found.size() - found.size() % 2;
  crossingtable table(1);
  for (std::size_t k = 0; k < n; ++k) table.push_back({0, found[k].x, found[k].y, 0});
  sortrowsbycolumn(s.d == 2 ? 2 : 1, table);
  if (s.inboxcount < 2 || n == 0) return table;

  // The openings, on the run's own line and, for a run of two crossings, 1 unit to either side.
  const std::vector<double> first = table[1], second = table[2];
  const int passes = n == 2 ? 3 : 1;
  auto pass = [&](int p, crossingtable& t) {
    if (passes == 3) {
      t = crossingtable{{}, first, second};
      const double offset = p == 2 ? -1 : p == 3 ? 1 : 0;
      const std::size_t across = horizontal ? 2 : 1;
      t[1][across] = first[across] + offset;
      t[2][across] = first[across] + offset;
      if (p == 1) t[2][across] = second[across];
    }
    return openingpass(s, v, t);
  };
  // The side passes may meet problems of their own: only those of the line used are kept.
  const std::vector<std::string> before = s.problems;
  auto run = [&](int p, crossingtable& t, std::vector<std::string>& problems) {
    s.problems.clear();
    const std::int32_t count = pass(p, t);
    problems = s.problems;
    return count;
  };
  crossingtable one = table, two, three;
  std::vector<std::string> p1, p2, p3;
  const std::int32_t count1 = run(1, one, p1);
  crossingtable* chosen = &one;
  std::vector<std::string>* chosenproblems = &p1;
  if (passes == 3 && count1 != 0) {
    const std::int32_t count2 = run(2, two, p2), count3 = run(3, three, p3);
    if (count2 < count1 && count2 < count3) chosen = &two, chosenproblems = &p2;
    else if (count3 < count1 && count3 < count2) chosen = &three, chosenproblems = &p3;
  }
  s.problems = before;
  s.problems.insert(s.problems.end(), chosenproblems->begin(), chosenproblems->end());
  return std::move(*chosen);
}

void rangclipandrecord(dispatchcall& c, std::int32_t v, double sx, double sy, double ex, double ey) {
  if (!c.range) return;
  rangstate& s = *c.range;
  const crossingtable table = rangclip(s, v, sx, sy, ex, ey);
  rangrecordpieces(s, v, table);
}

}  // namespace cad

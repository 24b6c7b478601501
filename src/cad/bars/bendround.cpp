/*
 * Rewrites a bar's path text so that sharp corners and 180-degree hooks show a bend diameter. Each
 * pass parses the text into tokens, changes lengths and angles in whole millimetres and writes
 * text again, so the passes share nothing but the string and the diameters. Their order matters:
 * bends go first, because the hook pass leaves 90-degree legs that the bend pass would round as
 * well, and the hook deduction must still find the 180-degree tokens that the hook pass replaces.
 */
#include "cad/bars/bendround.h"

#include <cmath>
#include <vector>

#include "bending/lengths/solverrules.h"
#include "bending/types/hooklengths.h"
#include "cad/bars/drawpath.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "units/sizes.h"

namespace cad {

namespace {

bool imperial() { return settings::gs.isimperiallengths != 0; }

// Stored imperial lengths are quarter inches, so 24 (6 inches) gives 152.4 and becomes 152; metric
// values are only rounded.
std::int32_t storedtomm(double v) {
  return static_cast<std::int32_t>(imperial() ? core::roundhalfeven(v * 25.4 / 4) : core::roundhalfeven(v));
}

// The hook test shared by the deduction and the rounding: the first token is a hook when the
// path has more than two tokens or starts at A.
bool firsthook(std::size_t i, const std::vector<pathtoken>& t) {
  return i == 0 && (t.size() > 2 || (!t.empty() && t[0].letter == 'A'));
}

}  // namespace

std::int32_t drawbenddiameter(const store::barline& line, const std::string& bendtype) {
  const std::int16_t size = core::sizenumberfromtext(line.szgr);
  std::int32_t d = storedtomm(bending::hooklength(8, bendtype, size, false));
  if (d < 25) d = 100;
  const std::int32_t own = benddiameterfromj(line);
  if (own > 0) {
    const std::int32_t mm = storedtomm(own);
    if (mm >= 25 && mm <= 900) d = mm;
    else core::playerrorsound();
  }
  return d;
}

std::string roundpathbends(const std::string& path, std::int32_t benddiameter, double bardiametermm) {
  std::vector<pathtoken> in = pathtokens(path);
  std::vector<pathtoken> out;
  for (std::size_t k = 0; k < in.size(); ++k) {
    pathtoken t = in[k];
    const std::int32_t a = t.angle;
    if (t.isarc() || a <= 0 || a >= 180) {
      // Arcs, straight runs, hooks and turns past a half turn are kept; a bend of more than 180
      // degrees is drawn with its sharp corner rather than lost.
      out.push_back(t);
      continue;
    }
    const double d = core::roundhalfeven(benddiameter - bardiametermm);
    const double r = d / 2;
    // With a 100 mm bend diameter, a 16 mm bar and a 90-degree turn, d is 84, r is 42 and the arc
    // is about 66 long; the chord is then 59 and the tangent 41.
    const double arclength = 2 * core::pi * r * a / 360;
    double chord = 0, rise = 0;
    bending::chordrise(arclength, r, chord, rise);
    const auto c = static_cast<std::int32_t>(std::floor(chord));
    std::int32_t tangent = std::abs(static_cast<std::int32_t>(
        std::floor(c / 2.0 / std::cos(a / 2.0 * core::pi / 180))));
    if (a == 135) tangent = static_cast<std::int32_t>(core::roundhalfeven(bardiametermm * 2.5));
    // The leg takes half the turn and the chord the rest, so an odd angle loses nothing: 45
    // becomes 22 on the leg and 23, written as 523, on the chord.
    const std::int32_t half = a / 2;
    t.length -= tangent;
    t.angle = half;
    out.push_back(t);
    out.push_back({'X', c, 500 + (a - half), t.sense});
    // The cut is made in the input list, before that leg is copied, so a leg between two bends
    // loses a tangent at both ends.
    if (k + 1 < in.size()) in[k + 1].length -= tangent;
  }
  return pathtext(out);
}

std::string deductpathhooks(const std::string& path, std::int32_t benddiameter) {
  std::vector<pathtoken> t = pathtokens(path);
  const auto h = static_cast<std::int32_t>(core::roundhalfeven(benddiameter / 2.0));
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].angle != 180 || t[i].isarc()) continue;
    if (firsthook(i, t)) {
      t[i].length -= h;
      continue;
    }
    if (i + 1 < t.size()) t[i + 1].length -= h;
    break;
  }
  return pathtext(t);
}

std::string roundpathhooks(const std::string& path, std::int32_t benddiameter, std::int32_t splitgrow,
                           const std::string& bendtype) {
  std::vector<pathtoken> t = pathtokens(path);
  auto tail = [&](std::int32_t l) {
    // A semicircle across the bend diameter is pi * D / 2 long and half of that comes off the
    // tail: with D = 100 a tail of 200 becomes 121. A tail used up entirely is drawn 50 long.
    auto v = static_cast<std::int32_t>(core::roundhalfeven(l - benddiameter * 0.5 * core::pi / 2));
    return v <= 0 ? 50 : v;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const std::size_t n = t.size();
    if (t[i].isarc()) {
      if (t[i].angle > 360) {
        pathtoken second = t[i];
        second.length += splitgrow;
        second.angle -= 180;
        t[i].angle = 180;
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, second);
        // Steps over the second part so that it is not split again: 900 degrees ends as 180 and
        // 720.
        ++i;
      }
      continue;
    }
    if (t[i].angle != 180) continue;
    const bool first = firsthook(i, t);
    const bool last = i + 2 == n || (bendtype == "T3H" && i + 2 >= n);
    if (!first && !last) continue;
    if (first) {
      pathtoken lead{t[0].letter, tail(t[0].length), 90, t[0].sense};
      t[0].length = benddiameter;
      t[0].angle = 990;
      t.insert(t.begin(), lead);
      // The index wraps to 0 on the loop's increment. The new first token turns 90 degrees, so the
      // same hook cannot match twice.
      i = static_cast<std::size_t>(-1);  // the pass starts again from the first token
      continue;
    }
    pathtoken end = t[n - 1];
    end.length = tail(end.length);
    t[i].angle = 90;
    const pathtoken semicircle{t[i].letter, benddiameter, 990, t[i].sense};
    t.resize(i + 1);
    t.push_back(semicircle);
    t.push_back(end);
    break;
  }
  return pathtext(t);
}

void roundbarpath(std::string& path, const store::barline& line, const std::string& bendtype, bool roundbends) {
  const std::int32_t d = drawbenddiameter(line, bendtype);
  const std::int32_t size = core::sizenumberfromtext(line.szgr);
  const auto& gs = settings::gs;
  if (roundbends) path = roundpathbends(path, d, functions::bardiameterunits(size, 0, gs.isimperialsizes));
  path = deductpathhooks(path, d);
  double grow = core::roundhalfeven(functions::bardiameterunits(size, gs.isimperiallengths, gs.isimperialsizes));
  // The diameter is in quarter inches here: a 1 inch bar gives 4, then 25 mm, and a growth of 31
  // with the 6 added below.
  if (imperial()) grow = core::roundhalfeven(grow * 25.4 / 4);
  path = roundpathhooks(path, d, static_cast<std::int32_t>(grow) + 6, bendtype);
}

}  // namespace cad

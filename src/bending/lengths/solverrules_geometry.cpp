// The geometry the rule groups compute with: corrected tie diagonals, the arc solver, the
// warning box, spiral turns and the arc-and-tangent types 13 and 32.

#include <cmath>

#include "bending/lengths/solverrules.h"
#include "bending/lengths/solverrules_util.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace bending {


// --- diagonals ---

namespace {

// One row of the correction table. sideratiocorrection picks the row by the ratio of the two
// sides; pervalue then scales with the bar size, and length is set against the half diagonal of a
// 19 by width rectangle.
struct ratioclass {
  double width, pervalue, length;
};

// Classes 14 down to 1; the ratio threshold of a class is 19.001 / width.
constexpr ratioclass ratioclasses[] = {
    {45, 1.5 / 2, 26.25}, {43, 1.25 / 2, 25.25}, {41, 1.25 / 2, 24.25}, {39, 1.0 / 2, 23.25},
    {37, 1.0 / 2, 22.25}, {35, 1.0 / 2, 21.25},  {33, 0.75 / 2, 20.25}, {31, 0.75 / 2, 19.25},
    {29, 0.75 / 2, 18.25}, {27, 0.75 / 2, 17.25}, {25, 0.5 / 2, 16.5},  {23, 0.5 / 2, 15.75},
    {21, 0.5 / 2, 14.75},  {19, 0.5 / 2, 14.0},
};

}  // namespace

// The given length less half the diagonal of a width1 by width2 rectangle: for 19, 19 and 14 it is
// 14 - 13.435 = 0.565.
double cornerdiagonaloffset(double width1, double width2, double length) {
  return length - std::sqrt((width1 / 2) * (width1 / 2) + (width2 / 2) * (width2 / 2));
}

// Expects the shorter side first, so that the ratio is at most 1. False means the second side is
// zero, and then neither correction has been written.
bool sideratiocorrection(std::int16_t size, double first, double second, double& sizecorr,
                         double& ratiocorr) {
  if (second == 0) return false;
  const double r = first / second;
  // The last row is the default for ratios above 19.001 / 21 = 0.905, so the loop tests just the
  // thirteen before it.
  const ratioclass* chosen = &ratioclasses[13];
  // Widths fall from row to row, so the thresholds climb and the first one not below the ratio is
  // the closest. A ratio of 0.5 passes width 39 (0.487) and stops at 37 (0.514). Reordering the
  // table would break this.
  for (int k = 0; k < 13; ++k) {
    if (19.001 / ratioclasses[k].width >= r) {
      chosen = &ratioclasses[k];
      break;
    }
  }
  // The size part is zero at size 3. Size 5 in the class of width 37 gives 0.5 * 4 * 2 = 4
  // quarter-inches, which the metric branch below turns into 4 / 0.15748 = 25.4 mm.
  double c1 = chosen->pervalue * 4 * (size - 3);
  double c2 = cornerdiagonaloffset(19, chosen->width, chosen->length) * 4;
  if (settings::gs.parmsline129 != 0) c1 = c2 = 0;
  // The table is in quarter-inches; a metric job measures in millimetres.
  if (!rules::imperiallengths()) {
    c1 /= 4 * 0.03937;
    c2 /= 4 * 0.03937;
  }
  sizecorr = c1;
  ratiocorr = c2;
  return true;
}

bool diagonalcorrectedlength(std::int16_t size, std::int32_t side1, std::int32_t side2,
                             std::int32_t& length) {
  double shorter = side1, longer = side2;
  // Sorting makes the result independent of the order of the sides. If both are zero the ratio
  // cannot be formed and length is left alone.
  if (shorter > longer) std::swap(shorter, longer);
  const double hs = shorter / 2, hl = longer / 2;
  const double d = std::sqrt(hs * hs + hl * hl);
  double c1 = 0, c2 = 0;
  if (!sideratiocorrection(size, hs, hl, c1, c2)) return false;
  // The added 0.5 makes the rounding go up for a fractional total: 20.2 becomes 20.7 and is stored
  // as 21.
  return rules::nearest32(d + c1 + c2 + 0.5, length);
}

// --- arcs ---

void chordrise(double length, double radius, double& chord, double& rise) {
  // Half the arc's angle is length / 2 / radius, so radius must not be zero. The root below yields
  // the rise on the short side of the chord, never more than the radius.
  chord = 2 * radius * std::sin(length * 0.5 / radius);
  rise = radius - std::sqrt(radius * radius - chord * chord / 4);
}

// Needs a rise between 0 and the radius, otherwise length and chord come back as 0. Radius 10 and
// rise 2 give chord 12, angle 4 * atan(2 / 6) = 1.287 and length 12.87.
void arcfromradiusrise(double& length, double radius, double& chord, double rise) {
  length = 0;
  chord = 0;
  if (radius > rise && rise > 0) {
    chord = 2 * std::sqrt(radius * radius - (radius - rise) * (radius - rise));
    const double angle = 4 * std::atan(rise / (chord * 0.5));
    length = angle * radius;
  }
}

// A chord longer than the diameter leaves length and rise at 0. The chord must not be 0, since the
// angle divides by it.
void arcfromradiuschord(double& length, double radius, double chord, double& rise) {
  length = 0;
  rise = 0;
  if (!(chord * 0.5 > radius)) {
    rise = radius - std::sqrt(radius * radius - chord * chord / 4);
    const double angle = 4 * std::atan(rise / (chord * 0.5));
    length = angle * radius;
  }
}

// Chord / 2 over the tangent of the half angle is the distance from centre to chord; the rise
// completes the radius. Chord 12 and rise 2 give 6 / 0.75 + 2 = 10.
void arcfromchordrise(double& length, double& radius, double chord, double rise) {
  const double angle = 4 * std::atan(rise / (chord * 0.5));
  radius = (chord / 2) / std::tan(angle * 0.5) + rise;
  length = angle * radius;
}

// Scores a trial angle from both directions: the rise that the length would give, and the length
// that the rise would give, each against its known value. 32000 marks a rejected angle, though
// radius has been written by then.
void lengthriseerror(double& error, double angle, double length, double rise,
                     double& radius) {
  error = 32000;
  radius = length / angle;
  if (radius > 32000) return;
  double c = 0, r = 0, l = 0, c2 = 0;
  chordrise(length, radius, c, r);
  arcfromradiusrise(l, radius, c2, rise);
  error = std::fabs(rise - r) + std::fabs(length - l);
}

void lengthchorderror(double& error, double angle, double length, double chord,
                      double& radius) {
  error = 32000;
  if (!(angle > 0)) return;
  radius = length / angle;
  if (radius > 32000) return;
  error = std::fabs(chord - 2 * radius * std::sin(angle / 2));
}

// Tries angles from 1/16 to 179 degrees and keeps the one with the smallest error. The comparison
// is strict, so a rejected trial scoring 32000 is not taken and a tie keeps the smaller angle.
// With no trial accepted, angle and radius stay as passed in.
void arcfromlengthrise(double& angle, double& radius, double length, double rise) {
  double best = 32000;
  for (int i = 1; i <= 2864; ++i) {
    const double a = (i / 16.0) * core::pi / 180;
    double rr = 0, e = 0;
    lengthriseerror(e, a, length, rise, rr);
    if (std::fabs(best) > std::fabs(e)) {
      angle = a;
      radius = rr;
      best = e;
    }
  }
  // A radius of 0 tells arcsolvevalues that no arc fits, and it then leaves the chord at 0.
  if (rise >= radius) radius = 0;
}

// The same search by chord, in steps of 1/8 degree up to 179 degrees.
void arcfromlengthchord(double& angle, double& radius, double length, double chord) {
  double best = 32000;
  for (int i = 1; i <= 1432; ++i) {
    const double a = (i / 8.0) * core::pi / 180;
    double rr = 0, e = 0;
    lengthchorderror(e, a, length, chord, rr);
    if (std::fabs(best) > std::fabs(e)) {
      angle = a;
      radius = rr;
      best = e;
    }
  }
}

namespace {

// Zero means missing. Two positive values determine the other two; with one, none or all four
// given the values stay as they are and the result is still true.
bool arcsolvevalues(double& length, double& radius, double& chord, double& rise) {
  const int given = (length != 0) + (radius != 0) + (chord != 0) + (rise != 0);
  // Three values overdetermine the arc, so one is dropped and derived again from the other two:
  // the rise if it was given, else the chord.
  if (given == 3) {
    if (rise != 0)
      rise = 0;
    else
      chord = 0;
  }
  auto only = [&](double a, double b, double c, double d) {
    return a > 0 && b > 0 && c == 0 && d == 0;
  };
  if (only(length, rise, radius, chord)) {
    if (length * core::pi * 0.5 <= rise) return true;
    double angle = 0;
    arcfromlengthrise(angle, radius, length, rise);
    if (radius > rise) chord = 2 * std::sqrt(radius * radius - (radius - rise) * (radius - rise));
  } else if (only(length, chord, radius, rise)) {
    double angle = 0;
    arcfromlengthchord(angle, radius, length, chord);
    // No radius up to 32000 fits: there is no angle to measure the rise by.
    const double t = std::tan(angle * 0.5);
    if (t == 0) return false;
    rise = radius - (chord * 0.5) / t;
  } else if (only(length, radius, chord, rise)) {
    chordrise(length, radius, chord, rise);
  } else if (only(radius, rise, length, chord)) {
    arcfromradiusrise(length, radius, chord, rise);
  } else if (only(radius, chord, length, rise)) {
    arcfromradiuschord(length, radius, chord, rise);
  } else if (only(chord, rise, length, radius)) {
    arcfromchordrise(length, radius, chord, rise);
  }
  return true;
}

}  // namespace

// Works on copies, so an unusable result leaves the caller's value in place. The usable ones are
// stored even when the answer is false.
bool arcsolve(double& length, double& radius, double& chord, double& rise) {
  double work[4] = {length, radius, chord, rise};
  bool ok = arcsolvevalues(work[0], work[1], work[2], work[3]);
  // A value that could not be formed (the root of a negative rounding error) is not handed out.
  double* out[4] = {&length, &radius, &chord, &rise};
  for (int k = 0; k < 4; ++k) {
    if (rules::usable(work[k]))
      *out[k] = work[k];
    else
      ok = false;
  }
  return ok;
}

// All or nothing, unlike arcsolve: the four results are rounded into locals first, so on false the
// caller's values are unchanged.
bool arcsolveint(std::int32_t& length, std::int32_t& radius, std::int32_t& chord,
                 std::int32_t& rise) {
  double l = length, r = radius, c = chord, h = rise;
  if (!arcsolve(l, r, c, h)) return false;
  std::int32_t nl = 0, nr = 0, nc = 0, nh = 0;
  if (!rules::nearest32(l, nl) || !rules::nearest32(r, nr) || !rules::nearest32(c, nc) ||
      !rules::nearest32(h, nh))
    return false;
  length = nl;
  radius = nr;
  chord = nc;
  rise = nh;
  return true;
}

// --- warnings ---

void showbendwarning(std::string& line1, std::string& line2) {
  core::playerrorsound();
  // The caller's own strings are changed, not copies of them.
  for (std::string* line : {&line1, &line2}) {
    *line = core::replaceall(*line, "<", " ");
    *line = core::replaceall(*line, ">", " ");
  }
  platform::msgbox(line1 + "\r" + line2, platform::okonly, "");
}

// --- spirals ---

double spiralturns(const dimarray& dims) {
  const std::int32_t a = dims[dimslot::A], c = dims[dimslot::C];
  double t = 0;
  // Adding 0.999 before the floor rounds a part turn up, then three turns are added: 100 over 30
  // gives 4 + 3 = 7. With imperial lengths the count is stored as 7 * 48 = 336.
  if (c > 0) t = std::floor(static_cast<double>(a) / c + 0.999) + 3;
  if (rules::imperiallengths()) t *= 48;
  return t;
}

bool spiralturnsoff(const dimarray& dims) {
  if (dims[dimslot::A] == 0) return false;
  const double t = spiralturns(dims);
  const double gap = std::fabs(dims[dimslot::D] - t);
  std::int32_t diff = 0;
  rules::nearest32(gap, diff);
  // Whole-number division drops part turns, so a gap of 191 counts as 3 and passes while 192
  // counts as 4 and does not.
  if (rules::imperiallengths()) diff /= 48;
  bool off = diff > 3;
  // Catches short spirals that the fixed limit lets through: 2 turns against 5 differ by only 3,
  // but 3 / 5 is above 0.4.
  if (t > 0 && dims[dimslot::D] > 0 && gap / t > 0.4) off = true;
  return off;
}

// --- arc-and-tangent types ---

void type13geometry(std::int32_t& bdim, std::int32_t& kdim, std::int32_t& rdim,
                    std::int32_t& cdim, std::int32_t& hdim, std::int32_t& odim,
                    const std::int32_t& ddim, double diameter) {
  double b = bdim, r = rdim, k = kdim, c = cdim, h = hdim;
  // A statement whose value cannot be formed is skipped; its target keeps what it had.
  auto set = [](double& target, double value) {
    if (rules::usable(value)) target = value;
  };

  // The offset of the leg's far end from an arc of more than a quarter circle.
  const double q = 0.25 * 2 * core::pi * r;
  // Applies to an arc between a quarter and a half circle. With R 100, C 200 and B 50 the angle
  // past the quarter is 24.6 degrees, and K becomes 9.1 + 20.8, stored as 30.
  if (k == 0 && b > 0 && r > 0 && c > 0 && c > q && c < 2 * q) {
    const double a = (c - q) / q * 90 * core::pi / 180;
    const double phi = core::pi / 2 - a;
    set(k, (r - r * std::cos(a)) + (b * std::sin(phi)) / std::tan(phi));
  }
  // The arc length whose end meets the offset, searched in quarter degrees.
  if (b > 0 && r > 0 && k > 0 && c == 0) {
    // Inverts the K formula above by trying 1 to 89 degrees past the quarter circle; the closest
    // angle wins, however large its error.
    double best = 32000, result = 0;
    for (int i = 4; i <= 356; ++i) {
      const double theta = (i / 4.0) * core::pi / 180;
      const double e = std::fabs((1 - std::cos(theta)) * r + b * std::sin(theta) - k);
      if (std::fabs(best) > e) {
        best = e;
        result = (core::pi / 2 + theta) * r;
      }
    }
    c = result;
  }
  // Leg and arc from the height: the leg is the tangent from its far end to the bar's centre
  // line circle.
  if ((b == 0 || c == 0) && h > 0 && r > 0 && k > 0) {
    // v and w are the legs from the circle's centre to the far end, and the tangent is the root of
    // len squared less rho squared. With R 100, diameter 20, K 40 and H 250 that is the root of
    // 26100 - 8100, or 134.2.
    const double rho = r - diameter / 2;
    const bool inside = !(k > r);
    const double v = inside ? r - k : k - r, w = h - r;
    double len = 0, t = 0, a1 = 0, a2 = 0;
    set(len, std::sqrt(v * v + w * w));
    if (len * len - rho * rho >= 0) set(t, std::sqrt(len * len - rho * rho));
    if (b == 0) b = t;
    if (inside ? w != 0 : v != 0) set(a1, inside ? std::atan(v / w) : std::atan(w / v));
    if (rho != 0) set(a2, std::atan(b / rho));
    if (c == 0) c = ((inside ? core::pi : 1.5 * core::pi) - a2 - a1) * rho;
  }
  // Tests the stored H rather than h, so a given height is never replaced.
  if (hdim == 0) {
    h = 0;
    if (r > 0 && c > 0 && b > k && k > 0) {
      const double theta = c / r;
      if (theta > core::pi / 2 && theta < core::pi)
        set(h, r * std::sin(theta - core::pi / 2) + r + std::sqrt(b * b - k * k));
    }
  }
  rules::nearest32(b, bdim);
  rules::nearest32(r, rdim);
  rules::nearest32(k, kdim);
  rules::nearest32(c, cdim);
  rules::nearest32(h, hdim);
  // Must follow the rounding, because O is summed from the stored R.
  if (odim == 0) rules::sum32(odim, {ddim, rdim});
}

bool floortolong(double x, std::int32_t& out) { return rules::floor32(x, out); }

void type32geometry(std::int32_t& c, std::int32_t& r, std::int32_t& k, std::int32_t& j,
                    std::int32_t& b, std::int32_t& o, std::int32_t& h) {
  // Any step that cannot be formed ends the computation; what it wrote before stays.
  std::int32_t run = 0;
  // With R 100, O 110 and B 50 the run is 60, the root is 80 and H becomes 20.
  if (rules::sum32(run, {o, -std::int64_t{b}}) && r > run && h == 0 && c == 0 && b > 0 &&
      o >= b) {
    double root = 0;
    if (!rules::rootof(static_cast<double>(r) * r - static_cast<double>(run) * run, root) ||
        !floortolong(r - root, h))
      return;
  }
  if (k == 0 && r > 0 && h > 0) {
    double root = 0;
    if (!rules::rootof(2.0 * r * h, root) || !floortolong(root, k)) return;
  }
  // Reduces the arc to two known values, which is what the solver needs. C pairs with R, K or J in
  // that order, R without C pairs with K or J, and fewer than two ends the work.
  if (c > 0) {
    if (r > 0) {
      k = 0;
      j = 0;
    } else if (k > 0) {
      r = 0;
      j = 0;
    } else if (j > 0) {
      k = 0;
      r = 0;
    } else {
      return;
    }
  } else if (r > 0) {
    if (k > 0)
      j = 0;
    else if (j > 0)
      k = 0;
    else
      return;
  } else if (!(k > 0 && j > 0)) {
    return;
  }
  if (!arcsolveint(c, r, k, j)) return;
  // R equal to J is a half circle, where the division below would be by zero. The solved arc
  // values are already stored by then.
  if (r == j) return;
  // Theta is half the arc's angle. With R 10, K 12 and J 2 its sine is 0.6, so H is 7.2 floored to
  // 7.
  const double theta = std::atan((0.5 * k) / (static_cast<double>(r) - j));
  if (!floortolong(k * std::sin(theta), h)) return;
  if (b > 0)
    floortolong(k * std::cos(theta) + b, o);
  else if (o > 0)
    floortolong(o - k * std::cos(theta), b);
}

}  // namespace bending

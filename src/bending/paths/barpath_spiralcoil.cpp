// Path rules of the spiral, coil and compound-arc types: the spirals SP and T99 (drawn in
// elevation as a zig-zag of turns, or handed to the drawing as spiral items), the two-arc bar 84
// and the coiled bar 9FX (arcs of radius R between legs, repeated J times).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "bending/paths/barpath.h"
#include "bending/paths/barpath_util.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "units/bendseqfields.h"

namespace bending {

namespace {

// The 3-digit text of a whole number of degrees; an angle beyond 16 bits is no angle and leaves
// the bend as it was.
void setangle(pathwork& work, std::size_t bend, double degrees) {
  std::int16_t v = 0;
  if (bend < work.angles.size() && core::tryint16(degrees, v)) work.angles[bend] = core::threedigitfield(v);
}

std::string decimal(double v) { return std::to_string(static_cast<std::int64_t>(v)); }

bool fits16(double v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// The angle in degrees of an arc of length s on radius q.
double arcangle(float s, float q) { return s / (2 * core::pi * q) * 360; }

// Spiral in elevation: D turns of pitch C around the width B, the first and last turn a half
// bend, the sloped legs E the hypotenuse of B and half the pitch.
bool spiralelevation(pathwork& work) {
  double turns = core::roundhalfeven(core::val(work.text("D")));
  if (settings::gs.isimperiallengths != 0) turns = core::roundhalfeven(turns / 100);
  if (turns <= 0) return false;
  // Fewer than three turns leave no bend between the two B legs.
  const double bends = 2 * turns - 5;
  if (bends < 1 || bends > std::numeric_limits<std::int16_t>::max()) return false;
  const float a = len(work, "A"), b = len(work, "B"), c = len(work, "C"), e = len(work, "D");
  if (a <= 0 || b == 0 || c <= 0 || e <= 0) return false;
  const auto n = static_cast<std::size_t>(bends);
  work.setbendcount(static_cast<std::int16_t>(n));
  const double t = std::atan(c * 0.5 / b);
  // The factor is the quotient held in single precision (degreesperradian), not the quotient of
  // two single-precision numbers: the two differ in the last place, and a floor of the steep
  // pitches of a narrow spiral falls on the other side of a whole degree with the latter.
  const double phi = static_cast<double>(core::degreesperradian) * t;
  setangle(work, 1, std::floor(180 - phi));
  for (std::size_t i = 2; i < n; ++i) setangle(work, i, std::floor(180 - 2 * phi));
  work.angles[n] = work.angles[1];
  for (std::size_t i = 1; i <= n; ++i) work.directions[i] = i % 2 == 0 ? "1" : "2";
  const double leg = std::floor(static_cast<float>(b / std::cos(t)));
  if (fits16(leg)) quarterstocode("E", static_cast<std::int16_t>(leg), work.fields);
  work.letters = "B" + std::string(n - 1, 'E') + "B";
  assemblesegmentpath(work);
  work.settext("E", "");
  return true;
}

// Spiral items for the drawing's own spiral: radius, a full first turn, two flat turns, the
// pitched turns and one closing flat turn.
void spiralitems(pathwork& work) {
  const auto code = [&](const char* letter) { return static_cast<float>(core::val(work.code(letter))); };
  const float b = code("B");
  const float c = code("C");
  const double turns = std::floor(code("D") / 305.0 + 1);
  work.path = "r" + decimal(std::floor(b * 0.5)) + "@w360@n2@g50@n" + decimal(turns - 3) + "@g" +
              decimal(c) + "@n1@g50@";
}

bool spiralstep(pathwork& work) {
  if (settings::gs.cadproductmode != 0 || work.flag != 0) return spiralelevation(work);
  spiralitems(work);
  return true;
}

// Two arcs of lengths A (radius R) and C (radius J) joined by the leg B; the F legs between
// are of no length.
bool twoarcstep(pathwork& work) {
  work.masked = "RJ";
  quarterstocode("F", 0, work.fields);
  const float r = len(work, "R"), b = len(work, "B"), j = len(work, "J"), c = len(work, "C");
  if (!(r > 0 && b > 0 && j > 0 && c > 0)) return false;
  setangle(work, 1, std::floor(arcangle(len(work, "A"), r) + 0.5));
  setangle(work, 2, core::roundhalfeven(core::val(work.angles[1])));
  setangle(work, 3, std::floor(arcangle(c, j) + 0.5));
  setangle(work, 5, std::floor(arcangle(c, j) + 0.5));
  setangle(work, 4, core::roundhalfeven(45 - core::val(work.angles[5])));
  return true;
}

// A coil: J arcs of length C on radius R, each between two B legs, joined by the straight D.
bool coilstep(pathwork& work) {
  work.masked = "RG";
  const float r = len(work, "R");
  heldlengths held(work);
  if (fits16(r)) held.putcoded("R", static_cast<std::int16_t>(r));
  // G is the second arc, drawn with R's code.
  work.settext("G", work.text("R"));
  const double w = r != 0 ? core::roundhalfeven(len(work, "C") * 360 / (r * 2 * core::pi)) : 0;
  const double h = core::roundhalfeven((180 - w) * 0.5);
  for (std::size_t i : {2, 4, 7, 9}) setangle(work, i, h);
  for (std::size_t i : {3, 8}) setangle(work, i, w);
  assemblesegmentpath(work);

  double arcs = core::roundhalfeven(len(work, "J"));
  if (settings::gs.isimperiallengths != 0) arcs = core::roundhalfeven(arcs / 48);
  // The arc with its legs and the following D is repeated; that needs every item of the bar.
  const std::string& p = work.path;
  if (arcs >= 3 && arcs <= 10 && p.size() == 11 * 11 + 5) {
    const std::string body = p.substr(11, 55);
    std::string coil = p.substr(0, 11);
    for (int k = 1; k < static_cast<int>(arcs); ++k) coil += body;
    coil += body.substr(0, 44) + p.substr(p.size() - 16);
    work.path = coil;
  }
  // G only stood for the second arc: cleared, not put back.
  work.settext("G", "");
  return true;
}

}  // namespace

void addspiralcoilpathrules(pathregistry& registry) {
  registry.add("SP T99", {"", "", {}, spiralstep, pathfinish::none});
  registry.add("84", {"RFBFJF", "12222", {}, twoarcstep, pathfinish::segments});
  registry.add("9FX", {"ABRFBDBGFBE", "2111221112",
                       {"090", "", "", "", "090", "090", "", "", "", "090"}, coilstep,
                       pathfinish::none});
}

}  // namespace bending

#include <cmath>
#include <numbers>

#include "cad/drawing/cadpick.h"
#include "cad/selections/selections.h"
#include "cad/selections/selectionsupport.h"
#include "cad/structures/picking/picking.h"
#include "detailing/editing/codeqty.h"

namespace cad {

namespace {

using platform::cad::entitykind;

// The area between an arc segment of a polyline and its chord, signed as the bulge is: a
// positive bulge turns counter-clockwise, out of the right side of the chord.
double bulgesegment(const platform::cad::point& a, const platform::cad::point& b, double bulge) {
  if (bulge == 0) return 0;
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (chord == 0) return 0;
  const double theta = 4 * std::atan(std::fabs(bulge));
  const double r = chord / (2 * std::sin(theta / 2));
  const double segment = r * r / 2 * (theta - std::sin(theta));
  return bulge > 0 ? segment : -segment;
}

}  // namespace

double entityarea(const entity& e) {
  switch (e.kind) {
    case entitykind::circle: return std::numbers::pi * e.radius * e.radius;
    case entitykind::ellipse: {
      const double major = std::hypot(e.majoraxis.x, e.majoraxis.y);
      return std::numbers::pi * major * major * std::fabs(e.ratio);
    }
    case entitykind::lwpolyline:
    case entitykind::polyline: {
      const auto& p = e.points;
      if (p.size() < 2) return 0;
      // Counter-clockwise outlines count positive; the arcs add or take their segments.
      double twice = 0, arcs = 0;
      for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
        if (i < e.bulges.size()) arcs += bulgesegment(a, b, e.bulges[i]);
      }
      return std::fabs(twice / 2 + arcs);
    }
    default: return 0;
  }
}

void qtycalcpickarea(std::int32_t& picklength, std::int32_t& pickwidth, flag& tfsuccess) {
  tfsuccess = core::flagfalse;
  picklength = pickwidth = 0;
  entity* picked = nullptr;
  double x = 0, y = 0;
  detailingscreenhidden(true);
  cadpickentity(picked, x, y, tfsuccess, "");
  detailingscreenhidden(false);
  if (!tfsuccess || !picked) return;
  std::int32_t side = 0;
  if (detailing::netareapicked(asstageentity(*picked), "Polyline was Picked", side)) {
    picklength = side;
    pickwidth = side;
  }
}

}  // namespace cad

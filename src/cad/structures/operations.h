#pragma once
// What the structure functions ask of the drawing beyond the primitives: an entity's length and
// the points where two entities cross.
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

// A circle's circumference, an arc's length, a line's or polyline's length along its segments
// and arcs (a closed polyline with its closing side); 0 for anything else. Drawing units.
double entitylength(const entity& e);

// The points where the two entities cross (lines, arcs, circles, lightweight and 2-D
// polylines with their arc segments). With extend, the first entity's straight segments count
// as endless lines (a run of bars meeting an outline it does not reach). Each point once, in
// the order found along the first entity's segments.
std::vector<platform::cad::point> intersectwith(const entity& a, const entity& b, bool extend);

}  // namespace cad

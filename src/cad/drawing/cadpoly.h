#pragma once
// The polyline, circle and ellipse primitives: bars, hooks, hoops, outlines and marker circles.
// Vertex and bulge arrays are 1-based (element 0 unused): vertex i is element i, bulge i the
// bulge of the segment from vertex i to vertex i + 1. Angles are degrees, counter-clockwise.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

using vertexarray = std::vector<platform::cad::point>;  // 1..n; plane arrays leave z at 0
using bulgearray = std::vector<double>;                 // 1..upper bound

// The handle of the lightweight polyline cadaddlwpoly made last (the column drawing scales it).
inline std::string cadlastlwpolyline;

// A lightweight polyline through points 1..n, closed when asked and n is above 2, turned by
// angle1 about its first vertex and then by angle2 about (x0, y0); linked when lineno >= 1.
void cadaddlwpoly(flag textflag, double angle1, double x0, double y0, std::int32_t lineno, const vertexarray& points,
                  double angle2, entity*& e, double width, std::int16_t colour, flag closed);
void cadaddpolylinepts(flag textflag, double angle1, double x0, double y0, std::int32_t lineno,
                       const vertexarray& points, double angle2, entity*& e, double width, std::int16_t colour);
void cadaddoutline(std::int32_t lineno, const vertexarray& points, double angle, entity*& e, double width,
                   std::int16_t colour);
// A 3-D polyline when a vertex has a z other than 0, else a 2-D one with its bulges and width.
void cadaddpolyline3d(double angle1, double x0, double y0, double z0, std::int32_t lineno, const vertexarray& points,
                      const bulgearray& bulges, double angle2, entity*& e, double width, std::int16_t colour,
                      flag closed, flag textflag);
void cadaddpolyline3dwrap(std::int32_t lineno, const vertexarray& points, const bulgearray& bulges, double angle,
                          entity*& e, double width, std::int16_t colour, flag closed, flag textflag);
// The half circle over the chord, turning clockwise (bulge -1), coloured and layered as rebar.
void cadaddhalfcircle(std::int32_t lineno, double x1, double y1, double x2, double y2, double width,
                      std::int16_t colour, entity*& e);
void cadaddhalfcirclewrap(std::int32_t lineno, double x1, double y1, double x2, double y2, double width,
                          std::int16_t colour);
void cadaddcircle(double cx, double cy, const double& radius, entity*& e);
// A circle on the layer of the kind, linked with lineno ("  SA" appended with skipmark).
void cadaddcirclelayer(std::int32_t lineno, double cx, double cy, const double& radius, entity*& e,
                       std::int16_t colour, flag textflag, flag skipmark, std::int32_t kind);
// An ellipse of semi-axes semimajor along x and 0.33 of it along y, layered and linked.
void cadaddellipse(std::int32_t lineno, double cx, double cy, const double& semimajor, entity*& e, std::int16_t colour,
                   flag textflag, std::int32_t kind);
// One lightweight polyline of a straight bar and its hooks (two-vertex pieces; start and end
// piece may be nullptr); result is left as it was when a piece has not two vertices.
void cadjoinbarpolyline(entity* startpiece, entity* bar, entity* endpiece, entity*& result);

}  // namespace cad

#pragma once
// The structure marker (a linked circle holding a short label or a stroke mark) and the dashed
// line of the structure drawings, and the straight run of bar pieces the strokes are drawn as.
#include <cstdint>
#include <string>

#include "cad/drawing/cadentities.h"

namespace cad {

// Marker modes: 0 normal, -99999 normal and scaled with the structure (CAD preference line
// 49), anything else large. Strokes: 0 both, 1 vertical, 2 horizontal, others none.
constexpr double markerscaled = -99999;

void cadstructurelabelcircle(double mode, const std::string& text, double strokes, std::int32_t lineno, double x,
                             double y, double size, double labelstyle, double labelfactor, flag keepposition,
                             flag textflag, double cx, double cy, double angle);
void cadstructurelabel(double mode, const std::string& text, double strokes, std::int32_t lineno, double x, double y,
                       double size, double labelstyle, double labelfactor, flag keepposition, flag textflag);
// Odd pieces of the line cut into count - 1 equal pieces, on the concrete-outline layer.
void caddrawdashedline(double x1, double y1, double x2, double y2, flag& okflag, std::int32_t colour,
                       std::int32_t lineno, std::int32_t textflag, std::int32_t count);

// A run of piecesminusone + 1 straight pieces from (x1, y1) towards (x2, y2): piece i starts
// (i - 1) x (piecelength - lap) along, is piecelength long (the last one lastlength), pieces of
// length 0 are left out and every second drawn piece lies 1.5 x width to the side. Each piece
// is a two-vertex polyline turned by angle1 about its first point and by angle2 about (x0, y0),
// coloured and layered as rebar. Mark labels (labelflag) are the structure generators' and
// are not drawn here.
void caddrawbarrun(std::int32_t labelarg1, std::int32_t labelarg2, flag labelflag, double angle1, double x0, double y0,
                   double angle2, std::int32_t lineno, double labelfactor, double x1, double y1, double x2, double y2,
                   double unused1, double piecelength, double lap, double piecesminusone, double lastlength,
                   double labelstyle, double width, std::int32_t unused2, std::int32_t& labelref, flag nodraw,
                   flag textflag);

}  // namespace cad

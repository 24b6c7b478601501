#pragma once
// The concrete outline of a function line's structure, drawn at its reference point before its
// bars: the entity drawn comes back as the structure's entity.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "store/records.h"

namespace cad {

// Draws the outline of the line's structure with its reference point at (x, y) (drawing units)
// and the structure angle in degrees; lengthalongx: input 1 runs along x. A code no outline
// knows (compared as typed, trimmed) draws nothing and leaves outline as it was.
void cadstructureoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                         std::int16_t lengthalongx);

// The same for a code looked up where its line entered: the outline is its table slot's.
void drawstructureoutline(std::int16_t slot, double x, double y, double angle, const store::barline& line,
                          entity*& outline, std::int16_t lengthalongx);

// The outline of a code's table slot; empty for slot 0, a slot outside the table and a code
// whose outline the user draws.
using outlinebranch = std::function<void(double x, double y, double angle, const store::barline& line,
                                         entity*& outline, std::int16_t lengthalongx)>;
const outlinebranch& outlinebranchof(std::int16_t slot);

// The continuous footing (section with its wall, slab edge and keyway; the plan with CAD
// preference line 114) and the footing pad (section and plan).
void continuousfootingoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                              std::int16_t lengthalongx);
// The wall panel in elevation with its identifier, mat-bar label and openings.
void paneloutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                  std::int16_t lengthalongx);
// "Panel above: mat bars ..." of the panel's mat sizes and spacings; empty without them.
std::string panelmatbarlabel(const store::barline& line);
// The grade beam in elevation with its supports, its cross-section and plan; the drilled pier
// in elevation with its cap and its plan circles.
void beamoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                 std::int16_t lengthalongx);
void pieroutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                 std::int16_t lengthalongx);
// The column of one storey in elevation, its sections and an encased steel shape.
void columnoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                   std::int16_t lengthalongx);
// A steel W shape's depth, flange width, flange and web thickness (inches, or millimetres in
// metric lengths); all 0 for a designation not in the table.
// The table's designations in its order.
std::vector<std::string> wshapedesignations();
void wshapedimensions(const std::string& designation, std::int16_t imperial, double& d, double& bf, double& tf,
                      double& tw);
// A PANL line's inputs from a drawn panel: the closed outline (with a peak) and the closed
// rectangles and at most one circle inside it as openings 1 to 6 (the circle is opening 4).
// Anything else is refused with "PANL: Invalid Polyline or Openings was picked" and the line is
// left as it was.
bool cadpanelinit(store::barline& line, const entity& outline);
void footingpadoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                       std::int16_t lengthalongx);

}  // namespace cad

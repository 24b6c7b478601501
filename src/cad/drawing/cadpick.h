#pragma once
// Asking the user for a point or an entity in the drawing, with a prompt on the command line
// and thanks afterwards, and picked distances turned into stored lengths.
#include <cstdint>
#include <string>

#include "cad/drawing/cadentities.h"

namespace cad {

// ok is set only on success; x and y take the pick point (on IntelliCAD they are also the
// starting pick point). A blank prompt asks "Pick a Drawing Entity: ".
void cadpickentity(entity*& e, double& x, double& y, flag& ok, const std::string& prompt);
// ok True on success, False on failure or cancel; a base point other than (0, 0) draws a
// rubber-band line from it. BLIPMODE is 1 during the pick and put back after it.
void cadpickpointfull(double& x, double& y, flag& ok, const std::string& prompt, double basex, double basey);
void cadpickpoint(double& x, double& y, flag& ok, const std::string& prompt);
// A drawing distance as a stored length: quarter-inches (whole inches with wholeinches and
// setup line 15) or millimetres (down to a multiple of 5 with roundfives).
std::int32_t inchestostoredlength(double value, flag wholeinches, flag roundfives);
std::int32_t inchestostoredlength2(double value);

// How many times an AutoCAD point request that reports a failed input is put again before the
// pick counts as failed.
constexpr int cadpickretries = 100;

}  // namespace cad

#pragma once
// Lengths and structures taken from the drawing: the length entry every grid uses (with "--"
// for the length calculator after an optional length picked in the drawing), span and spacing
// ("SS", "SSP"), the structure pick of a function line and a length measured on the drawing.
// The pick state (the typed pick suffix, the picked entity, point and rotation) is the line
// editing engine's (detailing::cq), which stores it in the line's callout afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "core/basic.h"
#include "detailing/editing/codeqty.h"
#include "functions/engine/functioncodes.h"
#include "store/records.h"

namespace cad {

using core::flag;

// --- span and spacing ---
// "SS" or "SSP" (any case) typed in a count cell: the span and spacing asked in one answer (with
// "SSP" the span measured between two picked points first), the bar count returned as the
// cell's text (empty when no count came out); any other cell text comes back unchanged. With a
// final "N" the spacing text for the line's note comes back in notetext.
std::string spanspacing(std::string& cellvalue, std::string& notetext, const std::string& sizetext);

// --- structure picks ---
// The pick a function line's structure needs: a point (with the rotation asked for the codes
// that take one) or an entity, by the line's code and the pick suffix. The picked point is a
// value; nothing is added to the drawing. The size text loses its suffix in the line's size
// field unless the code is COLM, DRPR, BEAM or PANL.
void cadpickstructure(std::vector<store::barline>& lines, std::int32_t lineindex, std::string& sizetext,
                      flag askagain, flag pickentity, const std::string& prompt);
// The same for a line whose code was looked up where it entered: the prompts and the size rule
// are the slot's row.
void pickstructure(const functions::codedline& at, std::string& sizetext, flag askagain, flag pickentity,
                   const std::string& prompt);
// A length measured in the drawing: a picked line, arc, polyline or circle, or (declining the
// entity pick) the distance between two picked points. ok when a length came out.
void cadpicktwopoints(std::int32_t& pickedlength, flag& ok);
// The length of the picked entity in drawing units (a circle's circumference, an arc's length,
// a polyline's length along its segments and arcs); 0 for anything else.
double cadpickedlength();

// What a point pick leaves as the picked entity: a value with the point, no entity's handle.
inline constexpr const char* pickedpointhandle = "*POINT*";

// The line editing engine's view of a drawing entity (handle, kind, box, centre, first vertices).
detailing::cadentity asstageentity(const entity& e);

// The codes whose structures take no rotation.
bool isnorotationcode(const std::string& code);

}  // namespace cad

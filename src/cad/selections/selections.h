#pragma once
// The detailing screen's work on what the user points at in the drawing: the bar lines behind a
// selection of callout entities (listed, shown with their weights, or given an F or REL
// column), the callout's entities gathered into the working set "SX" and zoomed to, the side of
// a picked rectangle, and the net area of a picked closed outline for the quantity calculator
// and the MESH line.
//
// A selected entity belongs to a callout through the release's link records (its handle and
// call number) or as the callout's first entity (the callout record's handle1). The lines of a
// callout are the bar lines carrying its call number, in array order; call numbers are taken in
// ascending order.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

// --- the lines behind a selection ---
// The call numbers the selected entities (1-based, element 0 unused) belong to, as flags
// (1-based, grown to the highest call number met; 1 marks one), and their bar line positions
// appended to lines (whose element 0 is the placeholder 0), call number by call number.
void selectionlines(const std::vector<entity*>& selected, std::vector<std::int32_t>& callflags,
                    std::vector<std::int32_t>& lines);
// A weight in pounds in both units: "2,000 lbs = 1.0 tons" and "907 kg = 0.9 metric tons", the
// job's unit first, the other in parentheses after two line feeds.
std::string weighttext(double pounds);
// The user selects callouts on the drawing; positions (given as one element) comes back with the
// positions of their bar lines, {0} when none was found, unchanged when nothing was selected.
void zonscreenselectcalloutbarlines(std::vector<std::int32_t>& positions);

// --- callouts in the view ---
// The working set "SX" of the active drawing emptied and filled with the linked entities of
// the call number (0: of every call number), texts only when textonly is set. nullptr without
// a drawing.
std::vector<std::string>* getselectionset(flag textonly, std::int32_t thiscall);
// The view zoomed onto the callout's entities (with a margin), held waitsec seconds, the
// detailing screen hidden meanwhile. CAD preference line 27 switches both zooms off.
void zoomcallout(std::int32_t thiscall, float waitsec);
// The same for the area from the upper-left (pt1) to the lower-right (pt2) corner.
void zoomcalloutbypts(double pt1x, double pt1y, double pt2x, double pt2y, float waitsec);
// The zoom window around a box: each side moved out by its share of the extent (a wide, low box
// gets more).
void zoommargin(double& left, double& bottom, double& right, double& top);
// Of a lightweight polyline of 4 vertices: the side (1..4, side k from vertex k to k + 1, side
// 4 back to vertex 1) nearest the pick point, the lengths of sides 1 and 2 and of the nearest
// side, and whether the nearest side runs at 0 up to just under 90 degrees. Any other entity
// leaves every output as it was.
void rectanglepickedindex(std::int32_t& pickedindex, const entity* xobjpicked, double xobjpickedptx,
                          double xobjpickedpty, double& lengthiz1, double& lengthiz2, double& lenlength,
                          flag& lensideis0to89degrees);

// --- the misc menu's drawing commands ---
// The F column (or the REL column in release-number mode) of the lines behind a selection set
// to the typed characters.
void zsetfcolfromcadscreen();
// The F values, call numbers and line numbers behind a selection, with counts and weights; the
// first line listed is left in detailing::ag.dwgselectionfirstline.
void Dwgselshowcallnoslinenosfnos();

// --- areas ---
// The area a CAD application reports for the entity (drawing units squared): closed shapes and
// polylines (with their arcs, closed back to the first vertex), circles and ellipses; 0 for
// everything else.
double entityarea(const entity& e);
// The quantity calculator's pick: the net area of a picked closed outline as the side of a
// square, as the length the user was shown; tfsuccess when an entity was picked.
void qtycalcpickarea(std::int32_t& picklength, std::int32_t& pickwidth, flag& tfsuccess);

// Fills the detailing screen's seams of these commands (misc menu, function grid, line editing
// and the Code and Qty stages).
void installselections();

}  // namespace cad

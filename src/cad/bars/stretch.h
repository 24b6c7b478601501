#pragma once
// The bar stretch edit: a bar drawn to scale in section view (a drawn bar callout) lengthened or
// shortened by two picks. The command that offers it finds the bar line of the picked polyline,
// refuses bars drawn in plan view or 3-D, calls barstretchedit, and on success recomputes the
// line's lengths and redraws its callout.
#include <cstdint>
#include <string>

#include "cad/drawing/cadentities.h"
#include "store/records.h"

namespace cad {

// The segment of the polyline nearest to the point (1 from the first vertex to the second) and
// its length; both left as they were when none lies nearer than 999999 drawing units. Ties go
// to the lower segment.
void cadnearestpolysegment(std::int32_t& segment, const entity* e, double pickx, double picky, double& length);

// Turns the distance from the base point to the second point into a change of the picked leg's
// dimension (a bent bar; the leg nearest the pick point) or of the tag length (a straight bar).
// A second point left of (or straight below) the base point asks "Decrease length?". On success
// ok is set and message is ""; otherwise the line is unchanged and message says why.
void barstretchedit(double& pickx, double& picky, const entity* e, store::barline& line, double basex,
                    double& basey, double& secondx, double& secondy, core::flag& ok, std::string& message);

// A bar drawn as a plain drawing (the grid's right click): its polyline and label are linked to
// the line's call number as entities of the line, not as a callout (link flag 0), so that the
// stretch and the selections find the line while a callout's text erase or redo leaves them.
// The line gets a call number when it has none. e receives the polyline.
void drawplainbar(const std::string& path, store::barline& line, double x1, double y1, double x2, double y2,
                  bool askview, entity*& e);

// Where and at what alignment angle (degrees) a plain drawing of the line was drawn, read back
// from its polyline e: the line's bar walked in section view from e's first vertex must lie on
// e's vertices. False for a bar drawn in plan view or 3-D, or one no longer the line's shape.
bool plainbarplacement(const entity* e, store::barline& line, double& x1, double& y1, double& angle);

// A point (x2, y2) that the drawing reads back as the alignment angle from (x1, y1)
// (lineangledegrees), so that a bar drawn again towards it turns as it did.
void alignmentpoint(double x1, double y1, double angle, double& x2, double& y2);

inline const char* const stretchzeromessage = "The Length increase/decrease you just specified is zero!";
inline const char* const stretchdimensionmessage =
    "The Length decrease you just specified is longer than the original bar dimension!";
inline const char* const stretchlengthmessage =
    "The Length decrease you just specified is longer than the original bar length!";
inline const char* const stretchbendmessage = "The segment you picked is a bend, not a straight leg of the bar.";

}  // namespace cad

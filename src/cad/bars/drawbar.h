#pragma once
// A bar line's bar drawn to scale in the drawing: a polyline through its legs with its bends,
// hooks and arcs, in section view, in plan view (the first hook shown as "+" or as "-") or in
// 3-D, turned to the direction from the insertion point to the alignment point, with its label.
// Drawn as the line's callout it is remembered under the line's call number (alignment angle,
// insertion point and view), its label is linked and recorded in the callout table as a drawn
// bar (format 11), and the line is marked as having its callout on the drawing.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpoly.h"
#include "store/records.h"

namespace cad {

// View codes.
constexpr std::int16_t viewsection = 0, viewplanplus = 1, viewplanminus = 2, view3d = 3;

// What a caller asks of the drawing (the five callers differ only in these).
struct drawbaroptions {
  flag callout = 0;     // the drawn bar is the line's callout
  flag reuse = 0;       // with callout: the view from the call's record, the angle below
  double angle = 0;     // alignment angle in degrees, used with reuse
  flag nolabel = 0;     // write no label
  flag link = 0;        // link to the line's call number also without callout
  flag returnpath = 0;  // prepare the path, return it in pathout, draw nothing
  bool askview = false;  // the user may be asked for the view
  // The line's kept bar drawn again (a text callout took the line's number): it looks as the
  // callout does (its label in the callout's form), its view comes from the call's record and
  // its angle from angle above, everything is linked to the line's call number without the
  // text flag, and nothing is recorded in the record or the line.
  flag kept = 0;
  // A spiral wound in zones of different pitches (no one pitch in its C): the height of each
  // of its pitched turns, in stored lengths, in any order.
  const std::vector<double>* spiralturns = nullptr;
};

// path is the line's drawing path (barlinebenddims). e receives the drawn polyline (or the
// swept bar in 3-D); pathout the prepared path with returnpath.
void caddrawbentbar(std::string path, store::barline& line, double x1, double y1, double x2, double y2,
                    flag callout, flag reuse, double angle, flag nolabel, entity*& e, flag link, flag returnpath,
                    std::string& pathout, bool askview);
void caddrawbentbar(const std::string& path, store::barline& line, double x1, double y1, double x2, double y2,
                    const drawbaroptions& options, entity*& e, std::string& pathout);

// --- the pieces, each with its own tests ---

// The bar's diameter in drawing units (inches with imperial lengths, else millimetres).
double drawbardiameter(const store::barline& line);

// The points and bulges of a path walked from (x1, y1) in direction startdeg (degrees): n + 1
// points for n tokens, 1-based. planoffset moves every point but the last along x. The arc rule
// of type "84" reads the line's own type (linetype).
void walkbarpath(const std::string& path, double x1, double y1, double startdeg, double planoffset,
                 const std::string& linetype, vertexarray& points, bulgearray& bulges);
// The points of a point path ("x120@y0@z-45@..."): the first at (x1, y1, 0), each next one the
// one before plus the next three items.
void walkpointpath(const std::string& path, double x1, double y1, vertexarray& points);
// The zigzag a spiral bar (types "T99", "SP") is drawn as; false (with the error sound) when
// its dimensions cannot give one.
bool spiralzigzag(const store::barline& line, double x1, double y1, double bardiameter, vertexarray& points);
// The zigzag of a spiral wound in zones: a flat turn at each end and between them a crossing to
// the far side and back for each pitch, each at its own turns' spacing (turns in stored lengths,
// the lowest drawn at x1). False (with the error sound) without a diameter or two turns.
bool zonedspiralzigzag(const store::barline& line, std::vector<double> turns, double x1, double y1,
                       vertexarray& points);

// The plan view (views 1 and 2): the plan path of the bar, the plan offset and the two hook
// markers (drawn here unless drawmarkers is off). planlength and the end senses come from
// bending::enddirections. The markers of a drawn callout (calloutpart) are linked as part of
// it like the bar itself, so that redoing the callout erases them with the bar instead of
// leaving them at the old bar's ends.
struct planview {
  std::string path;
  double offset = 0;
  std::int32_t m1 = 0, m2 = 0;  // 0 cross, 1 single stroke
};
planview planviewpath(std::int16_t view, const std::string& bendtype, const store::barline& line,
                      std::int32_t planlength, std::int32_t q, std::int32_t r, const std::string& path,
                      double x1, double y1, double angle, std::int32_t linkno, bool drawmarkers = true,
                      flag calloutpart = 0);

// The label text of the line (asthecallout: drawn as the line's callout).
std::string drawnbarlabel(const store::barline& line, bool asthecallout);
// Writes the label beside the drawn bar (points before the alignment angle) and, as the
// callout, records it. placetype is the type the placement reads ("" for a plan view of an
// ordinary type).
// kept: the label of a kept bar (the callout's form, linked to callno without the text flag).
void drawbarlabel(store::barline& line, const std::string& placetype, const vertexarray& points, double x1,
                  double y1, double angle, bool asthecallout, std::int32_t callno, bool kept = false);

// The bar drawn in 3-D: the polyline e replaced by a swept solid of the bar's radius along its
// path. ok is set when the solid was made; e then refers to it.
void caddrawbars3d(entity*& e, store::barline& line, double x, double y, double angle, flag& ok);
// The 31 closed bend types, whose closing leg is lifted over the others in 3-D.
bool isclosedbendtype(const std::string& bendtype);

}  // namespace cad

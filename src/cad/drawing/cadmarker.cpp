/*
 * Draws structure markers, straight bar runs and dashed lines from simple entities. A marker is a
 * circle holding either a text or strokes, and the strokes are one-piece runs made by
 * caddrawbarrun. Scaling and turning happen after an entity is added and find it by handle, so a
 * marker in markerscaled mode needs the shared scale base point set first.
 */
#include "cad/drawing/cadmarker.h"

#include <cmath>

#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "core/text.h"

namespace cad {

void caddrawbarrun(std::int32_t, std::int32_t, flag, double angle1, double x0, double y0, double angle2,
                   std::int32_t lineno, double, double x1, double y1, double x2, double y2, double,
                   double piecelength, double lap, double piecesminusone, double lastlength, double, double width,
                   std::int32_t, std::int32_t&, flag nodraw, flag textflag) {
  if (nodraw) return;
  const double pieces = std::floor(piecesminusone) + 1;
  // Written as a negated comparison so that a count that is not a number is refused too.
  if (!(pieces >= 1) || pieces > 100000) return;  // a run without pieces, or one beyond reason
  int drawn = 0;
  for (int i = 1; i <= static_cast<int>(pieces); ++i) {
    const double length = i == static_cast<int>(pieces) ? lastlength : piecelength;
    if (length == 0) continue;
    // With piecelength 9, lap 1 and piecesminusone 2.7 there are three pieces, starting at 0, 8
    // and 16. The point (x2, y2) gives only the direction, so a run may end short of it or pass
    // it.
    const double along = (i - 1) * (piecelength - lap);
    double sx = x1, sy = y1, ex = 0, ey = 0;
    if (along != 0) pointalongline(x1, y1, x2, y2, sx, sy, along);
    pointalongline(x1, y1, x2, y2, ex, ey, along + length);
    ++drawn;
    // Counts drawn pieces, not i, so a skipped zero-length piece does not upset the alternation.
    if (drawn % 2 == 0) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      offsetsegment(sx, sy, ex, ey, ax, ay, bx, by, 1.5 * width);
      sx = ax, sy = ay, ex = bx, ey = by;
    }
    entity* e = nullptr;
    // The empty first element fills the unused slot 0 of the 1-based point list.
    cadaddpolylinepts(textflag, angle1, x0, y0, lineno, {{}, {sx, sy, 0}, {ex, ey, 0}}, angle2, e, width, -1);
    cadsetentitycolor(e, 3);
  }
}

void cadstructurelabelcircle(double mode, const std::string& text, double strokes, std::int32_t lineno, double x,
                             double y, double size, double labelstyle, double labelfactor, flag keepposition,
                             flag textflag, double cx, double cy, double angle) {
  const bool large = mode != 0 && mode != markerscaled;
  double r = 0;
  if (large) {
    r = 8 * size / 2;
  } else {
    r = size / 2;
    // Raises the centre by 0.8 r: with size 10, r is 5 and y goes up by 4. The text or strokes
    // below use the raised y as well.
    if (!keepposition) y = y + 0.9 * r * 2 - 0.5 * r * 2;
  }
  entity* circle = nullptr;
  cadaddcirclelayer(lineno, x, y, r, circle, -1, textflag, 0, 3);
  if (circle) {
    if (mode == markerscaled) cadscaleentity(circle->handle);
    if (angle != 0) cadrotateentity(cx, cy, angle, circle->handle);
  }
  // A text takes the place of the strokes, which are drawn only when it is blank.
  if (!core::isblanktext(text)) {
    const double th = 0.75 * r;
    flag error = 0;
    std::string handle;
    cadaddtext(0, 0, x - 0.3 * th, y - 0.5 * th, text, th, error, -1, lineno, handle, 0, 0);
    if (mode == markerscaled) cadscaleentity(handle);
    return;
  }
  std::int32_t ref = 0;
  const double half = size / 2;
  // A piecesminusone of 0 gives one piece, which is also the last, so its length is size and the
  // 9000 is not used.
  if (strokes == 0 || strokes == 1)
    caddrawbarrun(0, 0, 0, 0, cx, cy, angle, lineno, labelfactor, x, y - half, x, y + half, 0, 9000, 0, 0, size,
                  labelstyle, size / 8, 0, ref, 0, textflag);
  if (strokes == 0 || strokes == 2)
    caddrawbarrun(0, 0, 0, 0, cx, cy, angle, lineno, labelfactor, x - half, y, x + half, y, 0, 9000, 0, 0, size,
                  labelstyle, size / 8, 0, ref, 0, textflag);
}

void cadstructurelabel(double mode, const std::string& text, double strokes, std::int32_t lineno, double x, double y,
                       double size, double labelstyle, double labelfactor, flag keepposition, flag textflag) {
  cadstructurelabelcircle(mode, text, strokes, lineno, x, y, size, labelstyle, labelfactor, keepposition, textflag, 0,
                          0, 0);
}

void caddrawdashedline(double x1, double y1, double x2, double y2, flag& okflag, std::int32_t colour,
                       std::int32_t lineno, std::int32_t textflag, std::int32_t count) {
  (void)colour;
  (void)textflag;
  // Fewer than two points make no piece (and no step to divide by).
  if (count < 2) return;
  const double sx = (x2 - x1) / (count - 1), sy = (y2 - y1) / (count - 1);
  // Taking every second piece starts with a dash. A count of 6 gives five pieces with 1, 3 and 5
  // drawn, ending on a dash; a count of 5 gives four and ends on a gap.
  for (std::int32_t k = 1; k <= count - 1; k += 2)
    cadaddline(x1 + (k - 1) * sx, y1 + (k - 1) * sy, x1 + k * sx, y1 + k * sy, okflag, 0, lineno, 0, 1);
}

}  // namespace cad

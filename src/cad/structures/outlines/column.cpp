// The column of one storey: the elevation between the floors with the slab above and the next
// column cut by a break line, the sections of the column and the next column at the section
// scale, and an encased steel W shape with its hatch marks.
#include <string>

#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadstyle.h"
#include "cad/structures/outlines/outline.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/inputs/structureinputs.h"

namespace cad {

namespace {

// Scales the new outline through its handle, about the base point in cadscalebasex and
// cadscalebasey; columnoutline therefore sets both before its first call. Null comes back, with
// nothing scaled, when no outline was made.
entity* addscaled(std::int32_t callno, const vertexarray& p) {
  entity* e = nullptr;
  cadaddoutline(callno, p, 0, e, 0, -1);
  if (!e) return nullptr;
  cadsetentitycolor(e, 1);
  cadscaleentity(e->handle);
  return e;
}

}  // namespace

void columnoutline(double x0, double y0, double, const store::barline& line, entity*& outline, std::int16_t) {
  const bool imperial = settings::gs.isimperiallengths != 0;
  const double u = imperial ? 4.0 : 1.0;
  const auto& in = line.dfinputs;
  const double cx = in[1] / u, cy = in[2] / u, nx = in[4] / u, ny = in[5] / u, ort = in[6] / u, olt = in[7] / u,
               otop = in[8] / u, obot = in[9] / u, H = in[10] / u, D = in[46] / u;
  // How far the next column's left face stands to the right of this column's; negative moves it
  // left.
  const double e = ort - olt;
  // With no next column and in[16] at 0, the floor and slab lines beside the column shrink to its
  // faces.
  const bool top = in[4] == 0 && in[5] == 0 && in[16] == 0;
  const std::int32_t callno = line.callno;
  vertexarray p(1);
  auto v = [&](double x, double y) { p.push_back({x, y, 0}); };
  // Every case gives 21 vertices: points that a case does not need are repeated in place rather
  // than dropped, so a given index keeps its role. x12 is the x of vertex 12.
  v(x0, y0), v(x0, y0 - 0.0001), v(x0, y0), v(top ? x0 : x0 - cx, y0), v(x0, y0), v(x0, y0 + H - D);
  v(top ? x0 : x0 - 0.2 * cx, y0 + H - D), v(top ? x0 + cx : x0 + 1.2 * cx, y0 + H - D), v(x0, y0 + H - D);
  v(x0, y0 + H), v(top ? x0 : x0 - cx, y0 + H);
  const double x12 = top ? x0 + cx : x0 + 2 * cx;
  v(x12, y0 + H);
  if (nx != 0) {
    // The next column is cut at 1.7 H by a break line that steps back from 0.6 to 0.4 of its width
    // while dropping to 1.69 H.
    v(x0 + e, y0 + H), v(x0 + e, y0 + 1.7 * H), v(x0 + e + 0.6 * nx, y0 + 1.7 * H);
    v(x0 + e + 0.4 * nx, y0 + 1.69 * H), v(x0 + e + nx, y0 + 1.69 * H), v(x0 + e + nx, y0 + H);
  } else {
    for (int k = 0; k < 5; ++k) v(x12, y0 + H);
    v(x12, y0 + H);
  }
  v(x0 + cx, y0 + H), v(x0 + cx, y0), v(top ? x0 + cx : x0 + 2 * cx, y0);
  entity* elevation = nullptr;
  cadaddoutline(callno, p, 0, elevation, 0, -1);
  if (elevation) {
    outline = elevation;
    cadsetentitycolor(outline, 1);
  }
  double sx = 0, sy = 0, ex = 0, ey = 0;
  // Sets the lower left corners of the two sections, as offsets from x0 and y0: sx, sy for this
  // column and ex, ey for the next.
  columnplanoffsets(cx, H, nx, ort, olt, otop, obot, cy, ny, sx, sy, ex, ey);
  // The sections scale about the column section's top-left corner, which the column bars use too.
  cadscalebasex = x0 + sx;
  cadscalebasey = y0 + sy + cy;
  addscaled(callno, {{}, {x0 + sx, y0 + sy, 0}, {x0 + sx + cx, y0 + sy, 0}, {x0 + sx + cx, y0 + sy + cy, 0},
                     {x0 + sx, y0 + sy + cy, 0}});
  if (nx > 0)
    addscaled(callno, {{}, {x0 + ex, y0 + ey, 0}, {x0 + ex + nx, y0 + ey, 0}, {x0 + ex + nx, y0 + ey + ny, 0},
                       {x0 + ex, y0 + ey + ny, 0}});
  double d = 0, bf = 0, tf = 0, tw = 0;
  // Padding before the cut makes the designation seven characters long, whether the comment is
  // shorter or longer.
  const std::string designation = core::left(core::padright(line.commentexpanded, 7), 7);
  wshapedimensions(designation, settings::gs.isimperiallengths, d, bf, tf, tw);
  // Without a positive depth there is no steel shape to draw, and the column is finished here.
  if (!(d > 0)) return;
  const double Sx = x0 + sx, Sy = y0 + sy;
  // Centres the shape in the column section: cx = 20 and bf = 10 put its flanges from 5 to 15 and
  // its web about 10.
  const double x1 = Sx + (cx - bf) / 2, x2 = x1 + bf, xc = Sx + cx / 2, y1 = Sy + (cy - d) / 2, y2 = y1 + d;
  addscaled(callno, {{},
                     {x1, y1, 0},
                     {x1, y1 + tf, 0},
                     {xc - tw / 2, y1 + tf, 0},
                     {xc - tw / 2, y2 - tf, 0},
                     {x1, y2 - tf, 0},
                     {x1, y2, 0},
                     {x2, y2, 0},
                     {x2, y2 - tf, 0},
                     {xc + tw / 2, y2 - tf, 0},
                     {xc + tw / 2, y1 + tf, 0},
                     {x2, y1 + tf, 0},
                     {x2, y1, 0}});
  for (double yb : {y1, y2 - tf})
    for (int i = 1; i <= 4; ++i) {
      // Four slanted strips per flange: with bf = 16 they start at 1, 5, 9 and 13, lean by 1 and
      // are 0.5 wide, so the last ends at 14.5, inside the flange.
      const double xa = x1 + bf * (i - 0.75) / 4;
      addscaled(callno, {{}, {xa, yb, 0}, {xa + bf / 16, yb + tf, 0}, {xa + bf / 16 + bf / 32, yb + tf, 0},
                         {xa + bf / 32, yb, 0}});
    }
  const double xw = xc - tw / 2;
  for (int i = 1; i <= 4; ++i) {
    // The strips' places divide the web's clear height, while their slope and thickness follow the
    // full depth: d = 16 and tf = 1 put the first at 1.875 above y1, and the last ends at 13.875,
    // below the top flange at 15.
    const double ya = y1 + tf + (d - 2 * tf) * (i - 0.75) / 4;
    addscaled(callno, {{}, {xw, ya, 0}, {xw + tw, ya + d / 16, 0}, {xw + tw, ya + d / 16 + d / 32, 0},
                       {xw, ya + d / 32, 0}});
  }
}

}  // namespace cad

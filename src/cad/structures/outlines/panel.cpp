// The wall panel in elevation: its outline (with a peak, or a triangle for a panel of no
// height), its identifier and mat-bar label below, and its openings with their diagonals,
// dashed for knockouts.
#include <cmath>

#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/outlines/outline.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/panels/panel.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

void label(const std::string& text, double x, double y, double height, std::int32_t callno) {
  if (core::isblanktext(text)) return;
  flag error = 0;
  std::string handle;
  cadaddtext(0, 0, x, y, text, height, error, -1, callno, handle, 0, 0);
}

// The two kinds of line share one call so that rectangles and circles mark knockouts alike;
// whether the line was drawn is not reported back.
void diagonal(double x1, double y1, double x2, double y2, bool dashed, std::int32_t callno) {
  flag ok = 0;
  if (dashed) caddrawdashedline(x1, y1, x2, y2, ok, -1, callno, 0, 20);
  else cadaddline(x1, y1, x2, y2, ok, -1, callno, 0, 1);
}

std::string spacingtext(std::int32_t length) {
  return core::trimvariant(core::formatlengthorinches(length)) + core::lengthunitsuffix();
}

std::string sizetext(std::int32_t size) { return core::sizetextwithunit(std::to_string(size)); }

}  // namespace

// Both bar sizes must be given, or the label is empty. Horizontal and vertical bars share one
// phrase only when size and spacing both agree; otherwise the vertical bars are named first.
std::string panelmatbarlabel(const store::barline& line) {
  const auto& in = line.dfinputs;
  const std::int32_t hs = in[6], vs = in[7], hp = in[8], vp = in[9], layers = in[32];
  if (hs == 0 || vs == 0) return "";
  std::string text = "Panel above: mat bars ";
  text += layers > 1 ? std::to_string(layers) + " layers " : " 1 layer ";
  if (hs == vs && hp == vp) {
    text += " " + sizetext(hs) + " Spac" + " @ " + spacingtext(vp) + " ";
  } else {
    text += " Verts " + sizetext(vs) + " @ " + spacingtext(vp) + " " + "   " + " Horz" + " " + sizetext(hs) +
            " @ " + spacingtext(hp) + " ";
  }
  return text;
}

// The panel is drawn first, then its texts, then the openings over it. With neither a height nor a
// peak nothing is drawn and outline keeps its value.
void paneloutline(double x0, double y0, double, const store::barline& line, entity*& outline, std::int16_t) {
  const double u = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const auto& in = line.dfinputs;
  const double W = in[1] / u, H = in[2] / u, PH = in[48] / u, PX = in[49] / u;
  const std::int32_t callno = line.callno;
  vertexarray p(1);
  if (H != 0 && PH > 0) {
    // Both eaves stand at H and the peak PH above them, PX from the left edge. The array already
    // holds one blank element, so the corners start at index 1.
    p.insert(p.end(), {{x0, y0, 0}, {x0, y0 + H, 0}, {x0 + PX, y0 + H + PH, 0}, {x0 + W, y0 + H, 0}, {x0 + W, y0, 0}});
  } else if (H != 0) {
    p.insert(p.end(), {{x0, y0, 0}, {x0, y0 + H, 0}, {x0 + W, y0 + H, 0}, {x0 + W, y0, 0}});
  } else if (PH > 0) {
    // A panel of no height is the peak alone: drawn, and nothing more.
    entity* triangle = nullptr;
    cadaddoutline(callno, {{}, {x0, y0, 0}, {x0 + PX, y0 + PH, 0}, {x0 + W, y0, 0}}, 0, triangle, 0, -1);
    if (triangle) outline = triangle;
    return;
  } else {
    return;
  }
  entity* panel = nullptr;
  cadaddoutline(callno, p, 0, panel, 0, -1);
  if (panel) cadsetentitycolor(panel, 1);
  core::flag zoneform = 0;
  functions::panelzonetable zones{};
  // Only zoneform is used from this call: when it is set, the loop below stops before openings 5
  // and 6.
  functions::panelverticalzones(line, zoneform, zones);
  const double T = core::val(detailing::dg.dwgsettings[1]);
  const bool matlabel = cg.cadprefline133 != 0;
  // The identifier is the six characters from position 43 of the comment; padding to 50 lets a
  // shorter comment give an empty one.
  const std::string id = core::trimvariant(core::mid(core::padright(line.commentexpanded, 50), 43, 6));
  if (!id.empty()) {
    double w = 0, h = 0;
    cadmeasuretext(id, 2 * T, w, h);
    // The identifier moves down from 2 to 2.75 of its text heights when the mat-bar label has to
    // fit between it and the panel.
    label(id, x0 + W / 2 - w / 2, y0 - (matlabel ? 2.75 : 2) * h, 2 * T, callno);
  }
  if (matlabel) {
    const std::string text = panelmatbarlabel(line);
    double w = 0, h = 0;
    cadmeasuretext(text, T, w, h);
    label(text, x0, y0 - 2 * h, T, callno);
  }
  const std::string knockouts = functions::panelknockouttext(line);
  // First input of openings 1 to 4, each holding width, height, side distance and bottom distance
  // in a row: opening 3 reads inputs 38 to 41. Entry 0 is only a filler.
  const int base[5] = {0, 13, 17, 38, 42};
  for (int n = 1; n <= 6; ++n) {
    if (n == 5 && zoneform) break;
    double w = 0, h = 0, L = 0, B = 0;
    if (n <= 4) {
      const std::size_t b = static_cast<std::size_t>(base[n]);
      w = in[b] / u, h = in[b + 1] / u;
      const double side = in[b + 2] / u;
      B = in[b + 3] / u;
      // Even openings are measured from the right edge. With W 240, side 24 and w 36, opening 2
      // starts 180 from the left. A circle stored with width 0 gets its centre here instead of a
      // left edge.
      L = n % 2 == 1 ? side : W - side - w;
    } else {
      std::int32_t ow = 0, oh = 0, ob = 0, ol = 0;
      core::flag zf = 0;
      functions::panelslotopening(line, n, ow, oh, ob, ol, zf);
      w = ow / u, h = oh / u, B = ob / u, L = ol / u;
    }
    const bool circle = n == 4 && in[46] > 0;
    // A circle is sized by its radius alone, so its width and height may be 0; a rectangle missing
    // either is skipped.
    if (!circle && (h == 0 || w == 0)) continue;
    const bool knockout = knockouts.find(std::to_string(n)) != std::string::npos;
    if (circle) {
      const double R = in[46] / u, cx = x0 + L, cy = y0 + B;
      cadaddcirclelayer(callno, cx, cy, R, outline, -1, 0, 0, 1);
      if (outline) cadsetentitycolor(outline, 1);
      // Dividing by the root of 2 puts the ends of the diagonals on the circle: radius 10 gives
      // 7.07 along both axes.
      const double s = R / std::pow(2, 0.5);
      if (knockout) {
        double tw = 0, th = 0;
        cadmeasuretext("Knockout", T / 2, tw, th);
        label("Knockout", cx - tw / 2, cy - th / 2, T / 2, callno);
      }
      diagonal(cx - s, cy - s, cx + s, cy + s, knockout, callno);
      diagonal(cx + s, cy - s, cx - s, cy + s, knockout, callno);
      continue;
    }
    const double x1 = x0 + L, yb = y0 + B;
    entity* rect = nullptr;
    cadaddoutline(callno, {{}, {x1, yb, 0}, {x1, yb + h, 0}, {x1 + w, yb + h, 0}, {x1 + w, yb, 0}}, 0, rect, 0, -1);
    if (rect) cadsetentitycolor(rect, 1);
    diagonal(x1, yb, x1 + w, yb + h, knockout, callno);
    diagonal(x1, yb + h, x1 + w, yb, knockout, callno);
    const std::string text = std::string(knockout ? "Knockout " : "") + "Opg #" + std::to_string(n);
    double tw = 0, th = 0;
    cadmeasuretext(text, T, tw, th);
    label(text, x1 + w / 2 - tw / 2, yb + h / 2 - th / 2, T, callno);
  }
  // Set last because a circular opening also writes to outline; the structure's entity must be the
  // panel.
  if (panel) outline = panel;
}

}  // namespace cad

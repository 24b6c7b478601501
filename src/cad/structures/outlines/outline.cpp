#include "cad/structures/outlines/outline.h"

#include <array>
#include <cmath>

#include "cad/drawing/cadpoly.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/calloutrecord.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"

namespace cad {

namespace {

double unitsfactor() { return settings::gs.isimperiallengths ? 4.0 : 1.0; }

double in(const store::barline& l, int k) { return l.dfinputs[static_cast<std::size_t>(k)]; }

void finish(entity* e) {
  if (!e) return;
  cadsetentitycolor(e, 1);
}

// A closed polyline through the points, turned by the angle about the first.
entity* addoutline(std::int32_t callno, const vertexarray& points, double angle) {
  entity* e = nullptr;
  cadaddoutline(callno, points, angle, e, 0, -1);
  return e;
}

// The side of a regular polygon from its side, its corner radius or its width across flats;
// 0 when none is given.
double polygonside(const store::barline& line, double u, double halfangle) {
  double s = in(line, 2) / u;
  if (s == 0 && in(line, 1) / u > 0) s = 2 * (in(line, 1) / u) * std::sin(halfangle);
  if (s == 0 && in(line, 11) / u > 0) {
    const double r = 0.5 * (in(line, 11) / u) / std::cos(halfangle);
    s = 2 * r * std::sin(halfangle);
  }
  return s;
}

void runstructure(double x, double y, double angle, const store::barline& line, entity*& outline,
                  std::int16_t lengthalongx) {
  const double u = unitsfactor();
  const std::string code = core::trimvariant(line.code);
  // The code as stored, trimmed only, as the shapes above compare it.
  const functions::codetraits& found = functions::traitsofcode(code);
  const functions::codetraits& row = code == found.code ? found : functions::traitsofindex(0);
  const std::int32_t callno = line.callno;
  vertexarray p(1);
  bool rectangle = false;
  int iy = 2;
  if (code == "OCTA") {
    const double s = polygonside(line, u, core::pi / 8);
    if (s == 0) return;
    const double t = s / std::pow(2, 0.5);
    p.push_back({x, y, 0});
    auto step = [&](double dx, double dy) { p.push_back({p.back().x + dx, p.back().y + dy, 0}); };
    step(s, 0), step(t, t), step(0, s), step(-t, t), step(-s, 0), step(-t, -t), step(0, -s);
  } else if (code == "HEXA") {
    const double s = polygonside(line, u, core::pi / 6);
    if (s == 0) return;
    const double c = s * std::cos(core::pi / 3), h = s * std::sin(core::pi / 3);
    p.push_back({x, y, 0});
    p.push_back({x + s, y, 0});
    p.push_back({x + s + c, y + h, 0});
    p.push_back({x + s, y + 2 * h, 0});
    p.push_back({x, y + 2 * h, 0});
    p.push_back({x - c, y + h, 0});
  } else if (row.runs == functions::runlayout::varying) {
    p.push_back({x, y, 0});
    p.push_back({x, y + in(line, 1) / u, 0});
    p.push_back({x + in(line, 3) / u, y + in(line, 2) / u, 0});
    p.push_back({x + in(line, 3) / u, y, 0});
  } else {
    rectangle = true;
    int ix = 1;
    if (lengthalongx == 0) ix = 2, iy = 1;
    // A rectangle whose length and width are not questions 1 and 2 (a wall's span and height)
    // lies as its row's stretch takes it, whatever the orientation.
    if (row.stretchaxes.horizontal != 0) ix = row.stretchaxes.horizontal, iy = row.stretchaxes.vertical;
    const double X = in(line, ix) / u, Y = in(line, iy) / u;
    p.push_back({x, y, 0});
    p.push_back({x + X, y, 0});
    p.push_back({x + X, y + Y, 0});
    p.push_back({x, y + Y, 0});
  }
  entity* e = addoutline(callno, p, angle);
  // A LINE without a span has no area to show: its outline stays in the drawing, hidden.
  if (e && rectangle && row.runs == functions::runlayout::oneway && in(line, iy) == 0) e->visible = false;
  outline = e;
  finish(outline);
}

// The stiffeners in elevation: each of the four with a width and a height is its rectangle, its
// lower left corner its distances from the left and the bottom; the first drawn is the outline.
// A line that sizes none still gets a marker at its point, so the callout has a structure.
void stiffeneroutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                      std::int16_t) {
  const double u = unitsfactor();
  entity* first = nullptr;
  for (int k = 1; k <= 4; ++k) {
    const int q = 6 * k - 5;
    const double w = in(line, q + 1) / u, h = in(line, q + 2) / u;
    if (!(w > 0) || !(h > 0)) continue;
    const double x0 = x + in(line, q + 3) / u, y0 = y + in(line, q + 4) / u;
    vertexarray p(1);
    p.push_back({x0, y0, 0});
    p.push_back({x0 + w, y0, 0});
    p.push_back({x0 + w, y0 + h, 0});
    p.push_back({x0, y0 + h, 0});
    entity* e = nullptr;
    // Every stiffener turns about the line's point, as the whole structure does.
    cadaddpolylinepts(0, 0, x, y, line.callno, p, angle, e, 0, -1);
    finish(e);
    if (!first) first = e;
  }
  if (!first) {
    first = addoutline(line.callno, {{}, {x, y, 0}, {x, y, 0}, {x, y, 0}, {x, y, 0}}, angle);
    finish(first);
  }
  outline = first;
}

void circle(double x, double y, double radius, std::int32_t callno, entity*& outline) {
  // A circle of no radius is no outline: the previous result stays as it was.
  if (!(radius > 0)) return;
  cadaddcirclelayer(callno, x, y, radius, outline, -1, 0, 0, 1);
  finish(outline);
}

}  // namespace

const outlinebranch& outlinebranchof(std::int16_t slot) {
  using table = std::array<outlinebranch, functions::lastfunctioncode + 1>;
  static const table branches = [] {
    table t;
    auto set = [&t](const char* code, outlinebranch branch) {
      t[static_cast<std::size_t>(functions::traitsofcode(code).index)] = std::move(branch);
    };
    set("STIF", stiffeneroutline);
    set("RADI", [](double x, double y, double, const store::barline& line, entity*& outline, std::int16_t) {
      const double u = unitsfactor();
      for (int k : {6, 7, 8})
        if (in(line, k) / u > 0) circle(x, y, in(line, k) / u, line.callno, outline);
      circle(x, y, in(line, 1) / u, line.callno, outline);
    });
    set("DNUT", [](double x, double y, double, const store::barline& line, entity*& outline, std::int16_t) {
      const double u = unitsfactor();
      circle(x, y, in(line, 1) / u, line.callno, outline);
      circle(x, y, in(line, 2) / u, line.callno, outline);
      const double d = in(line, 7);
      if (d >= 5 && d <= 359) {
        for (double a : {90 + d / 2, 90 - d / 2}) {
          entity* e = nullptr;
          cadaddoutline(line.callno, {{}, {x, y, 0}, {x + in(line, 1) / u, y, 0}}, a, e, 0, -1);
          finish(e);
        }
      }
    });
    set("CIRC", [](double x, double y, double, const store::barline& line, entity*& outline, std::int16_t) {
      circle(x, y, in(line, 1) / (2 * unitsfactor()), line.callno, outline);
    });
    // Every structure of straight runs has the outline its row lays; the polygons theirs.
    for (std::int16_t i = 1; i <= functions::lastfunctioncode; ++i)
      if (functions::straightruns(functions::traitsofindex(i).runs)) t[static_cast<std::size_t>(i)] = runstructure;
    for (const char* code : {"OCTA", "HEXA"}) set(code, runstructure);
    set("FCON", continuousfootingoutline);
    set("FPAD", footingpadoutline);
    set("PANL", paneloutline);
    set("BEAM", beamoutline);
    set("DRPR", pieroutline);
    set("COLM", columnoutline);
    t[0] = nullptr;
    return t;
  }();
  return branches[slot >= 0 && slot <= functions::lastfunctioncode ? static_cast<std::size_t>(slot) : 0];
}

void cadstructureoutline(double x, double y, double angle, const store::barline& line, entity*& outline,
                         std::int16_t lengthalongx) {
  // The code is compared as stored, trimmed only: the grid stores codes in upper case, and a
  // line from elsewhere in lower case is no structure the drawing knows, so nothing is drawn.
  const std::string code = core::trimvariant(line.code);
  const functions::codetraits& row = functions::traitsofcode(code);
  drawstructureoutline(code == row.code ? row.index : std::int16_t{0}, x, y, angle, line, outline, lengthalongx);
}

void drawstructureoutline(std::int16_t slot, double x, double y, double angle, const store::barline& line,
                          entity*& outline, std::int16_t lengthalongx) {
  const structuretextsscope structuretexts;
  if (const outlinebranch& branch = outlinebranchof(slot)) branch(x, y, angle, line, outline, lengthalongx);
}

}  // namespace cad

// The entry of a range of bars: the outline measured and labelled, the entities in its box
// found, and each direction's runs laid out and handed to the runs of bars.
#include <cmath>

#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/runs/barcounts.h"
#include "platform/cad.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

rangstate* current = nullptr;

std::int32_t whole(double x) { return core::clng32(x); }

std::string sizetext(std::int32_t size) { return core::sizetextwithunit(core::trimvariant(core::numtext(size))); }
std::string lengthtext(std::int32_t length) {
  return core::trimvariant(core::formatlengthorinches(length)) + core::lengthunitsuffix();
}

// The "Structure below: " label over the outline's upper left corner.
void drawlabel(const rangstate& s, bool vonly, bool honly) {
  const dispatchcall& c = *s.call;
  const std::int32_t sz = core::sizenumberfromtext(c.editedline.szgr);
  const double h = cadcurrenttextheight();
  std::string text = "Structure below: ";
  const bool same = c.input(1) == c.input(9) && !honly && !vonly && (c.input(3) == c.input(11) || c.input(11) == 0) &&
                    (sz == c.input(8) || c.input(8) == 0);
  if (same) text += " " + sizetext(sz) + " Spac";
  if (!honly) {
    if (!same) text += " Verts " + sizetext(c.input(8) != 0 ? c.input(8) : sz);
    text += " @ " + lengthtext(c.input(9) != 0 ? c.input(9) : c.input(1)) + " ";
    if (s.vertlapsneeded) text += "  Lap " + lengthtext(c.input(11) != 0 ? c.input(11) : c.input(3)) + " ";
  }
  if (same) {
    if (s.horzlapsneeded && !s.vertlapsneeded) text += "  Lap " + lengthtext(c.input(3)) + " ";
  } else if (!vonly) {
    if (!honly) text += "   ";
    text += " Horz " + sizetext(sz);
    text += " @ " + lengthtext(c.input(1)) + " ";
    if (s.horzlapsneeded) text += "  Lap " + lengthtext(c.input(3)) + " ";
  }
  flag error = 0;
  std::string handle;
  cadaddtext(0, 0, s.minx, s.maxy + h * 0.25, text, h, error, -1, c.callno, handle, 0, 0);
  // The first header of an outline stands over its corner (an "@" may dip to its top edge); a
  // later one (another range over the same outline), or one that runs on over a neighbouring
  // outline drawn higher or another structure's labels and leaders, goes up a text height and a
  // gap at a time until it stands alone, clear of every text and line.
  platform::cad::document* d = activedocument();
  entity* e = d && !handle.empty() ? d->byhandle(handle) : nullptr;
  for (int k = 0; e && k < 200 && (overprints(*d, *e) || crossedbyanyline(*d, *e, s.boundary)); ++k)
    d->move(*e, {0, 0, 0}, {0, 1.5 * h, 0});
}

// One direction (d 2 vertical runs, 1 horizontal runs): its runs laid out and recorded, then
// finished and drawn.
void direction(rangstate& s, std::int32_t d, double left, double right, double bottom, double top) {
  dispatchcall& c = *s.call;
  const double f = s.f;
  const double w = s.maxx - s.minx, h = s.maxy - s.miny;
  runset r;
  r.pass = static_cast<std::int16_t>(d);
  r.direction = d;
  r.width = w;
  r.height = h;
  r.placingorder = c.input(26);
  if (d == 1) {
    r.clearstart = left, r.clearend = right, r.clearfirst = bottom, r.clearlast = top;
  } else {
    r.clearstart = bottom, r.clearend = top, r.clearfirst = left, r.clearlast = right;
  }
  const int spacinginput = d == 1 ? 1 : (c.input(9) != 0 ? 9 : 1);
  double spacing = c.input(spacinginput) * 1.0 / f;
  const double across = d == 2 ? w : h;
  const double span = across - (clearanceordefault(r.clearfirst) + clearanceordefault(r.clearlast));
  const int sym = c.input(32);
  const bool symmetric = (d == 1 && (sym == 1 || sym == 3)) || (d == 2 && (sym == 2 || sym == 3));
  if (symmetric) {
    const std::int32_t m = functions::barsinspanreal(whole(span), spacing);
    // One bar over the span has no spacing: the spacing stays as typed.
    if (m > 1) spacing = span / (m - 1);
  }
  std::int32_t n = functions::barsinspanreal(whole(span), spacing);
  double offsets = spacing;
  if (n == 0) {
    n = 2;
    offsets = span / 1;
  }
  r.count = n;
  r.spacing = offsets;
  const std::string spacingtext = core::formatlengthorinches(c.input(spacinginput));
  (d == 1 ? s.horzspacingtext : s.vertspacingtext) = spacingtext;

  const std::int32_t sz = core::sizenumberfromtext(c.editedline.szgr);
  r.sizenumber = d == 2 && c.input(8) != 0 ? c.input(8) : sz;
  r.stock = (d == 2 && c.input(10) > 0 ? c.input(10) : c.input(2)) / f;
  r.lap = (d == 2 && c.input(11) > 0 ? c.input(11) : c.input(3)) / f;
  (d == 1 ? s.horzlaptext : s.vertlaptext) = core::formatlengthorinches(whole(r.lap * f));
  const double lapmax = c.input(d == 1 ? 18 : 19) / f;
  s.extralap = r.lap < lapmax ? lapmax - r.lap : 0;
  const double shortmax = c.input(d == 1 ? 29 : 30) / f;
  s.shortmax = shortmax > r.stock ? shortmax : 0;
  if (d == 1) {
    r.p1x = s.minx, r.p1y = s.miny, r.p2x = s.minx, r.p2y = s.maxy;
    r.p3x = s.maxx, r.p3y = s.miny, r.p4x = s.maxx, r.p4y = s.maxy;
  } else {
    r.p1x = s.minx, r.p1y = s.miny, r.p2x = s.maxx, r.p2y = s.miny;
    r.p3x = s.minx, r.p3y = s.maxy, r.p4x = s.maxx, r.p4y = s.maxy;
  }

  s.d = d;
  s.clearstart = r.clearstart;
  s.clearend = r.clearend;
  s.stock = r.stock;
  s.lap = r.lap;
  s.sizenumber = r.sizenumber;
  s.bardiameter = functions::bardiameterfromsize(whole(r.sizenumber), settings::gs.isimperiallengths,
                                                 settings::gs.isimperialsizes);
  s.spacing = offsets;
  s.pieces.clear();
  s.prevpiecelength.assign(2, 0);
  s.samelengthcount.assign(2, 0);
  runofbars(c, r);
  rangfinishdirection(s);
}

}  // namespace

rangstate* activerange() { return current; }

rangdrawing::rangdrawing(rangstate& s) : previous(current) { current = &s; }
rangdrawing::~rangdrawing() { current = previous; }

void rangeofbars(dispatchcall& c) {
  ranglabelcount = 0;
  ranglabels.resize(1);
  sg.rangrunsreport.clear();
  sg.rangunlabelled.clear();
  if (!c.structureentity) return;
  platform::cad::document* doc = activedocument();
  if (!doc) return;
  rangstate s;
  s.call = &c;
  s.boundary = c.structureentity;
  s.f = c.unitsfactor;
  s.u = c.unitsperinch;
  // The pieces' lines follow what the caller put in newlines (1-based).
  if (c.newlines->empty()) c.newlines->resize(1);
  s.generatedcount = static_cast<std::int32_t>(c.newlines->size()) - 1;
  c.range = &s;
  struct leave {
    dispatchcall& c;
    ~leave() { c.range = nullptr; }
  } leaving{c};

  cadstatuspleasewait();
  const auto box = doc->boundingbox(*s.boundary);
  if (!box) {
    core::playerrorsound();
    return;
  }
  s.minx = box->min.x, s.miny = box->min.y, s.maxx = box->max.x, s.maxy = box->max.y;
  const double f = s.f;
  const double w = s.maxx - s.minx, h = s.maxy - s.miny;
  const double vertstock = c.input(10) > 0 ? c.input(10) : c.input(2);
  s.vertlapsneeded = vertstock / f < std::fabs(h);
  s.horzlapsneeded = c.input(2) / f < std::fabs(w);
  const bool vonly = c.input(17) == 1, honly = c.input(17) == 2;
  if (cg.cadprefline121) drawlabel(s, vonly, honly);

  s.inbox.assign(1, nullptr);
  s.inboxcount = 0;
  double x1 = s.minx, y1 = s.miny, x2 = s.maxx, y2 = s.maxy;
  flag anypolyline = 0, texts = 0;
  cadselectcalloutsinarea(nullptr, s.inbox, s.inboxcount, x1, y1, x2, y2, anypolyline, texts);

  s.firstvertical = true;
  s.firsthorizontal = s.horizontalphase = false;
  s.runcounter = 0;
  const double general = c.input(12) / f;
  double left = c.input(13) / f, right = c.input(14) / f, bottom = c.input(15) / f, top = c.input(16) / f;
  if (left == 0 && right == 0 && bottom == 0 && top == 0) left = right = bottom = top = general;
  s.cleargeneral = general;
  for (std::int32_t d = 2; d >= 1; --d) {
    if (!((d == 1 && vonly) || (d == 2 && honly))) {
      direction(s, d, left, right, bottom, top);
    } else if (d == 2) {
      s.firstvertical = false;
    }
    s.firsthorizontal = true;
    s.horizontalphase = true;
  }
  rangplacelabels(s);
  rangrebuildlines(s, *c.newlines);
}

}  // namespace cad

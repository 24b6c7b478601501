// The entry of a range of bars: the outline measured and labelled, the entities in its box
// found, and each direction's runs laid out and handed to the runs of bars.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/labelplace.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/runs/barcounts.h"
#include "platform/cad.h"
#include "platform/cadtextink.h"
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

using platform::cad::bbox;

// Whether the point lies inside the polygon (crossings of a ray to its right).
bool inpolygon(const platform::cad::point& p, const std::vector<platform::cad::point>& v) {
  bool in = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}

// Whether the box stands over a structure other than the range's own: a corner or its middle
// inside a closed outline that is neither the range's outline nor one within its box (an opening).
bool overotherstructure(const platform::cad::document& d, const bbox& b, const rangstate& s) {
  const platform::cad::point pts[] = {{b.min.x, b.min.y, 0}, {b.max.x, b.min.y, 0}, {b.min.x, b.max.y, 0},
                                      {b.max.x, b.max.y, 0}, {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0}};
  for (const entity* e : d.inorder()) {
    if (!e || e == s.boundary || !e->closed || e->points.size() < 3) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    const auto ob = d.boundingbox(*e);
    if (!ob || (ob->min.x >= s.minx && ob->max.x <= s.maxx && ob->min.y >= s.miny && ob->max.y <= s.maxy)) continue;
    if (ob->max.x < b.min.x || ob->min.x > b.max.x || ob->max.y < b.min.y || ob->min.y > b.max.y) continue;
    for (const platform::cad::point& p : pts)
      if (inpolygon(p, e->points)) return true;
  }
  return false;
}

// The nearest place for the header clear of every text, line, bar, leader and side and over no
// other structure, on rings round its outline's box ever further out (half a height apart, up
// to five and a half heights: further out it reads as nobody's), each tried from the place
// nearest the corner; the move there from where it stands, or none. What lies near the rings is
// gathered once, and a place found clear there is asked of the whole drawing again.
std::optional<std::pair<double, double>> farclearplace(platform::cad::document& d, entity& e, const rangstate& s,
                                                       double h, const std::function<bool()>& clear) {
  const auto start = d.boundingbox(e);
  if (!start || !(h > 0)) return std::nullopt;
  const double w = start->max.x - start->min.x, bh = start->max.y - start->min.y;
  const double step = 0.5 * h, reach = 5.5 * h;
  const bbox region{{s.minx - reach - w - h, s.miny - reach - bh - h, 0}, {s.maxx + reach + w + h, s.maxy + reach + bh + h, 0}};
  const auto meets = [](const bbox& a, const bbox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  struct text {
    bbox box;
    double h;
  };
  std::vector<text> texts;
  std::vector<std::pair<platform::cad::point, platform::cad::point>> lines;
  std::vector<const entity*> others;
  std::vector<bbox> otherboxes;
  for (const entity* o : d.inorder()) {
    if (!o || o == &e) continue;
    const auto ob = d.boundingbox(*o);
    if (!ob || !meets(*ob, region)) continue;
    if (o->kind == platform::cad::entitykind::text || o->kind == platform::cad::entitykind::mtext) {
      texts.push_back({*ob, o->height > 0 ? o->height : 0});
      continue;
    }
    const bool poly = o->kind == platform::cad::entitykind::lwpolyline || o->kind == platform::cad::entitykind::polyline;
    if (!poly && o->kind != platform::cad::entitykind::line && o->kind != platform::cad::entitykind::leader) continue;
    if (o->points.size() < 2) continue;
    const std::size_t n = o->points.size(), sides = poly && o->closed ? n : n - 1;
    for (std::size_t i = 0; i < sides; ++i) lines.emplace_back(o->points[i], o->points[(i + 1) % n]);
    if (poly && o->closed && n >= 3 && o != s.boundary &&
        !(ob->min.x >= s.minx && ob->max.x <= s.maxx && ob->min.y >= s.miny && ob->max.y <= s.maxy))
      others.push_back(o), otherboxes.push_back(*ob);
  }
  const auto free = [&](const bbox& b) {
    for (const text& t : texts) {
      const double g = 0.2 * std::min(e.height > 0 ? e.height : 0, t.h);
      if (b.min.x < t.box.max.x + g && t.box.min.x < b.max.x + g && b.min.y < t.box.max.y + g && t.box.min.y < b.max.y + g)
        return false;
    }
    for (const auto& [p, q] : lines)
      if (segmentthroughbox(p, q, b)) return false;
    const platform::cad::point pts[] = {{b.min.x, b.min.y, 0}, {b.max.x, b.min.y, 0}, {b.min.x, b.max.y, 0},
                                        {b.max.x, b.max.y, 0}, {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0}};
    for (const entity* o : others)
      for (const platform::cad::point& p : pts)
        if (inpolygon(p, o->points)) return false;
    return true;
  };
  // Further out than a few heights it is read as the header of the outline nearest it: there
  // a place where another outline is nearer is taken only where no ring has a better.
  const auto apart = [](const bbox& a, const bbox& b) {
    return std::max({0.0, a.min.x - b.max.x, b.min.x - a.max.x, a.min.y - b.max.y, b.min.y - a.max.y});
  };
  const auto ownnearest = [&](const bbox& b) {
    const double own = apart({{s.minx, s.miny, 0}, {s.maxx, s.maxy, 0}}, b);
    return own <= 2.5 * h || std::none_of(otherboxes.begin(), otherboxes.end(), [&](const bbox& o) { return apart(o, b) <= own; });
  };
  std::vector<std::pair<double, double>> ring;
  for (double r = 0; r <= reach + 1e-9; r += step) {
    // The header's lower left corner on the ring: over the box, under it, left and right of it.
    ring.clear();
    const double left = s.minx - r - w, right = s.maxx + r, below = s.miny - r - bh, above = s.maxy + r;
    for (double x = left; x <= right + 1e-9; x += step) ring.emplace_back(x, above), ring.emplace_back(x, below);
    for (double y = below; y <= above + 1e-9; y += step) ring.emplace_back(left, y), ring.emplace_back(right, y);
    for (auto& [x, y] : ring) x -= start->min.x, y -= start->min.y;
    std::stable_sort(ring.begin(), ring.end(),
                     [](const auto& a, const auto& b) { return std::hypot(a.first, a.second) < std::hypot(b.first, b.second); });
    for (const auto& [dx, dy] : ring) {
      bbox b = *start;
      b.min.x += dx, b.max.x += dx, b.min.y += dy, b.max.y += dy;
      if (!free(b)) continue;
      if (!ownnearest(b)) continue;
      d.move(e, {0, 0, 0}, {dx, dy, 0});
      const bool ok = clear();
      d.move(e, {0, 0, 0}, {-dx, -dy, 0});
      if (ok) return std::pair{dx, dy};
    }
  }
  return std::nullopt;
}

// The header where it belongs: over the outline's upper left corner (an "@" may dip to its top
// edge). Where a text, line or side is in its way there (a later range over the same outline, a
// neighbour drawn higher, another structure's labels), it takes the nearest place beside its own
// outline that stands alone and over no other structure: along its top or higher, down either
// side or under it, within two and a half heights.
void placeheader(platform::cad::document& d, entity& e, rangstate& s, double h) {
  const platform::cad::textstyle* style = d.style(e.style);
  const double factor =
      (e.scalefactor > 0 ? e.scalefactor : 1) * (style && style->widthfactor > 0 ? style->widthfactor : 1);
  const auto inkof = [&]() -> std::optional<bbox> {
    const auto b = d.boundingbox(e);
    if (!b) return std::nullopt;
    bbox ink = *b;
    platform::cad::textinkbox(e, factor, ink.min.x, ink.min.y, ink.max.x, ink.max.y);
    return ink;
  };
  // Whether a level side of its own outline runs through its letters' ink (the window's box of
  // a text reaches below the deepest letter).
  const auto onlevelside = [&] {
    const auto ink = inkof();
    const auto& v = s.boundary->points;
    if (ink)
      for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].y == v[(i + 1) % v.size()].y && segmentthroughbox(v[i], v[(i + 1) % v.size()], *ink)) return true;
    return false;
  };
  // The corner place a quarter height over the top is the header's own: there the descenders of
  // its letters (the "p" of "Spac" and "Lap") may reach its outline's top edge, and it keeps that
  // place. Elsewhere its ink stays clear of its own outline's level sides too.
  const auto atcorner = [&] { return !e.points.empty() && e.points[0].x == s.minx && e.points[0].y == s.maxy + h * 0.25; };
  const auto clear = [&] {
    if (overprints(d, e) || crossedbyanyline(d, e, s.boundary)) return false;
    const auto b = d.boundingbox(e);
    return !(b && overotherstructure(d, *b, s)) && (atcorner() || !onlevelside());
  };
  if (clear()) return;
  const auto box = d.boundingbox(e);
  if (!box) return;
  // Beside the outline's left side its letters end a gap short of it: the blanks after them
  // (the header ends in one) take no room.
  const bbox ink = inkof().value_or(*box);
  const double width = box->max.x - box->min.x, inkright = ink.max.x - box->min.x, gap = 0.25 * h;
  const double ow = s.maxx - s.minx, oh = s.maxy - s.miny;
  std::vector<std::pair<double, double>> moves;
  const double step = std::max(h, ow / 64);
  // Moves along the outline from its corner, a step at a time, as far out as the header is long.
  std::vector<double> along;
  for (int k = -static_cast<int>(std::ceil(width / step)); k * step <= ow + 1e-9; ++k) along.push_back(k * step);
  // Within two and a half heights of the outline: over its top, down either side, under it.
  for (const double up : {0.0, 1.5 * h, 2.5 * h})
    for (const double dx : along) moves.emplace_back(dx, up);
  const double rise = std::max(1.5 * h, oh / 64);
  for (double dy = 0; dy >= -(oh + 1.5 * h) - 1e-9; dy -= rise)
    for (const double out : {gap, gap + 1.25 * h, gap + 2.5 * h}) {
      moves.emplace_back(-inkright - out - box->min.x + s.minx, dy);
      moves.emplace_back(ow + out - box->min.x + s.minx, dy);
    }
  for (const double down : {1.75 * h, 3.0 * h})
    for (const double dx : along) moves.emplace_back(dx, -(oh + down));
  std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
    return std::hypot(a.first, a.second) < std::hypot(b.first, b.second);
  });
  double atx = 0, aty = 0;
  for (const auto& [dx, dy] : moves) {
    d.move(e, {0, 0, 0}, {dx - atx, dy - aty, 0});
    atx = dx, aty = dy;
    if (clear()) return;
  }
  d.move(e, {0, 0, 0}, {-atx, -aty, 0});
  // None (its neighbours' labels crowd round it): rings round the outline's box ever further out,
  // each tried from the place nearest the corner, until a place stands clear; with none within
  // the bound it stays at the corner and is told.
  if (const auto at = farclearplace(d, e, s, h, clear)) {
    d.move(e, {0, 0, 0}, {at->first, at->second, 0});
    return;
  }
  s.headerunplaced = true;
}

// The "Structure below: " label over the outline's upper left corner.
void drawlabel(rangstate& s, bool vonly, bool honly) {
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
  platform::cad::document* d = activedocument();
  entity* e = d && !handle.empty() ? d->byhandle(handle) : nullptr;
  if (!e) return;
  s.headerhandle = e->handle;
  s.headercorner = e->points.empty() ? platform::cad::point{} : e->points[0];
  placeheader(*d, *e, s, h);
}

// The header placed again from its corner where the range's own bars run through it (hooks bent
// out past the outline's edge), now that they are drawn.
void replaceheader(rangstate& s) {
  platform::cad::document* d = activedocument();
  entity* e = d && !s.headerhandle.empty() ? d->byhandle(s.headerhandle) : nullptr;
  if (!e || e->points.empty() || !crossedbyanyline(*d, *e, s.boundary)) return;
  const platform::cad::point at = e->points[0];
  d->move(*e, {0, 0, 0}, {s.headercorner.x - at.x, s.headercorner.y - at.y, 0});
  s.headerunplaced = false;
  placeheader(*d, *e, s, e->height);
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

void rangplaceheader(platform::cad::document& d, entity& header, entity& outline) {
  const auto box = d.boundingbox(outline);
  if (!box) return;
  rangstate s;
  s.boundary = &outline;
  s.minx = box->min.x, s.miny = box->min.y, s.maxx = box->max.x, s.maxy = box->max.y;
  placeheader(d, header, s, header.height > 0 ? header.height : 1);
}

rangstate* activerange() { return current; }

rangdrawing::rangdrawing(rangstate& s) : previous(current) { current = &s; }
rangdrawing::~rangdrawing() { current = previous; }

void rangeofbars(dispatchcall& c) {
  ranglabelcount = 0;
  ranglabels.resize(1);
  sg.rangrunsreport.clear();
  sg.rangunlabelled.clear();
  sg.rangcrossed.clear();
  sg.rangbentunplaced.clear();
  sg.rangbentunplacedhandles.clear();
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
  s.before = doc->order();
  std::sort(s.before.begin(), s.before.end());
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
  replaceheader(s);
  rangplacelabels(s);
  rangrebuildlines(s, *c.newlines);
}

}  // namespace cad

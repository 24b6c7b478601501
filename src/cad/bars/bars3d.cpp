// Bars drawn in 3-D: the drawn polyline replaced by a circle of the bar's radius swept along
// its path. Closed bar types overlap themselves at the closing leg, so their path is a 3-D
// polyline with the last two vertices lifted over the others.
#include <cmath>

#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadpoly.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

using platform::cad::entitykind;
using platform::cad::point;

const char* const closedtypes =
    "T10 T2 T4 T6 T12 T18 T7A T26 T28 T30 T31 T33 T34 T35 T55 T36 T38 T39 T40 T41 T64 T43 T53 T45 T88 T87 T91 "
    "T89 T92 S28 S29";

// The sweep: a solid needs a path of some length to run along.
bool sweepable(const entity& path) {
  for (std::size_t i = 1; i < path.points.size(); ++i) {
    const point& a = path.points[i - 1];
    const point& b = path.points[i];
    if (std::hypot(b.x - a.x, b.y - a.y, b.z - a.z) > 1e-9) return true;
  }
  return false;
}

}  // namespace

bool isclosedbendtype(const std::string& bendtype) { return inwordlist(closedtypes, core::trimvariant(bendtype)); }

void caddrawbars3d(entity*& e, store::barline& line, double x, double y, double angle, flag& ok) {
  ok = core::flagfalse;
  platform::cad::document* d = activedocument();
  if (!d || !e) return;
  const std::string polyline = e->handle;
  const bool is3d = e->kind == entitykind::polyline3d;
  const double r = drawbardiameter(line) / 2;
  entity* circle = nullptr;
  cadaddcircle(x, y, r, circle);
  const std::string circlehandle = circle ? circle->handle : "";
  const bool closed = !is3d && isclosedbendtype(line.typ);
  std::string sweephandle;
  if (is3d || closed) {
    const entity& src = *d->byhandle(polyline);
    entity path;
    path.kind = entitykind::polyline3d;
    path.layer = src.layer;
    path.color = src.color;
    const std::size_t n = src.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      point p = src.points[i];
      if (!is3d) p.z = i + 2 >= n ? 2.1 * r : 0;
      path.points.push_back(p);
    }
    path.bulges.assign(n, 0);
    sweephandle = d->add(std::move(path)).handle;
  } else {
    sweephandle = d->copy(polyline);
  }
  if (angle != 0) cadrotateentity(x, y, -angle, sweephandle);
  entity* sweep = d->byhandle(sweephandle);
  // A CAD application's sweep can fail for one orientation of the profile and work for
  // another; the drawing model's swept bar keeps only its path and radius, so whether it can be
  // made depends on the path alone and one try decides it.
  const bool swept = sweep && r > 0 && sweepable(*sweep);
  if (!swept) {
    core::playerrorsound();
    core::waitseconds(0.25f);
    platform::msgbox("Draw bars 3D: error in setnormal region, mx>=6", platform::okonly, "");
    d->erase(circlehandle);
    d->erase(sweephandle);
    return;
  }
  entity solid = *sweep;
  solid.xdata.clear();
  solid.xdata[platform::cad::sweptbarapp] = {{1040, "", r}};
  d->registerapp(platform::cad::sweptbarapp);
  d->erase(sweephandle);
  d->erase(polyline);
  entity* made = &d->add(std::move(solid));
  d->modified = true;
  if (angle != 0) cadrotateentity(x, y, angle, made->handle);
  d->erase(circlehandle);
  e = d->byhandle(made->handle);
  ok = core::flagtrue;
}

}  // namespace cad

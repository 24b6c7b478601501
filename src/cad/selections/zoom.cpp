/*
 * Hides the detailing screen around work in the drawing, gathers a callout's linked entities,
 * zooms to them and finds the side of a rectangle nearest a pick. A zoom by call number fills the
 * working set first and takes the extents of its handles, while a zoom by corners brings its own
 * box; both then share the margin, the window and the pause. That shared step shows the screen
 * again, so a path that leaves before it has to do so itself.
 */
#include <array>
#include <cmath>
#include <unordered_set>

#include "bending/types/envelope.h"
#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/companion.h"
#include "cad/selections/selections.h"
#include "cad/selections/selectionsupport.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "platform/dialogs.h"

namespace cad {

// --- shared by the selection commands ---

void detailingscreenhidden(bool hidden) {
  if (detailing::actionhooks.hidescreen) detailing::actionhooks.hidescreen(hidden);
}

bool selectonscreen(std::vector<entity*>& selected) {
  // Starts the list over with its placeholder, so entities count from 1 and nothing from an
  // earlier selection stays.
  selected.assign(1, nullptr);
  std::vector<std::string> names(1);
  std::array<std::int32_t, 12> counts{};
  std::int32_t total = 0, namematches = 0, blockmatches = 0;
  detailingscreenhidden(true);
  cadselectbyname("", selected, names, counts, total, namematches, blockmatches, 0);
  detailingscreenhidden(false);
  return total > 0;
}

void updateselected(const std::vector<entity*>& selected) {
  // A list of size 1 holds just the placeholder, so nothing was selected and no redraw is asked
  // for.
  if (selected.size() > 1) platform::cad::app().notify();
}

selectionbusy::selectionbusy() { platform::ui().hourglass(true); }
selectionbusy::~selectionbusy() { platform::ui().hourglass(false); }

// --- the working set of a callout ---

std::vector<std::string>* getselectionset(flag textonly, std::int32_t thiscall) {
  platform::cad::document* d = activedocument();
  if (!d) return nullptr;
  auto& set = d->selectionset(workingselectionset);
  // Emptied before any link is looked at, so a call number without entities gives an empty set and
  // not the previous callout's handles.
  set.clear();
  std::unordered_set<std::string> taken;
  const auto& links = ca.calloutlinks;
  for (std::size_t k = 1; k < links.size(); ++k) {
    const calloutlinkrecord& l = links[k];
    if (l.callno == 0) continue;
    if (textonly && l.textflag == 0) continue;
    if (thiscall != 0 && l.callno != thiscall) continue;
    const std::string handle = core::trimvariant(l.handle);
    if (core::isblanktext(handle)) continue;
    const entity* e = d->byhandle(handle);
    if (!e) continue;
    if (textonly && cadentitytype(*e) != cg.entitytypetext) continue;
    // A selection set holds an entity once, however many links name it.
    if (taken.insert(e->handle).second) set.push_back(e->handle);
  }
  return &set;
}

// --- zooms ---

void zoommargin(double& left, double& bottom, double& right, double& top) {
  const double dx = right - left, dy = top - bottom;
  const double ratio = dy != 0 ? dx / dy : 0;
  // A box 100 by 10 has ratio 10 and factor 1.58, so its sides move out by 79 and 7.9; at 40 by 20
  // the factor stays 0.5 and they move by 10 and 5. A box without height counts as ratio 0.
  const double factor = ratio > 3 ? 0.5 * std::sqrt(ratio) : 0.5;
  left -= factor * 0.5 * dx;
  right += factor * 0.5 * dx;
  bottom -= factor * 0.5 * dy;
  top += factor * 0.5 * dy;
}

namespace {

bool zoomsoff() { return cg.cadprefline27 != 0; }

// The view to the window, the pause with the view held, and the screen back.
void zoomandpause(double left, double bottom, double right, double top, float waitsec) {
  zoommargin(left, bottom, right, top);
  platform::cad::app().zoomwindow({left, bottom, 0}, {right, top, 0});
  core::waitseconds(waitsec);
  detailingscreenhidden(false);
}

}  // namespace

void zoomcallout(std::int32_t thiscall, float waitsec) {
  // Call number 0 would gather the entities of every callout, so anything below 1 is turned away
  // here.
  if (zoomsoff() || thiscall < 1) return;
  detailingscreenhidden(true);
  const std::vector<std::string>* set = getselectionset(core::flagfalse, thiscall);
  double minx = 0, miny = 0, maxx = 0, maxy = 0;
  if (set) cadentitiesextents(*set, minx, miny, maxx, maxy);
  // The corners start at 0, so a box still all zero is taken as no extents found.
  if (!set || set->empty() || (minx == 0 && miny == 0 && maxx == 0 && maxy == 0)) {
    detailingscreenhidden(false);
    return;
  }
  zoomandpause(minx, miny, maxx, maxy, waitsec);
}

void zoomcalloutbypts(double pt1x, double pt1y, double pt2x, double pt2y, float waitsec) {
  if (zoomsoff()) return;
  detailingscreenhidden(true);
  // Left and top come from the first corner, right and bottom from the second, hence the crossed
  // order of the y values.
  zoomandpause(pt1x, pt2y, pt2x, pt1y, waitsec);
}

// --- the side of a picked rectangle ---

void rectanglepickedindex(std::int32_t& pickedindex, const entity* xobjpicked, double xobjpickedptx,
                          double xobjpickedpty, double& lengthiz1, double& lengthiz2, double& lenlength,
                          flag& lensideis0to89degrees) {
  if (!xobjpicked || xobjpicked->kind != platform::cad::entitykind::lwpolyline ||
      cadlwpolyvertexcount(xobjpicked) != 4)
    return;
  double best = 999999;
  for (std::int32_t i = 1; i <= 4; ++i) {
    const std::int32_t j = i == 4 ? 1 : i + 1;
    const double x1 = cadvertexx(xobjpicked, i), y1 = cadvertexy(xobjpicked, i);
    const double x2 = cadvertexx(xobjpicked, j), y2 = cadvertexy(xobjpicked, j);
    const double length = bending::distance2d(x1, y1, x2, y2);
    if (i == 1) lengthiz1 = length;
    if (i == 2) lengthiz2 = length;
    const double d = pointlinedistance(xobjpickedptx, xobjpickedpty, x1, y1, x2, y2);
    // Strictly nearer: of two sides as near, the first keeps it.
    if (d < best) {
      best = d;
      pickedindex = i;
      lenlength = length;
      lensideis0to89degrees = core::flagfalse;
      // An upright side has no slope to divide by and keeps the flag false. For the others the
      // slope ignores the drawing direction: (0,0) to (4,3) and its reverse both give about 37
      // degrees.
      if (!nearlyequal(x1, x2)) {
        const double angle = std::atan((y2 - y1) / (x2 - x1));
        if (angle >= 0 && angle < 1.570795 * 0.999999) lensideis0to89degrees = core::flagtrue;
      }
    }
  }
}

}  // namespace cad

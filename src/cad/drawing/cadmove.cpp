/*
 * Shifts or turns the drawn entities of one callout, then brings its record into line with where
 * they now stand. The link table is first read into a list of distinct handles, and the document
 * is touched only after that, one entity at a time through a shared helper. The helper's answer
 * steers the rest: unless at least one entity was shifted, the record, the extra entity and the
 * closing wait are all skipped.
 */
#include "cad/drawing/cadmove.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"

namespace cad {

namespace {

constexpr double pi5 = 3.14159;

// Moves or turns the entity; true when a move went through.
bool moveorturn(platform::cad::document& d, entity& e, double dx, double dy, double angle, flag keeprightend,
                double previouswidth) {
  if (angle != 0) {
    d.rotate(e, {dx, dy, 0}, angle * pi5 / 180);
    return false;
  }
  double extra = 0;
  if (keeprightend) {
    double minx = 0, maxx = 0, miny = 0, maxy = 0;
    cadentitybbox(&e, minx, maxx, miny, maxy);
    double w = maxx - minx;
    // With a width of 40 before and 46 now, trailing blanks are cut and the box is measured again.
    // If that gives 44, extra is -4, and the shift to the left puts the right end back where it
    // was.
    if (previouswidth + 1.0 < w) {
      e.text = core::rtrimblanks(e.text);
      minx = maxx = miny = maxy = 0;
      cadentitybbox(&e, minx, maxx, miny, maxy);
      w = maxx - minx;
    }
    extra = previouswidth - w;
  }
  d.move(e, {0, 0, 0}, {dx + extra, dy, 0});
  return true;
}

}  // namespace

void cadmovecallouttext(std::int32_t callno, double dx, double dy, flag textonly, flag nowait, double angle,
                        flag allbuttext, flag rangcallout, flag keeprightend, const double& previouswidth) {
  if (callno <= 0) return;
  std::vector<std::string> handles, kept;
  const auto& links = ca.calloutlinks;
  for (std::size_t i = 1; i < links.size(); ++i) {
    const calloutlinkrecord& r = links[i];
    if (r.callno != callno) continue;
    if (textonly && r.textflag == 0) continue;
    if (allbuttext && r.textflag != 0) continue;
    const std::string h = core::trimvariant(r.handle);
    if (core::isblanktext(h)) continue;
    // An entity linked twice under handles that differ only in case must be shifted once, not by
    // twice the distance.
    if (std::none_of(handles.begin(), handles.end(), [&](const std::string& k) { return core::sametextignorecase(k, h); }))
      handles.push_back(h);
    if (iskeptbarlink(r)) kept.push_back(h);
  }
  platform::cad::document* d = activedocument();
  bool moved = false, keptmoved = false;
  if (d)
    for (const std::string& h : handles)
      if (entity* e = d->byhandle(h)) {
        // The helper is called before the or, so that a first success does not cut the loop's
        // later moves short.
        const bool m = moveorturn(*d, *e, dx, dy, angle, keeprightend, previouswidth);
        moved = m || moved;
        keptmoved = keptmoved || (m && std::find(kept.begin(), kept.end(), h) != kept.end());
      }
  if (!moved) return;
  if (static_cast<std::size_t>(callno) < ca.callouts.size()) {
    calloutrecord& r = ca.callouts[static_cast<std::size_t>(callno)];
    // The text's place is the record's: left where it stood (all but the text moved), it is
    // redone there, not where the rest went.
    if (r.calloutformat > 0 && !allbuttext) {
      r.hasplacement = core::flagtrue;
      r.handle2 = std::string(8, ' ');
      r.placex += dx;
      r.placey += dy;
    }
    // A line's kept bar is drawn again at the record's point: it stays where it was moved.
    if (r.structureplaced != 0 || keptmoved) {
      r.pointx += dx;
      r.pointy += dy;
    }
    if (rangcallout && d)
      if (entity* e = d->byhandle(core::trimvariant(r.handle1)))
        moveorturn(*d, *e, dx, dy, angle, keeprightend, previouswidth);
  }
  if (!nowait) core::waitseconds(1.5f);
}

}  // namespace cad

#pragma once
// The drawing fixture with the detailing screen's side of the selections: bar lines in the
// screen's array, callouts drawn as a text and a bar entity tied to their call numbers by link
// records, scripted selections, the screen's hiding and the zoom's pause recorded, and the
// selection commands installed behind the screen's seams.
#include <string>
#include "cad/calloutredo/calloutredo.h"
#include <vector>

#include "cad/cadtextfixture.h"
#include "cad/connect/connection.h"
#include "cad/selections/selections.h"
#include "core/clock.h"
#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/menus.h"
#include "materials/materials.h"

namespace seltest {

using namespace cadtest;

class selections : public cadprims {
 protected:
  // The zoom's pauses.
  static std::vector<double>& waits() { return core::waitsseen(); }
  std::vector<bool> hidden;   // the detailing screen hidden (true) and shown (false), in order

  void SetUp() override {
    cadprims::SetUp();
    resetscreen();
    cad::installselections();
    // The colour question and the erasing of callouts are the drawing's own.
    cad::installcalloutredo();
    core::setwaitingclock();
    detailing::actionhooks.hidescreen = [this](bool h) { hidden.push_back(h); };
  }
  void TearDown() override {
    cadprims::TearDown();
    resetscreen();
  }
  static void resetscreen() {
    detailing::resetmenuhooks();
    detailing::resetmenustate();
    detailing::reseteditinghooks();
    detailing::resetcodeqtystate();
    detailing::resetcodeqtyhooks();
    detailing::resetfunctiongridhooks();
  }

  // The screen's bar lines 1..n, line k carrying callnos[k - 1]: 10 #5 bars 20 feet long each,
  // weighed by the standard bar sizes.
  static void barlines(const std::vector<int>& callnos) {
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    auto& a = detailing::dg.linearray;
    a.assign(callnos.size() + 1, store::barline{});
    for (std::size_t k = 1; k < a.size(); ++k) {
      a[k].line = static_cast<std::int32_t>(k);
      a[k].qty = 10;
      a[k].szgr = core::padright("5", 12);
      a[k].taglen = 960;
      a[k].callno = static_cast<std::int16_t>(callnos[k - 1]);
    }
  }
  static store::barline& bar(int k) { return detailing::dg.linearray.at(static_cast<std::size_t>(k)); }

  // A link record tying the handle to the call number.
  static void link(const std::string& handle, int callno, int textflag) {
    cad::calloutlinkrecord r;
    r.handle = core::padright(handle, 8);
    r.callno = callno;
    r.textflag = static_cast<std::int16_t>(textflag);
    cad::ca.calloutlinks.push_back(r);
  }
  // The callout's text, its first entity (the callout record's handle1), linked as a text.
  std::string callouttext(int callno, double x, double y, const std::string& text = "4-#5 x 20'-0\"") {
    entity t;
    t.kind = entitykind::text;
    t.points = {{x, y, 0}};
    t.text = text;
    t.height = 1;
    const std::string h = doc->add(t).handle;
    auto& c = cad::ca.callouts;
    if (c.size() <= static_cast<std::size_t>(callno)) c.resize(static_cast<std::size_t>(callno) + 1);
    c[static_cast<std::size_t>(callno)].handle1 = core::padright(h, 8);
    link(h, callno, 1);
    return h;
  }
  // A drawn bar of the callout, linked.
  std::string calloutbar(int callno, double x1, double y1, double x2, double y2) {
    const std::string h = addline(x1, y1, x2, y2);
    link(h, callno, 0);
    return h;
  }
  std::string addline(double x1, double y1, double x2, double y2) {
    entity l;
    l.kind = entitykind::line;
    l.points = {{x1, y1, 0}, {x2, y2, 0}};
    return doc->add(l).handle;
  }
  std::string addpolyline(const std::vector<point>& vertices, bool closed = true) {
    entity p;
    p.kind = entitykind::lwpolyline;
    p.points = vertices;
    p.bulges.assign(vertices.size(), 0);
    p.closed = closed;
    return doc->add(p).handle;
  }
  std::string addcircle(double x, double y, double r, const std::string& layer = "0") {
    entity c;
    c.kind = entitykind::circle;
    c.points = {{x, y, 0}};
    c.radius = r;
    c.layer = layer;
    return doc->add(c).handle;
  }
  // The user's next selection on the screen (nothing: the selection is cancelled).
  void select(const std::vector<std::string>& handles) { picks->selections.emplace_back(handles); }
  void selectnothing() { picks->selections.emplace_back(std::nullopt); }
  // The user's next entity pick, at the point.
  void pick(const std::string& handle, double x, double y) {
    picks->entities.emplace_back(std::make_pair(handle, point{x, y, 0}));
  }
};

}  // namespace seltest

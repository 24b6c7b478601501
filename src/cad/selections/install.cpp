#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/selections/selections.h"
#include "cad/structures/picking/picking.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/menus/menus.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

// A command the user started needs a drawing; without one the user is told so.
bool drawingopen(const std::string& title) {
  if (activedocument()) return true;
  platform::msgbox("No drawing is open", platform::okonly + platform::exclamation, title);
  return false;
}

entity* entityof(const detailing::cadentity& e) {
  platform::cad::document* d = activedocument();
  return d && !e.empty() ? d->byhandle(e.handle) : nullptr;
}

}  // namespace

void installselections() {
  // The misc menu's two drawing buttons: false tells the menu no drawing is open.
  auto& menus = detailing::menuhooks;
  menus.zsetfcolfromcadscreen = [] {
    if (!activedocument()) return false;
    zsetfcolfromcadscreen();
    return true;
  };
  menus.Dwgselshowcallnoslinenosfnos = [] {
    if (!activedocument()) return false;
    Dwgselshowcallnoslinenosfnos();
    return true;
  };

  // The line editing engine shows the callout of a line it just drew or changed.
  detailing::editinghooks.zoomcallout = [](std::int16_t callno) { zoomcallout(callno, cg.cadprefline3); };

  // A wall's length and height from a picked rectangle.
  detailing::functiongridhooks.rectanglepickedindex = [](const detailing::cadentity& picked, double px, double py,
                                                         double& side1, double& side2, double& nearest,
                                                         bool& at0to89) {
    const entity* e = entityof(picked);
    if (!cadisrectangle(e)) return false;
    std::int32_t index = 0;
    flag rising = core::flagfalse;
    rectanglepickedindex(index, e, px, py, side1, side2, nearest, rising);
    at0to89 = rising != 0;
    return index > 0;
  };

  auto& stages = detailing::codeqtyhooks;
  // The range of bars closes an open outline it was given.
  stages.closepolyline = [](detailing::cadentity& picked) {
    entity* e = entityof(picked);
    if (!e || e->kind != platform::cad::entitykind::lwpolyline || e->points.size() < 3) return false;
    e->closed = true;
    activedocument()->modified = true;
    picked = asstageentity(*e);
    platform::cad::app().notify();
    return true;
  };
  // The closed shapes whose reference point lies in the box: the openings of a MESH outline or
  // of the quantity calculator's outline.
  stages.selectoutlinesinarea = [](double x1, double y1, double x2, double y2) {
    std::vector<entity*> found(1, nullptr);
    std::int32_t count = 0;
    flag anypolyline = core::flagfalse, includetexts = core::flagfalse;
    cadselectcalloutsinarea(nullptr, found, count, x1, y1, x2, y2, anypolyline, includetexts);
    std::vector<detailing::cadentity> out;
    for (std::size_t k = 1; k < found.size(); ++k)
      if (found[k]) out.push_back(asstageentity(*found[k]));
    return out;
  };
  stages.qtycalcpickarea = [](std::int32_t& length, std::int32_t& width) {
    if (!drawingopen("Quantity Calculator")) return false;
    flag picked = core::flagfalse;
    qtycalcpickarea(length, width, picked);
    return picked != 0;
  };
}

}  // namespace cad

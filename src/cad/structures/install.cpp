#include "cad/structures/install.h"

#include <cmath>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpick.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "cad/structures/picking/picking.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "functions/inputs/inputslots.h"

namespace cad {

namespace {

entity* find(const detailing::cadentity& e) {
  platform::cad::document* d = activedocument();
  return d && !e.empty() ? d->byhandle(e.handle) : nullptr;
}

}  // namespace

void installstructures() {
  auto lengths = [](std::string& text) { return lengthcalcwrap(text); };
  detailing::screenhooks.lengthcalcwrap = lengths;
  functions::inputs::inputhooks.lengthcalcwrap = lengths;
  detailing::editinghooks.spanspacing = [](std::string& text, std::string& spacing, std::string& szgr) {
    return spanspacing(text, spacing, szgr);
  };
  detailing::editinghooks.cadpicktwopoints = [](std::int32_t& length) {
    flag ok = 0;
    cadpicktwopoints(length, ok);
    return ok != 0;
  };
  auto& cq = detailing::codeqtyhooks;
  cq.cadpickstructure = [](int index, std::string& sizetext, bool retry, bool forced, const std::string& prompt) {
    cadpickstructure(detailing::dg.linearray, index, sizetext, core::toflag(retry), core::toflag(forced), prompt);
  };
  cq.pickedlength = [](const detailing::cadentity& e) {
    const detailing::cadentity saved = detailing::cq.pickedentity;
    detailing::cq.pickedentity = e;
    const double length = cadpickedlength();
    detailing::cq.pickedentity = saved;
    return length;
  };
  cq.entityangle = [](const detailing::cadentity& e, double& x, double& y, double& angle) {
    entity* found = find(e);
    if (!found) {
      x = e.v1x, y = e.v1y, angle = 0;
      return;
    }
    cadentityangle(found, x, y, angle);
  };
  cq.deleteentity = [](detailing::cadentity& e) {
    if (platform::cad::document* d = activedocument(); d && !e.empty()) d->erase(e.handle);
    e = detailing::cadentity{};
  };
  cq.updateentity = [](detailing::cadentity&) {
    if (platform::cad::app().changed) platform::cad::app().changed();
  };
  cq.structureoutline = [](double x, double y, double angle, const store::barline& line, flag lengthside) {
    entity* outline = nullptr;
    cadstructureoutline(x, y, angle, line, outline, lengthside);
    return outline ? asstageentity(*outline) : detailing::cadentity{};
  };
  cq.structuredispatch = [](const detailing::cadentity& e, int index, std::vector<store::barline>& work, flag) {
    cadstructuredispatch(find(e), index, detailing::dg.linearray, work, 0);
  };
  cq.cadpanelinit = [](store::barline& line, const detailing::cadentity& picked) {
    if (entity* e = find(picked)) cadpanelinit(line, *e);
  };
}

}  // namespace cad

#pragma once
// The callout redo's fixture: the callout command's drawing fixture with a release's lines on
// the detailing screen, callouts placed from their records as the redo places them, and
// lookups of the texts a callout has in the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/callouts/calloutfixture.h"
#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/bulk.h"

namespace redotest {

using core::flag;
using platform::cad::entity;
using platform::cad::entitykind;

class redoroad : public callouttest::calloutroad {
 protected:
  void SetUp() override {
    calloutroad::SetUp();
    detailing::actionhooks.deletecalloutsfromdrawingforlines = nullptr;
    detailing::dg.editedcallno = detailing::dg.pendingcallno = 0;
    detailing::eds.changedmatchingmark.clear();
    detailing::bk.redocalloutlinebyline = 0;
  }
  void TearDown() override {
    detailing::dg.editedcallno = detailing::dg.pendingcallno = 0;
    detailing::eds.changedmatchingmark.clear();
    detailing::bk = detailing::bulkstate{};
    calloutroad::TearDown();
  }

  // n plain straight lines: quantity 10 + i, size 5, 20 feet, mark "M<i>"; no call numbers.
  static void release(int n) {
    std::vector<store::barline> v;
    for (int i = 1; i <= n; ++i) v.push_back(bar(10 + i, "5", 960, "M" + std::to_string(i)));
    lines(v);
  }
  // Lines first..last become callout c of that format, placed from its record at (x, y).
  static void placecallout(std::int16_t c, std::int16_t format, int first, int last, double x, double y,
                           bool boxes = false) {
    for (int i = first; i <= last; ++i) line(i).callno = c;
    auto& callouts = cad::ca.callouts;
    if (callouts.size() <= static_cast<std::size_t>(c)) callouts.resize(static_cast<std::size_t>(c) + 1);
    cad::calloutrecord& r = callouts[static_cast<std::size_t>(c)];
    r = cad::calloutrecord{};
    r.hasplacement = -1;
    r.placex = x;
    r.placey = y;
    r.calloutformat = format;
    r.callouttext = std::string(80, ' ');
    r.choiceflags[1] = boxes ? -1 : 0;  // boxes
    r.choiceflags[5] = r.choiceflags[6] = -1;  // bent and straight bars
    cad::CADeraseandredocallout(c, 0, 0, core::flagtrue, core::flagtrue);
  }
  static const cad::calloutrecord& record(int c) { return cad::ca.callouts[static_cast<std::size_t>(c)]; }
  // The texts linked to call number c, in drawing order.
  std::vector<entity*> textsof(std::int32_t c) {
    std::vector<entity*> out;
    for (entity* e : all()) {
      std::string h;
      if (e->kind == entitykind::text && cad::Coval(e, h) == c) out.push_back(e);
    }
    return out;
  }
  std::string joined(std::int32_t c) {
    std::string s;
    for (entity* e : textsof(c)) s += e->text + "|";
    return s;
  }
  // Live links of call number c.
  static int linkcount(std::int32_t c) {
    int n = 0;
    for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k) n += cad::ca.calloutlinks[k].callno == c ? 1 : 0;
    return n;
  }
};

}  // namespace redotest

#pragma once
// The callout command's fixture: the drawing fixture (an empty drawing, scripted dialogs and
// picks) with the standard materials, a release's bar lines on the detailing screen, the ACAD
// folder in place, and the choices dialog answered by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cad/callouts/calloutstate.h"
#include "cad/callouts/choicesdialog.h"
#include "cad/callouts/inserttextcallout.h"
#include "cad/cadtextfixture.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/companion.h"
#include "cad/drawing/callouttextchoices.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "materials/materials.h"
#include "units/sizes.h"

namespace callouttest {

using core::flag;
using platform::cad::entity;
using platform::cad::entitykind;

class calloutroad : public cadtest::cadprims {
 protected:
  // The choices dialog's user: works the model's controls and presses a button. Unset: Okay.
  std::function<void(cad::choicesdialog&)> choose;
  int dialogsshown = 0;
  std::vector<std::pair<int, int>> deleted;  // the ranges whose old callouts were erased

  void SetUp() override {
    cadprims::SetUp();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    core::buildfractionsizetable();
    drive.write(settings::gs.acadfolder + "keep", "");
    cad::cg.cadprefline41 = cad::cg.cadprefline42 = 0;  // no adjusting unless a test asks
    doc->style(doc->activestyle)->height = 2;
    cad::choicesdialoghooks.showmodal = [this] {
      ++dialogsshown;
      if (choose)
        choose(cad::CADfrmzALinputs);
      else
        cad::CADfrmzALinputs.cmdOkay_Click();
    };
    previousdelete = detailing::actionhooks.deletecalloutsfromdrawingforlines.get();
    detailing::actionhooks.deletecalloutsfromdrawingforlines = [this](int a, int b) { deleted.emplace_back(a, b); };
  }
  // The stand-ins hold this fixture: they go with it, so a later suite never calls into a test
  // that has ended.
  void TearDown() override {
    detailing::actionhooks.deletecalloutsfromdrawingforlines = previousdelete;
    cad::choicesdialoghooks.showmodal = nullptr;
    cadprims::TearDown();
  }
  std::function<void(int, int)> previousdelete;

  // A fresh drawing and callout table (the lines stay).
  void newdrawing(const std::string& name) {
    cad::resetcalloutarrays();
    doc = platform::cad::app().add(name).get();
    doc->style(doc->activestyle)->height = 2;
  }
  static store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen, const std::string& mark = "",
                            std::int16_t callno = 0) {
    store::barline l;
    l.qty = qty;
    l.szgr = core::padright(size, 12);
    l.taglen = taglen;
    l.mark = core::padright(mark, 8);
    l.typ = core::padright("", 3);
    l.req = 1;
    l.times = 1;
    l.callno = callno;
    return l;
  }
  static void lines(const std::vector<store::barline>& v) {
    detailing::dg.linearray.assign(1, store::barline{});
    for (const store::barline& l : v) detailing::dg.linearray.push_back(l);
  }
  static store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  // The texts of the drawing in drawing order.
  std::vector<entity*> texts() {
    std::vector<entity*> out;
    for (entity* e : all())
      if (e->kind == entitykind::text) out.push_back(e);
    return out;
  }
  entity* textof(const std::string& s) {
    for (entity* e : texts())
      if (e->text == s) return e;
    return nullptr;
  }
  std::size_t countkind(entitykind k) {
    const std::vector<entity*> v = all();
    return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [k](entity* e) { return e->kind == k; }));
  }
  // The choices of a true callout of that format over the range.
  static void choices(std::int16_t format, int first, int last, bool boxes = false, const std::string& heading = "") {
    cad::cs.calloutformat = format;
    cad::cs.calloutfirstline = static_cast<std::int16_t>(first);
    cad::cs.calloutlastline = static_cast<std::int16_t>(last);
    auto& c = cad::cs.calloutchoices;
    c = cad::calloutchoicesrecord{};
    c.includebentbars = c.includestraightbars = -1;
    c.drawboxes = boxes ? -1 : 0;
    c.heading = heading;
  }
  // Places the rows at (x, y) as a new callout.
  void place(const std::vector<std::string>& rows, const std::vector<std::int32_t>& callnos, double x = 10,
             double y = 50, const cad::lapschedule& laps = cad::lapschedule(2), bool lap = false) {
    success = -1;
    cad::inserttextcallout(x, y, callnos, -1, success, 0, 0, lap ? -1 : 0, laps, rows);
  }
  flag success = 0;
  // The width of a text at height 2 as the drawing measures it.
  static double width(const std::string& text, double height = 2) {
    double w = 0, h = 0;
    cad::cadmeasuretext(text, height, w, h);
    return w;
  }
};

}  // namespace callouttest

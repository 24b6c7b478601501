/*
 * Connects the callout code to the detailing screen by filling the screen's hook tables with small
 * lambdas, so the screen can reach the drawing through those hooks. The lambdas turn the screen's
 * plain int and bool arguments into the types used here and fix the options the screen does not
 * choose. The two bulk hooks that change the drawing first check that one is open and report by
 * their result whether they ran.
 */
#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/cadentities.h"
#include "cad/drawing/companion.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridactions.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/bulk.h"

namespace cad {

void installcalloutredo() {
  detailing::leavinghooks.leavinglineredocalloutmaybe = [](int index) { leavinglineredocalloutmaybe(index); };
  auto& a = detailing::actionhooks;
  a.blinkcalloutsfromdrawingforlines = [](int first, int last, bool textonly) {
    blinkcalloutsfromdrawingforlines(first, last, core::toflag(textonly));
  };
  // The grid's erase of a callout (right click, double click): its texts and its record's
  // format go; leaders and a structure the user picked stay.
  a.deletecalloutsfromdrawingforlines = [](int first, int last) {
    // The leader choice has no bearing on links that are not texts: text-only mode passes over
    // them before it is looked at.
    deletecalloutsfromdrawingforlines(first, last, core::flagtrue, core::flagtrue, core::flagtrue, core::flagfalse);
  };
  a.zcolorask = [](const std::string& prompt, const std::string& title) {
    std::int32_t colour = 0;
    zcolorask(colour, prompt, title);
    return static_cast<int>(colour);
  };
  a.zcolororjustupdatecallouts = [](const std::vector<std::int32_t>& callnos, int colour) {
    zcolororjustupdatecallouts(callnos, colour);
  };
  auto& b = detailing::bulkhooks;
  b.deletecalloutsfromdrawingorredoforlines = [](int first, int last) {
    // False tells the caller that no callout was touched, so its lines are still as they were.
    if (!activedocument()) return false;
    deletecalloutsfromdrawingorredoforlines(first, last);
    return true;
  };
  b.CADeraseandredocallout = [](int callno) {
    if (!activedocument()) return false;
    CADeraseandredocallout(callno, 0, 0, core::flagtrue, core::flagtrue);
    return true;
  };
  b.calloutkind = [](int callno) {
    const auto& callouts = ca.callouts;
    // 0 means either a number outside the table or a record without a format.
    return callno >= 1 && static_cast<std::size_t>(callno) < callouts.size()
               ? static_cast<int>(callouts[static_cast<std::size_t>(callno)].calloutformat)
               : 0;
  };
  detailing::calculatorhooks.switchcallsimperialtofrommetric = [] { switchcallsimperialtofrommetric(core::flagtrue); };
  detailing::calculatorhooks.cadstatuspleasewait = [] { cadstatuspleasewait(); };
  detailing::calculatorhooks.cadstatusalldone = [] { cadstatusalldone(); };
  detailing::codeqtyhooks.rangbentlabelsdraw = [] { rangbentlabelsdraw(); };
}

}  // namespace cad

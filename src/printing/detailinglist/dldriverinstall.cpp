// Starts the printout from the detailing screen's "Print Placement List" command and "Bent"
// button.
#include "detailing/menus/menus.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

// The screen keeps the style choices that its "Bent" button sets and restores; the printout
// takes them on entry and hands back what the choices dialog made of them.
void choicesfromscreen() {
  const detailing::detaillistchoices& s = detailing::dlc;
  dlchoices.isbendingdetails = s.isbendingdetails;
  dlchoices.islabellist = s.islabellist;
  dlchoices.isvarystrbarslist = s.isvarystrbarslist;
  dlchoices.suppresspagenumbers = s.suppresspagenumbers;
  dlchoices.firstprintline = s.firstprintline;
  dlchoices.lastprintline = s.lastprintline;
  dlchoices.bendshapesoverlaid = s.bendshapesoverlaid;
}

void choicestoscreen() {
  detailing::detaillistchoices& s = detailing::dlc;
  s.isbendingdetails = dlchoices.isbendingdetails;
  s.islabellist = dlchoices.islabellist;
  s.isvarystrbarslist = dlchoices.isvarystrbarslist;
  s.suppresspagenumbers = dlchoices.suppresspagenumbers;
  s.firstprintline = dlchoices.firstprintline;
  s.lastprintline = dlchoices.lastprintline;
  s.bendshapesoverlaid = dlchoices.bendshapesoverlaid;
}

}  // namespace

void installdetailinglistmenu() {
  detailing::menuhooks.printdetailinglist = [](std::vector<store::barline>& lines, const detailing::printheadings& h,
                                               detailing::flag noask) {
    choicesfromscreen();
    printdetailinglist(lines, h.jobnumber, h.releasenumber, h.customer, h.jobname, h.materialusage, h.dwgno,
                       h.matcode, h.grade, noask);
    choicestoscreen();
  };
}

}  // namespace printing

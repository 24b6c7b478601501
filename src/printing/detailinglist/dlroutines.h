#pragma once
// The routines of the detailing list printout call one another through this table, so each
// group of routines (the driver and its loop, the line and row printers, the page headings, the
// footers and totals) can be built and tested on its own. Every routine works on the run state
// of dlstate.h and takes no arguments. Each group's install function fills its own entries; an
// entry nobody filled does nothing.
#include <functional>

namespace printing {

struct dlroutinetable {
  using routine = std::function<void()>;
  // The driver, the selection and the print loop.
  routine dlprintlist = [] {};
  routine dlprintpiecemarktags = [] {};
  routine dlprepareline = [] {};
  routine dlnextline = [] {};
  routine dlresettotals = [] {};
  routine dlsetlayoutflags = [] {};

  // The line, column and row printers.
  routine dlprintline = [] {};
  routine dlsetcolumns = [] {};
  routine dlprintrow = [] {};
  routine dlprintlineextra = [] {};
  routine dlprintcolumnheads = [] {};
  routine dlironlistnewpage = [] {};

  // The page headings.
  routine dlprintheading = [] {};
  routine dlbuildlocationtable = [] {};
  routine dlbuildpiecemarktable = [] {};

  // The footers, page weights and totals.
  routine dlprintfooter = [] {};
  routine dlpageweights = [] {};
  routine dlloadweight = [] {};
  routine dlasktotalsonpageone = [] {};
  routine dlcomputetotals = [] {};
  routine dlprinttotalspage = [] {};
  routine dlprinttotalschart = [] {};
  routine dlprintweightsummary = [] {};
  routine dlprintmtrnotice = [] {};
};
inline dlroutinetable dlr;

}  // namespace printing

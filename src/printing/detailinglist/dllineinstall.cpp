// Puts the line, row and column printers of the detailing list into the routine table.
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlroutines.h"

namespace printing {

void installdllines() {
  dlr.dlprintline = dlprintline;
  dlr.dlsetcolumns = dlsetcolumns;
  dlr.dlprintrow = dlprintrow;
  dlr.dlprintlineextra = dlprintlineextra;
  dlr.dlprintcolumnheads = dlprintcolumnheads;
  dlr.dlironlistnewpage = dlironlistnewpage;
}

}  // namespace printing

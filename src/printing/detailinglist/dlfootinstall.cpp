// The footers' and totals' entries of the detailing list's routine table.
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlroutines.h"
#include "printing/detailinglist/dltotals.h"

namespace printing {

void installdlfoot() {
  dlr.dlprintfooter = dlprintfooter;
  dlr.dlpageweights = dlpageweights;
  dlr.dlloadweight = dlloadweight;
  dlr.dlasktotalsonpageone = dlasktotalsonpageone;
  dlr.dlcomputetotals = dlcomputetotals;
  dlr.dlprinttotalspage = dlprinttotalspage;
  dlr.dlprinttotalschart = dlprinttotalschart;
  dlr.dlprintweightsummary = dlprintweightsummary;
  dlr.dlprintmtrnotice = dlprintmtrnotice;
}

}  // namespace printing

// Puts the body steps of the bar list into the printout's hooks.
#include "data/settingsstate.h"
#include "functions/engine/sort.h"
#include "lines/linekinds.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/checklist.h"
#include "printing/barlist/headings.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/loadlists/install.h"
#include "printing/shipping/shipping.h"

namespace printing {

namespace {
bool installed = false;
}

void installbarlistbody() {
  installed = true;
  barlisthooks& h = blhooks;
  h.pageheading = printpageheading;
  h.straightschedule = printstraightschedule;
  h.meshschedule = printmeshschedule;
  h.materialrow = printmaterialrow;
  h.sizetotalmaybe = printsizetotalmaybe;
  h.releasenotes = printreleasenoterows;
  h.totalspage = printtotalspage;
  installbarlistheadings();
  h.unitpriceprompts = unitpriceprompts;
  h.unitpricecompletejob = unitpricecompletejob;
  h.unitpricetable = loadunitpricetable;
  h.unitpricerow = printunitpricerow;
  h.unitpricetotals = printunitpricetotals;
  h.sortaccumulatelines = [](std::vector<store::barline>& lines, std::int16_t mode) {
    functions::sortaccumulatelines(lines, mode);
  };
  h.laborcodestext = [](std::vector<store::barline>& lines, std::int32_t first, std::int32_t last) {
    return lines::laborcodestext(lines, first, last);
  };
  installchecklistandchart();
  installloadlists();     // the recut list, the work-order summary and the load lists
  installshippinglist();  // the shipping list
  installbendsheet();     // the bend types sheet after a release printout
  if (!h.estlistprinttext)
    h.estlistprinttext = [](std::string& text, double column, double row, flag right) {
      printbarlisttext(text, column + settings::gs.parmsline342, row, right);
    };
}

void ensurebarlistbody() {
  if (!installed) installbarlistbody();
}

}  // namespace printing

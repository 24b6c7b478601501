#pragma once
// The printouts that print a load's totals, each run as a person chooses it: a bar list style
// through its choices dialog, a placing list through the detailing list's dialog, the weights
// in pounds or kilograms. The lines and the unit are read when the run prints, so one table of
// runs serves every load of a test.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/choices.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/loadlists/loadlists.h"

namespace printoutruns {

// The bar list in style, its choices dialog answered with choice (none: the style's own), the
// lengths left in the job's own unit.
inline std::function<void()> barlist(const std::vector<store::barline>& lines, const bool& kilograms,
                                     std::int16_t style, printing::blinputsbox::styleoption choice) {
  return [&lines, &kilograms, style, choice] {
    using printing::blinputsbox;
    printing::barlisthooks.choicesdialog = [choice, &kilograms](blinputsbox& b) {
      if (choice != blinputsbox::styleoption::none) b.style = choice;
      b.lengths = settings::gs.isimperiallengths ? blinputsbox::lengthsoption::imperial
                                                 : blinputsbox::lengthsoption::metric;
      b.weightsimperial = !kilograms;
      b.okay();
    };
    settings::gs.parmsline28 = style;
    std::vector<store::barline> l = lines;
    std::array<std::string, 11> notes{};
    printing::printbarlist(l, "", "J100", "J100-R1.DAT", "BUILDCO CONSTRUCTION", "RIVERSIDE BRIDGE", "WALLS", "D7", "",
                           "", "B", "60", notes, -1, 0, store::stg.curjob, store::stg.currelease);
  };
}

// A placing list of the misc menu, its layout picked by choose.
inline std::function<void()> placing(const std::vector<store::barline>& lines, const bool& kilograms,
                                     void (printing::dlinputsform::*choose)()) {
  return [&lines, &kilograms, choose] {
    detailing::dg.linearray = lines;
    printing::dlinputshook = [choose, &kilograms](printing::dlinputsform& f) {
      (f.*choose)();
      // The 8.5 x 14 list takes its weights from the weights choice, the lengths staying in
      // the job's unit; the other lists print their weights in the unit of their lengths.
      const bool imperialjob = settings::gs.isimperiallengths != 0;
      const bool imperiallengths = f.optWtlbs.enabled ? imperialjob : !kilograms;
      f.optLenimperial.value = imperiallengths;
      f.optLenmetric.value = !imperiallengths;
      if (f.optWtlbs.enabled) {
        f.optWtlbs.value = !kilograms;
        f.optWtkg.value = kilograms;
      }
      f.cmdOkay_Click();
    };
    detailing::miscmenuclick("cmdPrintplacementlist");
  };
}

// Every printout of a release that prints its totals, by name.
struct printout {
  const char* name;
  std::function<void()> print;
  bool jobsunit = false;  // prints in the job's own unit, whatever is chosen
};
inline std::vector<printout> shopprintouts(const std::vector<store::barline>& lines, const bool& kilograms) {
  using option = printing::blinputsbox::styleoption;
  using form = printing::dlinputsform;
  return {
      {"bar list style 1", barlist(lines, kilograms, 1, option::none)},
      {"bar list style 2", barlist(lines, kilograms, 2, option::none)},
      {"bar list style 3", barlist(lines, kilograms, 3, option::none)},
      {"bar list style 5", barlist(lines, kilograms, 5, option::none)},
      {"shipping list", barlist(lines, kilograms, 4, option::none)},
      {"recut list", barlist(lines, kilograms, 1, option::unionrecut)},
      {"work order summary",
       [&lines] {
         std::vector<store::barline> l = lines;
         printing::printworkordersummary(l, store::stg.curjob, store::stg.currelease);
       },
       true},
      {"portrait placing list", placing(lines, kilograms, &form::optPortrait_Click)},
      {"landscape placing list", placing(lines, kilograms, &form::optLandscape_Click)},
      {"cut sheet", placing(lines, kilograms, &form::optCutsheet_Click)},
      {"11x17", placing(lines, kilograms, &form::OptLandscape11x17_Click)},
      {"8.5x14", placing(lines, kilograms, &form::optLandscape85x14_Click)},
  };
}

}  // namespace printoutruns

// The detailing screen's misc menu starts the bar list printout through its hook.
#include <array>
#include <string>
#include <vector>

#include "detailing/menus/menus.h"
#include "printing/barlist/barlist.h"

namespace printing {

// Fills the print hook of the detailing menu with a lambda that unpacks the headings into the
// separate arguments of printbarlist.
void installbarlistmenu() {
  detailing::menuhooks.printbarlist = [](std::vector<store::barline>& lines, const detailing::printheadings& h,
                                         flag ask, flag noend, const store::jobrecord& job,
                                         const store::releaserecord& rel) {
    std::array<std::string, 11> notes{};
    // Notes are counted from 1 to 10; a shorter source leaves the remaining entries empty.
    for (std::size_t i = 1; i < notes.size() && i < h.notes.size(); ++i) notes[i] = h.notes[i];
    // Job and release arrive const, so the printout works on local copies.
    store::jobrecord j = job;
    store::releaserecord r = rel;
    printbarlist(lines, "", h.jobnumber, h.releasenumber, h.customer, h.jobname, h.materialusage, h.dwgno, "", "",
                 h.matcode, h.grade, notes, ask, noend, j, r);
    return true;
  };
}

}  // namespace printing

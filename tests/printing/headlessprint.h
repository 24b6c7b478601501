#pragma once
// The print layer as a run without the screens has it, for the printout tests: an ended
// document is only kept (printing::lastdocument, which the tests read) and the longest-bar
// texts carry no weight summary (the summary setting off). Every seam of the Qt layer and the
// line checks that the printouts reach is filled here; a test that looks at one fills its own
// over it.
#include <string>
#include <vector>

#include "bending/checks/bartexts.h"
#include "printing/pages.h"

namespace testsupport {

inline void headlessprinting() {
  printing::printhooks.showpreview = [](const printing::document&) {};
  bending::stockrebarsummarytexthook = [](const std::string&, const std::vector<store::barline>&, std::int16_t) {
    return std::string();
  };
}

}  // namespace testsupport

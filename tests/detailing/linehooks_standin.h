#pragma once
// The drawing's passes over generated lines (bend types substituted by the CAD preferences, a
// range's stock lengths) run on every function line and macro, drawing open or not. Headless
// suites stand in for them with a drawing that leaves the lines as they are, and put the
// seams back afterwards.
#include <vector>

#include "detailing/editing/codeqty.h"
#include "detailing/functionlines/functionlines.h"
#include "store/records.h"

namespace detailingtest {

inline void linesasgenerated() {
  detailing::codeqtyhooks.cadbendsubstitute = [](std::vector<store::barline>&) {};
  detailing::functionlineshooks.cadbendsubstitute = [](std::vector<store::barline>&) {};
  detailing::functionlineshooks.cadrangstocklengths = [](store::barline&, std::vector<store::barline>&) {};
}

inline void linehooksback() {
  detailing::codeqtyhooks.cadbendsubstitute = nullptr;
  detailing::functionlineshooks.cadbendsubstitute = nullptr;
  detailing::functionlineshooks.cadrangstocklengths = nullptr;
}

}  // namespace detailingtest

#pragma once
// The SAC code comparison report: for one job, the estimated tons against the produced tons
// per SAC code. A release belongs to a code through its bid item, an estimate line through its
// F field; the codes come from the job's SAC codes file of the estimating folder, else
// SACCODES.TXT. Reached from the comparison report's first question.
#include <string>
#include <vector>

namespace jobs {
class jobscreen;
}

namespace jobs::reports {

void saccodecomparisonreport(jobscreen& screen);

}  // namespace jobs::reports

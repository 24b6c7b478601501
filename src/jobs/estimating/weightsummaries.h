#pragma once
// The weight summaries of the jobs screen: the job weight summary ("Job size Rep"), the order
// weight summary ("Order Report"), the job tracking report and the estimating job weight
// summary. Each reads the bar list files of the releases (or estimates) it includes, totals
// their lines by material, bend group and coating, sums them and prints the sum on the
// estimating list printout (printestimatinglist).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "lines/totals.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace jobs {
class jobscreen;
}

namespace jobs::estimating {

using flag = core::flag;

// The last answers of the reports, kept while the jobs screen stays loaded.
struct weightsummarystate {
  std::string weightsummaryjob;
  std::string weightsummaryorder;
  std::string weightsummaryjobprefix;
  std::string trackinglimitstart;
  std::string trackinglimitend;
};
inline weightsummarystate ws;

// The estimating printout of the totals, the fallback of the seam below.
void printsummarylist(const std::string& heading, const lines::weighttotals& totals, const std::string& jobstext,
                      const std::string& releasestext, flag compactpage, flag grandtotals);

struct weightsummaryhookset {
  // The printout every summary ends in: printsummarylist (tests see the totals here).
  platform::seam<void(const std::string& heading, const lines::weighttotals& totals, const std::string& jobstext,
                      const std::string& releasestext, flag compactpage, flag grandtotals)>
      printlist{"jobs::estimating::weightsummaryhooks.printlist", printsummarylist};
};
inline weightsummaryhookset weightsummaryhooks;

// The jobs screen's buttons these reports answer: "cmdJobbysizereport" and "cmdOrderreport".
// True when the control was one of them (the report has then run).
bool estimatingcommand(jobs::jobscreen& screen, const std::string& control);

// The reports themselves, over the jobs screen's job list.
void cmdJobbysizereport_Click(jobs::jobscreen& screen);
void cmdJobbysizereportESTMODE(jobs::jobscreen& screen);
void cmdOrderreport_Click(jobs::jobscreen& screen);
void zjobtrackingreport(jobs::jobscreen& screen);

// Every weight (measure 2) and linear-feet (measure 3) cell of the table times 2.2046: a
// metric job's kilograms and metres as the pounds and feet the printout expects.
void metrictotalstopounds(lines::weighttotals& totals);

// The answers and hooks back to their start (tests).
void resetweightsummaries();
inline const int weightsummariesreset = platform::registerstatereset(&resetweightsummaries);

}  // namespace jobs::estimating

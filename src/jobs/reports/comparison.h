#pragma once
// The estimated versus production comparison report of the jobs screen ("Fab vs.Est"): the
// tons of the jobs' production (or detailing) bar lists against the tons of each job's
// estimate, by size and bending class. Its first question leads to the SAC code variant
// (saccodes.h), which runs the same job processing once per SAC code. In estimating mode the
// button sorts the job list by phone number instead.
#include <string>

#include "lines/totals.h"
#include "store/records.h"

namespace jobs {
class jobscreen;
}

namespace jobs::reports {

// The button: the phone sort in estimating mode, else the report; the grid gets the focus.
void cmdProdversusestcomparisonreport_Click(jobscreen& screen);
void prodversusestcomparisonreport(jobscreen& screen);

// One run's choices and totals, shared with the SAC code variant.
struct comparisonrun {
  std::string title;
  bool detailingfiles = false;
  bool orderfilter = false;
  std::string orderfrom, orderto;  // MM/DD/YY
  // The SAC code of this pass in the SAC variant (releases by bid item, estimate lines by F
  // field); empty in the standard report.
  std::string saccode;
  bool sacvariant = false;
  lines::weighttotals production, estimate;  // weight in short tons
};

// Fresh (zero) production and estimate totals for the materials table.
void emptycomparisontotals(comparisonrun& run);
// Adds one job's releases and estimate into the run's totals; false when the user chose
// Cancel on a missing-estimate message (the report then ends at once).
bool comparejob(comparisonrun& run, const store::jobrecord& job);
// Writes the comparison, shows it and offers the printout (the last step of both variants);
// false when the report file could not be written.
bool writecomparisonoutput(const std::string& kind, lines::weighttotals& estimate,
                           lines::weighttotals& production, const std::string& title,
                           const std::string& subtitle, const std::string& selection, bool sac,
                           const std::vector<std::string>& saccodelines);
// "For Job 1234  MAIN ST  CITY CONCRETE".
std::string forjobheading(const store::jobrecord& job);

}  // namespace jobs::reports

#pragma once
// The production report (the jobs screen's "Prod. Report"): the jobs, date range, fab location
// and unit chosen on the jobs selection screen, six length breaks typed for the run, then every
// counted rebar line of the qualifying releases added to a totals table by size (all, straight
// and bent, three and seven length classes, one bend against more, batch statistics), written
// as a text file of 75-column lines (TEMP.TXT), shown in the large text viewer and offered for
// printing. Nothing of a job, release or bar list is changed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jobs/joblist.h"
#include "platform/files.h"
#include "store/bundling.h"
#include "store/records.h"
#include "platform/state.h"

namespace jobs {

class jobscreen;

// prodreptotals(size row 1..20, column 1..30, unit 1..3): unit 1 tons, 2 pieces, 3 linear
// feet; row 20 the sum over the size rows for the columns prodrepaccumulate fills.
struct prodreptable {
  std::array<std::array<std::array<double, 4>, 31>, 21> cells{};
  double& operator()(int row, int col, int unit) { return cells[row][col][unit]; }
  double operator()(int row, int col, int unit) const { return cells[row][col][unit]; }
};

struct productionglobals {
  prodreptable prodreptotals;
  std::string prodrepbreakstext;                  // the six breaks as last typed
  const jobscreen* breaksscreen = nullptr;        // the jobs screen they were typed on
  std::array<std::string, 7> prodrepbreaks;       // 1..6 for this run
  bool datefilter = false;                        // the date range applies to this job's releases
  store::bundlingfirsttable bundling{};           // the scanned job's bundling table
  store::bundletable bundles{};
};
inline productionglobals prg;
inline void resetproductionglobals() { prg = productionglobals{}; }
inline const int productionglobalsreset = platform::registerstatereset(&resetproductionglobals);

// The button: selection screen, scan, text, viewer and print offer. Focus back to the grid.
void cmdProductionreport_Click(jobscreen& s);

// Asks the six length breaks until they are valid (input box, error sound on a refusal).
void prodrepaskbreaks(const jobscreen* s = nullptr);
// prodrepaskbreaks, then the chosen jobs (and with OR every other job) of the list.
void prodrepscan(joblist& jobs, const jobscreen* s = nullptr);
void prodrepscanjob(const std::string& jobnumber, joblist& jobs, std::int32_t index);
void prodrepscanrelease(const std::string& releasename);
// One counted line of size row 3..11, 14 or 18 of the bar list at path.
void prodrepaddline(store::barline& line, std::int16_t sizerow, const std::string& path);
// The line's number of batches by the pieces and weight one bundle holds.
double prodrepbatchcount(const store::barline& line, std::int16_t sizerow, double weight);

// The report text (every line, form feed included) and the file written from it.
std::vector<std::string> prodreplines();
platform::fileresult prodrepwritetext();

// Hooks of the report's screens (jobs/reports/ui installs them); defaults show nothing.
// showviewfilebig shows printing::prs.viewfilepath in the large viewer.
}  // namespace jobs

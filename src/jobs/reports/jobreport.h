#pragma once
// The job report (the jobs screen's "Report"): questions that fix its choices, the choice of
// jobs, the sort, one line per job with its shipped and unshipped weight (optionally a line per
// release and a pounds-by-size table per job), grand totals, then the large text viewer, the
// export and the printout. Also the hooks of the jobs screen's report buttons and
// reportscommand, which the screen's command dispatch asks first.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "core/numbers.h"
#include "store/records.h"
#include "platform/state.h"

namespace jobs {

class jobscreen;

// The answers of one run; everything off, 0 or empty at each click.
struct jobreportchoices {
  bool usedetfiles = false, weightsbydelivery = false, printtaggedheads = false;
  std::int16_t sortchoice = 0;
  std::int16_t firstjobline = 0, lastjobline = 0;
  bool selectedjobsonly = false;
  bool rangeactive = false;
  std::string rangekind;  // "Tag Date", "Delivery Date", "Bid Date", "Start Date"
  bool releasedatefilter = false, showreleases = false, ignorezerojobs = false, sizebreakdown = false;
  bool phonerangeactive = false;
  std::string materialfilter;
  bool unshippedonly = false, showcontractor = false, showjobname = false;
  bool showtons = false, showtenths = false, showstartdate = false, showbiddate = false;
  bool showorderdelivery = false, noblanklines = false;
  bool millcut = false, millcutonly = false, millcutcutlengths = false, millcutcombine = false;
  std::int32_t millcutminweight = 0;
};

// One run of the report: its choices, headings, totals, counters and the text written so far
// (lines without their line breaks; a page break is a line holding the form feed).
struct jobreportrun {
  jobreportchoices c;
  std::string reporttitle = "Job Report";
  std::string selectiontext, filtertext;
  std::string rangestart, rangeend;  // the date range bounds (jobreprangestart / end)
  std::string phonestart, phoneend;
  double totalunshipped = 0, totalshipped = 0, totalcontracttons = 0;
  float jobreportlinecount = 0;
  std::int16_t jobreportpagecount = 0;
  std::int16_t contactcolumn = 0;
  store::poundstable sizetable{};
  std::vector<std::string> lines;
  bool estimatelistlayout = false;
};

// Texts of the jobs screen kept while it stays loaded: the last date and phone ranges typed.
struct jobreportscreentexts {
  const jobscreen* screen = nullptr;
  std::string jobreprangestart, jobreprangeend, jobrepphonestart, jobrepphoneend;
};
inline jobreportscreentexts jrt;

// The report viewers, filled once at start-up by the report screens (installjobreportscreens).
struct jobreportshookset {
  // The large text viewer over printing::viewfilepath with printing::viewfiletitle, modal.
  platform::seam<void()> showviewfilebig{"jobs::jobreportshooks.showviewfilebig"};
  // The small text viewer over TEMP.TXT at the top of the screen (totals20displaytoscreen).
  platform::seam<void()> showtotals20viewer{"jobs::jobreportshooks.showtotals20viewer"};
};
inline jobreportshookset jobreportshooks;
inline void resetjobreportshooks() { jobreportshooks = jobreportshookset{}; }
inline const int jobreportshooksreset = platform::registerstatereset(&resetjobreportshooks);


// The report buttons of the jobs screen: "cmdReport", "cmdProductionreport", "cmdJobweight" and
// "cmdSavejobs" (the release report). True when the control was one of them.
bool reportscommand(jobscreen& s, const std::string& control);
// The millcut report: before a job's line (the unit basis, the estimate's lines), after a
// job's releases (its releases in millcut mode) and at the end of the run (with millcutonly
// the run's lines are emptied first). A new run of the job report starts it afresh
// (resetmillcutlink).
void millcutbeforejob(jobreportrun& r, jobscreen& s, std::int32_t jobline);
void millcutreleases(jobreportrun& r, jobscreen& s, std::int32_t jobline);
void millcutreport(jobreportrun& r);
void resetmillcutlink();
inline const int millcutlinkreset = platform::registerstatereset(&resetmillcutlink);

void cmdReport_Click(jobscreen& s);

// The parts of the run (tests use them on a run of their own).
void jobreportperjob(jobreportrun& run, jobscreen& s, std::int32_t jobline);
void jobreporttotals(jobreportrun& run);
void jobreportpageheading(jobreportrun& run);
// "12/13/2026 5:14 AM": the date and time less the seconds.
std::string jobreportdatetext(const core::datetime& t);
// The weight of a release's detailing bar list in pounds (0 when it has none).
double releasedetailingweight(const store::jobrecord& job, const store::releaserecord& rel);

}  // namespace jobs

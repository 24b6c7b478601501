#pragma once
// The job and release reports of the jobs and releases screens that write text reports: the
// job-releases listing ("Rel Report" of the jobs screen), the releases report and the shipper
// report of the releases screen, the bend count of a bar line, and what these reports share
// (the fixed-column line builder, the report clock, the viewer, the export copy). The
// comparison reports (comparison.h, saccodes.h), the totals chart by size and bending
// (totalschart.h) and the millcut report (millcut.h) use the same helpers.
//
// Each report writes its text whole to settings::gs.tempfilepath; a file that cannot be
// written is told to the user and nothing stale is shown or printed.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "platform/seam.h"
#include "platform/state.h"
#include "store/fieldprompts.h"
#include "store/records.h"

namespace jobs {
class jobscreen;
class releasescreen;
}  // namespace jobs

namespace jobs::reports {

// --- the fixed-column text line ---

// A line of width blanks.
std::string blankline(std::size_t width);
// Writes text into the line from column col (1-based); characters past the line's end are
// dropped, so a field never lengthens the line; a later field overwrites an earlier one.
void putat(std::string& line, std::int64_t col, const std::string& text);
// Text ending in column lastcol (cut at column 1 when longer).
void putending(std::string& line, std::int64_t lastcol, const std::string& text);
// A count as reports write it: a blank in place of the sign when not negative (" 5", "-5").
std::string counttext(std::int64_t n);

// --- the clock, the viewer, the jobs selection screen ---

struct releasereportshookset {
  // The large text viewer over printing::viewfilepath with the other viewer settings, modal;
  // the report screens fill it (installrelselectscreen).
  platform::seam<void()> showviewfilebig{"jobs::reports::releasereportshooks.showviewfilebig"};
  // The jobs selection screen for a report (result in store::stg.joblisttable and
  // isjoblistcancelled): the store's own, which tests may replace.
  platform::seam<void(const std::vector<store::jobrecord>& jobs)> showjobselectionscreen{
      "jobs::reports::releasereportshooks.showjobselectionscreen", store::showjobselectionscreen};
};
inline releasereportshookset releasereportshooks;
inline void resetreleasereportshooks() { releasereportshooks = releasereportshookset{}; }
inline const int releasereportshooksreset = platform::registerstatereset(&resetreleasereportshooks);

core::datetime reportnow();
// mm-dd-yyyy.
std::string datemmddyyyy(const core::datetime& t);
// "3/14/2024 2:05:09 PM", the system's general date and time format.
std::string generaldatetime(const core::datetime& t);
// The general text without its seconds: "3/14/2024 2:05 PM".
std::string datetimenoseconds(const core::datetime& t);
// MM-DD-YYYY of today (the default of end-date questions).
std::string todaydefault();

// Writes the lines to the report file, replacing it; false after telling the user why.
bool writereportfile(const std::vector<std::string>& lines);
// Sets the viewer's settings and shows the report file in the large viewer.
void showreportfile(const std::string& title, std::int16_t width, std::int16_t option);
// Copies the report file to the name when it is not blank; a failed copy is passed over.
void exportreportfile(const std::string& name);
// Shows the jobs selection screen for these jobs; true when the user chose (not cancelled).
bool pickjobs(const std::vector<store::jobrecord>& jobs);
// The job picked on the jobs selection screen (trimmed, any case).
bool isjobpicked(const std::string& jobnumber);

// The hourglass while a report works; the normal pointer when it goes.
class hourglass {
 public:
  hourglass();
  ~hourglass();
  hourglass(const hourglass&) = delete;
  hourglass& operator=(const hourglass&) = delete;
};

// --- the reports ---

// The bend count of a bar from its dimensions 1..12 (element 0 not looked at): the number of
// dimensions other than 0, less one, never below 0.
std::int32_t Bendsinbar(const std::array<std::int32_t, 13>& dim);

// Answers of the job-releases listing kept while one jobs screen stays loaded.
struct jobsreportanswers {
  const jobscreen* screen = nullptr;  // the screen they belong to
  std::int32_t startline = 0, endline = 0;
  std::string tagfrom, tagto, orderfrom, orderto, deliveryfrom, deliveryto, fabfrom, fabto;
};
inline jobsreportanswers releaselistinganswers;

// The jobs screen's job-releases listing ("Rel Report").
void releaselisting(jobscreen& screen);
// The releases screen's "Report" button: the releases report of store::stg.curjob.
void releasesreport(releasescreen& screen);
// The releases screen's "Shipper Report" button: saves the list, runs the report, then reads
// the release file again and shows the list from line 1 (also after an early end).
void cmdReportbyshipper_Click(releasescreen& screen);
void cmdreportbyshippersub(releasescreen& screen);

// The jobs screen buttons these reports answer: "cmdProdversusestcomparisonreport" (the
// comparison reports, or the phone sort in estimating mode), "cmdJobselectedrelstotalchart"
// (the totals chart by size and bending) and "cmdSavejobs" outside estimating mode (its
// caption is "Rel Report" there). True when the control was handled.
bool reportscommand2(jobscreen& screen, const std::string& control);
// The releases screen buttons: "cmdReport" and "cmdReportbyshipper". True when handled.
bool releasescommand(releasescreen& screen, const std::string& control);

}  // namespace jobs::reports

// What the text reports share: the fixed-column line, the clock, the report file, the viewer,
// the export copy and the jobs selection; the bend count; the button dispatch.
#include <ctime>

#include "core/basic.h"
#include "core/clock.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relscreen.h"
#include "jobs/reports/comparison.h"
#include "jobs/reports/releasereports.h"
#include "jobs/reports/totalschart.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/helpers.h"
#include "store/fieldprompts.h"

namespace jobs::reports {

std::string blankline(std::size_t width) { return std::string(width, ' '); }

// Columns count from 1 and the line never grows, so text is cut at its end: abc at column 4 of a
// five-character line writes only ab. A column below 1 writes nothing.
void putat(std::string& line, std::int64_t col, const std::string& text) {
  if (col < 1) return;
  const auto start = static_cast<std::size_t>(col - 1);
  for (std::size_t i = 0; i < text.size() && start + i < line.size(); ++i) line[start + i] = text[i];
}

// Right-aligns text so that its last character lands on lastcol. Text too long for the space loses
// its leading characters: 12345 ending at column 3 gives col -1, so two characters are dropped and
// 345 goes to column 1. Keep lastcol at 0 or more, because substr throws when asked to start
// beyond the text.
void putending(std::string& line, std::int64_t lastcol, const std::string& text) {
  std::int64_t col = lastcol - static_cast<std::int64_t>(text.size()) + 1;
  if (col < 1) {
    putat(line, 1, text.substr(static_cast<std::size_t>(1 - col)));
    return;
  }
  putat(line, col, text);
}

// The leading blank stands where a minus sign would, so 3 gives " 3" and -3 gives "-3". Headings
// rely on it and add no blank of their own before the number.
std::string counttext(std::int64_t n) { return (n < 0 ? "" : " ") + std::to_string(n); }

core::datetime reportnow() {
  return core::datetimenow();
}

namespace {
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string datemmddyyyy(const core::datetime& t) {
  return two(t.month) + "-" + two(t.day) + "-" + std::to_string(t.year);
}

std::string generaldatetime(const core::datetime& t) {
  // Hours 0 and 12 both leave remainder 0 and must read 12; hour 13 becomes 1 PM.
  int h = t.hour % 12;
  if (h == 0) h = 12;
  return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year) + " " +
         std::to_string(h) + ":" + two(t.minute) + ":" + two(t.second) + (t.hour < 12 ? " AM" : " PM");
}

std::string datetimenoseconds(const core::datetime& t) {
  const std::string g = generaldatetime(t);
  // The six characters cut are the colon, two second digits, a blank and AM or PM. The count holds
  // because seconds are padded to two digits.
  return g.substr(0, g.size() - 6) + " " + g.substr(g.size() - 2);
}

std::string todaydefault() { return datemmddyyyy(reportnow()); }

bool writereportfile(const std::vector<std::string>& lines) {
  const platform::fileresult r = platform::writelines(settings::gs.tempfilepath, lines);
  if (!r.ok) platform::msgbox(r.error, platform::okonly + platform::critical, "Report not written");
  return r.ok;
}

// The viewer takes no arguments, so its globals must be set before the hook runs.
void showreportfile(const std::string& title, std::int16_t width, std::int16_t option) {
  printing::viewfiletitle = title;
  printing::viewfilepath = settings::gs.tempfilepath;
  printing::viewfilewidth = width;
  printing::viewfileoption = option;
  releasereportshooks.showviewfilebig();
}

void exportreportfile(const std::string& name) {
  if (core::isblanktext(name)) return;
  // The user named the copy; a failed copy is not reported, as before.
  (void)platform::copyfile(settings::gs.tempfilepath, core::trimvariant(name));
}

// The cancel flag is not cleared here. A caller has to set it to 0 beforehand, or an old cancel
// may be read as a new one.
bool pickjobs(const std::vector<store::jobrecord>& jobs) {
  releasereportshooks.showjobselectionscreen(jobs);
  return store::stg.isjoblistcancelled == 0;
}

bool isjobpicked(const std::string& jobnumber) {
  for (std::size_t k = 1; k < store::stg.joblisttable.size(); ++k)
    if (core::sametextignorecase(store::stg.joblisttable[k], jobnumber)) return true;
  return false;
}

// Tied to scope, so an early return also switches the busy cursor off.
hourglass::hourglass() { platform::ui().hourglass(true); }
hourglass::~hourglass() { platform::ui().hourglass(false); }

// A bar with n non-zero dimensions has n - 1 bends: three legs give 2. Element 0 is not looked at,
// and a bar without dimensions gives 0 rather than -1.
std::int32_t Bendsinbar(const std::array<std::int32_t, 13>& dim) {
  std::int32_t n = 0;
  for (std::size_t k = 1; k <= 12; ++k)
    if (dim[k] != 0) ++n;
  return n > 0 ? n - 1 : 0;
}

bool reportscommand2(jobscreen& screen, const std::string& control) {
  if (control == "cmdProdversusestcomparisonreport") {
    cmdProdversusestcomparisonreport_Click(screen);
    return true;
  }
  if (control == "cmdJobselectedrelstotalchart") {
    cmdJobselectedrelstotalchart_Click(screen);
    return true;
  }
  // In estimating mode this button falls through to false, which tells the caller that it was not
  // handled here.
  if (control == "cmdSavejobs" && settings::gs.isestimatingmode == 0) {
    releaselisting(screen);
    return true;
  }
  return false;
}

bool releasescommand(releasescreen& screen, const std::string& control) {
  if (control == "cmdReport") {
    releasesreport(screen);
    return true;
  }
  if (control == "cmdReportbyshipper") {
    cmdReportbyshipper_Click(screen);
    return true;
  }
  return false;
}

}  // namespace jobs::reports

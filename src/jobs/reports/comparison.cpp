/*
 * Compares estimated with produced tons for a range or a selection of jobs, adding the weights of
 * many bar list files into the two totals of one comparisonrun. The report routine asks its
 * questions, hands each job to comparejob, and then has the summed totals written, shown and
 * printed. comparejob walks the job's releases and adds the estimate the job names, if there is
 * one. The totals must be given their size by emptycomparisontotals before the first job is added.
 * Reading a file depends on the global mode flags and the current job in settings and store, so
 * these are set just before each read. A false result means Cancel and ends the run without a
 * report.
 */
#include "jobs/reports/comparison.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/functioncodes.h"
#include "jobs/jobscreen.h"
#include "jobs/jobsort.h"
#include "jobs/reports/releasereports.h"
#include "jobs/reports/saccodes.h"
#include "lines/reports.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/pages.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/releasefiles.h"
#include "units/sizes.h"

namespace jobs::reports {

namespace {

using core::trimvariant;
const std::string crlf = "\r\n";

// The three program mode flags, given back when the object goes.
class modeflags {
 public:
  modeflags()
      : barlisting_(settings::gs.isbarlistingmode),
        detailing_(settings::gs.isdetailingmode),
        estimating_(settings::gs.isestimatingmode) {}
  // Runs on every way out of the block, early returns and exceptions included, so a mode set for
  // one file can't leak into the next step.
  ~modeflags() {
    settings::gs.isbarlistingmode = barlisting_;
    settings::gs.isdetailingmode = detailing_;
    settings::gs.isestimatingmode = estimating_;
  }
  // A copy would write the saved flags back a second time, perhaps over newer values.
  modeflags(const modeflags&) = delete;
  modeflags& operator=(const modeflags&) = delete;

 private:
  core::flag barlisting_, detailing_, estimating_;
};

// Reads and totals one bar list file into short tons.
void totalfile(const comparisonrun& run, const std::string& path, bool estimatefile, lines::weighttotals& filetotals) {
  // Element 0 is unused, here as in the other record lists, so loops start at 1.
  std::vector<store::barline> barlines(2);
  (void)store::readbarlistlines(path, barlines);  // a missing or unreadable file counts as empty
  if (run.detailingfiles) functions::blankfunctionandcommentlines(barlines);
  // In the SAC variant an estimate is filtered line by line on its fab code, while production is
  // filtered by whole release in comparejob. Other lines are emptied rather than erased, so the
  // list keeps its length.
  if (run.sacvariant && estimatefile)
    for (std::size_t i = 1; i < barlines.size(); ++i)
      if (!core::sametextignorecase(barlines[i].fab, run.saccode)) barlines[i] = store::barline{};
  lines::totalalllines(barlines, filetotals, true);
  const bool metric = settings::gs.ismetriclengths != 0;
  for (std::int32_t m = 1; m <= filetotals.rows; ++m)
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u) {
        const double w = filetotals(m, k, lines::qtyweight, u, 1);
        if (w == 0) continue;
        // Metric weights are kilograms and go through pounds: 1000 becomes 2204.6, then 1.1023
        // short tons. Otherwise the weight is already in pounds, and 4000 becomes 2.
        double t = w;
        if (metric) t *= 2.2046;
        t /= 2000;
        // Adding the difference replaces the cell's value: for 4000 pounds it adds -3998 and
        // leaves 2.
        filetotals.add(m, k, lines::qtyweight, u, 1, t - w);
      }
}

std::string estimatepath(const store::jobrecord& job) {
  return settings::gs.datadrive + "\\TRILK97\\DATA\\ESTIMATE\\" + trimvariant(job.jobcomparetothises) + ".DAT";
}

// The estimate named in "ESTCOMPAR" is a plain file name of the estimating folder; any other
// text (a folder, a drive, "..") names no estimate.
bool estimatenameissafe(const store::jobrecord& job) {
  std::string message;
  return store::issafenumberforpath(trimvariant(job.jobcomparetothises), message);
}

bool estimateexists(const store::jobrecord& job) {
  // The name is tested first, so text that is no plain file name is never looked up on disk.
  return estimatenameissafe(job) && platform::fileexists(estimatepath(job));
}

// One release (step 9); false on Cancel.
bool comparerelease(comparisonrun& run, const store::jobrecord& job, const std::string& name) {
  // Upper-cased to match the .DAT and .DET endings that are swapped below.
  std::string path = core::ucase(store::barlistfullpath(name));
  // True means go on with the next release, so a name that yields no path is just skipped.
  if (path.empty()) return true;
  const std::string number = trimvariant(store::releasenumberfromname(name));
  if (settings::gs.iscustomergrellik != 0 && !number.empty() && number.back() == '_') return true;
  lines::weighttotals filetotals;
  {
    // Lives only to the end of this block, so the flags are back before a message box can open.
    modeflags keep;
    if (run.detailingfiles) {
      settings::gs.isdetailingmode = -1;
      path = core::replaceall(path, ".DAT", ".DET");
    } else {
      settings::gs.isbarlistingmode = -1;
      path = core::replaceall(path, ".DET", ".DAT");
    }
    totalfile(run, path, false, filetotals);
  }
  if (core::sametextignorecase(number, "EST")) {
    if (!core::isblanktext(job.jobcomparetothises)) {
      // Leaves without merging the totals just read; otherwise the job's estimate would be counted
      // twice, once from this release and once from the named file.
      if (estimateexists(job)) return true;  // the named estimate is read after the releases
      const auto answer = platform::msgbox(estimatepath(job) + " Estimating Job Comparison file not found!" + crlf +
                                               "Comparing " + path + " instead",
                                           platform::okcancel + platform::exclamation, run.title);
      if (answer == platform::rescancel) return false;
    }
    // An EST release goes to the estimate side, everything else to production below.
    lines::mergetotals(filetotals, run.estimate, -1);
    return true;
  }
  lines::mergetotals(filetotals, run.production, store::isrsjobname(store::filenamewithoutdat(path)) ? 0 : -1);
  return true;
}

}  // namespace

std::string forjobheading(const store::jobrecord& job) {
  return "For Job " + trimvariant(job.jobnumber) + "  " + trimvariant(job.jobname) + "  " + trimvariant(job.customer);
}

void emptycomparisontotals(comparisonrun& run) {
  // As wide as the engine's file totals, so merging them never overflows.
  const std::int32_t coatings = materials::mg.coatingtotalsflag ? 12 : 5;
  run.production.create(materials::mg.materialcount, coatings);
  run.estimate.create(materials::mg.materialcount, coatings);
}

bool comparejob(comparisonrun& run, const store::jobrecord& job) {
  if (core::isblanktext(job.jobnumber)) return true;
  // Set before the unit modes, which are taken from the current job; totalfile then relies on them
  // to tell kilograms from pounds.
  store::stg.curjob = job;
  core::setunitmodesfromjob();
  std::vector<store::releaserecord> rels(2);
  (void)store::readreleasefile(trimvariant(job.jobnumber), rels);  // a missing file: no releases
  for (std::size_t k = 1; k < rels.size(); ++k) {
    const store::releaserecord& r = rels[k];
    if (run.orderfilter) {
      // With a date filter on, a release without a readable order date is left out.
      if (core::datetextmmddyy(r.dateordered).empty()) continue;
      if (!core::dateinrange(r.dateordered, run.orderfrom, run.orderto)) continue;
    }
    if (run.sacvariant && !core::sametextignorecase(r.relbiditem, run.saccode)) continue;
    const std::string name = trimvariant(r.releasenumber);
    if (name.empty()) continue;
    if (!comparerelease(run, job, name)) return false;
  }
  // No named estimate is no error: an EST release may already have supplied the figures in the
  // loop above.
  if (core::isblanktext(job.jobcomparetothises)) return true;
  if (!estimateexists(job)) {
    const auto answer = platform::msgbox(estimatepath(job) + " Estimating Job Comparison file not found!",
                                         platform::okcancel + platform::critical, run.title);
    // OK carries on with the next job and keeps this one's production tons.
    return answer != platform::rescancel;
  }
  lines::weighttotals filetotals;
  {
    modeflags keep;
    // -1 is the set state of these flags; the code tests them against 0.
    settings::gs.isestimatingmode = -1;
    totalfile(run, estimatepath(job), true, filetotals);
  }
  lines::mergetotals(filetotals, run.estimate, -1);
  return true;
}

bool writecomparisonoutput(const std::string& kind, lines::weighttotals& estimate, lines::weighttotals& production,
                           const std::string& title, const std::string& subtitle, const std::string& selection, bool sac,
                           const std::vector<std::string>& saccodelines) {
  // The totals are short tons by now, so the report is written in imperial mode whatever units the
  // last job had.
  settings::gs.isimperiallengths = -1;
  const platform::fileresult r =
      lines::writeproductionvsestimate(kind, estimate, production, -1, title, subtitle, selection, 36, -1,
                                       core::toflag(sac), saccodelines);
  // After a failed write nothing is shown or printed, since both steps would use the report file.
  if (!r.ok) {
    platform::msgbox(r.error, platform::okonly + platform::critical, "Report not written");
    return false;
  }
  showreportfile(title, 88, 0);
  printing::printtextfilefitted(settings::gs.tempfilepath, title, 200, 115, 10.5f, 0, 10.3f, -1);
  return true;
}

// The button has two uses. In estimating mode it sorts the job list by phoneno, with dashes and
// blanks removed so that 12-3 4 and 1234 get the same key; in other modes it starts the comparison
// report.
void cmdProdversusestcomparisonreport_Click(jobscreen& screen) {
  if (settings::gs.isestimatingmode != 0) {
    const auto n = static_cast<std::int32_t>(store::lastusedjobline(screen.joblst));
    std::vector<std::string> keys(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i)
      keys[static_cast<std::size_t>(i)] = core::ucase(core::replaceall(
          core::replaceall(trimvariant(screen.joblst[static_cast<std::size_t>(i)].phoneno), "-", ""), " ", ""));
    finishsort(screen, keys, true, false);
  } else {
    prodversusestcomparisonreport(screen);
  }
  screen.grid().setfocus();
}

void prodversusestcomparisonreport(jobscreen& screen) {
  comparisonrun run;
  run.title = "Estimated Tons Versus Production Barlists Comparison Report";
  // Answering No hands over to the SAC report, which replaces this one completely.
  if (platform::msgbox("Do you want the standard Comparison Report (instead of the SAC code comparison report)?",
                       platform::yesno, run.title) == platform::resno) {
    saccodecomparisonreport(screen);
    return;
  }
  const std::string explanation =
      "For one (or several jobs), this report compares all Production barlist (.DAT) files" + crlf + crlf +
      "TO EITHER" + crlf + crlf +
      "(Preferred method) The Estimate file (if it exists) named in the 'ESTCOMPAR' column in the (barlisting/det "
      "Mode) JOBMASTER screen" +
      crlf + crlf + "-OR-" + crlf + crlf +
      "versus a production barlist (.DAT) file containing an estimate for the complete job" + crlf +
      "In this case, the estimate file for a given job must be named EST," + crlf +
      "preceded by the job number, examples 1234-EST,12345EST" + crlf +
      "one way to generate this file is to convert an estimating file to detailing, then to barlisting" + crlf +
      "another way is to key in a summary production barlist for this comparison" + crlf;
  if (platform::msgbox(explanation, platform::okcancel, run.title) == platform::rescancel) return;
  emptycomparisontotals(run);

  const std::int32_t jobs = linecount(screen.joblst);
  std::int32_t proposed = 1;
  const std::int32_t row = screen.activerow();
  if (row >= 1 && row <= screen.linesperscreen() && screen.zindexforrow(row) <= jobs) proposed = screen.zindexforrow(row);
  const std::string first = platform::inputbox(
      "Enter Starting Job Line #" + crlf + crlf + "or, to select particular jobs, type: S", run.title,
      std::to_string(proposed));
  std::int32_t start = 0, end = 0;
  bool chosen = false;
  if (core::sametextignorecase(first, "S")) {
    chosen = true;
    if (!pickjobs(screen.joblst)) {
      core::playerrorsound();
      return;
    }
    // Picked jobs may stand anywhere, so the range covers the whole list and the loop below
    // filters it.
    start = 1;
    end = jobs;
  } else {
    // Entries are rounded half to even, so 2.5 gives 2 and 3.5 gives 4. Text without a number
    // gives 0, which ends the routine at the test below.
    start = core::clng32(core::roundhalfeven(core::val(first)));
    end = core::clng32(core::roundhalfeven(core::val(
        platform::inputbox("Enter Ending Job Line #", run.title, std::to_string(start > 1 ? start : jobs)))));
  }
  if (start == 0 || end == 0 || end < start) return;

  std::string subtitle;
  // Less 1 for the table's unused first element.
  if (chosen)
    subtitle = "For" + counttext(static_cast<std::int64_t>(store::stg.joblisttable.size()) - 1) + " SELECTED Jobs";
  else if (start == 1 && end == jobs)
    subtitle = "For All Jobs";
  else if (start == end && start >= 1 && start <= jobs)
    subtitle = forjobheading(screen.joblst[static_cast<std::size_t>(start)]);
  else
    subtitle = "For Job Lines" + counttext(start) + " thru" + counttext(end);

  std::string selection;
  std::string from = trimvariant(platform::inputbox("Enter Starting Order Date", run.title, "ALL"));
  // A readable date is put into the standard form; ALL is no date and passes unchanged to the next
  // test.
  if (!core::datetextmmddyy(from).empty()) from = core::datetextmmddyy(from);
  if (core::sametextignorecase(from, "ALL")) {
    selection = "For All Order Dates";
  } else {
    run.orderfilter = true;
    const std::string to = core::datetextmmddyy(platform::inputbox("Enter Ending Order Date", run.title, todaydefault()));
    // A starting or ending date that can't be read ends the routine without a report.
    if (core::datetextmmddyy(from).empty() || to.empty()) return;
    run.orderfrom = from;
    run.orderto = to;
    selection = "For Order Dates " + from + " thru " + to;
  }

  std::string kind = "A";
  if (platform::msgbox("Do you want to use Detailing Files (.DET) instead of Barlist files (.DAT) ",
                       platform::yesno + platform::defaultbutton2, run.title) == platform::resyes) {
    // Detailing files skip the shipping question, so kind stays A.
    run.detailingfiles = true;
    run.title = "Estimated Tons Versus Detailing Comparison Report";
  } else {
    const std::string a = core::ucase(core::left(
        trimvariant(platform::inputbox("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", "", "A")), 1));
    // Just the first letter counts, so "shipped" gives S; an empty or other entry means all.
    kind = (a == "U" || a == "S") ? a : "A";
    selection = (kind == "U"   ? "** Unshipped only **   "
                 : kind == "S" ? "** Shipped only **   "
                               : "** Shipped & Unshipped **   ") +
                selection;
  }

  {
    hourglass busy;
    for (std::int32_t i = start; i <= end; ++i) {
      if (i < 1 || i > jobs) continue;
      const store::jobrecord& job = screen.joblst[static_cast<std::size_t>(i)];
      if (chosen && !isjobpicked(job.jobnumber)) continue;
      // Cancel drops the totals gathered so far.
      if (!comparejob(run, job)) return;
    }
  }
  writecomparisonoutput(kind, run.estimate, run.production, run.title, subtitle, selection, false, {});
}

}  // namespace jobs::reports

// The four weight summaries of the jobs screen and what they share: reading a bar list file
// with the program modes switched for it, totalling its lines in estimating mode with the
// twelve coating columns, and adding (or, for an "RS_" release, subtracting) the totals.
#include "jobs/estimating/weightsummaries.h"

#include <exception>
#include <optional>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/functioncodes.h"
#include "jobs/estimating/estlist.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/relselect.h"
#include "lines/reports.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/helpers.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/releasefiles.h"
#include "units/sizes.h"

namespace jobs::estimating {

namespace {

using settings::gs;
const std::string crlf = "\r\n";

// The three program modes, put back when the guard goes.
class modeguard {
 public:
  // The constructor copies the modes as they stand, so a guard has to be alive before only()
  // changes them; only() itself saves nothing.
  modeguard() : e_(gs.isestimatingmode), b_(gs.isbarlistingmode), d_(gs.isdetailingmode) {}
  ~modeguard() {
    gs.isestimatingmode = e_;
    gs.isbarlistingmode = b_;
    gs.isdetailingmode = d_;
  }
  modeguard(const modeguard&) = delete;
  modeguard& operator=(const modeguard&) = delete;
  // The mode argument is a reference to one of the three switches just cleared, so it is set last;
  // setting it first would let the clearing wipe it out.
  static void only(flag& mode) {
    gs.isestimatingmode = 0;
    gs.isbarlistingmode = 0;
    gs.isdetailingmode = 0;
    mode = -1;
  }

 private:
  flag e_, b_, d_;
};

// The totals switches of a weight summary, set for one totalling and cleared afterwards.
class totalsswitches {
 public:
  // The destructor writes 0 rather than the earlier value, so these switches do not nest: an inner
  // object that goes first would turn them off for the outer one. totalsflag1 is touched only when
  // the constructor was asked to set it.
  explicit totalsswitches(bool flag1) : flag1_(flag1) {
    materials::mg.coatingtotalsflag = -1;
    if (flag1_) lines::lg.totalsflag1 = -1;
  }
  ~totalsswitches() {
    materials::mg.coatingtotalsflag = 0;
    if (flag1_) lines::lg.totalsflag1 = 0;
  }
  totalsswitches(const totalsswitches&) = delete;
  totalsswitches& operator=(const totalsswitches&) = delete;

 private:
  bool flag1_;
};

// The hourglass while the guard lives.
class hourglass {
 public:
  hourglass() { platform::ui().hourglass(true); }
  ~hourglass() { platform::ui().hourglass(false); }
  hourglass(const hourglass&) = delete;
  hourglass& operator=(const hourglass&) = delete;
};

// The default pointer and the focus back on the jobs grid however a report ends.
class reportend {
 public:
  // Keeps a reference, so the screen must outlive the report. This object moves the focus and
  // nothing else; the pointer is put back by hourglass.
  explicit reportend(jobscreen& s) : s_(s) {}
  ~reportend() { s_.grid().setfocus(); }
  reportend(const reportend&) = delete;
  reportend& operator=(const reportend&) = delete;

 private:
  jobscreen& s_;
};

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

// A count as the reports write it: decimal after the blank that stands for the sign.
std::string count(std::int64_t n) { return core::numstr(static_cast<double>(n)); }

lines::weighttotals emptytotals() {
  // The row count is taken from the material table at the moment of the call, with twelve coating
  // columns, so totals that are to be merged should be made while the table stays the same.
  lines::weighttotals t;
  t.create(materials::mg.materialcount, 12);
  return t;
}

// Files of the run that exist but could not be read: their totals are missing, so the user is
// told before the printout rather than handed totals that look complete.
std::vector<std::string> unreadable;

// The list is shared by every report here. Each report clears it at its start, because a report
// left early, through a cancelled box for instance, may leave names behind.
void noteunreadable(const platform::fileresult& r) {
  if (!r.ok) unreadable.push_back(r.error);
}

// Tells the user which files the totals leave out; false when the user would rather stop.
bool unreadableaccepted(const std::string& title) {
  if (unreadable.empty()) return true;
  std::string list;
  // Ten messages at most go into the box: with 12 failures the first ten are listed and "..."
  // stands for the other two.
  for (std::size_t i = 0; i < unreadable.size() && i < 10; ++i) list += crlf + unreadable[i];
  if (unreadable.size() > 10) list += crlf + "...";
  // Cleared once the text is built, so a later call in the same run names only new failures. The
  // tracking report relies on this: it asks before each printout, and a file already reported for
  // one job is not brought up again with the next.
  unreadable.clear();
  return platform::msgbox("These files could not be read and are missing from the totals:" + list + crlf + crlf +
                              "Print the totals anyway?",
                          platform::yesno + platform::exclamation, title) == platform::resyes;
}

// The lines of the list, read with the path flag off; one empty record when it has none.
std::vector<store::barline> readlines(const std::string& path) {
  // Record 0 is a placeholder and the lines start at index 1, which is why the loops here begin at
  // 1. The size is checked again after the read, so index 1 exists even when the read failed or
  // found nothing.
  std::vector<store::barline> lines(2);
  noteunreadable(store::readbarlistlines(path, lines, false));
  if (lines.size() < 2) lines.resize(2);
  return lines;
}

void readreleases(const std::string& job, std::vector<store::releaserecord>& rels) {
  // Same layout as the bar lines: record 0 is unused and at least one record follows it, possibly
  // an empty one. Loops over the releases must therefore cope with a blank release number.
  rels.assign(2, store::releaserecord{});
  noteunreadable(store::readreleasefile(job, rels));
  if (rels.size() < 2) rels.resize(2);
}

// Totals of the lines with setup line 397 on for the pass, a metric job's weights in pounds.
lines::weighttotals totallines(std::vector<store::barline>& lines) {
  lines::weighttotals t;
  // The setting is put back on both ways out: after a normal pass, and in the catch block before
  // the exception goes on to the report, which skips the release and continues with the next.
  const flag saved = gs.parmsline397;
  gs.parmsline397 = -1;
  try {
    lines::totalalllines(lines, t, true);
  } catch (...) {
    gs.parmsline397 = saved;
    throw;
  }
  gs.parmsline397 = saved;
  // Converting here, before any merge, keeps one unit in the running totals when metric and
  // imperial jobs are mixed. The switch has to belong to the job being totalled, so callers set
  // the current job and call setunitmodesfromjob first.
  if (gs.ismetriclengths) metrictotalstopounds(t);
  return t;
}

// Adds the release's totals, or subtracts them for a release named "...RS_".
void mergerelease(const lines::weighttotals& release, lines::weighttotals& into, const std::string& path) {
  // A true third argument adds and a false one subtracts, so an "RS_" file passes 0 and takes its
  // weights back out of the running totals. Calls that pass -1 directly always add.
  lines::mergetotals(release, into, core::toflag(!store::isrsjobname(store::filenamewithoutdat(path))));
}

// Fills in the code on lines that have none and leaves the others alone. The code is padded to two
// characters, so "B" is stored as "B" and a blank.
void blankcodesto(std::vector<store::barline>& lines, const std::string& code) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (core::isblanktext(lines[i].ep)) lines[i].ep = core::padright(code, 2);
}

std::string materialcode(const store::releaserecord& r) {
  // A release without a material code counts as "B", the same code the estimating summary gives
  // its blank lines.
  const std::string code = upper(r.matcode);
  return code.empty() ? "B" : code;
}

void print(const std::string& heading, const lines::weighttotals& totals, const std::string& jobstext,
           const std::string& releasestext, flag compact, flag grand) {
  // The totals have already been brought to pounds by totallines, so the printout must be imperial
  // whatever the last job used. The switch stays set afterwards; the tracking report calls
  // setunitmodesfromjob again for each job before totalling it.
  gs.isimperiallengths = -1;
  weightsummaryhooks.printlist(heading, totals, jobstext, releasestext, compact, grand);
}

// "Job: 12  " or "Jobs: 12  13  ".
std::string jobstextof(const std::vector<std::string>& jobs) {
  if (jobs.empty()) return "";
  std::string text = jobs.size() == 1 ? "Job: " : "Jobs: ";
  for (const auto& j : jobs) text += j + "  ";
  return text;
}

void addjobonce(std::vector<std::string>& jobs, const std::string& job) {
  // Comparing with the last entry is enough because the releases of one job are handled one after
  // another. A number that came back after a different job would be listed a second time.
  if (jobs.empty() || !core::sametextignorecase(jobs.back(), job)) jobs.push_back(job);
}

// The grade swap of the job weight summary: the suffix a line's size gets for the release's
// grade, "" when the size keeps its text.
std::string gradesuffix(const std::string& grade, const std::string& size) {
  // The search looks anywhere in the size text, so a size that already carries the grade is left
  // alone. With grade 75, "#5" gets "G75" while "#5G75" gets nothing.
  auto has = [&](const char* s) { return size.find(s) != std::string::npos; };
  if (core::sametextignorecase(grade, "75")) return has("75") ? "" : "G75";
  if (core::sametextignorecase(grade, "80")) return has("80") ? "" : "G80";
  if (core::sametextignorecase(grade, "100")) return has("100") ? "" : "G100";
  // Grade 40 is marked by a bare "G", so any G already in the size blocks it: "#4" gets "G", but
  // "#4G75" keeps its text.
  if (core::sametextignorecase(grade, "40")) return has("40") || has("G") ? "" : "G";
  return "";
}

// One release of the job weight summary.
void jobsummaryrelease(const store::releaserecord& rel, bool detailing, lines::weighttotals& jobtotals) {
  const std::string name = upper(rel.releasenumber);
  const std::string matcode = materialcode(rel);
  const std::string grade = upper(rel.grade);
  std::string path = store::barlistfullpath(name);
  std::vector<store::barline> lines(2);
  {
    // This guard covers just the reading. The file is read in detailing or barlisting mode, and
    // the modes are back to their earlier values at the closing brace, before estimating mode is
    // switched on for the totalling.
    modeguard modes;
    modeguard::only(detailing ? gs.isdetailingmode : gs.isbarlistingmode);
    // The extension is forced both ways because barlistfullpath may give either one. The path is
    // put in capitals first so that the replacement also finds a lower-case ".dat" or ".det".
    path = detailing ? core::replaceall(core::ucase(path), ".DAT", ".DET")
                     : core::replaceall(core::ucase(path), ".DET", ".DAT");
    // A release without a file of the chosen kind adds nothing and is not put on the unreadable
    // list, which is kept for files that exist but fail to read.
    if (path.empty() || !core::fileexists(path)) return;
    lines = readlines(path);
    if (detailing) functions::blankfunctionandcommentlines(lines);
  }
  // From here to the end estimating mode and the coating switches are on. They are destroyed in
  // reverse order, switches first and modes second, also when the totalling throws.
  modeguard modes;
  modeguard::only(gs.isestimatingmode);
  totalsswitches switches(true);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    if (core::isblanktext(l.ep)) l.ep = core::padright(matcode, 2);
    // Grade 60 and a blank grade leave the sizes as they are; other grades go through gradesuffix,
    // which returns "" for any it does not know. Lines that are not rebar are skipped.
    if (materials::isrebarsize(l) && !grade.empty() && grade != "60") {
      const std::string suffix = gradesuffix(grade, l.szgr);
      if (suffix.empty()) continue;
      const std::string size = core::trimvariant(l.szgr) + suffix;
      // The new size is used only if the material table has it. With grade 75, "#5" becomes
      // "#5G75", padded to 12 characters, when that size is found; otherwise the line is totalled
      // under its old size.
      if (materials::materialindexbysize(size) != 0) l.szgr = core::padright(size, 12);
    }
  }
  const lines::weighttotals t = totallines(lines);
  mergerelease(t, jobtotals, path);
}

// The first job of the screen's list with that number; nullptr when none.
const store::jobrecord* findjob(const jobscreen& s, const std::string& number) {
  // The pointer refers into the screen's own list and holds only while that list is unchanged; the
  // caller copies the record at once.
  for (std::size_t i = 1; i < s.joblst.size(); ++i)
    if (core::sametextignorecase(s.joblst[i].jobnumber, number)) return &s.joblst[i];
  return nullptr;
}

// Asks again after "Invalid entry - please try again" until the answer is valid; the box's
// Cancel ends the questions (false), so a user who cannot give a valid answer is not caught.
bool invalidagain() {
  core::playerrorsound();
  return platform::msgbox("Invalid entry - please try again", platform::okcancel) != platform::rescancel;
}

}  // namespace

void metrictotalstopounds(lines::weighttotals& totals) {
  lines::weighttotals out;
  // The result is built in a second table of the same shape and assigned at the end, so no cell is
  // scaled twice.
  out.create(totals.rows, totals.coatings);
  for (std::int32_t m = 1; m <= totals.rows; ++m)
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t q = 0; q <= 3; ++q)
        for (std::int32_t u = 1; u <= 2; ++u)
          for (std::int32_t c = 1; c <= totals.coatings; ++c) {
            const double v = totals(m, k, q, u, c);
            if (v == 0) continue;
            // Only quantities 2 and 3 are weights and get the factor: 100 becomes 220.46.
            // Quantities 0 and 1 are copied unchanged. Calling this twice on the same totals would
            // scale the weights twice.
            out.add(m, k, q, u, c, q == 2 || q == 3 ? v * 2.2046 : v);
          }
  totals = out;
}

void resetweightsummaries() {
  // Besides the failed files this drops the remembered answers of the prompts and puts the print
  // hook back to its default, so a replaced hook has to be set again afterwards.
  unreadable.clear();
  ws = weightsummarystate{};
  weightsummaryhooks = weightsummaryhookset{};
}

// --- the job weight summary ---

void printsummarylist(const std::string& heading, const lines::weighttotals& totals, const std::string& jobstext,
                      const std::string& releasestext, flag compact, flag grand) {
  // Takes its arguments in the order in which print() calls the hook and passes them on, with the
  // six leading texts of the estimating list left blank.
  printestimatinglist("", "", "", "", "", "", heading, totals, jobstext, releasestext, compact, grand);
}

void cmdJobbysizereport_Click(jobscreen& s) {
  unreadable.clear();
  // In estimating mode the same button gives the date-range summary over the whole job list, and
  // none of the questions below are asked.
  if (gs.isestimatingmode) {
    cmdJobbysizereportESTMODE(s);
    return;
  }
  reportend end(s);
  const std::string title = "Job Weight Summary Report";
  if (platform::msgbox("Instead of the " + title + ", do you want the Job Tracking Report?",
                       platform::yesno + platform::defaultbutton2,
                       title + " or " + "Job Tracking Report?") == platform::resyes) {
    zjobtrackingreport(s);
    return;
  }
  // The last job number entered is offered again; the current job is proposed only when nothing is
  // remembered. A blank answer ends the report and also clears the remembered number.
  if (core::isblanktext(ws.weightsummaryjob)) ws.weightsummaryjob = core::trimvariant(store::stg.curjob.jobnumber);
  ws.weightsummaryjob = upper(platform::inputbox("For a particular Job #: Print a Weight Summary Report " +
                                                     ws.weightsummaryjob + crlf + crlf + "Enter Job Number below" +
                                                     crlf + crlf,
                                                 title, ws.weightsummaryjob));
  if (core::isblanktext(ws.weightsummaryjob)) {
    core::playerrorsound();
    return;
  }
  const bool detailing =
      platform::msgbox("Do you want to use Detailing Files (.DET) instead of Barlist files (.DAT) ",
                       platform::yesno + platform::defaultbutton2, title) == platform::resyes;
  // The question is put the other way round: No means the user wants to pick releases, so pick is
  // true on that answer.
  const bool pick = platform::msgbox("Include all releases for report?", platform::yesno + platform::defaultbutton1,
                                     title) == platform::resno;
  if (pick && !reports::pickreleasesforreport("Select Releases for Job Weight Summary Report",
                                              core::trimvariant(ws.weightsummaryjob)))
    return;
  // Held in an optional so that it can be ended before the next message box, while an early return
  // or an exception still restores the pointer.
  std::optional<hourglass> wait(std::in_place);
  core::showdisplaybox("Please Wait . . .", 0.3f);
  lines::weighttotals jobtotals = emptytotals();
  const std::string job = ws.weightsummaryjob;
  core::showdisplaybox("Searching Job " + job, 0.2f);
  std::vector<store::releaserecord> rels;
  readreleases(job, rels);
  std::vector<std::string> jobsincluded;
  for (std::size_t r = 1; r < rels.size(); ++r) {
    const store::releaserecord& rel = rels[r];
    if (pick && !reports::isreleasepicked(rel.releasenumber)) continue;
    // The job is noted as soon as one release is taken, whether or not that release turns out to
    // have a file; with no release taken the job text stays empty.
    addjobonce(jobsincluded, job);
    const store::jobrecord saved = store::stg.curjob;
    // Totalling depends on the current job and its unit modes, so the listed record is put in
    // place for the release. A job number that is not in the list is totalled under the job that
    // was current before.
    if (const store::jobrecord* found = findjob(s, job)) {
      store::stg.curjob = *found;
      core::setunitmodesfromjob();
    }
    // The exception is caught inside the loop so that the line restoring the current job is still
    // reached. The guards in jobsummaryrelease have put modes and switches back by then.
    try {
      jobsummaryrelease(rel, detailing, jobtotals);
    } catch (const std::exception&) {
      // A release that cannot be totalled adds nothing; the summary goes on.
    }
    store::stg.curjob = saved;
  }
  // Gives for example " 3 Releases selected from 12 Total Releases", or " All 12 Releases
  // Included". One is taken off the size because record 0 is a placeholder.
  const std::string releasestext =
      pick ? count(reports::pickedcount()) + " Releases selected from " + count(reports::rs.relselectlistedcount) +
                 " Total Releases"
           : " All " + count(static_cast<std::int64_t>(rels.size()) - 1) + " Releases Included";
  wait.reset();
  if (!unreadableaccepted(title)) return;
  print(std::string("***  ") + (detailing ? "DETAILING (.det)" : "BARLISTING (.dat)") +
            "  ***      Weight Summary Report",
        jobtotals, jobstextof(jobsincluded), releasestext, 0, 0);
}

// --- the order weight summary ---

void cmdOrderreport_Click(jobscreen& s) {
  unreadable.clear();
  reportend end(s);
  // The pieces switch is global to the printing, so it is cleared however the report ends;
  // otherwise the next summary would print pieces without the user having asked for them.
  struct piecesoff {
    ~piecesoff() { printpiecesnotpercent = 0; }
  } clearpieces;
  const std::string title = "Order Weight Summary Report";
  ws.weightsummaryorder = upper(platform::inputbox("For a particular Order #: Print a Weight Summary Report " +
                                                       ws.weightsummaryorder + crlf + crlf +
                                                       "Enter Order Number below" + crlf + crlf,
                                                   title, ws.weightsummaryorder));
  if (core::isblanktext(ws.weightsummaryorder)) {
    core::playerrorsound();
    return;
  }
  ws.weightsummaryjobprefix = upper(platform::inputbox(
      "Print a Weight Summary Report for Order # " + ws.weightsummaryorder + crlf + crlf +
          "To search every job for the occurrence of this order will require a lengthy search." + crlf + crlf +
          "Therefore, to expedite this search, you SHOULD enter a job number (or partial job number) below." +
          crlf + crlf + crlf + "Enter Job Number below:" + crlf + crlf,
      title, ws.weightsummaryjobprefix));
  if (core::isblanktext(ws.weightsummaryjobprefix) &&
      platform::msgbox("Search ALL Jobs. Are you sure?", platform::yesno + platform::defaultbutton2, title) !=
          platform::resyes) {
    core::playerrorsound();
    return;
  }
  printpiecesnotpercent = 0;
  if (platform::msgbox("Print Total Pieces Quantity instead of PerCent?", platform::yesno + platform::defaultbutton2,
                       title) == platform::resyes)
    printpiecesnotpercent = -1;
  std::optional<hourglass> wait(std::in_place);

  // Keeps the position in the screen's list next to the number, since the search list is filtered
  // and its own indexes no longer match.
  struct searchentry {
    std::string job;
    std::size_t index;
  };
  std::vector<searchentry> search;
  const std::string prefix = ws.weightsummaryjobprefix;
  for (std::size_t i = 1; i < s.joblst.size(); ++i) {
    const std::string number = upper(s.joblst[i].jobnumber);
    // A partial number matches from the left, ignoring case: "12" takes jobs 12, 120 and 12A but
    // not 312. An empty prefix takes every job, and blank job numbers are then skipped in the
    // search loop.
    if (prefix.empty() ||
        core::sametextignorecase(core::leftbounded(number, static_cast<std::int32_t>(prefix.size())), prefix))
      search.push_back({number, i});
  }
  if (search.empty()) {
    wait.reset();
    core::playerrorsound();
    platform::msgbox("NO Jobs matching " + prefix + " were Found", platform::okonly, "Job(s) # Not Found!");
    return;
  }
  core::showdisplaybox("Please Wait . . .", 0.3f);
  lines::weighttotals jobtotals = emptytotals();
  std::int32_t found = 0;
  std::vector<std::string> jobsincluded;
  std::string releaselist, customer, jobname;
  for (const searchentry& e : search) {
    if (core::isblanktext(e.job)) continue;
    core::showdisplaybox("Searching Job " + e.job, 0.2f);
    std::vector<store::releaserecord> rels;
    readreleases(e.job, rels);
    for (std::size_t r = 1; r < rels.size(); ++r) {
      const store::releaserecord& rel = rels[r];
      if (!core::sametextignorecase(rel.orderno, ws.weightsummaryorder)) continue;
      addjobonce(jobsincluded, e.job);
      // Counts matching releases before their files are looked for, so an order whose files are
      // missing still counts as found and prints with empty totals.
      ++found;
      releaselist += "  " + core::trimvariant(rel.releasenumber);
      const store::jobrecord saved = store::stg.curjob;
      store::stg.curjob = s.joblst[e.index];
      core::setunitmodesfromjob();
      // Each match overwrites these two, so they hold the values of the last one. They are printed
      // only when a single job was found, where the last match speaks for the whole report.
      customer = core::trimvariant(store::stg.curjob.customer);
      jobname = core::trimvariant(store::stg.curjob.jobname);
      try {
        const std::string path = store::barlistfullpath(upper(rel.releasenumber));
        if (!path.empty() && core::fileexists(path)) {
          // Reading and totalling both run in estimating mode here, unlike in the job summary, and
          // the path is used as barlistfullpath gives it.
          modeguard modes;
          modeguard::only(gs.isestimatingmode);
          totalsswitches switches(true);
          std::vector<store::barline> lines = readlines(path);
          blankcodesto(lines, materialcode(rel));
          mergerelease(totallines(lines), jobtotals, path);
        }
      } catch (const std::exception&) {
        // A release that cannot be totalled adds nothing; the summary goes on.
      }
      store::stg.curjob = saved;
    }
  }
  const std::string jobstext = jobstextof(jobsincluded);
  wait.reset();
  if (found == 0) {
    core::playerrorsound();
    platform::msgbox("Order " + ws.weightsummaryorder + " Not Found", platform::okonly + platform::exclamation,
                     "Order # Not Found!");
    return;
  }
  if (found > 1) {
    // The replacement text serves twice: it is shown in the message box and later printed in place
    // of the release numbers.
    if (found > 4) releaselist = "Order found in More than 4 releases";
    platform::msgbox("Note: Order " + ws.weightsummaryorder + " was found associated with" + count(found) +
                         " different releases" + crlf + crlf + releaselist,
                     platform::okonly + platform::information, "Order # Found in more than one release!");
  }
  if (jobsincluded.size() > 1)
    platform::msgbox("Note: Order " + ws.weightsummaryorder + " was found associated with" +
                         count(static_cast<std::int64_t>(jobsincluded.size())) + " different Jobs" + crlf + crlf +
                         jobstext,
                     platform::okonly + platform::information, "Order # Found in more than one Job!");
  if (!unreadableaccepted(title)) return;
  const std::string heading = "***  Order " + ws.weightsummaryorder + "  ***      Weight Summary Report";
  if (jobsincluded.size() == 1) {
    // Name and release list share one print field. A 30-character name with "  12A  12B" makes 40
    // and is kept; one character more and the name is dropped in favour of the releases.
    const std::string name = jobname.size() + releaselist.size() > 40 ? "" : jobname;
    print(heading, jobtotals, jobstext + " " + customer, core::trimvariant(name + " " + releaselist), 0, 0);
  } else {
    print(heading, jobtotals, jobstext, releaselist, 0, 0);
  }
}

// --- the estimating job weight summary ---

void cmdJobbysizereportESTMODE(jobscreen& s) {
  unreadable.clear();
  reportend end(s);
  const std::string range =
      upper(platform::inputbox("Use a range of Bid Dates or Start Dates or ALL Dates (B/D/ALL): ", "", "ALL"));
  // Any answer other than B or S, a blank one included, means all dates.
  bool userange = range == "B" || range == "S";
  const std::string kind = range == "B" ? "Bid Date" : "Start Date";
  std::string startdate, enddate, releasestext = "All Jobs";
  if (userange) {
    const std::string startanswer = platform::inputbox("Enter Starting " + kind, "", "");
    // "ALL" is accepted at this second question too; it turns the range off again and prints no
    // range text.
    if (core::sametextignorecase(startanswer, "ALL")) {
      userange = false;
      releasestext.clear();
    } else {
      startdate = core::datetextmmddyy(startanswer);
      enddate = core::datetextmmddyy(platform::inputbox("Enter Ending " + kind, "", ""));
      // An empty text is how a date that cannot be used shows up here, so both ends are checked
      // before any job is looked at.
      if (startdate.empty() || enddate.empty()) {
        core::playerrorsound();
        return;
      }
      releasestext = " For " + kind + "s " + startdate + " thru " + enddate;
    }
  }
  std::optional<hourglass> wait(std::in_place);
  core::showdisplaybox("Please Wait . . .", 0.3f);
  lines::weighttotals totals = emptytotals();
  for (std::size_t i = 1; i < s.joblst.size(); ++i) {
    const store::jobrecord& job = s.joblst[i];
    if (userange) {
      const std::string& date = range == "B" ? job.biddate : job.startdate;
      bool inside = false;
      // A job whose date cannot be compared is left out of a range instead of stopping the report.
      try {
        inside = core::dateinrange(date, startdate, enddate) != 0;
      } catch (const std::exception&) {
        inside = false;
      }
      if (!inside) continue;
    }
    const std::string number = core::trimvariant(job.jobnumber);
    if (number.empty()) continue;
    core::showdisplaybox("Estimating Job " + number, 0.2f);
    const store::jobrecord saved = store::stg.curjob;
    store::stg.curjob = job;
    core::setunitmodesfromjob();
    try {
      const std::string path =
          core::replaceall(core::ucase(store::barlistfullpath(number)), ".DET", ".DAT");
      if (!path.empty() && core::fileexists(path)) {
        std::vector<store::barline> lines = readlines(path);
        // No mode guard is set, because the button handler comes here only when estimating mode is
        // already on. A new caller has to make sure of that itself. The false leaves totalsflag1
        // untouched.
        totalsswitches switches(false);
        blankcodesto(lines, "B");
        // Estimates are always added; the "RS_" rule of the release summaries does not apply here.
        lines::mergetotals(totallines(lines), totals, -1);
      }
    } catch (const std::exception&) {
      // An estimate that cannot be totalled adds nothing; the summary goes on.
    }
    store::stg.curjob = saved;
  }
  wait.reset();
  if (!unreadableaccepted("Estimating Job Weight Summary")) return;
  print("***  ESTIMATING  ***      Weight Summary Report", totals, "", releasestext, 0, 0);
}

// --- the job tracking report ---

namespace {

struct limitchoice {
  const char* item;
  std::string store::releaserecord::*field;
};
// The position in this table is the number the user types, so its order must match the prompt in
// zjobtrackingreport. The code also tests by number: 1 to 4 are dates, 5 and 8 numeric ranges, 6
// and 7 a single text. Entry 0 has no field and must not be followed.
const limitchoice limitchoices[] = {
    {"", nullptr},
    {"Order Date Range", &store::releaserecord::dateordered},
    {"Tag Date Range", &store::releaserecord::datetagged},
    {"Delivery Date Range", &store::releaserecord::datetodeliver},
    {"Fab Date Range", &store::releaserecord::datetofab},
    {"Order # Range", &store::releaserecord::orderno},
    {"Fab Location", &store::releaserecord::fablocation},
    {"Input By", &store::releaserecord::inputby},
    {"Shipper # Range", &store::releaserecord::shipperno},
};

bool isdate(const std::string& text) { return core::parsedatetime(core::trimvariant(text)).has_value(); }

bool datesinorder(const std::string& start, const std::string& end) {
  auto a = core::parsedatetime(core::trimvariant(start));
  auto b = core::parsedatetime(core::trimvariant(end));
  if (!a || !b) return false;
  // Not a count of days but a number that sorts like the date: 5 March 2024 gives 20240305. The
  // time of day is ignored, so a range that starts and ends on the same day is accepted.
  auto days = [](const core::datetime& d) { return d.year * 10000 + d.month * 100 + d.day; };
  return days(*b) >= days(*a);
}

bool releasetaken(const store::releaserecord& rel, int choice) {
  // Choice 0 takes every release, and leaving here keeps the null field of entry 0 from being used
  // below.
  if (choice < 1 || choice > 8) return true;
  const std::string& value = rel.*(limitchoices[choice].field);
  if (choice <= 4) {
    try {
      return core::dateinrange(value, ws.trackinglimitstart, ws.trackinglimitend) != 0;
    } catch (const std::exception&) {
      return false;
    }
  }
  if (core::isblanktext(value)) return false;
  // Location and input by must match the whole text, ignoring case, against the start value; the
  // end value is neither asked for nor read for these two.
  if (choice == 6 || choice == 7) return core::sametextignorecase(value, ws.trackinglimitstart) != 0;
  const double v = core::val(value);
  // Both ends belong to the range: 100 to 200 takes orders 100 and 200 as well. Values are
  // compared as numbers, not as text, so 90 comes before 100.
  return v >= core::val(ws.trackinglimitstart) && v <= core::val(ws.trackinglimitend);
}

struct trackingrun {
  int choice = 0;
  bool detailing = false;
  // 'A' takes all lines, 'S' only shipped and 'U' only unshipped ones.
  char shipped = 'A';
  bool rebaronly = false;
};

void trackingfile(const std::string& filepath, const store::releaserecord& rel, const trackingrun& run,
                  lines::weighttotals& jobtotals) {
  const std::string path = store::barlistfullpath(filepath);
  if (path.empty() || !core::fileexists(path)) return;
  modeguard modes;
  modeguard::only(gs.isestimatingmode);
  totalsswitches switches(true);
  std::vector<store::barline> lines = readlines(path);
  if (run.detailing) functions::blankfunctionandcommentlines(lines);
  const std::string matcode = materialcode(rel);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    if (core::isblanktext(l.ep)) l.ep = core::padright(matcode, 2);
    const bool shipped = materials::istypet(l);
    // Lines that are not wanted are emptied, not removed, so the indexes of the loop stay valid.
    if ((run.shipped == 'S' && !shipped) || (run.shipped == 'U' && shipped)) l = store::barline{};
    if (run.rebaronly && !materials::isrebarsize(l)) l = store::barline{};
  }
  mergerelease(totallines(lines), jobtotals, path);
}

void trackingjob(const store::jobrecord& job, const trackingrun& run, lines::weighttotals& jobtotals) {
  if (core::isblanktext(job.jobnumber)) return;
  const store::jobrecord saved = store::stg.curjob;
  store::stg.curjob = job;
  core::setunitmodesfromjob();
  std::vector<store::releaserecord> rels;
  readreleases(core::trimvariant(job.jobnumber), rels);
  for (std::size_t r = 1; r < rels.size(); ++r) {
    const store::releaserecord& rel = rels[r];
    // The blank test also drops the empty record that readreleases leaves for a job without
    // releases.
    if (core::isblanktext(rel.releasenumber) || !releasetaken(rel, run.choice)) continue;
    const std::string name = core::trimvariant(rel.releasenumber);
    try {
      std::string path = store::barlistfullpath(name);
      // Estimates are left out, so this report counts releases only.
      if (store::isestimatename(store::releasenumberfromname(name))) continue;
      path = run.detailing ? core::replaceall(core::ucase(path), ".DAT", ".DET")
                           : core::replaceall(core::ucase(path), ".DET", ".DAT");
      trackingfile(path, rel, run, jobtotals);
    } catch (const std::exception&) {
      // A release that cannot be totalled adds nothing; the report goes on.
    }
  }
  store::stg.curjob = saved;
}

}  // namespace

void zjobtrackingreport(jobscreen& s) {
  unreadable.clear();
  std::string title = "Job Tracking Report";
  if (platform::msgbox("You will select one (or several jobs)" + crlf + crlf +
                           "A Job Tracking report will be printed for each job and also Grand Totals" + crlf,
                       platform::okcancel, title) == platform::rescancel)
    return;
  reportend end(s);
  struct piecesoff {
    ~piecesoff() { printpiecesnotpercent = 0; }
  } clearpieces;
  const std::int32_t jobcount = s.n();

  std::int32_t defaultstart = 1;
  const std::int32_t row = s.activerow();
  if (row >= 1 && row <= 32767 && core::withinonetocount(static_cast<std::int16_t>(row), s.linesperscreen())) {
    const std::int32_t line = s.zindexforrow(row);
    if (line <= jobcount) defaultstart = line;
  }
  const std::string startanswer = platform::inputbox(
      "Enter Starting Job Line #" + crlf + crlf + "or, to select particular jobs, type: S", title,
      core::numstr(defaultstart));
  bool pick = false;
  std::int32_t start = 0, last = 0;
  if (core::sametextignorecase(startanswer, "S")) {
    pick = true;
    store::showjobselectionscreen(s.joblst);
    if (store::stg.isjoblistcancelled) {
      core::playerrorsound();
      return;
    }
    // With picked jobs the loop runs over the whole list and each job is checked against the
    // selection, so the order printed is that of the list.
    start = 1;
    last = jobcount;
  } else {
    start = core::clng32(core::val(startanswer));
    const std::int32_t proposal = start > 1 ? start : jobcount;
    last = core::clng32(core::val(platform::inputbox("Enter Ending Job Line #", title,
                                                     core::trimvariant(core::numstr(proposal)))));
  }
  // A zero at either end or a reversed range ends the report without a message.
  if (start == 0 || last == 0 || last < start) return;

  // The limit of the releases taken.
  trackingrun run;
  std::string rangetext;
  const std::string limitprompt =
      "If you would like this report to be limited" + crlf + "to a range of one of the following items, then" + crlf +
      crlf + "Enter your choice below:" + crlf + crlf + "0) No limitations" + crlf + crlf + "1) Order Date Range" +
      crlf + crlf + "2) Tag Date Range" + crlf + crlf + "3) Delivery Date Range" + crlf + crlf +
      "4) Fab Date Range" + crlf + crlf + "5) Order # Range" + crlf + crlf + "6) Fab Location" + crlf + crlf +
      "7) Input By" + crlf + crlf + "8) Shipper # Range" + crlf + crlf + "Please enter your choice below (0-8)" +
      crlf + crlf;
  for (;;) {
    const std::string answer =
        platform::inputbox(limitprompt, "Limit Report to a Range of one of the above data items?", "");
    const double v = core::roundhalfeven(core::val(answer));
    // A blank answer has to be tested by itself, since its value would otherwise pass for choice
    // 0. Fractions are rounded before the range test: 8.4 counts as 8, 2.5 as 2 and 3.5 as 4.
    if (core::isblanktext(answer) || v < 0 || v > 8) {
      if (!invalidagain()) return;
      continue;
    }
    run.choice = static_cast<int>(v);
    if (run.choice == 0) break;
    const std::string item = limitchoices[run.choice].item;
    bool valid = false;
    while (!valid) {
      if (run.choice == 6 || run.choice == 7) {
        ws.trackinglimitstart = platform::inputbox("Enter " + item, item, ws.trackinglimitstart);
      } else {
        ws.trackinglimitstart = platform::inputbox("Enter Starting " + item, item, ws.trackinglimitstart);
        ws.trackinglimitend = platform::inputbox("Enter Ending " + item, item, ws.trackinglimitend);
      }
      // Each test runs only if the earlier ones passed. After a bad entry the values are asked for
      // again with the last answers as defaults, and Cancel in the box ends the whole report.
      valid = !core::isblanktext(ws.trackinglimitstart);
      if (valid && run.choice != 6 && run.choice != 7) valid = !core::isblanktext(ws.trackinglimitend);
      if (valid && run.choice <= 4)
        valid = isdate(ws.trackinglimitstart) && isdate(ws.trackinglimitend) &&
                datesinorder(ws.trackinglimitstart, ws.trackinglimitend);
      if (valid && (run.choice == 5 || run.choice == 8))
        valid = core::val(ws.trackinglimitend) >= core::val(ws.trackinglimitstart);
      if (!valid && !invalidagain()) return;
    }
    rangetext = run.choice == 6 || run.choice == 7
                    ? "For " + item + " " + ws.trackinglimitstart
                    : "For " + item + " " + ws.trackinglimitstart + " thru " + ws.trackinglimitend;
    break;
  }

  std::string label;
  if (platform::msgbox("Do you want to use Detailing Files (.DET) instead of Barlist files (.DAT) ",
                       platform::yesno + platform::defaultbutton2, title) == platform::resyes) {
    run.detailing = true;
    title = "Job Tracking Report - Detailing";
    run.shipped = 'A';
    label = "** Detailing (Shipped & Unshipped) **   ";
  } else {
    title = "Job Tracking Report - Barlisting";
    const std::string answer =
        core::ucase(platform::inputbox("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", "", "A"));
    // Only the first letter counts, so "unshipped" works like "U". Anything else, a blank answer
    // included, means all.
    const char first = answer.empty() ? ' ' : answer[0];
    if (first == 'U') {
      run.shipped = 'U';
      label = "** Unshipped only **   ";
    } else if (first == 'S') {
      run.shipped = 'S';
      label = "** Shipped only **   ";
    } else {
      run.shipped = 'A';
      label = "** Shipped & Unshipped **   ";
    }
  }
  printpiecesnotpercent = 0;
  if (platform::msgbox("Print Total Pieces Quantity instead of PerCent?", platform::yesno + platform::defaultbutton1,
                       title) == platform::resyes)
    printpiecesnotpercent = -1;
  run.rebaronly = platform::msgbox("Show Rebar Only (exclude mesh and accessories)",
                                   platform::yesno + platform::defaultbutton2, title) == platform::resyes;
  const bool grandonly = platform::msgbox("Do you want to print ONLY the Grand Totals?",
                                          platform::yesno + platform::defaultbutton1, title) == platform::resyes;

  // Prints one page set; false when its print dialog was cancelled.
  auto printone = [&](const std::string& headingtext, const lines::weighttotals& totals, bool grandpass) {
    // The title is captured by reference, so the printouts carry the detailing or barlisting
    // wording chosen above.
    if (!unreadableaccepted(title)) return false;
    // Cleared before printing so that a cancel left over from an earlier printout is not taken for
    // one of this page set.
    printing::printdialogcancelled = 0;
    print(headingtext + title, totals, headingtext + "    " + label, rangetext, -1, core::toflag(grandpass));
    if (printing::printdialogcancelled) {
      printing::printdialogcancelled = 0;
      core::playerrorsound();
      return false;
    }
    return true;
  };

  lines::weighttotals grand = emptytotals();
  for (std::int32_t line = start; line <= last; ++line) {
    // Lines outside the job list name no job: there is nothing to report for them.
    if (line < 1 || line > jobcount) continue;
    const store::jobrecord& job = s.joblst[static_cast<std::size_t>(line)];
    // In pick mode a job is taken when its number appears in the selection table, whose entries
    // start at index 1.
    if (pick) {
      bool chosen = false;
      for (std::size_t i = 1; i < store::stg.joblisttable.size(); ++i)
        if (core::sametextignorecase(job.jobnumber, store::stg.joblisttable[i])) chosen = true;
      if (!chosen) continue;
    }
    lines::weighttotals jobtotals = emptytotals();
    const std::string number = core::trimvariant(job.jobnumber);
    {
      // The braces end the hourglass before printone opens its boxes.
      hourglass wait;
      core::showdisplaybox(number, 0.1f);
      trackingjob(job, run, jobtotals);
    }
    // A cancelled print dialog, or a refusal to print incomplete totals, stops the run here: the
    // remaining jobs and the grand totals are not printed.
    if (!grandonly && !printone("***  Job " + number + "  ***      ", jobtotals, false)) return;
    // Always added, since releases to be subtracted have already been taken off within the job's
    // own totals.
    lines::mergetotals(jobtotals, grand, -1);
  }
  lines::weighttotals last_ = emptytotals();
  lines::mergetotals(grand, last_, -1);
  printone("GRAND TOTALS ", last_, true);
}

// --- the jobs screen's buttons ---

bool estimatingcommand(jobscreen& screen, const std::string& control) {
  // True means the control belongs to this module, even when the user cancelled the report; false
  // leaves the control to the caller.
  if (control == "cmdJobbysizereport") {
    cmdJobbysizereport_Click(screen);
    return true;
  }
  if (control == "cmdOrderreport") {
    cmdOrderreport_Click(screen);
    return true;
  }
  return false;
}

}  // namespace jobs::estimating

/*
 * Builds the weight totals chart over a range or selection of jobs. All choices are asked first
 * and kept in one totalschartrun, which then passes through every step. For each job the release
 * file is read, each release is tested against the choices, and the bar list of an accepted one is
 * added to the chart totals. If stock length columns are wanted, straight bars of those lengths
 * move from the chart into separate stock totals. Finally the text file is written, shown and
 * printed, and the totals are emptied.
 */
#include "jobs/reports/totalschart.h"

#include <cmath>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/comparison.h"
#include "jobs/reports/relselect.h"
#include "jobs/reports/releasereports.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/pages.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/releasefiles.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace jobs::reports {

namespace {

using core::trimvariant;
const std::string crlf = "\r\n";

// The line break goes between lines, not after the last one.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? crlf : "") + lines[i];
  return s;
}

bool yes(const std::string& prompt, const std::string& title, bool defaultno) {
  return platform::msgbox(prompt, platform::yesno + (defaultno ? platform::defaultbutton2 : 0), title) ==
         platform::resyes;
}

// A date range question pair; false ends the report.
bool daterange(const std::string& title, const std::string& start, const std::string& end, bool& on,
               std::string& from, std::string& to) {
  std::string a = trimvariant(platform::inputbox(start, title, "ALL"));
  // A readable date is brought to the common form; other text stays as typed so that ALL can still
  // be recognised.
  if (!core::datetextmmddyy(a).empty()) a = core::datetextmmddyy(a);
  // ALL leaves the filter off and skips the end date question.
  if (core::sametextignorecase(a, "ALL")) return true;
  on = true;
  to = core::datetextmmddyy(platform::inputbox(end, title, todaydefault()));
  from = a;
  // An unreadable start is found only here, after the end date has been asked, and either bad date
  // ends the report.
  return !core::datetextmmddyy(from).empty() && !to.empty();
}

std::string rangetext(bool on, const std::string& what, const std::string& from, const std::string& to) {
  return on ? "For " + what + " Dates " + from + " thru " + to : "For All " + what + " Dates";
}

// A blank or unreadable date lies in no range, so an active filter leaves out releases without
// that date.
bool datewithin(const std::string& date, const std::string& from, const std::string& to) {
  return !core::datetextmmddyy(date).empty() && core::dateinrange(date, from, to) != 0;
}

const std::vector<std::string>& materialmessage() {
  static const std::vector<std::string> m = {
      "Important Note: If you choose a particular material (not 'ALL'),",
      "and you mix material (e.g. epoxy and black) within one",
      "release, then this report will not be accurate!",
      "",
      "This report matches with 'Mat' on the releases screen",
      "",
      "Valid Material Codes follow:",
      "",
      "Type B or leave blank for Black bar",
      "EP will match epoxy codes EP, E, 7, 10",
      "GA is galvanized",
      "SS is stainless steel",
      "other allowable codes: FS W PB FX FR",
      "ALL will include all releases",
      "",
      "Enter your choice:"};
  return m;
}

const std::vector<std::string>& lettermessage() {
  static const std::vector<std::string> m = {"Optional: To exclude any release with a particular letter,",
                                             "Enter the letter below:",
                                             "",
                                             "",
                                             "For instance, if you enter Z,",
                                             "then releases 1234-1ZA & 1234-2Z will be excluded,",
                                             "but releases Z1234-1A & Z4567-14 will be included in this report",
                                             ""};
  return m;
}

const std::vector<std::string>& garvikchecklist() {
  static const std::vector<std::string> m = {
      "ARE THERE ANY SMOOTH DOWELS?",
      "CHECK ALL 4'-0\" & 2'-0\" REBAR TO ASSURE THEY ARE NOT 40'-0\" & 20'-0\" LENGTHS OF BARS.",
      "ARE THERE ANY CORNER BARS?",
      "IS THERE A SECOND FLOOR AND DOES IT HAVE EDGE BARS?",
      "ARE THERE ANY GIRDER BARS ON THE SECOND FLOOR?",
      "WHAT ARE THE SIZES OF THE REINFORCEMENT FOR THE SLAB & PAVEMENT?",
      "DOUBLE CHECK THE SQUARE FOOTAGE OF THE ASSUMED WEIGHT TO THE WEIGHT OF THE PRINTOUT."};
  return m;
}

// The questions, the headings and the release selection; false ends the report.
bool askchoices(totalschartrun& run, jobscreen& screen) {
  const std::string& title = run.title;
  const std::int32_t jobs = linecount(screen.joblst);
  const std::string first = platform::inputbox(
      "Enter Starting Job Line #" + crlf + crlf + "or, to select particular jobs, type: S", title, "1");
  // Blanks are removed first, so " s " also opens the job selection.
  if (core::sametextignorecase(core::replaceall(first, " ", ""), "S")) {
    run.selectedjobs = true;
    if (!pickjobs(screen.joblst)) {
      // Clears the cancel so that it does not outlive this report.
      store::stg.isjoblistcancelled = 0;
      core::playerrorsound();
      return false;
    }
    // The range covers the whole list; the main loop then takes only the picked jobs.
    run.startline = 1;
    run.endline = jobs;
  } else {
    run.startline = core::clng32(core::roundhalfeven(core::val(first)));
    run.endline = core::clng32(core::roundhalfeven(core::val(platform::inputbox(
        "Enter Ending Job Line #", title, std::to_string(run.startline < 2 ? jobs : run.startline)))));
    // A zero or reversed range ends the report without a message. An end beyond the list is
    // accepted, since the main loop skips lines that do not exist.
    if (run.startline == 0 || run.endline == 0 || run.endline < run.startline) return false;
  }
  if (!daterange(title, "Enter Starting Order Date", "Enter Ending Order Date", run.orderfilter, run.orderfrom,
                 run.orderto))
    return false;
  if (!daterange(title, "Enter Starting tag Date", "Enter Ending Tag Date", run.tagfilter, run.tagfrom, run.tagto))
    return false;
  if (!daterange(title, "Enter Starting Delivery Date", "Enter Ending Delivery Date", run.deliveryfilter,
                 run.deliveryfrom, run.deliveryto))
    return false;
  const std::string s = core::ucase(
      core::left(trimvariant(platform::inputbox("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", title, "A")), 1));
  // Any answer other than U or S counts as all.
  run.shipping = (s == "U" || s == "S") ? s : "A";
  // Asks again until the code has a coating name longer than two characters; an empty answer is
  // the way out.
  for (;;) {
    run.material = core::ucase(trimvariant(platform::inputbox(joined(materialmessage()), "Select Material", "ALL")));
    if (run.material.empty()) return false;
    if (materials::coatingnamefromcode(run.material).size() > 2) break;
    core::playerrorsound();
  }
  run.materialfilter = run.material != "ALL";
  run.tons = yes("Show Tons rather than Lbs or Linear Feet", title, false);
  run.linecounts = yes("Show Bar Line Counts", title, true);
  if (run.linecounts) {
    // Line counts are kept in the stock totals, so they need the stock columns and that question
    // is skipped.
    run.stockcolumns = true;
  } else {
    const auto a = platform::msgbox("Show Stock Length Columns (for Linear Ft, click No)", platform::yesnocancel, title);
    if (a == platform::rescancel) return false;
    run.stockcolumns = a == platform::resyes;
  }
  if (run.stockcolumns)
    readstocklengths(run, platform::inputbox("Enter from 1 to 4 Stock Lengths, separated by commas: " + crlf +
                                                 "Example 20,30,40,60",
                                             "Stock Lengths", settings::gs.parmsline272));
  // Linear feet are offered only when neither stock columns nor tons were chosen; answering No to
  // quantity selects them.
  if (!run.stockcolumns && !run.tons) run.linearfeet = !yes("Show Quantity rather than Linear Feet", title, false);
  run.rebaronly = yes("Show Rebar Only (exclude mesh and accessories)", title, true);
  run.exclusionletter = core::ucase(core::left(trimvariant(platform::inputbox(joined(lettermessage()), title, "")), 1));

  // Headings.
  const auto forline = [&](std::int32_t line) {
    // A line number outside the list gives an empty heading instead of a bad index.
    return line >= 1 && line <= jobs ? forjobheading(screen.joblst[static_cast<std::size_t>(line)]) : std::string();
  };
  // Element 0 is unused, so the size is one more than the number of picked jobs.
  const auto picked = static_cast<std::int64_t>(store::stg.joblisttable.size()) - 1;
  if (run.selectedjobs) {
    // One picked job gets its own heading, found by number; several give only a count, such as For
    // 3 SELECTED Jobs.
    if (picked == 1) {
      const std::string entry = trimvariant(store::stg.joblisttable[1]);
      for (std::int32_t i = 1; i <= jobs && !entry.empty(); ++i)
        if (core::sametextignorecase(screen.joblst[static_cast<std::size_t>(i)].jobnumber, entry)) {
          run.jobheading = forline(i);
          break;
        }
    } else {
      run.jobheading = "For" + counttext(picked) + " SELECTED Jobs";
    }
  } else if (run.startline == 1 && run.endline == jobs) {
    run.jobheading = "For All Jobs";
  } else if (run.startline == run.endline) {
    run.jobheading = forline(run.startline);
  } else {
    run.jobheading = "For Job Lines" + counttext(run.startline) + " thru" + counttext(run.endline);
  }
  run.subtitle = rangetext(run.orderfilter, "Order", run.orderfrom, run.orderto) + ", " +
                 rangetext(run.tagfilter, "Tag", run.tagfrom, run.tagto) + ", " +
                 rangetext(run.deliveryfilter, "Delivery", run.deliveryfrom, run.deliveryto) + ", " +
                 (run.shipping == "U"   ? "** Unshipped only **   "
                  : run.shipping == "S" ? "** Shipped only **   "
                                        : "** Shipped & Unshipped **   ");
  if (run.materialfilter) run.subtitle += ", Material = " + run.material;

  // A single job may take some of its releases only.
  std::string single;
  // Single releases can be chosen only when the report covers exactly one job, picked or given as
  // a range of one line. Otherwise single stays empty and the question is not asked.
  if (run.selectedjobs && picked == 1)
    single = store::stg.joblisttable[1];
  else if (!run.selectedjobs && run.startline == run.endline && run.startline >= 1 && run.startline <= jobs)
    single = screen.joblst[static_cast<std::size_t>(run.startline)].jobnumber;
  single = core::ucase(trimvariant(single));
  if (!single.empty() && !yes("Include all releases for job " + single + " in this report?", title, false)) {
    if (!pickreleasesforreport("Select Releases for " + title, single)) return false;
    run.selectedreleases = true;
  }
  return true;
}

}  // namespace

// Splits the answer into at most four lengths, keeps each as text and in two units, and remembers
// the answer in the settings. The totals table is created here too, so this must run before any
// release is added with stock columns on.
void readstocklengths(totalschartrun& run, const std::string& answer) {
  run.stocklengths = {};
  run.stocklengthsmm = {};
  run.stocklengthtexts = {};
  run.stockcount = 0;
  run.stocktotals.create(materials::mg.materialcount);
  // The added comma closes the last piece. With 20,30 the first pass takes 20 and leaves "30,",
  // the second takes 30 and leaves nothing, so stockcount is 2.
  std::string text = answer + ",";
  for (std::int16_t k = 1; k <= 4; ++k) {
    const std::size_t p = core::instr(text, ",");
    // The text is not shortened here, so the remaining passes meet the same empty piece and stop
    // as well.
    if (p <= 1) continue;  // an empty piece ends the reading
    const std::string piece = core::left(text, static_cast<std::int64_t>(p) - 1);
    run.stocklengthtexts[static_cast<std::size_t>(k)] = trimvariant(piece);
    run.stocklengths[static_cast<std::size_t>(k)] = core::parselengthinunit(piece, -1);
    run.stocklengthsmm[static_cast<std::size_t>(k)] = core::parselengthinunit(piece, 0);
    run.stockcount = k;
    text = core::mid(text, p + 1);
  }
  // Without a usable first length the stored setting stays as it was.
  if (run.stocklengths[1] <= 0) return;
  std::string& line = settings::gs.parmslines[272];
  // The padding makes sure that position 40 exists, since replace throws beyond the end of the
  // string.
  line = core::padright(line, 100);
  // Only characters 41 to 80 change. The answer is cut or padded to exactly 40, so whatever
  // follows keeps its place.
  line.replace(40, 40, core::padright(core::left(answer, 40), 40));
  settings::writeparmsfile();
  settings::refreshparmsettings();
}

// Decides whether a release belongs in the chart. Each active choice can only reject, so a release
// must pass all of them; the order of the tests does not affect the result.
bool totalschartreleasetaken(const totalschartrun& run, const store::releaserecord& r) {
  const std::string number = trimvariant(r.releasenumber);
  if (run.selectedreleases) {
    bool found = false;
    // Blank entries never match, so a selection closed with nothing picked takes no release.
    for (std::size_t k = 1; k < rs.relselectedreleases.size() && !found; ++k)
      found = !core::isblanktext(rs.relselectedreleases[k]) &&
              core::sametextignorecase(rs.relselectedreleases[k], r.releasenumber);
    if (!found) return false;
  }
  // The letter is looked for only in the part that releasenumberfromname returns, so the same
  // letter in the job number does not exclude a release.
  const std::string part = store::releasenumberfromname(number);
  if (!run.exclusionletter.empty() && part.find(run.exclusionletter) != std::string::npos) return false;
  if (run.orderfilter && !datewithin(r.dateordered, run.orderfrom, run.orderto)) return false;
  if (run.tagfilter && !datewithin(r.datetagged, run.tagfrom, run.tagto)) return false;
  if (run.deliveryfilter && !datewithin(r.datetodeliver, run.deliveryfrom, run.deliveryto)) return false;
  if (run.materialfilter) {
    // A blank code counts as B and the epoxy codes are folded into EP, so choosing EP takes them
    // all.
    std::string m = core::ucase(trimvariant(r.matcode));
    if (m.empty()) m = "B";
    if (materials::isepoxycoating(m)) m = "EP";
    if (!core::sametextignorecase(m, run.material)) return false;
  }
  // Weight still unshipped. A release with none counts as shipped, and that includes one whose
  // weights are all zero.
  const double unshipped = static_cast<double>(r.lbstable[20][3]) + r.lbstable[20][4];
  if (run.shipping == "U" && unshipped == 0) return false;
  if (run.shipping == "S" && unshipped > 0) return false;
  // Releases without a number and estimates are never charted, whatever was chosen.
  return !number.empty() && !store::isestimatename(part);
}

// Adds one release's bar list to the run. The weights are converted in a table of the release's
// own before merging, so that earlier releases are not converted again.
void totalschartaccumulate(totalschartrun& run, const std::string& releasename) {
  const std::string path = store::barlistfullpath(releasename);
  // A release without a bar list file adds nothing and gives no message.
  if (path.empty() || !platform::fileexists(path)) return;
  std::vector<store::barline> barlines(2);
  if (!store::readbarlistlines(path, barlines).ok) return;  // an unreadable list adds nothing
  lines::weighttotals releasetotals;
  if (run.rebaronly)
    lines::totalrebarlines(barlines, releasetotals, false);
  else
    lines::totalalllines(barlines, releasetotals, false);
  const bool metric = settings::gs.ismetriclengths != 0;
  if (run.tons || metric)
    for (std::int32_t i = 1; i <= releasetotals.rows; ++i)
      for (std::int32_t j = 1; j <= 5; ++j)
        for (std::int32_t k = 1; k <= 2; ++k) {
          const double w = releasetotals(i, j, lines::qtyweight, k, 1);
          double t = w;
          // Kilograms become pounds first and pounds become tons next, so 1000 kg gives 2204.6 lb
          // and then 1.1023 tons.
          if (metric) t *= 2.2046;
          if (run.tons) t /= 2000;
          // The table is changed by adding, so the difference is added to turn the stored w into
          // t.
          releasetotals.add(i, j, lines::qtyweight, k, 1, t - w);
        }
  // Covers a run whose totals were not created beforehand; the size then follows the first
  // release.
  if (run.charttotals.rows == 0) run.charttotals.create(materials::mg.materialcount, releasetotals.coatings);
  lines::mergetotals(releasetotals, run.charttotals, store::isrsjobname(releasename) ? 0 : -1);
  if (!run.stockcolumns) return;
  const std::int32_t total = materials::mg.materialcount;
  for (std::size_t i = 1; i < barlines.size(); ++i) {
    const store::barline& line = barlines[i];
    if (run.linecounts) {
      const std::int16_t m = materials::materialindexbysize(line.szgr);
      // Row 5 lies after the four stock lengths and holds the line counts. Each line of a known
      // size counts once, bent bars included, because this comes before the test for straight
      // bars.
      if (m > 0) run.stocktotals.add(5, m, 1, 1);
    }
    // Only straight rebar can be a stock length; everything else stays in the chart totals.
    if (!materials::isrebarsize(line) || bending::linehasbendtype(line)) continue;
    for (std::int16_t k = 1; k <= run.stockcount; ++k) {
      const std::int32_t stock = run.stocklengths[static_cast<std::size_t>(k)];
      const std::int32_t stockmm = run.stocklengthsmm[static_cast<std::size_t>(k)];
      // Metric tags are in millimetres: times 0.03937 gives inches, times 4 quarter inches. A 6100
      // mm bar gives about 960.6 and matches 20 feet, which is 960. The margin of 5 is an inch and
      // a quarter; the last test takes an exact millimetre length.
      const bool match = line.taglen == stock || (metric && std::fabs(line.taglen * 0.03937 * 4 - stock) < 5) ||
                         (metric && stockmm > 0 && line.taglen == stockmm);
      if (!match) continue;
      double w = lines::lineweightplain(line);
      if (run.tons) w /= 2000;
      const std::int16_t m = materials::materialindexbysize(line.szgr);
      // A size missing from the material table has no row to go to.
      if (m == 0) continue;
      const double p = core::linetotalpieces(line);
      run.stocktotals.add(k, m, 1, w);
      run.stocktotals.add(k, m, 2, p);
      run.stocktotals.add(k, total, 1, w);
      run.stocktotals.add(k, total, 2, p);
      // What went into the stock column is taken out of the straight bars, in the size row and in
      // the total row, so that the bar is not shown in both places.
      run.charttotals.add(m, lines::groupstraight, lines::qtypieces, 1, 1, -p);
      run.charttotals.add(m, lines::groupstraight, lines::qtyweight, 1, 1, -w);
      run.charttotals.add(total, lines::groupstraight, lines::qtypieces, 1, 1, -p);
      run.charttotals.add(total, lines::groupstraight, lines::qtyweight, 1, 1, -w);
    }
  }
}

// Writes the chart to the report file, then shows and prints it. Returns false after a message if
// any file step failed, in which case nothing is shown or printed.
bool totalschartoutput(totalschartrun& run) {
  settings::gs.isimperiallengths = -1;
  platform::fileresult r;
  if (run.stockcolumns) {
    std::vector<std::string> texts(run.stocklengthtexts.begin(), run.stocklengthtexts.end());
    r = lines::writereleasestotalschart(texts, run.stockcount, run.stocktotals, run.charttotals, core::toflag(run.tons),
                                        run.title, run.jobheading, run.subtitle, 36, -1, core::toflag(run.linecounts));
  } else {
    r = lines::writetotalschart(run.charttotals, core::toflag(run.tons), run.title, run.jobheading, run.subtitle, 36, -1,
                                core::toflag(run.linearfeet));
  }
  if (r.ok && settings::gs.iscustomergarvik != 0) {
    std::vector<std::string> text;
    // The checklist is appended by reading the finished file back and writing it again. A failure
    // in either step lands in r and is reported like a failed chart.
    r = platform::readlines(settings::gs.tempfilepath, text);
    if (r.ok) {
      // A blank line separates the chart from the questions.
      text.emplace_back();
      for (const std::string& q : garvikchecklist()) text.push_back(q + "    ________" + " YES        " + "________" + " NO");
      r = platform::writelines(settings::gs.tempfilepath, text);
    }
  }
  // Emptied whether or not the writing worked, so nothing carries over into another report.
  run.charttotals = {};
  run.stocktotals = {};
  // Switched on by the caller; it goes off before a message or the viewer appears.
  platform::ui().hourglass(false);
  if (!r.ok) {
    platform::msgbox(r.error, platform::okonly + platform::critical, "Report not written");
    return false;
  }
  if (run.stockcolumns)
    showreportfile(run.title, 76, 156);
  else
    showreportfile(run.title, 84, 0);
  printing::printtextfilefitted(settings::gs.tempfilepath, run.title, 200,
                                static_cast<std::int16_t>(run.stockcolumns ? 95 + 20 * run.stockcount : 95),
                                run.stockcolumns ? 8.5f : 10.5f, 0, 10.3f, -1);
  return true;
}

void jobselectedreleasestotalchartreport(jobscreen& screen) {
  totalschartrun run;
  run.charttotals.create(materials::mg.materialcount, materials::mg.coatingtotalsflag ? 12 : 5);
  // Forgets an earlier job selection and its cancel, as pickjobs clears neither.
  store::stg.joblisttable.assign(2, std::string());
  store::stg.isjoblistcancelled = 0;
  run.startline = 1;
  if (!askchoices(run, screen)) return;

  platform::ui().hourglass(true);
  core::waitseconds(0.05f);
  const std::int32_t jobs = linecount(screen.joblst);
  for (std::int32_t i = run.startline; i <= run.endline; ++i) {
    // Typed line numbers may run past either end of the list.
    if (i < 1 || i > jobs) continue;
    const store::jobrecord job = screen.joblst[static_cast<std::size_t>(i)];
    if (run.selectedjobs && !isjobpicked(job.jobnumber)) continue;
    if (core::isblanktext(job.jobnumber)) continue;
    // Set before the unit modes, which are switched for each job; totalschartaccumulate reads the
    // metric flag, so one chart can mix metric and imperial jobs.
    store::stg.curjob = job;
    core::setunitmodesfromjob();
    // One unused element, so a job without a release file gives the loop below nothing to do.
    std::vector<store::releaserecord> rels(1);
    (void)store::readreleasefile(trimvariant(job.jobnumber), rels);  // no release file: nothing
    // Stands inside the loop, but releases are selected only for a single job, so the words are
    // not piled up job after job.
    if (run.selectedreleases) run.subtitle = "For Selected Releases, " + run.subtitle;
    for (std::size_t k = 1; k < rels.size(); ++k)
      if (totalschartreleasetaken(run, rels[k])) totalschartaccumulate(run, trimvariant(rels[k].releasenumber));
  }
  core::waitseconds(0.05f);
  totalschartoutput(run);
}

void cmdJobselectedrelstotalchart_Click(jobscreen& screen) {
  jobselectedreleasestotalchartreport(screen);
  // Reached after a cancelled report too, so the keyboard goes back to the job grid either way.
  screen.grid().setfocus();
}

}  // namespace jobs::reports

// The job report: its questions, the choice of jobs, the run, and the job, release, size-table,
// page-heading and totals lines.
#include "core/clock.h"
#include "jobs/reports/jobreport.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/basic.h"
#include "core/files.h"
#include "core/state.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/functioncodes.h"
#include "jobs/jobscreen.h"
#include "jobs/jobsort.h"
#include "jobs/jobview.h"
#include "jobs/reports/jobweight.h"
#include "jobs/reports/production.h"
#include "jobs/reports/releasereports.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/releasefiles.h"
#include "units/sizes.h"

namespace jobs {

namespace {

using settings::gs;
using store::jobrecord;
using store::releaserecord;

const std::string crlf = "\r\n";

// A line of blanks written into from 1-based columns; nothing passes its end.
struct linebuf {
  // Starts as blanks over the full width, so fields can be put in whatever order suits the caller.
  // Where two fields overlap, the later put wins, and several callers rely on that.
  std::string text;
  explicit linebuf(std::size_t width = 75) : text(width, ' ') {}
  void put(int col, const std::string& s) { reports::putat(text, col, s); }
  // Ends at column col.
  void putending(int col, const std::string& s) { put(col - static_cast<int>(s.size()) + 1, s); }
};

std::string w(double x, int width) { return core::formatnumberwidth(x, static_cast<std::int16_t>(width)); }
// Rounds pounds to the nearest short ton with halves going up: 999 gives 0, 1000 gives 1 and 3000
// gives 2. Each column is rounded by itself, so printed columns need not add up: 1000 unshipped
// and 1000 shipped print as 1 and 1 beside a total of 1.
double wholetons(double p) { return std::floor((p + 1000) / 2000); }
// Right-aligned in eight characters. Put at column 54 it ends at column 61, the same column where
// the six-character whole tons put at 56 end.
std::string tenthstons(double p) {
  return core::right(std::string(8, ' ') + core::formatmask(p / 2000, "######.0"), 8);
}
// Zero counts as a multiple, which is what starts the first page. The line count moves in steps of
// 1 and 0.5, which a float holds exactly, so comparing the remainder with 0 is reliable; 25.5 is
// not a multiple.
bool ismultiple25(double v, double of = 25) { return std::fmod(v, of) == 0; }

bool isdate(const std::string& t) { return core::parsedatetime(t).has_value(); }
// A date that raises a conversion error is treated as outside the range, so one badly typed date
// drops or reclassifies a release or job instead of ending the whole report.
bool inrange(const std::string& date, const std::string& start, const std::string& end) {
  try {
    return core::dateinrange(date, start, end) != 0;
  } catch (const core::conversionerror&) {
    return false;
  }
}

core::datetime now() {
  return core::datetimenow();
}

std::string todaytext() {
  const core::datetime t = now();
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", t.month, t.day, t.year);
  return b;
}

// Appends without touching the line count. Blank lines, headings and second lines go through here,
// so they take space on the page that the count does not see.
void writeline(jobreportrun& r, const std::string& line) { r.lines.push_back(line); }

// Adds 1 to the count, starts a page when (count - 1) is a whole multiple of 25, writes.
void countedline(jobreportrun& r, const std::string& line) {
  // The count goes up before the test: the first line makes it 1, and 1 - 1 = 0 brings the first
  // heading. The next heading comes when the count reaches 26. The heading must be written before
  // the line itself, or the line would close the old page.
  r.jobreportlinecount += 1;
  if (ismultiple25(r.jobreportlinecount - 1)) jobreportpageheading(r);
  writeline(r, line);
}

// When true, the contract tons take the place of the contact or date text in job lines, and the
// totals line gets a contract tons sum. The job line, page heading and totals all test it, so
// their columns must change together.
bool laviste() { return gs.iscustomerorlaviste != 0 && gs.isestimatingmode == 0; }

// The amounts of a job or release line.
void putamounts(jobreportrun& r, linebuf& l, double unshipped, double shipped, bool joblayout) {
  // The column positions here match those in jobreporttotals and the headings in
  // jobreportpageheading; moving one means moving all three. In pounds the three nine-character
  // fields start at 47, 57 and 67, so the last one ends at column 75, the width of the line.
  // Detailing runs print the sum alone, because they have no shipped and unshipped split.
  const jobreportchoices& c = r.c;
  // Release lines pass false for joblayout, so they take the ordinary tons or pounds columns even
  // when the estimate list layout is on.
  if (joblayout && r.estimatelistlayout) {
    l.put(61, w(wholetons(unshipped + shipped), 6));
  } else if (c.showtons) {
    if (c.showtenths)
      l.put(54, tenthstons(unshipped + shipped));
    else
      l.put(56, w(wholetons(unshipped + shipped), 6));
    if (!c.usedetfiles) {
      l.put(63, w(wholetons(unshipped), 6));
      l.put(70, w(wholetons(shipped), 6));
    }
  } else {
    l.put(47, w(std::floor(unshipped + shipped), 9));
    if (!c.usedetfiles) {
      l.put(57, w(std::floor(unshipped), 9));
      l.put(67, w(std::floor(shipped), 9));
    }
  }
}

// Brings a release's code to the form the material filter is compared with: blank becomes B, and
// the codes that count as epoxy all become EP, so a filter of EP finds each of them.
std::string materialcodeof(const releaserecord& rel) {
  std::string code = core::ucase(core::trimvariant(rel.matcode));
  if (code.empty()) code = "B";
  if (materials::isepoxycoating(code)) code = "EP";
  return code;
}

// The same walk over the releases serves two purposes. The weights pass adds to the job and run
// totals and writes nothing; the listing pass writes lines and adds to no total, so running both
// for one job does not count it twice.
enum class releasemode { weights, listing };

// One pass over a job's releases.
void releasespass(jobreportrun& r, const jobrecord& job, releasemode mode, double& jobunshipped,
                  double& jobshipped) {
  const jobreportchoices& c = r.c;
  // Release records are used from index 1; slot 0 is skipped. A failed read is replaced by two
  // blank records, so the next test sees a job without releases and returns.
  std::vector<releaserecord> rels(2);
  if (!store::readreleasefile(job.jobnumber, rels)) rels.assign(2, releaserecord{});
  if (rels.size() <= 2 && (rels.size() < 2 || core::isblanktext(rels[1].releasenumber))) return;
  // Both passes can run for one job and both add into this table. Without clearing it here, the
  // second pass would double each size's pounds.
  r.sizetable = store::poundstable{};
  const std::string today = todaytext();
  for (std::size_t k = 1; k < rels.size(); ++k) {
    const releaserecord& rel = rels[k];
    if (!c.materialfilter.empty() && !core::sametextignorecase(materialcodeof(rel), c.materialfilter)) continue;
    if (core::isblanktext(rel.releasenumber)) continue;
    // Only the kind "Tag Date" tests the tagging date; with any other kind an active range is
    // tested against the delivery date.
    if (c.rangeactive &&
        !inrange(c.rangekind == "Tag Date" ? rel.datetagged : rel.datetodeliver, r.rangestart, r.rangeend))
      continue;
    linebuf l;
    if (mode == releasemode::listing) {
      l.put(1, "   -");
      // Up to eight characters start at column 6. A longer number is instead aligned to end at
      // column 13, just before the usage text at 15: ten characters start at column 4 and
      // overwrite the dash.
      const std::string number = core::trimvariant(rel.releasenumber);
      if (number.size() <= 8)
        l.put(6, number);
      else
        l.putending(13, number);
      const std::string usage = core::trimvariant(rel.materialusage);
      // The pounds layout starts its amounts at column 47 and the tons layout at 54 or later, so
      // with pounds the usage text is cut to 12 characters instead of 20 and both dates move left.
      if (c.showorderdelivery && c.showtons) {
        l.put(15, core::leftbounded(usage, 20));
        l.put(36, core::datetextmmddyy(rel.dateordered));
        l.put(45, core::normalizedatetext(rel.datetodeliver));
      } else if (c.showorderdelivery) {
        l.put(15, core::leftbounded(usage, 12));
        l.put(28, core::datetextmmddyy(rel.dateordered));
        l.put(38, core::normalizedatetext(rel.datetodeliver));
      } else {
        l.put(15, usage);
      }
    }
    double unshipped = 0, shipped = 0;
    const auto& t = rel.lbstable;
    if (c.usedetfiles) {
      // The whole detailing weight is booked as shipped. That is harmless to the printout because
      // detailing runs show only the sum of shipped and unshipped.
      shipped = releasedetailingweight(job, rel);
    } else if (c.weightsbydelivery) {
      // Row 20 of the table holds the totals; columns 1 and 2 are shipped straight and bent, 3 and
      // 4 unshipped straight and bent. The first cell is widened to double so that adding four
      // large cells cannot overflow an integer.
      const double all = static_cast<double>(t[20][1]) + t[20][2] + t[20][3] + t[20][4];
      // By delivery date a release is wholly shipped or wholly unshipped, whatever its tagged
      // split says. A date that cannot be converted makes the range test false, so its weight
      // lands in unshipped.
      if (inrange(rel.datetodeliver, "01-01-2000", today))
        shipped = all;
      else
        unshipped = all;
    } else {
      shipped = static_cast<double>(t[20][1]) + t[20][2];
      unshipped = static_cast<double>(t[20][3]) + t[20][4];
    }
    if (c.sizebreakdown)
      for (int row = 1; row <= 20; ++row)
        for (int cl = 1; cl <= 4; ++cl) {
          // The sum is formed in 64 bits and stored only if it fits in 32; otherwise the cell
          // keeps the value it had before this release.
          const std::int64_t sum = static_cast<std::int64_t>(r.sizetable[row][cl]) + t[row][cl];
          if (sum >= INT32_MIN && sum <= INT32_MAX) r.sizetable[row][cl] = static_cast<std::int32_t>(sum);
        }
    if (mode == releasemode::weights) {
      jobunshipped += unshipped;
      jobshipped += shipped;
      r.totalunshipped += unshipped;
      r.totalshipped += shipped;
      continue;
    }
    putamounts(r, l, unshipped, shipped, false);
    if (c.showreleases) {
      countedline(r, l.text);
      // One count stands for two printed lines: the release and the blank line after it. When the
      // blank is left out, half a count is given back, so the page holds about twice as many
      // releases.
      if (c.noblanklines)
        r.jobreportlinecount -= 0.5f;
      else
        writeline(r, "");
    }
  }
  if (mode == releasemode::listing && !c.sizebreakdown && c.showreleases) {
    countedline(r, std::string(75, ' '));
    if (c.noblanklines)
      r.jobreportlinecount -= 0.5f;
    else
      writeline(r, "");
  }
}

// Prints the pounds by size gathered by the last releasespass of this job, so it has to run after
// that pass and before the next job clears the table.
void sizetablelines(jobreportrun& r, const jobrecord& job) {
  int n = 0;
  // Counts filled cells, not rows. A row has up to four, so this is never less than the number of
  // size rows to be printed and the page test below errs towards starting a new page.
  for (int row = 1; row <= 20; ++row)
    for (int cl = 1; cl <= 4; ++cl)
      if (r.sizetable[row][cl] != 0) ++n;
  if (n == 0) {
    writeline(r, "");
    return;
  }
  // Keeps the table on one page where it can. With the count at 10 and 12 filled cells, 10 + 12 =
  // 22 and it stays; with 14 cells, 24 is over 23 and a new page starts first.
  if (core::intmod(static_cast<std::int64_t>(std::floor(r.jobreportlinecount)), 25) + n > 23) {
    // To the first line of the next page; a count left at a half line goes up to it too.
    r.jobreportlinecount = static_cast<float>(std::ceil((r.jobreportlinecount - 1) / 25.0) * 25 + 1);
    jobreportpageheading(r);
  }
  linebuf h(55);
  h.put(1, "SIZE");
  h.put(10, " SHPD STR");
  h.put(19, " SHPD BNT");
  h.put(28, " UNSH STR");
  h.put(37, " UNSH BNT");
  h.putending(55, "**TOTAL**");
  countedline(r, h.text + "    ** JOB " + core::trimvariant(job.jobnumber) + " **");
  // The total row is stored last but printed first, directly under the heading.
  static const int order[] = {20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (int row : order) {
    const auto& cells = r.sizetable[row];
    const double sum = static_cast<double>(cells[1]) + cells[2] + cells[3] + cells[4];
    if (sum == 0) continue;
    writeline(r, "");
    linebuf l(55);
    if (row == 20)
      l.put(1, "Total");
    else if (row == 1)
      l.put(1, "1/4\"");
    else
      l.put(1, core::sizetotalsheading(static_cast<std::int16_t>(row)));
    // Columns follow from the index: k = 1 to 4 gives 10, 19, 28 and 37, the same starts as the
    // headings above. Zero cells stay blank.
    for (int k = 1; k <= 4; ++k)
      if (cells[k] != 0) l.put(9 * k + 1, w(cells[k], 8));
    l.putending(55, w(sum, 8));
    countedline(r, l.text);
  }
  countedline(r, "");
  countedline(r, "");
}

void jobentry(jobreportrun& r, const jobrecord& job, linebuf& l) {
  const jobreportchoices& c = r.c;
  // Counts for itself instead of calling countedline because the page length differs by layout: an
  // estimate list entry takes four printed lines and breaks after 12 jobs, while the ordinary
  // entry takes two and breaks after 25.
  r.jobreportlinecount += 1;
  if (r.estimatelistlayout) {
    l.put(15, core::leftbounded(core::trimvariant(job.jobname), 30) + std::string(30, ' '));
    l.put(47, core::leftbounded(core::trimvariant(job.enotes[1]), 16) + std::string(16, ' '));
    l.put(68, core::datetextmmddyy(job.biddate));
  }
  if (ismultiple25(r.jobreportlinecount - 1, r.estimatelistlayout ? 12 : 25)) jobreportpageheading(r);
  if (laviste()) {
    l.putending(53, core::numtext(job.contracttons));
    // Added only when the job line is printed, so jobs left out for zero or no unshipped weight do
    // not enter the contract tons total.
    r.totalcontracttons += job.contracttons;
  }
  writeline(r, l.text);
  if (r.estimatelistlayout) {
    linebuf second;
    second.put(15, core::trimvariant(job.customer));
    second.put(50, core::trimvariant(job.phoneno));
    writeline(r, second.text);
    linebuf third;
    third.put(15, core::trimvariant(job.enotes[2]) + " " + core::trimvariant(job.enotes[3]) + " ");
    writeline(r, third.text);
    writeline(r, "");
  } else if (c.showcontractor && c.showjobname) {
    linebuf second;
    second.put(15, core::trimvariant(job.jobname));
    // The phone number goes under the contact text. The column is set by jobreportpageheading, and
    // only when that heading shows a contact column; the first job entry brings a heading before
    // this point, so the value is already known here.
    if (r.contactcolumn > 0) second.put(r.contactcolumn, core::trimvariant(job.phoneno));
    writeline(r, second.text);
  } else {
    writeline(r, "");
  }
}

std::string weightsnote() {
  return "IMPORTANT NOTE!" + crlf + crlf + "The Weights on this report will be based on either:" + crlf + crlf +
         "Barlines which have beem Tagged (marked with a 'T') on the barline screen." + crlf + crlf + "<<OR>>" +
         crlf + crlf +
         "The release is considered Shipped or not based on a valid 'Delivery Date' on the turquoise Releases "
         "Screen." +
         crlf + crlf + "Weights: (T)agged lines or release (D)elivery Date (T/D): ";
}

std::string sortnote() {
  return crlf + "0) DO NOT SORT the Jobs for this report" + crlf + crlf + "1) Sort Jobs BY JOB NUMBER for this report" +
         crlf + crlf + "2) Sort Jobs BY UNSHIPPED TONNAGE for this report" + crlf + crlf +
         "3) Sort Jobs BY JOB START DATE for this report" + crlf + crlf + crlf + "Enter your choice:";
}

std::string materialnote() {
  return "Important Note: If you choose a particular material (not 'ALL')," + crlf +
         "and you mix material (e.g. epoxy and black) within one" + crlf +
         "release, then this report will not be accurate!" + crlf + crlf +
         "This report matches with 'Mat' on the releases screen" + crlf + crlf + "Valid Material Codes follow:" +
         crlf + crlf + "Type B or leave blank for Black bar" + crlf + "EP will match epoxy codes EP, E, 7, 10" + crlf +
         "GA is galvanized" + crlf + "SS is stainless steel" + crlf + "other allowable codes: FS W PB FX FR" + crlf +
         "ALL will include all releases" + crlf + crlf + "Enter your choice:";
}

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

bool yes(const std::string& text, int style, const std::string& caption) {
  return platform::msgbox(text, platform::yesno + style, caption) == platform::resyes;
}
// The names tell which button is the default: the "yes" pair keeps the first button, the "no" pair
// moves it to the second. The "plain" pair leaves out the question icon.
constexpr int questionyes = platform::question;
constexpr int questionno = platform::question + platform::defaultbutton2;
constexpr int plainyes = 0;
constexpr int plainno = platform::defaultbutton2;

// The questions; false when the report ends before its run.
bool askchoices(jobreportrun& r, jobscreen& s) {
  jobreportchoices& c = r.c;
  const bool est = gs.isestimatingmode != 0;
  const std::int32_t n = s.n();
  // Production lists are the default only where the drive holds some.
  const bool production =
      !est && !platform::listfiles(store::folderfrompath(store::barlistfullpath("X")) + "*.DAT").empty();
  // The question is about production lists, so a Yes turns detailing files off. In estimating mode
  // it is not asked.
  if (!est) c.usedetfiles = !yes("Report on Production Barlists (.dat) instead of detailing (.det) files?",
                                 production ? questionyes : questionno, r.reporttitle);
  if (!est && !c.usedetfiles) {
    for (;;) {
      // Only T or D ends this loop; an empty answer sounds the error and asks again, so the report
      // cannot be left from this question.
      const std::string a = upper(platform::inputbox(
          weightsnote(), r.reporttitle + " - Weights based on Tagged or Delivery Date?", ""));
      if (a == "T" || a == "D") {
        c.weightsbydelivery = a == "D";
        break;
      }
      core::playerrorsound();
    }
    if (!c.weightsbydelivery)
      c.printtaggedheads = yes("Print 'TAGGED' intsted of 'SHPD'", plainno, "Print 'TAGGED' intsted of 'SHPD'");
  }
  for (;;) {
    const std::string a = upper(platform::inputbox(sortnote(), "Sort jobs for this report?", "0"));
    // Text that does not start with a number evaluates to 0 and therefore means no sorting. A
    // number such as 1.5 or 4 is refused and asked again.
    const double v = core::val(a);
    if (v == 0 || v == 1 || v == 2 || v == 3) {
      c.sortchoice = static_cast<std::int16_t>(v);
      break;
    }
    core::playerrorsound();
  }
  // The sort changes the screen's own job list, and it is done before the line range is asked, so
  // the line numbers the user types refer to the sorted order. After the run cmdReport_Click reads
  // the list again.
  if (c.sortchoice == 1) command1clicksub(s);
  if (c.sortchoice == 2) jobsortbyunshippedtonssub(s);
  if (c.sortchoice == 3) command4clicksub(s, 0);

  const std::string range = platform::inputbox(
      "Enter job start line, end line for report (separate with comma)" + crlf + crlf +
          "or, to select particular jobs, type: S",
      r.reporttitle, "1," + core::numstr(n));
  if (upper(range) == "S") {
    c.selectedjobsonly = true;
    store::showjobselectionscreen(s.joblst);
    if (store::stg.isjoblistcancelled != 0) {
      core::playerrorsound();
      return false;
    }
    // The selection still walks the full list; cmdReport_Click skips the jobs whose numbers were
    // not picked.
    c.firstjobline = 1;
    c.lastjobline = static_cast<std::int16_t>(n);
  } else if (core::isblanktext(range)) {
    return false;
  } else {
    // A single number stands for one line: "5" becomes "5,5". With 40 jobs, "3,999" becomes 3 to
    // 40, and a reversed "8,3" becomes 1 to 3. Without a number on each side of the comma, as in
    // ",9" or "5,", the whole list is taken.
    std::string a = range;
    std::size_t p = core::instr(a, ",");
    if (p == 0 && core::val(a) != 0) {
      a = a + "," + a;
      p = core::instr(a, ",");
    }
    if (p > 1 && p < a.size()) {
      c.firstjobline = core::numtextint16(core::left(a, static_cast<std::int64_t>(p) - 1));
      c.lastjobline = core::numtextint16(core::mid(a, p + 1));
      if (c.lastjobline > n) c.lastjobline = static_cast<std::int16_t>(n);
      if (c.lastjobline < c.firstjobline)
        c.firstjobline = 1;
      else if (c.firstjobline < 1)
        c.firstjobline = 1;
    } else {
      c.firstjobline = 1;
      c.lastjobline = static_cast<std::int16_t>(n);
    }
  }

  bool askedrange = false;
  if (est) {
    const std::string a = upper(platform::inputbox(
        "Use a range of Bid Dates or Start Dates or ALL Dates (B/D/ALL): ", r.reporttitle, "ALL"));
    // The prompt offers D for start dates; S is taken too.
    if (a == "B") {
      c.rangeactive = true;
      c.rangekind = "Bid Date";
    } else if (a == "D" || a == "S") {
      c.rangeactive = true;
      c.rangekind = "Start Date";
    }
  } else if (!c.usedetfiles) {
    for (;;) {
      const std::string a = upper(platform::inputbox(
          "Use a range of Tag Dates or Delivery Dates or ALL (T/D/ALL): ", r.reporttitle, "ALL"));
      if (a == "T" || a == "D") {
        c.rangekind = a == "T" ? "Tag Date" : "Delivery Date";
        // A range on releases needs weights from the release files instead of the job's stored
        // totals, which is what releasedatefilter forces. It stays set even if the start date is
        // then answered with ALL.
        c.rangeactive = c.releasedatefilter = c.showreleases = true;
        c.ignorezerojobs = yes("Ignore any job which has zero totals?", plainyes, r.reporttitle);
        c.sizebreakdown = yes("For each job, include weight breakdown per size?", plainyes, r.reporttitle);
        break;
      }
      if (a == "ALL" || a.empty()) break;
      core::playerrorsound();
    }
  }
  if (c.rangeactive) {
    // Remembers that a range was begun, even if ALL then cancels it. Such a run gets the phone
    // question, and the material question further down is skipped.
    askedrange = true;
    std::string a = platform::inputbox("Enter Starting " + c.rangekind, r.reporttitle, jrt.jobreprangestart);
    if (isdate(a)) a = core::datetextmmddyy(a);
    // The answers are kept in jrt as well as in the run, so the next report from the same screen
    // offers them as defaults. They are stored before being checked, so an answer that ends the
    // report is offered again too.
    jrt.jobreprangestart = a;
    if (core::sametextignorecase(a, "ALL")) {
      c.rangeactive = false;
    } else {
      jrt.jobreprangeend =
          core::datetextmmddyy(platform::inputbox("Enter Ending " + c.rangekind, r.reporttitle, jrt.jobreprangeend));
      if (!isdate(jrt.jobreprangestart) || !isdate(jrt.jobreprangeend)) return false;
      r.filtertext = " For " + c.rangekind + "s " + jrt.jobreprangestart + " thru " + jrt.jobreprangeend;
    }
    r.rangestart = jrt.jobreprangestart;
    r.rangeend = jrt.jobreprangeend;
    const std::string p =
        upper(platform::inputbox("Use a range of Phone Numbers or ALL (P/ALL): ", r.reporttitle, "ALL"));
    if (p == "P") {
      jrt.jobrepphonestart = platform::inputbox("Enter Starting Phone #", r.reporttitle, jrt.jobrepphonestart);
      if (!core::sametextignorecase(jrt.jobrepphonestart, "ALL")) {
        c.phonerangeactive = true;
        // Raises the remembered end to the new start, so the default offered for the end never
        // lies before the start. Both are compared as text.
        if (jrt.jobrepphoneend < jrt.jobrepphonestart) jrt.jobrepphoneend = jrt.jobrepphonestart;
        jrt.jobrepphoneend = platform::inputbox("Enter Ending Phone #", r.reporttitle, jrt.jobrepphoneend);
        if (core::isblanktext(jrt.jobrepphonestart) || core::isblanktext(jrt.jobrepphoneend)) return false;
        jrt.jobrepphonestart = upper(jrt.jobrepphonestart);
        jrt.jobrepphoneend = upper(jrt.jobrepphoneend);
        r.phonestart = jrt.jobrepphonestart;
        r.phoneend = jrt.jobrepphoneend;
        std::string phone = "Phone # " + r.phonestart;
        if (r.phonestart != r.phoneend) phone += " thru " + r.phoneend;
        r.filtertext = r.filtertext.empty() ? " For " + phone : r.filtertext + ", " + phone;
      }
    }
  }
  if (!askedrange) {
    for (;;) {
      const std::string a = upper(platform::inputbox(materialnote(), "Select Material", "ALL"));
      if (a.empty()) return false;
      // A code is accepted when its looked-up coating name is longer than two characters. ALL
      // leaves the filter empty, and an empty filter lets every release through.
      if (materials::coatingnamefromcode(a).size() > 2) {
        if (a != "ALL") {
          c.materialfilter = a;
          r.filtertext = "Material = " + a;
        }
        break;
      }
      core::playerrorsound();
    }
  }
  // Asked only where shipped and unshipped are told apart for whole jobs: not for estimates,
  // detailing files or a release date range.
  if (!est && !c.releasedatefilter && !c.usedetfiles)
    c.unshippedonly = yes("Show Only Jobs With Unshipped Tonnage", questionno, r.reporttitle);
  if (!c.showreleases && !est) c.showreleases = yes("Show All Releases also", questionno, r.reporttitle);
  if (r.estimatelistlayout) {
    // The estimate list has fixed columns and always shows tons, so none of the layout questions
    // apply to it.
    c.showtons = true;
  } else {
    c.showcontractor = yes("Show Contractor Name", questionyes, r.reporttitle);
    c.showjobname = yes("Show Job Name", questionyes, r.reporttitle);
    if (yes("Show Tons rather than Lbs", plainyes, "Jobs Report")) {
      c.showtons = true;
      c.showtenths = yes("Show Tenths of Tons rather than whole Tons", plainyes, "Job Total Tons");
    }
    if (yes(est ? "Show Start/Bid Date rather than Contact" : "Show Start Date rather than Contact", plainyes,
            "Jobs Report")) {
      c.showstartdate = true;
      if (est && !yes("Show Start Date rather than Bid Date", plainyes, "Jobs Report")) {
        c.showstartdate = false;
        c.showbiddate = true;
      }
    }
    if (c.showreleases)
      c.showorderdelivery = yes("Show Order and Delivery Dates for Releases", plainno, "Jobs Report");
  }
  if (c.showreleases) c.noblanklines = yes("Eliminate blank lines between releases?", plainno, r.reporttitle);
  if (!c.usedetfiles) {
    c.millcut = yes("The Millcut Report can help you identify barline lengths you may want to order special from "
                    "the mill" +
                        crlf + crlf + "Show the Millcut Report at the end of this report?",
                    plainno, "Millcut Report");
    if (c.millcut) {
      r.reporttitle = "Millcut Report";
      // The millcut report reuses this flag. The earlier answer is dropped and, outside estimating
      // mode, the question about tagged barlines sets it anew; jobreportperjob then also leaves
      // out jobs with no unshipped weight.
      c.unshippedonly = false;
      c.millcutonly =
          yes("Do you want to print ONLY The Millcut Report (excludes Job lines)?", plainno, "Millcut Report");
      if (!est) {
        c.millcutcutlengths =
            yes("Do you want to report on CUT LENGTHS instead of TAG LENGTHS?", plainno, "Millcut Report");
        c.millcutcombine = yes(
            "Do you want to combine barlines if they are identical (ignores mark, combines if same length, same "
            "shape and bend dimensions)?",
            plainno, "Millcut Report");
        c.unshippedonly = yes("Exclude all Barlines which have been Tagged?", questionyes, r.reporttitle);
      }
      c.millcutminweight = core::clng32(core::val(platform::inputbox(
          "To exclude all lines which are less than a certain weight, enter the weight (example 1000): ",
          "Millcut Report", "")));
    }
  }

  // The selection heading.
  if (c.selectedjobsonly) {
    // Slot 0 of the selection table is not a job, so the number of selected jobs is one less than
    // its size. The test for an empty table keeps the unsigned subtraction from wrapping.
    const std::size_t count = store::stg.joblisttable.size() > 0 ? store::stg.joblisttable.size() - 1 : 0;
    r.selectiontext = "For" + core::numstr(static_cast<double>(count)) + " SELECTED Jobs";
  } else if (c.firstjobline == 1 && c.lastjobline == n) {
    r.selectiontext = "For All Job Lines";
  } else if (c.firstjobline == c.lastjobline) {
    r.selectiontext = "Just for Job Line" + core::numstr(c.firstjobline);
  } else {
    r.selectiontext = "Just for Job Lines" + core::numstr(c.firstjobline) + " thru" + core::numstr(c.lastjobline);
  }
  if (!est && !c.usedetfiles)
    r.selectiontext += c.weightsbydelivery ? "    Weights Based on Delivery Date" : "    Weights Based on Tags Printed";
  return true;
}

}  // namespace

std::string jobreportdatetext(const core::datetime& t) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char b[48];
  std::snprintf(b, sizeof b, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, hour12, t.minute, t.second,
                t.hour < 12 ? "AM" : "PM");
  const std::string s = b;
  // Drops the seconds by cutting the last six characters and putting the AM or PM back: "1:07:33
  // PM" loses ":33 PM" and becomes "1:07 PM". This relies on the seconds always having two digits.
  return s.substr(0, s.size() - 6) + " " + s.substr(s.size() - 2);
}

// Writes the heading into the report lines and raises the page count, but leaves the line count to
// its callers. It also sets contactcolumn, which jobentry reads for the phone number, so a heading
// has to come before the job entries of its page.
void jobreportpageheading(jobreportrun& r) {
  const jobreportchoices& c = r.c;
  const bool est = gs.isestimatingmode != 0;
  linebuf l;
  const std::string date = jobreportdatetext(now());
  l.put(2, date);
  // A date of two-digit month, day and hour ends at column 20: the long titles keep a blank
  // from it instead of running on from "PM".
  const int longtitle = std::max(21, 2 + static_cast<int>(date.size()) + 1);
  if (est)
    l.put(27, "ESTIMATE SUMMARY REPORT");
  else if (c.usedetfiles)
    l.put(longtitle, "CONTRACT SUMMARY REPORT - DETAILING");
  else if (c.unshippedonly)
    l.put(longtitle, "CONTRACT SUMMARY - JOBS WITH UNSHIPPED TONS");
  else
    l.put(27, "CONTRACT SUMMARY REPORT");
  r.jobreportpagecount += 1;
  // The form feed goes in front of the second and later pages only, so the printout does not begin
  // with an empty sheet.
  if (r.jobreportpagecount >= 2) writeline(r, "\f");
  l.putending(75, "PAGE" + core::numstr(r.jobreportpagecount));
  writeline(r, l.text);
  auto centred = [&](const std::string& text) {
    linebuf t;
    // Centres on the page width: a text of 18 characters starts at (78 - 18) / 2 = column 30.
    t.put(static_cast<int>(core::intdiv(78 - static_cast<std::int64_t>(text.size()), 2)), text);
    writeline(r, t.text);
  };
  centred(r.selectiontext);
  if (!core::isblanktext(r.filtertext)) {
    centred(r.filtertext);
    writeline(r, "");
  }
  linebuf h;
  if (r.estimatelistlayout) {
    h.put(6, "Est#");
    h.put(15, "Job Name/Remarks");
    h.put(47, "Location");
    h.put(63, "Tons");
    h.put(68, "Bid Date");
  } else {
    h.put(6, "JOB #");
    h.put(15, est ? "JOBS BID" : "CONTRACTS");
    const char* datehead = c.showbiddate ? "BID DATE  " : "START DATE";
    const char* contacthead = gs.iscustomersalvirent != 0 ? "NOTES" : "CONTACT";
    if (c.showtons) {
      if (c.showorderdelivery) {
        h.put(36, "ORDERDATE");
        h.put(46, "STRT/DLVR");
      } else if (c.showstartdate || c.showbiddate) {
        h.put(46, datehead);
      } else {
        h.put(46, contacthead);
        r.contactcolumn = 46;
      }
      // Overwrites the contact or date heading written just above. It is 14 characters wide and
      // reaches column 58, so the TONS heading has to be put after it.
      if (laviste()) h.put(45, "     CTON     ");
      h.put(56, "  TONS");
      h.put(63, c.printtaggedheads ? "UNTAGD" : "  UNSH");
      h.put(70, c.printtaggedheads ? "TAGGED" : "  SHPD");
    } else {
      if (!laviste()) {
        if (c.showorderdelivery) {
          h.put(26, "ORDERDATE");
          h.put(36, "START/DLVR");
        } else if (c.showstartdate || c.showbiddate) {
          h.put(36, datehead);
        } else {
          h.put(36, contacthead);
          r.contactcolumn = 36;
        }
      } else {
        h.put(45, "     CTON     ");
      }
      h.put(50, "   LBS");
      if (!c.usedetfiles) {
        h.put(60, c.printtaggedheads ? "UNTAGD" : "  UNSH");
        h.put(70, c.printtaggedheads ? "TAGGED" : "  SHPD");
      }
    }
  }
  writeline(r, h.text);
  writeline(r, "");
  if (c.showcontractor && c.showjobname) writeline(r, "");
  if (r.estimatelistlayout) writeline(r, "");
}

// Totals one release's detailing list in pounds, and returns 0 when the file cannot be read or
// holds no lines. The reading and totalling code works from the global modes and the current job,
// so both are switched for the call and put back at the end; a new early return must restore them
// too.
double releasedetailingweight(const jobrecord& job, const releaserecord& rel) {
  const settings::flag barlisting = gs.isbarlistingmode, detailing = gs.isdetailingmode,
                       estimating = gs.isestimatingmode;
  const jobrecord saved = store::stg.curjob;
  gs.isdetailingmode = -1;
  gs.isbarlistingmode = 0;
  gs.isestimatingmode = 0;
  const std::string path =
      core::replaceall(core::ucase(store::barlistfullpath(core::trimvariant(rel.releasenumber))), ".DAT", ".DET");
  store::stg.curjob = job;
  // Has to follow the change of current job, since the unit modes are derived from it. It is
  // called again after the old job is put back, for the same reason.
  core::setunitmodesfromjob();
  double weight = 0;
  std::vector<store::barline> lines(1);
  if (store::readbarlistlines(path, lines) && lines.size() > 1) {
    functions::blankfunctionandcommentlines(lines);
    lines::weighttotals totals;
    lines::totalalllines(lines, totals, false);
    weight = totals(totals.rows, lines::groupall, lines::qtyweight, lines::portionall, 1);
    // With metric lengths the total is in kilograms, and the report adds pounds: 1000 becomes
    // 2204.6. The unit mode must be read here, while this job is still the current one.
    if (gs.isimperiallengths == 0) weight *= 2.2046;
  }
  store::stg.curjob = saved;
  core::setunitmodesfromjob();
  gs.isbarlistingmode = barlisting;
  gs.isdetailingmode = detailing;
  gs.isestimatingmode = estimating;
  return weight;
}

// Works out the job's weights first, because they decide whether the job is printed at all; only
// then come its entry, its releases and its size table.
void jobreportperjob(jobreportrun& r, jobscreen& s, std::int32_t i) {
  if (i < 1 || i > s.n()) return;
  const jobreportchoices& c = r.c;
  const jobrecord job = s.joblst[static_cast<std::size_t>(i)];
  const bool est = gs.isestimatingmode != 0;
  if (c.millcut) millcutbeforejob(r, s, i);
  r.sizetable = store::poundstable{};
  linebuf l;
  if (gs.iscustomersalvirent == 0) l.put(1, w(i, 4));
  l.put(6, core::trimvariant(job.jobnumber));
  if (c.showcontractor)
    l.put(15, core::trimvariant(job.customer));
  else if (c.showjobname)
    l.put(15, core::trimvariant(job.jobname));
  if (!laviste() && !r.estimatelistlayout) {
    std::string text;
    if (c.showbiddate || c.showstartdate) {
      const std::string& date = c.showbiddate ? job.biddate : job.startdate;
      if (!core::isblanktext(date)) text = core::datetextmmddyy(date);
    } else {
      text = core::leftbounded(core::trimvariant(job.contact), 8);
    }
    l.put(c.showtons ? 46 : 37, text);
  }
  double unshipped = 0, shipped = 0;
  // Any of these choices depends on single releases, so the weights are summed from the release
  // file. Otherwise the totals row stored with the job is enough and no file is read for it.
  if (c.weightsbydelivery || !c.materialfilter.empty() || c.usedetfiles || c.releasedatefilter) {
    releasespass(r, job, releasemode::weights, unshipped, shipped);
  } else {
    unshipped = static_cast<double>(job.lbstable[20][3]) + job.lbstable[20][4];
    r.totalunshipped += unshipped;
    // When only unshipped jobs are wanted and this one has none, its shipped weight is kept out of
    // the report totals, since its line will not be printed.
    if (unshipped != 0 || !c.unshippedonly) {
      shipped = static_cast<double>(job.lbstable[20][1]) + job.lbstable[20][2];
      r.totalshipped += shipped;
    }
  }
  putamounts(r, l, unshipped, shipped, true);
  const bool leftout = (c.ignorezerojobs && unshipped == 0 && shipped == 0) || (c.unshippedonly && unshipped == 0);
  if (!leftout) {
    jobentry(r, job, l);
    // The pass also runs when releases are not shown but a material filter or detailing files are
    // in use; it then writes nothing and just builds the size table again.
    if (!c.materialfilter.empty() || c.usedetfiles || c.showreleases) {
      double u = 0, sh = 0;
      releasespass(r, job, releasemode::listing, u, sh);
    }
    if (c.millcut && !est) millcutreleases(r, s, i);
  }
  if (c.sizebreakdown) sizetablelines(r, job);
}

void jobreporttotals(jobreportrun& r) {
  const jobreportchoices& c = r.c;
  writeline(r, "");
  linebuf l;
  if (laviste()) {
    l.put(38, "TOTALS");
    l.putending(53, core::formatmask(r.totalcontracttons, "#######"));
  }
  // Totals are rounded from the exact pounds, not from the printed figures. Three jobs of 900 each
  // print 0 tons, yet their total of 2700 prints 1.
  const double sum = r.totalunshipped + r.totalshipped;
  if (r.estimatelistlayout) {
    l.put(54, "TOTALS");
    l.put(61, w(wholetons(sum), 6));
  } else if (c.showtons) {
    if (!laviste()) l.put(47, "TOTALS");
    if (c.showtenths)
      l.put(54, tenthstons(sum));
    else
      l.put(56, w(wholetons(sum), 6));
    if (!c.usedetfiles) {
      l.put(63, w(wholetons(r.totalunshipped), 6));
      l.put(70, w(wholetons(r.totalshipped), 6));
    }
  } else {
    l.put(38, "TOTALS");
    l.put(47, w(std::floor(sum), 9));
    if (!c.usedetfiles) {
      l.put(57, w(std::floor(r.totalunshipped), 9));
      l.put(67, w(std::floor(r.totalshipped), 9));
    }
  }
  writeline(r, l.text);
}

void cmdReport_Click(jobscreen& s) {
  // The remembered prompt answers belong to one screen. Starting the report from another screen
  // clears them, so its prompts begin with fresh defaults.
  if (jrt.screen != &s) {
    jrt = jobreportscreentexts{};
    jrt.screen = &s;
  }
  jobreportrun r;
  // Must be set before the questions, because askchoices skips the layout questions when it is on.
  r.estimatelistlayout = gs.isestimatingmode != 0 && gs.parmsline331 == 2;
  if (!askchoices(r, s)) {
    s.grid().setfocus();
    return;
  }
  const jobreportchoices& c = r.c;
  platform::ui().hourglass(true);
  // The counter is wider than the 16-bit line numbers, so it can pass a last line of 32767 without
  // wrapping round.
  for (std::int32_t i = c.firstjobline; i <= c.lastjobline; ++i) {
    if (i < 1 || i > s.n()) continue;
    const jobrecord& job = s.joblst[static_cast<std::size_t>(i)];
    if (c.selectedjobsonly) {
      bool chosen = false;
      for (std::size_t e = 1; e < store::stg.joblisttable.size() && !chosen; ++e)
        chosen = core::sametextignorecase(job.jobnumber, store::stg.joblisttable[e]) != 0;
      if (!chosen) continue;
    }
    // In estimating mode the range is tested on the job's own bid or start date. In production
    // mode it applies to the releases instead, inside releasespass.
    if (gs.isestimatingmode != 0 && c.rangeactive &&
        !inrange(c.rangekind == "Bid Date" ? job.biddate : job.startdate, r.rangestart, r.rangeend))
      continue;
    if (c.phonerangeactive) {
      // Phone numbers are compared as upper-case text, not as numbers: "60" comes after "555".
      // Both ends of the range are included.
      const std::string phone = upper(job.phoneno);
      if (phone < r.phonestart || phone > r.phoneend) continue;
    }
    jobreportperjob(r, s, i);
  }
  jobreporttotals(r);
  if (c.millcut) millcutreport(r);
  const platform::fileresult written = platform::writelines(gs.tempfilepath, r.lines);
  // A sorted run changed the order of the screen's list, so it is read and drawn again. This comes
  // before the check of the write, so the list is put back even when the report file fails.
  if (c.sortchoice > 0) {
    s.readjoblst();
    s.zshowscreen(s.top());
  }
  platform::ui().hourglass(false);
  if (!written) {
    platform::msgbox(written.error, platform::okonly + platform::exclamation, r.reporttitle);
    s.grid().setfocus();
    return;
  }
  printing::prs.viewfiletitle = r.reporttitle;
  printing::prs.viewfilepath = gs.tempfilepath;
  printing::prs.viewfilewidth = 0;
  printing::prs.viewfileoption = 0;
  jobreportshooks.showviewfilebig();
  // The export copies the file just written. A failed copy is reported, but the printout is still
  // offered afterwards.
  if (!c.usedetfiles && !r.estimatelistlayout &&
      yes("Export Job Report to File", questionno, r.reporttitle)) {
    const std::string target =
        platform::inputbox("Enter File Name to Export", "Export Job Report", "C:\\TRILK97\\JOBREP.TXT");
    if (!core::isblanktext(target) && !platform::copyfile(gs.tempfilepath, target)) {
      core::playerrorsound();
      platform::msgbox(target + crlf + crlf + " Error - file or drive not available!",
                       platform::okonly + platform::critical, "Job Report: Error during file export");
    }
  }
  bool both = c.showcontractor && c.showjobname;
  // The estimate list skips the contractor and job name questions, so the flag is set here to
  // print it like a report that shows both.
  if (r.estimatelistlayout) both = true;
  printing::printtextfile(!both, gs.parmsline35, core::isblanktext(r.filtertext) ? 4 : 5, gs.tempfilepath,
                          "Printout Report For All Jobs", 9999);
  s.grid().setfocus();
}

// Matches the control name exactly, including case, and returns false for a name it does not
// handle, so the caller can tell that nothing was run.
bool reportscommand(jobscreen& s, const std::string& control) {
  if (control == "cmdReport") {
    cmdReport_Click(s);
  } else if (control == "cmdProductionreport") {
    cmdProductionreport_Click(s);
  } else if (control == "cmdJobweight") {
    cmdJobweight_Click(s);
  } else if (control == "cmdSavejobs") {
    releasereport_Click(s);
  } else {
    return false;
  }
  return true;
}

}  // namespace jobs

// The job-releases listing of the jobs screen and the releases and shipper reports of the
// releases screen.
#include "jobs/reports/releasereports.h"

#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relscreen.h"
#include "jobs/reports/relselect.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/pages.h"
#include "settings/company.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/releasefiles.h"
#include "store/renumber.h"

namespace jobs::reports {

namespace {

using core::trimvariant;
const std::string crlf = "\r\n";

// Only the Yes button counts as yes; any other result of the box is a no. Several questions are
// put the other way round, and their callers negate the result.
bool yes(const std::string& prompt, const std::string& title, bool defaultno = false, bool questionicon = false) {
  int style = platform::yesno;
  if (defaultno) style += platform::defaultbutton2;
  if (questionicon) style += platform::question;
  return platform::msgbox(prompt, style, title) == platform::resyes;
}

// A typed number: the number the text begins with, rounded halves to even.
std::int32_t typednumber(const std::string& text) { return core::clng32(core::roundhalfeven(core::val(text))); }

// Adds two weight columns of row 20. As the reports use them, 1 and 2 are shipped and 3 and 4
// unshipped, while 1 and 3 are straight and 2 and 4 bent. The first is widened to 64 bits before
// the sum.
std::int64_t poundsofrow20(const store::releaserecord& r, int c1, int c2) {
  return static_cast<std::int64_t>(r.lbstable[20][static_cast<std::size_t>(c1)]) +
         r.lbstable[20][static_cast<std::size_t>(c2)];
}

bool datewithin(const std::string& date, const std::string& from, const std::string& to) {
  // A blank or unreadable date is outside every range, so a release without the date asked about
  // is left out when that range is on.
  if (core::datetextmmddyy(date).empty()) return false;
  return core::dateinrange(date, from, to) != 0;
}

// --- the job-releases listing ---

struct listingchoices {
  // The questions in releaselisting allow at most one of the three ranges, and at most one of the
  // shipper, delivery and bid item columns. The heading and the lines rely on that, since those
  // columns share one place.
  bool selectmode = false, includeuntagged = false;
  bool orderrange = false, deliveryrange = false, fabrange = false;
  bool fabcolumn = false, ordercolumn = false, tons = false;
  bool shippercolumn = false, deliverycolumn = false, biditemcolumn = false;
  std::string detailer;
  // A blank answer and "ALL" both mean that releases of every detailer are taken.
  bool detailerfilter() const { return !detailer.empty() && !core::sametextignorecase(detailer, "ALL"); }
};

// One date range question pair as the listing asks them; false ends the report.
bool listingrange(const std::string& what, std::string& from, std::string& to, bool& on) {
  std::string a = core::ucase(trimvariant(platform::inputbox("Enter Starting " + what + " Date", "Releases Report",
                                                             from.empty() ? "ALL" : from)));
  // A readable date is brought to the standard form; other text stays as typed, so that "ALL" can
  // be recognised next.
  if (!core::datetextmmddyy(a).empty()) a = core::datetextmmddyy(a);
  from = a;
  // With "ALL" the range stays off, the ending date is not asked and the report goes on.
  if (core::sametextignorecase(a, "ALL")) return true;
  on = true;
  to = core::datetextmmddyy(
      platform::inputbox("Enter Ending " + what + " Date", "Releases Report", to.empty() ? "ALL" : to));
  // Once a range has been started both dates must be readable; otherwise the caller ends the
  // report without a message.
  return !core::datetextmmddyy(from).empty() && !to.empty();
}

std::vector<std::string> listingheading(const listingchoices& c, const jobsreportanswers& a, std::int16_t page) {
  std::vector<std::string> out;
  // The form feed goes in front of the second and later pages, so the report does not begin with
  // an empty page.
  if (page > 1) out.emplace_back("\f");
  std::string title = blankline(78);
  putat(title, 1, datetimenoseconds(reportnow()));
  std::string t = "RELEASE LISTING FROM " + a.tagfrom + " THRU " + a.tagto;
  if (c.detailerfilter()) t += " " + c.detailer;
  putat(title, 21, t);
  putending(title, 78, "PAGE" + counttext(page));
  out.push_back(title);
  auto rangeline = [](const std::string& text) {
    std::string l = blankline(75);
    putat(l, 21, text);
    return l;
  };
  if (c.orderrange)
    out.push_back(rangeline("Order Dates Are From " + a.orderfrom + " thru " + a.orderto));
  else if (!c.deliveryrange && !c.fabrange)
    out.emplace_back();
  if (c.deliveryrange)
    out.push_back(rangeline("Delivery Dates Are From " + a.deliveryfrom + " thru " + a.deliveryto));
  else if (!c.fabrange)
    out.emplace_back();
  if (c.fabrange)
    out.push_back(rangeline("Fab Dates Are From " + a.fabfrom + " thru " + a.fabto));
  else
    out.emplace_back();
  std::string h = blankline(78);
  putat(h, 1, "JOB#");
  putat(h, 10, "RLS NO.");
  // The order of choice must match the one in listingline, or the heading would name a different
  // date than the column shows.
  putat(h, 23, c.fabcolumn ? "FABDATE" : c.ordercolumn ? "ORDER#" : "TAGDATE");
  putat(h, 32, "CUSTOMER");
  putat(h, 41, "DESCRIPTION");
  if (c.shippercolumn)
    putat(h, 62, " SHIPPER");
  else if (c.deliverycolumn)
    putat(h, 62, " DELIVER");
  else if (c.biditemcolumn)
    putat(h, 62, " BIDITEM");
  else if (settings::gs.parmsline191 != 0)
    putat(h, 62, "DWG#");
  putat(h, 75, c.tons ? "TONS" : " LBS");
  out.push_back(h);
  out.emplace_back();
  return out;
}

// Gives true for a release that is to be left out. The tag date comes last because a release
// without one is decided by includeuntagged alone and is not held against the tag range.
bool listingskips(const listingchoices& c, const jobsreportanswers& a, const store::releaserecord& r) {
  if (core::isblanktext(r.releasenumber)) return true;
  if (store::isestimatename(store::releasenumberfromname(r.releasenumber))) return true;
  if (c.detailerfilter() && !core::sametextignorecase(c.detailer, r.inputby)) return true;
  if (c.orderrange && !datewithin(r.dateordered, a.orderfrom, a.orderto)) return true;
  if (c.deliveryrange && !datewithin(r.datetodeliver, a.deliveryfrom, a.deliveryto)) return true;
  if (c.fabrange && !datewithin(r.datetofab, a.fabfrom, a.fabto)) return true;
  if (core::datetextmmddyy(r.datetagged).empty()) return !c.includeuntagged;
  return !datewithin(r.datetagged, a.tagfrom, a.tagto);
}

std::string listingline(const listingchoices& c, const store::jobrecord& job, const store::releaserecord& r,
                        double pounds) {
  std::string l = blankline(78);
  putat(l, 1, trimvariant(job.jobnumber));
  putat(l, 10, trimvariant(r.releasenumber));
  if (c.fabcolumn)
    putat(l, 23, core::datetextmmddyy(r.datetofab));
  else if (c.ordercolumn)
    putat(l, 23, trimvariant(r.orderno));
  else if (!core::isblanktext(r.datetagged))
    putat(l, 23, core::datetextmmddyy(r.datetagged));
  // Eight characters fill columns 32 to 39 and leave a blank before the description at 41.
  putat(l, 32, trimvariant(core::leftbounded(job.customer, 8)));
  // Thirty characters can reach column 70, so the field at 62 has to be put after this one to take
  // its place over a long description.
  putat(l, 41, trimvariant(core::leftbounded(r.materialusage, 30)));
  if (c.shippercolumn)
    putat(l, 62, " " + core::padright(trimvariant(r.shipperno), 8));
  else if (c.biditemcolumn)
    putat(l, 62, " " + trimvariant(r.relbiditem));
  else if (c.deliverycolumn)
    putat(l, 62, " " + core::padright(trimvariant(core::normalizedatetext(r.datetodeliver)), 8));
  else if (settings::gs.parmsline191 != 0 && !core::isblanktext(r.dwgno))
    putat(l, 62, " " + trimvariant(r.dwgno));
  if (c.tons) {
    const std::string m = trimvariant(r.matcode);
    // The material code is shown with tons only, where the six-character amount begins at 73 and
    // leaves columns 71 and 72 free. Code B is left blank.
    if (!m.empty() && !core::sametextignorecase(m, "B")) putat(l, 71, m);
    // Rounds to the nearest whole ton by adding half a ton: 2999 pounds give 1 and 3000 give 2.
    putat(l, 73, core::formatnumberwidth(core::wholepart((pounds + 1000) / 2000), 6));
  } else {
    putat(l, 71, core::formatnumberwidth(pounds, 8));
  }
  return l;
}

}  // namespace

void releaselisting(jobscreen& screen) {
  struct focusback {
    jobscreen& s;
    // The destructor gives the focus back on every way out of the function, including the early
    // returns.
    ~focusback() { s.grid().setfocus(); }
  } focus{screen};
  jobsreportanswers& a = releaselistinganswers;
  // The answers are kept as defaults for the next run on the same screen. Another screen starts
  // with empty ones.
  if (a.screen != &screen) {
    a = jobsreportanswers{};
    a.screen = &screen;
  }
  listingchoices c;
  const std::int32_t jobs = linecount(screen.joblst);

  const std::string first = platform::inputbox(
      "Enter Starting Job Line #" + crlf + crlf + "or, to select particular jobs, type: S", "Job-Releases Report",
      counttext(std::max<std::int32_t>(a.startline, 1)));
  std::int32_t start = 0, end = 0;
  // With S the whole list is run through, and the loop below passes over the jobs that were not
  // picked.
  if (core::sametextignorecase(first, "S")) {
    c.selectmode = true;
    if (!pickjobs(screen.joblst)) {
      core::playerrorsound();
      return;
    }
    start = 1;
    end = jobs;
  } else {
    start = typednumber(first);
    a.startline = start;
    // The earlier ending line is offered again only if it is not before the new start. With a
    // start of 5, an earlier end of 12 is offered as 12, while an earlier end of 3 gives 5. A
    // start of 1 offers the last job.
    const std::string def = (start > 1 && a.endline >= start) ? std::to_string(a.endline)
                            : start > 1                       ? std::to_string(start)
                                                              : std::to_string(jobs);
    end = typednumber(platform::inputbox("Enter Ending Job Line #", "Job-Releases Report", def));
    a.endline = end;
  }
  if (end > jobs) end = jobs;
  // A blank or non-numeric answer reads as 0 and is refused here. A start beyond the last job is
  // caught too, because the end has already been cut to the list.
  if (start == 0 || end == 0 || end < start) {
    core::playerrorsound();
    return;
  }
  c.includeuntagged = !yes("Show Only Releases With a Tag Date", "Releases Report", false, true);
  const std::string year = std::to_string(reportnow().year);
  a.tagfrom = core::datetextmmddyy(
      platform::inputbox("Enter Starting Tag Date", "Releases Report", a.tagfrom.empty() ? "01-01-" + year : a.tagfrom));
  a.tagto = core::datetextmmddyy(
      platform::inputbox("Enter Ending Tag Date", "Releases Report", a.tagto.empty() ? todaydefault() : a.tagto));
  // Both tag dates are required, since every release that has a tag date is tested against them.
  if (a.tagfrom.empty() || a.tagto.empty()) return;
  if (!listingrange("Order", a.orderfrom, a.orderto, c.orderrange)) return;
  c.fabcolumn = yes("Print Fab Date instead of Order # ?", "Job-Releases Report", true);
  // Asked only when the fab date was declined. No to this question selects the order number, yes
  // leaves the tag date.
  if (!c.fabcolumn) c.ordercolumn = !yes("Print Tag Date instead of Order # ?", "Job-Releases Report");
  // The ranges are offered in turn, and the first one given ends the asking. The delivery range
  // comes only if the order range was "ALL", the fab range only if both were.
  if (!c.orderrange && !listingrange("Delivery", a.deliveryfrom, a.deliveryto, c.deliveryrange)) return;
  if (!c.orderrange && !c.deliveryrange && !listingrange("Fab", a.fabfrom, a.fabto, c.fabrange)) return;
  c.tons = yes("Show Tons rather than Lbs", "Jobs Report");
  c.detailer = core::ucase(trimvariant(platform::inputbox(
      "To report on just one detailer (BY field on release screen) Enter the matching 'BY' field initials (ex JXQ)",
      "Releases Report", "ALL")));
  c.shippercolumn = yes("Show Shipper #", "Jobs Report", true);
  if (!c.shippercolumn)
    c.deliverycolumn = yes(settings::gs.parmsline191 != 0 ? "Show Delivery Date rather than Dwg #" : "Show Delivery Date",
                           "Jobs Report", true);
  if (settings::gs.parmsline191 != 0 && !c.deliverycolumn && !c.shippercolumn)
    c.biditemcolumn = yes("Show SAC (Bid Item) rather than Dwg #", "Jobs Report", true);

  std::vector<std::string> out;
  {
    // The block limits the busy pointer to the building and writing of the text, so it is gone
    // before the viewer and the questions that follow.
    hourglass busy;
    double grand = 0;
    std::int32_t count = 0;
    std::int16_t page = 0;
    for (std::int32_t i = start; i <= end; ++i) {
      // A negative starting number gets past the checks above; its lines below 1 are skipped here
      // before the list is indexed.
      if (i < 1 || i > jobs) continue;
      const store::jobrecord& job = screen.joblst[static_cast<std::size_t>(i)];
      if (c.selectmode && !isjobpicked(job.jobnumber)) continue;
      // Starts with one blank release after the unused element 0; listingskips drops blank ones.
      std::vector<store::releaserecord> rels(2);
      (void)store::readreleasefile(trimvariant(job.jobnumber), rels);
      for (std::size_t k = 1; k < rels.size(); ++k) {
        const store::releaserecord& r = rels[k];
        if (listingskips(c, a, r)) continue;
        const double pounds = static_cast<double>(poundsofrow20(r, 1, 2) + poundsofrow20(r, 3, 4));
        grand += pounds;
        ++count;
        // A heading is put before releases 1, 51, 101 and so on. If nothing qualifies, no heading
        // is written and the text holds just the totals.
        if ((count - 1) % 50 == 0) {
          ++page;
          for (auto& h : listingheading(c, a, page)) out.push_back(h);
        }
        out.push_back(listingline(c, job, r, pounds));
      }
    }
    out.emplace_back();
    std::string t = blankline(78);
    if (c.tons) {
      putat(t, 67, "TOTALS");
      // The total is rounded from the summed pounds, not from the printed tons. Two releases of
      // 3000 pounds print 2 and 2, but their total is (6000 + 1000) / 2000 = 3.
      putat(t, 73, core::formatnumberwidth(core::wholepart((grand + 1000) / 2000), 6));
    } else {
      putat(t, 63, "TOTALS");
      putat(t, 70, core::formatnumberwidth(grand, 9));
    }
    out.push_back(t);
    // Without a written file there is nothing to show, export or print.
    if (!writereportfile(out)) return;
  }
  showreportfile("Job Report", 0, 0);
  if (yes("Export Releases Report to File", "Releases Report", true, true))
    exportreportfile(platform::inputbox("Enter File Name to Export", "Export Releases Report", "C:\\TRILK97\\RELSREP.TXT"));
  printing::printtextfile(false, settings::gs.parmsline35, 4, settings::gs.tempfilepath, "Printout Releases Report", 9999);
}

// --- the releases report of one job ---

namespace {

// Weights stay in pounds throughout the reports, and this type converts them when they are
// printed. That way a total is rounded once, and metric and imperial runs share the same sums.
struct weightunits {
  bool metric = false, tons = false;
  // The tons forms: whole tons of 2000 pounds or whole metric tons.
  double tonsof(double pounds) const {
    // 5000 pounds are 2268 kg, and with 500 added that gives 2 metric tons; in short tons they
    // give 6000 / 2000 = 3.
    return metric ? core::wholepart((pounds * 0.4536 + 500) / 1000) : core::wholepart((pounds + 1000) / 2000);
  }
  // A total in the report's mass unit, rounded once as every total of lines is.
  double massof(double pounds) const { return lines::wholetotal(metric ? pounds * 0.4536 : pounds, metric); }
  // A weight column: the tons form in 6 characters from col, the mass in 7 from col - 1.
  void put(std::string& line, std::int64_t col, double pounds) const {
    // Both forms end in column col + 5, so the figures stay under the six-character heading
    // whichever unit was chosen.
    if (tons)
      putat(line, col, core::formatnumberwidth(tonsof(pounds), 6));
    else
      putat(line, col - 1, core::formatnumberwidth(massof(pounds), 7));
  }
  // The value as a weight column shows it.
  double shown(double pounds) const { return tons ? tonsof(pounds) : std::floor(massof(pounds)); }
  std::string heading() const {
    return metric ? (tons ? " MTONS" : "    KG") : (tons ? "  TONS" : "   LBS");
  }
};

void askunits(weightunits& u, const std::string& title, bool morvanteldefault) {
  // Metric weight is offered only when metric lengths are in use; otherwise the report stays in
  // pounds or tons of 2000 pounds.
  if (settings::gs.ismetriclengths != 0) u.metric = yes("Show metric weight instead of imperial weight", title, true);
  if (u.metric)
    u.tons = yes("Show Metric Tons rather than Kg", title);
  else
    u.tons = yes("Show Tons rather than Lbs", title, morvanteldefault && settings::gs.iscustomermorvantel != 0);
}

// A blank release number counts as an estimate here. releasesreport fills blank numbers beforehand
// when it wants to keep those lines.
bool isestimaterelease(const store::releaserecord& r) {
  return core::isblanktext(r.releasenumber) || store::isestimatename(store::releasenumberfromname(r.releasenumber));
}

}  // namespace

void releasesreport(releasescreen& screen) {
  screen.skipnextactivate = true;
  struct focusback {
    releasescreen& s;
    ~focusback() { s.grid.setfocus(); }
  } focus{screen};
  const store::jobrecord& job = store::stg.curjob;
  const std::string jobno = trimvariant(job.jobnumber);
  std::string title = "Releases Report";
  bool pick = !yes("Include All releases (or a range of line numbers) for this report?", title);
  // The question asks about including everything, so No is what opens the selection.
  if (pick) {
    if (!pickreleasesforreport("Select Releases for Releases Report", jobno)) return;
    // Picking every release is the same as picking none, so the run goes back to the unpicked
    // form, which asks for a range of lines.
    if (pickedcount() < screen.n())
      title = "Releases report for job " + jobno + " - " + std::to_string(pickedcount()) + " Selected Releases";
    else
      pick = false;
  }
  weightunits u;
  askunits(u, title, true);
  const bool twonotes = !yes("Show Material Usage rather than 2 Notes", title);
  const bool sortbynote1 = twonotes && yes("Sort by Note #1", title);
  const bool linenumbers = yes("Show Line Numbers on report", title);
  // Not asked when parmsline231 is set, because that setting puts the order number in this column.
  const bool showrevision =
      settings::gs.parmsline231 == 0 && yes("Show 'Revision' in Heading instead of  'Ord. Date'", title, true);

  std::int32_t first = 1, last = 0;
  if (!pick) {
    first = typednumber(platform::inputbox("FIRST LINE # of first release for this report", "Job-Releases Report", "1"));
    // A blank or non-numeric answer reads as 0 and ends the report; other numbers are brought
    // within the lines of the screen.
    if (first == 0) return;
    last = typednumber(
        platform::inputbox("LAST LINE # of last release for this report", "Job-Releases Report", std::to_string(screen.n())));
    if (last == 0) return;
    if (first < 1) first = 1;
    if (last > screen.n()) last = screen.n();
    if (last < first) return;
  }

  // The sort lives for the run only: the screen's list and its changed mark are put back.
  std::vector<store::releaserecord> list = screen.rellst;
  if (sortbynote1) {
    // sortnotenumber1sub sorts the screen's own list, so the list and its changed mark are set
    // aside, the sorted result is copied out, and both are put back before anything else can use
    // them.
    const std::vector<store::releaserecord> kept = screen.rellst;
    const bool changed = screen.rellstchanged;
    screen.sortnotenumber1sub(false);
    list = screen.rellst;
    screen.rellst = kept;
    screen.rellstchanged = changed;
  }
  // The dash keeps lines without a number from being dropped as estimates below. They print with
  // "-" in the release column.
  if (!pick)
    for (std::size_t i = 1; i < list.size(); ++i)
      if (core::isblanktext(list[i].releasenumber)) list[i].releasenumber = core::padright("-", 12);

  std::vector<store::releaserecord> slots(2);
  std::size_t used = 0;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const store::releaserecord& r = list[i];
    if (pick && !isreleasepicked(r.releasenumber)) continue;
    // Counted before the estimate test on purpose. An estimate leaves its slot blank, so in an
    // unpicked run slot k is still line k and the typed range meets the right releases.
    ++used;
    if (used >= slots.size()) slots.resize(used + 1);
    if (!isestimaterelease(r)) slots[used] = r;
  }
  const auto lastslot = static_cast<std::int32_t>(slots.size()) - 1;
  // With a selection no range was asked, so every slot filled is printed from 1 on.
  if (pick) last = lastslot;

  std::vector<std::string> out;
  std::int16_t page = 0;
  double gs = 0, gu = 0, es = 0, eu = 0;
  for (std::int32_t k = first; k <= last && k <= lastslot; ++k) {
    if ((k - first + 1) % 25 == 1) {
      ++page;
      if (page > 1) out.emplace_back("\f");
      std::string l1 = blankline(75);
      putat(l1, 2, "JOB " + jobno + (pick ? " Selected Releases: " : " RELEASES: ") + trimvariant(job.jobname));
      putending(l1, 75, datemmddyyyy(reportnow()) + "   PAGE " + std::to_string(page));
      out.push_back(l1);
      std::string l2 = blankline(75);
      putat(l2, 2, "Contractor: " + trimvariant(job.customer));
      out.push_back(l2);
      out.emplace_back();
      std::string h = blankline(75);
      putat(h, 6, "REL #");
      putat(h, 15, twonotes ? "NOTES" : "RELEASES");
      if (settings::gs.iscustomerlumardy != 0) putat(h, 42, "BI#");
      putat(h, 46, "DWG");
      putat(h, 54, settings::gs.parmsline231 != 0 ? "ORDER#  " : showrevision ? "REVISION" : "ORD.DATE");
      putat(h, 63, u.heading());
      putat(h, 70, "  UNSH");
      out.push_back(h);
      out.emplace_back();
    }
    const store::releaserecord& r = slots[static_cast<std::size_t>(k)];
    // s is the shipped weight and un the unshipped; the two printed columns are their sum and the
    // unshipped part.
    const double s = static_cast<double>(poundsofrow20(r, 1, 2)), un = static_cast<double>(poundsofrow20(r, 3, 4));
    std::string l = blankline(75);
    if (linenumbers) {
      // The line number takes columns 1 to 4, so the release number is shortened to 8 characters
      // to end before column 15. Without line numbers it is put at 2 in full.
      putat(l, 1, core::formatnumberwidth(k, 4));
      putat(l, 6, store::shortento8chars(trimvariant(r.releasenumber)));
    } else {
      putat(l, 2, trimvariant(r.releasenumber));
    }
    if (twonotes) {
      int col = 15;
      // Takes the first two notes that are not blank, wherever they stand among the ten. They go
      // to columns 15 and 31; the next column would be 47, which ends the loop.
      for (std::size_t n = 1; n <= 10 && col <= 31; ++n) {
        if (core::isblanktext(r.note[n])) continue;
        putat(l, col, trimvariant(r.note[n]));
        col += 16;
      }
    } else {
      putat(l, 15, trimvariant(r.materialusage));
    }
    if (settings::gs.iscustomerlumardy != 0) putending(l, 44, " " + trimvariant(r.relbiditem));
    putat(l, 46, trimvariant(r.dwgno));
    putat(l, 54, settings::gs.parmsline231 != 0 ? trimvariant(r.orderno)
                 : showrevision               ? trimvariant(r.revision)
                                              : core::datetextmmddyy(r.dateordered));
    u.put(l, 63, s + un);
    u.put(l, 70, un);
    out.push_back(l);
    out.emplace_back();
    // The sums are kept in pounds, so the totals do not gather the rounding of the single lines.
    gs += s;
    gu += un;
    es += r.epoxytotallbsshipp;
    // The unshipped epoxy weight is what remains of the epoxy total after the shipped part.
    eu += static_cast<double>(r.epoxytotallbs) - r.epoxytotallbsshipp;
  }
  out.emplace_back();
  std::string t = blankline(75);
  if (u.tons) {
    putat(t, 56, "TOTALS");
    putat(t, 63, core::formatnumberwidth(u.tonsof(gs + gu), 6));
    putat(t, 70, core::formatnumberwidth(u.tonsof(gu), 6));
  } else {
    putat(t, 55, "TOT");
    putat(t, 59, core::formatnumberwidth(u.massof(gs + gu), 8));
    putat(t, 68, core::formatnumberwidth(u.massof(gu), 8));
  }
  // One factor turns pounds into the chosen unit: 1 for pounds, 0.4536 for kg, 1 / 2000 for tons
  // and 0.4536 / 1000 for metric tons.
  double f = u.metric ? 0.4536 : 1;
  if (u.tons) f /= u.metric ? 1000 : 2000;
  auto item = [&](const std::string& name, double v) { return name + trimvariant(core::formatnumberwidth(v * f, 8)); };
  // The B figures are the weight that is not epoxy, the E figures the epoxy, with S for shipped
  // and U for unshipped; TS is everything shipped. With 10000 pounds shipped, 4000 of them epoxy,
  // the line reads BS=6000, ES=4000 and TS=10000.
  putat(t, 2,
        item("BS=", gs - es) + " " + item("BU=", gu - eu) + " " + item("ES=", es) + " " + item("EU=", eu) + " " +
            item("TS=", gs));
  out.push_back(t);
  if (!writereportfile(out)) return;

  showreportfile("Job-Release Report", 0, 0);
  if (yes("Export Job-Releases Report to File", "Job-Releases Report", true, true))
    exportreportfile(platform::inputbox("Enter File Name to Export", "Export Job-Releases Report",
                                        core::ucase(settings::gs.miscfolder) + jobno + ".TXT"));
  printing::printtextfile(true, settings::gs.parmsline35, 5, settings::gs.tempfilepath, "Printout Report For This Job",
                          9999);
}

// --- the shipper report of one job ---

namespace {

// shippedcolumns and bentcolumns exclude each other, because the second is asked only after a No
// to the first; they share the columns right of the weight. forapproval is offered only when
// neither is on.
struct shipperchoices {
  bool pick = false, shippedcolumns = false, taggedheadings = false, bentcolumns = false;
  bool controlcode = false, ordernumber = false, forapproval = false;
  bool either() const { return shippedcolumns || bentcolumns; }
};

// The control code among the notes: from note 10 down, the first holding exactly one "."
// (not last) and no blank.
std::string controlcodeofnotes(const store::releaserecord& r) {
  // The index is unsigned, so the loop must end at 1; a test for 0 would be true forever. A note
  // "ab.12" is returned as "AB.12", while "AB.", "A.B.C" and "AB 1.2" are passed over.
  for (std::size_t n = 10; n >= 1; --n) {
    const std::string t = core::ucase(trimvariant(r.note[n]));
    if (t.empty() || core::countoccurrences(t, ".") != 1 || t.back() == '.' || t.find(' ') != std::string::npos)
      continue;
    return t;
  }
  return "";
}

}  // namespace

// Runs the report and then undoes its sort by reading the release file again. This works because
// cmdreportbyshippersub saves the list before it sorts.
void cmdReportbyshipper_Click(releasescreen& screen) {
  screen.skipnextactivate = true;
  const std::vector<store::releaserecord> before = screen.rellst;
  const bool changedbefore = screen.rellstchanged;
  cmdreportbyshippersub(screen);
  // The sort lived in memory only: the file's order comes back. A list the screen could not
  // save (its file was not read whole) is put back as it was, so no edit is lost.
  std::vector<store::releaserecord> again(2);
  // After a failed read of the screen's list the file is not read again. The empty failure text
  // leads to the copy being put back without a message.
  const platform::fileresult r =
      screen.readfailed ? platform::fileresult::failure("")
                        : store::readreleasefile(trimvariant(store::stg.curjob.jobnumber), again);
  if (r.ok) {
    screen.rellst = std::move(again);
    // The list is now what the file holds, so nothing is left to save.
    screen.rellstchanged = false;
  } else {
    // A read that fails now is reported, and the list and changed mark from before the report
    // return.
    if (!r.error.empty()) platform::msgbox(r.error, platform::okonly + platform::exclamation, "Release File");
    screen.rellst = before;
    screen.rellstchanged = changedbefore;
  }
  // The list may have changed its order, so the grid is filled again from the first line.
  screen.zshowfromindex(1);
  screen.grid.setfocus();
}

void cmdreportbyshippersub(releasescreen& screen) {
  const store::jobrecord& job = store::stg.curjob;
  const std::string jobno = trimvariant(job.jobnumber);
  std::string title = "Shipper report for job " + jobno;
  shipperchoices c;
  c.pick = !yes("Include all releases for report?", title);
  if (c.pick) {
    if (!pickreleasesforreport("Select Releases for Shipper Report", jobno)) return;
    // The title, used for the questions and the printout, names the number picked; picking every
    // release turns the run back into one for all.
    if (pickedcount() < screen.n())
      title += " - " + std::to_string(pickedcount()) + " Selected Releases";
    else
      c.pick = false;
  }
  c.shippedcolumns = yes("Include separate Shipped and Unshipped columns in this report?", title, true);
  if (c.shippedcolumns)
    c.taggedheadings = yes("Print TAGGED and UNTAGGED instead of SHPD and UNSH", title, true);
  else
    c.bentcolumns = yes("Include separate Light and Heavy Bent Weight columns in this report?", title, true);
  c.controlcode = yes("Print Control Code (from note field) instead of Ship Date?", title, true);
  c.ordernumber = yes("Print Order # instead of Color and Symbol?", title, true);
  if (!c.either())
    c.forapproval = yes("Print FOR APPROVAL column instead of Order # or Color and Symbol?" + crlf + crlf +
                            "The FOR APPROVAL column will print the 'Ord Date' for a release" + crlf +
                            "only if the Release note #2 has the entry FOR APPROVAL" + crlf + crlf,
                        title, true);
  // The two extra weight columns push the order number or colour to column 119, which needs the
  // wider line.
  const std::size_t width = c.either() ? 130 : 110;
  // Has to come before the sort. The caller restores the order from the file, and edits not yet
  // saved would be lost there.
  screen.saverellst();
  const bool tuvo = settings::iscustomertuvo();
  // Sorting by shipper number brings equal numbers together, which the group ends and subtotals
  // below depend on. Two customer settings keep the list in its own order.
  if (!tuvo && settings::gs.iscustomerpolvetris == 0) {
    const auto last = store::lastusedreleaseline(screen.rellst);
    std::vector<std::string> keys(last + 1);
    for (std::size_t i = 1; i <= last && i < screen.rellst.size(); ++i)
      keys[i] = core::ucase(trimvariant(screen.rellst[i].shipperno));
    screen.finishsort(keys, true, false, true);
  }
  weightunits u;
  askunits(u, title, false);

  // There is at least a slot 1, so a run that takes no release still prints a heading and one row
  // from a blank record.
  std::vector<store::releaserecord> slots(2);
  std::size_t used = 0;
  auto take = [&](const store::releaserecord& r) {
    ++used;
    if (used >= slots.size()) slots.resize(used + 1);
    slots[used] = r;
  };
  if (c.pick) {
    // Picked releases come in the order of the selection, not in the shipper order of the sorted
    // list, and they are not tested for estimates. A group then lasts as long as neighbouring rows
    // share a shipper number.
    for (std::size_t e = 1; e < rs.relselectedreleases.size(); ++e)
      for (std::size_t i = 1; i < screen.rellst.size(); ++i)
        if (core::sametextignorecase(screen.rellst[i].releasenumber, rs.relselectedreleases[e])) take(screen.rellst[i]);
  } else {
    for (std::size_t i = 1; i < screen.rellst.size(); ++i)
      if (!isestimaterelease(screen.rellst[i])) take(screen.rellst[i]);
  }

  std::vector<std::string> out;
  std::int16_t page = 0;
  int counter = 0;
  bool subtotalsasked = false, subtotals = false;
  double group = 0, suma = 0, sumb = 0, sumt = 0, straightshown = 0;
  std::array<double, 13> coatings{};
  // With the bent columns the weight moves five columns left to make room for the straight weight
  // at 94.
  const std::int64_t wcol = c.bentcolumns ? 87 : 92;
  for (std::size_t k = 1; k < slots.size(); ++k) {
    // counter holds the text lines since the heading, two for each release and two for each
    // subtotal. Without subtotals it reaches 36 after 18 releases, so the 19th starts a new page.
    if (k == 1 || counter >= 35) {
      counter = 0;
      ++page;
      if (page > 1) out.emplace_back("\f");
      std::string l1 = blankline(width);
      std::string t = "SHIPPER REPORT FOR JOB " + jobno + "  " + trimvariant(job.jobname) + "  " + trimvariant(job.customer);
      if (c.pick) t += " - " + std::to_string(pickedcount()) + " Selected Releases";
      putat(l1, 1, t);
      putending(l1, static_cast<std::int64_t>(width), datemmddyyyy(reportnow()) + "   PAGE " + std::to_string(page));
      out.push_back(l1);
      out.emplace_back();
      std::string h = blankline(width);
      putat(h, 1, "SHPR");
      putat(h, 10, "LOD#");
      putat(h, 15, c.controlcode ? "CTRLCODE" : "SHIPDATE");
      putat(h, 25, "REL#");
      putat(h, 39, "MATERIAL USAGE");
      putat(h, 73, "DWG#");
      putat(h, 83, "MAT");
      putat(h, wcol, u.heading());
      if (c.shippedcolumns) {
        if (c.taggedheadings || settings::gs.iscustomerkalven != 0) {
          putat(h, 102, "TAGGED");
          putat(h, 110, "UNTAGGED");
        } else {
          putat(h, 102, "  SHPD");
          putat(h, 112, "  UNSH");
        }
      }
      if (c.bentcolumns) {
        putat(h, 95, "   STR");
        putat(h, 104, " LIGHT");
        putat(h, 112, " HEAVY");
      }
      if (c.either()) {
        if (c.ordernumber) {
          putat(h, 119, "ORDER #");
        } else {
          putat(h, 119, "COL");
          putat(h, 123, "SYM");
        }
      } else if (c.forapproval) {
        putat(h, 99, "FOR APPROVAL");
      } else if (c.ordernumber) {
        putat(h, 99, "ORDER #");
      } else {
        putat(h, 99, "COL");
        putat(h, 103, "SYM");
      }
      out.push_back(h);
      out.emplace_back();
    }
    const store::releaserecord& r = slots[k];
    double a = 0, b = 0, st = 0;
    // Splits the release either into light bent, heavy bent and straight, or into shipped and
    // unshipped with st left at 0. Heavy bent is the bent weight of columns 2 and 4 less the light
    // part. Both ways a + b + st is the whole release.
    if (c.bentcolumns) {
      a = r.lightbenttotallbs;
      b = static_cast<double>(r.lbstable[20][2]) + r.lbstable[20][4] - a;
      st = static_cast<double>(r.lbstable[20][1]) + r.lbstable[20][3];
    } else {
      a = static_cast<double>(poundsofrow20(r, 1, 2));
      b = static_cast<double>(poundsofrow20(r, 3, 4));
    }
    const double w = a + b + st;
    std::string l = blankline(width);
    putat(l, 1, trimvariant(r.shipperno));
    putat(l, 10, trimvariant(r.shipperloadno));
    putat(l, 15, c.controlcode ? controlcodeofnotes(r) : core::normalizedatetext(r.datetodeliver));
    putat(l, 25, trimvariant(r.releasenumber));
    putat(l, 39, trimvariant(r.materialusage));
    putat(l, 73, trimvariant(r.dwgno));
    putat(l, 83, trimvariant(r.matcode));
    u.put(l, wcol, w);
    if (c.either()) {
      u.put(l, c.bentcolumns ? 104 : 102, a);
      u.put(l, 112, b);
    }
    if (c.bentcolumns) {
      // The straight figure is what the printed total leaves after the printed bent figures, so
      // that the row adds up. In tons, with 1400 pounds in each part, the total of 4200 shows 2
      // and the bent parts 1 and 1, so straight shows 0.
      const double shown = u.shown(w) - (u.shown(a) + u.shown(b));
      putat(l, 94, core::formatnumberwidth(shown, 7));
      straightshown += shown;
    }
    // Five characters fill columns 119 to 123 or 99 to 103, which keeps the colour clear of the
    // symbol two columns further on.
    const std::string colour = core::leftbounded(trimvariant(job.loadcolor), 5);
    const std::string symbol = core::leftbounded(trimvariant(r.relsymbol), 1);
    if (c.either()) {
      if (c.ordernumber) {
        putat(l, 119, trimvariant(r.orderno));
      } else if (!c.forapproval) {
        putat(l, 119, colour);
        putat(l, 125, symbol);
      }
    } else if (c.forapproval) {
      // The whole of note 2 must be this text, in capitals or not; a longer note that merely
      // contains it leaves the column empty.
      if (core::sametextignorecase(r.note[2], "FOR APPROVAL")) putat(l, 103, core::normalizedatetext(r.dateordered));
    } else if (c.ordernumber) {
      putat(l, 99, trimvariant(r.orderno));
    } else {
      putat(l, 99, colour);
      putat(l, 105, symbol);
    }
    out.push_back(l);
    out.emplace_back();
    counter += 2;
    // st is not added because subtotals are not offered with the bent columns, and without them it
    // is 0.
    group += a + b;
    suma += a;
    sumb += b;
    sumt += st;
    {
      store::barline coat;
      // coatingcodefromtext takes a bar line, so the material code is put into an otherwise blank
      // one.
      coat.ep = r.matcode;
      const std::int16_t before = materials::mg.coatingtotalsflag;
      // The shared flag is changed for this one call and put back at once, so that other users of
      // the coating codes see their own setting.
      materials::mg.coatingtotalsflag = -1;
      const std::int16_t n = materials::coatingcodefromtext(coat);
      materials::mg.coatingtotalsflag = before;
      // A code outside 1..12 has no place in the array; its weight is still part of the report's
      // totals.
      if (n >= 1 && n <= 12) coatings[static_cast<std::size_t>(n)] += w;
    }
    // The test for the last slot comes first, so the slot after it is not read.
    const bool groupends =
        k + 1 >= slots.size() || !core::sametextignorecase(slots[k + 1].shipperno, r.shipperno);
    if (groupends) {
      // Asked at most once, when the first group ends; the answer holds for the rest of the
      // report. Without it no subtotals are written.
      if (!subtotalsasked && !c.bentcolumns && !tuvo) {
        subtotalsasked = true;
        subtotals = yes("Include subtotals per shipper number in this report?", title);
      }
      if (subtotals) {
        std::string s = blankline(width);
        if (u.tons) {
          putat(s, 80, "SUBTOTALS");
          putat(s, 90, core::formatnumberwidth(u.tonsof(group), 6));
        } else {
          putat(s, 76, "SUBTOTALS");
          putat(s, 86, core::formatnumberwidth(u.massof(group), 8));
        }
        out.push_back(s);
        out.emplace_back();
        counter += 2;
        // Cleared so that the next shipper number starts its own sum.
        group = 0;
      }
    }
  }
  out.emplace_back();
  std::string t = blankline(width);
  // The total comes from the pounds of all rows and is rounded once, so it can differ from the sum
  // of the printed weights.
  const double total = suma + sumb + sumt;
  if (u.tons) {
    putat(t, c.bentcolumns ? 78 : 83, "TOTALS");
    putat(t, c.bentcolumns ? 85 : 90, core::formatnumberwidth(u.tonsof(total), 6));
  } else {
    putat(t, c.bentcolumns ? 76 : 79, "TOTALS");
    putat(t, c.bentcolumns ? 83 : 86, core::formatnumberwidth(u.massof(total), 8));
  }
  if (c.either()) {
    if (u.tons) {
      putat(t, c.bentcolumns ? 104 : 102, core::formatnumberwidth(u.tonsof(suma), 6));
      putat(t, 112, core::formatnumberwidth(u.tonsof(sumb), 6));
    } else {
      putat(t, c.bentcolumns ? 103 : 100, core::formatnumberwidth(u.massof(suma), 8));
      putat(t, c.bentcolumns ? 112 : 110, core::formatnumberwidth(u.massof(sumb), 8));
    }
  }
  // This total adds the figures as printed, not the straight pounds, so it agrees with the column
  // above it.
  if (c.bentcolumns) putat(t, 94, core::formatnumberwidth(straightshown, 7));
  int withweight = 0;
  for (std::size_t n = 1; n <= 12; ++n)
    if (coatings[n] > 0) ++withweight;
  // With a single coating the breakdown would only repeat the total.
  if (withweight >= 2) {
    int k = 0;
    // Works from the highest code down and from right to left, 13 columns for each: 62, 49, 36, 23
    // and 10. A sixth would start at 75 - 78 = -3, so the loop ends after five.
    for (std::size_t n = 12; n >= 1; --n) {
      if (coatings[n] <= 0) continue;
      ++k;
      const std::int64_t col = 75 - 13 * k;
      if (col < 1) break;
      std::string name = trimvariant(materials::coatingsuffix(static_cast<std::int16_t>(n)));
      // A coating without a suffix still needs a name in front of its amount.
      if (name.empty()) name = "BL";
      const double v = coatings[n];
      // Tons have one decimal here, unlike the whole tons of the columns, so a small coating
      // weight does not show as 0: 600 pounds give 0.3.
      const std::string amount = u.metric ? (u.tons ? core::formatmask(v * 0.4536 / 1000, "#######0.0")
                                                    : core::formatmask(lines::wholetotal(v * 0.4536, true), "########"))
                                          : (u.tons ? core::formatmask(v / 2000, "#######0.0")
                                                    : core::formatmask(lines::wholetotal(v, false), "########"));
      putat(t, col, name + "=" + trimvariant(amount));
    }
  }
  out.push_back(t);
  // Returning here still leaves the caller to put the release list back.
  if (!writereportfile(out)) return;

  showreportfile("Shipper Report", 55, 0);
  printing::printtextfilefitted(settings::gs.tempfilepath, title, 200, c.either() ? 130 : 115, 10.5f, 0, 10.3f, -1, -1,
                                4, -1, 0);
  if (yes(title + ": Export to File", title, true, true))
    exportreportfile(platform::inputbox("Enter File Name to Export", "Export " + title,
                                        core::ucase(settings::gs.miscfolder) + jobno + "_Shipper_Report.TXT"));
}

}  // namespace jobs::reports

// The bar list printout driver: selects the print lines, takes the choices, picks the route
// (check list, union recut list, cut sheet and shipping list, or the portrait bar list and its
// schedules), sets units, paper, copies and passes, and ends the document it started.
#include <ctime>

#include "core/basic.h"
#include "core/clock.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/sort.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/allreleases.h"
#include "printing/barlist/barlist.h"
#include "printing/loadlists/loadlists.h"
#include "printing/loadlists/recutlist.h"
#include "printing/shipping/shipping.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/checklist.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "settings/company.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/incoming.h"
#include "units/quantities.h"

namespace printing {

namespace {

std::string todaytext() { return core::todaymmddyyyy(); }

bool lineyes(int n) {
  return core::ucase(core::trimvariant(settings::parmsvalue(n))) == "Y";
}
double linenumber(int n) { return core::val(core::trimvariant(settings::parmsvalue(n))); }
std::int16_t style() { return settings::gs.parmsline28; }
bool style125() { return style() == 1 || style() == 2 || style() == 5; }
bool specialrun() { return bls.isdotschedule || bls.isbendschedule || bls.isunitpricelisting; }

// The every-release printout's document: started by its first release, ended by its last.
bool everyreleasedocstarted = false;

void nobars(flag ask) {
  if (ask) platform::msgbox("No Bars For Printout", platform::okonly, "Barlisting Printout");
}

void setunits() {
  const settings::settingsglobals& g = settings::gs;
  const bool imperial = g.isimperiallengths != 0;
  bls.lengthsconverted = core::toflag((bls.options.lengthsimperial != 0) != imperial);
  bls.weightsconverted = core::toflag((bls.options.weightsimperial != 0) != imperial);
  bls.weightfactor = !bls.weightsconverted ? 1.0 : imperial ? 0.4536 : 2.2046;
  bls.weightunittext = bls.options.weightsimperial ? "LB" : "KG";
  if (style() < 4 && (g.parmsline134 || bls.options.hideweights)) bls.weightunittext.clear();
}

// Lines that go into the print lines in one sweep.
bool onesweep(const store::barline& l) {
  return isaccessoryorweightline(l) || (settings::gs.isvariant101 && settings::gs.isdetailingmode);
}

}  // namespace

bool weightsinkilograms() { return (settings::gs.isimperiallengths != 0) == (bls.weightsconverted != 0); }

void resetbarlist() {
  barlisthooks = barlisthookset{};
  bls = barliststate{};
  everyreleasedocstarted = false;
  resetchecklist();
}

void markeveryreleasedocumentstarted() {
  if (bls.printingallreleases) everyreleasedocstarted = true;
}

void endeveryreleasedocument() {
  VSPrinter& v = vsprinter();
  if (everyreleasedocstarted && v.isdocopen()) v.enddoc();
  everyreleasedocstarted = false;
}

void defaultfindlinekinds(std::vector<store::barline>& lines, flag& bent, flag& straight,
                          flag& other) {
  bent = straight = other = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    if (!isaccessoryorweightline(l)) continue;
    if (materials::isrebarsize(l)) {
      if (core::isblanktext(l.typ)) straight = -1;
      else bent = -1;
    } else {
      other = -1;
    }
  }
}

namespace {

// One call of printbarlist: its arguments and what its steps hand each other.
struct barlistcall {
  std::vector<store::barline>& lines;
  const std::string &releasetext, &contractor, &jobname, &materialusage, &materialcode;
  flag ask, noend;
  store::jobrecord& job;
  store::releaserecord& release;
  flag haszeroqty = 0;          // a rebar line of no pieces among the caller's (step 2)
  bool docstartedhere = false;  // this call started the document (step 19)
  bool previewsaved = false;    // the preview settings were kept before printing (step 11)
};

// How a run ends: through the common end (step 20), or straight to the clean up (step 21).
enum class finish { commonend, cleanup };

// 1. Start.
void startrun(barlistcall& c, const std::array<std::string, 13>& arguments,
              const std::array<std::string, 11>& releasenotes) {
  settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  bls.isplanteroxrun = core::toflag(settings::iscustomerplanterox());
  bls.ismornevarun = core::toflag(settings::iscustomermorneva());
  store::setjobquarterinchswitch(c.job);
  bls.leftshiftcolumns = 0;
  if (lineyes(252)) g.scrappercent = core::val(core::trimvariant(c.job.jobscrap));
  bls.isunitpricelisting = 0;
  w = barlistwork{};
  w.pagerows = 72;
  w.releasetext = c.releasetext;
  w.materialusage = c.materialusage;
  w.grade = arguments[12];
  w.releasenotes = releasenotes;
  w.arguments = arguments;
}

// 2. Line selection; false when there is no line to print.
bool selectprintlines(barlistcall& c) {
  const settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  const std::vector<store::barline>& lines = c.lines;
  const std::size_t n = lines.empty() ? 0 : lines.size() - 1;
  auto haszero = [&](const store::barline& l) {
    if (!core::isblanktext(l.szgr) && core::linetotalpieces(l) == 0) c.haszeroqty = -1;
  };
  // Room for every line at once: a list of thousands of lines is otherwise moved again each
  // time the print lines outgrow their room.
  w.lines.reserve(n + 1);
  if ((style() == 2 || style() == 5) && g.parmsline271) {
    for (std::size_t i = 1; i <= n; ++i) {
      haszero(lines[i]);
      if (isaccessoryorweightline(lines[i]) && !materials::isrebarsize(lines[i])) w.lines.push_back(lines[i]);
    }
    for (std::size_t i = 1; i <= n; ++i)
      if (isaccessoryorweightline(lines[i]) && materials::isrebarsize(lines[i])) w.lines.push_back(lines[i]);
  } else {
    for (std::size_t i = 1; i <= n; ++i) {
      haszero(lines[i]);
      if (onesweep(lines[i])) w.lines.push_back(lines[i]);
    }
  }
  return w.lines.size() > 1;
}

// 3. Quantities. The sort options' "Do NOT Sort" left the lines unsorted: their quantities
// become pieces.
void setquantities(const barlistcall& c) {
  barlistwork& w = bls.work;
  const bool donotsort = functions::sortnotchosen != 0;
  w.totalpiecesmode = core::toflag((!c.ask && !bls.printingallreleases) || donotsort);
  if (w.totalpiecesmode)
    for (std::size_t i = 1; i < w.lines.size(); ++i)
      w.lines[i].qty = static_cast<std::int32_t>(core::roundhalfeven(core::linetotalpieces(w.lines[i])));
}

// 4. Choices: the defaults, then the dialog (when ask is set); false when they were cancelled.
bool askchoices(const barlistcall& c) {
  const settings::settingsglobals& g = settings::gs;
  if (c.ask) {
    printoptionsrecord& o = bls.options;
    const bool imperial = g.isimperiallengths != 0;
    o.cutlengths = core::toflag(g.parmsline558);
    o.printbendtypes = core::toflag(g.parmsline152);
    o.lengthsimperial = core::toflag(imperial);
    o.weightsimperial = core::toflag(imperial && !g.isvariant101);
    o.dotschedule = o.bendschedule = o.totalspageonly = o.hideweights = 0;
    o.pagelength = 75;
    o.barliststyle = g.parmsline28 == 0 ? 1 : g.parmsline28;
    if (g.isvariant101) o.barliststyle = 2;
    if (g.iscustomerorlaviste) o.barliststyle = 5;
    if (o.barliststyle == 5) bls.style5leftshift = 2.5;
    o.cancelled = o.checklist = o.unitpricinglist = o.unionrecutlist = 0;
    if (g.parmsline21) {
      if (store::barlisthasshippinginfo(c.releasetext)) o.unionrecutlist = -1;
      if (bls.printingallreleases && !core::isblanktext(c.job.fabrule) &&
          !core::sametextignorecase(c.job.fabrule, "NONE"))
        o.unionrecutlist = -1;
    }
    showbarlistchoices();
  }
  if (bls.options.cancelled) {
    bls.options.cancelled = -1;
    return false;
  }
  return true;
}

// 5. After the choices: cut lengths, the colour choice, the style and the schedules.
void applychoices(barlistcall& c) {
  settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  if (lineyes(546) && bls.options.cutlengths)
    for (std::size_t i = 1; i < w.lines.size(); ++i)
      if (w.lines[i].cutlen > 0) w.lines[i].taglen = w.lines[i].cutlen;
  if (g.isvariant101) {
    std::vector<store::barline>& lines = c.lines;
    lines = w.lines;
    w.lines.assign(1, store::barline{});
    const bool releaseepoxy = materials::isepoxycoating(c.materialcode) != 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const bool epoxy = releaseepoxy || materials::isepoxycoating(lines[i].ep);
      if (bls.options.colourchoice == 2 && epoxy) continue;
      if (bls.options.colourchoice == 3 && !epoxy) continue;
      if (onesweep(lines[i])) w.lines.push_back(lines[i]);
    }
  }
  bls.isunitpricelisting = bls.options.unitpricinglist;
  bls.printpagecount = 0;
  bls.printtoprow = 13;
  g.parmsline28 = bls.options.barliststyle;
  bls.style1option157 = core::toflag(lineyes(157) && style() == 1);
  if (bls.isunitpricelisting) {
    w.pagerows = 65;
  } else if (bls.options.dotschedule || bls.options.bendschedule) {
    bls.printtoprow = 5;
    w.pagerows = bls.options.pagelength;
  }
  bls.isdotschedule = bls.options.dotschedule;
  bls.isbendschedule = bls.options.bendschedule;
  if (bls.isbendschedule) {
    for (std::size_t i = 2; i < w.lines.size(); ++i)
      if (!core::isblanktext(w.lines[i].mark) && core::sametextignorecase(w.lines[i].mark, w.lines[i - 1].mark))
        w.lines[i - 1].typ = std::string(w.lines[i - 1].typ.size(), ' ');
  }
  if (bls.isdotschedule || bls.isbendschedule) g.parmsline28 = -1;
  if (bls.isbendschedule)
    w.bendscheduleheading = core::toflag(platform::msgbox("Print Heading for this Bend Schedule",
                                                          platform::yesno + platform::defaultbutton2,
                                                          "Bend Schedule Heading") == platform::resyes);
}

// 7. Line kinds; false when the printout has no line of a kind it prints.
bool findprintedkinds() {
  barlistwork& w = bls.work;
  defaultfindlinekinds(w.lines, w.bentpresent, w.straightpresent, w.otherpresent);
  return !((bls.isbendschedule && !w.bentpresent) || (!w.bentpresent && !w.straightpresent && !w.otherpresent));
}

// 8. Printer and dialog texts (when ask is set); false when the unit price prompts were left.
bool setprinteranddialogtexts(const barlistcall& c) {
  if (!c.ask) return true;
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  const std::string wanted = core::trimvariant(settings::parmsvalue(609));
  if (!wanted.empty()) {
    // A printer that is not installed leaves the current one in place.
    const std::string found = findprinterbyname(wanted);
    if (!found.empty()) v.setdevice(found);
  }
  prs.printername = v.device();
  prs.printoption1 = 0;
  prs.printoption3 = -1;
  prs.printoption4 = -1;
  prs.printdialogcancelled = 0;
  prs.printcopies = g.parmsline174;
  prs.printheading2 = "Bar List Printout";
  if (bls.isunitpricelisting)
    prs.printtitle = printfonttext(g.printerport, 11, 11);
  else if (bls.options.barliststyle == 4)
    prs.printtitle = printfonttext(g.parmsline33, g.parmsline34 > 7 ? g.parmsline34 : 0, 10.5);
  else
    prs.printtitle = printfonttext(g.printerport, g.parmsline13, 7.2);
  if (bls.isunitpricelisting && !unitpriceprompts()) return false;
  bls.barlistdate = core::datetextmmddyy(todaytext());
  if (bls.options.barliststyle == 4 && !bls.isunitpricelisting && g.parmsline266) {
    const std::string answer = platform::inputbox("Enter Landscape Barlist Date", "Landscape Bar List", bls.barlistdate);
    if (!core::isblanktext(answer)) bls.barlistdate = core::datetextmmddyy(core::trimvariant(answer));
  }
  return true;
}

// 10. Check list: the lines, with those of no pieces when the user wants them.
void printchecklistroute(const barlistcall& c) {
  bool includeall = false;
  if (bls.printingallreleases)
    includeall = true;
  else if (c.ask && c.haszeroqty)
    includeall = platform::msgbox("Include lines with QTY=0 ?",
                                  platform::yesno + platform::question + platform::defaultbutton2,
                                  "Check List Printout") == platform::resyes;
  else
    includeall = c.ask != 0;
  printchecklist(includeall ? c.lines : bls.work.lines, c.ask, c.releasetext);
  if (!bls.printingallreleases) bls.options.checklist = 0;
}

// 11. Printer dialog and copies; false when the dialog was cancelled.
bool choosecopies(barlistcall& c) {
  const settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  if (c.ask && !showprinterdialog()) {
    bls.options.cancelled = -1;
    return false;
  }
  printpreviewsettings(true);
  c.previewsaved = true;
  w.copiestoloop = prs.printcopies < 1 ? 1 : prs.printcopies;
  if (!bls.isplanteroxrun) {
    if (g.parmsline168) w.copiestoloop = 1;
    if (w.copiestoloop > 1) {
      printcopiesset(w.copiestoloop);
      if (vsprinter().copies() >= w.copiestoloop) w.copiestoloop = 1;
    }
  }
  return true;
}

// 12. Bar list title.
void askbarlisttitle() {
  if (style() == 2 && !specialrun() && lineyes(413)) {
    const std::string answer = platform::inputbox("Enter Barlist Title", "Bar List Heading", "**** BAR SCHEDULE ****");
    if (!core::isblanktext(answer)) bls.work.barlisttitle = core::trimvariant(answer);
  }
}

// 13. Paper and layout.
void setpaperandlayout(const barlistcall& c) {
  settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  printorientationset();
  if (lineyes(299) && style125()) {
    printpaperlegal();
    w.pagerows = 102;
  } else {
    printpaperletter();
  }
  bls.pageofpagesmode = 0;
  bls.variant101layout = 0;
  if (g.isvariant101 && style125()) {
    bls.variant101layout = -1;
    bls.printtoprow = 19;
    w.pagerows = 76;
    g.parmsline28 = 2;
    g.parmsline134 = 0;
  } else if (linenumber(288) == 2 && style125() && !specialrun()) {
    bls.pageofpagesmode = -1;
    settings::getcompanylines(bls.companylines, c.job.companyindex, 0);
    if (w.pagerows == 72 && g.iscustomerfelzor) w.pagerows = 76;
  }
}

// 14. Orientation and margins.
void setorientationandmargins() {
  VSPrinter& v = vsprinter();
  const bool portrait = bls.isunitpricelisting || (!bls.options.unionrecutlist && style() != 4);
  v.setorientation(portrait ? 0 : 1);
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginright(0);
  v.setmarginbottom(0);
}

// 16. Prompts before printing: the note line, the tag ID.
void promptbeforeprinting(const barlistcall& c) {
  const settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  if (!c.ask || specialrun()) return;
  if ((style() == 1 || style() == 2) && !bls.pageofpagesmode && !bls.printingallreleases) {
    const std::string answer =
        platform::inputbox("If you want a note line at the top of page 1,\r\nEnter it now", "Enter Note Line", "");
    w.notelinetext = core::left(answer, 75);
  }
  if (g.iscustomerorlaviste || g.iscustomersouthveran || (g.isline305twenty && style() == 4)) {
    const std::string prompt = store::filenamewithoutdat(c.releasetext) + "\r\n" + c.jobname + "\r\n" + c.contractor +
                               "\r\n" + c.materialusage + "\r\n\r\n" + "For Barlist Heading, Enter Tag ID# below:\r\n";
    const std::string def =
        core::left(core::trimvariant(c.jobname), 1) + core::left(core::trimvariant(c.contractor), 1);
    w.tagidtext = platform::inputbox(prompt, "Enter from 1 to 4 Characters to print on the Barlist Heading", def);
  }
}

// The start of a pass (17): its units, the eighths question and the vary group messages.
void startpass(std::int16_t pass, bool twopasses) {
  const settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  w.pass = pass;
  if (twopasses) bls.options.lengthsimperial = bls.options.weightsimperial = pass == 1 ? -1 : 0;
  setunits();
  if (g.isordernumbercheck && lineyes(379) && g.ismetriclengths && bls.lengthsconverted)
    bls.printeighths = core::toflag(platform::msgbox("Print eighths in this barlist",
                                                     platform::yesno + platform::defaultbutton2,
                                                     "Barlist - Use Eighths") == platform::resyes);
  flag anygroup = 0;
  w.varygroupmessages = core::groupsarecontiguous(w.lines, anygroup);
  const std::int16_t s = style();
  if ((s == 1 || s == 2 || s == 4) && !specialrun() && !g.isvarygroupmessages && anygroup &&
      (w.varygroupmessages || s == 4)) {
    if (bls.printingallreleases)
      w.varygroupmessages = -1;
    else
      w.varygroupmessages = core::toflag(platform::msgbox("Print 'Vary Group Follows' messages?", platform::yesno,
                                                          "Print 'Vary Group Follows' messages") == platform::resyes);
    w.novarygroupmessages = core::toflag(!w.varygroupmessages);
  }
}

// 18. Cut sheet route: the cut sheet and shipping list once a copy; the style is kept in the
// setup file as it stood before the copies.
void printcutsheetroute() {
  settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  barlistwork& w = bls.work;
  VSPrinter& v = vsprinter();
  platform::ui().hourglass(true);
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginright(0);
  v.setmarginbottom(0);
  const std::int16_t saved = g.parmsline37;
  for (std::int16_t copy = 1; copy <= w.copiestoloop; ++copy) {
    g.parmsline37 = saved;
    if (g.parmsline37 != 0) store::stg.currelease.dwgno = core::leftbounded(core::numstr(g.parmsline37), 8);
    printshippinglistforbarlist(w.lines, copy);
  }
  if (!bls.printingallreleases) {
    settings::setparmsvalue(28, core::numstr(s));
    settings::writeparmsfile();
    settings::refreshparmsettings();
  }
  platform::ui().hourglass(false);
}

// The portrait route's body: the document started (or a new page of it), then the totals page
// alone or the copies of the list.
void printportraitbody(barlistcall& c, std::int16_t pass, bool twopasses) {
  const settings::settingsglobals& g = settings::gs;
  barlistwork& w = bls.work;
  VSPrinter& v = vsprinter();
  if (g.isvariant101)
    for (std::size_t i = 1; i < w.lines.size(); ++i)
      if (core::left(core::ucase(core::trimvariant(w.lines[i].ep)), 1) == "E") w.epoxypresent = -1;
  loadunitpricetable();
  platform::ui().hourglass(true);
  v.setpreview(g.parmsline168 != 0);
  if (!bls.ispagecountingrun) {
    if (pass == 2 && twopasses) {
      v.newpage();
    } else if (specialrun() || !bls.printingallreleases || bls.isfirstreleaseprinted) {
      v.setpreview(g.parmsline168 != 0);
      v.setdocname("Bar List");
      v.startdoc();
      c.docstartedhere = true;
      if (bls.printingallreleases) everyreleasedocstarted = true;
    } else {
      v.newpage();
    }
  }
  if (bls.options.totalspageonly && !specialrun()) {
    gatherbarlisttotals();
    bool chart = false;
    if (!g.isvariant101 && linenumber(91) == 1)
      chart = platform::msgbox("K L Vantrope Totals Page ?", platform::yesno + platform::question,
                               "Special Totals Page") == platform::resyes;
    if (chart)
      printcustomerweightchart();
    else
      printtotalspage();
  } else {
    printbarlistcopies();
  }
  platform::ui().hourglass(false);
}

// 19. Portrait route: the layout's shift, then the body, twice in the page-of-pages layout (a
// counting run first, for the page total).
void printportraitroute(barlistcall& c, std::int16_t pass, bool twopasses) {
  const std::int16_t s = style();
  bls.leftshiftcolumns = 0;
  if ((s == 1 || s == 2) && !specialrun()) bls.leftshiftcolumns = linenumber(547) * 10;
  vsprinter().setlayoutshift(bls.leftshiftcolumns / 10);  // kept on the paper
  if (!bls.pageofpagesmode) {
    printportraitbody(c, pass, twopasses);
  } else {
    bls.ispagecountingrun = -1;
    printportraitbody(c, pass, twopasses);
    bls.pagestotal = bls.printpagecount;
    bls.printpagecount = 0;
    bls.ispagecountingrun = 0;
    printportraitbody(c, pass, twopasses);
  }
}

// 17. Passes: imperial, then metric when both are chosen; each by the cut sheet or the portrait
// route.
void printpasses(barlistcall& c) {
  const bool twopasses = bls.options.lengthsboth && !bls.isunitpricelisting;
  for (std::int16_t pass = 1; pass <= (twopasses ? 2 : 1); ++pass) {
    startpass(pass, twopasses);
    if (style() == 4 && !bls.isunitpricelisting)
      printcutsheetroute();
    else
      printportraitroute(c, pass, twopasses);
  }
}

// Steps 1 to 19 in order; the answer says how the run ends.
finish runbarlist(barlistcall& c, const std::array<std::string, 13>& arguments,
                  const std::array<std::string, 11>& releasenotes) {
  startrun(c, arguments, releasenotes);
  if (!selectprintlines(c)) {
    nobars(c.ask);
    return finish::commonend;
  }
  setquantities(c);
  if (!askchoices(c)) return finish::commonend;
  applychoices(c);
  setunits();  // 6. Units.
  if (!findprintedkinds()) {
    nobars(c.ask);
    return finish::commonend;
  }
  bls.releasereachedprinting = -1;
  if (!setprinteranddialogtexts(c)) return finish::commonend;
  // 9. Unit price listing for the complete job.
  if (bls.isunitpricelisting && !unitpricecompletejob(bls.work.lines)) return finish::commonend;
  if (bls.options.checklist) {
    printchecklistroute(c);
    return finish::cleanup;
  }
  if (!choosecopies(c)) return finish::commonend;
  askbarlisttitle();
  setpaperandlayout(c);
  setorientationandmargins();
  // The work-order summary, the tag load list and the master bundle check list take the run
  // from here when one of them is chosen.
  if (printloadlistroute(bls.work.lines, c.job, c.release)) return finish::commonend;
  // 15. Union recut list.
  if (bls.options.unionrecutlist) {
    printrecutlist(bls.work.lines);
    return finish::commonend;
  }
  promptbeforeprinting(c);
  printpasses(c);
  return style() == 4 && !bls.isunitpricelisting ? finish::cleanup : finish::commonend;
}

// 20. The common end: only a document this call (or its every-release run) started is ended
// and shown, so a cancelled or empty printout shows nothing.
void commonend(const barlistcall& c) {
  VSPrinter& v = vsprinter();
  const bool endnow = specialrun() || !bls.printingallreleases || bls.islastreleaseprinted;
  const bool ours = c.docstartedhere || (bls.printingallreleases && everyreleasedocstarted);
  if (!c.noend && endnow && ours && v.isdocopen()) {
    v.enddoc();
    if (bls.printingallreleases) everyreleasedocstarted = false;
  }
}

}  // namespace

void printbarlist(std::vector<store::barline>& lines, const std::string& spare1,
                  const std::string& jobnumber, const std::string& releasetext,
                  const std::string& contractor, const std::string& jobname,
                  const std::string& materialusage, const std::string& drawingnumber,
                  const std::string& spare2, const std::string& spare3,
                  const std::string& materialcode, const std::string& grade,
                  const std::array<std::string, 11>& releasenotes, flag ask, flag noend,
                  store::jobrecord& job, store::releaserecord& release) {
  (void)printpreviewsettings(true);
  bls.releasereachedprinting = 0;
  barlistcall c{lines, releasetext, contractor, jobname, materialusage, materialcode, ask, noend, job, release};
  const finish how = runbarlist(c,
                                {"", "", spare1, jobnumber, releasetext, contractor, jobname, materialusage,
                                 drawingnumber, spare2, spare3, materialcode, grade},
                                releasenotes);
  // The setup file keeps the bar list number the next page takes; nothing is printed before
  // the whole printout is laid out, so one write after it repeats no number.
  if (bls.barlistnumbertaken) {
    bls.barlistnumbertaken = 0;
    settings::writeparmsfile();
  }
  if (how == finish::commonend) commonend(c);
  if (c.previewsaved || how == finish::commonend) printpreviewsettings(false);
  platform::ui().hourglass(false);
  // 21. Clean up.
  bls.work.lines.assign(1, store::barline{});
  if (settings::gs.parmsline28 < 0) settings::gs.parmsline28 = bls.options.barliststyle;
}

}  // namespace printing

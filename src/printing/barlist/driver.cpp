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
bool specialrun() { return isdotschedule || isbendschedule || isunitpricelisting; }

// The every-release printout's document: started by its first release, ended by its last.
bool everyreleasedocstarted = false;

void nobars(flag ask) {
  if (ask) platform::msgbox("No Bars For Printout", platform::okonly, "Barlisting Printout");
}

void setunits() {
  const settings::settingsglobals& g = settings::gs;
  const bool imperial = g.isimperiallengths != 0;
  lengthsconverted = core::toflag((printoptions.lengthsimperial != 0) != imperial);
  weightsconverted = core::toflag((printoptions.weightsimperial != 0) != imperial);
  weightfactor = !weightsconverted ? 1.0 : imperial ? 0.4536 : 2.2046;
  weightunittext = printoptions.weightsimperial ? "LB" : "KG";
  if (style() < 4 && (g.parmsline134 || printoptions.hideweights)) weightunittext.clear();
}

// Lines that go into the print lines in one sweep.
bool onesweep(const store::barline& l) {
  return isaccessoryorweightline(l) || (settings::gs.isvariant101 && settings::gs.isdetailingmode);
}

}  // namespace

void resetbarlist() {
  barlisthooks = barlisthookset{};
  printoptions = printoptionsrecord{};
  blw = barlistwork{};
  barlisttotals = lines::weighttotals{};
  printtoprow = 13;
  printcurrentrow = printrowcount = printpagecount = pagestotal = 0;
  sectionpagestarted = lengthsconverted = weightsconverted = 0;
  weightfactor = 1.0;
  weightunittext.clear();
  isunitpricelisting = isdotschedule = isbendschedule = 0;
  pageofpagesmode = ispagecountingrun = variant101layout = style1option157 = 0;
  barlistnumbertaken = 0;
  leftshiftcolumns = style5leftshift = 0;
  barlistdate.clear();
  printeighths = isplanteroxrun = ismornevarun = 0;
  printoutputon = -1;
  isprintingpass = rowdividersoff = 0;
  printleftoffset = 0;
  dimcellmode = 0;
  eighthsnumerator = 0;
  printingallreleases = isfirstreleaseprinted = islastreleaseprinted = 0;
  bendtypesprintmode = 0;
  bendtypeslist.assign(1, std::string());
  bendtypestitle.clear();
  bendtypescopies = 1;
  bendtypesoption1 = bendtypesoption2 = 0;
  everyreleasedocstarted = false;
  releasereachedprinting = 0;
  resetchecklist();
  clearsizecache();
}

void markeveryreleasedocumentstarted() {
  if (printingallreleases) everyreleasedocstarted = true;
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

void printbarlist(std::vector<store::barline>& lines, const std::string& spare1,
                  const std::string& jobnumber, const std::string& releasetext,
                  const std::string& contractor, const std::string& jobname,
                  const std::string& materialusage, const std::string& drawingnumber,
                  const std::string& spare2, const std::string& spare3,
                  const std::string& materialcode, const std::string& grade,
                  const std::array<std::string, 11>& releasenotes, flag ask, flag noend,
                  store::jobrecord& job, store::releaserecord& release) {
  settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  barlistwork& w = blw;
  const std::int16_t previewcopies = printpreviewsettings(true);
  (void)previewcopies;
  bool docstartedhere = false;
  bool previewsaved = false;
  enum class finish { commonend, cleanup };

  releasereachedprinting = 0;
  auto run = [&]() -> finish {
    // 1. Start.
    isplanteroxrun = core::toflag(settings::iscustomerplanterox());
    ismornevarun = core::toflag(settings::iscustomermorneva());
    store::setjobquarterinchswitch(job);
    leftshiftcolumns = 0;
    if (lineyes(252)) g.scrappercent = core::val(core::trimvariant(job.jobscrap));
    isunitpricelisting = 0;
    w = barlistwork{};
    w.pagerows = 72;
    w.releasetext = releasetext;
    w.materialusage = materialusage;
    w.grade = grade;
    w.releasenotes = releasenotes;
    w.arguments = {"",          "",       spare1,      jobnumber,     releasetext,
                   contractor,  jobname,  materialusage, drawingnumber, spare2,
                   spare3,      materialcode, grade};

    // 2. Line selection.
    flag haszeroqty = 0;
    const std::size_t n = lines.empty() ? 0 : lines.size() - 1;
    auto haszero = [&](const store::barline& l) {
      if (!core::isblanktext(l.szgr) && core::linetotalpieces(l) == 0) haszeroqty = -1;
    };
    if ((style() == 2 || style() == 5) && g.parmsline271) {
      for (std::size_t i = 1; i <= n; ++i) {
        haszero(lines[i]);
        if (isaccessoryorweightline(lines[i]) && !materials::isrebarsize(lines[i]))
          w.lines.push_back(lines[i]);
      }
      for (std::size_t i = 1; i <= n; ++i)
        if (isaccessoryorweightline(lines[i]) && materials::isrebarsize(lines[i]))
          w.lines.push_back(lines[i]);
    } else {
      for (std::size_t i = 1; i <= n; ++i) {
        haszero(lines[i]);
        if (onesweep(lines[i])) w.lines.push_back(lines[i]);
      }
    }
    if (w.lines.size() <= 1) {
      nobars(ask);
      return finish::commonend;
    }

    // 3. Quantities.
    // The sort options' "Do NOT Sort" left the lines unsorted: their quantities become pieces.
    const bool donotsort = functions::sortnotchosen != 0;
    w.totalpiecesmode = core::toflag((!ask && !printingallreleases) || donotsort);
    if (w.totalpiecesmode)
      for (std::size_t i = 1; i < w.lines.size(); ++i)
        w.lines[i].qty = static_cast<std::int32_t>(core::roundhalfeven(core::linetotalpieces(w.lines[i])));

    // 4. Choices.
    if (ask) {
      printoptionsrecord& o = printoptions;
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
      if (o.barliststyle == 5) style5leftshift = 2.5;
      o.cancelled = o.checklist = o.unitpricinglist = o.unionrecutlist = 0;
      if (g.parmsline21) {
        if (store::barlisthasshippinginfo(releasetext)) o.unionrecutlist = -1;
        if (printingallreleases && !core::isblanktext(job.fabrule) &&
            !core::sametextignorecase(job.fabrule, "NONE"))
          o.unionrecutlist = -1;
      }
      showbarlistchoices();
    }
    if (printoptions.cancelled) {
      printoptions.cancelled = -1;
      return finish::commonend;
    }

    // 5. After the choices.
    if (lineyes(546) && printoptions.cutlengths)
      for (std::size_t i = 1; i < w.lines.size(); ++i)
        if (w.lines[i].cutlen > 0) w.lines[i].taglen = w.lines[i].cutlen;
    if (g.isvariant101) {
      lines = w.lines;
      w.lines.assign(1, store::barline{});
      const bool releaseepoxy = materials::isepoxycoating(materialcode) != 0;
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const bool epoxy = releaseepoxy || materials::isepoxycoating(lines[i].ep);
        if (printoptions.colourchoice == 2 && epoxy) continue;
        if (printoptions.colourchoice == 3 && !epoxy) continue;
        if (onesweep(lines[i])) w.lines.push_back(lines[i]);
      }
    }
    isunitpricelisting = printoptions.unitpricinglist;
    printpagecount = 0;
    printtoprow = 13;
    g.parmsline28 = printoptions.barliststyle;
    style1option157 = core::toflag(lineyes(157) && style() == 1);
    if (isunitpricelisting) {
      w.pagerows = 65;
    } else if (printoptions.dotschedule || printoptions.bendschedule) {
      printtoprow = 5;
      w.pagerows = printoptions.pagelength;
    }
    isdotschedule = printoptions.dotschedule;
    isbendschedule = printoptions.bendschedule;
    if (isbendschedule) {
      for (std::size_t i = 2; i < w.lines.size(); ++i)
        if (!core::isblanktext(w.lines[i].mark) &&
            core::sametextignorecase(w.lines[i].mark, w.lines[i - 1].mark))
          w.lines[i - 1].typ = std::string(w.lines[i - 1].typ.size(), ' ');
    }
    if (isdotschedule || isbendschedule) g.parmsline28 = -1;
    if (isbendschedule)
      w.bendscheduleheading = core::toflag(
          platform::msgbox("Print Heading for this Bend Schedule",
                           platform::yesno + platform::defaultbutton2, "Bend Schedule Heading") ==
          platform::resyes);

    // 6. Units.
    setunits();

    // 7. Line kinds.
    defaultfindlinekinds(w.lines, w.bentpresent, w.straightpresent, w.otherpresent);
    if ((isbendschedule && !w.bentpresent) ||
        (!w.bentpresent && !w.straightpresent && !w.otherpresent)) {
      nobars(ask);
      return finish::commonend;
    }
    releasereachedprinting = -1;

    // 8. Printer and dialog texts.
    if (ask) {
      const std::string wanted = core::trimvariant(settings::parmsvalue(609));
      if (!wanted.empty()) {
        // A printer that is not installed leaves the current one in place.
        const std::string found = findprinterbyname(wanted);
        if (!found.empty()) v.setdevice(found);
      }
      printername = v.device();
      printoption1 = 0;
      printoption3 = -1;
      printoption4 = -1;
      printdialogcancelled = 0;
      printcopies = g.parmsline174;
      printheading2 = "Bar List Printout";
      if (isunitpricelisting)
        printtitle = printfonttext(g.printerport, 11, 11);
      else if (printoptions.barliststyle == 4)
        printtitle = printfonttext(g.parmsline33, g.parmsline34 > 7 ? g.parmsline34 : 0, 10.5);
      else
        printtitle = printfonttext(g.printerport, g.parmsline13, 7.2);
      if (isunitpricelisting && !unitpriceprompts())
        return finish::commonend;
      barlistdate = core::datetextmmddyy(todaytext());
      if (printoptions.barliststyle == 4 && !isunitpricelisting && g.parmsline266) {
        const std::string answer =
            platform::inputbox("Enter Landscape Barlist Date", "Landscape Bar List", barlistdate);
        if (!core::isblanktext(answer)) barlistdate = core::datetextmmddyy(core::trimvariant(answer));
      }
    }

    // 9. Unit price listing for the complete job.
    if (isunitpricelisting && !unitpricecompletejob(w.lines))
      return finish::commonend;

    // 10. Check list.
    if (printoptions.checklist) {
      bool includeall = false;
      if (printingallreleases)
        includeall = true;
      else if (ask && haszeroqty)
        includeall = platform::msgbox("Include lines with QTY=0 ?",
                                      platform::yesno + platform::question + platform::defaultbutton2,
                                      "Check List Printout") == platform::resyes;
      else
        includeall = ask != 0;
      printchecklist(includeall ? lines : w.lines, ask, releasetext);
      if (!printingallreleases) printoptions.checklist = 0;
      return finish::cleanup;
    }

    // 11. Printer dialog and copies.
    if (ask && !showprinterdialog()) {
      printoptions.cancelled = -1;
      return finish::commonend;
    }
    printpreviewsettings(true);
    previewsaved = true;
    w.copiestoloop = printcopies < 1 ? 1 : printcopies;
    if (!isplanteroxrun) {
      if (g.parmsline168) w.copiestoloop = 1;
      if (w.copiestoloop > 1) {
        printcopiesset(w.copiestoloop);
        if (v.copies() >= w.copiestoloop) w.copiestoloop = 1;
      }
    }

    // 12. Bar list title.
    if (style() == 2 && !specialrun() && lineyes(413)) {
      const std::string answer =
          platform::inputbox("Enter Barlist Title", "Bar List Heading", "**** BAR SCHEDULE ****");
      if (!core::isblanktext(answer)) w.barlisttitle = core::trimvariant(answer);
    }

    // 13. Paper and layout.
    printorientationset();
    if (lineyes(299) && style125()) {
      printpaperlegal();
      w.pagerows = 102;
    } else {
      printpaperletter();
    }
    pageofpagesmode = 0;
    variant101layout = 0;
    if (g.isvariant101 && style125()) {
      variant101layout = -1;
      printtoprow = 19;
      w.pagerows = 76;
      g.parmsline28 = 2;
      g.parmsline134 = 0;
    } else if (linenumber(288) == 2 && style125() && !specialrun()) {
      pageofpagesmode = -1;
      settings::getcompanylines(blcompanylines, job.companyindex, 0);
      if (w.pagerows == 72 && g.iscustomerfelzor) w.pagerows = 76;
    }

    // 14. Orientation and margins.
    const bool portrait = isunitpricelisting || (!printoptions.unionrecutlist && style() != 4);
    v.setorientation(portrait ? 0 : 1);
    v.setmarginleft(0);
    v.setmargintop(0);
    v.setmarginright(0);
    v.setmarginbottom(0);

    // The work-order summary, the tag load list and the master bundle check list take the
    // run from here when one of them is chosen.
    if (printloadlistroute(w.lines, job, release)) return finish::commonend;

    // 15. Union recut list.
    if (printoptions.unionrecutlist) {
      printrecutlist(w.lines);
      return finish::commonend;
    }

    // 16. Prompts before printing.
    if (ask && !specialrun()) {
      if ((style() == 1 || style() == 2) && !pageofpagesmode && !printingallreleases) {
        const std::string answer = platform::inputbox(
            "If you want a note line at the top of page 1,\r\nEnter it now", "Enter Note Line", "");
        w.notelinetext = core::left(answer, 75);
      }
      if (g.iscustomerorlaviste || g.iscustomersouthveran || (g.isline305twenty && style() == 4)) {
        const std::string prompt = store::filenamewithoutdat(releasetext) + "\r\n" + jobname +
                                   "\r\n" + contractor + "\r\n" + materialusage + "\r\n\r\n" +
                                   "For Barlist Heading, Enter Tag ID# below:\r\n";
        const std::string def = core::left(core::trimvariant(jobname), 1) +
                                core::left(core::trimvariant(contractor), 1);
        w.tagidtext = platform::inputbox(
            prompt, "Enter from 1 to 4 Characters to print on the Barlist Heading", def);
      }
    }

    // 17. Passes.
    const bool twopasses = printoptions.lengthsboth && !isunitpricelisting;
    for (std::int16_t pass = 1; pass <= (twopasses ? 2 : 1); ++pass) {
      w.pass = pass;
      if (twopasses) {
        printoptions.lengthsimperial = printoptions.weightsimperial = pass == 1 ? -1 : 0;
      }
      setunits();
      if (g.isordernumbercheck && lineyes(379) && g.ismetriclengths && lengthsconverted)
        printeighths = core::toflag(
            platform::msgbox("Print eighths in this barlist",
                             platform::yesno + platform::defaultbutton2,
                             "Barlist - Use Eighths") == platform::resyes);
      flag anygroup = 0;
      w.varygroupmessages = core::groupsarecontiguous(w.lines, anygroup);
      const std::int16_t s = style();
      if ((s == 1 || s == 2 || s == 4) && !specialrun() && !g.isvarygroupmessages && anygroup &&
          (w.varygroupmessages || s == 4)) {
        if (printingallreleases)
          w.varygroupmessages = -1;
        else
          w.varygroupmessages = core::toflag(
              platform::msgbox("Print 'Vary Group Follows' messages?", platform::yesno,
                               "Print 'Vary Group Follows' messages") == platform::resyes);
        w.novarygroupmessages = core::toflag(!w.varygroupmessages);
      }
      if (s == 4 && !isunitpricelisting) {
        // 18. Cut sheet route.
        platform::ui().hourglass(true);
        v.setmarginleft(0);
        v.setmargintop(0);
        v.setmarginright(0);
        v.setmarginbottom(0);
        const std::int16_t saved = g.parmsline37;
        for (std::int16_t copy = 1; copy <= w.copiestoloop; ++copy) {
          g.parmsline37 = saved;
          if (g.parmsline37 != 0)
            store::stg.currelease.dwgno = core::leftbounded(core::numstr(g.parmsline37), 8);
          printshippinglistforbarlist(w.lines, copy);
        }
        if (!printingallreleases) {
          settings::setparmsvalue(28, core::numstr(s));
          settings::writeparmsfile();
          settings::refreshparmsettings();
        }
        platform::ui().hourglass(false);
      } else {
        // 19. Portrait route.
        leftshiftcolumns = 0;
        if ((s == 1 || s == 2) && !specialrun()) leftshiftcolumns = linenumber(547) * 10;
        auto body = [&] {
          if (g.isvariant101)
            for (std::size_t i = 1; i < w.lines.size(); ++i)
              if (core::left(core::ucase(core::trimvariant(w.lines[i].ep)), 1) == "E")
                w.epoxypresent = -1;
          loadunitpricetable();
          platform::ui().hourglass(true);
          v.setpreview(g.parmsline168 != 0);
          if (!ispagecountingrun) {
            if (pass == 2 && twopasses) {
              v.newpage();
            } else if (specialrun() || !printingallreleases || isfirstreleaseprinted) {
              v.setpreview(g.parmsline168 != 0);
              v.setdocname("Bar List");
              v.startdoc();
              docstartedhere = true;
              if (printingallreleases) everyreleasedocstarted = true;
            } else {
              v.newpage();
            }
          }
          if (printoptions.totalspageonly && !specialrun()) {
            gatherbarlisttotals();
            bool chart = false;
            if (!g.isvariant101 && linenumber(91) == 1)
              chart = platform::msgbox("K L Vantrope Totals Page ?",
                                       platform::yesno + platform::question, "Special Totals Page") ==
                      platform::resyes;
            if (chart)
              printcustomerweightchart();
            else
              printtotalspage();
          } else {
            printbarlistcopies();
          }
          platform::ui().hourglass(false);
        };
        if (!pageofpagesmode) {
          body();
        } else {
          ispagecountingrun = -1;
          body();
          pagestotal = printpagecount;
          printpagecount = 0;
          ispagecountingrun = 0;
          body();
        }
      }
    }
    return style() == 4 && !isunitpricelisting ? finish::cleanup : finish::commonend;
  };

  const finish how = run();
  // The setup file keeps the bar list number the next page takes; nothing is printed before
  // the whole printout is laid out, so one write after it repeats no number.
  if (barlistnumbertaken) {
    barlistnumbertaken = 0;
    settings::writeparmsfile();
  }
  if (how == finish::commonend) {
    // 20. Only a document this call (or its every-release run) started is ended and shown: a
    // cancelled or empty printout shows nothing.
    const bool endnow = specialrun() || !printingallreleases || islastreleaseprinted;
    const bool ours = docstartedhere || (printingallreleases && everyreleasedocstarted);
    if (!noend && endnow && ours && v.isdocopen()) {
      v.enddoc();
      if (printingallreleases) everyreleasedocstarted = false;
    }
  }
  if (previewsaved || how == finish::commonend) printpreviewsettings(false);
  platform::ui().hourglass(false);
  // 21. Clean up.
  w.lines.assign(1, store::barline{});
  if (g.parmsline28 < 0) g.parmsline28 = printoptions.barliststyle;
}

}  // namespace printing

// The shipping list's flow: the two passes of a copy, the scan of notes and lines, the order of
// the sections, the page break and the document's start and end.
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/marks.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/helpers.h"
#include "printing/shipping/shipping.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Entry 0 of the list is not a line, so five entries make four lines. A missing or empty list
// gives 0, and the loops from 1 then do nothing.
std::int32_t linecount() {
  return sl.lines == nullptr || sl.lines->empty() ? 0
                                                  : static_cast<std::int32_t>(sl.lines->size()) - 1;
}
store::barline& lineat(std::int32_t i) { return (*sl.lines)[static_cast<std::size_t>(i)]; }

// With the setting off no line counts as labor, and such lines fall into the bent, straight or
// mesh groups instead.
bool islaborline(const store::barline& l) {
  return settings::gs.parmsline145 && lines::linehaslaborwork(l);
}
// Must agree with the bent branch of scanlines: the loops here run up to sl.lastbent, which that
// scan sets.
bool isbentline(const store::barline& l) {
  return isaccessoryorweightline(l) && !islaborline(l) && materials::isrebarsize(l) &&
         !core::isblanktext(l.typ);
}

// The notes as this copy prints them, and the last one to print (0 when none).
void scannotes(const std::array<std::string, 11>& given) {
  const settings::settingsglobals& g = settings::gs;
  std::array<std::string, 11> n = given;
  if (g.parmsline587 && g.customernumber == 38 && !core::isblanktext(n[8])) std::swap(n[8], n[9]);
  // Leading blank notes are dropped and blanks in between are kept: notes 3, 4 and 6 become 1, 2
  // and 4, and sl.lastnote is 4. When all are blank, first stays 1 and sl.lastnote 0.
  int first = 1;
  for (int k = 1; k <= 10; ++k)
    if (!core::isblanktext(n[static_cast<std::size_t>(k)])) {
      first = k;
      break;
    }
  sl.notes.fill(std::string());
  for (int k = first; k <= 10; ++k)
    sl.notes[static_cast<std::size_t>(k - first + 1)] = n[static_cast<std::size_t>(k)];
  sl.lastnote = 0;
  const int top = g.parmsline250 ? 9 : 10;
  for (int k = top; k >= 1; --k)
    if (!core::isblanktext(sl.notes[static_cast<std::size_t>(k)])) {
      sl.lastnote = k;
      break;
    }
}

// Puts each printable line into one group, testing labor first, so a bent bar with labor work
// counts as labor. The last index of a group later tells rowend where its section ends.
void scanlines() {
  for (std::int32_t i = 1; i <= linecount(); ++i) {
    const store::barline& l = lineat(i);
    if (!isaccessoryorweightline(l)) continue;
    if (islaborline(l)) {
      ++sl.laborcount;
      sl.lastlabor = i;
    } else if (materials::isrebarsize(l)) {
      if (core::isblanktext(l.typ)) {
        ++sl.straightcount;
        sl.laststraight = i;
      } else {
        ++sl.bentcount;
        sl.lastbent = i;
        sl.hasbent = -1;
      }
    } else {
      // This count takes in accessories too, while sl.hasmesh is set by true mesh lines and
      // decides whether the mesh heads print.
      ++sl.meshcount;
      store::barline copy = l;
      if (lines::ismeshline(copy)) sl.hasmesh = -1;
    }
  }
}

// The first bent rebar line light enough for the heavy-bar split, or 0.
std::int32_t heavysplitline() {
  const std::int32_t limit = settings::gs.parmsline393;
  if (limit <= 0) return 0;
  const std::string mode = core::ucase(core::trimvariant(store::stg.curjob.szish));
  for (std::int32_t i = 1; i <= sl.lastbent; ++i) {
    const store::barline& l = lineat(i);
    if (!isbentline(l)) continue;
    std::int32_t n = core::sizenumberfromtext(l.szgr);
    // For these two job modes the size number is converted first, so the limit is compared in the
    // mode's own numbering.
    if (mode == "S" || mode == "H") n = core::sizenumberformode(static_cast<double>(n), mode);
    if (n >= 1 && n <= limit) return i;
  }
  return 0;
}

void bentsection() {
  if (sl.bentcount <= 0) return;
  shippingnewpage();
  const std::int32_t split = heavysplitline();
  // The page ends after the bent row printed just before the split line.
  sl.splitline = 0;
  for (std::int32_t i = 1; i < split; ++i)
    if (isbentline(lineat(i))) sl.splitline = i;
  sl.sectionlast = sl.lastbent;
  for (std::int32_t i = 1; i <= sl.lastbent; ++i) {
    if (!isbentline(lineat(i))) continue;
    printbentrow(i);
    // Once sl.restart is set, printshippinglist runs everything again, so the remaining rows are
    // pointless.
    if (sl.restart) return;
  }
  sl.splitline = 0;
  printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 2);
}

void laborsection() {
  if (!settings::gs.parmsline145 || sl.laborcount <= 0) return;
  // Set before the page is opened. shippingnewpage still prints the bent-bar heads here, because
  // labor rows use the same columns.
  sl.inlabor = -1;
  shippingnewpage();
  sl.lastbentsize.clear();
  sl.sectionlast = sl.lastlabor;
  for (std::int32_t i = 1; i <= sl.lastlabor; ++i)
    if (lines::linehaslaborwork(lineat(i))) printbentrow(i);
  printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 2);
  sl.inlabor = 0;
}

void meshsection() {
  if (sl.meshcount <= 0) return;
  const settings::settingsglobals& g = settings::gs;
  // Set before shippingnewpage so that the page gets no bent-bar heads. It stays set through the
  // closing section, until clearsections.
  sl.inmesh = -1;
  // No earlier section has opened a page then, so this one must start page 1 itself.
  const bool nobars = sl.bentcount == 0 && sl.straightcount == 0 &&
                      !(g.parmsline145 && sl.laborcount > 0);
  // With 24 rows, the counter at 20 and five mesh lines, four rows are left and the section moves
  // to a new page.
  if (sl.rowsperpage - printcurrentrow < sl.meshcount || nobars || g.parmsline78) {
    shippingnewpage();
    if (g.parmsline78) sl.mesh78page = -1;
  }
  printmeshsection();
  if (sl.lastnote > 0) printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
}

void closingsection() {
  const settings::settingsglobals& g = settings::gs;
  const std::int32_t noterows = g.parmsline250 ? 2 : sl.lastnote;
  const std::int32_t closingrows = (g.parmsline71 ? 2 : 0) + sl.receivedbyextra;
  if (noterows == 0 && closingrows == 0) return;
  sl.inclosing = -1;
  // With three notes and two closing rows, five are needed: at row 20 of 24 there are 24 - 20 + 1
  // = 5 and they fit; at row 21 a new page opens.
  if (noterows + closingrows > sl.rowsperpage - printcurrentrow + 1) shippingnewpage();
  if (sl.lastnote > 0 || g.isline305twenty) printnotesblock();
  printclosingline();
}

// Everything a pass counts or switches goes back to 0, so the next pass starts the same way.
void clearsections() {
  // sl.pagecount and sl.receivedbyextra are left alone, since the printing pass starts from what
  // the counting pass found.
  sl.bentcount = sl.lastbent = sl.straightcount = sl.laststraight = 0;
  sl.laborcount = sl.lastlabor = sl.meshcount = 0;
  sl.hasmesh = sl.hasbent = 0;
  sl.bentpending = sl.splitline = sl.sectionlast = 0;
  sl.bentrowprinted = 0;
  sl.bentrowsonpage = sl.firstbodyrow = sl.firstpagebodyrow = 0;
  sl.instraight = sl.inlabor = sl.inmesh = sl.inclosing = 0;
  sl.summarycontinued = 0;
}

// One full run, for counting or for printing depending on printoutputon. Both must take the same
// path through the sections for the page total to be right, so the row counter moves even when
// nothing is drawn.
void onepass(const std::array<std::string, 11>& notes) {
  clearsections();
  scannotes(notes);
  scanlines();
  sl.bentpending = sl.bentcount;
  // Page 0 means that none is open: the first shippingnewpage makes it 1 without ending a page
  // before it.
  sl.pagenumber = 0;
  printcurrentrow = 0;
  sl.lastbentsize.clear();
  bentsection();
  if (!sl.restart && sl.straightcount > 0) printstraightsection();
  if (!sl.restart) laborsection();
  if (!sl.restart) meshsection();
  if (!sl.restart) closingsection();
  const flag mesh78 = sl.mesh78page;
  clearsections();
  sl.mesh78page = mesh78;
}

}  // namespace

void shippingendpage() {
  printcurrentrow = 0;
  // A page is sent out in the printing pass only; counting just resets the row.
  if (printoutputon) printnewpage(sl.pagenumber);
}

void shippingnewpage() {
  const settings::settingsglobals& g = settings::gs;
  for (;;) {
    printcurrentrow = 0;
    if (sl.pagenumber > 0) shippingendpage();
    ++sl.pagenumber;
    // A summary that ran on to a further page used a page number of its own, so one more is added
    // here.
    if (sl.summarycontinued) {
      sl.summarycontinued = 0;
      ++sl.pagenumber;
    }
    // The total grows in the counting pass only, and the printing pass finds it complete from page
    // 1.
    if (!printoutputon && sl.pagenumber > sl.pagecount) sl.pagecount = sl.pagenumber;
    sl.bentrowsonpage = 0;
    printshippingheader();
    // This case ends page 1 with the bent-bar heads right below the header, without the delivery
    // block or the summary.
    if (g.iscustomerglavcon && printingallreleases && sl.pagenumber == 1 && g.parmsline77 &&
        (g.parmsline340 || printoptions.hideweights)) {
      sl.firstbodyrow = printcurrentrow;
      printbentcolumnheads();
      return;
    }
    const bool latercopy = sl.planterox && sl.copynumber > 1;
    if (sl.pagenumber == 1 && !latercopy) {
      printdeliveryblock();
      // The delivery box is four grid rows high, which is two printed rows.
      printcurrentrow = 2;
    }
    // Later copies for this customer keep just the header, on every page, without column heads.
    if (latercopy) return;
    if (sl.pagenumber == 1) {
      // The totals are gathered first, then the summary is printed from page 1.
      gathershippingtotals();
      printweightsummary();
      // The summary keeps page 1 to itself: the loop turns once more, ends that page and opens the
      // next, where the test for page 1 fails and the loop ends.
      if (g.parmsline77) continue;  // the lines begin on the next page
    }
    break;
  }
  sl.firstbodyrow = printcurrentrow;
  if (sl.pagenumber == 1) sl.firstpagebodyrow = printcurrentrow;
  if (!sl.instraight && !sl.inmesh && !sl.inclosing) printbentcolumnheads();
}

void printshippinglist(std::vector<store::barline>& lines, const std::string& /*blanktext1*/,
                       const std::string& /*jobnumber*/, const std::string& releasetext,
                       const std::string& /*contractor*/, const std::string& /*jobname*/,
                       const std::string& materialusage, const std::string& /*drawingnumber*/,
                       const std::string& /*blanktext2*/, const std::string& /*blanktext3*/,
                       const std::string& /*materialcode*/, const std::string& grade,
                       std::array<std::string, 11>& notes, std::int16_t& copies,
                       std::int32_t unitspass, const std::string& tagid, std::int32_t copynumber,
                       flag novarymessages) {
  settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  // Starts from an empty state for each copy. sl.lines then points into the caller's list, which
  // must stay in place until the call returns.
  sl = shippingrun{};
  sl.lines = &lines;
  sl.tagid = tagid;
  sl.releasetext = releasetext;
  sl.materialusage = materialusage;
  sl.grade = core::trimvariant(grade);
  sl.copies = copies;
  sl.unitspass = unitspass;
  sl.copynumber = copynumber;
  sl.novarymessages = novarymessages;
  sl.planterox = core::toflag(settings::iscustomerplanterox());
  // On the second of two unit passes the document is already open, so the start below is skipped.
  const bool secondunits = printoptions.lengthsboth && unitspass == 2;

  for (;;) {
    // The lower top row comes with fewer rows: 14 + 2 x 22 = 58 and 11 + 2 x 24 = 59, so both
    // layouts end at nearly the same place.
    printtoprow = g.parmsline138 ? 14 : 11;
    sl.rowsperpage = g.parmsline138 ? 22 : 24;
    printleftoffset = 3.0;
    if (g.parmsline535) g.parmsline77 = -1;
    sl.restart = 0;
    sl.mesh78page = 0;
    sl.pagecount = 0;

    // Counting pass.
    printoutputon = 0;
    onepass(notes);
    if (sl.restart) {
      // No row was left for the straight bars: the summary gets page 1 to itself. Once only,
      // since with the summary alone on its page the next try always finds room.
      g.parmsline77 = -1;
      sl.restarted = -1;
      continue;
    }
    // The mesh page forced by setting 78 is taken out of the total.
    if (sl.mesh78page) --sl.pagecount;

    // Printing pass.
    printoutputon = -1;
    if (!secondunits) {
      // When all releases print into one document, only the first starts it; the others just begin
      // a new page. Preview and name are set before the document starts.
      if (!printingallreleases || isfirstreleaseprinted) {
        v.setpreview(g.parmsline168 != 0);
        v.setdocname("Shipping List");
        v.startdoc();
        markeveryreleasedocumentstarted();
      } else {
        v.newpage();
      }
    }
    sl.mesh78page = 0;
    onepass(notes);
    if (sl.restart) {
      g.parmsline77 = -1;
      sl.restarted = -1;
      continue;
    }
    break;
  }

  // Bend types, then the end.
  const std::int32_t n = lines.empty() ? 0 : static_cast<std::int32_t>(lines.size()) - 1;
  printbendtypesforlines(printoptions.printbendtypes, lines, 1, n,
                         "Bend Types in Release " + releasetext + ", " +
                             core::trimvariant(materialusage),
                         copies, 0, 0);
  // The first of two unit passes leaves the document open for the second. Otherwise it ends here,
  // unless more releases follow in the same document.
  if (printoptions.lengthsboth && unitspass == 1) {
    v.newpage();
  } else if (!(printingallreleases && !islastreleaseprinted)) {
    v.enddoc();
  }
  printpreviewsettings(false);
  platform::ui().hourglass(false);
}

void printshippinglistforbarlist(std::vector<store::barline>& lines, std::int16_t copy) {
  barlistwork& w = blw;
  const auto& a = w.arguments;
  // A local copy, since the parameter is a reference and the bar list's own count should not
  // depend on this call.
  std::int16_t copies = w.copiestoloop;
  printshippinglist(lines, a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12],
                    w.releasenotes, copies, w.pass, w.tagidtext, copy, w.novarygroupmessages);
}

}  // namespace printing

// The master bundle check list of one control code, and the bar list printout's choice among
// the work-order summary and the load lists.
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/barlist/barlist.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/loadlists/loadlists.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"
#include "units/lengths.h"

namespace printing {

namespace {

// The page count and the page break in the bundle loop both divide by this number, so "Page x of
// y" agrees with the pages made.
constexpr std::int16_t bundlesperpage = 20;

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

std::string formatted(std::int32_t value, const char* mask) {
  return core::formatnumbertext(std::to_string(value), mask);
}

// Prints the whole heading of one page. The check list calls it right after the page break, before
// the column heads and rows of that page.
void heading(const store::jobrecord& job, const store::releaserecord& rel, std::int16_t page,
             std::int16_t pagecount) {
  settings::companyheading company{};
  settings::getdefaultcompanylines(company);
  printtextbox(company[1], 4.0, 1.0, 10, 0);
  const std::string line3 = core::trimvariant(company[3]);
  // The last six characters of the trimmed line are cut: 30 characters print as the first 24. The
  // line is trimmed first so that trailing blanks do not count among the six.
  printtextbox(core::trimvariant(core::leftbounded(line3, static_cast<std::int32_t>(line3.size()) - 6)),
               92.0, 1.0, 10, 0);
  printtextbox("Master Bundle Check List", 4.0, 4.0, 18, 0);
  printtextbox("Run: " + loadlisttoday(), 42.0, 5.0, 8, 0);
  printtextbox("Fab Shop: " + core::trimvariant(rel.fablocation), 62.0, 5.0, 8, 0);
  printtextbox("Fab Date: " + core::trimvariant(rel.datetofab), 82.0, 5.0, 8, 0);
  drawbundletablebox(7, 3, 103, 4);
  // A code of four or more characters drops from size 52 to 40, to leave room for the job name
  // that starts at column 22.
  printtextbox(controlcode, 5.0, 7.25, core::trimvariant(controlcode).size() >= 4 ? 40 : 52, 0);
  const std::string jobname = "Job Name: " + upper(job.jobname);
  const std::string customer = "Customer: " + upper(job.customer);
  // The two lines share one size. The ten characters of each label count too, so a name of 20
  // characters still prints at 11 and one of 21 brings both lines down to 10.
  const float namesize = jobname.size() > 30 || customer.size() > 30 ? 10 : 11;
  printtextbox(jobname, 22.0, 9.0, namesize, 0);
  printtextbox(customer, 22.0, 12.0, namesize, 0);
  printtextbox("Job: " + upper(job.jobnumber), 52.0, 9.0, 11, 0);
  printtextbox("Rel: " + upper(store::releasenumberfromname(rel.releasenumber)), 52.0, 12.0, 11, 0);
  printtextbox("Description: " + upper(rel.materialusage), 65.0, 9.0, 11, 0);
  printtextbox("Ship Date: " + upper(rel.datetodeliver), 65.0, 12.0, 11, 0);
  drawbundletablebox(14, 3, 103, 1.5);
  printtextbox("Page" + core::numstr(page) + " of" + core::numstr(pagecount), 95.0, 78.0, 10, 0);
}

// The box call steps by 2 a row and the text call by 1.5, because the two helpers count rows in
// different units. Row 1 has its box at 16.5 and its text at 12.4; change the two formulas
// together or the text leaves its box.
void printrow(bundletablecells& cells, std::int16_t r) {
  drawbundletablebox(14.5 + 2 * r, 3, 103, 1);
  printbundletablecells(cells, 4.0, 10.9 + 1.5 * r, 12, 0);
}

// The weight of a bundle entry; no weight of a bundle is known yet.
double bundleentryweight(std::int32_t /*pieces*/, std::int32_t /*taglen*/,
                         const store::barline& /*line*/) {
  return 0;
}

}  // namespace

// Prints one row per bundle number and a closing totals row. It reads the bundle table and control
// code from shared state. It does not set margins or orientation itself; printloadlistroute does
// that before the call.
void printmasterbundlechecklist(std::vector<store::barline>& lines, store::jobrecord& job,
                                store::releaserecord& release) {
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  platform::ui().hourglass(true);
  v.setpreview(g.parmsline168 != 0);
  v.setdocname("Master Bundle Check List");
  v.startdoc();
  // Both units follow the shop's own length setting. The options are overwritten and not put back
  // afterwards.
  bls.options.lengthsimperial = bls.options.weightsimperial = g.isimperiallengths;
  // Slot 0 of the table is unused, so a size of 1 means no bundles. The bundle number of the last
  // entry is taken as the highest, so the table must end with its highest bundle.
  const std::int32_t n = bundletable.size() > 1 ? bundletable.back().bundle : 0;
  // Rounds up by integer division: 20 bundles give 19 / 20 + 1 = 1 page, 21 give 2. The test for n
  // below 1 is needed because -1 / 20 + 1 would give 1.
  const auto pagecount = static_cast<std::int16_t>(n < 1 ? 0 : (n - 1) / bundlesperpage + 1);
  std::int16_t page = 0, rows = 0;
  std::int64_t totalweight = 0, totaltags = 0, totalpieces = 0;
  std::int32_t longestall = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if ((i - 1) % bundlesperpage == 0) {
      ++page;
      // The first page already exists once the document is started, so a page is added from bundle
      // 21 on.
      if (i > 1) printnewpage(page);
      heading(job, release, page, pagecount);
      printbundletableheads(3.0, 11);
      rows = 0;
    }
    ++rows;
    bundletablecells cells{};
    std::int64_t weight = 0, tags = 0, pieces = 0;
    std::int32_t longest = 0;
    const store::barline* last = nullptr;
    // The whole table is searched for each bundle, so the entries of a bundle need not stand
    // together.
    for (std::size_t e = 1; e < bundletable.size(); ++e) {
      const bundleentry& entry = bundletable[e];
      if (entry.bundle != i) continue;
      // An entry naming no line of the list is passed over.
      if (entry.line < 1 || static_cast<std::size_t>(entry.line) >= lines.size()) continue;
      const store::barline& line = lines[static_cast<std::size_t>(entry.line)];
      // Each entry is rounded to a whole weight before it is added, so the total is the exact sum
      // of the rows.
      weight += static_cast<std::int64_t>(
          core::roundhalfeven(bundleentryweight(entry.pieces, line.taglen, line)));
      ++tags;
      pieces += entry.pieces;
      longest = std::max(longest, line.taglen);
      longestall = std::max(longestall, line.taglen);
      // The bundle's size, grade, coating and bend text come from its last usable entry; the row
      // is right for the whole bundle when its entries share them. The pointer stays valid because
      // the lines are not changed here.
      last = &line;
    }
    totalweight += weight;
    totalpieces += pieces;
    totaltags += tags;
    cells[1] = core::trimvariant(core::numstr(i)) + bundlelabelsuffix;
    // A bundle number without a usable entry still takes a row, with its label and nothing else.
    if (last) {
      cells[4] = core::trimvariant(last->szgr);
      std::string size, description, grade;
      materials::materialdescription(last->szgr, release.grade, size, description, grade);
      cells[5] = core::trimvariant(grade);
      const std::string coating = upper(last->ep);
      cells[6] = coating.empty() || coating == "B" ? "Blk" : coating;
      cells[7] = bending::linehasbendtype(*last) ? "BENT" : "STR";
      cells[8] = formatted(static_cast<std::int32_t>(tags), "#,###");
      cells[9] = formatted(static_cast<std::int32_t>(pieces), "###,###");
      cells[10] = formatted(static_cast<std::int32_t>(weight), "###,###");
      cells[11] = core::trimvariant(core::formatlength(longest));
    }
    printrow(cells, rows);
  }
  // The totals follow the last bundle on the same page without a page check, so after a full page
  // of 20 they stand in row 21.
  ++rows;
  bundletablecells totals{};
  totals[7] = "Control Code " + core::trimvariant(controlcode) + " Total:";
  totals[8] = formatted(static_cast<std::int32_t>(totaltags), "#,###");
  totals[9] = formatted(static_cast<std::int32_t>(totalpieces), "###,###");
  totals[10] = formatted(static_cast<std::int32_t>(totalweight), "###,###");
  totals[11] = core::trimvariant(core::formatlength(longestall));
  printrow(totals, rows);
  v.enddoc();
  printpreviewsettings(false);
  platform::ui().hourglass(false);
}

// Returns true when it has printed a list and false when the choice is none of these. The
// work-order summary goes first, then the load list, then the check list; with choice20 on in
// control code mode the load list is printed, its heading naming the code.
bool printloadlistroute(std::vector<store::barline>& lines, store::jobrecord& job,
                        store::releaserecord& release) {
  if (bls.options.choice19) {
    printworkordersummary(lines, job, release);
    return true;
  }
  if (!bls.options.choice20 && !controlcodemode) return false;
  const bool loadlist = bls.options.choice20 != 0;
  VSPrinter& v = vsprinter();
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setmarginright(0);
  v.setmarginbottom(0);
  // The check list depends on this orientation, while printtagloadlist sets its own again.
  v.setorientation(loadlist ? 0 : 1);
  if (!controlcodemode)
    prs.printheading2 = "Load List Printout";
  else
    prs.printheading2 = std::string(loadlist ? "Load List Printout for control code "
                                         : "Master Bundle Check List Printout for control code ") +
                    controlcode;
  if (loadlist) {
    printtagloadlist(lines, job, release);
    loadlistprinted(core::trimvariant(release.releasenumber));
  } else
    printmasterbundlechecklist(lines, job, release);
  return true;
}

}  // namespace printing

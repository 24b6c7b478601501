#pragma once
// The cut sheet and shipping list (delivery ticket) of a release, the landscape style 4 of the
// bar list printout: a page header on every page, the delivery block and the weight summary on
// page 1, then the bent bars as a dimension table, the straight bars in three columns of slots,
// the labor lines, the mesh and accessory lines, the notes and the closing line.
//
// Each call prints one copy and lays its body out twice: a counting pass with bls.printoutputon
// off (pages counted, nothing drawn), then the printing pass. Rows are counted from 0 below the
// page header; a row is two print lines: row r lies on print line bls.printtoprow + 2 r. Columns
// are tenths of an inch counted from printleftoffset (3.0), as printshiptextif adds it.
//
// The run state shared with the bar list printout (bls.printtoprow, bls.printcurrentrow, bls.printoutputon,
// bls.printleftoffset, bls.weightfactor, ...) lives in printing/barlist/barlist.h.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "data/records.h"
#include "lines/totals.h"

namespace printing {

using flag = std::int16_t;

// The state of one call (one copy) of the shipping list.
struct shippingrun {
  std::vector<store::barline>* lines = nullptr;  // the driver's lines, 1..n
  std::string releasetext, materialusage, grade, tagid;
  std::array<std::string, 11> notes{};  // the notes as printed (1..10), after the scan
  std::int16_t copies = 1;
  std::int32_t unitspass = 1, copynumber = 1;
  flag novarymessages = 0;
  flag planterox = 0;  // iscustomerplanterox, taken once per call
  std::int16_t rowsperpage = 24;
  std::int16_t pagenumber = 0, pagecount = 0;
  // The scan of the lines.
  std::int32_t bentcount = 0, lastbent = 0, straightcount = 0, laststraight = 0;
  std::int32_t laborcount = 0, lastlabor = 0, meshcount = 0, lastnote = 0;
  flag hasmesh = 0, hasbent = 0;
  // The sections.
  std::int32_t bentpending = 0;      // bent count of the pass; 0 sends the straight bars to a new page
  std::int32_t splitline = 0;        // the bent line before which the heavy-bar split ends the page
  std::int32_t sectionlast = 0;      // the last line of the bent or labor section being printed
  std::string lastbentsize;          // size/grade of the last bent row printed
  flag bentrowprinted = 0;
  std::int16_t bentrowsonpage = 0, firstbodyrow = 0, firstpagebodyrow = 0;
  flag instraight = 0, inlabor = 0, inmesh = 0, inclosing = 0;
  flag mesh78page = 0;               // the mesh section took a page of its own by setup line 78
  std::int32_t receivedbyextra = 0;  // extra received-by lines the closing counted last
  flag restart = 0, restarted = 0;
  double headerrowoffset = 0;
  // The row cells (0: dimension R under cell 11) and their eighths values.
  std::array<std::string, 18> cells{};
  std::array<std::int32_t, 18> eighths{};
  // The line values: 1 quantity, 2 size number, 3 cut length, 4 bent flag, 5 printed length.
  std::array<std::int32_t, 10> values{};
  std::array<std::int32_t, 13> dims{};
  double weight = 0;
  // The weight summary.
  lines::weighttotals summarytotals, stocktotals;
  double meshtotal = 0;
  flag accessoriesincluded = 0, summarycontinued = 0;
  std::int32_t summarygroupwidth = 23;
};
inline shippingrun sl;


// --- the printout (its 18 arguments in the order of the bar list driver) ---
void printshippinglist(std::vector<store::barline>& lines, const std::string& blanktext1,
                       const std::string& jobnumber, const std::string& releasetext,
                       const std::string& contractor, const std::string& jobname,
                       const std::string& materialusage, const std::string& drawingnumber,
                       const std::string& blanktext2, const std::string& blanktext3,
                       const std::string& materialcode, const std::string& grade,
                       std::array<std::string, 11>& notes, std::int16_t& copies,
                       std::int32_t unitspass, const std::string& tagid, std::int32_t copynumber,
                       flag novarymessages);
// One copy for the bar list driver: arguments 2 to 13, the notes, copies, units pass, tag ID
// and vary-message answer come from its bls.work.
void printshippinglistforbarlist(std::vector<store::barline>& lines, std::int16_t copy);

// --- steps of the printout ---
void shippingnewpage();
void shippingendpage();
void printshippingheader();
void printdeliveryblock();
void gathershippingtotals();
void printweightsummary();
void printweightsummaryheading();
void printsummaryclosingnote();
// The bent-bar table.
void shippinglinevalues(std::int32_t i);
void printbentcolumnheads();
void printbentrow(std::int32_t i);
// Prints sl.cells on the current row as a table row, or with the text layout.
void printshiprowcells(bool textlayout);
// The size and grade text of a bent, labor or mesh row's cell 2 (before the coating letter).
std::string bentrowsizetext(const store::barline& line);
// The printed length of cell 3 from sl.values[5].
std::string shippinglengthtext();
// The straight-bar block over the section's lines.
void printstraightsection();
// Mesh and accessories, notes, closing line.
void printmeshsection();
void printnotesblock();
void printclosingline();
// "Report Printed Monday, Mar 4 2024 09:05 AM" from the clock.
std::string reportprintedtext();

// --- one slot of the straight block ---
// Prints slot index of block 1..3 on row bls.printcurrentrow + rowoffset: a line (index above 0),
// the heading of the vary group starting at -index, or an empty box (0). bls.printcurrentrow is the
// same afterwards.
void printshippinglistline(std::vector<store::barline>& lines, std::int16_t index,
                           std::int16_t block, std::int16_t rowoffset, flag convertlengths,
                           double weightfactor, const std::string& grade);
// The print line of the current row: bls.printtoprow + 2 x bls.printcurrentrow.
double shippinglistrowposition();
// The line's weight with markup in the printed unit (kilograms for a metric job, then the
// printout's weight factor).
double shippinglistlineweight(store::barline& line);
// Customer 10's size texts without their grade numbers.
std::string stripgradenumbers(const std::string& text);

}  // namespace printing

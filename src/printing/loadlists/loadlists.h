#pragma once
// The work-order summary, the tag load list and the master bundle check list, with the cell,
// text and box routines they print through.
//
// Coordinates: columns are tenths of an inch from the page's left edge; the work-order summary
// counts printed lines in eighths of an inch, the load lists their text lines in sixths (240
// twips) and their boxes in eighths. The summary runs twice (a counting pass with blprintpass
// off, then the printing pass), so that every page shows the number of pages.
//
// Inputs the caller fills before the printout (nothing in the program makes them yet): the tag
// table of a tag printing run (tagtable), and for the master bundle check list the bundles of a
// control code (bundletable, controlcode, bundlelabelsuffix). printloadlistroute is the bar list
// printout's step that picks one of the three by its choices.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "lines/totals.h"
#include "platform/seam.h"
#include "printing/pages.h"

namespace printing {

// --- inputs ---

// One tag: fields 1 to 21 (element 0 unused): 1 tag number, 2 quantity, 3 size, 4 length,
// 5 mark, 6 bend type ("STR" straight), 7 weight, 9 type (1 straight, 2 heavy bent, 3 light
// bent, 4 other; 5 the summary rows the work-order summary adds), 10 to 21 the dimensions A, B,
// C, D, E, F, G, J, O, H, K, R. A "_" in a field stands for a blank.
using tagfields = std::array<std::string, 22>;

// One entry of a master bundle: its number (1..n), the index of its bar line in the bar line
// array, the pieces of the entry.
struct bundleentry {
  std::int32_t bundle = 0;
  std::int32_t unused = 0;
  std::int32_t line = 0;
  std::int32_t pieces = 0;
};

// --- everything the load lists keep between their steps, owned in one place ---
struct loadliststate {
  // The tags, rows 1..n (row 0 is never printed).
  std::vector<tagfields> tagtable{tagfields{}};
  // Entries 1..m (element 0 unused); the last carries the highest bundle number.
  std::vector<bundleentry> bundletable{bundleentry{}};
  std::string controlcode, bundlelabelsuffix;
  // The bar list printout prints for one control code: the tag load list when choice20 is set,
  // else the master bundle check list.
  flag controlcodemode = 0;
  // The work-order summary's printing-pass switch.
  flag blprintpass = 0;
  // Rows printed on the current page of the tag load list.
  std::int16_t loadlistrowcount = 0;
};
inline loadliststate lls;

// The names the printouts use for its parts.
inline std::vector<tagfields>& tagtable = lls.tagtable;
inline std::vector<bundleentry>& bundletable = lls.bundletable;
inline std::string& controlcode = lls.controlcode;
inline std::string& bundlelabelsuffix = lls.bundlelabelsuffix;
inline flag& controlcodemode = lls.controlcodemode;
inline flag& blprintpass = lls.blprintpass;
inline std::int16_t& loadlistrowcount = lls.loadlistrowcount;

// --- the printouts ---

// The work-order summary, tagtable in its place regrouped by type with the weight summary rows
// after it. Sets choices lengthsimperial and weightsimperial to the job's units.
void printworkordersummary(std::vector<store::barline>& lines, const store::jobrecord& job,
                           const store::releaserecord& release);
// The tag load list of tagtable as one portrait document. With the job tracker on, the release
// keeps the last tag number and the bar list file's header is rewritten.
void printtagloadlist(std::vector<store::barline>& lines, store::jobrecord& job,
                      store::releaserecord& release);
// The master bundle check list of bundletable for controlcode, one landscape document.
void printmasterbundlechecklist(std::vector<store::barline>& lines, store::jobrecord& job,
                                store::releaserecord& release);
// The bar list printout's choice of these printouts: the work-order summary (choice19), the tag
// load list (choice20) or, in control-code mode, the load list or the master bundle check list,
// with the page set-up and prs.printheading2 each takes. False when none of them is chosen.
bool printloadlistroute(std::vector<store::barline>& lines, store::jobrecord& job,
                        store::releaserecord& release);
// Told the trimmed release number once its tag load list has printed: the job-tracker link
// keeps the tag numbers of the list (links::installjobtracker fills it).
inline platform::seam<void(const std::string& releasenumber)> loadlistprinted{"printing::loadlistprinted"};

// --- the work-order summary's rows ---

using workordercells = std::array<std::string, 8>;  // cells 0..7
// Row k of a page: column 3 (k up to rows per column) or 41, line base + 2 x its place.
void workorderitemposition(std::int16_t k, std::int16_t& column, std::int16_t& line, double base,
                           std::int16_t rowspercolumn);
// "Page n of m" ending at column 76 on line 1.8; counts the page first.
void printworkorderpageof(std::int32_t pagecount);
void printworkorderitemheads(double column, double line);
void printworkorderitemcells(workordercells& cells, double column, double line);
void drawworkorderitembox(std::int16_t line, double column, flag dividers);
// One text in the font of setup line 26 at 10.5 points; nothing unless blprintpass is on.
void printworkordertext(std::string& text, double column, double line, flag rightalign);
// The table regrouped by type with group heading rows, then the weight summary rows (type 5).
// The heading marks live for one summary (both passes): clearworkordergroups starts them anew.
void regroupworkordertable(const lines::weighttotals& totals);
void clearworkordergroups();
// The printed cells of a row of the rebuilt table.
workordercells workorderrowcells(const tagfields& row);

// --- the load lists' cells, texts and boxes ---

// One text, bold, in the font of setup line 26 (the font in force when that is blank), at 14
// points or the size when above 0, at column x 144 and line x 240 twips; right-aligned texts
// lose their leading blanks (the caller's too) and end at the column. A colour other than 0 is
// used for this text only.
void printloadlisttextsized(std::string& text, double column, double line, flag rightalign,
                            double size, std::int32_t colour);
void printloadlisttext(std::string& text, double column, double line, flag rightalign);
void printbundletext(std::string& text, double column, double line, flag rightalign, double size);
using loadlistcells = std::array<std::string, 8>;    // cells 1..7
using bundletablecells = std::array<std::string, 12>;  // cells 1..11
void printloadlistcells(loadlistcells& cells, double column, double line);
// headlayout: the offsets of the column heads instead of the data rows.
void printbundletablecells(bundletablecells& cells, double column, double line, double size,
                           flag headlayout);
void printloadlistheads(double column, double line);
void printbundletableheads(double column, double line);
// The flag is the row's divider switch of the other lists; the load list's box has none.
void drawloadlistlinebox(std::int16_t line, double column, flag dividers = 0);
void drawbundletablebox(double row, double left, double right, double height);
void drawloadlistheadingbox(std::int16_t row, double left, double right, double height);
// Column 3, line 2 x rowcount + topline (the rows per page are not needed).
void loadlistlineposition(std::int16_t rowcount, std::int16_t& column, std::int16_t& line,
                          double topline, std::int16_t rowsperpage = 0);

// --- the tag load list's page heading ---

// The heading of the current page (run state of the load list in progress).
void loadlistpageheading();
// Lowers the working size by half points until the text, in bold Arial, fits beside the
// delivery text; never below 4 points.
void fitloadlistheadingtext(const std::string& text, double& size);
// The load symbol at x, y (tenths of an inch).
void printloadsymbol(double x, double y);

// lls whole back to its start values, with the runs' own marks of the work-order summary and
// the tag load list (the printing state's reset, tests).
void resetloadlists();

}  // namespace printing

#pragma once
// Everything the detailing list printout keeps between its steps, owned in one place
// (`printing::dls`, put back whole by resetdetailinglist): the choices and run state read by its
// page services (dlprimitives.h, dltexts.h, dlsections.h) and the choices dialog (dlinputs.h),
// the run's shared locals, and the own locals of the headings, the line printers, the footers,
// the driver and the print loop. The routines reach each part by its name (dlchoices, dlrun,
// dlloc, dlheadloc, dlline, dlfoot, dldrv, dllp), a reference into dls.
//
// The four layouts that setup line 32 remembers are settings::gs.parmsline32a (landscape, with
// setup line 302 the iron list), parmsline32b (cut sheet and shipping list), parmsline32c
// (11x17) and parmsline32d (8.5 x 14); the three others live here. None of the seven set is
// the portrait placing list. Flags are -1 true, 0 false.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "lines/totals.h"
#include "store/records.h"

namespace printing {

// The printout's choices: kept for the whole run of the program.
struct detailinglistchoices {
  core::flag printimperiallengths = -1;  // lengths in feet-inches, else millimetres
  core::flag printimperialsizes = -1;    // imperial size names, else metric
  core::flag printweightslbs = -1;       // LBS, else KG (the 8.5 x 14 list only)
  core::flag includetotalspage = -1;
  core::flag totalspageonly = 0;
  core::flag choicescancelled = 0;
  std::int16_t firstprintline = 1;
  std::int16_t lastprintline = 0;  // on entry to the dialog: the number of lines
  core::flag suppresspagenumbers = 0;
  core::flag hideweights = 0;      // from setup line 48 once a run (dlpresethideweights)
  bool hideweightsset = false;
  core::flag isbendingdetails = 0;
  core::flag islabellist = 0;
  core::flag isvarystrbarslist = 0;
  core::flag printbendtypes = 0;
  core::flag bendshapesoverlaid = 0;
};

// Sets hideweights from setup line 48 the first time in a run; later calls keep the choice the
// dialog left.
void dlpresethideweights();

// The page state of one printout; the driver sets it before the first page.
struct detailinglistrun {
  double labelindent = 0;         // tenths of an inch: the label list's left indent
  double leftmargincolumns = 0;   // tenths: the portrait placing list's left margin
  std::int32_t rightcolumn = 0;   // tenths: the right edge of the table
  core::flag isportrait = 0;
  core::flag isironlist = 0;
  core::flag labellistnonotes = 0;
  core::flag printshapecolumn = 0;
  core::flag printrelcolumn = 0;
  core::flag printweightcolumn = 0;
  core::flag backtickline = 0;    // the line being printed is bold and italic
  core::flag customerpuj = 0;     // the page number stands at row 8.4
  std::int16_t pagecounter = 0;
  std::int16_t pagelinecount = 0, pagelinecount2 = 0;
  core::flag pageopen = 0;        // something was printed on the page
  core::flag atlastline = 0;      // the next box closes the table
  core::flag convertlengths = 0;  // lengths print in the other unit than the job's
  std::string dltextline;         // the line of the text copy being built
  // The text copy (detlist.TXT) while it is open; dltextcopycell appends to it.
  std::string textcopypath;
  std::int16_t varyblock = 0;     // block 1 to 3 across the page of the varying straight bars list
  double toprow = 0;              // rows taken by the page heading
  double weightfactor = 1;        // 1, 0.4536 or 2.2046 on printed weights
};

// The locals of one run of the printout, shared by its routines (1-based arrays keep index 0
// unused so the routines index them as the lines are numbered).
struct detailinglistlocals {
  std::vector<store::barline> worklines;   // the screen's lines, copied; sorted and regrouped
  std::vector<store::barline> printlines;  // the lines to print
  std::int16_t printcount = 0, printlast = 0, lastusedprintline = 0;
  std::int16_t lineindex = 0;
  std::int16_t loopindex = 0, loopindex2 = 0, loopindex3 = 0;
  std::string scratchtext;
  std::int16_t currow = 0;      // eighths of an inch
  std::int16_t pagerows = 0;    // the row at which the page is full
  std::int16_t notescolumn = 0; // 60 portrait, 82 landscape
  core::flag textcopyopen = 0;  // detlist.TXT is being written (setup line 30)
  core::flag runcancelled = 0;
  core::flag ispiecemarktags = 0;
  core::flag nototalspage = 0;
  core::flag noweights = 0;
  // Answers to the printout's questions.
  core::flag headingeverypage = 0;
  std::string labeltitle, labelreleasetext, headingword;
  core::flag labelindent2125 = 0;
  std::string typedindent, placementtitle;
  core::flag includeqty0 = 0;
  core::flag haslabels = 0;
  std::string cutsheettitle;
  std::int16_t pagebreakmarks = 0;
  std::array<std::int32_t, 10> linevalues{};    // 1 to 9
  std::array<std::int32_t, 13> linedims{};      // 1 to 12
  std::array<double, 15> sheetweights{};        // 1 to 14, by size slot
  std::array<std::string, 6> companyheading{};  // 0 to 5
  core::flag totalsonpageone = 0;

  // The row being printed: cells 0 to 17 (0 to 20 on the 11x17 and 8.5 x 14 lists, 0 to 18 on
  // the cut sheet's bar lines with setup line 360), each cell's x in tenths of an inch from the
  // page offset, and whether its text ends there (-1) or starts there (0).
  std::array<std::string, 21> rowcells{};
  std::array<double, 21> columnx{};
  std::array<core::flag, 21> columnright{};

  // The totals of the printed lines (and of their stock lines), filled before printing.
  lines::weighttotals totalsarray, stocktotals;
  core::flag breakoutbycoating = 0;
  core::flag totalsfitpageone = 0;
  std::int32_t totalsrowsneeded = 0;
  std::int16_t pageonelimitrow = 0, pageonecapacity = 0;
  std::string jobnumbertext;       // the driver's arguments: trimmed fields of the job and release
  std::string releasenumbertext;
  std::string customertext;
  std::string jobnametext;
  std::string materialusagetext;
  std::string dwgnotext;
  std::string matcodetext;
  std::string releasegradetext;
  std::int16_t headingleftcol = 0;   // the heading columns, set by every page heading
  std::int16_t headingmidcol = 0;
  std::int16_t headingrightcol = 0;
  double headingfontsize = 0;        // points of the heading's large texts
  std::int32_t headingcolour = 0;    // colour value of the heading's large texts
  std::int16_t bodyfirstrow = 0;     // iron list: first row of the list below the heading
  std::int16_t lastlocationrow = 0;  // iron list: last chart row that holds a location
  std::int16_t pagenumber = 0;       // sheet number (8.5 x 14 heading, title blocks)
  std::int16_t pagecount = 0;        // the "of" count of the sheet number
  core::flag countstotalspage = 0;   // the page count takes in the totals page
  double totalweight = 0;            // weight of all printlines; 0 until dlloadweight
  core::flag notesindims = 0;        // the line's notes print in its last dimension columns
  std::int16_t ironlistpagenumber = 0;  // iron list headings printed in the run
  std::int16_t firstlineonpage = 0;  // first of the page's printlines
  std::int16_t lastlineprinted = 0;  // last of the page's printlines
  std::int32_t linessincebreak = 0;  // lines printed before the current one
  std::string curmark;              // the line being printed: its mark as stored
  std::string curbendtype;          // and its bend type as stored
  double curlineweight = 0;         // its weight in the printed unit
  core::flag ironfirstpass = 0;     // the iron list's first pass (bent bars) is running
  std::int32_t skippedlines = 0;    // lines the line printer left out (function lines)
  std::int32_t joinedlines = 0;     // comment lines joined into the row of an earlier one
  core::flag notesnextline = 0;     // the row's notes print on a line of their own below it
  core::flag tfbendingdetailsnoask = 0;   // started by the "Bent" button
  std::vector<std::string> textcopy;      // the lines of detlist.TXT (dltextcopycell)
};

// Sizes of the iron list's chart tables: location rows and piece columns.
constexpr int dllocationrows = 100;
constexpr int dlpiececolumns = 33;
// Chart rows of a piece column: 1 the piece key, 2 to 99 the quantity at location row r - 1,
// 100 the piece's total.
constexpr int dlpiecetotalrow = 100;

// The locals of the headings (dlheads.h): the iron list's tables and the values every heading
// prepares. Nothing here is carried from page to page; each heading recomputes what it prints.
struct detailinglistheadinglocals {
  // Row r (1 to 100): [1] the location, [2] the mark digits before the note's "-".
  std::array<std::array<std::string, 3>, dllocationrows + 1> locationtable{};
  // [r][j]: r as dlpiecetotalrow describes, j the piece 1 to 33 in the order found. Quantities
  // are number texts with a leading blank before zero and positive values.
  std::array<std::array<std::string, dlpiececolumns + 1>, dlpiecetotalrow + 1> piecemarktable{};
  std::int16_t tablerows = 0;  // locations, then pieces counted by the last build
  std::string sactext;         // "SAC=" and the release's bid item, or empty
  double logox = 0;            // twips: where the last logo was drawn
  bool savedbold = false;      // the font's bold around a bold heading text
  std::int16_t headingcol = 0; // the 8.5 x 14 heading's cell column
  std::string weightunits;     // "LBS" or "KG" in the 8.5 x 14 heading's total weight
};

// One sketched mark of the iron list: the mark as stored, its pieces added up (as text) and its
// trimmed size-grade.
struct dlironmark {
  std::string mark, pieces, sizegrade;
};

// The locals of the line, row and column printers (dllinestate.h).
struct detailinglistlinelocals {
  // The last cell of rowcells in use: 17, or 20 on the 11x17 and 8.5 x 14 lists, 18 on the cut
  // sheet's bar lines that carry their line number.
  std::int16_t rowcellslast = 17;
  std::string rownotes;             // the notes text of the row being printed
  std::int16_t onlycolumn = 0;      // 8.5 x 14: only this cell (and the ITEM cell) prints
  std::string deferrednotes;        // a bar line's notes printed on a line of their own
  // The lines of the text copy (detlist.TXT) written so far in this run.

  // The iron list.
  std::vector<dlironmark> ironmarks;
  core::flag ironsketchpage = 0;    // the sketch grid of the page is laid out
  std::int32_t ironsketchrows = 0;  // sketch rows that fit on a page
  std::int16_t ironsketchcount = 0; // sketches placed on the page
  std::int16_t ironsketchcolumn = 0, ironsketchrow = 0;
  core::flag ironnewpage = 0;       // a full sketch page started a new page
  std::string ironsavedcells[5];    // rowcells 1 to 4 kept over the column heads
  double ironfontsize = 7.2;        // the sketch captions
  std::int32_t ironstraightcount = 0;  // straight-bar rows since the column heads
};

// The locals of the footers, title blocks, page weights and totals pages (dlfoot.h, dltotals.h).
struct dlfootlocals {
  // Columns by which the wide styles shift the totals chart and the 11x17 block's weight
  // table and job block; the 11x17 block leaves it set for the chart.
  double titleblockx = 0;
  double titleblockshift = 0;  // rows the 11x17 block moves up for shorter line groups
  double titleblocktop = 0;
  double laborrow = 0;         // row of the cut sheet's labor codes text
  std::vector<store::barline> pagelines;  // the page's lines, 1-based, for its weights
  std::int32_t footercount = 0;      // title blocks printed in the run
  std::int16_t lastpagenumber = 0;   // sheet number of the previous 11x17 block
  double totalsrow = 0;              // rows below toprow of the totals row being printed
  core::flag rightalignflag = 0;
  std::string celltext;
  std::int16_t coatingcolumn = 1;    // coating column of the totals row being labelled
};

// The driver's own values of a run, beside dlloc.
struct dldriverlocals {
  double typedindent = 0;  // tenths of an inch: the typed label list indent
};

// The print loop's own state (dlloop.h).
struct dlloopstate {
  core::flag breakarmed = 0;      // the fixed-size group breaks may fire (off after a break)
  core::flag forcepagebreak = 0;  // a break is due before the line (overlaid bend shapes)
  std::int16_t lasttagline = 0;   // the last piece-mark line of the tags
};

// --- the printout's state, owned in one place ---
struct detailingliststate {
  detailinglistchoices choices;       // kept for the whole run of the program
  detailinglistrun run;
  detailinglistlocals loc;
  detailinglistheadinglocals heads;
  detailinglistlinelocals line;
  dlfootlocals foot;
  dldriverlocals driver;
  dlloopstate loop;
};
inline detailingliststate dls;

// The names the routines use for its parts.
inline detailinglistchoices& dlchoices = dls.choices;
inline detailinglistrun& dlrun = dls.run;
inline detailinglistlocals& dlloc = dls.loc;
inline detailinglistheadinglocals& dlheadloc = dls.heads;
inline detailinglistlinelocals& dlline = dls.line;
inline dlfootlocals& dlfoot = dls.foot;
inline dldriverlocals& dldrv = dls.driver;
inline dlloopstate& dllp = dls.loop;

// dls whole back to its start values (the printing state's reset, tests).
void resetdetailinglist();

// --- the layout in force, from the choices ---

bool dliscutsheet();       // parmsline32b
bool dlis11x17();          // parmsline32c
bool dlis85x14();          // parmsline32d
// The list prints its weights in kilograms (dlrun.weightfactor on the job's own weights).
bool dlweightsinkilograms();
// Printed in the landscape lists' font: every list but the portrait placing list.
bool dlislandscapefont();
// The page offset every cell takes: labelindent + leftmargincolumns.
double dlpageoffset();
// Setup line 315 x 10 on the 8.5 x 14 list, line 249 x 10 on the 11x17 list, else 0.
double dllayoutoffset();
// Lines per page of the 11x17 list: setup line 248 kept between 1 and 32 (32 otherwise).
std::int32_t dllinesperpage11x17();
constexpr std::int32_t dllinesperpage85x14 = 24;

}  // namespace printing

#pragma once
// The estimating list printout: the totals pages of an estimate or a weight summary. A page
// heading, then the weights of a totals table by material, bend group and coating, framed in
// five class columns (TOTAL, STRAIGHT, LIGHT BENT, HEAVY BENT, STOCK/MILL). Only totals are
// printed, never the bar lines themselves.
//
// Places are given on a print grid measured from the paper's top left corner (the printout
// sets zero margins): columns of a tenth of an inch (144 twips), lines of an eighth of an inch
// (180 twips).
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "core/basic.h"
#include "lines/totals.h"
#include "platform/state.h"

namespace jobs::estimating {

using flag = core::flag;

// The printout's module state, set afresh by every printestimatinglist.
struct estlistmodule {
  std::int32_t estpagelength = 0;   // print lines on a page: setup line 66, or 70 compact
  std::int16_t estlinenumber = 0;   // print line where every page's body starts (13)
  std::int16_t estpagecount = 0;    // pages numbered so far
  flag estpagehascontent = 0;       // the current page holds something to be numbered
  flag estweightsconverted = 0;     // pound totals printed as kilograms
  double estweightfactor = 0;       // factor of every printed weight: 1.0 or 0.4536
  std::string listdatetext;         // the date the heading prints when the date is asked
};
inline estlistmodule est;

// The parameters and the shared working values of one printout; the page heading and the
// totals routines read and write them while printestimatinglist runs.
struct estlistrun {
  std::string heading1, heading2, heading3, drawingtext, coatingcode, grade;
  std::string heading, jobstext, releasestext;
  const lines::weighttotals* totals = nullptr;
  flag compactpage = 0;
  flag grandtotals = 0;
  // Working values of the totals pages.
  std::int16_t estrowoffset = 0;  // the current row's line counted from estlinenumber
  std::int16_t estrow = 0;        // estrowoffset + estlinenumber
  std::int32_t estcellvalue = 0;
  std::string estpendingqty;      // a row's " Qty = " text waiting for a cell with no number
  std::string estrowlabel;
};
inline estlistrun er;

// Set by the calling report: the first cells show pieces instead of percentages.
inline flag printpiecesnotpercent = 0;

// The date as the heading prints it: "Friday, May 3 2024 02:05 PM", without the time when
// setup line 529 is on; of the time given, or of the clock.
std::string estdatetext(std::time_t t);
std::string estcurrentdatetext();

// Prints the totals pages: the print dialog (Cancel prints nothing and leaves
// printing::prs.printdialogcancelled set), the page length, the weight unit, the list date
// question (setup line 404), the page set-up, the heading and the totals, then the end of the
// document, which the surface previews (setup line 168) or prints. The totals hold pounds; the
// callers set isimperiallengths just before.
void printestimatinglist(const std::string& heading1, const std::string& heading2,
                         const std::string& heading3, const std::string& drawingtext,
                         const std::string& coatingcode, const std::string& grade,
                         const std::string& heading, const lines::weighttotals& totals,
                         const std::string& jobstext, const std::string& releasestext,
                         flag compactpage, flag grandtotals);

// --- print helpers ---

// The font size the printout's texts get: setup line 13 when above 4 and below 10, else 8.5.
double estfontsize();
// The text at the column and line; right-aligned texts end at the column.
void estprintat(const std::string& text, double column, double line, flag rightalign);
// The same with the left offset of setup line 342 added to the column.
void estprinttext(const std::string& text, std::int16_t column, std::int16_t line, flag rightalign);
// Frames two print lines from the first to the last column, with rules at 24, 37, 50 and 63.
void estdrawtotalsbox(std::int16_t line, double first, double last);
// A vertical rule at the column (plus the left offset) from top to bottom (twips).
void estvrule(double column, double top, double bottom);
// Numbers the page and starts a new one, when the current page has content.
void estendpage();
// Counts the page and prints "Page N" ending at column 75 on line 3.
void estprintpagenumber();
// "TOTAL", "BLACK", "EPOXY", ... of a coating column; "" for 0, 12 and beyond.
std::string estcoatingclassname(std::int32_t index);

// --- the page heading and the totals pages (of the run in er) ---

void estpageheading();
void esttotalspages();
// Appends " EP", " GA", ... of coating column c (3 to 12) to er.estrowlabel.
void estcoatingsuffix(std::int32_t c);
void esttotalsheader();
void esttotalsroomcheck();
void esttotalsrow(std::int32_t m, std::int32_t c);
void estcoatingblockend(std::int32_t c);
void esttwopasstotals();

// Module state, run values and clock back to their start (tests).
void resetestlist();
inline const int estlistreset = platform::registerstatereset(&resetestlist);

}  // namespace jobs::estimating

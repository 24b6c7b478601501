#pragma once
// The detailing list printout's driver: it copies the screen's lines, asks for the ranges to
// sort, takes the choices and the printer, remembers the style in setup line 32, fixes units,
// orientation, paper and page geometry, asks the style's questions, selects and regroups the
// lines (dlselect.h), runs the print loop (dlloop.h) and the totals, and finishes the document.
//
// The order in which a run calls the other groups' routines:
//   dlresettotals; dlsetlayoutflags (and again after a typed placement list title);
//   [cut sheet with setup line 39: dlcomputetotals, dlprinttotalspage, then a new page];
//   [totals page only: dlcomputetotals, dlprinttotalspage, finish];
//   dlasktotalsonpageone; dlprintlist;
//   [placing lists other than the piecemark tags: dlcomputetotals, dlprinttotalspage unless
//    printed first, then the page number footer]; finish (text copy, bend types sheet, end).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "printing/detailinglist/dlstate.h"
#include "store/records.h"

namespace printing {


// Prints the detailing list of the lines (1-based, element 0 unused; not changed) with the
// trimmed heading texts of the current job and release. noask: started by the "Bent" button,
// no choices dialog, and no printer dialog unless the bend shapes are overlaid.
void printdetailinglist(const std::vector<store::barline>& sourcelines, const std::string& jobnumbertext,
                        const std::string& releasenumbertext, const std::string& customertext,
                        const std::string& jobnametext, const std::string& materialusagetext,
                        const std::string& dwgnotext, const std::string& matcodetext,
                        const std::string& releasegradetext, core::flag tfbendingdetailsnoask);

// --- sort-and-accumulate ranges ---

// Reads a typed answer (upper-cased and trimmed, a comma appended when missing) into pairs of
// line numbers, at most 10. False for an invalid answer: an odd number of commas or more than
// 38, an odd number of numbers, numbers that do not grow strictly, or a range outside 1 to
// linecount.
bool dlparsesortranges(const std::string& answer, std::int32_t linecount,
                       std::vector<std::pair<std::int32_t, std::int32_t>>& ranges);
// Sorts and accumulates each range of the lines, the last first, and closes the gaps.
void dlapplysortranges(std::vector<store::barline>& lines,
                       const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges);
// Asks for the ranges (again after an invalid answer) and applies them to dlloc.worklines.
void dlsortranges();

// --- choices and page set-up ---

// Clears the page state at the start of a run.
void dlresettotals();
// The choices every run starts from; false when the choices dialog was cancelled.
bool dlinitialchoices();
// Setup line 32 from column 41: "85x14", "11X17", "Y     ", "C     " or "N     ".
std::string dlstyletext();
// Writes the style into setup line 32, saves the setup preferences and derives them again.
void dlrememberstyle();
// convertlengths and weightfactor from the choices.
void dlsetunits();
// The printer dialog of the run; false when it was cancelled.
bool dlprinterdialog();
// The placing list layout settings (setup lines 47, 131, 141, 142) made to fit the style.
void dlsetlayoutflags();
// Landscape or portrait for the style.
void dlsetorientation();
// Paper, page values, preview switch, the document; then isportrait from the surface.
void dlsetuppage();
// notescolumn, pagerows, rightcolumn and the left offsets of the page.
void dlsetpagegeometry();
// The rows the page heading takes.
void dlsettoprow();

// --- questions ---

// Iron List and Piecemark Tags from setup line 302.
void dlsetvariants();
// The style's questions; false when the run is to end (Cancel at the release question, an
// empty placement list title).
bool dlaskquestions();

// --- the finish ---

// Writes and closes the text copy, offers the bend types sheet, ends the document and puts
// the preview settings back.
void dlfinishprintout();

// --- the style in force ---
bool dlisportraitstyle();  // none of the seven style flags
bool dlislandscapestyle(); // parmsline32a

// The detailing screen's "Print Placement List" and "Bent" start this printout.
void installdetailinglistmenu();

}  // namespace printing

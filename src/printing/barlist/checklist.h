#pragma once
// The check list of a release: a plain-text listing of its bar lines (line number, quantity,
// size, tag and cut lengths, mark, bend type and dimensions, deleted records marked) with a
// weight summary by material, kept as BLREP.TXT in the system misc folder and printed through
// the text-file page printer, followed on request by the bend types sheet.
//
// The text of a run is built in memory; the file is written whole, in one atomic write, just
// before it is printed. In an every-release printout each release adds its pages to the text
// and the file is written and printed once, after the last release.
#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace printing {

using core::flag;


// The text of one release's check list as printchecklist adds it, with the page header rules
// (the form feed line unless newfile is set and the page count is 0). Raises bls.printpagecount.
std::string checklisttext(std::vector<store::barline>& lines, flag newfile,
                          const std::string& releasename);

// Adds the release's check list to the run's text (started anew with newfile, else appended
// to what the run holds, or to the file on disk when the run holds nothing); outside an
// every-release printout, or for its last release, writes BLREP.TXT and prints it.
void printchecklist(std::vector<store::barline>& lines, flag newfile,
                    const std::string& releasename);

// An every-release printout whose last release never reached the check list: writes and
// prints what the run holds (nothing when it holds nothing).
void finishchecklistrun();
// Forgets the text of an unfinished run and the clock (tests, a new program state).
void resetchecklist();

// The customer weight chart page: the seven chart values from the print lines and the totals
// gathered in bls.totals (1..7, element 0 unused), and the page itself.
std::array<double, 8> weightchartvalues();
void printcustomerweightchart();

}  // namespace printing

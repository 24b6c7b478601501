#pragma once
// The detailing list printout's choices and run state, read by its page services (dlprimitives.h,
// dltexts.h, dlsections.h) and the choices dialog (dlinputs.h).
//
// The four layouts that setup line 32 remembers are settings::gs.parmsline32a (landscape, with
// setup line 302 the iron list), parmsline32b (cut sheet and shipping list), parmsline32c
// (11x17) and parmsline32d (8.5 x 14); the three others live here. None of the seven set is
// the portrait placing list. Flags are -1 true, 0 false.
#include <cstdint>
#include <string>

#include "core/basic.h"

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
inline detailinglistchoices dlchoices;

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
};
inline detailinglistrun dlrun;

// Both back to their start values (tests).
void resetdetailinglist();

// --- the layout in force, from the choices ---

bool dliscutsheet();       // parmsline32b
bool dlis11x17();          // parmsline32c
bool dlis85x14();          // parmsline32d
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

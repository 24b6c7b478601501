#pragma once
// The run locals of the detailing list's footers, title blocks, page weights and totals pages
// (dlfoot.h, dltotals.h), beside the shared ones of dlstate.h.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace printing {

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
inline dlfootlocals dlfoot;


// The locals back to their start values (the start of a run, tests); the clock is kept.
void resetdlfoot();

}  // namespace printing

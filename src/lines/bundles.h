#pragma once
// Bundle quantities of straight stock bars from the bundling files (\TRILK97\DATA\BUNDLING\ on
// the data drive: per bar size up to five stock lengths with their bars per bundle), the
// stock and non-stock rebar weights, and the summary line of the bar list printout.
//
// The tables of the file used last stay loaded for the run (lines::lg); another name, or a
// new write time of the file, loads them again.
#include <cstdint>
#include <string>
#include <vector>

#include "lines/state.h"
#include "store/bundling.h"
#include "store/records.h"

namespace lines {

// Bars per bundle of a straight rebar line whose tag length is one of the stock lengths of the
// file (a plain file name in the bundling folder; a blank, missing or unusable name takes
// "default"); 0 otherwise. lines::bundlequantityforline (lines/totals.h) asks it.
std::int32_t bundlequantityfromfile(const std::string& filename, const store::barline& line);

// Pounds of the rebar lines from stock bundles and of the others; with markup each line
// weighs lineweightwithmarkup, else lineweight.
void stockrebarweights(const std::string& filename, const std::vector<store::barline>& lines,
                       double& stockweight, double& nonstockweight, flag markup);

// "  Stock Rebar lbs = n  Non-Stock Rebar lbs = n  Total Rebar lbs = n" (kilograms with
// hard-metric sizes and metric lengths); "" while the summary setting (line 207) is off.
std::string stockrebarsummarytext(const std::string& filename,
                                  const std::vector<store::barline>& lines, flag markup);

// Bars per bundle of a size (2..18) and length in a bundle table; 0 unless mode is 1 and the
// length is above 0; at most 32000.
std::int16_t bundlequantityfortable(std::int16_t mode, std::int16_t size, std::int32_t length,
                                    const store::bundletable& table);

// Fills bending::stockrebarsummarytexthook.
void installweighthooks();

}  // namespace lines

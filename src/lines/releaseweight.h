#pragma once
// The total weight of a list of bar lines: quietly as the short text of the detailing
// screen's running total, or on request ("Total Wt") for a range of lines with the averages,
// and the breakdowns by F value (REL number) and by runs of lines up to a weight, written to
// the temporary report file and shown in the text viewer (lineshooks.showtextfile).
#include <string>
#include <vector>

#include "lines/state.h"
#include "lines/totals.h"
#include "store/records.h"

namespace lines {

// "12,345 lbs = 6.2 tons" and "5,599 kg = 5.6 metric tons" of a weight in pounds.
std::string poundweighttext(double pounds);
std::string kilogramweighttext(double pounds);
// The primary part (kilograms in metric length mode), two line feeds, "( " the other " )".
std::string combinedweighttext(double pounds);

// The running total of the lines: "  0 lbs " style, or the stripped text when that is longer
// than 7 characters ("12,345 lbs").
std::string releaseweighttext(std::vector<store::barline>& lines);

// Quiet (true): result gets releaseweighttext and nothing is asked. Otherwise asks for the
// range ("Total Weight"), shows "Total Release Weight" and writes and shows the breakdowns
// headed by title. A breakdown file that cannot be written is told to the user.
void releaseweightreport(flag quiet, std::vector<store::barline>& lines, std::string& result,
                         const std::string& title);

// Weight of coating column c over the linear feet of its rebar materials; 0 without feet.
double averagelbsperfoot(const weighttotals& totals, std::int32_t coating);
// Bar size numbers of the rebar materials weighted by their weights; 0 for no weight.
double averagesizeofrebar(const weighttotals& totals, std::int32_t coating);

}  // namespace lines

#pragma once
// The body steps of the bar list printout: the page heading, the straight bar and mesh
// schedules with their material rows, the size total and release note rows, the totals page,
// the unit price listing (prompts, price table, rows and totals), the scrap markup of the
// weight totals and the received-by text.
#include <cstdint>
#include <string>
#include <vector>

#include "lines/totals.h"
#include "printing/barlist/barlist.h"

namespace printing {

// --- page heading ---
void printpageheading();      // the choice of layout
void printstandardheading();  // styles 1, 2 and 4 and the unit price listing
void printreleasecolourlines();
void printtagidandlongestbar();
// The labor code legend of the print lines (lines::laborcodestext over all of them), worked out
// at the first heading of the printout; the print lines' codes do not change once it is laid out.
const std::string& barlistlaborcodes();
// The company heading lines 1..5 of the current job's company, as getcompanylines gives them
// (line 5 cut at its "!"), read once per printout and company.
const std::array<std::string, 6>& barlistcompanyheading();
// "Friday, Mar 15 2024" whatever the machine's locale.
std::string headingdatetext(int year, int month, int day);
// The logo file of setup line 194 for the current company, or "" when none is named.
std::string headinglogofile();

// --- schedules and rows ---
void printstraightschedule();
void printmeshschedule();
void printmaterialrow(std::int32_t i);
void printplaincells(double row);
bool printsizetotalmaybe(std::int32_t i);
void printsizetotalrow();
void printreleasenoterows();

// --- totals page ---
// Fills bls.totals from the print lines with the scrap markup (coating rows when asked).
void gatherbarlisttotals();
void printtotalspage();

// --- scrap and received-by ---
void applyscraptototals(lines::weighttotals& totals);
std::string printreceivedby(std::int32_t& count);

// --- unit price listing ---
bool unitpriceprompts();
bool unitpricecompletejob(std::vector<store::barline>& lines);
void loadunitpricetable();
void printunitpricerow(std::int32_t i);
void printunitpricetotals();
// A special pricing file name that stays inside the pricing folder: no separator, drive,
// "..", wildcard or control character.
bool isbarepricingfilename(const std::string& name);

}  // namespace printing

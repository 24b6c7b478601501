#pragma once
// The weight and totals reports, written as fixed-width text to the temporary report file
// (settings::gs.tempfilepath, TEMP.TXT in the system misc folder) for the caller to show in
// the text viewer or print: the totals chart, the weight-by-size table, estimate versus
// production, the releases totals chart with stock lengths, and the estimating totals page;
// with the add/deduct totals and the merging of totals tables they use.
//
// Each writer replaces the file and returns the result of writing it. A title too long for
// the page is cut to the widest one that fits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lines/state.h"
#include "lines/totals.h"
#include "platform/files.h"
#include "store/records.h"

namespace lines {

// "Printed 03/14/24 02:05 PM": today's date and the time on a 12-hour clock.
std::string printedstamp();

// The totals chart: TOTAL, STRAIGHT, LIGHT BENT and HEAVY BENT blocks of quantity (or linear
// feet of rebar) and weight by material. tons: weights are tons already. linelimit: a page
// break once a page has more lines (0 none). lookup: row labels by material index, else by
// the material's short name.
platform::fileresult writetotalschart(const weighttotals& totals, flag tons, const std::string& title1,
                                      const std::string& title2, const std::string& title3,
                                      std::int32_t linelimit, flag lookup, flag linearfeet);

// The chart of the lines (labor codes counted), or the estimating totals page in estimating
// mode.
platform::fileresult showlinestotals(std::vector<store::barline>& lines, flag linearfeet);

// The detailing screen's chart command: asks "Show Quantity rather than Linear Feet (rebar)"
// with imperial lengths, writes the chart of the lines and shows it in the text viewer; a
// file that cannot be written is told to the user.
void totalschartcommand(std::vector<store::barline>& lines);

// The weight-by-size table of a pounds table (rows 1..20, classes 1..4); pounds, else
// kilograms; hardmetric relabels the rows with hard-metric bar sizes.
platform::fileresult writeweightbysizetable(const store::poundstable& table, const std::string& title,
                                            flag pounds, flag hardmetric);
// The same in pounds, or in kilograms for the customer variants 101 and 102.
platform::fileresult writejobweightbysize(const store::poundstable& table, const std::string& title,
                                          flag hardmetric);

// Estimate versus production. choice "S" shipped only, "U" unshipped only, else all. Stock
// bars are counted as straight in both tables first (the tables change). saccodes: labels by
// index (element 0 unused) in SAC-code mode.
platform::fileresult writeproductionvsestimate(const std::string& choice, weighttotals& estimate,
                                               weighttotals& production, flag tons,
                                               const std::string& title1, const std::string& title2,
                                               const std::string& title3, std::int32_t linelimit,
                                               flag lookup, flag sacmode,
                                               const std::vector<std::string>& saccodes);

// Weight and pieces per stock length: slot 1..5, material row 1..rows, measure 1 weight or
// 2 pieces (slot 5 measure 1: the number of bar lines of the material).
struct stocklengthtotals {
  std::int32_t rows = 0;
  std::vector<double> cells;
  void create(std::int32_t materialrows);
  double operator()(std::int32_t slot, std::int32_t m, std::int32_t measure) const;
  void add(std::int32_t slot, std::int32_t m, std::int32_t measure, double v);
};

// The totals chart with one block per stock length (texts 1..n, n up to 4) after TOTAL, and
// with linecount the number of bar lines under each row.
platform::fileresult writereleasestotalschart(const std::vector<std::string>& stocklengths,
                                              std::int16_t n, const stocklengthtotals& stock,
                                              const weighttotals& totals, flag tons,
                                              const std::string& title1, const std::string& title2,
                                              const std::string& title3, std::int32_t linelimit,
                                              flag lookup, flag linecount);

// The estimating totals page: a section per structure and per alternate within it, then the
// grand totals (add alternates left out). The caller's lines keep their order.
platform::fileresult writeestimatingtotalspage(const std::vector<store::barline>& lines);

// Group counts: [1] plain groups, [2] add alternates, [3] deduct alternates.
using groupcounts = std::array<std::int16_t, 4>;
// Totals the lines by estimate group into base (plain and deduct groups), add and deduct.
void totalswithadddeduct(const std::vector<store::barline>& lines, weighttotals& base,
                         weighttotals& add, weighttotals& deduct, groupcounts& counts);
// Adds (or subtracts) every cell of source from measure 1 on into destination. An empty
// destination takes the source's bounds; a smaller one throws std::invalid_argument.
void mergetotals(const weighttotals& source, weighttotals& destination, flag addition);
void addtotals(const weighttotals& source, weighttotals& destination);

}  // namespace lines

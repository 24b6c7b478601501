#pragma once
// A bar line's size as the row or column of the tables kept per bar size (stock and lap, the
// weight-by-size totals), stock and lap lengths in the job's unit, the mark-begins-with-size
// rule, hard-metric weights scaled to the equivalent imperial bar, bend-class codes, and the
// site's extra settings file parmsQV.txt with its table of up to 12 bar sizes.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace core {

// Row 1..21 of the stock-and-lap table for a size number of the current size mode; 0 for none.
std::int16_t stocklaprow(const std::int16_t& size);
// The line's stock and lap lengths converted to the current length unit (a size without a row
// reads row 1).
void stockandlapforline(const store::barline& line, std::int32_t& lap, std::int32_t& stock);
// Column 1..13 of the weight-by-size totals (13: other sizes and alternate size names).
std::int16_t sizetotalscolumn(const std::string& size);
// Heading of a totals column: "2".."11", "14", "18", "Other", "Mesh", "Acc QTY", "Total" or "".
std::string sizetotalsheading(const std::int16_t& column);
// With marks required to begin with the bar size (outside estimating): the number the mark
// starts with equals the line's size number. True whenever either has none.
flag markmatchessize(const store::barline& line);
// The weight scaled to the imperial bar of the same place when the flag is set and the
// material's size is a hard-metric size.
double hardmetricweighttoimperialbar(double weight, std::int16_t materialindex, flag scale);
// "H"/"1" 1, "L"/"2" 2, "M"/"3" 3 (trimmed, any case), anything else 0.
std::int16_t bendclassfromcode(const std::string& code);

// Reads C:\TRILK97\SYSTEM\parmsQV.txt when it exists: sets settings::gs.pinfilevariant (line 31
// column 41 "Y", or one of the site variants 101 and 102) and extrasizetable 1..12 (lines 32 to
// 43, 6 characters from column 41, trimmed, upper case); last becomes the last line read that
// is not blank. Without the file nothing is set.
void readextraparmsfile(std::int16_t& last);
// Index 1..12 of the size in extrasizetable: the element that names it (ignoring case), else
// the last element whose number is above the size's number; 0 when none or the site switch is
// off.
std::int32_t extrasizetableindex(const std::string& size);
// The site switch came from the file itself (not a site variant) and lengths are imperial.
flag imperiallengthsflagtest();

}  // namespace core

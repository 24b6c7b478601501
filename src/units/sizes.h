#pragma once
// Bar sizes and the three size modes. A size text is the leading part of a line's size-grade
// field: an imperial bar number ("5"), a soft-metric name of an imperial bar ("16") or a
// hard-metric size ("15"). The current job sets the size mode and the length mode (the unit
// flags in settings::gs); size numbers are 16-bit; "imperial bar number" is always the imperial
// number of the same bar.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"

namespace core {

// The five unit flags from the current job (store::stg.curjob), then the job's quarter-inch switch.
void setunitmodesfromjob();
// "I", "S" or "H" (any case, blanks around allowed) sets that size mode; anything else leaves it.
void setsizemodefromletter(const std::string& letter);

// "Imperial Sizes - Imperial Lengths" and its two halves ("Imperial Sizes ", " Imperial Lengths").
std::string unitmodescaption();
std::string sizemodecaption();
std::string lengthmodecaption();

// Soft-metric name of an imperial bar number; 0 for a number without one.
std::int16_t softmetricsizeforbar(std::int16_t bar);
// Imperial bar number of a size read in the given mode ("I", "S", "H"). A metric number that is
// not in its table gives the nearest eighth of an inch of that many millimetres (37-46: 14,
// 47-65: 18).
std::int16_t sizenumberformode(double size, const std::string& mode);
std::int16_t sizenumberformode(const std::string& size, const std::string& mode);
// The same in the current size mode.
std::int16_t sizenumbercurrentmode(double size);
std::int16_t sizenumbercurrentmode(const std::string& size);
// One of the eight hard-metric sizes 10, 15, 20, 25, 30, 35, 45, 55.
flag ishardmetricsize(std::int16_t size);
flag ishardmetricsizeflagged(std::int16_t size, flag f);
// Size number of a size text in the current mode's numbering ("#5", "5S", "15M-60", an inch
// fraction); 0 for a text that names no size or a number beyond 32000.
std::int16_t sizenumberfromtext(const std::string& text);

// Alternate size names (core::crg.barsizetable).
void buildfractionsizetable();
flag isfractionsizename(const std::string& text);
flag linesizeisfractionname(const store::barline& line);
std::int16_t fractionsizenumber(const std::string& text);
// With parmsline41 set, lines 1.. named "nS" get the inch-fraction name instead.
void convertsizestofractionnames(std::vector<store::barline>& lines);

// Size texts for grids and printouts.
std::string stripsizeunitsuffix(const std::string& text);
std::string sizetextwithunit(const std::string& text);
std::string sizetextbothunits(const std::string& text, flag bothunits);
std::string sizetextbothunitsprint(const std::string& text);
// A number followed by letters ("16W"): out becomes "#" + imperial bar number + the letters.
flag imperialsizewithsuffix(const std::string& text, std::string& out);
// With the flag, a hard-metric size text with its number replaced by the soft-metric name of
// the same bar ("15M" gives "16M"). Four blanks are appended to the caller's text on the way;
// callers assign the result back.
std::string hardtosoftmetricsizetext(std::string& text, flag f);

}  // namespace core

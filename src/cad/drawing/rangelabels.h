#pragma once
// The label written beside a run of bars drawn by a structure function, the comparison that
// says two generated bar lines carry the same bar, and the range numbers in the structure field
// of generated range lines.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "data/records.h"
#include "platform/state.h"

namespace cad {

using core::flag;

// Set before a run is drawn; the count is cg.pendingrangecount (0 = none).
struct rangelabelstate {
  std::string pendingrangesuffix;  // appended to the next label (" EF")
  std::string pendingrangelabel;   // replaces the next label text ("MK A1")
};
inline rangelabelstate rl;
void resetrangelabels();  // also clears cg.pendingrangecount
inline const int rangelabelsreset = platform::registerstatereset(&resetrangelabels);

// With CAD preference line 84, a run's label with the count, size and coating in front
// ("1x12-#5E MK A1"); the pending count and suffix are used up. Without it the label as given.
std::string rangebentlabeltext(const std::string& label, std::int32_t size, std::int16_t flagvalue,
                               const std::string& coating, std::int32_t times);
// Two lines that differ only in structure field, note and ship quantity, or a hooked bar
// entered with A and G the other way round.
flag barlinessame(const store::barline& a, const store::barline& b);
// The number after "RH" (else "RN") in the structure field; 0 when neither.
std::int32_t rangenumberrhfirst(const store::barline& line);
// The number after "RN" (else "RH").
std::int32_t rangenumberrnfirst(const store::barline& line);
// The number after the first "#" of a structure field that holds "RN" or "RH"; 0 otherwise.
std::int32_t rangehashnumber(const store::barline& line);
// The names the callout writer uses.
inline std::int32_t rhrnnumber(const store::barline& line) { return rangenumberrhfirst(line); }
inline std::int32_t rnrhnumber(const store::barline& line) { return rangenumberrnfirst(line); }
// The master bundle check list's call into the drawing layer: always 0.
double estlistcadstub(const std::string& a, const std::string& b, const std::string& c);

}  // namespace cad

#pragma once
// The one-line summary texts that printouts give about the extreme bars of a bar list: the
// longest bar, the bar with the largest arc height H and the widest bent bar. Each returns the
// finished text, or the empty text when the list has no such bar. Lines are 1-based (element 0
// unused) and only read. The length flags of the settings are switched for single formatting
// calls and always set back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace bending {

// The stock, non-stock and total rebar weights of the lines as the bar list printouts append
// them; the line checks library (a higher one) fills it once at start-up.
inline platform::seam<std::string(const std::string& text, const std::vector<store::barline>& lines, std::int16_t f)>
    stockrebarsummarytexthook{"bending::stockrebarsummarytexthook"};
inline void resetstockrebarsummarytexthook() { stockrebarsummarytexthook = nullptr; }
inline const int stockrebarsummarytexthookreset = platform::registerstatereset(&resetstockrebarsummarytexthook);

// "Long bar is:  size ..." with choices: the length as feet-inches (feetinches set) or
// millimetres, the size as an imperial bar number (barnumber set) or in millimetres; then the
// weight summary. Throws std::invalid_argument when the size must be read as a whole number
// and its text is none.
std::string longestbartext(const std::vector<store::barline>& lines, std::int16_t feetinches,
                           std::int16_t barnumber, const std::string& summarytext,
                           std::int16_t summaryflag);
// "Longest bar is:  size ...": the size as stored and the length in the current unit (with the
// feet-inch text after a metric length); then the weight summary.
std::string longestbartext2(const std::vector<store::barline>& lines, std::string& summarytext,
                            std::int16_t summaryflag);
// "Largest h (arc):  size ..." for the line with the largest H, then "Widest Bent Bar:  Mark=..."
// for the bent bar of the greatest width (bentbarenvelope).
std::string widestbarreport(const std::vector<store::barline>& lines, std::int16_t barnumber);

}  // namespace bending

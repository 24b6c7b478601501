#pragma once
// Arc bars too high to ship or too long to bend in one piece, one bar line at a time: a long
// type "9" arc of a large radius may ship as a straight bar and be curved on site, and an arc
// of type "9", "37" or "9A" or a round hoop "T3" higher than the width limit (archeightlimit)
// is split into equal type "9" pieces joined by laps. A hoop longer than the stock length can
// instead become the bars of the ring calculation function "DNUT".
//
// Lengths are in the stored unit throughout (quarter-inches, or millimetres with metric
// lengths), lap and radius included, because the solver that recomputes each piece reads the
// stored unit: pieces built in quarter-inches would be solved as millimetres. Only the heights
// are turned into quarter-inches to be compared with the limit.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace bending {

// Services of the calculation functions, which sit above this library and fill them once at
// start-up.
struct arcsplithookset {
  // Runs the calculation function of the line (its function code and inputs) and fills lines
  // (1-based, element 0 unused) with the bars it generates.
  platform::seam<void(const store::barline& functionline, std::vector<store::barline>& lines, double& totalweight)>
      generatefunctionbars{"bending::arcsplithooks.generatefunctionbars"};
  // Copies the header fields of the function line (F field, REL number, labour and coating
  // codes, multipliers, size and grade, sign and factor) into lines[index].
  platform::seam<void(std::vector<store::barline>& lines, std::size_t index, const store::barline& functionline,
                      std::int32_t quantity, std::int16_t f)>
      copyfunctionheader{"bending::arcsplithooks.copyfunctionheader"};
};

// The program-wide instance.
inline arcsplithookset arcsplithooks;
// Back to unfilled (tests).
inline void resetarcsplithooks() { arcsplithooks = arcsplithookset{}; }
inline const int arcsplithooksreset = platform::registerstatereset(&resetarcsplithooks);

// A type "9" bar whose radius and tag length reach the minimums of its bar size may become a
// straight bar of the same tag length (cut length 0, no type, no dimensions). With asking set
// the user is asked first ("Type 9 Bar Can Ship Straight"); prefix begins the question.
void type9shipstraight(store::barline& line, std::int16_t& asking, const std::string& prefix);

// Splits an arc higher than the width limit into lapped type "9" pieces: the line becomes one
// piece and its quantity is multiplied by the number of pieces. With asking set the user is
// asked first. The lap is rememberedlap unless that is -1; then it is asked for and remembered.
// With ringfunction set a "T3" hoop longer than the stock length may instead become the lines
// of the ring function: they are left in generatedlines (1-based) with generated set, and the
// hoop line is not changed; the caller puts them in its place. Every No, empty answer or
// impossible split leaves the line as it was.
void arcsplit(store::barline& line, std::int16_t& asking, std::int32_t& rememberedlap,
              const std::string& prefix, std::int16_t ringfunction, std::int16_t& generated,
              std::vector<store::barline>& generatedlines);

// The most pieces a split may have; past that the line is left as it was.
constexpr std::int32_t arcsplitmaxpieces = 32767;

}  // namespace bending

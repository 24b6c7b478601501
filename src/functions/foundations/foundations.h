#pragma once
// The foundation and stiffener functions: drilled piers (DRPR), continuous footings (FCON),
// stiffener cages of tilt-up panels (STIF) and spread footing pads (FPAD), with the layout steps
// the drawing side shares: where the ties of a pier or stiffener stand, the tie types of a
// stiffener, and the whole set of lines of a footing pad.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

void registerpierhandler();     // DRPR
void registerfootinghandler();  // FCON
void registerstiffenerhandler();  // STIF
void registerpadhandler();      // FPAD

// The transverse steel of a drilled pier: the ties (or spiral turns) per zone, zones[2] bottom,
// [4] middle, [6] top, [7] cap ([5] cleared when the top merges into the middle), and the
// elevations (1-based, element 0 unused, count of them in count) in the order cap, bottom, top,
// middle. drawswitch 0 with a spiral ("T99") writes no cap elevations. Nothing is computed when
// no zone has a pitch.
void drilledpiergenerate(const store::barline& functionline, std::int32_t& count, std::array<std::int32_t, 8>& zones,
                         std::vector<double>& elevations, std::int16_t drawswitch);
inline void drilledpierzonecounts(const store::barline& functionline, std::int32_t& count,
                                  std::array<std::int32_t, 8>& zones, std::vector<double>& elevations,
                                  std::int16_t drawswitch) {
  drilledpiergenerate(functionline, count, zones, elevations, drawswitch);
}

// The tag length of a spiral line ("T99") as the drilled pier line winds it: the pier's lines
// worked out again, and the spiral among them with the line's height, diameter, pitch and turns.
// A spiral over zones of different pitches has no one pitch C, so its bend line alone cannot
// give this length. False when the pier winds no such spiral (the line was changed since, or
// the pier line is no DRPR).
bool drilledpierspiraltaglength(const store::barline& pierline, const store::barline& spiral, std::int32_t& taglength);

// The ties of one stiffener of a STIF line: the zone inputs normalised and written back into
// the line (a top zone moves down only when it is the one zone given; the STIF handler hands
// each stiffener the zones as typed), zones[1] bottom, [2] middle, [3] top (each written only when it has ties), and
// the tie heights (1-based, count of them in count) in the order bottom, top, middle, none
// above the stiffener height less 2 inches.
void stiffenergenerate(store::barline& functionline, std::int32_t& count, std::array<std::int32_t, 8>& zones,
                       std::vector<double>& heights, std::int32_t height);
// "T" and input 31 (1, 2, 4, 6, 7, 8 or 10), or "S" and input 32 (1 to 9); else empty.
std::string stiffenertiename(const store::barline& functionline);
// The tie-cap type of input 33: 1 "T5", 2 "T9", 3 "2", 4 "1", 5 "T17"; else empty.
std::string stiffenercaptiename(const store::barline& functionline);
inline std::string footingtiename(const store::barline& functionline) { return stiffenercaptiename(functionline); }

// The lines of a spread footing pad appended after count (heading comment line, the mats each
// way, the standees). The line's default clearances and quantity may change.
void footingpadgenerate(store::barline& functionline, std::vector<store::barline>& lines, std::int32_t& count);

}  // namespace functions

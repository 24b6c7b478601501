#pragma once
// Bend sketches on printouts: the sketch field array of a bar line and the sketch drawn from
// it on the print-preview surface.
//
// The field array is the one the bar drawing path reads (bending/paths/barpath.h): 1-based,
// 30 fields; 3 the size text, 14 the bend type with a blank on each side ("STR" for a straight
// bar or a line not of a rebar size), 15 to 26 the twelve dimension texts in the order A B C D
// E F G H K O J R (bending::dimletterindexab). A dimension text is fixed-column: imperial a
// blank, the feet right-aligned in 3, the inches in 2 and the quarter digit ("   5062" is
// 5'-6 1/2"); metric a blank and the millimetres right-aligned in 6; a blank text for 0. A held
// dimension's text ends in "FB", a critical one's in "CR". Field 27 says the unit of the texts,
// "I" or "M".
//
// The sketch: the bar's path (bending::barpathstring) fitted into a box of 2 x 1 inches times the
// scale with its top left at x, y; each dimension's text (sketchdimensiontext) beside the
// middle of its leg, or at the label place of the shapes file when the type has one; with
// overlaid set, the texts are centred on their legs. Everything stays inside the box. A type
// the path builder does not draw gets its bend type written in the box instead.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace printing {

using sketchfields = std::vector<std::string>;  // 1-based, 31 entries
constexpr std::size_t sketchfieldcount = 31;
using sketchtexts14 = std::array<std::string, 15>;  // 1 to 14, element 0 unused

// Fills the field array of the line from its dimension array (1 to 12 in sketch order, as
// bending::linedimsarray gives it). storedimperial is the unit of the line's lengths,
// printimperial the unit the sketch shows; a length is converted when they differ. With
// parmsline328 a straight bar's tag length stands in dimension place 1. The label arrays get,
// in places 1 to 12, each dimension's printed text and its letter (both empty for a dimension of
// 0), 13 the bend type and 14 the size text.
void barlinetosketchfields(core::flag storedimperial, core::flag printimperial,
                           const store::barline& line, const std::array<std::int32_t, 13>& dims,
                           sketchfields& fields, sketchtexts14& labels, sketchtexts14& letters);

// The box a sketch at that scale takes, twips.
constexpr double sketchboxwidth = 2880, sketchboxheight = 1440;

// Draws the sketch of the fields at x, y (twips, the box's top left) at the scale (0.22 and
// 0.25 in list lines, 0.5 on the iron list, 0.8 overlaid on the bending details). The caption,
// when not empty, stands centred at the bottom of the box. The surface's font, text colour,
// pen width and current position are as they were afterwards. The fields are not changed.
void printbendsketches(const sketchfields& fields, double x, double y, double scale,
                       bool overlaid, const std::string& caption = "");

}  // namespace printing

#pragma once
// The error and adjustment check of one bar line: size, footing-pad clearances, straight bar
// lengths, dimension letters and counts, the shape rules of particular bend types, right
// triangles, hooks, a missing bend dimension, the J hook, the tag and cut lengths, quantity,
// galloping cranks, the tag length limit and spirals, in that order. As a rule the first
// problem ends the check; warnings are OK boxes titled "Line N WARNING!" after the error sound.
// Two steps may change the line: the J hook box lengthens the A and G hooks, the C legs box of
// a galloping bar computes its O dimension.
//
// Callers: leaving an edited line (show, no recheck; redisplay the row when adjusted), the
// whole-list scan (show and recheck), the estimating list printout (recheck). The answers that
// silence checks for the rest of the run live in lines::lg (lines/state.h) and settings::gs
// (parmsline606, parmsline617, parmsline311).
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace lines {

// linenumber is the number shown in the titles (the caller's array index). With showmessages
// false no box is shown except the missing-bend-dimension box and the J hook input box.
// problemfound is cleared first and set when the line has a problem; rechecklengths makes the
// tag and cut length test run for every standard bent line, not only for typed lengths;
// spare has no effect. adjusted is set when the line was changed and never cleared (pass
// false).
void checkbarline(store::barline& line, std::int16_t linenumber, bool showmessages,
                  core::flag& problemfound, bool rechecklengths, bool spare, core::flag& adjusted);

// The check's finding about a line's size: "Warning: Size is empty!", the size the materials
// file does not know, or "" for a known size.
std::string sizefinding(const store::barline& line);

// The warning of a tag length over the limit: setup line 183's feet when above 0, else 40 feet
// with setup line 156, else 60 feet ("Warning: Tag length is over 60 feet!").
std::string taglengthwarningtext();
// In a metric job the limit the bar is over (in quarter-inches) and its tag length, both in
// millimetres ("Limit: 18288 mm. This bar: 20000 mm."), which the boxes show under the
// warning; "" in an imperial job.
std::string taglengthlimitinjobunits(std::int32_t taglen, double limitquarters, bool imperial);

}  // namespace lines

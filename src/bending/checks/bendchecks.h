#pragma once
// The missing-dimension check of a bent bar line: each bend type requires an ordered list of
// dimension letters (from its shapes-file record, else from a built-in table), and a line is
// reported when one of them lies empty between two filled ones, or when only the last one is
// filled. The check runs on the solved dimensions, so a dimension the solver derives from the
// others never counts as missing. It shows nothing; callers word the message.
#include <cstdint>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace bending {

// True when the line lacks a required bend dimension. False when the check is switched off
// (setup line 79 "N"), for a straight line, and for a type without a required-letter list.
// The line is not changed: the solving is done on a copy.
core::flag checkbenddimensions(const store::barline& line);

// The required-letter list of a bend type code (trimmed, case kept): letter indexes 1..12 in
// list order (an index 0 stands for a character of a shapes-file letters field that is no
// dimension letter). Empty when the type has no list. singleletter is set when the list comes
// from the shapes file and holds exactly one dimension letter.
std::vector<std::int16_t> requiredletterlist(const std::string& typecode, bool& singleletter);

}  // namespace bending

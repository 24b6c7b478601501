#pragma once
// The function-code table and the tests every walk over a bar list asks of a line: function
// line, comment line, mesh line, carries weight, counts in the totals, has recut data; and the
// two resets (a copied line's drawing links, a list's function and comment lines).
//
// A test that looks at a line's function code writes the code's canonical spelling back into
// the line: an abbreviation is spelled out, an unknown code erased.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// Fills slots 1..34 of fg.functioncodes (slot 28 only with cadproductmode); earlier contents
// are dropped. Called once at start-up, after cadproductmode is set.
void loadfunctioncodetable();

// Normalises text in place (trimmed, upper case, then the canonical code; an unknown code is
// erased, a blank one stays blank) and writes its index 0..34 into index.
void lookupfunctioncode(std::string& text, std::int16_t& index);
// The prefix and abbreviation rule alone: 0 when nothing matches.
std::int16_t functioncodefromabbreviation(const std::string& text);
// lookupfunctioncode as a function (the text is normalised the same way).
std::int16_t functioncodeindex(std::string& text);
// The line's code is looked up and written back; true for index 2 and up (the comment code too).
bool linehasfunctioncode(store::barline& line);

bool iscolmcode(const std::string& text);
bool isdrprcode(const std::string& text);
// Code "C", or text in commentexpanded; never for PANL, DRPR, COLM, FCON and STIF, which keep
// text parameters there. The code is not rewritten.
bool iscommentline(const store::barline& line);
// Code field exactly "MESH", or a mesh material. The code is not rewritten.
bool ismeshline(const store::barline& line);
// A function line the engine expands: no comment line, and a function code.
bool iscalcfunctionline(store::barline& line);
// No function code, pieces not 0, a size, and a tag or cut length unless it is no rebar size.
bool linehasweight(store::barline& line);
// Carries weight, or is a function line in estimating mode.
bool linecountsintotals(store::barline& line);
// No function code and a ship quantity, recut shop length or recut code.
bool linehasrecutdata(store::barline& line);

// Unlinks a copied line from the drawing; with clearfab also its F field and REL number.
void clearlinecalloutfields(store::barline& line, flag clearfab);
// Every function or comment line from index 1 on becomes an empty record.
void blankfunctionandcommentlines(std::vector<store::barline>& lines);

}  // namespace functions

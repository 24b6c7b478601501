#pragma once
// Fresh marks for merged lines: a new line whose mark the list (or another new line) already
// uses for a different bar gets the next number at the end of its mark. One highest number
// serves the whole operation.
#include <string>
#include <vector>

#include "store/records.h"

namespace lines {

// Changes marks of newlines (1-based) in place. A mark that cannot be made unique within its
// 8 characters (the next number would be cut back to a mark already tried) is left as it is
// and named in unresolved ("B1234567 on new line 3", one per line); the result is then false.
bool renumberclashingmarks(const std::vector<store::barline>& existing, std::vector<store::barline>& newlines,
                           std::vector<std::string>* unresolved = nullptr);

}  // namespace lines

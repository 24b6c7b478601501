#pragma once
// Which lines of a detailing list run print, and in which form: the multipliers normalised, the
// lines a style leaves out dropped, blank lines turned into empty comment lines, quantities and
// notes adapted per style, then the regrouping (picture pairs of the 8.5 x 14 list, the iron
// list's sorted bars with the other lines after them, the bending details sorted).
#include <string>

namespace printing {

// Builds dlloc.printlines from dlloc.worklines (which it changes in place).
void dlselectlines();

// The comment text that marks a picture pair of the 8.5 x 14 list.
inline const std::string dlpicturepairmark = "@@ABCWXYZ@@";

}  // namespace printing

#pragma once
// The prompt tables of the structure-element codes: for every question a label and the kind
// of its answer (inputs::lengthtype .. inputs::texttype). The function grid sets the arrays up
// (kinds 0, labels "-", the last label empty, element 0 unused) and a table routine fills what
// its code asks. FCON, FPAD, COLM and DRPR keep short labels and end by padding every label to
// 19 characters followed by ": "; PANL, BEAM and STIF hold their 21-character labels as they
// are. The draw choice question carries its prompt only in the drawing product.
#include <cstdint>
#include <string>
#include <vector>

namespace functions {

using promptkinds = std::vector<std::int16_t>;
using promptlabels = std::vector<std::string>;

void footingprompts(promptkinds& kinds, promptlabels& labels);        // FCON, 75
void spreadfootingprompts(promptkinds& kinds, promptlabels& labels);  // FPAD, 50
void columnprompts(promptkinds& kinds, promptlabels& labels);         // COLM, 75
void drilledpierprompts(promptkinds& kinds, promptlabels& labels);    // DRPR, 75
void gradebeamprompts(promptkinds& kinds, promptlabels& labels);      // BEAM, 75
void stiffenerprompts(promptkinds& kinds, promptlabels& labels);      // STIF, 50
// PANL, 75: questions 63 to 70 through panelprompts2.
void panelprompts(promptkinds& kinds, promptlabels& labels, bool zones);
// Questions 63 to 70 of a panel: zones #1 to #4, or openings #5 and #6.
void panelprompts2(promptlabels& labels, bool zones);

// The number of questions of a structure-element code index (75 or 50), 0 for another code.
std::int16_t structurequestioncount(std::int16_t codeindex);
// The grid's set-up and the table of the code, labels and kinds 1..count; false (arrays
// untouched) for a code that is not a structure element. A panel gets its opening prompts.
bool structureprompttable(std::int16_t codeindex, promptkinds& kinds, promptlabels& labels);

}  // namespace functions

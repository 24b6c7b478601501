#pragma once
// The detailing screen's help: the guidelines of a function code (its section of the manual
// text file in the large text viewer), the panel zones notice and the "Entry Tips" button.
#include <string>
#include <vector>

namespace detailing {

// The manual: plain text lines on the program drive.
std::string manualfilepath();
// The manual's section of a function code (compared exactly after trimming): from the heading
// line that holds "TRILK 97 >>" and the section's start text up to the line before the first
// later line that holds its end text; trailing blanks and NULs of each line and the empty
// lines at the end dropped; at most 500 lines. Empty for a code without a section; a missing
// manual also plays the error sound.
std::vector<std::string> functioncodesection(const std::string& code);
// Trims the code in place and shows its section under a title in the large text viewer.
void functioncodeguidelines(std::string& code);
// The panel zones help in an information box; the text is also left in text.
void noticepanelzones(std::string& text);
// The "Entry Tips" button: the tips viewer, then the keyboard back in the grid.
void cmdEntrytips_Click();

}  // namespace detailing

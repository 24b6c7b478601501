#pragma once
// The macro formulas files: DEFAULT and one file per job number in the data drive's
// \TRILK97\DATA\MACROS\ folder, loaded into store::stg.macrolines (lines 1..900, each exactly
// 100 characters: usage note in columns 1..40, formula in 41..80, ID in 81..83).
#include <cstdint>
#include <string>

namespace store {

std::string macrofolder();  // with its trailing backslash
// Makes the job's file (DEFAULT for a blank name or a job without one) the current one: reads
// it, writes it straight back in the 100-character form and sets stg.macrofilename.
void loadmacrofile(const std::string& name);
// Lines 1..countmacrolines to the macro folder + the file-name part of the name (upper case).
// False when the file could not be written (the old file stays).
bool writemacrofile(const std::string& name);
// The last line of 1..899 with a formula (at least 1); 900 when none of them has one.
std::int32_t countmacrolines();
// The first line whose ID equals the text, trimmed and ignoring case; 0 when none.
std::int32_t findmacroline(const std::string& id);

}  // namespace store

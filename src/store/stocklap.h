#pragma once
// Stock and lap lengths per bar size: the active table (store::stg.stocklaptable) and the three
// alternative sets of the stock-and-lap screen (store::stg.stocklapsets). Files hold one length
// a line, row by row, stock then lap: rows 1 to 13 written and read as feet-inches (stored as
// quarter-inches), rows 14 to 21 as millimetres, whatever the current job's length mode.
//
//   Stocklap.TXT   system folder, the activated set (42 lines)
//   Stocklap.cN    system folder, the set of company N
//   <job number>   data drive \TRILK97\DATA\STOCKLAP\, a job's own set
//   Stockla3.TXT   system folder, the three sets (126 lines)
#include <cstdint>
#include <string>

namespace store {

constexpr int stocklaprows = 21;

// Path of a job's stock-and-lap file: the stock-and-lap folder (made when missing), a
// backslash and the file-name part of the trimmed name (after its last ":", "\" or "/");
// empty for a blank name.
std::string stocklapfilepath(const std::string& name);

// The job's file, else the company's file (company not 0), else Stocklap.TXT; all 0 when none.
void loadstocklaptable(std::int16_t company, const std::string& jobnumber);
// "Stocklap.TXT"; a drive without one gets the standard set written first (not in view-only).
void loaddefaultstocklaptable();
// The three sets from Stockla3.TXT; without that file each set becomes the default table.
void readstocklapsets();
// The active table to the path (Stocklap.TXT in the system folder for a blank path). False when
// the file could not be written (the old file stays).
bool writestocklapfile(const std::string& path);
bool writestocklapsets();

}  // namespace store

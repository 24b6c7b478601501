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
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

constexpr int stocklaprows = 21;

// One set (rows 1 to 21, columns 1 stock and 2 lap; index 0 unused) and the three sets of
// Stockla3.TXT (sets 1 to 3).
using stocklapset = std::array<std::array<std::int32_t, 3>, 22>;
using stocklapsetlist = std::array<stocklapset, 4>;

// The bar size of a row as the screens show it ("#5", "15 mm"); empty outside 1 to 21.
std::string stocklaprowlabel(int row);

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
// The active table to the path only while nothing stands there: a file another workstation
// made meanwhile is never written over.
enum class freshwrite { written, exists, failed };
freshwrite writestocklapfilefresh(const std::string& path);

// The stock-and-lap screen's save of the three sets: Stockla3.TXT read again as it stands now,
// the rows (a set's bar size) this screen changed in stg.stocklapsets against base (the sets
// as the screen read them) laid over it, a row the other workstation changed too kept as
// theirs and named in notwritten ("Set 2, #5"), and the result written and made
// stg.stocklapsets. False when the file could not be read again or written (nothing written
// over it then, and stg.stocklapsets keeps this screen's edits); why says which.
bool savestocklapsetedits(const stocklapsetlist& base, std::vector<std::string>& notwritten, std::string& why);

}  // namespace store

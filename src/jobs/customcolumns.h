#pragma once
// Custom column layouts of the jobs and releases grids (misc\rmjob.dat, rmejob.dat,
// rmrel.dat). A layout is a table of seven settings for every data column of its grid:
//   1 the column title        2 the standard position   3 the standard maximum characters
//   4 the standard ON or OFF  5 the new position        6 the new maximum characters
//   7 the new ON or OFF
// The program only reads these files; they are prepared by hand or by another tool.
#include <array>
#include <string>
#include <vector>

namespace jobs {

// Rows 1 to rows(), settings 1 to 7, every cell a text (empty when not read).
class customcolumntable {
 public:
  explicit customcolumntable(int rows = 0) : cells_(rows > 0 ? static_cast<std::size_t>(rows) : 0) {}
  int rows() const { return static_cast<int>(cells_.size()); }
  // 1-based; a row or setting outside the table throws std::out_of_range.
  std::string& at(int row, int setting);
  const std::string& at(int row, int setting) const;

 private:
  std::vector<std::array<std::string, 7>> cells_;
};

// True when the table may be used as a layout: for every row, setting 5 is a number from 1
// to rows(), setting 6 a number from 1 to setting 3 (row 20 up to 35 regardless), setting 7
// "ON" or "OFF" (case and surrounding blanks ignored), and every position 1 to rows() is
// setting 5 of exactly one row. Numbers are read by their leading number (0 when none).
// With showmessages each failure is shown in an OK/Cancel box; Cancel ends the check (the
// table is then rejected). Without it nothing is shown.
bool checkcolumnsettings(const customcolumntable& table, bool showmessages = false);

// Reads a layout file: title becomes its first line (empty when the file is missing or
// empty), then one line per setting, row by row (settings 1 to 7 of row 1, then row 2, ...),
// until the table is full or the file ends. Cells the file does not reach keep their value,
// except that a file ending while row 39 is being read gives row 39 the estimate-compare
// column "EstCompar", "39", "8", "ON", "39", "8", "ON" (files from the 38-column jobs grid).
// A file that cannot be read counts as missing.
void readcustomcolumnfile(const std::string& winpath, customcolumntable& table, std::string& title);

}  // namespace jobs

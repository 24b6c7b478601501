#pragma once
// The 39 columns of the jobs grid: their titles, widths, typing limits and locks, the layout
// that places them (the standard order, or a site's custom layout file), the columns each
// layout hides, the field prompts, and the display text and storing rule of each column.
//
// Columns are known by their standard number 1 to 39 (0 is the line number). A custom layout
// moves, narrows or hides a column; it never changes how the column's field is shown or stored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "jobs/customcolumns.h"
#include "store/records.h"

namespace jobs {

constexpr int colcount = 39;  // data columns of the jobs grid

enum class colalign { none, left, right };

// One standard column as the standard layout shows it.
struct jobcolumn {
  std::string title;
  int width = 0;    // characters
  int maxchars = 0;  // 0: no typing limit set
  colalign align = colalign::none;
  bool locked = false;
};

// The standard column (1..39) with its titles as the settings choose them now.
jobcolumn standardjobcolumn(int code);

// Where the columns stand: ntocolno maps a grid column (0..39) to its standard column;
// rmOTNcolno the other way.
struct jobcolumnlayout {
  bool iscustomcols = false;
  customcolumntable customcoltable{colcount};  // settings 1..7 of each standard column (custom layout only)
  std::array<int, colcount + 1> ntocolno{};

  jobcolumnlayout() { rmNTOcolnoset(); }
  // Rebuilds ntocolno from the layout in force.
  void rmNTOcolnoset();
  // The grid column that shows the standard column.
  int rmOTNcolno(int code) const;
  // The custom typing limit of a standard column (0 when the standard one holds: no custom
  // layout, or column 20 whose width the layout never changes).
  int custommaxchars(int code) const;
  // Grid columns (1..39) the layout hides: under a custom layout those set "OFF"; otherwise
  // Bid Date and the estimating notes outside estimating mode, the site columns in it.
  std::vector<int> hiddencolumns(bool isjobslayout) const;
};

// The layout for the current mode: the custom file (rmejob.dat in estimating mode, else
// rmjob.dat, in the misc folder) when preference line 296 is on, the file's title is "Custom"
// and the table passes the check; otherwise the standard one, silently.
jobcolumnlayout loadjobcolumnlayout();

// The field prompts by standard column (0..50; unlisted ones empty).
std::vector<std::string> jobfieldprompts();

// The recut-rule pick list of column 20: "NONE", a Tab, then each non-blank rule and a Tab.
std::string recutcombolist();

// The display text of a standard column for a job (code 0 and line numbers are the caller's).
std::string zjobfieldtext(const store::jobrecord& job, int code);
// Stores typed text into the field of a standard column (no checks, no follow-ups).
void zsetjobfield(store::jobrecord& job, int code, const std::string& text);

}  // namespace jobs

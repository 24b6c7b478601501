/*
 * Fills the bundling tables and the custom column layout from text files that hold one value per
 * line. loadbundlingtables zeroes both tables, has readbundlingfile spread the lines over a raw
 * grid, then sorts each cell into a table by its row's size and its column. A raw grid left empty
 * is the sign that there was no file, and the tables then stay at zero. readcustomcolumnfile
 * stands apart and writes straight into the caller's table.
 */
#include "store/bundling.h"

#include "core/basic.h"
#include "core/files.h"
#include "units/lengths.h"
#include "settings/filesteps.h"
#include "data/settingsstate.h"

namespace store {

namespace {

using settings::filesteps::onfailure;
constexpr std::size_t bundlingrows = 30;
constexpr std::size_t bundlingcolumns = 18;

// Size number of a file row.
int sizeofrow(int r) {
  // Rows 1 to 10 give sizes 2 to 11 and row 24 gives 30; rows 25 to 30 give 31 to 36, which
  // loadbundlingtables skips because its tables end at 30.
  if (r <= 10) return r + 1;
  if (r == 11) return 14;
  if (r == 12) return 18;
  return r + 6;
}

std::int32_t wholenumber(const std::string& text) { return core::clng32(core::val(text)); }

}  // namespace

std::string bundlingfolder() { return settings::gs.datadrive + "\\TRILK97\\DATA\\BUNDLING\\"; }

void readbundlingfile(const std::string& filename, bundlingrawtable& raw) {
  const std::string folder = bundlingfolder();
  // A folder that cannot be made fails the file step that needs it, which names the file.
  (void)core::makedirectorypath(folder);
  const std::string path = folder + filename;
  if (filename.empty() || !core::fileexists(path)) return;
  raw.assign(bundlingrows + 1, {});
  std::vector<std::string> lines;
  settings::filesteps::readlines(path, lines, onfailure::repeat);
  std::size_t next = 0;
  for (std::size_t r = 1; r <= bundlingrows; ++r)
    for (std::size_t c = 1; c <= bundlingcolumns; ++c) {
      if (next >= lines.size()) return;
      raw[r][c] = lines[next++];
    }
}

void loadbundlingtables(const std::string& filename, bundlingfirsttable& first, bundletable& bundles) {
  first = {};
  bundles = {};
  bundlingrawtable raw;
  readbundlingfile(filename, raw);
  if (raw.size() <= bundlingrows) return;
  for (int r = 1; r <= static_cast<int>(bundlingrows); ++r) {
    const int s = sizeofrow(r);
    if (s > 30) continue;
    const auto& row = raw[static_cast<std::size_t>(r)];
    for (int c = 1; c <= 18; ++c) {
      const std::string& text = row[static_cast<std::size_t>(c)];
      // Columns go in pairs, odd to 1 and even to 2: columns 7 and 8 are entry 4 of the first
      // table, 9 and 10 entry 1 of the bundle table.
      const std::size_t which = c % 2 == 1 ? 1 : 2;
      if (c <= 8) {
        first[static_cast<std::size_t>(s)][which][static_cast<std::size_t>((c + 1) / 2)] = wholenumber(text);
      } else {
        const std::size_t entry = static_cast<std::size_t>((c - 8 + 1) / 2);
        bundles[static_cast<std::size_t>(s)][which][entry] =
            which == 1 ? wholenumber(text) : core::parselengthinunit(text, -1);
      }
    }
  }
}

void readcustomcolumnfile(const std::string& path, customcolumntable& table, std::string& title) {
  title.clear();
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!settings::filesteps::readlines(path, lines, onfailure::pauseandskip) || lines.empty()) return;
  title = lines[0];
  std::size_t next = 1;
  for (std::size_t r = 1; r < table.size(); ++r)
    for (std::size_t v = 1; v <= 7; ++v) {
      if (next >= lines.size()) {
        // A title and 38 full rows make 267 lines, so such a file ends here. A row 39 already
        // begun is replaced whole; a file ending earlier leaves the remaining rows as passed.
        if (r == 39) table[39] = {"", "EstCompar", "39", "8", "ON", "39", "8", "ON"};
        return;
      }
      table[r][v] = lines[next++];
    }
}

}  // namespace store

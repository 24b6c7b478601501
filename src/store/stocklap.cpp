#include "store/stocklap.h"

#include <cmath>
#include <vector>

#include "core/files.h"
#include "units/lengths.h"
#include "core/text.h"
#include "settings/filesteps.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "store/filelock.h"
#include "store/rowmerge.h"

namespace store {

namespace {

using settings::filesteps::onfailure;
using table = stocklapset;

std::string systemfile(const std::string& name) { return settings::gs.systemfolder + name; }

// Rows 1..13 are imperial whatever the job says; the caller's mode comes back afterwards.
class rowunits {
 public:
  rowunits() : imperial_(settings::gs.isimperiallengths), metric_(settings::gs.ismetriclengths) {}
  ~rowunits() {
    settings::gs.isimperiallengths = imperial_;
    settings::gs.ismetriclengths = metric_;
  }
  void forrow(int row) {
    settings::gs.isimperiallengths = row <= 13 ? -1 : 0;
    settings::gs.ismetriclengths = row <= 13 ? 0 : -1;
  }

 private:
  settings::flag imperial_, metric_;
};

// Reads consecutive tables from the lines; entries past the end stay 0.
void parsetables(const std::vector<std::string>& lines, table* tables, int count) {
  rowunits units;
  std::size_t next = 0;
  for (int t = 0; t < count; ++t)
    for (int r = 1; r <= stocklaprows; ++r) {
      units.forrow(r);
      for (int c = 1; c <= 2; ++c) {
        if (next >= lines.size()) return;
        tables[t][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = core::parselength(lines[next++]);
      }
    }
}

std::vector<std::string> formattables(const table* tables, int count) {
  rowunits units;
  std::vector<std::string> lines;
  for (int t = 0; t < count; ++t)
    for (int r = 1; r <= stocklaprows; ++r) {
      units.forrow(r);
      for (int c = 1; c <= 2; ++c)
        lines.push_back(core::formatlength(tables[t][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
  return lines;
}

}  // namespace

std::string stocklaprowlabel(int row) {
  // Imperial sizes 2 to 12, 14 and 18, then the metric sizes by millimetres.
  static const int rowsize[stocklaprows + 1] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 18,
                                                10, 15, 20, 25, 30, 35, 45, 55};
  if (row < 1 || row > stocklaprows) return "";
  return row <= 13 ? "#" + std::to_string(rowsize[row]) : std::to_string(rowsize[row]) + " mm";
}

std::string stocklapfilepath(const std::string& name) {
  const std::string t = core::trimvariant(name);
  if (t.empty()) return "";
  const std::string folder = settings::gs.datadrive + "\\TRILK97\\DATA\\STOCKLAP";
  // A folder that cannot be made fails the file step that needs it, which names the file.
  (void)core::makedirectorypath(folder);
  // "/" separates folders as well: a typed job number such as "a/../../x" must not lead out of
  // the stock-and-lap folder.
  const std::size_t cut = t.find_last_of(":\\/");
  return folder + "\\" + (cut == std::string::npos ? t : t.substr(cut + 1));
}

void loadstocklaptable(std::int16_t company, const std::string& jobnumber) {
  stg.stocklaptable = {};
  std::string path = stocklapfilepath(jobnumber);
  if (path.empty() || !core::fileexists(path)) {
    path = systemfile("Stocklap.TXT");
    if (company != 0) {
      const std::string c = systemfile("Stocklap.c" + std::to_string(company));
      if (core::fileexists(c)) path = c;
    }
  }
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  settings::filesteps::readlines(path, lines, onfailure::repeat);
  parsetables(lines, &stg.stocklaptable, 1);
}

namespace {
// The standard stock and lap lengths of every row.
table standardstocklaptable() {
  table t{};
  // Imperial sizes 2 to 12, 14 and 18 (rows 1 to 13): 60-foot stock (20 feet for #2), laps of
  // 40 bar diameters up to the next whole inch, in quarter-inches.
  const double inches[] = {0.250, 0.375, 0.500, 0.625, 0.750, 0.875, 1.000, 1.128, 1.270,
                           1.410, 1.500, 1.693, 2.257};
  for (int r = 1; r <= 13; ++r) {
    const auto at = static_cast<std::size_t>(r);
    if (r == 11) continue;  // no #12 bar is made
    t[at][1] = r == 1 ? 960 : 2880;
    t[at][2] = 4 * static_cast<std::int32_t>(std::ceil(40 * inches[r - 1] - 1e-9));
  }
  // Metric sizes 10 to 55 (rows 14 to 21): 12-metre stock, laps of 40 diameters up to the next
  // ten millimetres.
  const double mm[] = {11.3, 16.0, 19.5, 25.2, 29.9, 35.7, 43.7, 56.4};
  for (int r = 14; r <= 21; ++r) {
    const auto at = static_cast<std::size_t>(r);
    t[at][1] = 12000;
    t[at][2] = 10 * static_cast<std::int32_t>(std::ceil(4 * mm[r - 14] - 1e-9));
  }
  return t;
}
}  // namespace

void loaddefaultstocklaptable() {
  // A new drive gets the standard set, so that "-" in a stock or lap cell brings a value.
  if (!core::fileexists(systemfile("Stocklap.TXT")) && !settings::gs.isviewonly &&
      !core::isblanktext(settings::gs.systemfolder)) {
    stg.stocklaptable = standardstocklaptable();
    // Another workstation starting on the same new drive may have written it since the look.
    (void)writestocklapfilefresh(systemfile("Stocklap.TXT"));
  }
  loadstocklaptable(0, "");
}

void readstocklapsets() {
  stg.stocklapsets = {};
  const std::string path = systemfile("Stockla3.TXT");
  if (core::fileexists(path)) {
    std::vector<std::string> lines;
    settings::filesteps::readlines(path, lines, onfailure::repeat);
    parsetables(lines, &stg.stocklapsets[1], 3);
    return;
  }
  loaddefaultstocklaptable();
  for (int s = 1; s <= 3; ++s) stg.stocklapsets[static_cast<std::size_t>(s)] = stg.stocklaptable;
}

bool writestocklapfile(const std::string& path) {
  const std::string target = core::isblanktext(path) ? systemfile("Stocklap.TXT") : path;
  return settings::filesteps::writelines(target, formattables(&stg.stocklaptable, 1), onfailure::repeat);
}

freshwrite writestocklapfilefresh(const std::string& path) {
  std::string bytes;
  for (const std::string& line : formattables(&stg.stocklaptable, 1)) bytes += line + "\r\n";
  freshwrite result = freshwrite::failed;
  settings::filesteps::run(onfailure::repeat, [&] {
    if (platform::createexclusive(path, bytes)) {
      result = freshwrite::written;
      return true;
    }
    if (platform::pathexists(path)) {
      result = freshwrite::exists;
      return true;
    }
    return false;
  });
  return result;
}

namespace {

// The three sets as rows of one table: set s, row r at (s - 1) * 21 + r.
using setrow = std::array<std::int32_t, 2>;

std::vector<setrow> setrows(const stocklapsetlist& sets) {
  std::vector<setrow> rows(3 * stocklaprows + 1);
  for (std::size_t s = 1; s <= 3; ++s)
    for (std::size_t r = 1; r <= stocklaprows; ++r) rows[(s - 1) * stocklaprows + r] = {sets[s][r][1], sets[s][r][2]};
  return rows;
}

// Stockla3.TXT as it stands; without it, each set the default file, as the screen reads them.
bool readsetsnow(stocklapsetlist& sets, std::string& why) {
  sets = {};
  // A file that stands there but cannot be read leaves nothing to lay the edits over.
  auto read = [&why](const std::string& path, table* tables, int count) {
    std::vector<std::string> lines;
    if (!settings::filesteps::readlines(path, lines, onfailure::repeat)) {
      why = "The file " + path + " could not be read again before the save, so nothing was written.";
      return false;
    }
    parsetables(lines, tables, count);
    return true;
  };
  if (const std::string three = systemfile("Stockla3.TXT"); core::fileexists(three)) return read(three, &sets[1], 3);
  if (const std::string single = systemfile("Stocklap.TXT"); core::fileexists(single) && !read(single, &sets[1], 1))
    return false;
  sets[2] = sets[3] = sets[1];
  return true;
}

}  // namespace

namespace {
bool savesetedits(const stocklapsetlist& base, std::vector<std::string>& notwritten, std::string& why);
}  // namespace

bool savestocklapsetedits(const stocklapsetlist& base, std::vector<std::string>& notwritten, std::string& why) {
  notwritten.clear();
  why.clear();
  // The sets read again, merged and written in one held step: no other workstation saves them
  // between the read and the write.
  bool saved = false;
  const platform::fileresult r = withsharedfile(systemfile("Stockla3.TXT"), [&] {
    saved = savesetedits(base, notwritten, why);
    return platform::fileresult::success();
  });
  if (!r.ok) {
    notwritten.clear();
    why = r.error;
  }
  return r.ok && saved;
}

namespace {

bool savesetedits(const stocklapsetlist& base, std::vector<std::string>& notwritten, std::string& why) {
  stocklapsetlist theirs;
  if (!readsetsnow(theirs, why)) return false;
  const std::vector<setrow> merged = mergechangedrows(
      setrows(base), setrows(stg.stocklapsets), setrows(theirs), [](const setrow& r) { return r; },
      [](std::size_t i, const setrow&, const setrow&) {
        const int set = static_cast<int>((i - 1) / stocklaprows) + 1, row = static_cast<int>((i - 1) % stocklaprows) + 1;
        return "Set " + std::to_string(set) + ", " + stocklaprowlabel(row);
      },
      notwritten);
  stocklapsetlist out{};
  for (std::size_t s = 1; s <= 3; ++s)
    for (std::size_t r = 1; r <= stocklaprows; ++r) {
      const setrow& m = merged[(s - 1) * stocklaprows + r];
      out[s][r] = {0, m[0], m[1]};
    }
  if (!settings::filesteps::writelines(systemfile("Stockla3.TXT"), formattables(&out[1], 3), onfailure::repeat)) {
    notwritten.clear();
    why = "The file " + systemfile("Stockla3.TXT") + " could not be written.";
    return false;
  }
  stg.stocklapsets = out;
  return true;
}

}  // namespace

bool writestocklapsets() {
  return settings::filesteps::writelines(systemfile("Stockla3.TXT"), formattables(&stg.stocklapsets[1], 3),
                                         onfailure::repeat);
}

}  // namespace store

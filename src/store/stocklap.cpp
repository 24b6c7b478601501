#include "store/stocklap.h"

#include <vector>

#include "core/files.h"
#include "units/lengths.h"
#include "core/text.h"
#include "settings/filesteps.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace store {

namespace {

using settings::filesteps::onfailure;
using table = std::array<std::array<std::int32_t, 3>, 22>;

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
  gs.stocklaptable = {};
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
  parsetables(lines, &gs.stocklaptable, 1);
}

void loaddefaultstocklaptable() { loadstocklaptable(0, ""); }

void readstocklapsets() {
  gs.stocklapsets = {};
  const std::string path = systemfile("Stockla3.TXT");
  if (core::fileexists(path)) {
    std::vector<std::string> lines;
    settings::filesteps::readlines(path, lines, onfailure::repeat);
    parsetables(lines, &gs.stocklapsets[1], 3);
    return;
  }
  loaddefaultstocklaptable();
  for (int s = 1; s <= 3; ++s) gs.stocklapsets[static_cast<std::size_t>(s)] = gs.stocklaptable;
}

bool writestocklapfile(const std::string& path) {
  const std::string target = core::isblanktext(path) ? systemfile("Stocklap.TXT") : path;
  return settings::filesteps::writelines(target, formattables(&gs.stocklaptable, 1), onfailure::repeat);
}

bool writestocklapsets() {
  return settings::filesteps::writelines(systemfile("Stockla3.TXT"), formattables(&gs.stocklapsets[1], 3),
                                         onfailure::repeat);
}

}  // namespace store

// Unit pricing files: a table of texts, one line per material row, columns comma-separated.
#include <cctype>

#include "core/text.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "store/filelock.h"
#include "store/rowmerge.h"
#include "data/settingsstate.h"

namespace materials {

namespace {

std::vector<std::string> splitrow(const std::string& line) {
  std::vector<std::string> fields;
  std::string cur;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  fields.push_back(cur);
  return fields;
}

std::string joinrow(const unitpricerow& row) {
  std::string line;
  for (std::size_t c = 1; c <= unitpricecolumns; ++c) {
    if (c > 1) line += ',';
    std::string f = row[c];
    // A comma inside a field keeps the field whole by quoting it; quotes inside are dropped.
    f = core::replaceall(f, "\"", "");
    line += f.find(',') != std::string::npos ? "\"" + f + "\"" : f;
  }
  return line;
}

// A line of the file as a row, its fields trimmed (those past the columns left out).
unitpricerow rowfromline(const std::string& line) {
  unitpricerow row;
  const std::vector<std::string> fields = splitrow(line);
  for (std::size_t c = 1; c <= unitpricecolumns && c <= fields.size(); ++c) row[c] = core::trimvariant(fields[c - 1]);
  return row;
}

bool allblank(const std::vector<std::string>& lines) {
  for (const std::string& l : lines)
    if (!core::isblanktext(l)) return false;
  return true;
}

std::size_t tablerows() {
  return mg.materialcount > 0 ? static_cast<std::size_t>(mg.materialcount) : 0;
}

}  // namespace

std::string unitpricingpath(const std::string& nameorpath) {
  const std::string n = core::trimvariant(nameorpath);
  if (n.find('\\') != std::string::npos || n.find('/') != std::string::npos) {
    // A file chosen on the pricing screens comes as a full path; a piece of a path is no name.
    const bool full = n.size() > 3 && n[1] == ':' && (n[2] == '\\' || n[2] == '/') &&
                      std::isalpha(static_cast<unsigned char>(n[0]));
    return full ? n : "";
  }
  if (!platform::issafefilename(n)) return "";
  return core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\UNITPRIC\\" + n;
}

bool initunitpricingfile(const std::string& nameorpath, std::vector<unitpricerow>& table) {
  table.assign(tablerows() + 1, unitpricerow{});
  const std::string path = unitpricingpath(nameorpath);
  if (path.empty()) {
    platform::msgbox("\"" + core::trimvariant(nameorpath) + "\" can not name a unit pricing file.",
                     platform::okonly + platform::exclamation, "Unit Pricing File");
    return false;
  }
  std::vector<std::string> lines;
  if (platform::fileexists(path) && !platform::readlines(path, lines)) return false;
  if (allblank(lines)) {
    const int answer = platform::msgbox(
        "The unit pricing file " + path + " is empty.\r\n\r\nInitialize it with the size-grade names?",
        platform::yesno + platform::question, "Unit Pricing File Initialization");
    if (answer != platform::resyes) return false;
    for (std::size_t r = 1; r < table.size(); ++r)
      table[r][1] = core::trimvariant(mg.materials[r].mat6);
    // The names go in under the file's save lock, and only while it is still empty: another
    // workstation may have filled or saved it while the question was up.
    lines.clear();
    const platform::fileresult w = store::withsharedfile(path, [&] {
      if (platform::fileexists(path))
        if (platform::fileresult r = platform::readlines(path, lines); !r) return r;
      if (!allblank(lines)) return platform::fileresult::success();
      lines.clear();
      return saveunitpricingfile(path, table);
    });
    if (!w) {
      platform::msgbox("The unit pricing file " + path + " could not be written.\r\n\r\n" + w.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Unit Pricing File Initialization");
      return true;
    }
    if (lines.empty()) return true;
    table.assign(tablerows() + 1, unitpricerow{});
  }
  for (std::size_t r = 1; r < table.size() && r <= lines.size(); ++r) table[r] = rowfromline(lines[r - 1]);
  return true;
}

platform::fileresult saveunitpricingfile(const std::string& nameorpath,
                                         const std::vector<unitpricerow>& table) {
  const std::string path = unitpricingpath(nameorpath);
  if (path.empty()) return platform::fileresult::failure("not a file name: " + nameorpath);
  std::vector<std::string> lines;
  for (std::size_t r = 1; r < table.size(); ++r) lines.push_back(joinrow(table[r]));
  if (auto made = platform::makefolders(platform::folderpart(path)); !made) return made;
  return platform::writelines(path, lines);
}

platform::fileresult saveunitpricingedits(const std::string& nameorpath, const std::vector<unitpricerow>& base,
                                          const std::vector<unitpricerow>& mine, std::vector<std::string>& notwritten) {
  notwritten.clear();
  const std::string path = unitpricingpath(nameorpath);
  if (path.empty()) return platform::fileresult::failure("not a file name: " + nameorpath);
  // Another workstation may have saved the file since this screen read it: the save starts from
  // what it holds now (every line of it), and nobody saves between that read and this write.
  return store::withsharedfile(path, [&] {
    std::vector<unitpricerow> theirs(1);
    if (platform::fileexists(path)) {
      std::vector<std::string> lines;
      if (platform::fileresult r = platform::readlines(path, lines); !r)
        return platform::fileresult::failure("The unit pricing file could not be read again before the save, so "
                                             "nothing was written over it.\r\n" + r.error);
      for (const std::string& line : lines) theirs.push_back(rowfromline(line));
    }
    const std::vector<unitpricerow> rows = store::mergechangedrows(
        base, mine, theirs, [](const unitpricerow& r) { return r; },
        [](std::size_t i, const unitpricerow& m, const unitpricerow&) {
          return "Row " + std::to_string(i) + (m[1].empty() ? "" : " (" + m[1] + ")");
        },
        notwritten);
    return saveunitpricingfile(path, rows);
  });
}

std::string unitpricingscreenfile() {
  const std::string handed = core::trimvariant(mg.unitpricingfilename);
  if (!handed.empty()) return handed;
  const std::string job = core::ucase(core::trimvariant(mg.unitpricingjobnumber));
  if (job.empty()) return "default";
  // The job number is typed text: it may only ever name a file inside the pricing folder.
  return platform::issafefilename(job) ? job : "";
}

std::string unitpricingrowheading(std::size_t row) {
  std::string kind;
  const auto index = static_cast<std::int32_t>(row);
  switch (materialcategory(index)) {
    case 1: {
      const std::string mode = core::ucase(core::trimvariant(mg.materials[row].ish));
      kind = mode == "I" ? "Imperial" : mode == "S" ? "Soft metric" : mode == "H" ? "Hard metric" : "Rebar";
      break;
    }
    case 2: kind = "Mesh"; break;
    case 3: kind = "Accessory"; break;
    case 4: kind = "Labor"; break;
    default: break;
  }
  return kind.empty() ? std::to_string(row) : std::to_string(row) + "  " + kind;
}

void frmMaterial() {
  if (materialshooks.showmaterialscreen) materialshooks.showmaterialscreen();
}

void frmUnitPric() {
  if (materialshooks.showunitpricingscreen) materialshooks.showunitpricingscreen();
}

}  // namespace materials

/*
 * Builds the pieces the report writers share: lines of fixed width filled by column, centred
 * titles, row labels and number cells. A writer fills a reportline, passes its text to a report,
 * and nothing reaches the disk until save writes the collected lines in one go.
 */
#include "lines/reports_layout.h"

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/reports.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace lines::reportlayout {

void reportline::put(std::size_t column, const std::string& field) {
  if (column < 1) return;
  for (std::size_t k = 0; k < field.size(); ++k) {
    const std::size_t at = column - 1 + k;
    if (at >= text_.size()) break;
    text_[at] = field[k];
  }
}

platform::fileresult report::save() const {
  const std::string path = settings::gs.tempfilepath;
  const std::string folder = platform::folderpart(path);
  if (!folder.empty() && !platform::folderexists(folder))
    if (platform::fileresult r = platform::makefolders(folder); !r) return r;
  // With lastopen the lines are joined by CR LF and none follows the last one, which writelines is
  // not asked to do.
  if (!lastopen) return platform::writelines(path, lines);
  std::string bytes;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) bytes += "\r\n";
    bytes += lines[k];
  }
  return platform::writeall(path, bytes);
}

std::string fittedtitle(const std::string& title, std::size_t width) {
  // At width 92 a title of 90 characters is kept and starts at column 1; one of 91 is cut to 90.
  // The width must be at least 2, as the subtraction is unsigned.
  return title.size() + 2 > width ? title.substr(0, width - 2) : title;
}

std::string titleline(const std::string& title, std::size_t width, bool stamp) {
  const std::string t = fittedtitle(title, width);
  reportline line(width);
  line.put((width - t.size()) / 2, t);
  if (stamp) {
    const std::string s = printedstamp();
    // Written after the title, so it covers the end of a long one. Its 25 characters start at
    // column 68 of 92.
    line.put(width - s.size() + 1, s);
  }
  return line.text();
}

std::string unittext(bool tons) {
  std::string u = tons ? "TON" : core::replaceall(core::replaceall(core::weightunitlabel(0), "(", ""), ")", "");
  return core::padleft(u, 3);
}

std::string materiallabel(std::int32_t m, bool lookup) {
  std::string size, description, grade;
  const auto& rows = materials::mg.materials;
  if (m < 1 || static_cast<std::size_t>(m) >= rows.size()) return "";
  const auto& row = rows[static_cast<std::size_t>(m)];
  if (lookup)
    materials::materiallookup(m, "", size, description, grade);
  else
    materials::materialdescription(row.mat6, "", size, description, grade);
  if (core::sametextignorecase(row.category, "R") && !lookup &&
      core::instr(core::ucase(description), "G") > 0)
    return core::sizetextwithunit(size) + " Gr " + grade;
  return description;
}

std::string weightcell(double value, bool tons) {
  // Tons are tested for zero before rounding and pounds after it, so 0.4 pounds is blank while
  // 0.04 tons still prints a cell.
  if (tons) return value == 0 ? std::string(7, ' ') : core::right("          " + core::formatmask(value, "#####.0"), 7);
  const double w = core::roundhalfeven(value);
  return w == 0 ? std::string(7, ' ') : core::formatnumberwidth(w, 7);
}

std::string countcell(double value) { return core::formatnumberwidth(core::roundhalfeven(value), 7); }

}  // namespace lines::reportlayout

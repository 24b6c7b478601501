/*
 * Holds one macro formulas file at a time in stg.macrolines, the table its functions share. A load
 * blanks that table, fills it from the job's file or from DEFAULT and saves it straight back, so
 * the file on disk takes the table's form. How much is saved depends on where the last formula
 * stands, not on how many lines were read. Counting and searching look at the table alone, so a
 * load has to come first.
 */
#include "store/macros.h"

#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "platform/paths.h"
#include "settings/filesteps.h"
#include "data/settingsstate.h"
#include "data/storestate.h"

namespace store {

namespace {

using settings::filesteps::onfailure;
constexpr std::size_t macrolinecount = 900;
constexpr std::size_t macrolinewidth = 100;

// The file-name part of a name that may be a whole path.
std::string filenamepart(const std::string& name) {
  const std::size_t cut = name.find_last_of(":\\/");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

void sizemacrolines() {
  if (stg.macrolines.size() != macrolinecount + 1) stg.macrolines.resize(macrolinecount + 1);
  for (std::size_t i = 1; i <= macrolinecount; ++i) stg.macrolines[i] = std::string(macrolinewidth, ' ');
}

}  // namespace

std::string macrofolder() { return settings::gs.datadrive + "\\TRILK97\\DATA\\MACROS\\"; }

void loadmacrofile(const std::string& name) {
  const std::string folder = macrofolder();
  // A folder that cannot be made fails the file step that needs it, which names the file.
  (void)core::makedirectorypath(folder);
  std::string path = core::isblanktext(name) ? folder + "DEFAULT"
                                             : folder + filenamepart(core::ucase(core::trimvariant(name)));
  if (!core::fileexists(path)) path = folder + "DEFAULT";
  sizemacrolines();
  // With no DEFAULT file either, the table stays blank and the write below creates DEFAULT.
  if (core::fileexists(path)) {
    std::vector<std::string> lines;
    settings::filesteps::readlines(path, lines, onfailure::repeat);
    for (std::size_t i = 0; i < lines.size() && i < macrolinecount; ++i)
      stg.macrolines[i + 1] = core::padright(lines[i], macrolinewidth);
  }
  writemacrofile(path);
  stg.macrofilename = platform::namepart(path);
}

bool writemacrofile(const std::string& name) {
  const std::string file = filenamepart(core::ucase(core::trimvariant(name)));
  // A name ending in a separator has no file part, and the path would then be the folder itself.
  if (file.empty()) return false;
  const std::size_t n = static_cast<std::size_t>(countmacrolines());
  std::vector<std::string> lines;
  for (std::size_t i = 1; i <= n && i < stg.macrolines.size(); ++i) lines.push_back(stg.macrolines[i]);
  return settings::filesteps::writelines(macrofolder() + file, lines, onfailure::repeat);
}

std::int32_t countmacrolines() {
  std::int32_t n = static_cast<std::int32_t>(macrolinecount);
  for (std::size_t i = macrolinecount - 1; i >= 1; --i) {
    if (i < stg.macrolines.size() && !core::isblanktext(core::mid(stg.macrolines[i], 41, 40))) {
      n = static_cast<std::int32_t>(i);
      break;
    }
  }
  return n < 1 ? 1 : n;
}

std::int32_t findmacroline(const std::string& id) {
  for (std::size_t i = 1; i <= macrolinecount && i < stg.macrolines.size(); ++i)
    if (core::sametextignorecase(core::mid(stg.macrolines[i], 81, 3), id)) return static_cast<std::int32_t>(i);
  return 0;
}

}  // namespace store

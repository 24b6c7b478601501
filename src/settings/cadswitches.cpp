/*
 * Turns a handful of CAD preference lines into switches in gs. Each value is taken from column 41
 * on, trimmed and put in upper case, so a small y counts as Y.
 */
#include "settings/cadswitches.h"

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace settings {

namespace {

std::string cadvalue(const std::vector<std::string>& lines, std::size_t n) {
  return n < lines.size() ? core::ucase(core::trimvariant(core::mid(lines[n], 41))) : std::string();
}

flag isyes(const std::vector<std::string>& lines, std::size_t n) { return core::toflag(cadvalue(lines, n) == "Y"); }

}  // namespace

void decodecadswitches(const std::vector<std::string>& cadlines) {
  gs.uppercasetextoption = isyes(cadlines, 45);
  gs.cadprefsline45 = gs.uppercasetextoption;
  gs.cadprefsline96 = isyes(cadlines, 96);
  gs.cadparmsline132 = isyes(cadlines, 132);
  gs.cadparmsline134 = isyes(cadlines, 134);
  const double rows = core::val(cadvalue(cadlines, 104));
  // Both ends count: 25 and 50 are kept, 51 or a blank gives 25.
  gs.gridrowsperpage = (rows >= 25 && rows <= 50) ? core::clng32(rows) : 25;
}

}  // namespace settings

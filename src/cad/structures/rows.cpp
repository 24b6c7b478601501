#include <utility>

#include "cad/drawing/companion.h"
#include "cad/structures/state.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"

namespace cad {

void sortrowsbycolumn(std::int32_t column, std::vector<std::vector<double>>& table) {
  if (table.size() < 3 || column < 1) return;
  const std::size_t key = static_cast<std::size_t>(column);
  for (std::size_t i = 1; i + 1 < table.size(); ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (key < table[j].size() && key < table[best].size() && table[j][key] < table[best][key]) best = j;
    // Whole rows change places, column 0 staying with its row number.
    const std::size_t columns = std::min(table[i].size(), table[best].size());
    for (std::size_t c = 1; c < columns; ++c) std::swap(table[i][c], table[best][c]);
  }
}

double clearanceordefault(double clearance) {
  if (clearance >= 0) return clearance;
  return settings::gs.isimperiallengths ? 2.0 * 4 / 4 : 2.0 * 25 / 1;
}

bool structurereference(std::int32_t callno, double& x, double& y, double& angle) {
  if (callno < 1) return false;
  const std::size_t k = static_cast<std::size_t>(callno);
  // The callout record the redo and the copy keep in step with the structure.
  const calloutrecord* record = k < ca.callouts.size() ? &ca.callouts[k] : nullptr;
  if (record && (record->structureplaced || record->haspoint)) {
    x = record->pointx, y = record->pointy, angle = record->rotation;
    return true;
  }
  // Until the callout is placed, the line editor keeps the structure's point beside it.
  const auto& placements = detailing::cq.callouts;
  if (k < placements.size() && (placements[k].structureplaced || placements[k].entitylinked)) {
    x = placements[k].structurex, y = placements[k].structurey, angle = placements[k].structureangle;
    return true;
  }
  if (record && (record->pointx != 0 || record->pointy != 0)) {
    x = record->pointx, y = record->pointy, angle = record->rotation;
    return true;
  }
  return false;
}

}  // namespace cad

#include <array>
#include <cmath>
#include <unordered_map>

#include "cad/drawing/cadselect.h"
#include "cad/drawing/companion.h"
#include "cad/selections/selections.h"
#include "cad/selections/selectionsupport.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

std::string handlekey(const std::string& handle) { return core::ucase(core::trimvariant(handle)); }

// Which call numbers an entity handle stands for: every link record with a call number, and
// every callout whose first entity it is. Built once a selection, so a large drawing is not
// scanned once per selected entity.
std::unordered_map<std::string, std::vector<std::int32_t>> callsbyhandle() {
  std::unordered_map<std::string, std::vector<std::int32_t>> calls;
  const auto& links = ca.calloutlinks;
  for (std::size_t k = 1; k < links.size(); ++k) {
    if (links[k].callno < 1) continue;
    const std::string key = handlekey(links[k].handle);
    if (!key.empty()) calls[key].push_back(links[k].callno);
  }
  const auto& callouts = ca.callouts;
  for (std::size_t n = 1; n < callouts.size(); ++n) {
    const std::string key = handlekey(callouts[n].handle1);
    if (!key.empty()) calls[key].push_back(static_cast<std::int32_t>(n));
  }
  return calls;
}

}  // namespace

void selectionlines(const std::vector<entity*>& selected, std::vector<std::int32_t>& callflags,
                    std::vector<std::int32_t>& lines) {
  if (callflags.empty()) callflags.assign(1, 0);
  if (lines.empty()) lines.assign(1, 0);
  const auto calls = callsbyhandle();
  std::int32_t highest = static_cast<std::int32_t>(callflags.size()) - 1;
  for (std::size_t k = 1; k < selected.size(); ++k) {
    const entity* e = selected[k];
    if (!e) continue;
    const std::string key = handlekey(e->handle);
    if (key.empty()) continue;
    const auto it = calls.find(key);
    if (it == calls.end()) continue;
    for (const std::int32_t n : it->second) {
      if (n > highest) {
        highest = n;
        callflags.resize(static_cast<std::size_t>(n) + 1, 0);
      }
      callflags[static_cast<std::size_t>(n)] = 1;
    }
  }
  // One pass over the bar lines sorts each flagged call number's lines into its own list.
  const auto& bars = detailing::dg.linearray;
  std::vector<std::vector<std::int32_t>> bycall(callflags.size());
  for (std::size_t p = 1; p < bars.size(); ++p) {
    const std::int32_t n = bars[p].callno;
    if (n >= 1 && static_cast<std::size_t>(n) < callflags.size() && callflags[static_cast<std::size_t>(n)] > 0)
      bycall[static_cast<std::size_t>(n)].push_back(static_cast<std::int32_t>(p));
  }
  for (const auto& positions : bycall) lines.insert(lines.end(), positions.begin(), positions.end());
}

std::string weighttext(double pounds) {
  const double kg = pounds / 2.2046;
  const std::string lbs = core::formatmask(std::floor(pounds), "##,###,##0") + " lbs " + "= " +
                          core::formatmask(pounds * 0.0005, "##,###,##0.0") + " tons";
  const std::string metric = core::formatmask(std::floor(kg), "##,###,##0") + " kg " + "= " +
                             core::formatmask(pounds * 0.001 / 2.2046, "##,###,##0.0") + " metric tons";
  if (!settings::gs.ismetriclengths) return lbs + "\n\n( " + metric + " )";
  return metric + "\n\n( " + lbs + " )";
}

void zonscreenselectcalloutbarlines(std::vector<std::int32_t>& positions) {
  std::vector<entity*> selected;
  if (!selectonscreen(selected)) return;
  cadstatuspleasewait();
  selectionbusy busy;
  std::vector<std::int32_t> flags(2, 0), lines(1, 0);
  selectionlines(selected, flags, lines);
  positions.assign(1, 0);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    if (positions.size() == 1 && positions[0] == 0) positions[0] = lines[k];
    else positions.push_back(lines[k]);
  }
  updateselected(selected);
}

}  // namespace cad

#include <algorithm>
#include <cmath>
#include <deque>
#include <string_view>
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

// The handle as the drawing compares it: without its padding (NULs and blanks), upper case. A
// view into the text when it needs no change, the usual case; otherwise a copy kept in owned.
std::string_view handlekey(const std::string& h, std::deque<std::string>& owned) {
  std::size_t b = 0, e = h.size();
  while (b < e && (h[b] == '\0' || h[b] == ' ')) ++b;
  while (e > b && (h[e - 1] == '\0' || h[e - 1] == ' ')) --e;
  const std::string_view v(h.data() + b, e - b);
  if (std::none_of(v.begin(), v.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return v;
  owned.push_back(core::ucase(std::string(v)));
  return owned.back();
}

// Which call numbers an entity handle stands for: every link record with a call number, and
// every callout whose first entity it is. Built once a selection, so a large drawing is not
// scanned once per selected entity; each handle heads a chain of its call numbers.
struct callindex {
  std::deque<std::string> owned;
  std::unordered_map<std::string_view, std::int32_t> head;
  std::vector<std::pair<std::int32_t, std::int32_t>> chain;  // call number, next (-1 none)

  callindex() {
    const auto& links = ca.calloutlinks;
    const auto& callouts = ca.callouts;
    head.reserve(links.size() + callouts.size());
    chain.reserve(links.size() + callouts.size());
    for (std::size_t k = 1; k < links.size(); ++k)
      if (links[k].callno >= 1) add(handlekey(links[k].handle, owned), links[k].callno);
    for (std::size_t n = 1; n < callouts.size(); ++n) add(handlekey(callouts[n].handle1, owned), static_cast<std::int32_t>(n));
  }
  void add(std::string_view key, std::int32_t callno) {
    if (key.empty()) return;
    const auto [it, fresh] = head.try_emplace(key, -1);
    chain.emplace_back(callno, it->second);
    it->second = static_cast<std::int32_t>(chain.size()) - 1;
  }
};

}  // namespace

void selectionlines(const std::vector<entity*>& selected, std::vector<std::int32_t>& callflags,
                    std::vector<std::int32_t>& lines) {
  if (callflags.empty()) callflags.assign(1, 0);
  if (lines.empty()) lines.assign(1, 0);
  const callindex calls;
  std::deque<std::string> owned;
  for (std::size_t k = 1; k < selected.size(); ++k) {
    const entity* e = selected[k];
    if (!e) continue;
    const std::string_view key = handlekey(e->handle, owned);
    if (key.empty()) continue;
    const auto it = calls.head.find(key);
    if (it == calls.head.end()) continue;
    for (std::int32_t c = it->second; c >= 0; c = calls.chain[static_cast<std::size_t>(c)].second) {
      const auto n = static_cast<std::size_t>(calls.chain[static_cast<std::size_t>(c)].first);
      if (n >= callflags.size()) callflags.resize(n + 1, 0);
      callflags[n] = 1;
    }
  }
  // The flagged call numbers' lines in one pass over the bar lines: counted by call number,
  // then each put in its call number's place, in array order within it.
  const auto& bars = detailing::dg.linearray;
  auto flagged = [&](std::int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) < callflags.size() && callflags[static_cast<std::size_t>(n)] > 0;
  };
  std::vector<std::size_t> start(callflags.size() + 1, 0);
  for (std::size_t p = 1; p < bars.size(); ++p)
    if (flagged(bars[p].callno)) ++start[static_cast<std::size_t>(bars[p].callno) + 1];
  for (std::size_t n = 1; n < start.size(); ++n) start[n] += start[n - 1];
  const std::size_t base = lines.size();
  lines.resize(base + start.back());
  for (std::size_t p = 1; p < bars.size(); ++p)
    if (flagged(bars[p].callno)) lines[base + start[static_cast<std::size_t>(bars[p].callno)]++] = static_cast<std::int32_t>(p);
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

/*
 * Multiplies out the piece counts of bar lines, hands out and checks the group numbers that tie
 * lines together, and reads a few line fields. The list routines start at index 1, so element 0 is
 * never counted, compared or renumbered. Only setlinesgroupnumber changes a line, and it writes
 * nothing but varygroup.
 */
#include "units/quantities.h"

#include <chrono>
#include <random>
#include <unordered_set>

#include "core/text.h"
#include "data/settingsstate.h"

namespace core {

double linetotalpieces(const store::barline& line) { return linetotalpieces(line, line.qty); }

double linetotalpieces(const store::barline& line, std::int32_t qty) {
  // Only the multipliers turn 0 into 1: req 2, times 3, estmult 0 and qty 10 make 60, or -60 when
  // plusminus starts with "-", while qty 0 stays 0. The doubles keep the product clear of 32-bit
  // overflow.
  const double r = line.req == 0 ? 1 : line.req;
  const double t = line.times == 0 ? 1 : line.times;
  const double f = line.estmult == 0 ? 1 : static_cast<double>(line.estmult);
  double pieces = f * r * t * static_cast<double>(qty);
  if (!line.plusminus.empty() && line.plusminus[0] == '-') pieces = -pieces;
  return pieces;
}

flag iseven(std::int32_t n) { return toflag(2 * wholepart(n / 2.0) == n); }

std::int16_t highestfunctiongroupno(const std::vector<store::barline>& lines) {
  std::int16_t high = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].functiongroup > high) high = lines[i].functiongroup;
  return high;
}

void setlinesgroupnumber(std::vector<store::barline>& lines, std::int32_t first,
                         std::int32_t last, flag clear) {
  if (first < 1) first = 1;
  if (last > static_cast<std::int32_t>(lines.size()) - 1)
    last = static_cast<std::int32_t>(lines.size()) - 1;
  // An empty list ends here too: last has become -1 while first is at least 1.
  if (first > last) return;
  std::int32_t g = 0;
  if (!clear) {
    // Seeded once for the run: seeding from the clock on every call gave two calls within one
    // clock tick the same number, which merged their groups. A number another line already
    // carries is drawn again.
    static std::mt19937 rng(static_cast<std::mt19937::result_type>(
        std::random_device{}() ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())));
    std::unordered_set<std::int32_t> used;
    // The whole list is scanned, first..last included, so the new number also differs from those
    // it replaces.
    for (std::size_t i = 1; i < lines.size(); ++i)
      if (lines[i].varygroup != 0) used.insert(lines[i].varygroup);
    std::uniform_int_distribution<std::int32_t> draw(1, 1000000);
    do {
      g = draw(rng);
    } while (used.count(g) != 0 && used.size() < 1000000);
  }
  for (std::int32_t k = first; k <= last; ++k) lines[static_cast<std::size_t>(k)].varygroup = g;
}

flag groupsarecontiguous(const std::vector<store::barline>& lines, flag& anygroup) {
  anygroup = flagfalse;
  const std::size_t n = lines.size();
  std::size_t i = 1;
  while (i < n) {
    const std::int32_t g = lines[i].varygroup;
    if (g == 0) {
      ++i;
      continue;
    }
    anygroup = flagtrue;
    std::size_t j = i + 1;
    while (j < n && lines[j].varygroup == g) ++j;
    // The same number anywhere after its run ended breaks the rule: 5, 5, 0, 5 gives false, with
    // anygroup already true.
    for (std::size_t k = j; k < n; ++k)
      if (lines[k].varygroup == g) return flagfalse;
    i = j;
  }
  return flagtrue;
}

std::string notetextafterdash(const store::barline& line) {
  const std::string& c = line.comment;
  const std::size_t dash = c.find('-');
  const std::size_t from = dash == std::string::npos ? 0 : dash + 1;
  // Searched from behind the dash, so an earlier comma does not count: "X,Y-Z,W" gives "Z".
  const std::size_t comma = c.find(',', from);
  return trimvariant(c.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
}

flag hasrecutvalues(const store::barline& line) {
  return toflag(line.k9 != 0 || line.rcshoplen != 0 || !isblanktext(line.rccode));
}

flag nofunctionparameters(const store::barline& line) {
  for (int i = 1; i <= 49; ++i)
    if (line.dfinputs[i] != 0) return flagfalse;
  return flagtrue;
}

}  // namespace core

/*
 * Two kinds of grouping share one pattern: find the groups, copy their lines into a work array in
 * the order of first appearance, write them back and find the groups again, since the old
 * positions no longer hold. Sections go by heading lines, printout groups by runs of a key whose
 * rules are passed in as keyrules. The other functions copy, combine, reorder or collect whole
 * arrays and keep no state, except that loading bar lists passes through the global current job
 * and release and has to restore them.
 */
#include "lines/grouping.h"

#include "platform/dialogs.h"

#include <algorithm>
#include <stdexcept>

#include "core/text.h"
#include "lines/compare.h"
#include "store/barlistfiles.h"
#include "data/storestate.h"

namespace lines {

namespace {

bool blank(const std::string& s) { return core::isblanktext(s) != 0; }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }
std::string blankedlike(const std::string& field) { return std::string(field.size(), ' '); }

// Looks at the very first character without trimming, so a heading with a space before its ">" is
// not one here.
bool isheading(const store::barline& line) {
  return !line.structure.empty() && (line.structure[0] == '>' || line.structure[0] == '<');
}

void findsections(const std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                  std::int16_t& count, grouptable& table) {
  table.assign(1, linegroup{});
  for (std::int32_t i = first; i <= last; ++i)
    if (isheading(lines[static_cast<std::size_t>(i)])) {
      if (table.size() > 1) table.back().last = i - 1;
      table.push_back({i, last});
    }
  count = static_cast<std::int16_t>(table.size() - 1);
}

}  // namespace

void copylinearray(const std::vector<store::barline>& source, std::vector<store::barline>& destination) {
  const std::size_t count = source.empty() ? 0 : source.size() - 1;
  // Gives at least elements 0 and 1, even for an empty source. The assignment wipes the
  // destination before anything is read, so the two arrays must not be the same object.
  destination.assign(std::max<std::size_t>(count, 1) + 1, store::barline{});
  for (std::size_t i = 1; i <= count; ++i) destination[i] = source[i];
}

void sortlinesbykey(std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                    std::int16_t& count, grouptable& table) {
  const auto upper = static_cast<std::int32_t>(lines.size()) - 1;
  if (first < 1 || last > upper || first > last)
    throw std::out_of_range("line range " + std::to_string(first) + " to " + std::to_string(last));
  findsections(lines, first, last, count, table);
  if (count == 0) return;

  std::vector<store::barline> work;
  work.reserve(static_cast<std::size_t>(last - first + 1));
  // Lines ahead of the first heading keep their place at the front of the range.
  for (std::int32_t i = first; i < table[1].first; ++i) work.push_back(lines[static_cast<std::size_t>(i)]);
  std::vector<std::string> keys(table.size());
  std::vector<bool> done(table.size(), false);
  for (std::size_t g = 1; g < table.size(); ++g)
    keys[g] = lines[static_cast<std::size_t>(table[g].first)].structure;
  // Takes each key at its first section and pulls in all sections of that key. Headings >A, >B, >A
  // come out as >A, >A, >B, and done keeps the third from being copied twice.
  for (std::size_t g = 1; g < table.size(); ++g) {
    if (done[g]) continue;
    const std::string key = keys[g];
    for (std::size_t h = 1; h < table.size(); ++h) {
      if (done[h] || !same(keys[h], key)) continue;
      for (std::int32_t i = table[h].first; i <= table[h].last; ++i)
        work.push_back(lines[static_cast<std::size_t>(i)]);
      done[h] = true;
    }
  }
  // The leading lines and the sections together cover the range without gaps, so work has exactly
  // as many lines as the range and nothing outside it is touched.
  for (std::size_t k = 0; k < work.size(); ++k) lines[static_cast<std::size_t>(first) + k] = work[k];

  for (std::int32_t i = first; i <= last; ++i) {
    const store::barline& head = lines[static_cast<std::size_t>(i)];
    if (!isheading(head)) continue;
    const std::string key = head.structure;
    for (std::int32_t j = i + 1; j <= last; ++j) {
      store::barline& later = lines[static_cast<std::size_t>(j)];
      // A blanked heading no longer starts a section, so its lines fall to the section above. That
      // is why the table is built again below: >A, >A, >B ends with two sections.
      if (same(later.structure, key)) later.structure = blankedlike(later.structure);
    }
  }
  findsections(lines, first, last, count, table);
}

void combineidenticallines(std::vector<store::barline>& lines) {
  if (lines.size() < 2) return;
  // Quantities are used up in this copy, so each line is counted once. With the same bar on two
  // lines of 4 and 6, the first becomes 10 and the second finds only zeros, gets 0 and is dropped.
  std::vector<store::barline> work = lines;
  for (std::size_t j = 1; j < lines.size(); ++j) {
    std::int64_t sum = 0;
    store::barline key = lines[j];
    key.qty = 0;
    for (std::size_t w = 1; w < work.size(); ++w) {
      store::barline a = key, b = work[w];
      b.qty = 0;
      if (!samebarline(a, b)) continue;
      sum += work[w].qty;
      work[w].qty = 0;
    }
    // Summed in 64 bits and limited to the 32-bit range, so a huge total stops at the limit and
    // does not wrap.
    lines[j].qty = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
  }
  std::vector<store::barline> kept(1);
  for (std::size_t j = 1; j < lines.size(); ++j)
    if (lines[j].qty != 0) kept.push_back(lines[j]);
  // If every sum is 0 the array keeps its lines, now with quantity 0, and so never shrinks to the
  // bare element 0.
  if (kept.size() > 1) lines = std::move(kept);
}

void regrouplinesbynumber(std::vector<store::barline>& lines) {
  if (lines.size() < 3) return;
  std::reverse(lines.begin() + 1, lines.end());
  std::size_t i = 1;
  while (i < lines.size()) {
    const std::int16_t group = lines[i].functiongroup;
    if (group == 0) {
      ++i;
      continue;
    }
    // The search for the last line of the group runs to the end of the array, so lines of other
    // groups may stand between i and k.
    std::size_t k = i;
    for (std::size_t j = i; j < lines.size(); ++j)
      if (lines[j].functiongroup == group) k = j;
    if (k > i) {
      // Moves line k to i and shifts the lines between down by one, keeping their order. Lines a,
      // b, c of one group are reversed to c, b, a and end as a, c, b.
      std::rotate(lines.begin() + static_cast<std::ptrdiff_t>(i),
                  lines.begin() + static_cast<std::ptrdiff_t>(k),
                  lines.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      i = k + 1;
    } else {
      ++i;
    }
  }
}

void loadlinesofbarlists(const std::vector<std::string>& names, std::vector<store::barline>& lines,
                         std::int32_t& count) {
  // A result without lines still leaves a blank element 1 for callers that read it, while count is
  // 0.
  lines.assign(2, store::barline{});
  count = 0;
  // Reading a bar list puts its header into the current job and release; the user's own must
  // survive, or the next save would write another release's header.
  const store::jobrecord job = store::stg.curjob;
  const store::releaserecord release = store::stg.currelease;
  std::vector<store::barline> collected(1);
  for (const std::string& name : names) {
    if (blank(name)) continue;
    std::vector<store::barline> work(2);
    const std::string file = store::filenamefrompath(core::ucase(core::trimvariant(name)));
    const platform::fileresult r = store::readbarlistwithheader(store::barlistfullpath(file), work);
    if (!r) platform::msgbox(r.error, platform::okonly + platform::exclamation, "Bar List Not Read");
    // Restored after each file and whether or not the read succeeded, so no header outlasts its
    // own turn of the loop.
    store::stg.curjob = job;
    store::stg.currelease = release;
    for (std::size_t i = 1; i < work.size(); ++i)
      if (!lines::islineblank(work[i])) collected.push_back(work[i]);
  }
  count = static_cast<std::int32_t>(collected.size() - 1);
  if (count > 0) lines = std::move(collected);
}

// --- grouping for the printouts ---

namespace {

// The rules that tell the two printout groupings apart: which lines merely continue the group
// above, and when two lines share a key.
struct keyrules {
  bool estimate;
  bool continuation(const store::barline& l) const {
    if (!estimate) return blank(l.fab);
    const std::string c = core::trimvariant(l.structure);
    return c.empty() || c[0] == '>' || c[0] == '<';
  }
  bool samekey(const store::barline& a, const store::barline& b) const {
    if (!estimate) return same(a.fab, b.fab);
    return same(a.structure, b.structure) && same(a.adde, b.adde);
  }
};

void formruns(const std::vector<store::barline>& lines, const keyrules& rules, std::int16_t& count,
              grouptable& table) {
  const auto n = static_cast<std::int32_t>(lines.size()) - 1;
  table.assign(1, linegroup{});
  count = 0;
  if (n < 1) return;
  table.push_back({1, n});
  for (std::int32_t i = 2; i <= n; ++i) {
    const auto& line = lines[static_cast<std::size_t>(i)];
    if (rules.continuation(line)) continue;
    // Compares with the line directly above, not with the head of the run. C fields A, blank, A
    // therefore give the runs 1-2 and 3-3, which groupby then brings together.
    if (rules.samekey(line, lines[static_cast<std::size_t>(i) - 1])) continue;
    table.back().last = i - 1;
    table.push_back({i, n});
  }
  // Only count is capped at the 16-bit limit; the table keeps all its entries.
  count = static_cast<std::int16_t>(std::min<std::size_t>(table.size() - 1, INT16_MAX));
  if (count == 1 && rules.continuation(lines[1])) count = 0;
}

void groupby(std::vector<store::barline>& lines, const keyrules& rules, std::int16_t& count,
             grouptable& table) {
  formruns(lines, rules, count, table);
  if (count < 1) return;
  const std::size_t n = lines.size() - 1;
  std::vector<store::barline> work(1);
  work.reserve(n + 1);
  for (std::size_t g = 1; g < table.size(); ++g) {
    // A first line of 0 marks a run that has already been moved.
    if (table[g].first == 0) continue;
    // Has to be a copy: heads in lines are blanked further down, and a reference could lose the
    // key in mid-search.
    const store::barline key = lines[static_cast<std::size_t>(table[g].first)];
    for (std::size_t h = 1; h < table.size(); ++h) {
      if (table[h].first <= 0) continue;
      store::barline& head = lines[static_cast<std::size_t>(table[h].first)];
      if (!rules.samekey(head, key)) continue;
      // The head of a run that joins an earlier one is blanked so that it reads as a continuation
      // when the runs are formed again. Under the F field rules the equal keys now stand next to
      // each other and need no blanking.
      if (rules.estimate && h > g) {
        head.structure = blankedlike(head.structure);
        head.adde = blankedlike(head.adde);
      }
      for (std::int32_t i = table[h].first; i <= table[h].last; ++i)
        work.push_back(lines[static_cast<std::size_t>(i)]);
      table[h].first = 0;
    }
  }
  for (std::size_t i = 1; i <= n && i < work.size(); ++i) lines[i] = work[i];
  // The moves have zeroed the table's first lines, so it must be rebuilt from the new order.
  formruns(lines, rules, count, table);
}

}  // namespace

void grouplinesbyffield(std::vector<store::barline>& lines, std::int16_t& count, grouptable& table) {
  // The "ZZ" is written into the caller's array and stays there. With no blank F field left, no
  // line counts as a continuation, so count is 0 only for an array without lines.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (blank(lines[i].fab)) lines[i].fab = "ZZ";
  groupby(lines, keyrules{false}, count, table);
}

void grouplinesbyestimatefields(std::vector<store::barline>& lines, std::int16_t& count,
                                grouptable& table) {
  groupby(lines, keyrules{true}, count, table);
}

}  // namespace lines

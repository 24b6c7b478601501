#pragma once
// A table this workstation edited, saved over a shared file that another workstation may have
// saved since it was read: only the rows edited here are laid over the file as it stands now,
// and a row both workstations changed keeps the other's, named for the box that says so. The
// materials, stock and lap screens save through it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace store {

// base: the table as this workstation read it; mine: as it edited it; theirs: the file as it
// holds it now. All three 1-based (element 0 is not a row); a row past a table's end is a
// default row. key(row) gives what the file holds of a row, so two rows are the same when
// their keys are equal. A row mine left as it was, or changed just as theirs did, is theirs; a
// row only mine changed is mine; a row both changed differently stays theirs and
// label(index, mine's row, theirs' row) is appended to notwritten (which is cleared first).
template <class row, class keyof, class labelof>
std::vector<row> mergechangedrows(const std::vector<row>& base, const std::vector<row>& mine,
                                  const std::vector<row>& theirs, keyof&& key, labelof&& label,
                                  std::vector<std::string>& notwritten) {
  notwritten.clear();
  const std::size_t n = std::max({base.size(), mine.size(), theirs.size(), std::size_t{1}});
  std::vector<row> out(n);
  const row blank{};
  auto at = [&](const std::vector<row>& v, std::size_t i) -> const row& { return i < v.size() ? v[i] : blank; };
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = key(at(base, i)), m = key(at(mine, i)), t = key(at(theirs, i));
    if (m == b || m == t) {
      out[i] = at(theirs, i);
    } else if (t == b) {
      out[i] = at(mine, i);
    } else {
      out[i] = at(theirs, i);
      notwritten.push_back(label(i, at(mine, i), at(theirs, i)));
    }
  }
  return out;
}

}  // namespace store

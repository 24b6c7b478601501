/*
 * Gives a new line another mark when its mark already stands on a different bar, among the
 * existing lines or the other new ones. Lines are compared through barpart, which blanks fields
 * such as quantity and comment, so equal bars may share a mark. Each changed mark is tested again
 * until it is free or no progress is possible.
 */
#include "lines/renumbermarks.h"

#include <set>

#include "core/basic.h"
#include "core/text.h"
#include "lines/compare.h"

namespace lines {

namespace {

store::barline barpart(const store::barline& l) {
  store::barline c = l;
  c.line = 0;
  c.req = 0;
  c.times = 0;
  c.estmult = 0;
  c.plusminus = store::barline{}.plusminus;
  c.qty = 0;
  c.comment = store::barline{}.comment;
  c.commentexpanded = store::barline{}.commentexpanded;
  c.noteonnextline = 0;
  c.code = store::barline{}.code;
  c.cutlen = 0;
  return c;
}

bool samebar(const store::barline& a, const store::barline& b) { return samelineignoringfrel(barpart(a), barpart(b)); }

// The digits at the end of a mark and the part before them.
std::size_t digitsstart(const std::string& mark) {
  std::size_t k = mark.size();
  while (k > 0 && mark[k - 1] >= '0' && mark[k - 1] <= '9') --k;
  return k;
}

// B601 gives 601; a mark without digits at its end gives 0, so its first successor ends in 1.
long long trailingnumber(const std::string& mark) {
  const std::size_t k = digitsstart(mark);
  if (k == mark.size()) return 0;
  long long v = 0;
  for (std::size_t i = k; i < mark.size(); ++i) {
    v = v * 10 + (mark[i] - '0');
    if (v > 1000000000000LL) break;  // marks are 8 characters; this only guards the arithmetic
  }
  return v;
}

}  // namespace

bool renumberclashingmarks(const std::vector<store::barline>& existing, std::vector<store::barline>& newlines,
                           std::vector<std::string>* unresolved) {
  // Kept across all new lines, so the numbers given out do not fall back.
  long long highest = 0;
  bool allresolved = true;
  for (std::size_t i = 1; i < newlines.size(); ++i) {
    std::set<std::string> tried;
    for (;;) {
      if (core::isblanktext(newlines[i].mark)) break;
      const std::string m = core::trimvariant(newlines[i].mark);
      tried.insert(core::ucase(m));
      std::string clashing;
      const auto test = [&](const store::barline& other) {
        if (!core::sametextignorecase(other.mark, m)) return;
        if (samebar(other, newlines[i])) return;
        clashing = core::trimvariant(other.mark);
        highest = std::max(highest, trailingnumber(clashing));
      };
      for (std::size_t e = 1; e < existing.size(); ++e) test(existing[e]);
      for (std::size_t j = 1; j < newlines.size(); ++j)
        if (j != i) test(newlines[j]);
      if (clashing.empty()) break;
      const std::size_t k = digitsstart(clashing);
      const std::string next = (k == clashing.size() ? clashing : clashing.substr(0, k)) + std::to_string(highest + 1);
      const std::string cut = core::left(next, 8);
      // ABCDEFG9 would become ABCDEFG10 and is cut to ABCDEFG1; if that clashes too, the next cut
      // gives the same text. Without this test the loop would not end.
      if (tried.count(core::ucase(cut)) != 0) {
        // Cut back to 8 characters the next number gives a mark already tried: no progress.
        allresolved = false;
        if (unresolved) unresolved->push_back(m + " on new line " + std::to_string(i));
        break;
      }
      newlines[i].mark = core::padright(cut, 8);
    }
  }
  return allresolved;
}

}  // namespace lines

#pragma once
// Small fixtures of the bar list printouts' tests (the bar list, its body, the cut sheet and
// shipping list): a materials row, a bar line, and the texts of a printed page with their places
// in the printouts' grid.
#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "lines/linesfixture.h"
#include "printing/metrics.h"
#include "printing/pages.h"
#include "store/records.h"

namespace printtest {

// A materials row weighed by quantity.
inline materials::materialrecord materialrow(const std::string& category, const std::string& name, double lbs) {
  materials::materialrecord m;
  m.category = category;
  m.ish = " ";
  m.mat6 = name;
  m.wtfactor = "Q";
  m.lbsperunit = lbs;
  return m;
}

// A bar line: quantity, size text, tag length, bend type, mark.
using linestest::bar;

// A text of a page: the columns (tenths of an inch) where it starts and ends, its row (eighths)
// and its size in points.
struct placed {
  std::string text;
  double left, right, row, points;
};
// The texts of a page, their columns counted from fromcolumn (the shipping list's left offset);
// trimmed, without the blanks the printout pads them with.
inline std::vector<placed> placedtexts(const printing::page& p, double fromcolumn = 0, bool trimmed = false) {
  std::vector<placed> out;
  for (const printing::textitem& t : p.texts) {
    const double w = printing::textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    out.push_back({trimmed ? core::trimvariant(t.text) : t.text, t.x * 10 - fromcolumn, (t.x + w) * 10 - fromcolumn,
                   t.y * 8, t.points});
  }
  return out;
}
inline const placed* findtext(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (p.text == what) return &p;
  return nullptr;
}
// The first text that starts with what.
inline const placed* findstart(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (core::left(p.text, what.size()) == what) return &p;
  return nullptr;
}

}  // namespace printtest

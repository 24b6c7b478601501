#pragma once
// Shared pieces of the recut list and load list tests: a fixed clock, bar lines, and the texts of
// a page with their places in columns (tenths of an inch) and rows of a chosen height.
#include <ctime>
#include <string>
#include <vector>

#include "data/records.h"
#include "printing/metrics.h"
#include "printing/pages.h"

namespace llsupport {

inline std::time_t fixedclock() {
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 15;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                          const std::string& typ, const std::string& mark) {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.cutlen = taglen;
  l.typ = typ;
  l.mark = mark;
  return l;
}

struct placed {
  std::string text;
  double left, right, row;  // columns, and rows of the height asked for
  double points;
  std::int32_t color;
};

// rowinches: 1/8 for the bar list grid, 1/6 for the load lists' text lines.
inline std::vector<placed> placedtexts(const printing::page& p, double rowinches) {
  std::vector<placed> out;
  for (const printing::textitem& t : p.texts) {
    const double w = printing::textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    out.push_back({t.text, t.x * 10, (t.x + w) * 10, t.y / rowinches, t.points, t.color});
  }
  return out;
}

inline std::vector<const placed*> findall(const std::vector<placed>& texts, const std::string& what) {
  std::vector<const placed*> out;
  for (const placed& p : texts)
    if (p.text == what) out.push_back(&p);
  return out;
}

inline const placed* find(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (p.text == what) return &p;
  return nullptr;
}

inline bool near(double a, double b) { return a > b - 0.02 && a < b + 0.02; }

}  // namespace llsupport

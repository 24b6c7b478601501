#pragma once
// Checks over a printout as poppler reads it back (pdfread.h): the totals a printout prints and
// where, the unit it names, and no two words of a page covering each other.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "printing/pdfread.h"

namespace totalscheck {

using pdfread::word;

// A whole number as printed ("1,124", "943"); false for any other word.
inline bool number(const std::string& text, double& value) {
  std::string digits;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    else if (c != ',') return false;
  }
  if (digits.empty()) return false;
  value = std::stod(digits);
  return true;
}

// The words of a page in rows (words whose tops lie within 2 points), top to bottom, each row
// left to right.
inline std::vector<std::vector<word>> rows(std::vector<word> words) {
  std::sort(words.begin(), words.end(), [](const word& a, const word& b) { return a.ymin < b.ymin; });
  std::vector<std::vector<word>> out;
  for (const word& w : words) {
    if (out.empty() || w.ymin - out.back().front().ymin > 2) out.emplace_back();
    out.back().push_back(w);
  }
  for (auto& r : out) std::sort(r.begin(), r.end(), [](const word& a, const word& b) { return a.xmin < b.xmin; });
  return out;
}

inline bool istotallabel(const std::string& t) { return t == "TOTALS" || t == "Total" || t == "TOT"; }

// A total a printout prints, with the page it stands on (from 0) and what it is.
struct printedtotal {
  std::size_t page;
  std::string what;
  double value;
};

// Every total of a printout and where it stands: each whole number of a row that begins with a
// total's label ("TOTALS", "Total", "TOT") or of a totals table's rows between its "SIZE" row
// and its total row (a size's own row, which totals that size's lines), each "Total weight for
// size ... is n", "SHEET = n" and "LOAD = n" of a title block, a heading's "Total Wt <unit> n"
// and the summary title's "WEIGHT SUMMARY (n LBS)".
inline std::vector<printedtotal> printedtotals(const std::vector<std::vector<word>>& pages) {
  std::vector<printedtotal> out;
  for (std::size_t n = 0; n < pages.size(); ++n) {
    bool intable = false;
    for (const auto& row : rows(pages[n])) {
      const std::string& first = row.front().text;
      if (first == "SIZE") {
        intable = true;
        continue;
      }
      const bool totalrow = istotallabel(first);
      std::string label;
      for (std::size_t i = 0; i < row.size(); ++i) {
        double v = 0;
        if (i + 4 < row.size() && row[i].text == "Total" && row[i + 1].text == "weight" && row[i + 3].text == "size" &&
            number(row.back().text, v)) {
          out.push_back({n, "size total", v});
          break;
        }
        if ((row[i].text == "SHEET" || row[i].text == "LOAD") && i + 2 < row.size() && row[i + 1].text == "=" &&
            number(row[i + 2].text, v)) {
          out.push_back({n, row[i].text, v});
          continue;
        }
        if (row[i].text == "Total" && i + 3 < row.size() && row[i + 1].text == "Wt" && number(row[i + 3].text, v)) {
          out.push_back({n, "Total Wt " + row[i + 2].text, v});
          continue;
        }
        if (row[i].text == "SUMMARY" && i + 1 < row.size() && row[i + 1].text.size() > 1 &&
            row[i + 1].text[0] == '(' && number(row[i + 1].text.substr(1), v)) {
          out.push_back({n, "WEIGHT SUMMARY", v});
          continue;
        }
        if ((totalrow || intable) && i > 0 && number(row[i].text, v))
          out.push_back({n, (totalrow ? "total row " : "row ") + first, v});
      }
      if (totalrow) intable = false;
    }
  }
  return out;
}

// "" when some word of the printout names the unit ("KG", "(KG)", "LBS", "LB"...), else what is missing.
inline std::string namesunit(const std::vector<std::vector<word>>& pages, const std::string& unit) {
  for (const auto& p : pages)
    for (const word& w : p) {
      std::string t;
      for (char c : w.text) t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (t.find(unit) != std::string::npos) return "";
    }
  return "no word names " + unit;
}

// Words of a page that cover each other by more than a point each way.
inline std::vector<std::string> overlappingwords(const std::vector<word>& words, std::size_t page) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const word& a = words[i];
      const word& b = words[j];
      if (std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin) > 1 &&
          std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin) > 1)
        found.push_back("page " + std::to_string(page + 1) + ": \"" + a.text + "\" and \"" + b.text + "\"");
    }
  return found;
}

}  // namespace totalscheck

#pragma once
// Checks over a printout as poppler reads it back (pdfread.h): every total a page prints is the
// sum of the rows it prints, and no two words of a page cover each other. Each finding is one
// readable line naming the page and the numbers.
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

// The tables of the page: from a row that begins with "SIZE" to the row that begins with a
// total's label, every number of the total row against the numbers of the rows between whose
// right ends stand within 3 points of it. A row that is itself a subtotal ("Mesh Total") or
// carries no label is left out of the sum.
inline std::vector<std::string> tablesums(const std::vector<word>& words, std::size_t page) {
  std::vector<std::string> found;
  const auto r = rows(words);
  for (std::size_t head = 0; head < r.size(); ++head) {
    if (r[head].front().text != "SIZE") continue;
    std::size_t total = head + 1;
    while (total < r.size() && !istotallabel(r[total].front().text) && r[total].front().text != "SIZE") ++total;
    if (total >= r.size() || r[total].front().text == "SIZE") continue;
    for (const word& t : r[total]) {
      double want = 0;
      if (!number(t.text, want)) continue;
      double sum = 0;
      for (std::size_t k = head + 1; k < total; ++k) {
        if (r[k].size() > 1 && r[k][1].text == "Total") continue;  // "Mesh Total"
        for (const word& w : r[k]) {
          double v = 0;
          if (std::fabs(w.xmax - t.xmax) < 3 && number(w.text, v)) sum += v;
        }
      }
      if (sum != want)
        found.push_back("page " + std::to_string(page + 1) + ": " + r[total].front().text + " " + t.text +
                        " at x " + std::to_string(static_cast<int>(t.xmax)) + " but its rows add to " +
                        std::to_string(static_cast<long long>(sum)));
    }
    head = total;
  }
  return found;
}

// The weight table of a title block: the numbers after "=" on the rows from the first "#"
// size label to "SHEET" add up to the SHEET weight; LOAD stands on the row below it.
inline std::vector<std::string> sheetsums(const std::vector<word>& words, std::size_t page, double& sheet,
                                          double& load) {
  std::vector<std::string> found;
  sheet = load = -1;
  double sum = 0;
  for (const auto& row : rows(words))
    for (std::size_t i = 0; i + 2 < row.size(); ++i) {
      if (row[i + 1].text != "=") continue;
      double v = 0;
      if (!number(row[i + 2].text, v)) continue;
      const std::string& label = row[i].text;
      if (label == "SHEET") sheet = v;
      else if (label == "LOAD") load = v;
      else sum += v;
    }
  if (sheet >= 0 && sheet != sum)
    found.push_back("page " + std::to_string(page + 1) + ": SHEET " + std::to_string(static_cast<long long>(sheet)) +
                    " but its rows add to " + std::to_string(static_cast<long long>(sum)));
  return found;
}

// One load, one number: every LOAD of a title block and every heading's "Total Wt <unit> n" of
// the printout read alike, and each is a number of a totals row when the printout has one.
inline std::vector<std::string> loadsagree(const std::vector<std::vector<word>>& pages) {
  std::vector<std::string> found;
  std::vector<std::pair<std::string, double>> loads;
  std::vector<double> totals;
  for (std::size_t n = 0; n < pages.size(); ++n)
    for (const auto& row : rows(pages[n])) {
      const bool totalrow = istotallabel(row.front().text);
      for (std::size_t i = 0; i < row.size(); ++i) {
        double v = 0;
        if (totalrow && number(row[i].text, v)) totals.push_back(v);
        if (row[i].text == "LOAD" && i + 2 < row.size() && row[i + 1].text == "=" && number(row[i + 2].text, v))
          loads.emplace_back("page " + std::to_string(n + 1) + " LOAD", v);
        if (row[i].text == "Total" && i + 3 < row.size() && row[i + 1].text == "Wt" && number(row[i + 3].text, v))
          loads.emplace_back("page " + std::to_string(n + 1) + " Total Wt", v);
      }
    }
  for (const auto& [where, v] : loads) {
    if (v != loads.front().second)
      found.push_back(where + " " + std::to_string(static_cast<long long>(v)) + " but " + loads.front().first +
                      " " + std::to_string(static_cast<long long>(loads.front().second)));
    if (!totals.empty() && std::find(totals.begin(), totals.end(), v) == totals.end())
      found.push_back(where + " " + std::to_string(static_cast<long long>(v)) + " is in no totals row");
  }
  return found;
}

// Every "Total weight for size ... is n" row of a bar list against the weights printed above it
// since the size total before it (over page breaks): the whole numbers of the bar rows (rows
// that begin with a quantity) whose right ends stand within 3 points of n's.
inline std::vector<std::string> sizetotalsums(const std::vector<std::vector<word>>& pages) {
  std::vector<std::string> found;
  std::vector<std::vector<word>> barrows;
  for (std::size_t n = 0; n < pages.size(); ++n)
    for (const auto& row : rows(pages[n])) {
      std::size_t at = 0;
      while (at + 4 < row.size() && !(row[at].text == "Total" && row[at + 1].text == "weight" &&
                                      row[at + 2].text == "for" && row[at + 3].text == "size"))
        ++at;
      double v = 0;
      if (at + 4 < row.size() && number(row.back().text, v)) {
        double sum = 0;
        for (const auto& b : barrows)
          for (std::size_t k = 1; k < b.size(); ++k) {
            double w = 0;
            // "R 190": the weight column shows a dimension instead.
            if (std::fabs(b[k].xmax - row.back().xmax) < 3 && b[k - 1].text != "R" && number(b[k].text, w))
              sum += w;
          }
        if (sum != v)
          found.push_back("page " + std::to_string(n + 1) + ": size " + row[at + 4].text + " total " +
                          row.back().text + " but its rows add to " + std::to_string(static_cast<long long>(sum)));
        barrows.clear();
        continue;
      }
      double q = 0;
      if (number(row.front().text, q)) barrows.push_back(row);
    }
  return found;
}

// The weights the rows of a list print, added over every page: the whole numbers standing
// within 3 points under a column head that names the unit (head, as "KG" or "LB"), from that
// head's row on, not in a weight summary's table (from its "SIZE" row); a weight column showing
// "R <length>" adds nothing.
inline double bodyweightsum(const std::vector<std::vector<word>>& pages, const std::string& head) {
  double sum = 0;
  for (const auto& p : pages) {
    std::vector<double> columns;
    for (const auto& row : rows(p)) {
      if (row.front().text == "SIZE") columns.clear();  // a weight summary's table
      bool headrow = false;
      for (const word& w : row)
        if (w.text == head) {
          if (!headrow) columns.clear();
          headrow = true;
          columns.push_back(w.xmax);
        }
      if (headrow) continue;
      for (std::size_t k = 1; k < row.size(); ++k) {
        double v = 0;
        if (row[k - 1].text == "R" || !number(row[k].text, v)) continue;
        for (double x : columns)
          if (std::fabs(row[k].xmax - x) < 3) sum += v;
      }
    }
  }
  return sum;
}

// Every number of the printout's first totals row.
inline std::vector<double> firsttotalsrow(const std::vector<std::vector<word>>& pages) {
  std::vector<double> out;
  for (const auto& p : pages)
    for (const auto& row : rows(p))
      if (istotallabel(row.front().text)) {
        for (const word& w : row) {
          double v = 0;
          if (number(w.text, v)) out.push_back(v);
        }
        return out;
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

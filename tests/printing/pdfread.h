#pragma once
// A saved printout read back as poppler reads it: the words of each page with their boxes
// (pdftotext -bbox) and the ink of a page (pdftoppm), in points from the paper's top left
// corner, or from each page's origin as it was printed (printing::printedorigins), where the
// page model's columns begin.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "printing/pages.h"

namespace pdfread {

struct word {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  std::string text;
};

inline std::string output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

inline bool havepoppler() {
  return std::system("pdftotext -v >/dev/null 2>&1") == 0 && std::system("pdftoppm -v >/dev/null 2>&1") == 0;
}

// Every page's words, points on the paper.
inline std::vector<std::vector<word>> paperwords(const std::string& pdf) {
  std::vector<std::vector<word>> pages;
  std::istringstream in(output("pdftotext -bbox '" + pdf + "' - 2>/dev/null"));
  const std::regex one(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">(.*)</word>)re");
  for (std::string line; std::getline(in, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (!pages.empty() && std::regex_search(line, m, one))
      pages.back().push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
  }
  return pages;
}

// Every page's words, points from the page's origin as printed: the model's positions times 72.
inline std::vector<std::vector<word>> pagewords(const std::string& pdf, const printing::document& doc) {
  std::vector<std::vector<word>> pages = paperwords(pdf);
  const std::vector<printing::paperpoint> origins = printing::printedorigins(doc);
  for (std::size_t p = 0; p < pages.size() && p < origins.size(); ++p)
    for (word& w : pages[p]) {
      w.xmin -= origins[p].x * 72;
      w.xmax -= origins[p].x * 72;
      w.ymin -= origins[p].y * 72;
      w.ymax -= origins[p].y * 72;
    }
  return pages;
}

inline const word* findword(const std::vector<word>& words, const std::string& text) {
  for (const word& w : words)
    if (w.text == text) return &w;
  return nullptr;
}

// The box round every dot of a page (from 1) that is not white, points on the paper, from the
// page drawn at that many dots per inch. Empty when the page is blank or cannot be drawn.
struct inkbox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
};
inline inkbox pageink(const std::string& pdf, int page, int dpi = 144) {
  inkbox ink;
  const std::string n = std::to_string(page);
  const std::string pgm = output("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " '" + pdf +
                                 "' 2>/dev/null");
  // A binary PGM: "P5", width, height, the largest value, one blank, then the rows.
  std::istringstream head(pgm);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  head >> magic >> width >> height >> maxval;
  if (magic != "P5" || width <= 0 || height <= 0 || maxval != 255) return ink;
  const std::size_t start = static_cast<std::size_t>(head.tellg()) + 1;
  if (pgm.size() < start + static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return ink;
  int minx = width, maxx = -1, miny = height, maxy = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<unsigned char>(pgm[start + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                    static_cast<std::size_t>(x)]);
      if (v >= 224) continue;  // white, or the faintest edge of smoothing
      minx = std::min(minx, x);
      maxx = std::max(maxx, x);
      miny = std::min(miny, y);
      maxy = std::max(maxy, y);
    }
  if (maxx < 0) return ink;
  const double pt = 72.0 / dpi;
  ink = {minx * pt, miny * pt, (maxx + 1) * pt, (maxy + 1) * pt, false};
  return ink;
}

}  // namespace pdfread

#pragma once
// Checks over laid-out pages, measured as the renderers draw (printing/metrics.h): every text,
// line, box and picture lies inside its page's printable area, and no two texts of a page
// cover each other. Each finding is one readable line naming the page and the texts. Positions
// on the paper are those the renderers print at (printing::printedorigins).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "printing/metrics.h"
#include "printing/pages.h"

namespace pagecheck {

// A text's box on the paper, inches: the four corners of its printed characters (leading and
// trailing blanks left out) from the top of its line to its lowest descender, turned by the
// text's angle about its starting point.
struct textbox {
  std::string text;
  std::array<double, 4> x{}, y{};
};

inline bool isblank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0' || c == '\t'; });
}

inline std::vector<textbox> textboxes(const printing::page& p, printing::paperpoint origin) {
  std::vector<textbox> out;
  for (const printing::textitem& t : p.texts) {
    if (isblank(t.text)) continue;
    const std::size_t first = t.text.find_first_not_of(" \t");
    const std::size_t last = t.text.find_last_not_of(" \t");
    const std::string ink = t.text.substr(first, last - first + 1);
    double lead = 0, width = 0;
    if (t.charstep > 0) {
      lead = static_cast<double>(first) * t.charstep;
      width = static_cast<double>(ink.size()) * t.charstep;
    } else {
      lead = printing::textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text.substr(0, first)) / 72;
      width = printing::textwidthpoints(t.fontname, t.points, t.bold, t.italic, ink) / 72;
    }
    const double height = printing::lineheightpoints(t.fontname, t.points, t.bold, t.italic) / 72;
    const double a = t.angle / 10.0 * 3.14159265358979323846 / 180;
    const double c = std::cos(a), s = std::sin(a);
    textbox b;
    b.text = t.text;
    const double along[4] = {lead, lead + width, lead + width, lead};
    const double down[4] = {0, 0, height, height};
    for (int k = 0; k < 4; ++k) {
      b.x[k] = origin.x + t.x + along[k] * c + down[k] * s;
      b.y[k] = origin.y + t.y - along[k] * s + down[k] * c;
    }
    out.push_back(b);
  }
  return out;
}

// Whether two boxes (a text's, or a line as a box of no width) cover each other by more than
// the tolerance (inches) across every axis that could separate them.
inline bool overlap(const textbox& a, const textbox& b, double tolerance) {
  auto range = [](const textbox& q, double nx, double ny, double& lo, double& hi) {
    lo = hi = q.x[0] * nx + q.y[0] * ny;
    for (int k = 1; k < 4; ++k) {
      const double v = q.x[k] * nx + q.y[k] * ny;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  // Along each side of either box and across it (a line has only one side).
  for (const textbox* r : {&a, &b})
    for (int e = 0; e < 2; ++e) {
      const double ex = r->x[e + 1] - r->x[e], ey = r->y[e + 1] - r->y[e];
      const double len = std::hypot(ex, ey);
      if (len <= 0) continue;
      for (const auto& [nx, ny] : {std::pair{ex / len, ey / len}, std::pair{-ey / len, ex / len}}) {
        double alo, ahi, blo, bhi;
        range(a, nx, ny, alo, ahi);
        range(b, nx, ny, blo, bhi);
        if (std::min(ahi, bhi) - std::max(alo, blo) <= tolerance) return false;
      }
    }
  return true;
}

inline std::string where(std::size_t page, const std::string& text) {
  return "page " + std::to_string(page + 1) + ": \"" + text + "\"";
}

// Pairs of texts of one page whose boxes cover each other (by more than a hundredth of an inch).
inline std::vector<std::string> overlappingtexts(const printing::document& doc) {
  std::vector<std::string> found;
  for (std::size_t n = 0; n < doc.pages.size(); ++n) {
    const std::vector<textbox> boxes = textboxes(doc.pages[n], {});
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        if (overlap(boxes[i], boxes[j], 0.01))
          found.push_back(where(n, boxes[i].text) + " and \"" + boxes[j].text + "\"");
  }
  return found;
}

// The lines of a page, and the sides of its rectangles, on the paper as boxes of no width.
inline std::vector<textbox> rules(const printing::page& p, printing::paperpoint origin) {
  std::vector<textbox> out;
  auto add = [&](double x1, double y1, double x2, double y2) {
    textbox b;
    b.text = "line";
    b.x = {origin.x + x1, origin.x + x2, origin.x + x2, origin.x + x1};
    b.y = {origin.y + y1, origin.y + y2, origin.y + y2, origin.y + y1};
    out.push_back(b);
  };
  for (const printing::shapeitem& s : p.shapes) {
    if (s.kind == printing::shapeitem::line) {
      add(s.x1, s.y1, s.x2, s.y2);
    } else if (s.kind == printing::shapeitem::rectangle) {
      add(s.x1, s.y1, s.x2, s.y1);
      add(s.x2, s.y1, s.x2, s.y2);
      add(s.x2, s.y2, s.x1, s.y2);
      add(s.x1, s.y2, s.x1, s.y1);
    }
  }
  return out;
}

// Texts that a line or a side of a box runs through, or comes closer to than the clearance
// (inches) at either end of the text: a value right against its cell's border reads as part of
// the border. Above and below, the text's line already holds room for accents and descenders.
inline std::vector<std::string> textsonrules(const printing::document& doc, double clearance) {
  std::vector<std::string> found;
  for (std::size_t n = 0; n < doc.pages.size(); ++n) {
    std::vector<textbox> boxes = textboxes(doc.pages[n], {});
    for (textbox& b : boxes) {
      const double ex = b.x[1] - b.x[0], ey = b.y[1] - b.y[0], len = std::hypot(ex, ey);
      if (len <= 0) continue;
      const double dx = ex / len * clearance, dy = ey / len * clearance;
      for (int k : {0, 3}) b.x[k] -= dx, b.y[k] -= dy;
      for (int k : {1, 2}) b.x[k] += dx, b.y[k] += dy;
    }
    const std::vector<textbox> lines = rules(doc.pages[n], {});
    for (const textbox& b : boxes)
      for (const textbox& l : lines)
        if (overlap(b, l, -1e-9)) {
          found.push_back(where(n, b.text) + " crossed by a line from " + std::to_string(l.x[0]) + ", " +
                          std::to_string(l.y[0]) + " to " + std::to_string(l.x[1]) + ", " + std::to_string(l.y[1]));
          break;
        }
  }
  return found;
}

// Texts, shapes and pictures reaching out of their page's printable area.
inline std::vector<std::string> outsidearea(const printing::document& doc) {
  std::vector<std::string> found;
  constexpr double slack = 1e-6;
  const std::vector<printing::paperpoint> origins = printing::printedorigins(doc);
  for (std::size_t n = 0; n < doc.pages.size(); ++n) {
    const printing::page& p = doc.pages[n];
    const printing::paperpoint o = origins[n];
    const double left = p.area.left - slack, top = p.area.top - slack;
    const double right = p.paperwidth - p.area.right + slack, bottom = p.paperheight - p.area.bottom + slack;
    auto inside = [&](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
    for (const textbox& b : textboxes(p, o))
      for (int k = 0; k < 4; ++k)
        if (!inside(b.x[k], b.y[k])) {
          found.push_back(where(n, b.text) + " outside the printable area");
          break;
        }
    for (const printing::shapeitem& s : p.shapes)
      if (!inside(o.x + s.x1, o.y + s.y1) || !inside(o.x + s.x2, o.y + s.y2))
        found.push_back("page " + std::to_string(n + 1) + ": a shape from " + std::to_string(s.x1) + ", " +
                        std::to_string(s.y1) + " to " + std::to_string(s.x2) + ", " + std::to_string(s.y2) +
                        " outside the printable area");
    for (const printing::pictureitem& pi : p.pictures)
      if (!inside(o.x + pi.x, o.y + pi.y) || !inside(o.x + pi.x + pi.width, o.y + pi.y + pi.height))
        found.push_back("page " + std::to_string(n + 1) + ": a picture outside the printable area");
  }
  return found;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

}  // namespace pagecheck

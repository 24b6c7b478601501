#pragma once
// What stands on something else in a saved drawing read back, each text measured as the
// drawing draws it (its drawn extents: its real width and height, turned by its rotation).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad.h"

namespace rangetest {

struct drawnsegment {
  platform::cad::point a, b;
};

// Whether the segment passes through the inside of the box.
inline bool segmentthrough(const platform::cad::point& p, const platform::cad::point& q, const platform::cad::bbox& b) {
  double t0 = 0, t1 = 1;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double pp[4] = {-dx, dx, -dy, dy}, qq[4] = {p.x - b.min.x, b.max.x - p.x, p.y - b.min.y, b.max.y - p.y};
  for (int i = 0; i < 4; ++i) {
    if (pp[i] == 0) {
      if (qq[i] <= 0) return false;
      continue;
    }
    const double t = qq[i] / pp[i];
    if (pp[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

inline bool boxesoverlap(const platform::cad::bbox& a, const platform::cad::bbox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The drawing saved as DXF to the host path and opened again into back.
inline bool savedandread(const platform::cad::document& doc, const std::string& hostpath, platform::cad::document& back) {
  std::ofstream(hostpath) << platform::cad::dxftext(doc);
  std::ifstream in(hostpath);
  std::stringstream text;
  text << in.rdbuf();
  return platform::cad::opendxftext(text.str(), "C:\\BACK.DXF", back).ok;
}

// The findings in the saved drawing, one line each: two texts on each other, an outline's side
// ("outline"), a bar, a line or a leader through a text (a leader may end on the text it joins;
// an opening's label stands where the opening's diagonals cross). Then "bubbles " (none are
// looked for) and a line counting the outlines, bars and texts.
inline std::string drawnoverlaps(const platform::cad::document& doc, const std::string& hostpath) {
  using platform::cad::entitykind;
  platform::cad::document back;
  if (!savedandread(doc, hostpath, back)) return "not read back\n";
  struct text {
    std::string words;
    platform::cad::bbox box;
  };
  std::vector<text> texts;
  std::vector<drawnsegment> sides, bars, lines;
  std::vector<std::vector<drawnsegment>> leaderlines;
  std::size_t outlines = 0, barcount = 0;
  for (const std::string& h : back.order()) {
    const platform::cad::entity* e = back.byhandle(h);
    const std::vector<platform::cad::point>& p = e->points;
    if (e->kind == entitykind::text) {
      if (const auto b = back.boundingbox(*e)) texts.push_back({e->text, *b});
    } else if (e->kind == entitykind::lwpolyline && e->closed && p.size() > 1) {
      ++outlines;
      for (std::size_t i = 0; i < p.size(); ++i) sides.push_back({p[i], p[(i + 1) % p.size()]});
    } else if (e->kind == entitykind::lwpolyline && p.size() > 1) {
      ++barcount;
      for (std::size_t i = 0; i + 1 < p.size(); ++i) bars.push_back({p[i], p[i + 1]});
    } else if (e->kind == entitykind::line && p.size() > 1) {
      lines.push_back({p[0], p[1]});
    } else if (e->kind == entitykind::leader && p.size() > 1) {
      leaderlines.emplace_back();
      for (std::size_t i = 0; i + 1 < p.size(); ++i) leaderlines.back().push_back({p[i], p[i + 1]});
    }
  }
  std::string out;
  const auto through = [](const std::vector<drawnsegment>& list, const platform::cad::bbox& b) {
    return std::any_of(list.begin(), list.end(), [&](const drawnsegment& s) { return segmentthrough(s.a, s.b, b); });
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const text& t = texts[i];
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (boxesoverlap(t.box, texts[j].box)) out += "texts " + t.words + " / " + texts[j].words + "\n";
    // A range's header stands a quarter of its height over the outline's top edge, as ranges
    // write it: an "@" dips to the edge.
    if (t.words.rfind("Structure below:", 0) != 0 && through(sides, t.box)) out += "outline through " + t.words + "\n";
    if (through(bars, t.box)) out += "bar through " + t.words + "\n";
    if (t.words.rfind("Opg #", 0) != 0 && t.words.rfind("Knockout", 0) != 0 && through(lines, t.box))
      out += "line through " + t.words + "\n";
    // A leader ends at the ink of the label it joins, inside its box: that leader is its own.
    if (std::any_of(leaderlines.begin(), leaderlines.end(), [&](const std::vector<drawnsegment>& l) {
          const platform::cad::point& end = l.back().b;
          const bool joins = end.x >= t.box.min.x - 1e-6 && end.x <= t.box.max.x + 1e-6 &&
                             end.y >= t.box.min.y - 1e-6 && end.y <= t.box.max.y + 1e-6;
          return !joins && through(l, t.box);
        }))
      out += "leader through " + t.words + "\n";
  }
  return out + "bubbles \noutlines " + std::to_string(outlines) + " bars " + std::to_string(barcount) + " texts " +
         std::to_string(texts.size()) + "\n";
}

}  // namespace rangetest

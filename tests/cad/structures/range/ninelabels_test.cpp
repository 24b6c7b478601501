// Ranges over nine outlines a detailer draws side by side in one drawing (a flat top, tops of
// 1 in 4, 1 in 1 and 4 in 1, an L, a trapezoid, a wall with a door and a window, a strip and a
// slab just above it): read back from the saved drawing, every text stands on no other text and
// no bar or outline side runs through it, measured as the texts are drawn; every label stands
// nearer its own range's bars than any other range's bars or outline; and a leader joins each
// label set off its piece to that piece. The saved drawings are read again by the independent
// ink reader, as the window draws them and as a CAD program's stroke font does.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/structures/range/drawnoverlaps.h"
#include "cad/structures/range/inkcheck.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"
#include "support/command.h"

namespace {

using namespace rangetest;
using platform::cad::bbox;

class ninelabels : public range {
 protected:
  void textheight(double h) {
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
  }
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
};

using segment = drawnsegment;

double pointgap(const point& p, const bbox& b) {
  return std::hypot(std::max({0.0, b.min.x - p.x, p.x - b.max.x}), std::max({0.0, b.min.y - p.y, p.y - b.max.y}));
}

// The gap between a box and a segment, sampled finely enough for a label's check.
double gap(const segment& s, const bbox& b) {
  if (segmentthrough(s.a, s.b, b)) return 0;
  double g = 1e300;
  for (int i = 0; i <= 200; ++i) {
    const double t = i / 200.0;
    g = std::min(g, pointgap(point{s.a.x + (s.b.x - s.a.x) * t, s.a.y + (s.b.y - s.a.y) * t, 0}, b));
  }
  return g;
}

TEST_F(ninelabels, everyLabelStandsClearAndNearestItsOwnPiece) {
  struct outline {
    const char* name;
    std::vector<point> corners;
    std::vector<std::vector<point>> openings;
  };
  const auto box = [](double x, double y, double w, double h) {
    return std::vector<point>{{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
  };
  // Three rows, the outlines eight feet apart; the slab a foot and a half over the strip.
  const std::vector<outline> outlines = {
      {"flat", box(0, 0, 240, 96), {}},
      {"1 in 4", {{336, 0, 0}, {576, 0, 0}, {576, 156, 0}, {336, 96, 0}}, {}},
      {"1 in 1", {{672, 0, 0}, {912, 0, 0}, {912, 336, 0}, {672, 96, 0}}, {}},
      {"4 in 1", {{1008, 0, 0}, {1068, 0, 0}, {1068, 336, 0}, {1008, 96, 0}}, {}},
      {"L", {{0, -400, 0}, {240, -400, 0}, {240, -304, 0}, {96, -304, 0}, {96, -160, 0}, {0, -160, 0}}, {}},
      {"trapezoid", {{336, -400, 0}, {576, -400, 0}, {528, -304, 0}, {384, -304, 0}}, {}},
      {"wall", box(672, -400, 240, 120), {box(708, -388, 36, 84), box(792, -352, 72, 36)}},
      {"strip", box(0, -600, 240, 12), {}},
      {"slab", box(0, -570, 240, 72), {}},
  };
  std::string files;
  std::vector<std::string> said;
  for (const double h : {6.0, 12.0}) {
    SCOPED_TRACE("texts " + core::numtext(h) + " high");
    for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
    textheight(h);
    // The outlines drawn first, then a range over each, as a detailer lays them.
    std::vector<entity*> drawn;
    for (const outline& o : outlines) {
      drawn.push_back(rectangle(0, 0, 1, 1));
      drawn.back()->points = o.corners;
      for (const auto& opening : o.openings) rectangle(0, 0, 1, 1)->points = opening;
    }
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      // Both ways at 1-00, 20-00 stock lapped 2-00, 0-03 clear.
      store::barline l = rang({{1, 48}, {2, 960}, {3, 96}, {12, 12}});
      l.callno = static_cast<std::int16_t>(10 + k);
      std::vector<store::barline> generated = draw(l, drawn[k]);
      cad::rangbentlabelsdraw(generated);
    }
    // Read back from the saved drawing: nothing stands on anything else.
    const std::string found = drawnoverlaps(*doc, drive.root() + "/nine.dxf");
    const std::string file = drive.root() + "/nine" + core::numtext(h) + ".dxf";
    std::ofstream(file) << platform::cad::dxftext(*doc);
    files += " " + file;
    said.push_back("the nine outlines, texts " + core::numtext(h) + " high");
    EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
    platform::cad::document back;
    ASSERT_TRUE(savedandread(*doc, drive.root() + "/nine.dxf", back));
    struct label {
      const entity* e;
      bbox b;
      std::int32_t callno;
    };
    std::vector<label> texts;
    std::map<std::int32_t, std::vector<segment>> bars;  // by call number
    std::vector<std::pair<std::size_t, std::vector<segment>>> sides;  // by outline
    std::vector<segment> leaders;
    for (const auto& handle : back.order()) {
      const entity* e = back.byhandle(handle);
      std::string mark;
      if (e->kind == entitykind::text) {
        const auto b = back.boundingbox(*e);
        ASSERT_TRUE(b) << e->text;
        texts.push_back({e, *b, cad::Coval(e, mark)});
      } else if (e->kind == entitykind::leader) {
        for (std::size_t i = 0; i + 1 < e->points.size(); ++i) leaders.push_back({e->points[i], e->points[i + 1]});
      } else if (e->kind == entitykind::lwpolyline && e->closed) {
        std::vector<segment> s;
        for (std::size_t i = 0; i < e->points.size(); ++i)
          s.push_back({e->points[i], e->points[(i + 1) % e->points.size()]});
        // The outline each side belongs to: the one whose corners it shares, or that holds it.
        std::size_t owner = outlines.size();
        for (std::size_t k = 0; k < outlines.size() && owner == outlines.size(); ++k) {
          if (outlines[k].corners[0].x == e->points[0].x && outlines[k].corners[0].y == e->points[0].y) owner = k;
          for (const auto& opening : outlines[k].openings)
            if (opening[0].x == e->points[0].x && opening[0].y == e->points[0].y) owner = k;
        }
        ASSERT_LT(owner, outlines.size());
        sides.emplace_back(owner, s);
      } else if (e->kind == entitykind::lwpolyline) {
        for (std::size_t i = 0; i + 1 < e->points.size(); ++i)
          bars[cad::Coval(e, mark)].push_back({e->points[i], e->points[i + 1]});
      }
    }
    ASSERT_EQ(bars.size(), outlines.size()) << "each outline has its range's bars";
    std::size_t labels = 0, leadered = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const label& t = texts[i];
      const std::string& words = t.e->text;
      const bool header = words.rfind("Structure below:", 0) == 0;
      // A leader that ends on a label starts on that label's own piece.
      const segment* joined = nullptr;
      for (const segment& s : leaders)
        if (pointgap(s.b, t.b) <= 1e-6) joined = &s;
      // The list of labels not at their bars is read by the ink reader below.
      if (header || words == cad::ranglisttitle || words.rfind("Line", 0) == 0) continue;
      ++labels;
      const std::size_t k = static_cast<std::size_t>(t.callno - 10);
      ASSERT_LT(k, outlines.size()) << words;
      const std::string where = "\"" + words + "\" of the " + outlines[k].name + " at " +
                                core::numtext(t.e->points[0].x) + ", " + core::numtext(t.e->points[0].y);
      if (joined) {
        ++leadered;
        double onbar = 1e300;
        for (const segment& s : bars[t.callno]) onbar = std::min(onbar, gap(s, bbox{joined->a, joined->a}));
        // On the piece's line: a lapped run's every second bar stands beside it.
        EXPECT_LT(onbar, 1.0) << where << ": its leader starts off its range's bars";
        continue;
      }
      // Nearer its own range's bars than any other's bars or outline.
      double own = 1e300, other = 1e300;
      for (const auto& [callno, list] : bars)
        for (const segment& s : list) {
          double& nearest = callno == t.callno ? own : other;
          nearest = std::min(nearest, gap(s, t.b));
        }
      for (const auto& [j, list] : sides)
        if (j != k)
          for (const segment& s : list) other = std::min(other, gap(s, t.b));
      EXPECT_LT(own, other) << where;
    }
    EXPECT_GE(labels, 2 * outlines.size()) << "a label of each way's pieces at the least";
    // The sloped tops' many short pieces leave some labels no free place beside them.
    if (h == 12) EXPECT_GE(leadered, 1u);
  }
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  const std::string out = testsupport::pythonoutput(script + " 1.6 --stroke" + files);
  std::size_t drawings = 0;
  EXPECT_EQ(inkfindings(out, said, drawings), "");
  EXPECT_EQ(drawings, said.size()) << out;
}

}  // namespace

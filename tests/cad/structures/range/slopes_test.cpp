// A range of bars over outlines of every slope a detailer draws (a flat top, a roof of 1 in 4,
// one of 1 in 1, a steep side), with short pieces under the slope and long ones beside them:
// no two of its texts meet and no bar runs through a text, each measured as it is drawn in the
// saved drawing.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/cadprefs.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/range/drawnoverlaps.h"
#include "detailing/gridstate.h"

namespace {

using namespace rangetest;

class rangeslopes : public range {
 protected:
  // Texts of the height, the release's and the drawing style's.
  void textheight(double h) {
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
  }
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
  entity* polygon(std::initializer_list<point> corners) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = corners;
    r.closed = true;
    return doc->byhandle(doc->add(r).handle);
  }
};

TEST_F(rangeslopes, noTextMeetsAnotherOrABarWhateverTheSlope) {
  struct outline {
    const char* name;
    std::vector<point> corners;
  };
  // 20-00 long and 8-00 high at the low end; bars at 1-00 both ways.
  const outline cases[] = {
      {"flat", {{0, 0, 0}, {240, 0, 0}, {240, 96, 0}, {0, 96, 0}}},
      {"1 in 4", {{0, 0, 0}, {240, 0, 0}, {240, 156, 0}, {0, 96, 0}}},
      {"1 in 1", {{0, 0, 0}, {240, 0, 0}, {240, 336, 0}, {0, 96, 0}}},
      {"a steep side", {{0, 0, 0}, {240, 0, 0}, {216, 96, 0}, {0, 96, 0}}},
  };
  // Texts a third of the spacing high, and two thirds, where a label is as long as its piece.
  for (const double h : {4.0, 8.0})
  for (const outline& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", texts " + core::numtext(h) + " high");
    textheight(h);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    entity* o = polygon({});
    o->points = c.corners;
    std::vector<store::barline> generated = draw(rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}}), o);
    cad::rangbentlabelsdraw(generated);
    const std::string found = drawnoverlaps(*doc, drive.root() + "/slope.dxf");
    EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
    // Every label by its piece: inside the outline's box or within a bubble's reach of it (five
    // text heights), as the reader's check of other structures has it, or joined to its piece by
    // a leader that ends at it.
    const auto outline = doc->boundingbox(*o);
    ASSERT_TRUE(outline);
    std::vector<point> leaderends;
    for (entity* e : all())
      if (e->kind == entitykind::leader && !e->points.empty()) leaderends.push_back(e->points.back());
    std::size_t texts = 0;
    for (entity* e : all()) {
      if (e->kind != entitykind::text) continue;
      ++texts;
      const auto b = doc->boundingbox(*e);
      ASSERT_TRUE(b);
      if (std::any_of(leaderends.begin(), leaderends.end(), [&](const point& p) {
            return p.x >= b->min.x - 0.1 * h && p.x <= b->max.x + 0.1 * h && p.y >= b->min.y - 0.1 * h &&
                   p.y <= b->max.y + 0.1 * h;
          }))
        continue;
      const double gapx = std::max({0.0, outline->min.x - b->max.x, b->min.x - outline->max.x});
      const double gapy = std::max({0.0, outline->min.y - b->max.y, b->min.y - outline->max.y});
      EXPECT_LE(std::hypot(gapx, gapy), 5 * h) << e->text << " at " << e->points[0].x << ", " << e->points[0].y;
    }
    EXPECT_GE(texts, 3u) << "the header and a label of each way's pieces at the least";
  }
}

// The same four outlines drawn into one drawing side by side, further apart than a header is
// long, each a range of its own: every text of the finished drawing stands on no other text
// and under no bar or side of any of them, measured as drawn in the saved drawing; every label
// stands beside a run of its own range, within two text heights of it, or is joined to its
// piece by a leader;
// and each outline's labels stand just where they stand when the outline is drawn alone.
TEST_F(rangeslopes, labelsOfFourOutlinesInOneDrawingStandBesideTheirOwnRunsAsWhenAlone) {
  const std::vector<std::vector<point>> outlines = {
      {{0, 0, 0}, {240, 0, 0}, {240, 96, 0}, {0, 96, 0}},
      {{0, 0, 0}, {240, 0, 0}, {240, 156, 0}, {0, 96, 0}},
      {{0, 0, 0}, {240, 0, 0}, {240, 336, 0}, {0, 96, 0}},
      {{0, 0, 0}, {240, 0, 0}, {216, 96, 0}, {0, 96, 0}},
  };
  const double apart = 640;
  const auto drawone = [&](std::size_t k, double x) {
    entity* o = polygon({});
    o->points = outlines[k];
    for (point& p : o->points) p.x += x;
    store::barline l = rang({{1, 48}, {2, 960}, {3, 96}, {12, 8}});
    l.callno = static_cast<std::int16_t>(10 + k);
    std::vector<store::barline> generated = draw(l, o);
    cad::rangbentlabelsdraw(generated);
  };
  // The texts of outline k's range: words, place from the outline's corner, height, angle,
  // to a millionth of a unit.
  const auto textsof = [&](std::size_t k, double x) {
    std::vector<std::string> out;
    for (entity* e : all()) {
      std::string mark;
      if (e->kind != entitykind::text || cad::Coval(e, mark) != static_cast<std::int32_t>(10 + k)) continue;
      std::ostringstream t;
      t << e->text;
      for (const double v : {e->points[0].x - x, e->points[0].y, e->height, e->rotation})
        t << " " << std::llround(v * 1e6);
      out.push_back(t.str());
    }
    return out;
  };
  for (const double h : {4.0, 8.0}) {
    SCOPED_TRACE("texts " + core::numtext(h) + " high");
    textheight(h);
    std::vector<std::vector<std::string>> alone;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
      drawone(k, 0);
      alone.push_back(textsof(k, 0));
    }
    for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
    for (std::size_t k = 0; k < outlines.size(); ++k) drawone(k, apart * static_cast<double>(k));
    const std::string found = drawnoverlaps(*doc, drive.root() + "/four.dxf");
    EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      SCOPED_TRACE("outline " + std::to_string(k + 1));
      EXPECT_EQ(textsof(k, apart * static_cast<double>(k)), alone[k]);
      // Each label by a run of its own range that reads its way: the gap between its box and
      // the bar no more than two text heights.
      std::map<std::string, int> kinds;
      std::vector<point> leaders;  // where each leader ends
      for (entity* e : all())
        if (e->kind == entitykind::leader && !e->points.empty()) leaders.push_back(e->points.back());
      for (entity* t : all()) {
        std::string mark;
        if (t->kind != entitykind::text || cad::Coval(t, mark) != static_cast<std::int32_t>(10 + k)) continue;
        if (t->text.rfind("Structure below:", 0) == 0) continue;
        ++kinds[std::fabs(std::sin(t->rotation)) > 0.5 ? "up" : "across"];
        const platform::cad::bbox b = *doc->boundingbox(*t);
        // A label set off its piece is joined to it by a leader.
        if (std::any_of(leaders.begin(), leaders.end(), [&](const point& p) {
              return p.x >= b.min.x - 1e-6 && p.x <= b.max.x + 1e-6 && p.y >= b.min.y - 1e-6 && p.y <= b.max.y + 1e-6;
            }))
          continue;
        double nearest = 1e9;
        for (entity* e : all()) {
          if (e->kind != entitykind::lwpolyline || e->closed || cad::Coval(e, mark) != static_cast<std::int32_t>(10 + k))
            continue;
          for (std::size_t i = 0; i + 1 < e->points.size(); ++i) {
            const point &p = e->points[i], &q = e->points[i + 1];
            const double l = std::hypot(q.x - p.x, q.y - p.y);
            if (!(l > 0) || std::fabs((q.x - p.x) * std::cos(t->rotation) + (q.y - p.y) * std::sin(t->rotation)) / l < 0.985)
              continue;
            const double gx = std::max({0.0, std::min(p.x, q.x) - b.max.x, b.min.x - std::max(p.x, q.x)});
            const double gy = std::max({0.0, std::min(p.y, q.y) - b.max.y, b.min.y - std::max(p.y, q.y)});
            nearest = std::min(nearest, std::hypot(gx, gy));
          }
        }
        // Every second bar of a lapped run stands beside the run's line by 1.5 bar diameters.
        EXPECT_LE(nearest, 2 * h + 1.5 * 0.625 + 1e-6) << t->text << " at " << t->points[0].x << ", " << t->points[0].y;
      }
      EXPECT_GE(kinds["up"], 1) << "no label of the upright runs";
      EXPECT_GE(kinds["across"], 1) << "no label of the runs across";
    }
  }
}

}  // namespace

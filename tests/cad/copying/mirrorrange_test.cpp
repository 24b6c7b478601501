// Ranges with their labels and leaders copied and mirrored as a detailer copies a structure: a
// row of outlines of the kinds a wall job has (flat tops, tops of 1 in 1, slopes from 1 in 8 to
// 8 in 1, an L, a wall with an opening), hooked bars or straight, texts 1 to 48 high, each
// drawing copied by the program's copy (on either host) about a vertical line, about a horizontal one and
// displaced, clear of the original. The saved drawings are read by the folder's own ink reader
// (mirrorink.h), as the window draws them and as a stroke font's longer letters are drawn: the
// copies bring no finding the original does not have (texts on texts, bars, sides, lines or
// leaders through texts, leaders that end on no text of theirs).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/copying/copy.h"
#include "cad/copying/mirrorink.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "support/command.h"

namespace {

using namespace rangetest;

class mirrorrange : public range {
 protected:
  void SetUp() override {
    range::SetUp();
    cad::resetcopyglobals();
    detailing::resetgridstate();
    detailing::dg.zgrid.setmaxrows(25);
    detailing::dg.zgrid.setmaxcols(30);
    detailing::dg.zgrid.setactivecell(1, 1);
    detailing::dg.vsbCurrenttopindex.value = 1;
    detailing::dg.linearray = std::vector<store::barline>(2);
  }
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    detailing::resetgridstate();
    range::TearDown();
  }
};

struct outlinekind {
  std::string name;
  std::vector<point> corners;                // from (0, 0), the low left corner
  std::vector<std::vector<point>> openings;  // likewise
};

std::vector<point> box(double x, double y, double w, double h) {
  return {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
}

outlinekind outlineof(int k, std::mt19937& g) {
  const auto pick = [&](double lo, double hi) { return std::round(std::uniform_real_distribution<double>(lo, hi)(g)); };
  const double w = pick(60, 240), h = pick(48, 120);
  switch (k) {
    case 0: return {"flat", box(0, 0, w, h), {}};
    case 1: return {"1 in 1", {{0, 0, 0}, {w, 0, 0}, {w, h + w, 0}, {0, h, 0}}, {}};
    case 2: {
      const double rise = std::pow(8.0, std::uniform_real_distribution<double>(-1, 1)(g));
      const double run = std::min(w, 240 / rise);
      return {"a slope of " + core::numtext(rise), {{0, 0, 0}, {run, 0, 0}, {run, h + run * rise, 0}, {0, h, 0}}, {}};
    }
    case 3: return {"L", {{0, 0, 0}, {w, 0, 0}, {w, h / 2, 0}, {w / 3, h / 2, 0}, {w / 3, h + 48, 0}, {0, h + 48, 0}}, {}};
    default: {
      const double ww = std::max(w, 150.0), hh = std::max(h, 96.0);
      return {"wall", box(0, 0, ww, hh), {box(24, 12, 36, hh - 36)}};
    }
  }
}

// Each finding line of the reader, counted, by the drawing it was found in.
std::vector<std::map<std::string, int>> readfindings(const std::string& out) {
  std::vector<std::map<std::string, int>> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) found.emplace_back();
    else if (!found.empty()) ++found.back()[line];
  }
  return found;
}

TEST_F(mirrorrange, aCopyOrMirrorOfRangesBringsNoFindingTheOriginalDoesNotHave) {
  const std::string script = drive.root() + "/mirrorink.py";
  std::ofstream(script) << copytest::mirrorinkscript;
  const double heights[] = {1, 2, 3, 4, 6, 9, 12, 18, 24, 32, 40, 48};
  std::string files;
  std::vector<std::string> said;
  std::size_t upright = 0, leaders = 0, entities = 0;
  for (unsigned seed = 1; seed <= std::size(heights); ++seed) {
    std::mt19937 g(seed);
    const double h = heights[seed - 1];
    // Either host's copy: each places texts itself.
    host(seed % 2 == 1);
    for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
    cad::ca = {};
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
    const int count = std::uniform_int_distribution<int>(2, 3)(g);
    std::ostringstream text;
    text << "seed " << seed << (seed % 2 ? ", IntelliCAD" : ", AutoCAD") << ", texts " << h << " high:";
    double x = 0;
    std::vector<std::pair<entity*, store::barline>> ranges;
    for (int i = 0; i < count; ++i) {
      const outlinekind o = outlineof(std::uniform_int_distribution<int>(0, 4)(g), g);
      const auto placed = [&](std::vector<point> v) {
        for (point& p : v) p.x += x;
        return v;
      };
      entity* drawn = rectangle(0, 0, 1, 1);
      drawn->points = placed(o.corners);
      for (const auto& hole : o.openings) rectangle(0, 0, 1, 1)->points = placed(hole);
      double right = 0;
      for (const point& p : o.corners) right = std::max(right, p.x);
      const int gap = std::uniform_int_distribution<int>(12, 120)(g), spacing = std::uniform_int_distribution<int>(8, 18)(g);
      x += right + gap;
      const bool hooked = std::uniform_int_distribution<int>(0, 1)(g) == 1;
      store::barline l = range::rang({{1, spacing * 4}, {2, 960}, {3, 96}, {12, 12}});
      if (hooked)
        for (const int k : {4, 5, 6, 7}) l.dfinputs[static_cast<std::size_t>(k)] = 48;
      l.callno = static_cast<std::int16_t>(10 + i);
      ranges.emplace_back(drawn, l);
      text << " " << o.name << (hooked ? " hooked" : "") << " @ " << spacing << " (gap " << gap << ")";
    }
    for (auto& [outline, line] : ranges) {
      std::vector<store::barline> generated = draw(line, outline);
      cad::rangbentlabelsdraw(generated);
    }
    const std::vector<std::string> original = doc->order();
    entities += original.size();
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    for (const std::string& k : original) {
      const entity* e = doc->byhandle(k);
      if (e->kind == entitykind::text && std::fabs(std::cos(e->rotation)) < 1e-9) ++upright;
      if (e->kind == entitykind::leader) ++leaders;
      if (const auto b = doc->boundingbox(*e)) {
        minx = std::min(minx, b->min.x), miny = std::min(miny, b->min.y);
        maxx = std::max(maxx, b->max.x), maxy = std::max(maxy, b->max.y);
      }
    }
    const std::string stem = drive.root() + "/range" + std::to_string(seed);
    std::ofstream(stem + "a.dxf") << platform::cad::dxftext(*doc);
    // Every callout of the drawing copied, three times over, each copy clear of the others: the
    // first by the "Copy" command as the detailer gives it (every entity chosen, a mirror line
    // picked), the others by its drawing half.
    const double margin = 20 * h + 120;
    cad::resetcopyglobals();
    picks->selections = {original};
    picks->points = {point{maxx + margin / 2, 0, 0}, point{maxx + margin / 2, 10, 0}};
    dialogs->expectmsgbox("= Total Callouts you selected to be Copied", platform::resok)
        .expectmsgbox("Do you want to Copy rather than Copy and Mirror all objects?", platform::resno)
        .expectmsgbox("Procedure Successfully Completed", platform::resok);
    core::flag made = 0;
    const std::size_t drawn = doc->count();
    cad::cmdCopycalloutsSUB(made, 1);
    EXPECT_NE(made, 0) << text.str();
    EXPECT_EQ(doc->count(), 2 * drawn) << text.str();
    for (int copy = 1; copy < 3; ++copy) {
      cad::calloutcopy w;
      w.calloutcopymarks.assign(cad::ca.callouts.size(), {0, 0});
      for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
        if (cad::ca.calloutlinks[k].callno > 0 && doc->byhandle(core::trimvariant(cad::ca.calloutlinks[k].handle)) &&
            std::find(original.begin(), original.end(), core::trimvariant(cad::ca.calloutlinks[k].handle)) != original.end())
          w.mark(cad::ca.calloutlinks[k].callno);
      w.mirror = copy == 1;
      if (copy == 1) w.y1 = w.y2 = miny - margin / 2, w.x1 = 0, w.x2 = 10;
      if (copy == 2) w.dx = minx - maxx - margin, w.dy = 0;
      cad::cpg.copyselection = original;
      cad::copycalloutentities(w);
      EXPECT_EQ(w.copyhandlemap.size(), original.size()) << text.str();
      EXPECT_EQ(w.overtexts, 0) << text.str();
    }
    std::ofstream(stem + "b.dxf") << platform::cad::dxftext(*doc);
    files += " " + stem + "a.dxf " + stem + "b.dxf";
    said.push_back(text.str());
  }
  // The drawings hold what the copy must keep: labels reading upward and leaders to labels.
  EXPECT_GE(upright, 10u);
  EXPECT_GE(leaders, 5u);
  EXPECT_GE(entities, 500u);
  // Read as the window draws them, and as a stroke font's letters 13 % longer are drawn.
  for (const std::string mode : {"", " --longer=1.13"}) {
    SCOPED_TRACE(mode.empty() ? "as the window draws it" : "as a stroke font draws it");
    const std::string out = testsupport::pythonoutput(script + mode + files);
    const auto found = readfindings(out);
    ASSERT_EQ(found.size(), 2 * said.size()) << out;
    for (std::size_t k = 0; k < said.size(); ++k) {
      SCOPED_TRACE(said[k]);
      const auto& before = found[2 * k];
      for (const auto& [line, n] : found[2 * k + 1]) {
        const auto was = before.find(line);
        EXPECT_LE(n, 4 * (was == before.end() ? 0 : was->second)) << line;
      }
    }
  }
}

}  // namespace

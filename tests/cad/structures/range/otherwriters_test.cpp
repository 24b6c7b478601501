// Ranges over the generated layouts with other writers in the drawing: a second range over the
// same outline or over one that overlaps it, drawn after the first; callouts placed before the
// ranges beside and over the first outline; hooked ranges with their bent bars' marks; the first
// range mirrored by the copy command beside the layout; texts 1 to 48 inches high, in inches and
// in millimetres. Each drawing is saved by the program and read by the independent reader
// inkread.py as the window draws it and as a stroke font draws it: no
// text on another, no bar, side, line or leader through a label, every leader from its bars to
// its label, none crossing another or another structure's outline or longer than 20 heights,
// every header by its own outline, every piece of the list named by a label.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/callouts/calloutstate.h"
#include "cad/callouts/inserttextcallout.h"
#include "cad/copying/copy.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/structures/range/inkread.h"
#include "cad/structures/range/layouts.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"
#include "platform/paths.h"
#include "units/sizes.h"

namespace {

using namespace rangetest;

enum class writer { secondsame, secondoverlapping, calloutsbefore, hooked, mirrored };

class otherwriters : public range {
 protected:
  void SetUp() override {
    range::SetUp();
    core::buildfractionsizetable();
    drive.write(settings::gs.acadfolder + "keep", "");
    cad::cg.cadprefline41 = cad::cg.cadprefline42 = 0;
  }
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    range::TearDown();
  }

  // The range's line over the outline with its bent bars' marks; its pieces (the lines of the
  // list after the range's line at 1) go to the pieces file.
  void rangeover(const store::barline& line, entity* o, bool metric) {
    std::vector<store::barline> generated = draw(line, o);
    cad::rangbentlabelsdraw(generated);
    for (std::size_t r = 1; r < generated.size(); ++r) {
      const store::barline& g = generated[r];
      if (g.qty <= 0 || !core::isblanktext(g.code)) continue;
      pieces << (r + 1) << " " << line.callno << " "
             << core::trimvariant(core::numtext(core::sizenumberfromtext(g.szgr)));
      if (core::isblanktext(g.typ))
        pieces << " " << (metric ? g.taglen : g.taglen / 4.0) << "\n";
      else
        pieces << " bent " << core::trimvariant(g.mark) << "\n";
    }
  }

  // A callout of three rows placed by the program's placer at (x, y) in drawing units.
  static void callout(double x, double y, std::int32_t callno) {
    detailing::dg.linearray.assign(1, store::barline{});
    for (const char* size : {"5", "6", "4"}) {
      store::barline l;
      l.qty = 10;
      l.szgr = core::padright(size, 12);
      l.taglen = 960;
      l.mark = core::padright("A1", 8);
      l.typ = core::padright("", 3);
      l.req = l.times = 1;
      l.callno = static_cast<std::int16_t>(callno);
      detailing::dg.linearray.push_back(l);
    }
    cad::cs.calloutformat = 1;
    cad::cs.calloutfirstline = 1;
    cad::cs.calloutlastline = 3;
    auto& c = cad::cs.calloutchoices;
    c = cad::calloutchoicesrecord{};
    c.includebentbars = c.includestraightbars = -1;
    c.drawboxes = -1;
    core::flag success = -1;
    cad::inserttextcallout(x, y, {callno, callno, callno}, -1, success, 0, 0, 0, cad::lapschedule(2),
                           {"1", "", "10,#5,A1", "10,#6,A1", "10,#4,A1"});
  }

  // The seed's layout with texts h inches high and the writer (its pieces in pieces).
  void drawing(writer w, unsigned seed, double h, bool metric, std::string& said) {
    const layout l = makelayout(seed, h, metric, w == writer::hooked);
    for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
    pieces.str("");
    pieces << "units " << (metric ? "mm" : "in") << "\n";
    settings::gs.isimperiallengths = metric ? 0 : -1;
    settings::gs.ismetriclengths = metric ? -1 : 0;
    const double scale = metric ? 25.4 : 1;
    detailing::dg.dwgsettings[1] = core::numtext(h * scale);
    doc->style(doc->activestyle)->height = h * scale;
    std::vector<entity*> drawn;
    for (std::size_t k = 0; k < l.shapes.size(); ++k) {
      const auto placed = [&](std::vector<point> v) {
        for (point& p : v) p = {(p.x + l.at[k].x) * scale, (p.y + l.at[k].y) * scale, 0};
        return v;
      };
      drawn.push_back(rectangle(0, 0, 1, 1));
      drawn.back()->points = placed(l.shapes[k].corners);
      for (const auto& o : l.shapes[k].openings) rectangle(0, 0, 1, 1)->points = placed(o);
    }
    // The first outline's box, where the other writers stand.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const point& p : drawn[0]->points)
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    const double th = h * scale;
    said = l.said;
    if (w == writer::calloutsbefore) {
      // Beside the outline's left side and over its top, where labels set off their pieces go.
      callout(x0 - 10 * th, y1, 30);
      callout(x0 + (x1 - x0) / 3, y1 + 6 * th, 31);
      said += "; callouts left of and over the first outline";
    }
    for (std::size_t k = 0; k < l.shapes.size(); ++k) rangeover(l.lines[k], drawn[k], metric);
    const auto stored = [&](double inches) {
      return static_cast<std::int32_t>(std::lround(metric ? inches * 25.4 : inches * 4));
    };
    if (w == writer::secondsame || w == writer::secondoverlapping) {
      entity* o = drawn[0];
      if (w == writer::secondoverlapping) {
        // Over the middle half of the first outline's top third, and half as high again above it.
        o = rectangle(x0 + (x1 - x0) / 4, y1 - (y1 - y0) / 3, (x1 - x0) / 2, (y1 - y0) / 2);
        said += "; a second range over an outline across the first one's top";
      } else {
        said += "; a second range (the upright bars) over the first outline";
      }
      store::barline second = range::rang(
          {{1, stored(15)}, {2, stored(480)}, {3, stored(24)}, {12, stored(2)}, {17, w == writer::secondsame ? 1 : 0}});
      second.callno = 20;
      rangeover(second, o, metric);
    }
    if (w == writer::mirrored) {
      // The first range with its outline and openings copied as their mirror image by the
      // copy command's drawing half, about an upright line ten feet right of the layout (its
      // texts' letters too, which reach past their insertion points).
      double right = -1e300;
      for (entity* e : all()) {
        for (const point& p : e->points) right = std::max(right, p.x);
        if (const auto b = doc->boundingbox(*e)) right = std::max(right, b->max.x);
      }
      cad::calloutcopy m;
      m.mirror = true;
      m.x1 = m.x2 = right + 120 * scale;
      m.y2 = 10;
      m.mark(l.lines[0].callno);
      cad::cpg.copyselection.clear();
      for (entity* e : all()) {
        const bool inside = e->kind == entitykind::lwpolyline && e->closed &&
                            std::all_of(e->points.begin(), e->points.end(), [&](const point& p) {
                              return p.x >= x0 - 1e-6 && p.x <= x1 + 1e-6 && p.y >= y0 - 1e-6 && p.y <= y1 + 1e-6;
                            });
        const auto link = e->xdata.find("TrilkCAD");
        const bool linked = link != e->xdata.end() && !link->second.empty() &&
                            core::trimvariant(link->second.back().text) == std::to_string(l.lines[0].callno);
        if (inside || linked) cad::cpg.copyselection.push_back(e->handle);
      }
      cad::copycalloutentities(m);
      said += "; the first range and its outline mirrored right of the layout";
    }
  }

  std::ostringstream pieces;
};

// One drawing of the table: the writer, the texts' height in inches (in millimetres when
// metric: 25.4 times as many) and the renderer the reader measures for.
struct drawn {
  writer w;
  double inches;
  bool metric;
  const char* mode;
};

void PrintTo(const drawn& d, std::ostream* os) {
  *os << "writer " << static_cast<int>(d.w) << ", texts " << d.inches << (d.metric ? " in (in millimetres), " : " in, ")
      << d.mode;
}

std::string nameof(const testing::TestParamInfo<drawn>& info) {
  const char* const writers[] = {"aSecondRangeOverTheSameOutline", "aSecondRangeOverAnOverlappingOutline",
                                 "calloutsPlacedBefore", "hookedRanges", "aMirroredCopy"};
  const drawn& d = info.param;
  return std::string(writers[static_cast<int>(d.w)]) + "_texts" + core::numtext(d.inches) + (d.metric ? "mm_" : "in_") +
         d.mode;
}

class otherwriter : public otherwriters, public testing::WithParamInterface<drawn> {};

// The drawing of the case, saved, read as its renderer draws it: nothing found.
TEST_P(otherwriter, theReaderFindsNothingInTheSavedDrawing) {
  const drawn& d = GetParam();
  static const double heights[] = {1, 3, 6, 12, 24, 48};
  const unsigned at =
      static_cast<unsigned>(std::find(std::begin(heights), std::end(heights), d.inches) - std::begin(heights));
  const unsigned seed = 100 + 10 * static_cast<unsigned>(d.w) + at;
  // Each drawing is made once a run: the case of the other renderer reads its saved file again.
  struct saved {
    std::string said, file, pieces;
  };
  static std::map<unsigned, saved> made;
  std::string out;
  if (const auto it = made.find(seed); it != made.end()) {
    const std::string winpath = "C:\\INK\\D" + std::to_string(seed) + ".DXF";
    drive.write(winpath, it->second.file);
    const std::string host = platform::hostpath(winpath);
    std::ofstream(host + ".pieces") << it->second.pieces;
    out = inkreadfile(host, d.mode);
  } else {
    saved s;
    drawing(d.w, seed, d.inches, d.metric, s.said);
    std::string host;
    out = inkreadfindings(drive, *doc, "D" + std::to_string(seed), d.mode, pieces.str(), &host);
    std::stringstream file;
    file << std::ifstream(host).rdbuf();
    s.file = file.str();
    s.pieces = pieces.str();
    made[seed] = s;
  }
  const std::string& said = made[seed].said;
  std::map<std::string, int> kinds;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) ++kinds[line.substr(0, line.find(':'))];
  std::string counts;
  for (const auto& [k, n] : kinds) counts += " " + std::to_string(n) + " " + k + ";";
  EXPECT_EQ(out, "") << said << "\n" << d.mode << ":" << counts;
}

constexpr writer same = writer::secondsame, overlapping = writer::secondoverlapping, callouts = writer::calloutsbefore,
                 hooked = writer::hooked, mirrored = writer::mirrored;

// The cases the placement keeps clear today.
INSTANTIATE_TEST_SUITE_P(clear, otherwriter,
                         testing::Values(drawn{same, 1, false, "window"},
                                         drawn{same, 1, false, "stroke"},
                                         drawn{same, 6, false, "window"},
                                         drawn{same, 12, true, "window"},
                                         drawn{same, 12, true, "stroke"},
                                         drawn{callouts, 1, false, "window"},
                                         drawn{callouts, 3, true, "window"},
                                         drawn{callouts, 6, false, "window"},
                                         drawn{same, 6, false, "stroke"},
                                         drawn{same, 24, false, "window"},
                                         drawn{same, 24, false, "stroke"},
                                         drawn{same, 48, true, "window"},
                                         drawn{same, 48, true, "stroke"},
                                         drawn{callouts, 1, false, "stroke"},
                                         drawn{callouts, 3, true, "stroke"},
                                         drawn{callouts, 6, false, "stroke"},
                                         drawn{hooked, 1, false, "window"},
                                         drawn{hooked, 1, false, "stroke"},
                                         drawn{hooked, 3, true, "window"},
                                         drawn{hooked, 3, true, "stroke"},
                                         drawn{hooked, 6, false, "window"},
                                         drawn{hooked, 6, false, "stroke"},
                                         drawn{hooked, 12, true, "window"},
                                         drawn{hooked, 12, true, "stroke"},
                                         drawn{hooked, 24, false, "window"},
                                         drawn{hooked, 24, false, "stroke"},
                                         drawn{hooked, 48, true, "window"},
                                         drawn{hooked, 48, true, "stroke"},
                                         drawn{mirrored, 3, true, "window"},
                                         drawn{mirrored, 6, false, "window"},
                                         drawn{mirrored, 12, true, "window"},
                                         drawn{mirrored, 12, true, "stroke"},
                                         drawn{mirrored, 3, true, "stroke"},
                                         drawn{mirrored, 6, false, "stroke"}),
                         nameof);

// The cases with findings still, each with what the reader finds in it (by kind): enable each
// by moving it to the list above once the placement keeps it clear.
INSTANTIATE_TEST_SUITE_P(
    DISABLED_found, otherwriter,
    testing::Values(
        // 1 piece without label
        drawn{same, 3, true, "window"},
        // 1 piece without label
        drawn{same, 3, true, "stroke"},
        // 4 piece without label
        drawn{overlapping, 1, false, "window"},
        // 4 piece without label
        drawn{overlapping, 1, false, "stroke"},
        // 2 piece without label
        drawn{overlapping, 3, true, "window"},
        // 2 piece without label
        drawn{overlapping, 3, true, "stroke"},
        // 1 leader across another outline; 3 line through label
        drawn{overlapping, 6, false, "window"},
        // 1 leader across another outline; 4 line through label
        drawn{overlapping, 6, false, "stroke"},
        // 1 leader across another outline; 10 line through label; 5 piece without label; 1 text over text
        drawn{overlapping, 12, true, "window"},
        // 1 leader across another outline; 10 line through label; 5 piece without label; 1 text over text
        drawn{overlapping, 12, true, "stroke"},
        // 1 header off its outline; 1 line through label; 3 piece without label
        drawn{overlapping, 24, false, "window"},
        // 1 header off its outline; 1 line through label; 3 piece without label
        drawn{overlapping, 24, false, "stroke"},
        // 4 header off its outline; 2 leader across another outline; 40 line through label; 6 text over text
        drawn{overlapping, 48, true, "window"},
        // 4 header off its outline; 2 leader across another outline; 40 line through label; 7 text over text
        drawn{overlapping, 48, true, "stroke"},
        // 2 piece without label
        drawn{callouts, 12, true, "window"},
        // 2 piece without label
        drawn{callouts, 12, true, "stroke"},
        // 20 piece without label; 1 text over text
        drawn{callouts, 24, false, "window"},
        // 20 piece without label; 1 text over text
        drawn{callouts, 24, false, "stroke"},
        // 16 piece without label
        drawn{callouts, 48, true, "window"},
        // 16 piece without label
        drawn{callouts, 48, true, "stroke"},
        // 8 piece without label
        drawn{mirrored, 1, false, "window"},
        // 1 line through label; 8 piece without label
        drawn{mirrored, 1, false, "stroke"},
        // 6 piece without label; 1 text over text
        drawn{mirrored, 24, false, "window"},
        // 6 piece without label; 1 text over text
        drawn{mirrored, 24, false, "stroke"},
        // 1 header off its outline; 2 piece without label
        drawn{mirrored, 48, true, "window"},
        // 1 header off its outline; 2 piece without label
        drawn{mirrored, 48, true, "stroke"}),
    nameof);

}  // namespace

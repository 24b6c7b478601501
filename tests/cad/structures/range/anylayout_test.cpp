// Ranges over layouts a detailer draws: the nine outlines of a wall job (a flat top, tops of 1 in
// 1 and 4 in 1, a slope of any pitch from 1 in 8 to 8 in 1, an L, a trapezoid, a wall with
// openings, a strip, a slab) and others, in rows with their tops level or in columns, at gaps
// of 1 to 10 feet, texts 3 to 24 high, spacings, clearances, bar sizes, both ways or one, and
// placing orders of every kind, in inches and in millimetres. Each saved drawing is read back by an independent
// reader that measures every text by its ink in the window's face read from the font file: no
// text stands on another, no side, bar, line or leader runs through a text, every leader ends
// on its label and starts on its bars, and every label without one is nearer a bar of its own
// that runs its way than any other piece or another structure's outline.
#include <cmath>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/structures/range/inkcheck.h"
#include "cad/structures/range/layouts.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"
#include "support/command.h"

namespace {

using namespace rangetest;

// The layout of the seed: three to five outlines in a row with their tops level or in a column
// (layouts.h), texts 3 to 24 high as the seed draws them, in millimetres for every third seed.
layout makelayout(unsigned seed) {
  std::mt19937 g(seed);
  const double height = std::uniform_int_distribution<int>(3, 24)(g);
  return rangetest::makelayout(seed, height, seed % 3 == 2);
}

// The reader's findings but those about a header that was told (it stands at its outline's
// corner over what is there, and says so): told holds each drawing's told headers.
std::string untold(const std::string& out, const std::vector<std::vector<std::string>>& told) {
  std::string kept;
  std::size_t drawing = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) ++drawing;
    const std::vector<std::string> none;
    const std::vector<std::string>& here = drawing >= 1 && drawing <= told.size() ? told[drawing - 1] : none;
    if (line.rfind("== ", 0) != 0 &&
        std::any_of(here.begin(), here.end(), [&](const std::string& t) { return line.find(t) != std::string::npos; }))
      continue;
    kept += line + "\n";
  }
  return kept;
}

class anylayout : public range {
 protected:
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    range::TearDown();
  }
  // The layout on a drawing of its own as a detailer lays it, the outlines first, then a range
  // over each with its bent bars' labels, saved: the file comes back.
  std::vector<std::string> toldheaders;  // of the last layout drawn
  std::string toldcrossed;               // and the labels drawn before that later ranges crossed
  std::vector<std::string> unsaidways;   // ways whose spacing no label says, untold (all layouts)
  std::string drawn(const layout& l, const std::string& stem) {
    toldheaders.clear(), toldcrossed.clear();
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    settings::gs.isimperiallengths = l.metric ? 0 : -1;
    settings::gs.ismetriclengths = l.metric ? -1 : 0;
    const double scale = l.metric ? 25.4 : 1;
    detailing::dg.dwgsettings[1] = core::numtext(l.height * scale);
    doc->style(doc->activestyle)->height = l.height * scale;
    std::vector<entity*> outlines;
    for (std::size_t k = 0; k < l.shapes.size(); ++k) {
      const auto placed = [&](std::vector<point> v) {
        for (point& p : v) p = {(p.x + l.at[k].x) * scale, (p.y + l.at[k].y) * scale, 0};
        return v;
      };
      outlines.push_back(rectangle(0, 0, 1, 1));
      outlines.back()->points = placed(l.shapes[k].corners);
      for (const auto& o : l.shapes[k].openings) rectangle(0, 0, 1, 1)->points = placed(o);
    }
    for (std::size_t k = 0; k < l.shapes.size(); ++k) {
      const std::size_t before = doc->order().size();
      std::vector<store::barline> generated = draw(l.lines[k], outlines[k]);
      // Each way that drew a bar has its spacing said by a label along its bars (across: level;
      // upright: turned a right angle), or the runs report tells that it has none.
      {
        bool bars[2] = {false, false}, said[2] = {false, false};
        for (std::size_t i = before; i < doc->order().size(); ++i) {
          const entity* e = doc->bykey(doc->order()[i]);
          if (!e) continue;
          const bool upright = std::fabs(std::sin(e->rotation)) > 0.7;
          if (e->kind == entitykind::text && e->text.find("@ ") != std::string::npos && e->text.rfind("Structure", 0) != 0 && e->text.rfind("MK", 0) != 0)
            said[upright] = true;
          if (e->kind == entitykind::lwpolyline && !e->closed && e->points.size() >= 2) {
            const double dx = e->points.back().x - e->points.front().x, dy = e->points.back().y - e->points.front().y;
            bars[std::fabs(dy) > std::fabs(dx)] = true;
          }
        }
        const bool told = cad::sg.rangrunsreport.find("spacing has no label: ") != std::string::npos ||
                          cad::sg.rangrunsreport.find("spacings have no label: ") != std::string::npos;
        for (int w = 0; w < 2; ++w)
          if (bars[w] && !said[w] && !told)
            unsaidways.push_back(l.said + ": range " + std::to_string(k + 1) + (w ? ", upright bars" : ", bars across"));
      }
      // A header that found no clear place by its outline is told with the runs report.
      if (cad::sg.rangrunsreport.find("The header found no clear place") != std::string::npos)
        for (std::size_t i = before; i < doc->order().size(); ++i)
          if (const entity* e = doc->bykey(doc->order()[i]); e && e->text.rfind("Structure below:", 0) == 0) {
            toldheaders.push_back(e->text);
            break;
          }
      // A later range's bars (its hooks past its outline) through a label drawn before are told.
      if (!cad::sg.rangcrossed.empty()) toldcrossed += cad::sg.rangcrossed + "\n";
      cad::rangbentlabelsdraw(generated);
    }
    const std::string file = drive.root() + "/" + stem + (l.metric ? "-mm" : "") + ".dxf";
    std::ofstream(file) << platform::cad::dxftext(*doc);
    return file;
  }
};

TEST_F(anylayout, everyLabelStandsClearNearestItsOwnPieceOrJoinedByALeader) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  std::string files;
  std::vector<std::string> said;
  std::vector<std::vector<std::string>> told;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const layout l = makelayout(seed);
    files += " " + drawn(l, "layout" + std::to_string(seed));
    said.push_back(l.said);
    told.push_back(toldheaders);
  }
  settings::gs.isimperiallengths = -1;
  settings::gs.ismetriclengths = 0;
  // A leader starts on its piece's line: a lapped bar stands beside it by 1.5 of the largest
  // bar's diameters (a #8's: 1.6 inches, in millimetres too).
  const std::string out = testsupport::pythonoutput(script + " 1.6 --stroke" + files);
  std::size_t drawings = 0;
  // A header that found no clear place by its outline is told (the test of headers below reads
  // where headers stand).
  const std::string findings = inkfindings(untold(out, told), said, drawings);
  EXPECT_EQ(drawings, said.size()) << out;
  EXPECT_EQ(findings, "");
  EXPECT_EQ(unsaidways, std::vector<std::string>{});
}

// The generator's layouts at texts 6 to 48 high: in rows of outlines far narrower than their
// headers are long, every header stands over its own outline's top or beside its outline, over
// no other structure and on no other text, as the independent reader finds; one that finds no
// such place is told. Each way's spacing is said by a label or told.
TEST_F(anylayout, generatedHeadersStandByTheirOwnOutlinesOrAreTold) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  std::string files;
  std::vector<std::string> said;
  std::vector<std::vector<std::string>> told;
  for (unsigned seed = 1; seed <= 40; ++seed)
    for (const double h : {seed % 2 ? 6.0 : 12.0, seed % 2 ? 24.0 : 48.0}) {
      layout l = makelayout(seed);
      l.height = h;
      files += " " + drawn(l, "headers" + std::to_string(seed) + "-" + core::numtext(h));
      said.push_back(l.said + " at texts " + core::numtext(h));
      told.push_back(toldheaders);
      // Rows at texts 6 leave every header a place (measured as a stroke font draws it, longer,
      // a header at texts 12 in the tightest rows may find none and is told).
      if (h < 12) EXPECT_EQ(toldheaders, std::vector<std::string>{}) << said.back();
    }
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  std::size_t drawings = 0;
  std::string headers;
  std::istringstream lines(untold(out, told));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("== ", 0) == 0 || line.find("Structure below:") != std::string::npos) headers += line + "\n";
  EXPECT_EQ(inkfindings(headers, said, drawings), "");
  EXPECT_EQ(drawings, said.size()) << out;
  EXPECT_EQ(unsaidways, std::vector<std::string>{});
}

// The generator's layouts with hooks a foot long at the ends of both ways' bars, bent out past
// the outlines' edges: every bent bar's label (beside its bar or told) and every header stands
// on no text and no bar, side, line or leader runs through it, as the independent reader finds;
// a later range's bar through one drawn before is told by that range.
TEST_F(anylayout, hookedRangesBentBarsLabelsStandClear) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  std::string files;
  std::vector<std::string> said;
  std::vector<std::string> crossed;
  std::vector<std::vector<std::string>> told;
  std::size_t bent = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    layout l = makelayout(seed);
    for (store::barline& line : l.lines)
      for (const int k : {4, 5, 6, 7}) line.dfinputs[static_cast<std::size_t>(k)] = l.metric ? 305 : 48;
    files += " " + drawn(l, "hooked" + std::to_string(seed));
    said.push_back(l.said + ", hooked");
    crossed.push_back(toldcrossed);
    told.push_back(toldheaders);
    for (const entity* e : all()) bent += e->kind == entitykind::text && e->text.rfind("MK", 0) == 0;
  }
  EXPECT_GE(bent, 12u);
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  std::size_t drawings = 0;
  std::string marks;
  std::istringstream lines(untold(out, told));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) {
      marks += line + "\n";
      ++drawings;
      continue;
    }
    if ((line.find("MK") == std::string::npos && line.find("Structure below:") == std::string::npos) ||
        line.rfind("nearer another piece", 0) == 0)
      continue;
    // A later range's bar through one drawn before cannot move and is told by that range.
    const std::string bar = "bar through ";
    if (line.rfind(bar, 0) == 0 && crossed[drawings - 1].find(core::trimvariant(line.substr(bar.size()))) != std::string::npos)
      continue;
    marks += line + "\n";
  }
  EXPECT_EQ(inkfindings(marks, said, drawings), "");
  EXPECT_EQ(drawings, said.size()) << out;
}

// The nine outlines of a wall job eight feet apart, each with its range, and over three of them
// a second range (the upright bars again) once the first are drawn: every header stands over its
// own outline's top, or where that is taken beside its outline within three heights, over no
// other structure and on no other text, as the independent reader of the saved drawing finds.
TEST_F(anylayout, headersStandByTheirOwnOutlinesOverNoOtherStructure) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  const std::vector<std::vector<std::vector<point>>> outlines = {
      {box(0, 0, 240, 96)},
      {{{336, 0, 0}, {576, 0, 0}, {576, 156, 0}, {336, 96, 0}}},
      {{{672, 0, 0}, {912, 0, 0}, {912, 336, 0}, {672, 96, 0}}},
      {{{1008, 0, 0}, {1068, 0, 0}, {1068, 336, 0}, {1008, 96, 0}}},
      {{{0, -400, 0}, {240, -400, 0}, {240, -304, 0}, {96, -304, 0}, {96, -160, 0}, {0, -160, 0}}},
      {{{336, -400, 0}, {576, -400, 0}, {528, -304, 0}, {384, -304, 0}}},
      {box(672, -400, 240, 120), box(708, -388, 36, 84), box(792, -352, 72, 36)},
      {box(0, -600, 240, 12)},
      {box(0, -570, 240, 72)},
  };
  std::string files;
  std::vector<std::string> said;
  for (const double h : {6.0, 12.0, 24.0}) {
    for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
    std::vector<entity*> drawn;
    for (const auto& o : outlines) {
      drawn.push_back(rectangle(0, 0, 1, 1));
      drawn.back()->points = o[0];
      for (std::size_t k = 1; k < o.size(); ++k) rectangle(0, 0, 1, 1)->points = o[k];
    }
    const auto rangeover = [&](std::size_t k, std::int32_t only) {
      store::barline l = range::rang({{1, 48}, {2, 960}, {3, 96}, {12, 12}, {17, only}});
      l.callno = static_cast<std::int16_t>(10 + k);
      std::vector<store::barline> generated = draw(l, drawn[k]);
      cad::rangbentlabelsdraw(generated);
    };
    for (std::size_t k = 0; k < outlines.size(); ++k) rangeover(k, 0);
    for (const std::size_t k : {2, 4, 8}) rangeover(k, 1);
    const std::string file = drive.root() + "/headers" + std::to_string(said.size()) + ".dxf";
    std::ofstream(file) << platform::cad::dxftext(*doc);
    files += " " + file;
    said.push_back("the nine outlines and three second ranges, texts " + core::numtext(h) + " high");
  }
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  std::size_t drawings = 0;
  std::string headers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("== ", 0) == 0 || line.rfind("header ", 0) == 0 ||
        (line.rfind("texts ", 0) == 0 && line.find("Structure below:") != std::string::npos))
      headers += line + "\n";
  EXPECT_EQ(inkfindings(headers, said, drawings), "");
  EXPECT_EQ(drawings, said.size()) << out;
}

}  // namespace

// A later range over outlines that carry labels already (the upright bars again over a slope, an
// L and a slab, and a range over the flat outline's neighbour drawn over the flat): a bar cannot
// move, so every text drawn before that the later range's bars run through, as the independent
// reader finds them in the saved drawings before and after, is told by the later range.
// A later range over an outline with labels moves the earlier labels its bars would run
// through clear of everything, as it places its own; one that finds no place is told.
TEST_F(anylayout, aLaterRangeMovesTheEarlierLabelsItsBarsRunThroughOrTellsThem) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  detailing::dg.dwgsettings[1] = "12";
  doc->style(doc->activestyle)->height = 12;
  const std::vector<std::vector<point>> outlines = {
      box(0, 0, 240, 96),
      {{672, 0, 0}, {912, 0, 0}, {912, 336, 0}, {672, 96, 0}},
      {{0, -400, 0}, {240, -400, 0}, {240, -304, 0}, {96, -304, 0}, {96, -160, 0}, {0, -160, 0}},
      box(0, -570, 240, 72),
  };
  std::vector<entity*> drawn;
  for (const auto& o : outlines) {
    drawn.push_back(rectangle(0, 0, 1, 1));
    drawn.back()->points = o;
  }
  const auto rangeover = [&](entity* outline, std::int16_t callno, std::int32_t only) {
    store::barline l = range::rang({{1, 48}, {2, 960}, {3, 96}, {12, 12}, {17, only}});
    l.callno = callno;
    std::vector<store::barline> generated = draw(l, outline);
    cad::rangbentlabelsdraw(generated);
  };
  for (std::size_t k = 0; k < outlines.size(); ++k) rangeover(drawn[k], static_cast<std::int16_t>(10 + k), 0);
  // The later ranges, each with its drawing before and after.
  struct later {
    entity* outline;
    std::int32_t only;
  };
  entity* over = rectangle(6, 6, 240, 96);  // over the flat outline, off its bars
  // Across the flat outline's bottom edge and below it, where its labels with leaders stand.
  entity* across = rectangle(-24, -36, 288, 48);
  const later laters[] = {{drawn[1], 1}, {drawn[2], 1}, {drawn[3], 2}, {over, 0}, {across, 0}};
  std::string files;
  std::vector<std::string> told;
  // The texts each later range moved (their words), of those drawn before it.
  std::vector<std::multiset<std::string>> moved;
  for (std::size_t k = 0; k < std::size(laters); ++k) {
    const std::string stem = drive.root() + "/later" + std::to_string(k);
    std::ofstream(stem + "a.dxf") << platform::cad::dxftext(*doc);
    std::map<std::string, std::pair<point, double>> before;
    for (entity* e : all())
      if (e->kind == entitykind::text) before[e->handle] = {e->points.at(0), e->height};
    rangeover(laters[k].outline, static_cast<std::int16_t>(20 + k), laters[k].only);
    told.push_back(cad::sg.rangcrossed);
    moved.emplace_back();
    for (const auto& [h, was] : before)
      if (const entity* e = doc->byhandle(h);
          e && (e->points.at(0).x != was.first.x || e->points.at(0).y != was.first.y || e->height != was.second))
        moved.back().insert(core::trimvariant(e->text));
    std::ofstream(stem + "b.dxf") << platform::cad::dxftext(*doc);
    files += " " + stem + "a.dxf " + stem + "b.dxf";
  }
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  // Each drawing's findings of bars through texts.
  std::vector<std::multiset<std::string>> crossed;
  // And of leaders that end at no label (a moved label's old leader left behind).
  std::vector<std::size_t> loose;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) crossed.emplace_back(), loose.push_back(0);
    else if (!crossed.empty() && line.rfind("bar through ", 0) == 0) crossed.back().insert(core::trimvariant(line.substr(12)));
    else if (!crossed.empty() && line.rfind("leader ends off its label", 0) == 0) ++loose.back();
  }
  ASSERT_EQ(crossed.size(), 2 * std::size(laters)) << out;
  std::size_t any = 0;
  for (std::size_t k = 0; k < std::size(laters); ++k) {
    SCOPED_TRACE("later range " + std::to_string(k + 1) + ": " + told[k]);
    for (const std::string& text : crossed[2 * k + 1]) {
      if (crossed[2 * k].count(text) >= crossed[2 * k + 1].count(text)) continue;  // crossed before
      EXPECT_NE(told[k].find(text), std::string::npos) << text << " is crossed and not told";
    }
    EXPECT_LE(loose[2 * k + 1], loose[2 * k]) << "a leader is left at no label";
    // A label moved stands clear: no more texts of its words are crossed than before.
    for (const std::string& text : moved[k]) {
      ++any;
      EXPECT_LE(crossed[2 * k + 1].count(text), crossed[2 * k].count(text)) << text << " was moved onto a bar";
    }
  }
  EXPECT_GE(any, 1u) << "no later range moved an earlier label";
}

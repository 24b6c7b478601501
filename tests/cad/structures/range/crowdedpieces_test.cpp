// A structure whose pieces stand closer together than their labels are high (a sloped top's
// bars, each of its own length): every piece keeps its label, beside it where there is room,
// else outside the outline joined to it by a leader, the labels of one side stacked in their
// pieces' order so that no leader crosses another or a label, else in the list beside the
// structure by its line. The count of labels is the one the same range draws with texts small
// enough to stand beside every piece; the saved drawing is read by the independent ink reader
// as the window draws it and as a CAD program's stroke font does.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/structures/range/inkcheck.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"
#include "support/command.h"

namespace {

using namespace rangetest;

// The lines an entry of a range's list of labels names ("Line 12: ..." or "Lines 12, 14: ..."),
// none for another text.
std::vector<int> entrylines(const std::string& text) {
  std::vector<int> out;
  const std::size_t colon = text.find(": ");
  if ((text.rfind("Line ", 0) != 0 && text.rfind("Lines ", 0) != 0) || colon == std::string::npos) return out;
  std::istringstream numbers(text.substr(text.find(' ') + 1, colon - text.find(' ') - 1));
  for (std::string number; std::getline(numbers, number, ',');) out.push_back(std::atoi(number.c_str()));
  return out;
}

class crowdedpieces : public range {
 protected:
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
  // The range over the outline with texts h high: how many piece labels the drawing holds by
  // their pieces (listed: the lines of those in the list beside the structure).
  std::size_t piecelabels(const std::vector<point>& corners, double h, int spacing,
                          std::vector<int>* listed = nullptr) {
    for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
    detailing::dg.dwgsettings[1] = core::numtext(h);
    doc->style(doc->activestyle)->height = h;
    entity* o = rectangle(0, 0, 1, 1);
    o->points = corners;
    generated = draw(rang({{1, spacing * 4}, {2, 960}, {3, 96}, {12, 8}}), o);
    std::size_t n = 0;
    if (listed) listed->clear();
    for (entity* e : all())
      if (e->kind == entitykind::text && !entrylines(e->text).empty()) {
        if (listed)
          for (const int n : entrylines(e->text)) listed->push_back(n);
      } else if (e->kind == entitykind::text && e->text.find(" x ") != std::string::npos) {
        ++n;
      }
    if (listed) std::sort(listed->begin(), listed->end());
    return n;
  }
  std::vector<store::barline> generated;  // the last range's lines (1-based)
};

// The lines a range's note names ("3 pieces have no label: lines 12, 14, 19 (...)"), sorted.
std::vector<int> notedlines(const std::string& note) {
  std::vector<int> out;
  const std::size_t colon = note.find(": line");
  if (colon == std::string::npos) return out;
  std::istringstream numbers(note.substr(note.find(' ', colon + 2), note.find(" (") - note.find(' ', colon + 2)));
  for (std::string number; std::getline(numbers, number, ',');) out.push_back(std::atoi(number.c_str()));
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(crowdedpieces, everyPiecesLabelIsBesideItJoinedByALeaderOrInTheListBesideTheStructure) {
  struct shape {
    const char* name;
    std::vector<point> corners;
  };
  const shape shapes[] = {
      {"a top of 1 in 1", {{0, 0, 0}, {120, 0, 0}, {120, 216, 0}, {0, 96, 0}}},
      {"a top of 4 in 1", {{0, 0, 0}, {30, 0, 0}, {30, 216, 0}, {0, 96, 0}}},
      {"a top of 2 in 1", {{0, 0, 0}, {100, 0, 0}, {100, 296, 0}, {0, 96, 0}}},
      {"a steep end", {{0, 0, 0}, {240, 0, 0}, {216, 96, 0}, {0, 96, 0}}},
  };
  struct crowd {
    double height;
    int spacing;
  };
  const crowd crowds[] = {{9, 6}, {12, 6}, {12, 8}, {18, 8}, {18, 12}};
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  std::string files;
  std::vector<std::string> said;
  std::size_t lists = 0;
  for (const shape& s : shapes)
    for (const crowd& c : crowds) {
      const std::string what = std::string(s.name) + ", texts " + core::numtext(c.height) + " high, bars " +
                               std::to_string(c.spacing) + " apart";
      SCOPED_TRACE(what);
      const std::size_t wanted = piecelabels(s.corners, 0.5, c.spacing);
      std::vector<int> listed;
      const std::size_t beside = piecelabels(s.corners, c.height, c.spacing, &listed);
      // Nothing missing: each piece's label by its piece or in the list, the list's lines those
      // the note names, the note saying where they are.
      EXPECT_EQ(beside + listed.size(), wanted);
      const std::string note = cad::sg.rangunlabelled;
      EXPECT_EQ(notedlines(note), listed) << note;
      if (!listed.empty()) {
        ++lists;
        EXPECT_NE(note.find(" (listed beside the structure)"), std::string::npos) << note;
        const auto texts = this->texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(cad::ranglisttitle)), 1);
      }
      const std::string file = drive.root() + "/crowd" + std::to_string(said.size()) + ".dxf";
      std::ofstream(file) << platform::cad::dxftext(*doc);
      files += " " + file;
      said.push_back(what);
    }
  const std::string out = testsupport::pythonoutput(script + " 1.6 --stroke" + files);
  std::size_t drawings = 0;
  const std::string findings = inkfindings(out, said, drawings);
  EXPECT_EQ(drawings, said.size()) << out;
  EXPECT_EQ(findings, "");
  EXPECT_GE(lists, 1u) << "no case listed a label beside the structure";
}

}  // namespace

// Where there is no room for every label even outside (sloped tops under texts two and four
// times the spacing), the pieces left without one are named in the range's note, which counts
// the labels the drawing lacks against those the same range draws with tiny texts,
// and names lines of the range's own in the list.
TEST_F(crowdedpieces, piecesLeftWithoutALabelAreToldByTheirLines) {
  struct shape {
    const char* name;
    std::vector<point> corners;
    double height;
  };
  const shape shapes[] = {
      {"a top of 2 in 1", {{0, 0, 0}, {100, 0, 0}, {100, 296, 0}, {0, 96, 0}}, 24},
      {"a top of 2 in 1", {{0, 0, 0}, {100, 0, 0}, {100, 296, 0}, {0, 96, 0}}, 48},
      {"a top of 4 in 1", {{0, 0, 0}, {30, 0, 0}, {30, 216, 0}, {0, 96, 0}}, 24},
  };
  std::size_t told = 0;
  for (const shape& s : shapes) {
    const double h = s.height;
    SCOPED_TRACE(std::string(s.name) + ", texts " + core::numtext(h) + " high");
    const std::size_t wanted = piecelabels(s.corners, 0.5, 6);
    EXPECT_EQ(cad::sg.rangunlabelled, "");
    const std::size_t drawn = piecelabels(s.corners, h, 6);
    ASSERT_LE(drawn, wanted);
    const std::string note = cad::sg.rangunlabelled;
    if (drawn == wanted) {
      EXPECT_EQ(note, "");
      continue;
    }
    ++told;
    const std::size_t missing = wanted - drawn;
    const std::string count =
        std::to_string(missing) + (missing == 1 ? " piece has no label: line" : " pieces have no label: line");
    ASSERT_EQ(note.substr(0, count.size()), count) << note;
    EXPECT_NE(cad::sg.rangrunsreport.find(note), std::string::npos) << cad::sg.rangrunsreport;
    // Each line named is one of the range's: after its line (1), no further than its last.
    std::istringstream lines(note.substr(note.find(':') + 1));
    std::string number;
    std::size_t named = 0;
    while (std::getline(lines, number, ',')) {
      const int n = std::stoi(number.substr(number.find_first_of("0123456789")));
      EXPECT_GE(n, 2) << note;
      EXPECT_LE(n, static_cast<int>(generated.size())) << note;
      ++named;
    }
    EXPECT_GE(named, 1u);
    EXPECT_LE(named, missing);
  }
  EXPECT_GE(told, 1u) << "no case left a piece without its label";
}

// Hooked bars over sloped tops under large texts: a bent bar's label ("MK...") that finds no
// place beside its bar keeps the height it was written with, stands on no other text and is
// told; one the reader finds a bar, side or leader through is among those told. (Labels of one
// mark read alike: what is told is each such text.)
TEST_F(crowdedpieces, aBentBarsLabelWithoutAPlaceKeepsItsHeightStandsClearOfTextsAndLinesAndIsTold) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  struct shape {
    const char* name;
    std::vector<point> corners;
    double height;
  };
  const shape shapes[] = {
      {"a top of 2 in 1", {{0, 0, 0}, {100, 0, 0}, {100, 296, 0}, {0, 96, 0}}, 18},
      {"a top of 4 in 1", {{0, 0, 0}, {30, 0, 0}, {30, 216, 0}, {0, 96, 0}}, 24},
      {"a flat top", {{0, 0, 0}, {60, 0, 0}, {60, 48, 0}, {0, 48, 0}}, 24},
  };
  std::string files;
  std::vector<std::vector<std::string>> told;
  std::size_t bent = 0;
  for (const shape& s : shapes) {
    SCOPED_TRACE(s.name);
    for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
    detailing::dg.dwgsettings[1] = core::numtext(s.height);
    doc->style(doc->activestyle)->height = s.height;
    entity* o = rectangle(0, 0, 1, 1);
    o->points = s.corners;
    // Hooks a foot long at both ends of both ways' bars.
    std::vector<store::barline> lines =
        draw(rang({{1, 24}, {2, 960}, {3, 96}, {12, 8}, {4, 48}, {5, 48}, {6, 48}, {7, 48}}), o);
    cad::rangbentlabelsdraw(lines);
    told.push_back(cad::sg.rangbentunplaced);
    // Placed ones may stand smaller (down to half their height); those told keep it whole.
    for (entity* e : all())
      if (e->kind == entitykind::text && e->text.rfind("MK", 0) == 0) {
        ++bent;
        const auto& handles = cad::sg.rangbentunplacedhandles;
        const bool unplaced = std::find(handles.begin(), handles.end(), e->handle) != handles.end();
        if (unplaced) EXPECT_DOUBLE_EQ(e->height, s.height) << e->text;
        else EXPECT_GE(e->height, 0.5 * s.height - 1e-9) << e->text;
      }
    const std::string file = drive.root() + "/bent" + std::to_string(told.size()) + ".dxf";
    std::ofstream(file) << platform::cad::dxftext(*doc);
    files += " " + file;
  }
  EXPECT_GE(bent, 3u);
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  std::size_t drawing = 0, anytold = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("== ", 0) == 0) {
      anytold += told[drawing].size();
      ++drawing;
      continue;
    }
    // Told or not, a bent bar's label stands on no text and no bar, side, line or leader.
    if (line.rfind("texts ", 0) == 0) EXPECT_EQ(line.find(" MK"), std::string::npos) << line;
    for (const char* what : {"bar through ", "side through ", "leader through ", "line through "})
      if (line.rfind(what, 0) == 0) EXPECT_EQ(line.find("MK"), std::string::npos) << line;
  }
  EXPECT_EQ(drawing, std::size(shapes)) << out;
  EXPECT_GE(anytold, 1u) << "no bent bar's label was left without a place";
}

// A top of 1 in 1 barred at 4 in with texts 12 high, whose pieces are too crowded for some of
// their labels even outside: those are listed beside the structure by their lines, and the note
// says so; inside another structure's outline (a frame drawn around it) no label has a place
// outside and the list none beside it either, and that is told, never dropped unsaid.
TEST_F(crowdedpieces, labelsWithNoPlaceAreListedBesideTheStructureOrToldWhereTheListFindsNoRoom) {
  struct setting {
    const char* name;
    bool framed;
    const char* said;
  };
  const setting settings[] = {
      {"alone", false, " (listed beside the structure)"},
      {"inside a frame", true, " (no room for their list beside the structure)"},
  };
  for (const setting& c : settings) {
    SCOPED_TRACE(c.name);
    for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
    detailing::dg.dwgsettings[1] = "12";
    doc->style(doc->activestyle)->height = 12;
    if (c.framed) rectangle(-240, -240, 600, 696);
    entity* o = rectangle(0, 0, 1, 1);
    o->points = {{0, 0, 0}, {120, 0, 0}, {120, 216, 0}, {0, 96, 0}};
    draw(rang({{1, 16}, {2, 960}, {3, 96}, {12, 8}}), o);
    const std::string note = cad::sg.rangunlabelled;
    const std::vector<int> noted = notedlines(note);
    ASSERT_FALSE(noted.empty()) << note;
    EXPECT_NE(note.find(c.said), std::string::npos) << note;
    std::vector<int> listed;
    std::size_t titles = 0;
    for (entity* e : all())
      if (e->kind == entitykind::text && !entrylines(e->text).empty())
        for (const int n : entrylines(e->text)) listed.push_back(n);
      else if (e->kind == entitykind::text && e->text == cad::ranglisttitle) ++titles;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.framed ? std::vector<int>{} : noted);
    EXPECT_EQ(titles, c.framed ? 0u : 1u);
  }
}

// A range's header over its outline's corner, where it stands alone: a quarter of its height
// over the top at every text height, with laps said or not, and nothing but its own outline's
// top edge (which its descenders may reach) through its letters' ink, as the independent reader
// measures them in the window's face.
#include <fstream>
#include <string>
#include <vector>

#include "cad/structures/range/inkcheck.h"
#include "cad/structures/range/rangefixture.h"
#include "detailing/gridstate.h"
#include "support/command.h"

namespace {

using namespace rangetest;

class headerink : public range {
 protected:
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
};

TEST_F(headerink, aHeadersLettersStandClearOfItsOutlinesTopEdge) {
  const std::string script = drive.root() + "/inkcheck.py";
  std::ofstream(script) << inkcheckscript();
  struct kind {
    const char* said;
    std::int32_t stock;  // quarter-inches: shorter than the outline is wide, laps are said
    std::int32_t only;
  };
  const kind kinds[] = {{"laps both ways", 480, 0}, {"laps across only", 480, 2}, {"no laps", 9600, 0}};
  std::string files;
  std::vector<std::string> said;
  for (const double h : {3.0, 6.0, 12.0, 24.0})
    for (const kind& k : kinds) {
      for (const auto& e : std::vector<std::string>(doc->order())) doc->erase(e);
      detailing::dg.dwgsettings[1] = core::numtext(h);
      doc->style(doc->activestyle)->height = h;
      entity* outline = rectangle(0, 0, 2400, 300);
      draw(rang({{1, 48}, {2, k.stock}, {3, 96}, {12, 8}, {17, k.only}}), outline);
      // Alone over its outline it keeps its corner, a quarter of its height over the top.
      for (entity* e : all())
        if (e->kind == entitykind::text && e->text.rfind("Structure below:", 0) == 0) {
          EXPECT_NEAR(e->points[0].x, 0, 1e-9) << k.said << ", texts " << h;
          EXPECT_NEAR(e->points[0].y, 300 + 0.25 * h, 1e-9) << k.said << ", texts " << h;
        }
      const std::string file = drive.root() + "/header" + std::to_string(said.size()) + ".dxf";
      std::ofstream(file) << platform::cad::dxftext(*doc);
      files += " " + file;
      said.push_back(std::string(k.said) + ", texts " + core::numtext(h) + " high");
    }
  const std::string out = testsupport::pythonoutput(script + " 1.6" + files);
  std::size_t drawings = 0;
  std::string headers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("== ", 0) == 0 || line.find("Structure below:") != std::string::npos) headers += line + "\n";
  EXPECT_EQ(inkfindings(headers, said, drawings), "");
  EXPECT_EQ(drawings, said.size()) << out;
}

}  // namespace

// The independent ink reader (inkread.py) over small drawings made by hand and saved by the
// program: each fault it looks for is found where the drawing has it, and nothing is found where
// the drawing stands clear by a hair (a leader ending on its own label, a header's descenders on
// its own outline's top, a label along a sloped bar just beside it); a gap the window's face
// leaves that a stroke font's longer letters close is found for the stroke font only; a mirrored
// text and polyline from elsewhere are read where the drawing has them.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/structures/range/inkread.h"
#include "cad/structures/range/rangefixture.h"

namespace {

using namespace rangetest;

constexpr double h = 6;  // the texts' height
const double pi = std::acos(-1.0);

class inkread : public range {
 public:
  using cadprims::doc;
  using range::rectangle;
  void link(entity& e, int callno) {
    if (callno > 0) e.xdata["TrilkCAD"] = {{1000, std::to_string(callno), 0}};
  }
  void text(const std::string& words, double x, double y, int callno, double turned = 0) {
    entity e;
    e.kind = entitykind::text;
    e.text = words;
    e.points = {{x, y, 0}};
    e.height = h;
    e.rotation = turned;
    link(e, callno);
    doc->add(e);
  }
  void bar(std::vector<point> pts, int callno) {
    entity e;
    e.kind = entitykind::lwpolyline;
    e.points = std::move(pts);
    link(e, callno);
    doc->add(e);
  }
  void leader(std::vector<point> pts, int callno) {
    entity e;
    e.kind = entitykind::leader;
    e.points = std::move(pts);
    link(e, callno);
    doc->add(e);
  }
  // The kinds of what the reader finds in the drawing saved, one a line, sorted.
  std::string found(const char* mode, const std::string& pieces = "") {
    doc->registerapp("TrilkCAD");
    const std::string out = inkreadfindings(drive, *doc, "HAND", mode, pieces.empty() ? "" : "units in\n" + pieces);
    std::istringstream lines(out);
    std::string kinds;
    for (std::string line; std::getline(lines, line);) kinds += line.substr(0, line.find(':')) + "\n";
    return kinds;
  }
};

// A label of a bar, a header over its outline, a leader from a bar to its label's end: each
// fault added to the clear drawing is found, and only it.
TEST_F(inkread, eachFaultAddedToAClearDrawingIsFoundAndOnlyIt) {
  struct fault {
    const char* what;
    void (*add)(inkread&);
    const char* found;
  };
  const fault faults[] = {
      {"none", [](inkread&) {}, ""},
      {"a text on the label", [](inkread& t) { t.text("A1", 150, 73, 0); }, "text over text\n"},
      {"a line through the label",
       [](inkread& t) {
         t.bar({{28, 0, 0}, {28, 30, 0}}, 0);
       },
       "line through label\n"},
      {"a leader ending a height off its label",
       [](inkread& t) {
         t.leader({{96, 100, 0}, {140, 90, 0}}, 10);
       },
       "leader ends off its label\n"},
      {"a leader starting off its bars",
       [](inkread& t) {
         t.text("1-#5 x 2-00", 200, 60, 10);
         t.leader({{150, 70, 0}, {201, 62, 0}}, 10);
       },
       "leader starts off its bars\n"},
      {"a leader crossing the first one",
       [](inkread& t) {
         t.text("1-#5 x 3-00", 150, 55, 10);
         t.leader({{84, 80, 0}, {151, 57, 0}}, 10);
       },
       "leaders cross\n"},
      {"a leader 25 heights long",
       [](inkread& t) {
         t.text("1-#5 x 4-00", 108 + 25 * h, 100, 10);
         t.leader({{108, 100, 0}, {109 + 25 * h, 102, 0}}, 10);
       },
       "leader longer than 20 heights\n"},
      {"another structure's outline the leader runs across",
       [](inkread& t) {
         t.rectangle(125, 60, 4, 20);
         t.bar({{127, 62, 0}, {127, 78, 0}}, 20);
       },
       "leader across another outline\n"},
      {"the header four heights over its outline",
       [](inkread& t) { t.doc->byhandle(t.doc->order()[1])->points[0].y = 120 + 4 * h; }, "header off its outline\n"},
      {"the header over another structure",
       [](inkread& t) {
         t.rectangle(-20, 122, 60, 40);
         t.bar({{-18, 124, 0}, {38, 124, 0}}, 20);
       },
       "header off its outline\nline through label\nline through label\n"},
  };
  for (const fault& f : faults) {
    SCOPED_TRACE(f.what);
    for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
    rectangle(0, 0, 120, 120);                               // order()[0]
    text("Structure below: #5 @ 12\"", 0, 120 + h / 4, 10);  // order()[1]
    for (double x = 12; x < 120; x += 12) bar({{x, 3, 0}, {x, 117, 0}}, 10);
    text("1-#5 x 9-06", 31, 10, 10, pi / 2);  // between the second and the third bar
    // A label outside at the end of its leader from the last bar, inside its ink.
    text("1-#5 x 1-00", 130, 72, 10);
    leader({{108, 60, 0}, {132, 73, 0}}, 10);
    f.add(*this);
    EXPECT_EQ(found("window"), f.found);
  }
}

// What measures differ by: a turned label along a sloped bar half a height beside it (its box
// turned with it: the box of its corners would take the bar in), a header whose "p" dips below
// its own outline's top edge (clear) but below another's (through it, and over that outline),
// two labels in a row a twentieth of the first's length apart (clear in the window's face, on
// each other in a stroke font's), a piece whose line no label names.
TEST_F(inkread, aTextIsMeasuredAsItIsTurnedAndAsItsRendererDrawsItsLetters) {
  const double a = 30 * pi / 180;
  const point along{std::cos(a), std::sin(a), 0}, across{-std::sin(a), std::cos(a), 0};
  bar({{0, 0, 0}, {200 * along.x, 200 * along.y, 0}}, 10);
  text("1-#5 x 16-08", 40 * along.x + 0.5 * h * across.x, 40 * along.y + 0.5 * h * across.y, 10, a);
  rectangle(300, 0, 160, 60);
  bar({{303, 3, 0}, {303, 57, 0}}, 11);
  text("Structure below:  #5 Spac @ 12\"", 300, 60 + h / 4, 11);  // its "p" below the top edge
  EXPECT_EQ(found("window"), "");
  // The same header over another range's top edge.
  rectangle(300, 50, 200, 10);
  bar({{303, 52, 0}, {497, 52, 0}}, 12);
  EXPECT_EQ(found("window"), "header off its outline\nline through label\n");
  for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
  // "MMMM" is 4.4 heights long in the window's face; the next text a sixth of a height on.
  text("MMMM", 0, 200, 0);
  text("W", 28, 200, 0);
  EXPECT_EQ(found("window"), "");
  EXPECT_EQ(found("stroke"), "text over text\n");
  for (const auto& k : std::vector<std::string>(doc->order())) doc->erase(k);
  rectangle(0, 0, 120, 60);
  bar({{12, 3, 0}, {12, 57, 0}}, 10);
  bar({{24, 3, 0}, {24, 57, 0}}, 10);
  text("1-#5 x 4-06", 20, 10, 10, pi / 2);
  EXPECT_EQ(found("window", "2 10 5 54\n3 10 5 54\n4 10 5 96\n"), "piece without label\npiece without label\n");
}

// A drawing from elsewhere (written here by ezdxf) keeps a mirrored text and polyline in the
// plane that faces down, in that plane's coordinates: the reader measures them where the drawing
// has them, a text reading leftwards over another and a polyline through a text.
TEST_F(inkread, aMirroredTextAndPolylineAreMeasuredWhereTheDrawingHasThem) {
  const std::string script = drive.root() + "/mirrored.py", file = drive.root() + "/mirrored.dxf";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "d = ezdxf.new('R2000')\n"
                           "m = d.modelspace()\n"
                           "down = {'extrusion': (0, 0, -1)}\n"
                           "m.add_text('MIRRORED', dxfattribs=dict(down, insert=(-100, 0), height=6))\n"
                           "m.add_text('PLAIN', dxfattribs={'insert': (70, 2), 'height': 6})\n"
                           "m.add_lwpolyline([(-40, 100), (-40, 130)], dxfattribs=down)\n"
                           "m.add_text('CROSSED', dxfattribs={'insert': (30, 110), 'height': 6})\n"
                           "d.saveas(sys.argv[1])\n";
  testsupport::pythonoutput(script + " " + file);
  std::istringstream lines(inkreadfile(file, "window"));
  std::string kinds;
  for (std::string line; std::getline(lines, line);) kinds += line.substr(0, line.find(" [")) + "\n";
  EXPECT_EQ(kinds, "line through label: CROSSED\ntext over text: MIRRORED\n");
}

}  // namespace

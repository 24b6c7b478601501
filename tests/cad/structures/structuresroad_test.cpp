// Each structure function typed in the grid of a job in feet and inches, its answers taken
// with Y and drawn with its bars at a point typed in the drawing window; the drawing saved and
// read back by the independent reader, which finds every outline with its size and no text or
// bar of the structure on another, on a text or on the outline.
#include "cad/copying/stretchfixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "detailing/functiongrid/functiongrid.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/structureprompts.h"
#include "platform/cad.h"
#include "support/command.h"
#include "support/kept.h"

namespace {

// The reader's findings, one line each: an outline without size, two texts on each other, a
// text an outline's side runs through, a bar on a text, a bar on the outline or on another bar
// (where the structure's bars are drawn beside it, not over it).
const char* const overlapscript = R"(import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
beside = sys.argv[2] == 'beside'
msp = doc.modelspace()
def box(e):
    b = bbox.extents([e])
    return b if b.has_data else None
def meets(a, b):
    return a.extmin.x < b.extmax.x and b.extmin.x < a.extmax.x and a.extmin.y < b.extmax.y and b.extmin.y < a.extmax.y
def crosses(p, q, b):
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for pp, qq in ((-dx, p[0] - b.extmin.x), (dx, b.extmax.x - p[0]), (-dy, p[1] - b.extmin.y), (dy, b.extmax.y - p[1])):
        if pp == 0:
            if qq <= 0: return False
            continue
        t = qq / pp
        if pp < 0: t0 = max(t0, t)
        else: t1 = min(t1, t)
        if t0 >= t1: return False
    return True
def closed(e):
    return e.closed if e.dxftype() == 'LWPOLYLINE' else e.is_closed
def segments(e):
    if e.dxftype() == 'LWPOLYLINE': pts = [(p[0], p[1]) for p in e.get_points('xy')]
    else: pts = [(v.dxf.location[0], v.dxf.location[1]) for v in e.vertices]
    if closed(e) and len(pts) > 1: pts.append(pts[0])
    return list(zip(pts, pts[1:]))
lines = list(msp.query('LWPOLYLINE POLYLINE'))
outlines = [e for e in lines if closed(e)]
# A mark label without a mark is a circle with a cross of two strokes: the strokes are the
# label's, no bars.
circles = [box(c) for c in msp.query('CIRCLE')]
def inlabel(b):
    return any(c and b.extmin.x >= c.extmin.x - 1e-6 and b.extmax.x <= c.extmax.x + 1e-6 and
               b.extmin.y >= c.extmin.y - 1e-6 and b.extmax.y <= c.extmax.y + 1e-6 for c in circles)
bars = [e for e in lines if not closed(e) and not inlabel(box(e))]
texts = [(e.dxf.text, box(e)) for e in msp.query('TEXT')]
texts = [t for t in texts if t[1]]
for o in outlines:
    b = box(o)
    if not b or b.size.x <= 0 or b.size.y <= 0: print('outline without size', o.dxf.handle)
for i in range(len(texts)):
    for j in range(i + 1, len(texts)):
        if meets(texts[i][1], texts[j][1]): print('texts', texts[i][0], '/', texts[j][0])
for t, b in texts:
    if any(crosses(p, q, b) for o in outlines for p, q in segments(o)): print('outline through', t)
    if any(crosses(p, q, b) for e in bars for p, q in segments(e)): print('bar through', t)
if beside:
    boxes = [box(e) for e in bars]
    for k, b in enumerate(boxes):
        if any(meets(b, box(o)) for o in outlines): print('bar on the outline', bars[k].dxf.handle)
        for m in range(k + 1, len(boxes)):
            if meets(b, boxes[m]): print('bar on a bar', bars[k].dxf.handle, b, '/', bars[m].dxf.handle, boxes[m])
print('outlines', len(outlines), 'bars', len(bars), 'texts', len(texts))
)";

struct structurecase {
  const char* code;
  std::vector<std::pair<int, std::int32_t>> inputs;
  int drawchoice;  // the input that asks for the structure and its bars
};

class structuresroad : public cadtest::stretchscreen {
 protected:
  // The code typed on line 2 over the answers the function grid shows, the answers taken with
  // Y in its "Act Y/N" cell, the structure placed at (10, 20).
  void typestructure(const structurecase& c) {
    functionlineattwo();
    for (const auto& [k, v] : c.inputs) line(2).dfinputs[static_cast<std::size_t>(k)] = v;
    line(2).dfinputs[static_cast<std::size_t>(c.drawchoice)] = 2;
    detailing::dg.dwgsettings[1] = "3";
    cad::cg.cadprefline14 = 0;
    testsupport::kept<std::remove_reference_t<decltype(detailing::functiongridhooks)>> hooks(detailing::functiongridhooks);
    const std::int16_t slot = functions::traitsofcode(c.code).index;
    detailing::functiongridhooks.waitpass = [slot] {
      auto& g = detailing::fcg.zgridfcn;
      const bool wide = functions::structurequestioncount(slot) == 75;
      g.setactivecell(25, wide ? 6 : 4);
      g.setactivetext("Y");
      detailing::fcg.tfzgridfcndone = -1;
    };
    dialogs->allowunscripted();
    QTimer::singleShot(0, [&] { typeinwindow("10,20"); });
    type(2, edittest::ccode, c.code);
    QCoreApplication::processEvents();
  }
  std::string readback(const std::string& name, bool beside) {
    const std::string dxf = drive.root() + "/" + name + ".dxf", script = drive.root() + "/structures.py";
    std::ofstream(dxf) << platform::cad::dxftext(*doc);
    std::ofstream(script) << overlapscript;
    return testsupport::commandoutput("/usr/bin/python3 " + script + " " + dxf + (beside ? " beside" : " over") +
                                      " 2>&1");
  }
};

TEST_F(structuresroad, everyStructureHasItsSizeAndNothingOfItStandsOnAnother) {
  openjob();
  const std::vector<structurecase> cases = {
      // 8-00 x 10-00 x 2-00, #5 top and #6 bottom bars at 1-00.
      {"FPAD", {{3, 384}, {4, 480}, {5, 96}, {8, 5}, {10, 6}, {12, 48}, {13, 48}}, 49},
      // 16 x 16, #8 verticals two a face, #4 ties, a 10-00 storey.
      {"COLM", {{1, 64}, {2, 64}, {3, 6}, {10, 480}, {11, 8}, {15, 120}, {17, 2}, {18, 2}, {33, 4}, {35, 8}, {38, 24}}, 49},
      // 20-00 x 10-00 with a 4-00 x 3-00 opening, #5 mats at 1-00.
      {"PANL",
       {{1, 960}, {2, 480}, {3, 8}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 48}, {9, 48}, {13, 192}, {14, 144}, {15, 240},
        {16, 120}},
       47},
      // One stiffener 1-00 x 10-00: 4 #5 verticals, #3 ties at 1-00 over a 6" depth.
      {"STIF", {{1, 4}, {2, 48}, {3, 480}, {26, 5}, {27, 2}, {29, 3}, {31, 2}, {35, 24}, {38, 48}}, 49},
  };
  for (const structurecase& c : cases) {
    SCOPED_TRACE(c.code);
    for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
    typestructure(c);
    screenshot(std::string("structure-") + c.code);
    const std::string found = readback(c.code, true);
    EXPECT_EQ(found.substr(0, found.find("outlines ")), "") << found << dialogs->transcripttext();
    EXPECT_NE(found.find("outlines "), std::string::npos) << found;
    EXPECT_EQ(found.find("bars 0 "), std::string::npos) << found;
  }
  // A grid's bars lie over its outline: its spacing labels stand outside, on no bar.
  for (const std::string& h : std::vector<std::string>(doc->order())) doc->erase(h);
  drawstructure("GRID", "5DD", {480, 384, 48, 2880});
  screenshot("structure-GRID");
  const std::string found = readback("GRID", false);
  EXPECT_EQ(found.substr(0, found.find("outlines ")), "") << found;
  EXPECT_NE(found.find("texts 2"), std::string::npos) << found;
}

}  // namespace

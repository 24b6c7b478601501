#pragma once
// What the independent DXF reader finds standing on something else in a saved drawing, each
// text measured by its ink in the window's face read from the font file.
#include <fstream>
#include <string>

#include "cad/structures/range/inkcheck.h"
#include "platform/cad.h"
#include "support/command.h"

namespace cadtest {

// The independent reader's findings in a saved drawing, one line each: an outline without size,
// two texts on each other, a text an outline's side, a line or a circle runs through, a bar
// through a text (in mode "labels", a range's, only a bar of the text's own way: its labels
// stand among the bars of the other direction), a bar on the outline or on another bar (mode
// "beside": the structure's bars are drawn beside it, not over it). Then "bubbles " and the
// texts of the mark bubbles (a circle with a text in its middle), sorted and each followed by
// "|"; the last line counts the outlines, bars and texts. A text beyond a bubble's reach of the
// outlines and bars is far from the structure (not in mode "labels").
inline const char* const overlapscript = R"(from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
mode = sys.argv[2]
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
    return b and any(c and b.extmin.x >= c.extmin.x - 1e-6 and b.extmax.x <= c.extmax.x + 1e-6 and
               b.extmin.y >= c.extmin.y - 1e-6 and b.extmax.y <= c.extmax.y + 1e-6 for c in circles)
bars = [e for e in lines if not closed(e) and box(e) and not inlabel(box(e))]
# Each text by the ink of its letters in the window's face.
def tbox(e):
    b = textbox(e)
    return bbox.BoundingBox([(b[0], b[1], 0), (b[2], b[3], 0)])
texts = [(e.dxf.text, tbox(e), e.dxf.rotation) for e in msp.query('TEXT')]
texts = [t for t in texts if t[1]]
rotation = {(t, id(b)): r for t, b, r in texts}
texts = [(t, b) for t, b, r in texts]
def alongtext(p, q, degrees):
    dx, dy = q[0] - p[0], q[1] - p[1]
    l = (dx * dx + dy * dy) ** 0.5
    a = math.radians(degrees)
    return l > 0 and abs(dx * math.cos(a) + dy * math.sin(a)) / l > 0.985
plain = [((e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])) for e in msp.query('LINE')]
rings = [((c.dxf.center[0], c.dxf.center[1]), c.dxf.radius) for c in msp.query('CIRCLE')]
def corners(b):
    return [(x, y) for x in (b.extmin.x, b.extmax.x) for y in (b.extmin.y, b.extmax.y)]
def reach(c, b):
    # The nearest and farthest points of the box from the centre.
    nx = min(max(c[0], b.extmin.x), b.extmax.x)
    ny = min(max(c[1], b.extmin.y), b.extmax.y)
    return ((nx - c[0]) ** 2 + (ny - c[1]) ** 2) ** 0.5, max(((x - c[0]) ** 2 + (y - c[1]) ** 2) ** 0.5 for x, y in corners(b))
bubbles = []
for t, b in texts:
    for c, r in rings:
        near, far = reach(c, b)
        if near < r < far: print('circle through', t)
        middle = ((b.extmin.x + b.extmax.x) / 2, (b.extmin.y + b.extmax.y) / 2)
        if far <= r and ((middle[0] - c[0]) ** 2 + (middle[1] - c[1]) ** 2) ** 0.5 < r / 2: bubbles.append(t)
for o in outlines:
    b = box(o)
    if not b or b.size.x <= 0 or b.size.y <= 0: print('outline without size', o.dxf.handle)
for i in range(len(texts)):
    for j in range(i + 1, len(texts)):
        if meets(texts[i][1], texts[j][1]): print('texts', texts[i][0], '/', texts[j][0])
for t, b in texts:
    # A range's header stands a quarter of its height over the outline's top edge, as ranges
    # write it: the reader's descenders reach below that.
    if not t.startswith('Structure below:') and any(crosses(p, q, b) for o in outlines for p, q in segments(o)):
        print('outline through', t)
    # An opening's label stands where its diagonals cross, as a wall's openings are marked.
    if not t.startswith(('Opg #', 'Knockout')) and any(crosses(p, q, b) for p, q in plain): print('line through', t)
    if mode != 'labels' and any(crosses(p, q, b) for e in bars for p, q in segments(e)): print('bar through', t)
    # A range's label stands among the other direction's bars, never on a bar of its own way.
    if mode == 'labels' and any(crosses(p, q, b) and alongtext(p, q, rotation[t, id(b)]) for e in bars for p, q in segments(e)):
        print('own bar through', t)
if mode == 'beside':
    boxes = [box(e) for e in bars]
    for k, b in enumerate(boxes):
        if any(meets(b, box(o)) for o in outlines): print('bar on the outline', bars[k].dxf.handle)
        for m in range(k + 1, len(boxes)):
            if meets(b, boxes[m]): print('bar on a bar', bars[k].dxf.handle, b, '/', bars[m].dxf.handle, boxes[m])
# Nothing a structure draws stands far from it: every text within the extent of its outlines
# and bars, widened by a bubble's reach (five times the tallest text). A range's piece labels
# may stand past their pieces' ends, as long as the label.
shapes = [box(e) for e in outlines + bars]
shapes = [b for b in shapes if b]
if shapes and texts and mode != 'labels':
    reach = 5 * max(b.size.y for t, b in texts)
    lox = min(b.extmin.x for b in shapes) - reach
    hix = max(b.extmax.x for b in shapes) + reach
    loy = min(b.extmin.y for b in shapes) - reach
    hiy = max(b.extmax.y for b in shapes) + reach
    for t, b in texts:
        if b.extmin.x < lox or b.extmax.x > hix or b.extmin.y < loy or b.extmax.y > hiy: print('far from the structure', t)
print('bubbles ' + ''.join(m + '|' for m in sorted(bubbles)))
print('outlines', len(outlines), 'bars', len(bars), 'texts', len(texts))
)";

// The drawing saved to the host path and read back: the reader's findings in the mode.
inline std::string savedoverlaps(const platform::cad::document& doc, const std::string& hostpath, const std::string& mode) {
  const std::string script = hostpath + ".py";
  std::ofstream(hostpath) << platform::cad::dxftext(doc);
  std::ofstream(script) << rangetest::inkfontscript << overlapscript;
  return testsupport::pythonoutput(script + " " + hostpath + " " + mode);
}

}  // namespace cadtest

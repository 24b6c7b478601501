#pragma once
// An independent reader of saved drawings for a range's labels: ezdxf reads each file, every
// text is measured by its ink in Liberation Sans read from the font file itself (the face the
// drawing window draws), and one line is printed per finding: two texts on each other, a side,
// bar, line or leader through a text, a leader that does not end on a label of its call number
// or does not start on a bar of it, two leaders that cross, a leader across another range's
// outline, a label nearer another piece (or another structure's
// outline) than a bar of its own that runs its way, a range's header more than three heights
// from its own outline (six where no other range's outline is nearer it) or over another
// range's, a range's list of the labels not at their bars ("Labels not at their bars:" over
// "Line 12: ..." or "Lines 12, 14: ..." a label text) inside an outline or nearer another
// structure's outline than its own. A file's findings follow its name; a leader starts on its
// bars within the tolerance given first (a lapped bar stands beside its run; millimetres in a
// file named -mm); with --stroke each drawing is read again with its letters 13 % longer from
// their insertion points, as a CAD program's stroke font draws them, its findings said so.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace rangetest {

// Python that reads the window's face from its font file: ink(text, height) is the box of a
// line's letters from its insertion point (left, bottom, right, top), textbox(e) an ezdxf TEXT's
// box in the drawing. ezdxf's own font support is switched off: nothing it guesses counts.
inline const char* const inkfontscript = R"PY(import sys, math, struct, ezdxf
ezdxf.options.use_matplotlib = False
FONT = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'
data = open(FONT, 'rb').read()
tab = {}
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, off, ln = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    tab[tag.decode('latin-1')] = data[off:off + ln]
upem = struct.unpack('>H', tab['head'][18:20])[0]
longloca = struct.unpack('>h', tab['head'][50:52])[0] == 1
nmetrics = struct.unpack('>H', tab['hhea'][34:36])[0]
def u16(b, at): return struct.unpack('>H', b[at:at + 2])[0]
def cmapglyphs():
    cm = tab['cmap']
    for i in range(u16(cm, 2)):
        plat, enc, off = struct.unpack('>HHI', cm[4 + 8 * i:12 + 8 * i])
        sub = cm[off:]
        if plat == 3 and enc == 1 and u16(sub, 0) == 4:
            segs = u16(sub, 6) // 2
            out = {}
            for s in range(segs):
                end, start = u16(sub, 14 + 2 * s), u16(sub, 16 + 2 * segs + 2 * s)
                delta = struct.unpack('>h', sub[16 + 4 * segs + 2 * s:18 + 4 * segs + 2 * s])[0]
                roff = u16(sub, 16 + 6 * segs + 2 * s)
                for c in range(start, min(end, 0xfffe) + 1):
                    if roff == 0: g = (c + delta) & 0xffff
                    else:
                        g = u16(sub, 16 + 6 * segs + 2 * s + roff + 2 * (c - start))
                        g = (g + delta) & 0xffff if g else 0
                    out[c] = g
            return out
glyphs = cmapglyphs()
def advance(g): return u16(tab['hmtx'], 4 * min(g, nmetrics - 1))
def loc(g): return struct.unpack('>I', tab['loca'][4 * g:4 * g + 4])[0] if longloca else 2 * u16(tab['loca'], 2 * g)
def bounds(g):
    a, b = loc(g), loc(g + 1)
    return struct.unpack('>hhhh', tab['glyf'][a + 2:a + 10]) if b > a else None
kern = {}
k = tab.get('kern', b'')
if len(k) >= 4 and u16(k, 0) == 0:
    at = 4
    for _ in range(u16(k, 2)):
        length, cov = u16(k, at + 2), u16(k, at + 4)
        if cov >> 8 == 0 and cov & 1:
            for i in range(u16(k, at + 6)):
                l, r, v = struct.unpack('>HHh', k[at + 14 + 6 * i:at + 20 + 6 * i])
                kern[l, r] = v
        at += length
def ink(text, h):
    s = h * 100 / 72 / upem
    pen, prev, box = 0, None, None
    for ch in text:
        g = glyphs.get(ord(ch), 0)
        if prev is not None: pen += kern.get((prev, g), 0)
        b = bounds(g)
        if b:
            x0, y0, x1, y1 = pen + b[0], b[1], pen + b[2], b[3]
            box = (x0, y0, x1, y1) if box is None else (min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1))
        pen += advance(g)
        prev = g
    if box is None: return (0, 0, pen * s, h)
    return tuple(v * s for v in box)
# How much longer than the window's face the reader draws each line of letters: 1, or a CAD
# program's stroke font, 13 % longer from the insertion point.
LONGER = 1.0
def textbox(e):
    x, y = e.dxf.insert[0], e.dxf.insert[1]
    h, a = e.dxf.height, math.radians(e.dxf.rotation)
    wf = (e.dxf.get('width', 1.0) or 1.0) * LONGER
    x0, y0, x1, y1 = ink(e.dxf.text, h)
    xs, ys = [], []
    for u, v in ((x0 * wf, y0), (x1 * wf, y0), (x0 * wf, y1), (x1 * wf, y1)):
        xs.append(x + u * math.cos(a) - v * math.sin(a)); ys.append(y + u * math.sin(a) + v * math.cos(a))
    return (min(xs), min(ys), max(xs), max(ys))
)PY";

// Python: the leaders longer than 20 heights of the label they end at (the nearest of their call
// number's texts to their end), each a finding. A label so far from its piece is read as another's.
inline const char* const leaderlengthscript = R"PY(def longleaders(leaders, texts):
    out = []
    for pts, c in leaders:
        length = sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in zip(pts, pts[1:]))
        near = [t for t in texts if t['call'] == c]
        if not near: continue
        t = min(near, key=lambda t: pgap(pts[-1], t['box']))
        if length > 20 * t['h'] * (1 + 1e-9):
            out.append('leader longer than 20 heights at %.3f, %.3f (%.1f heights)' % (pts[0][0], pts[0][1], length / t['h']))
    return out
)PY";

inline std::string inkcheckscript() {
  return std::string(inkfontscript) + leaderlengthscript + R"PY(def callof(e):
    try: tags = e.get_xdata('TrilkCAD')
    except Exception: return 0
    n = 0
    for t in tags:
        if t.code == 1000 and 'HANDLE' not in str(t.value):
            try: n = int(round(float(t.value)))
            except ValueError: pass
    return n
def through(p, q, b):
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for pp, qq in ((-dx, p[0] - b[0]), (dx, b[2] - p[0]), (-dy, p[1] - b[1]), (dy, b[3] - p[1])):
        if pp == 0:
            if qq <= 0: return False
            continue
        t = qq / pp
        if pp < 0: t0 = max(t0, t)
        else: t1 = min(t1, t)
        if t0 >= t1: return False
    return True
def pgap(p, b): return math.hypot(max(0, b[0] - p[0], p[0] - b[2]), max(0, b[1] - p[1], p[1] - b[3]))
def pseg(p, a, c):
    dx, dy = c[0] - a[0], c[1] - a[1]
    l2 = dx * dx + dy * dy
    t = max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2)) if l2 > 0 else 0
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)
def gap(b, a, c):
    if through(a, c, b): return 0.0
    g = min(pgap(a, b), pgap(c, b))
    for x in (b[0], b[2]):
        for y in (b[1], b[3]): g = min(g, pseg((x, y), a, c))
    return g
def inpolygon(p, v):
    c = False
    j = len(v) - 1
    for i in range(len(v)):
        if (v[i][1] > p[1]) != (v[j][1] > p[1]) and p[0] < (v[j][0] - v[i][0]) * (p[1] - v[i][1]) / (v[j][1] - v[i][1]) + v[i][0]: c = not c
        j = i
    return c
def meet(a, b): return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
def inside4(p, b): return b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]
LISTTITLE = 'Labels not at their bars:'
def listed(w):
    if w == LISTTITLE: return True
    lines = w[w.index(' ') + 1:w.index(': ')].split(', ') if (w.startswith('Line ') or w.startswith('Lines ')) and ': ' in w else []
    return bool(lines) and all(n.isdigit() for n in lines)
def check(path, tolerance):
    out = []
    msp = ezdxf.readfile(path).modelspace()
    texts, sides, bars, lines, leaders, outlines = [], [], [], [], [], []
    for e in msp:
        t = e.dxftype()
        if t == 'TEXT':
            texts.append({'words': e.dxf.text, 'box': textbox(e), 'h': e.dxf.height, 'a': math.radians(e.dxf.rotation),
                          'at': (e.dxf.insert[0], e.dxf.insert[1]), 'call': callof(e)})
        elif t == 'LWPOLYLINE':
            pts = [(p[0], p[1]) for p in e.get_points('xy')]
            if e.closed:
                outlines.append({'pts': pts, 'box': (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))})
                for i in range(len(pts)): sides.append((pts[i], pts[(i + 1) % len(pts)], len(outlines) - 1))
            else:
                c = callof(e)
                for p, q in zip(pts, pts[1:]): bars.append((p, q, c))
        elif t == 'LINE':
            lines.append(((e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])))
        elif t == 'LEADER':
            pts = [(v[0], v[1]) for v in e.vertices]
            leaders.append((pts, callof(e)))
    # Whose each outline is: the outermost outline holding it, owned by the call number with
    # the most bar ends in it.
    def holds(a, b): return a[0] <= b[0] + 1e-6 and a[1] <= b[1] + 1e-6 and a[2] >= b[2] - 1e-6 and a[3] >= b[3] - 1e-6
    owner = []
    for o in outlines:
        root = max((r for r in outlines if holds(r['box'], o['box'])), key=lambda r: (r['box'][2] - r['box'][0]) * (r['box'][3] - r['box'][1]))
        count = {}
        for p, q, c in bars:
            if holds(root['box'], (p[0], p[1], p[0], p[1])): count[c] = count.get(c, 0) + 1
        owner.append(max(count, key=count.get) if count else -1)
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if meet(texts[i]['box'], texts[j]['box']): out.append('texts %s / %s' % (texts[i]['words'], texts[j]['words']))
    ended = set()
    endsat = []  # the labels each leader ends on
    for pts, c in leaders:
        end = pts[-1]
        at = [i for i, t in enumerate(texts) if t['call'] == c and pgap(end, t['box']) <= 0.02 * t['h']]
        # Letters drawn longer than the window's reach past the end of a leader at their ink.
        if not at and LONGER > 1: at = [i for i, t in enumerate(texts) if t['call'] == c and inside4(end, t['box'])]
        if not at: out.append('leader ends off its label at %.3f, %.3f' % end)
        ended.update(at)
        endsat.append(set(at))
        if not any(c2 == c and pseg(pts[0], p, q) <= tolerance for p, q, c2 in bars):
            out.append('leader starts off its bars at %.3f, %.3f' % pts[0])
    out += longleaders(leaders, texts)
    # No leader crosses another, nor a side of another range's outline.
    def crosses(p, q, r, u):
        def side(a, b, c): return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        d1, d2, d3, d4 = side(r, u, p), side(r, u, q), side(p, q, r), side(p, q, u)
        return ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0))
    for a in range(len(leaders)):
        for c in range(a + 1, len(leaders)):
            if any(crosses(p, q, r, u) for p, q in zip(leaders[a][0], leaders[a][0][1:]) for r, u in zip(leaders[c][0], leaders[c][0][1:])):
                out.append('leaders cross at %.3f, %.3f' % leaders[a][0][0])
        for p, q in zip(leaders[a][0], leaders[a][0][1:]):
            for r, u, o in sides:
                if owner[o] != leaders[a][1] and crosses(p, q, r, u):
                    out.append('leader across another outline at %.3f, %.3f' % p)
                    break
    for i, t in enumerate(texts):
        b, w = t['box'], t['words']
        header = w.startswith('Structure below:')
        for p, q, o in sides:
            # A range's header stands a quarter of its height over its outline's top edge, as
            # ranges write it: an "@" dips to the edge, a "p" below it.
            if header and abs(p[1] - q[1]) < 1e-9 and p[1] <= t['at'][1]: continue
            if through(p, q, b): out.append('side through ' + w); break
        if any(through(p, q, b) for p, q, c in bars): out.append('bar through ' + w)
        if any(through(p, q, b) for p, q in lines): out.append('line through ' + w)
        inner = (b[0] + 1e-6, b[1] + 1e-6, b[2] - 1e-6, b[3] - 1e-6)
        # A leader that ends on this label is not through it (letters drawn longer than the
        # window's reach over the end of a leader at their ink).
        if any(through(p, q, inner) for k, (pts, c) in enumerate(leaders) if i not in endsat[k] for p, q in zip(pts, pts[1:])): out.append('leader through ' + w)
        if header:
            # A header stands by its own outline (over its top, else beside it, within three of
            # its heights) and over no other structure: none of its corners or its middle inside
            # an outline of another range's.
            own = [o for o in range(len(outlines)) if owner[o] == t['call']]
            near = min((max(0, outlines[o]['box'][0] - b[2], b[0] - outlines[o]['box'][2], outlines[o]['box'][1] - b[3], b[1] - outlines[o]['box'][3]) for o in own), default=None)
            # (A range whose clearances leave it no bar owns no outline: nothing says which is its.)
            # Where its neighbours' headers take every place within three heights (rows of
            # outlines far narrower than their headers are long) it may stand up to six out,
            # where no other range's outline is nearer it.
            other = min((max(0, r['box'][0] - b[2], b[0] - r['box'][2], r['box'][1] - b[3], b[1] - r['box'][3]) for o, r in enumerate(outlines) if owner[o] != t['call']), default=1e300)
            if near is not None and near > 3 * t['h'] and (near > 6 * t['h'] or other < near): out.append('header off its outline: %s at %.3f, %.3f' % (w, t['at'][0], t['at'][1]))
            pts = [(b[0], b[1]), (b[2], b[1]), (b[0], b[3]), (b[2], b[3]), ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)]
            if any(owner[o] != t['call'] and inpolygon(p, outlines[o]['pts']) for o in range(len(outlines)) for p in pts):
                out.append('header over another structure: %s at %.3f, %.3f' % (w, t['at'][0], t['at'][1]))
            continue
        if listed(w):
            # A list stands beside its own structure: outside every outline, nearer its own than
            # any other's.
            mid = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
            if any(inpolygon(mid, o['pts']) for o in outlines): out.append('list inside an outline: ' + w)
            own = min((gap(b, p, q) for p, q, o in sides if owner[o] == t['call']), default=None)
            other = min((gap(b, p, q) for p, q, o in sides if owner[o] != t['call']), default=1e300)
            if own is None or other <= own: out.append('list nearer another structure: ' + w)
            continue
        if i in ended: continue
        best, bestown = None, False
        for p, q, c in bars:
            g = gap(b, p, q)
            dx, dy = q[0] - p[0], q[1] - p[1]
            l = math.hypot(dx, dy)
            along = l > 0 and abs(dx * math.cos(t['a']) + dy * math.sin(t['a'])) / l > 0.985
            own = c == t['call'] and along
            if best is None or g < best or (g == best and not own): best, bestown = g, own
        if best is None: continue
        foreign = min((gap(b, p, q) for p, q, o in sides if owner[o] != t['call']), default=1e300)
        if not bestown or foreign <= best: out.append('nearer another piece: %s at %.3f, %.3f (its nearest bar %s at %.3f, another outline at %.3f)' % (w, t['at'][0], t['at'][1], 'its own' if bestown else 'not its own', best, foreign))
    return out
tolerance = float(sys.argv[1])
stroke = '--stroke' in sys.argv[2:]
for path in [p for p in sys.argv[2:] if p != '--stroke']:
    print('== ' + path)
    LONGER = 1.0
    for line in check(path, tolerance * (25.4 if '-mm' in path else 1)): print(line)
    if stroke:
        LONGER = 1.13
        for line in check(path, tolerance * (25.4 if '-mm' in path else 1)): print('as a stroke font draws it: ' + line)
)PY";
}

// The reader's findings as the script printed them, each under what its drawing is (said, in the
// order the drawings were given); drawings counts the drawings the script read.
inline std::string inkfindings(const std::string& out, const std::vector<std::string>& said, std::size_t& drawings) {
  std::istringstream lines(out);
  std::string line, findings;
  drawings = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("== ", 0) == 0) {
      ++drawings;
      continue;
    }
    findings += (drawings >= 1 && drawings <= said.size() ? said[drawings - 1] : "") + "\n    " + line + "\n";
  }
  return findings;
}

}  // namespace rangetest

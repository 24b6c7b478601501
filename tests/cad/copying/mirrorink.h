#pragma once
// A reader of saved drawings of its own, for copies and mirrors: ezdxf reads each file, every
// TEXT is measured by its ink in Liberation Sans read from the font file (the face the drawing
// window draws), and one line is printed per finding, without places, so that a drawing's
// findings can be counted against another's: two texts on each other ("texts A / B", the two in
// order), a bar, side, line or leader through a text ("bar through A"), a leader that ends on no
// text of its own call number ("leader ends on no text"). Texts and segments that only touch
// are no findings (a millionth of a height either way), so that what a copy's arithmetic
// rounds does not count. A text aligned at its end or centre (group 72) is measured from its
// alignment point. With --longer=F each text's box also holds its letters drawn F times as long
// from its alignment point, as a stroke font draws them (a left-aligned text's growing away from
// its start, a right-aligned one's toward its end, a centred one's both ways).
namespace copytest {

inline const char* const mirrorinkscript = R"PY(import sys, math, struct, ezdxf
ezdxf.options.use_matplotlib = False
data = open('/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf', 'rb').read()
tables = {}
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, off, ln = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    tables[tag.decode('latin-1')] = data[off:off + ln]
def word(b, at): return struct.unpack('>H', b[at:at + 2])[0]
unitsperem = word(tables['head'], 18)
longoffsets = struct.unpack('>h', tables['head'][50:52])[0] == 1
metrics = word(tables['hhea'], 34)
glyphof = {}
cmap = tables['cmap']
for i in range(word(cmap, 2)):
    platform, encoding, off = struct.unpack('>HHI', cmap[4 + 8 * i:12 + 8 * i])
    sub = cmap[off:]
    if platform != 3 or encoding != 1 or word(sub, 0) != 4: continue
    n = word(sub, 6) // 2
    for s in range(n):
        end, start = word(sub, 14 + 2 * s), word(sub, 16 + 2 * n + 2 * s)
        delta = struct.unpack('>h', sub[16 + 4 * n + 2 * s:18 + 4 * n + 2 * s])[0]
        ro = word(sub, 16 + 6 * n + 2 * s)
        for c in range(start, min(end, 0xfffe) + 1):
            if ro == 0: glyphof[c] = (c + delta) & 0xffff
            else:
                g = word(sub, 16 + 6 * n + 2 * s + ro + 2 * (c - start))
                glyphof[c] = (g + delta) & 0xffff if g else 0
    break
def place(g): return struct.unpack('>I', tables['loca'][4 * g:4 * g + 4])[0] if longoffsets else 2 * word(tables['loca'], 2 * g)
kerning = {}
kt = tables.get('kern', b'')
if len(kt) >= 4 and word(kt, 0) == 0:
    at = 4
    for _ in range(word(kt, 2)):
        length, coverage = word(kt, at + 2), word(kt, at + 4)
        if coverage >> 8 == 0 and coverage & 1:
            for i in range(word(kt, at + 6)):
                l, r, v = struct.unpack('>HHh', kt[at + 14 + 6 * i:at + 20 + 6 * i])
                kerning[l, r] = v
        at += length
def ink(text, h):
    # The letters' box from the insertion point; the em is 100/72 of the height.
    k = h * 100 / 72 / unitsperem
    pen, last, box = 0, None, None
    for ch in text:
        g = glyphof.get(ord(ch), 0)
        if last is not None: pen += kerning.get((last, g), 0)
        a, b = place(g), place(g + 1)
        if b > a:
            x0, y0, x1, y1 = struct.unpack('>hhhh', tables['glyf'][a + 2:a + 10])
            r = (pen + x0, y0, pen + x1, y1)
            box = r if box is None else (min(box[0], r[0]), min(box[1], r[1]), max(box[2], r[2]), max(box[3], r[3]))
        pen += word(tables['hmtx'], 4 * min(g, metrics - 1))
        last = g
    return None if box is None else tuple(v * k for v in box + (pen,))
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
def calls(e):
    try: items = e.get_xdata('TrilkCAD')
    except Exception: return 0
    n = 0
    for t in items:
        if t.code == 1000 and 'HANDLE' not in str(t.value):
            try: n = int(round(float(t.value)))
            except ValueError: pass
    return n
def findings(path):
    texts, segments, leaders = [], [], []
    for e in ezdxf.readfile(path).modelspace():
        kind = e.dxftype()
        if kind == 'TEXT':
            h = e.dxf.height
            b = ink(e.dxf.text, h)
            if b is None: continue
            wf = e.dxf.get('width', 1.0) or 1.0
            a = math.radians(e.dxf.rotation)
            halign, valign = e.dxf.get('halign', 0), e.dxf.get('valign', 0)
            x, y = e.dxf.insert[0], e.dxf.insert[1]
            # A text aligned at its end or centre hangs from its alignment point: its letters end
            # there, or stand either side of it; at its top or middle, below it.
            pen = b[4] * wf
            du, dv = 0, 0
            if halign in (1, 2, 4) or (halign == 0 and valign in (2, 3)):
                x, y = e.dxf.align_point[0], e.dxf.align_point[1]
                du = {1: -pen / 2, 2: -pen, 4: -pen / 2}.get(halign, 0)
                dv = -h if valign == 3 else -h / 2 if valign == 2 or halign == 4 else 0
            xs, ys = [], []
            us = [b[0] * wf + du, b[2] * wf + du]
            if longer != 1:
                # Drawn longer from the alignment point, as a stroke font's letters are.
                us += [u * longer for u in us]
            for u in us:
                for v in (b[1] + dv, b[3] + dv):
                    xs.append(x + u * math.cos(a) - v * math.sin(a)); ys.append(y + u * math.sin(a) + v * math.cos(a))
            texts.append((e.dxf.text, (min(xs), min(ys), max(xs), max(ys)), h, calls(e)))
        elif kind == 'LWPOLYLINE':
            pts = [(p[0], p[1]) for p in e.get_points('xy')]
            if e.closed: pts.append(pts[0])
            for p, q in zip(pts, pts[1:]): segments.append(('side' if e.closed else 'bar', p, q))
        elif kind == 'LINE':
            segments.append(('line', (e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])))
        elif kind == 'LEADER':
            pts = [(v[0], v[1]) for v in e.vertices]
            leaders.append((pts, calls(e)))
            for p, q in zip(pts, pts[1:]): segments.append(('leader', p, q))
    out = []
    def shrunk(b, h):
        d = 1e-6 * h + 1e-9 * max(abs(v) for v in b)
        return (b[0] + d, b[1] + d, b[2] - d, b[3] - d)
    inner = [shrunk(b, h) for _, b, h, _ in texts]
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            a, b = inner[i], texts[j][1]
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:
                out.append('texts %s / %s' % tuple(sorted((texts[i][0], texts[j][0]))))
    # The segments by the cells of a grid their boxes reach, so that each text meets only those
    # near it.
    cell = 3 * max([t[2] for t in texts] + [1e-3])
    grid = {}
    for k, (kind, p, q) in enumerate(segments):
        for gx in range(int(math.floor(min(p[0], q[0]) / cell)), int(math.floor(max(p[0], q[0]) / cell)) + 1):
            for gy in range(int(math.floor(min(p[1], q[1]) / cell)), int(math.floor(max(p[1], q[1]) / cell)) + 1):
                grid.setdefault((gx, gy), []).append(k)
    for i, (words, b, h, c) in enumerate(texts):
        near = set()
        for gx in range(int(math.floor(b[0] / cell)), int(math.floor(b[2] / cell)) + 1):
            for gy in range(int(math.floor(b[1] / cell)), int(math.floor(b[3] / cell)) + 1):
                near.update(grid.get((gx, gy), ()))
        for k in sorted(near):
            kind, p, q = segments[k]
            if through(p, q, inner[i]): out.append('%s through %s' % (kind, words))
    for pts, c in leaders:
        end = pts[-1]
        if not any(t[3] == c and math.hypot(max(0, t[1][0] - end[0], end[0] - t[1][2]), max(0, t[1][1] - end[1], end[1] - t[1][3])) <= 0.02 * t[2] for t in texts):
            out.append('leader ends on no text')
    return out
longer = 1.0
paths = []
for arg in sys.argv[1:]:
    if arg.startswith('--longer='): longer = float(arg[len('--longer='):])
    else: paths.append(arg)
for path in paths:
    print('== ' + path)
    for line in sorted(findings(path)): print(line)
)PY";

}  // namespace copytest

"""An independent reader of a saved drawing's labels, as a renderer draws them.

    /usr/bin/python3 inkread.py window|stroke DRAWING.dxf...

ezdxf reads each file; every TEXT and MTEXT is measured here by its ink: the glyphs' outlines'
bounds and advance widths read from Liberation Sans' own tables (the face the drawing window
draws), or for a CAD program that draws the file with a stroke font ("stroke"), the same box
longer along its reading direction by STROKELONGER. Texts are kept as turned rectangles, and all
the geometry below (the clip of a segment by a box, the overlap of two boxes, crossings) is this
file's own. Nothing of the program measures here.

For each drawing a line "== DRAWING" comes first, then its findings, one a line, sorted:
  text over text: A [HANDLE] | B [HANDLE]     two texts' ink on each other
  line through label: T [HANDLE] by TYPE HANDLE
                                              a bar, outline side, line or leader through a text
                                              (a leader may end on its own label; a range's
                                              header may sit with its descenders on its
                                              outline's top)
  leader ends off its label: HANDLE at X, Y   no text of its call number at its end
  leader starts off its bars: HANDLE at X, Y  no bar of its call number at its start
  leaders cross: HANDLE | HANDLE
  leader across another outline: HANDLE by LWPOLYLINE HANDLE
  leader longer than 20 heights: T (N heights)
  header off its outline: T (...)             "Structure below: ..." more than 3 of its heights
                                              from its own outline's box, or over an outline
                                              of another structure
  piece without label: line N of call C       a line of DRAWING.pieces no label in the drawing
                                              names
DRAWING.pieces, when there is one, says the drawing's units on its first line ("units in" or
"units mm"; without the file, millimetres when a header gives its lengths in mm, else inches),
then one line a piece: "N CALLNO SIZE LENGTH" (a straight piece, its length in drawing units;
its label reads "Q-SIZE x LENGTH") or "N CALLNO SIZE bent MARK" (a bent piece; its label holds
"MK" and the mark). A label names at most one line; an entry of a structure's list of labels
not at their bars ("Line 12: 1-#5 x 7-06", "Lines 17, 19: 1-#5 x 20-00") names as many lines
as it lists, by the label after its colon.
"""
import math
import os
import re
import struct
import sys

import ezdxf
import ezdxf.math

ezdxf.options.use_matplotlib = False

# A stroke font's line of letters is longer than the window's face's by this part.
STROKELONGER = 0.13
# The program's text height is the face's cap height: an em of 100/72 heights.
EMPERHEIGHT = 100 / 72
# A leader starts on a bar of its own within this many inches: a lapped bar stands 1.5 of the
# largest bar's (a #8's) diameters beside its run.
LEADERSTART = 1.6
FONT = '/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf'


class face:
    def __init__(self, path):
        data = open(path, 'rb').read()
        self.tables = {}
        for i in range(struct.unpack('>H', data[4:6])[0]):
            tag, _, off, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode('latin-1')] = data[off:off + length]
        head, hhea = self.tables['head'], self.tables['hhea']
        self.upem = struct.unpack('>H', head[18:20])[0]
        self.longloca = struct.unpack('>h', head[50:52])[0] == 1
        self.metrics = struct.unpack('>H', hhea[34:36])[0]
        self.ascent, self.descent = struct.unpack('>hh', hhea[4:8])
        os2 = self.tables['OS/2']
        self.capheight = struct.unpack('>h', os2[88:90])[0] if len(os2) >= 90 else self.ascent
        self.cmap = self.readcmap()

    def u16(self, b, at):
        return struct.unpack('>H', b[at:at + 2])[0]

    def readcmap(self):
        cm = self.tables['cmap']
        for i in range(self.u16(cm, 2)):
            platform, encoding, off = struct.unpack('>HHI', cm[4 + 8 * i:12 + 8 * i])
            sub = cm[off:]
            if platform != 3 or encoding != 1 or self.u16(sub, 0) != 4:
                continue
            segs = self.u16(sub, 6) // 2
            ends = 14
            starts = ends + 2 * segs + 2
            deltas = starts + 2 * segs
            ranges = deltas + 2 * segs
            out = {}
            for s in range(segs):
                end, start = self.u16(sub, ends + 2 * s), self.u16(sub, starts + 2 * s)
                delta = struct.unpack('>h', sub[deltas + 2 * s:deltas + 2 * s + 2])[0]
                rangeoffset = self.u16(sub, ranges + 2 * s)
                for c in range(start, min(end, 0xfffe) + 1):
                    if rangeoffset == 0:
                        out[c] = (c + delta) & 0xffff
                    else:
                        g = self.u16(sub, ranges + 2 * s + rangeoffset + 2 * (c - start))
                        out[c] = (g + delta) & 0xffff if g else 0
            return out
        return {}

    def advance(self, g):
        return self.u16(self.tables['hmtx'], 4 * min(g, self.metrics - 1))

    def bounds(self, g):
        loca = self.tables['loca']
        if self.longloca:
            a, b = struct.unpack('>II', loca[4 * g:4 * g + 8])
        else:
            a, b = 2 * self.u16(loca, 2 * g), 2 * self.u16(loca, 2 * g + 2)
        return struct.unpack('>hhhh', self.tables['glyf'][a + 2:a + 10]) if b > a else None

    def line(self, text, h):
        """A line's ink from its pen's start (left, bottom, right, top) and its advance."""
        s = h * EMPERHEIGHT / self.upem
        pen, box = 0, None
        for ch in text:
            g = self.cmap.get(ord(ch), 0)
            b = self.bounds(g)
            if b:
                x0, y0, x1, y1 = pen + b[0], b[1], pen + b[2], b[3]
                box = (x0, y0, x1, y1) if box is None else (min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1))
            pen += self.advance(g)
        if box is None:
            box = (0, 0, 0, 0)
        return tuple(v * s for v in box), pen * s


FACE = face(FONT)


class label:
    """A text as a rectangle in its own frame, placed at o: u the drawing's direction of its
    reading, v across it to the letters' tops (u and v are a mirror pair for a mirrored text)."""

    def __init__(self, e, words, o, u, v, box, h, call):
        self.e, self.words, self.o, self.u, self.v, self.box, self.h, self.call = e, words, o, u, v, box, h, call
        self.handle = e.dxf.handle

    def said(self):
        return '%s [%s]' % (self.words, self.handle)

    def local(self, p):
        dx, dy = p[0] - self.o[0], p[1] - self.o[1]
        return (dx * self.u[0] + dy * self.u[1], dx * self.v[0] + dy * self.v[1])

    def corners(self):
        u0, v0, u1, v1 = self.box
        return [(self.o[0] + a * self.u[0] + b * self.v[0], self.o[1] + a * self.u[1] + b * self.v[1])
                for a, b in ((u0, v0), (u1, v0), (u1, v1), (u0, v1))]


def frame(e, angle):
    """The drawing's insertion point and reading and across directions of a text turned by angle
    (radians) in its own plane: a text in the plane that faces down (a mirrored one, as other CAD
    programs keep it) reads mirrored; one written backwards or upside down flips its letters."""
    ocs = e.ocs()
    u = ocs.to_wcs(ezdxf.math.Vec3(math.cos(angle), math.sin(angle), 0))
    v = ocs.to_wcs(ezdxf.math.Vec3(-math.sin(angle), math.cos(angle), 0))
    flags = e.dxf.get('text_generation_flag', 0) if e.dxftype() == 'TEXT' else 0
    if flags & 2:
        u = -u
    if flags & 4:
        v = -v
    return ocs, (u.x, u.y), (v.x, v.y)


def callof(e):
    try:
        tags = e.get_xdata('TrilkCAD')
    except Exception:
        return 0
    n = 0
    for t in tags:
        if t.code == 1000 and 'HANDLE' not in str(t.value):
            try:
                n = int(round(float(t.value)))
            except ValueError:
                pass
    return n


def widthfactor(e, doc):
    w = e.dxf.get('width', 0) or 0
    if w <= 0:
        style = doc.styles.get(e.dxf.get('style', 'Standard')) if e.dxf.get('style', '') in doc.styles else None
        w = (style.dxf.get('width', 1) if style is not None else 1) or 1
    return w


def stretched(box, anchor, longer):
    """The box longer along its reading by the part longer, its alignment's anchor kept."""
    u0, v0, u1, v1 = box
    k = 1 + longer
    return (anchor + (u0 - anchor) * k, v0, anchor + (u1 - anchor) * k, v1)


def textlabel(e, doc, longer):
    h = e.dxf.height
    wf = widthfactor(e, doc)
    (u0, v0, u1, v1), pen = FACE.line(e.dxf.text, h)
    u0, u1, pen = u0 * wf, u1 * wf, pen * wf
    halign, valign = e.dxf.get('halign', 0), e.dxf.get('valign', 0)
    at = e.dxf.insert
    if halign or valign:
        at = e.dxf.get('align_point', at)
    du = {0: 0, 1: -pen / 2, 2: -pen, 3: 0, 4: -pen / 2, 5: 0}.get(halign, 0)
    scale = h * EMPERHEIGHT / FACE.upem
    dv = {0: 0, 1: -FACE.descent * scale, 2: -FACE.capheight * scale / 2, 3: -FACE.capheight * scale}.get(valign, 0)
    if halign == 4:
        dv = -FACE.capheight * scale / 2
    anchor = {1: pen / 2, 2: pen, 4: pen / 2}.get(halign, 0) + du
    box = stretched((u0 + du, v0 + dv, u1 + du, v1 + dv), anchor, longer)
    ocs, u, v = frame(e, math.radians(e.dxf.rotation))
    at = ocs.to_wcs(at)
    return label(e, e.dxf.text, (at[0], at[1]), u, v, box, h, callof(e))


def mtextlabels(e, longer):
    """An MTEXT's lines as one box: its widest line, its lines five thirds of a height apart."""
    h = e.dxf.char_height
    lines = e.plain_text().split('\n')
    spacing = 5 / 3 * h * (e.dxf.get('line_spacing_factor', 1) or 1)
    boxes = [FACE.line(t, h) for t in lines]
    width = max((pen for _, pen in boxes), default=0)
    ink = max((b[2] for b, _ in boxes), default=0)
    top = boxes[0][0][3] if boxes else h
    bottom = -spacing * (len(lines) - 1) + (boxes[-1][0][1] if boxes else 0)
    point = e.dxf.get('attachment_point', 1)
    col, row = (point - 1) % 3, (point - 1) // 3
    du = [0, -width / 2, -width][col]
    dv = [-top, -(top + bottom) / 2, -bottom][row]
    anchor = [0, width / 2, width][col] + du
    box = stretched((du, bottom + dv, ink + du, top + dv), anchor, longer)
    ocs, u, v = frame(e, math.radians(e.dxf.get('rotation', 0)))
    if e.dxf.hasattr('text_direction'):
        # Its direction is the drawing's own; across it, as its plane turns.
        d = ezdxf.math.Vec3(e.dxf.text_direction).normalize()
        n = ezdxf.math.Vec3(e.dxf.get('extrusion', (0, 0, 1))).normalize()
        across = n.cross(d)
        u, v = (d.x, d.y), (across.x, across.y)
    words = ' '.join(lines)
    return label(e, words, (e.dxf.insert[0], e.dxf.insert[1]), u, v, box, h, callof(e))


def clip(p, q, box, eps):
    """The part (t0, t1) of the segment p-q inside the box shrunk by eps, or None."""
    x0, y0, x1, y1 = box[0] + eps, box[1] + eps, box[2] - eps, box[3] - eps
    if x0 >= x1 or y0 >= y1:
        return None
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for d, room in ((-dx, p[0] - x0), (dx, x1 - p[0]), (-dy, p[1] - y0), (dy, y1 - p[1])):
        if d == 0:
            if room <= 0:
                return None
            continue
        t = room / d
        if d < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 >= t1:
            return None
    return (t0, t1)


def through(p, q, t, box=None):
    return clip(t.local(p), t.local(q), box or t.box, 1e-6 * t.h) is not None


def overlap(a, b):
    """Whether two turned rectangles share any inside: no axis of either separates them."""
    ca, cb = a.corners(), b.corners()
    eps = 1e-6 * min(a.h, b.h)
    for r in (a, b):
        for ax in (r.u, r.v):
            pa = [p[0] * ax[0] + p[1] * ax[1] for p in ca]
            pb = [p[0] * ax[0] + p[1] * ax[1] for p in cb]
            if max(pa) <= min(pb) + eps or max(pb) <= min(pa) + eps:
                return False
    return True


def gapto(p, t):
    u, v = t.local(p)
    u0, v0, u1, v1 = t.box
    return math.hypot(max(0, u0 - u, u - u1), max(0, v0 - v, v - v1))


def pointseg(p, a, c):
    dx, dy = c[0] - a[0], c[1] - a[1]
    l2 = dx * dx + dy * dy
    t = max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2)) if l2 > 0 else 0
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def crosses(p, q, r, u):
    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    d1, d2, d3, d4 = side(r, u, p), side(r, u, q), side(p, q, r), side(p, q, u)
    return d1 * d2 < 0 and d3 * d4 < 0


def inside(p, poly):
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        if (poly[i][1] > p[1]) != (poly[j][1] > p[1]) and \
                p[0] < (poly[j][0] - poly[i][0]) * (p[1] - poly[i][1]) / (poly[j][1] - poly[i][1]) + poly[i][0]:
            c = not c
        j = i
    return c


def boxof(pts):
    return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))


def feetinches(text):
    """A length as a label writes it, in inches ("8-00", "7-10 1/2", "-06", "10\"") or millimetres."""
    m = re.fullmatch(r'(\d*)-(\d+)(?:\s+(\d+)/(\d+))?"?', text)
    if m:
        return int(m.group(1) or 0) * 12 + int(m.group(2)) + (int(m.group(3)) / int(m.group(4)) if m.group(3) else 0)
    m = re.fullmatch(r'(\d+(?:\.\d+)?)\s*(?:mm|")?', text)
    return float(m.group(1)) if m else None


PIECE = re.compile(r'(\d+)\s*-\s*(\S+)\s+x\s+(.+?)\s*')
LISTED = re.compile(r'\s*(Lines?)\s+([\d,\s]+):\s*(.*?)\s*')


def read(path, longer):
    doc = ezdxf.readfile(path)
    out = []
    texts, outlines, bars, others, leaders = [], [], [], [], []
    for e in doc.modelspace():
        t = e.dxftype()
        if t == 'TEXT':
            texts.append(textlabel(e, doc, longer))
        elif t == 'MTEXT':
            texts.append(mtextlabels(e, longer))
        elif t == 'LWPOLYLINE':
            # Its vertices in its own plane, taken to the drawing's.
            elevation = e.dxf.get('elevation', 0)
            pts = [(p.x, p.y) for p in e.ocs().points_to_wcs(ezdxf.math.Vec3(x, y, elevation) for x, y in e.get_points('xy'))]
            segs = list(zip(pts, pts[1:])) + ([(pts[-1], pts[0])] if e.closed and len(pts) > 2 else [])
            item = {'e': e, 'pts': pts, 'segs': segs, 'call': callof(e)}
            (outlines if e.closed else bars).append(item)
        elif t == 'LINE':
            others.append({'e': e, 'segs': [((e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1]))]})
        elif t == 'LEADER':
            pts = [(v[0], v[1]) for v in e.vertices]
            leaders.append({'e': e, 'pts': pts, 'segs': list(zip(pts, pts[1:])), 'call': callof(e)})
    # Without a pieces file, a drawing is in millimetres when a range's header says its lengths so.
    units = 'mm' if any(t.words.startswith('Structure below: ') and re.search(r'\dmm', t.words) for t in texts) else 'in'
    pieces = []
    if os.path.exists(path + '.pieces'):
        rows = open(path + '.pieces').read().split('\n')
        units = rows[0].split()[1] if rows and rows[0].startswith('units') else 'in'
        pieces = [r.split() for r in rows[1:] if r.strip()]
    inch = 25.4 if units == 'mm' else 1

    # Whose each outline is: a range's own outline is the outermost one (with the openings it
    # holds) that holds the most of the range's bars' vertices; two ranges over one outline
    # share it.
    def holds(a, b):
        return a[0] <= b[0] + 1e-6 and a[1] <= b[1] + 1e-6 and a[2] >= b[2] - 1e-6 and a[3] >= b[3] - 1e-6
    for o in outlines:
        o['box'] = boxof(o['pts'])
    for k, o in enumerate(outlines):
        o['root'] = max((r for r in range(len(outlines)) if holds(outlines[r]['box'], o['box'])),
                        key=lambda r: (outlines[r]['box'][2] - outlines[r]['box'][0]) * (outlines[r]['box'][3] - outlines[r]['box'][1]))
    roots = sorted(set(o['root'] for o in outlines))
    own = {}
    for call in set(b['call'] for b in bars):
        held = {r: sum(inside(p, outlines[r]['pts']) for b in bars if b['call'] == call for p in b['pts']) for r in roots}
        most = max(held.values(), default=0)
        own[call] = set(r for r in roots if most > 0 and held[r] == most)
    for o in outlines:
        o['owners'] = set(c for c, r in own.items() if o['root'] in r)

    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if overlap(texts[i], texts[j]):
                a, b = sorted((texts[i].said(), texts[j].said()))
                out.append('text over text: %s | %s' % (a, b))

    # Each leader's label: the text of its call number its end stands on.
    for l in leaders:
        end = l['pts'][-1]
        near = [t for t in texts if t.call == l['call'] and gapto(end, t) <= 0.02 * t.h]
        l['label'] = min(near, key=lambda t: gapto(end, t)) if near else None
        if not near:
            out.append('leader ends off its label: %s at %.3f, %.3f' % (l['e'].dxf.handle, end[0], end[1]))
        start = l['pts'][0]
        if not any(b['call'] == l['call'] and pointseg(start, p, q) <= LEADERSTART * inch for b in bars for p, q in b['segs']):
            out.append('leader starts off its bars: %s at %.3f, %.3f' % (l['e'].dxf.handle, start[0], start[1]))
        if l['label'] is not None:
            length = sum(math.hypot(q[0] - p[0], q[1] - p[1]) for p, q in l['segs'])
            if length > 20 * l['label'].h:
                out.append('leader longer than 20 heights: %s (%.0f heights)' % (l['label'].words, length / l['label'].h))
    for a in range(len(leaders)):
        for c in range(a + 1, len(leaders)):
            if any(crosses(p, q, r, u) for p, q in leaders[a]['segs'] for r, u in leaders[c]['segs']):
                h1, h2 = sorted((leaders[a]['e'].dxf.handle, leaders[c]['e'].dxf.handle))
                out.append('leaders cross: %s | %s' % (h1, h2))
        for o in outlines:
            if leaders[a]['call'] in o['owners']:
                continue
            if any(crosses(p, q, r, u) for p, q in leaders[a]['segs'] for r, u in o['segs']):
                out.append('leader across another outline: %s by LWPOLYLINE %s' % (leaders[a]['e'].dxf.handle, o['e'].dxf.handle))

    for t in texts:
        header = t.words.startswith('Structure below: ')
        # A header may stand with its descenders on its outline's top edge: against the sides
        # along its reading, its box starts at its baseline.
        above = (t.box[0], max(t.box[1], 0), t.box[2], t.box[3])
        crossed = []
        for o in outlines:
            for p, q in o['segs']:
                u0, v0 = t.local(p)
                u1, v1 = t.local(q)
                along = abs(v1 - v0) <= 1e-6 * max(1, abs(u1 - u0))
                if through(p, q, t, above if header and along and t.call in o['owners'] else None):
                    crossed.append('LWPOLYLINE ' + o['e'].dxf.handle)
                    break
        for b in bars + others:
            if any(through(p, q, t) for p, q in b['segs']):
                crossed.append(b['e'].dxftype() + ' ' + b['e'].dxf.handle)
        for l in leaders:
            if l['label'] is t:
                continue
            if any(through(p, q, t) for p, q in l['segs']):
                crossed.append('LEADER ' + l['e'].dxf.handle)
        for c in crossed:
            out.append('line through label: %s by %s' % (t.said(), c))
        if header:
            own = [o for o in outlines if t.call in o['owners']]
            cs = t.corners()
            if own:
                tb = boxof(cs)

                def away(o):
                    b = o['box']
                    return math.hypot(max(0, b[0] - tb[2], tb[0] - b[2]), max(0, b[1] - tb[3], tb[1] - b[3]))
                far = min(away(o) for o in own)
                if far > 3 * t.h:
                    out.append('header off its outline: %s (%.1f heights from it)' % (t.words, far / t.h))
            mid = (sum(p[0] for p in cs) / 4, sum(p[1] for p in cs) / 4)
            if any(t.call not in o['owners'] and any(inside(p, o['pts']) for p in cs + [mid]) for o in outlines):
                out.append('header off its outline: %s (over another outline)' % t.words)

    # Every piece's line named by a label of its call number: a label beside its piece, or an
    # entry of the list beside its structure, which names as many lines as it lists.
    named = []
    for t in texts:
        m = LISTED.fullmatch(t.words)
        if m:
            named += [(t, m.group(3))] * len([x for x in m.group(2).split(',') if x.strip()])
        else:
            named.append((t, t.words))
    used = set()
    for row in pieces:
        n, call, size = row[0], int(row[1]), row[2]
        best, bestgap = None, None
        for k, (t, words) in enumerate(named):
            if k in used or t.call != call:
                continue
            if row[3] == 'bent':
                mark = 'MK' + (row[4] if len(row) > 4 else '')
                if mark in words:
                    best, bestgap = k, 0
                    break
                continue
            m = PIECE.fullmatch(words)
            if not m or m.group(2).lstrip('#') != size.lstrip('#'):
                continue
            length = feetinches(m.group(3))
            if length is None:
                continue
            g = abs(length - float(row[3]))
            if g <= (5 if units == 'mm' else 0.51) and (bestgap is None or g < bestgap):
                best, bestgap = k, g
        if best is None:
            out.append('piece without label: line %s of call %d' % (n, call))
        else:
            used.add(best)
    return sorted(out)


def main():
    mode = sys.argv[1]
    if mode not in ('window', 'stroke'):
        sys.exit('inkread.py window|stroke DRAWING.dxf...')
    for path in sys.argv[2:]:
        print('== ' + path)
        for line in read(path, STROKELONGER if mode == 'stroke' else 0):
            print(line)


if __name__ == '__main__':
    main()

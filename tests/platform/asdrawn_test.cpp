// Drawings from another CAD writer (ezdxf) come back as their authors drew them: mirrored
// entities where they were drawn, every entity's own properties, groups and application data,
// every paper space layout, and the leaders' links to their notes. Each drawing is made by
// ezdxf, opened and saved by the program and read back by ezdxf, which finds what it wrote.
#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/ezdxftrip.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace {

using namespace platform::cad;

class asdrawn : public testsupport::ezdxftrip {
 protected:
  // What the check prints of the drawing ezdxf made, and of it as the program saved it (whose
  // audit finds nothing).
  void sameasmade(const std::string& make, document& d, const std::string& check) {
    made(make, d);
    const std::string before = python("doc = ezdxf.readfile(sys.argv[1])\n" + helpers + check, "C:\\DWG\\MADE.DXF");
    EXPECT_EQ(saved(d, helpers + check), before + "errors 0\n");
  }
  // The drawing window over the drawing of that file, showing the part of it given.
  QImage windowpicture(const std::string& path, const bbox& part) {
    testsupport::qtapp();
    auto& a = app();
    if (!window) {
      resetapp();
      installcadwindow();
      a.visible = true;
      window = drawingwindow();
      window->resize(800, 500);
    }
    platform::fileresult r;
    const auto d = a.open(path, r);
    EXPECT_TRUE(d) << r.error;
    a.active = d;
    a.notify();
    QCoreApplication::processEvents();
    window->zoomto(part);
    return window->grab().toImage();
  }
  void TearDown() override {
    if (!window) return;
    window->hide();
    resetapp();
  }
  cadwindow* window = nullptr;
  // A point as ezdxf gives it, to six decimals, -0 as 0.
  static inline const std::string helpers = "def v(p): return '(' + ', '.join('%.6f' % (round(c, 6) + 0.0) for c in p) + ')'\n";
};

const std::string mirrored = R"(doc = ezdxf.new('R2010')
doc.blocks.new('B').add_line((0, 0), (2, 1))
msp = doc.modelspace()
down = {'extrusion': (0, 0, -1)}
msp.add_circle((5, 5), 1, dxfattribs=down)
msp.add_arc((5, 0), 2, 0, 90, dxfattribs=down)
msp.add_lwpolyline([(10, 0), (12, 0, 0, 0, 0.5), (12, 3)], dxfattribs=down)
msp.add_text('T', dxfattribs={'insert': (20, 4), 'height': 1, 'rotation': 30, **down})
msp.add_blockref('B', (30, 2), dxfattribs={'rotation': 10, **down})
msp.add_blockref('B', (40, 2), dxfattribs={'rotation': 20, **down}).grid(size=(2, 3), spacing=(4, 3))
doc.saveas(sys.argv[1])
)";

// Where ezdxf finds each entity in world coordinates.
const std::string worldplaces = R"(for e in doc.modelspace():
    t = e.dxftype()
    o = e.ocs()
    if t == 'CIRCLE': print(t, v(o.to_wcs(e.dxf.center)), v(e.dxf.extrusion))
    elif t == 'ARC': print(t, v(e.start_point), v(e.end_point))
    elif t == 'LWPOLYLINE': print(t, [v(p) for p in e.vertices_in_wcs()])
    elif t == 'TEXT': print(t, v(o.to_wcs(e.dxf.insert)), v(o.to_wcs((1, 0, 0)) - o.to_wcs((0, 0, 0))))
    elif t == 'INSERT': print(t, [(v(l.dxf.start), v(l.dxf.end)) for i in e.multi_insert() for l in i.virtual_entities()])
)";

TEST_F(asdrawn, amirroredentitystayswhereitwasdrawn) {
  document d;
  sameasmade(mirrored, d, worldplaces);
  ASSERT_EQ(d.count(), 6u);
  const entity& circle = *d.inorder()[0];
  const entity& arc = *d.inorder()[1];
  const entity& poly = *d.inorder()[2];
  const entity& text = *d.inorder()[3];
  const entity& insert = *d.inorder()[4];
  // The document holds them where they are drawn: the mirror images of their plane's numbers.
  EXPECT_EQ(circle.points[0], (point{-5, 5, 0}));
  EXPECT_EQ(circle.extrusion, (point{0, 0, -1}));
  EXPECT_EQ(poly.points[1].x, -12);
  EXPECT_EQ(text.points[0].x, -20);
  // The text runs to the left and stands on its baseline as its mirrored letters do: the top of
  // its box (drawn and picked) lies where the mirror image of the top of the unmirrored text is.
  const std::vector<point> frame = entitystrokes(d, text).at(0);
  ASSERT_EQ(frame.size(), 5u);
  EXPECT_LT(frame[1].x, -20);
  EXPECT_NEAR(frame[3].x, -20 + 0.5, 1e-9);
  EXPECT_NEAR(frame[3].y, 4 + std::sqrt(3.0) / 2, 1e-9);
  EXPECT_EQ(insert.points[0].x, -30);
  const auto box = d.boundingbox(arc);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x, -7, 1e-9);
  EXPECT_NEAR(box->max.x, -5, 1e-9);
  EXPECT_NEAR(box->max.y, 2, 1e-9);
  // Every copy of the block references, as the window draws them, lies where ezdxf places it.
  const auto at = [](const point& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.6f, %.6f)", std::round(p.x * 1e6) / 1e6 + 0.0, std::round(p.y * 1e6) / 1e6 + 0.0);
    return std::string(text);
  };
  std::vector<std::string> drawn;
  for (const entity* e : d.inorder())
    if (e->kind == entitykind::blockref)
      for (const auto& stroke : entitystrokes(d, *e)) drawn.push_back(at(stroke.front()) + at(stroke.back()));
  std::sort(drawn.begin(), drawn.end());
  std::string lines;
  for (const std::string& l : drawn) lines += l + "\n";
  EXPECT_EQ(python("doc = ezdxf.readfile(sys.argv[1])\n"
                   "def at(p): return '(%.6f, %.6f)' % (round(p.x, 6) + 0.0, round(p.y, 6) + 0.0)\n"
                   "lines = [at(l.dxf.start) + at(l.dxf.end) for e in doc.modelspace().query('INSERT')\n"
                   "         for i in e.multi_insert() for l in i.virtual_entities()]\n"
                   "print('\\n'.join(sorted(lines)))\n",
                   "C:\\DWG\\MADE.DXF"),
            lines);
  const auto inserted = d.boundingbox(insert);
  ASSERT_TRUE(inserted);
  EXPECT_LT(inserted->max.x, -28);
  // The drawing's edits work in the drawing's coordinates: moved, the circle is 1 to the right;
  // the polyline's mirror image about the y axis lies where the unmirrored polyline would.
  d.move(*d.byhandle(circle.handle), {0, 0, 0}, {1, 0, 0});
  const std::string copy = d.mirror(poly.handle, {0, 0, 0}, {0, 1, 0});
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(saved(d, helpers + worldplaces.substr(0, worldplaces.find("    elif t == 'ARC'")) +
                         "    elif t == 'LWPOLYLINE': print(t, [v(p) for p in e.vertices_in_wcs()])\n"),
            "CIRCLE (-4.000000, 5.000000, 0.000000) (0.000000, 0.000000, -1.000000)\n"
            "LWPOLYLINE ['(-10.000000, 0.000000, 0.000000)', '(-12.000000, 0.000000, 0.000000)', '(-12.000000, 3.000000, 0.000000)']\n"
            "LWPOLYLINE ['(10.000000, 0.000000, 0.000000)', '(12.000000, 0.000000, 0.000000)', '(12.000000, 3.000000, 0.000000)']\n"
            "errors 0\n");
}

// The window draws a mirrored drawing as it draws the same entities made unmirrored.
TEST_F(asdrawn, thewindowdrawsamirroredentitywhereitwasdrawn) {
  const std::string unmirrored = R"(doc = ezdxf.new('R2010')
doc.blocks.new('B').add_line((0, 0), (2, 1))
msp = doc.modelspace()
msp.add_circle((-5, 5), 1)
msp.add_arc((-5, 0), 2, 90, 180)
msp.add_lwpolyline([(-10, 0), (-12, 0, 0, 0, -0.5), (-12, 3)])
msp.add_blockref('B', (-30, 2), dxfattribs={'rotation': 170, 'yscale': -1})
doc.saveas(sys.argv[1])
)";
  // The mirrored drawing without its text, whose letters are mirrored too, and its array.
  std::string make = mirrored;
  for (const std::string line : {"msp.add_text", "msp.add_blockref('B', (40"})
    make.erase(make.find(line), make.find('\n', make.find(line)) + 1 - make.find(line));
  ASSERT_EQ(python(make, "C:\\DWG\\MIRRORED.DXF"), "");
  ASSERT_EQ(python(unmirrored, "C:\\DWG\\PLAIN.DXF"), "");
  const bbox part{{-40, -5, 0}, {0, 15, 0}};
  const QImage drawn = windowpicture("C:\\DWG\\MIRRORED.DXF", part);
  const QImage plain = windowpicture("C:\\DWG\\PLAIN.DXF", part);
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty()) {
    drawn.save(QString::fromUtf8(folder) + "/mirrored.png");
    plain.save(QString::fromUtf8(folder) + "/unmirrored.png");
  }
  ASSERT_EQ(drawn.size(), plain.size());
  int lit = 0, apart = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const bool one = QColor(drawn.pixel(x, y)).value() > 128, other = QColor(plain.pixel(x, y)).value() > 128;
      lit += one ? 1 : 0;
      apart += one != other ? 1 : 0;
    }
  EXPECT_GT(lit, 300);
  EXPECT_LT(apart, lit / 50) << lit;
}

// Every property an entity was read with is written back; a layer keeps its linetype.
TEST_F(asdrawn, entitieskeeptheirownproperties) {
  const std::string make = R"(doc = ezdxf.new('R2010', setup=True)
doc.layers.add('HIDDEN', linetype='DASHED')
msp = doc.modelspace()
own = {'linetype': 'DASHED', 'ltscale': 2.5, 'lineweight': 35, 'true_color': 0x112233, 'thickness': 3}
msp.add_line((0, 0), (10, 0), dxfattribs=own).transparency = 0.5
msp.add_circle((5, 5), 1, dxfattribs=own)
msp.add_arc((5, 0), 2, 0, 90, dxfattribs=dict(own, linetype='CENTER'))
msp.add_lwpolyline([(10, 0), (12, 0)], dxfattribs=dict(own, elevation=4))
msp.add_text('T', dxfattribs=dict(own, insert=(20, 4), height=1))
msp.add_text('B', dxfattribs={'insert': (24, 4), 'height': 1, 'oblique': 15, 'text_generation_flag': 6})
msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'HIDDEN'})
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(for e in doc.modelspace():
    x = e.dxf
    own = [x.get(k) if x.is_supported(k) else '-' for k in ('ltscale', 'lineweight', 'true_color', 'transparency', 'thickness', 'elevation')]
    print(e.dxftype(), x.linetype, own, x.layer, doc.layers.get(x.layer).dxf.linetype.upper())
    if e.dxftype() == 'TEXT': print('  slant', round(x.oblique, 6), 'flags', x.text_generation_flag)
)";
  document d;
  sameasmade(make, d, check);
  ASSERT_EQ(d.count(), 7u);
  const entity& line = *d.inorder()[0];
  EXPECT_EQ(line.linetype, "DASHED");
  EXPECT_EQ(line.truecolor, 0x112233);
  EXPECT_EQ(line.lineweight, 35);
  EXPECT_EQ(line.thickness, 3);
  EXPECT_NE(line.transparency, -1);
}

// The window draws an entity in the colour of its own and the linetype it names: a dashed line
// has gaps along it, a continuous one none.
TEST_F(asdrawn, thewindowdrawsanentityscolourandlinetype) {
  const std::string make = R"(doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()
msp.add_line((0, 10), (100, 10), dxfattribs={'linetype': 'DASHED', 'true_color': 0x20C040, 'ltscale': 4})
msp.add_line((0, 20), (100, 20), dxfattribs={'true_color': 0x20C040})
doc.saveas(sys.argv[1])
)";
  ASSERT_EQ(python(make, "C:\\DWG\\LINES.DXF"), "");
  const QImage image = windowpicture("C:\\DWG\\LINES.DXF", bbox{{-10, 0, 0}, {110, 30, 0}});
  const cadwindow* w = window;
  // Along each line's row: the pixels in its colour, and the runs of them.
  const auto along = [&](double y) {
    const QPointF at = w->view().toscreen({50, y, 0});
    int best = 0, bestruns = 0;
    for (int row = static_cast<int>(at.y()) - 1; row <= static_cast<int>(at.y()) + 1; ++row) {
      int green = 0, runs = 0;
      bool in = false;
      for (int x = static_cast<int>(w->view().toscreen({0, y, 0}).x()); x < static_cast<int>(w->view().toscreen({100, y, 0}).x()); ++x) {
        const QColor c(image.pixel(x, row));
        const bool own = c.green() > 150 && c.red() < 100 && c.blue() < 120;
        green += own ? 1 : 0;
        runs += own && !in ? 1 : 0;
        in = own;
      }
      if (green > best) best = green, bestruns = runs;
    }
    return std::pair{best, bestruns};
  };
  const auto [dashedpixels, dashes] = along(10);
  const auto [solidpixels, solidruns] = along(20);
  EXPECT_GT(solidpixels, 500);
  EXPECT_EQ(solidruns, 1);
  EXPECT_GT(dashedpixels, 100);
  EXPECT_LT(dashedpixels, solidpixels);
  EXPECT_GT(dashes, 3);
}

// Groups, named with a description and anonymous, and application data in a dictionary of the
// drawing and in an entity's own dictionary, come back naming the same entities; an entity the
// program erases leaves its groups.
TEST_F(asdrawn, groupsandapplicationdataarewrittenback) {
  const std::string make = R"(doc = ezdxf.new('R2010')
msp = doc.modelspace()
a = msp.add_line((0, 0), (1, 0))
b = msp.add_circle((5, 5), 1)
c = msp.add_line((0, 1), (1, 1))
doc.groups.new('PAIR', description='two of them').extend([a, b])
doc.groups.new().extend([b, c])
x = doc.rootdict.add_new_dict('SHOPDATA').add_xrecord('JOB')
x.reset([(1, 'J-17'), (40, 2.5), (330, b.dxf.handle)])
a.new_extension_dict().add_xrecord('MARK').reset([(1, 'M1'), (70, 3)])
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(db = doc.entitydb
def named(tags): return [(t.code, db[t.value].dxftype() if t.code == 330 and t.value in db else t.value) for t in tags]
for name, g in doc.groups:
    print('*' if name.startswith('*') else name, g.dxf.description, sorted(e.dxftype() for e in g))
print('JOB', named(doc.rootdict['SHOPDATA']['JOB'].tags))
for e in doc.modelspace():
    if e.has_extension_dict:
        xd = e.get_extension_dict()
        print(e.dxftype(), [(k, named(xd[k].tags)) for k in xd.keys()])
)";
  document d;
  sameasmade(make, d, check);
  ASSERT_EQ(d.groups.size(), 2u);
  // Erased, the circle leaves both groups; what named it names nothing.
  ASSERT_TRUE(d.erase(d.inorder()[1]->handle));
  EXPECT_EQ(saved(d, check),
            "PAIR two of them ['LINE']\n"
            "*  ['LINE']\n"
            "JOB [(1, 'J-17'), (40, 2.5), (330, '0')]\n"
            "LINE [('MARK', [(1, 'M1'), (70, 3)])]\n"
            "errors 0\n");
}

// A second and a third paper space layout keep their names, tabs and entities (names another
// program gives its layouts first included), and a viewport its frozen layers.
TEST_F(asdrawn, everylayoutkeepsitsownentities) {
  const std::string make = R"(doc = ezdxf.new('R2010')
doc.layers.add('HID')
doc.modelspace().add_circle((0, 0), 1)
doc.layouts.get('Layout1').add_text('one', dxfattribs={'insert': (1, 1)})
b = doc.layouts.new('Sheet B')
vp = b.add_viewport(center=(100, 100), size=(50, 40), view_center_point=(0, 0), view_height=10)
vp.dxf.view_twist_angle = 30
vp.frozen_layers = ['HID']
b.add_text('two', dxfattribs={'insert': (2, 2)})
doc.layouts.rename('Layout1', 'Layout2')
doc.layouts.new('Layout1').add_circle((3, 3), 2)
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(for name in doc.layouts.names_in_taborder():
    l = doc.layouts.get(name)
    print(name, sorted(e.dxftype() + (':' + e.dxf.text if e.dxftype() == 'TEXT' else '') for e in l))
    for p in l.query('VIEWPORT'):
        if p.dxf.id != 1: print(' viewport', p.dxf.view_twist_angle, v(p.dxf.center), list(p.frozen_layers))
)";
  document d;
  sameasmade(make, d, check);
  EXPECT_EQ(d.papername, "Layout2");
  ASSERT_EQ(d.layouts.size(), 2u);
  EXPECT_EQ(d.layouts[0].name, "Sheet B");
  EXPECT_EQ(d.layouts[1].name, "Layout1");
  // A drawing of one layout has one.
  document one;
  sameasmade("doc = ezdxf.new('R2010')\ndoc.layouts.get('Layout1').add_circle((3, 3), 2)\ndoc.saveas(sys.argv[1])\n", one, check);
  EXPECT_TRUE(one.layouts.empty());
}

// A leader keeps its link to a note in the paper space, to a block reference and to a
// tolerance; one in a block is told of.
TEST_F(asdrawn, aleaderkeepseverykindofnote) {
  const std::string make = R"(doc = ezdxf.new('R2010')
doc.blocks.new('TAG').add_circle((0, 0), 1)
msp = doc.modelspace()
def leader(space, note, kind):
    l = space.add_leader([(0, 0), (5, 5)])
    l.dxf.annotation_type = kind
    l.dxf.annotation_handle = note.dxf.handle
tag = msp.add_blockref('TAG', (5, 5))
leader(msp, tag, 2)
tol = msp.new_entity('TOLERANCE', dxfattribs={'content': '{\\Fgdt;j}%%v0.5', 'insert': (9, 9)})
leader(msp, tol, 1)
paper = doc.layouts.get('Layout1')
leader(paper, paper.add_mtext('NOTE', dxfattribs={'insert': (5, 5)}), 0)
callout = doc.blocks.new('CALLOUT')
leader(callout, callout.add_mtext('IN', dxfattribs={'insert': (1, 1)}), 0)
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(for space in (doc.modelspace(), doc.layouts.get('Layout1')):
    for l in space.query('LEADER'):
        note = doc.entitydb.get(l.dxf.get('annotation_handle', '0'))
        print(l.dxf.annotation_type, note.dxftype() if note else None, note in space if note else None)
)";
  document d;
  sameasmade(make, d, check);
  // A block's entities are given new handles by every save: its leader's link is not kept, and
  // the detailer is told.
  EXPECT_NE(std::find(d.readnotes.begin(), d.readnotes.end(), "Leaders in blocks are kept without the link to their note (1)."),
            d.readnotes.end());
}

// What the checks print of a drawing: every entity of every layout with all its attributes (a
// note it names by handle as its kind), every layer, the application data under the root
// dictionary (nested dictionaries, records and variables) and every layout's page and tab.
const std::string everything = R"(def val(x):
    if isinstance(x, float): return '%.6f' % (round(x, 6) + 0.0)
    if hasattr(x, 'x'): return v(x)
    if isinstance(x, tuple) and all(isinstance(c, (int, float)) for c in x): return v(x)
    return str(x)
def own(e, drop):
    d = e.dxfattribs(drop=drop)
    return ' '.join(k + '=' + val(d[k]).upper() for k in sorted(d) if d[k] != e.dxf.get_default(k))
def show(e):
    out = e.dxftype() + ' ' + own(e, {'handle', 'owner', 'annotation_handle'})
    if e.dxftype() == 'LEADER':
        note = doc.entitydb.get(e.dxf.get('annotation_handle', '0'))
        out += ' note=' + (note.dxftype() if note else '-')
    if e.dxftype() == 'MTEXT': out += ' text=' + e.text + ' turn=' + val(float(e.get_rotation()))
    if e.dxftype() == 'INSERT': out += ' attribs=' + str([show(a) for a in e.attribs])
    if e.has_extension_dict: out += ' own=' + str(records(e.get_extension_dict().dictionary))
    return out
def records(d):
    out = []
    for k in sorted(d.keys()):
        o = d[k]
        t = o.dxftype()
        if t == 'DICTIONARY': out.append((k, records(o)))
        elif t == 'XRECORD': out.append((k, [(x[0], val(x[1])) for x in o.tags]))
        elif t == 'DICTIONARYVAR': out.append((k, o.value))
    return out
for l in doc.layers:
    print('LAYER', own(l, {'handle', 'owner', 'plotstyle_handle', 'material_handle'}), 'transparency', val(l.transparency),
          'own', records(l.get_extension_dict().dictionary) if l.has_extension_dict else '-')
for k in sorted(doc.rootdict.keys()):
    if k.startswith('SHOP'): print(k, records(doc.rootdict[k]) if doc.rootdict[k].dxftype() == 'DICTIONARY' else doc.rootdict[k].value)
vars = doc.rootdict.get('AcDbVariableDictionary')
if vars and 'SHOPVAR' in vars: print('SHOPVAR', vars.get('SHOPVAR').value)
for name in doc.layouts.names_in_taborder():
    l = doc.layouts.get(name)
    x = l.dxf_layout.dxf
    print('LAYOUT', name, x.taborder, val(x.paper_width), val(x.paper_height), val(x.left_margin), x.get('page_setup_name'), x.get('paper_size'))
    for e in l: print(' ', show(e))
)";

// Drawings from elsewhere whose every entity, layer, dictionary and layout comes back as made,
// and saved again unchanged come back byte for byte.
TEST_F(asdrawn, everyobjectcomesbackasdrawn) {
  const struct {
    const char* name;
    const char* make;
  } cases[] = {
      {"notes", R"(m = msp.add_mtext('a long note that wraps\Pover lines', dxfattribs={'insert': (1, 2), 'char_height': 0.5,
    'width': 4, 'attachment_point': 5, 'line_spacing_style': 2, 'line_spacing_factor': 1.5, 'flow_direction': 3})
m.set_bg_color(2, scale=1.5)
msp.add_mtext('mirrored', dxfattribs={'insert': (5, 5), 'text_direction': (-1, 0, 0), 'extrusion': (0, 0, -1)})
msp.add_mtext('turned', dxfattribs={'insert': (9, 5), 'text_direction': (0.6, 0.8, 0)})
)"},
      {"layers", R"(doc.layers.add('FROZEN').freeze()
doc.layers.add('OFF').off()
l = doc.layers.add('LOCKED', true_color=0x0A141E, lineweight=50)
l.lock()
l.dxf.plot = 0
l.transparency = 0.5
l.new_extension_dict().add_xrecord('LX').reset([(1, 'layer data'), (40, 2.5)])
msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'LOCKED', 'true_color': 0xFF0000, 'color_name': 'BOOK$RED'})
msp.add_circle((5, 5), 1, dxfattribs={'layer': 'FROZEN', 'color_name': 'BOOK$BLUE'})
)"},
      {"dictionaries", R"(shop = doc.rootdict.add_new_dict('SHOPDATA')
shop.add_xrecord('JOB').reset([(1, 'J-17'), (40, 2.5)])
inner = shop.add_new_dict('BARS')
inner.add_xrecord('B1').reset([(1, 'first'), (70, 3)])
inner.add_new_dict('DEEPER').add_xrecord('B2').reset([(1, 'second')])
doc.rootdict.add_dict_var('SHOPFLAG', 'on')
vars = doc.rootdict.get_required_dict('AcDbVariableDictionary')
vars.add_dict_var('SHOPVAR', '42')
doc.blocks.new('TAG').add_attdef('MARK', (0, 0))
tag = msp.add_blockref('TAG', (5, 5))
tag.add_attrib('MARK', 'B7', (5, 5))
tag.new_extension_dict().add_xrecord('TX').reset([(1, 'tagged')])
)"},
      {"layouts", R"(msp.add_line((0, 0), (1, 0))
a = doc.layouts.new('Sheet A')
a.page_setup(size=(594, 420), margins=(10, 10, 10, 10), units='mm')
a.add_circle((30, 30), 5)
doc.layouts.get('Layout1').page_setup(size=(420, 297), margins=(5, 5, 5, 5), units='mm')
doc.layouts.set_active_layout('Sheet A')
b = doc.layouts.new('Sheet B')
b.page_setup(size=(297, 210), units='mm')
b.add_text('B', dxfattribs={'insert': (1, 1)})
)"},
      {"paper first", R"(paper = doc.layouts.get('Layout1')
note = paper.add_mtext('NOTE', dxfattribs={'insert': (5, 5)})
l = paper.add_leader([(0, 0), (5, 5)])
l.dxf.annotation_type = 0
l.dxf.annotation_handle = note.dxf.handle
msp.add_line((0, 0), (1, 1))
)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    document d;
    sameasmade(std::string("doc = ezdxf.new('R2010')\nmsp = doc.modelspace()\n") + c.make + "doc.saveas(sys.argv[1])\n", d,
               helpers + everything);
    // What it says it keeps it keeps: no note of anything left out.
    for (const std::string& note : d.readnotes)
      if (!note.starts_with("Kept but not shown")) ADD_FAILURE() << note;
    // The saved drawing read and saved again is the same text.
    document back;
    ASSERT_TRUE(opendxf("C:\\DWG\\SAVED.DXF", back).ok);
    EXPECT_TRUE(dxftext(back) == dxftext(d));
  }
}

// A paper space leader keeps its note when paper space was drawn first, also when the note's
// handle is one the program gives anew (below its own tables' range), and an unknown kind
// without subclass markers stays in the paper space.
TEST_F(asdrawn, paperspacekeepsitsnotesanditsunknownkinds) {
  const std::string make = R"(doc = ezdxf.new('R2010')
paper = doc.layouts.get('Layout1')
note = paper.add_mtext('NOTE', dxfattribs={'insert': (5, 5)})
l = paper.add_leader([(0, 0), (5, 5)])
l.dxf.annotation_type = 0
l.dxf.annotation_handle = note.dxf.handle
doc.modelspace().add_line((0, 0), (1, 1))
doc.saveas(sys.argv[1])
lines = open(sys.argv[1]).read().split('\n')
for j in range(1, len(lines), 2):
    if lines[j] == note.dxf.handle and lines[j - 1].strip() in ('5', '340'): lines[j] = '2B'
at = lines.index('ENTITIES') + 1
lines[at:at] = ['  0', 'WIDGET', '  5', '2C', '  8', '0', ' 67', '1', ' 10', '1.0', ' 20', '2.0']
open(sys.argv[1], 'w').write('\n'.join(lines))
)";
  document d;
  made(make, d);
  EXPECT_EQ(saved(d, "for l in doc.layouts.get('Layout1').query('LEADER'):\n"
                     "    n = doc.entitydb.get(l.dxf.annotation_handle)\n"
                     "    print(n.dxftype(), n.text, n in doc.layouts.get('Layout1'))\n"),
            "MTEXT NOTE True\nerrors 0\n");
  document back;
  ASSERT_TRUE(opendxf("C:\\DWG\\SAVED.DXF", back).ok);
  EXPECT_EQ(back.count(), 1u);
  const auto widget = std::find_if(back.paperspace.begin(), back.paperspace.end(),
                                   [](const entity& e) { return e.kept && e.kept->type == "WIDGET"; });
  EXPECT_NE(widget, back.paperspace.end());
  EXPECT_TRUE(dxftext(back) == dxftext(d));
}

// Every kind moved by the drawing's move (as a library import at a picked point and a copy of
// callouts move them) lies where ezdxf moves the same entity; a block reference's attributes go
// with it when it is moved, turned, scaled and mirrored.
TEST_F(asdrawn, everykindmoveswithitsdrawing) {
  const std::string make = R"(doc = ezdxf.new('R2010')
msp = doc.modelspace()
doc.blocks.new('TAG').add_circle((0, 0), 1)
msp.add_point((1, 2))
msp.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)])
msp.add_3dface([(0, 0, 0), (3, 0, 1), (3, 3, 2), (0, 3, 0)])
msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
h = msp.add_hatch(color=2)
h.paths.add_polyline_path([(0, 0), (4, 0), (4, 3)], is_closed=True)
p = h.paths.add_edge_path()
p.add_line((10, 0), (14, 0))
p.add_arc((12, 0), 2, 0, 180)
h.set_seed_points([(1, 1)])
e = msp.add_hatch()
p = e.paths.add_edge_path()
p.add_ellipse((20, 0), (3, 0), 0.5)
msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
msp.add_circle((0, 0), 2, dxfattribs={'extrusion': (0, 0.6, 0.8)})
msp.add_text('T', dxfattribs={'insert': (1, 1), 'extrusion': (0.6, 0, 0.8)})
msp.add_lwpolyline([(0, 0), (2, 0), (2, 2)], dxfattribs={'extrusion': (0, 0.6, 0.8), 'elevation': 1})
tag = msp.add_blockref('TAG', (5, 5))
tag.add_attrib('MARK', 'B7', (6, 5), dxfattribs={'height': 0.5, 'rotation': 10})
doc.saveas(sys.argv[1])
)";
  // Each entity's box in the drawing, and the attributes' places.
  const std::string where = R"(from ezdxf import bbox
for e in doc.modelspace():
    b = bbox.extents([e])
    out = e.dxftype() + ' ' + v(b.extmin) + ' ' + v(b.extmax)
    if e.dxftype() == 'INSERT': out += ' ' + str([(v(a.dxf.insert), '%.6f' % a.dxf.rotation, '%.6f' % a.dxf.height) for a in e.attribs])
    print(out)
)";
  const std::string translate = "for e in doc.modelspace(): e.translate(100, 50, 0)\n";
  document d;
  made(make, d);
  for (const std::string& h : d.order()) EXPECT_TRUE(d.move(*d.byhandle(h), {0, 0, 0}, {100, 50, 0})) << dxfkind(*d.byhandle(h));
  EXPECT_EQ(saved(d, helpers + where), python("doc = ezdxf.readfile(sys.argv[1])\n" + helpers + translate + where, "C:\\DWG\\MADE.DXF") + "errors 0\n");
  // Turned, scaled and mirrored, a block reference takes its attribute along.
  document t;
  made(make, t);
  entity* tag = nullptr;
  for (const std::string& h : t.order())
    if (t.byhandle(h)->kind == entitykind::blockref) tag = t.byhandle(h);
  ASSERT_NE(tag, nullptr);
  EXPECT_TRUE(t.rotate(*tag, {5, 5, 0}, 3.14159265358979323846 / 2));
  EXPECT_TRUE(t.scale(*tag, {5, 5, 0}, 2));
  const std::string mirrored = t.mirror(tag->handle, {0, 0, 0}, {0, 1, 0});
  ASSERT_FALSE(mirrored.empty());
  EXPECT_EQ(saved(t, helpers + "for e in doc.modelspace().query('INSERT'):\n"
                                "    a = e.attribs[0]\n"
                                "    print(v(e.dxf.insert), v(a.dxf.insert - e.dxf.insert), '%.1f' % a.dxf.rotation, a.dxf.height)\n"),
            "(5.000000, 5.000000, 0.000000) (0.000000, 2.000000, 0.000000) 100.0 1.0\n"
            "(-5.000000, 5.000000, 0.000000) (0.000000, 2.000000, 0.000000) 100.0 1.0\n"
            "errors 0\n");
  // A kind kept as read is not turned: it says so and stays.
  entity* point = t.byhandle(t.order()[0]);
  EXPECT_FALSE(t.rotate(*point, {0, 0, 0}, 1));
  EXPECT_TRUE(t.mirror(point->handle, {0, 0, 0}, {0, 1, 0}).empty());
}

}  // namespace

// A text aligned at its end or its centre stands where ezdxf placed it, its letters measured as
// they are drawn: a right-aligned text's letters end at its alignment point, a centred one's
// stand either side of it alike (a line beside each shows where the point is).
TEST_F(asdrawn, thewindowdrawsanalignedtextfromitsalignmentpoint) {
  for (const auto& [said, align] : {std::pair{"right", "RIGHT"}, std::pair{"centre", "CENTER"}}) {
    SCOPED_TRACE(said);
    const std::string line = "msp.add_line((30, -4), (30, 8))\n";
    const std::string text = std::string("msp.add_text('MK501-7', dxfattribs={'height': 2}).set_placement((30, 0), align=TextEntityAlignment.") +
                             align + ")\n";
    const std::string head = "from ezdxf.enums import TextEntityAlignment\ndoc = ezdxf.new('R2010')\nmsp = doc.modelspace()\n";
    ASSERT_EQ(python(head + line + "doc.saveas(sys.argv[1])\n", "C:\\DWG\\LINE.DXF"), "");
    ASSERT_EQ(python(head + "msp.add_line((20, -4), (20, 8))\ndoc.saveas(sys.argv[1])\n", "C:\\DWG\\ASIDE.DXF"), "");
    ASSERT_EQ(python(head + line + text + "doc.saveas(sys.argv[1])\n", "C:\\DWG\\ALIGNED.DXF"), "");
    const bbox part{{10, -10, 0}, {50, 15, 0}};
    const QImage aside = windowpicture("C:\\DWG\\ASIDE.DXF", part);
    const QImage bare = windowpicture("C:\\DWG\\LINE.DXF", part);
    const QImage drawn = windowpicture("C:\\DWG\\ALIGNED.DXF", part);
    if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
      drawn.save(QString::fromUtf8(folder) + "/aligned-" + said + ".png");
    ASSERT_EQ(drawn.size(), bare.size());
    // The line's column (lit where the line moved aside is not), then the letters' first and
    // last columns apart from it.
    int at = -1;
    for (int x = 0; x < bare.width() && at < 0; ++x)
      for (int y = 0; y < bare.height(); ++y)
        if (QColor(bare.pixel(x, y)).value() > 128 && QColor(aside.pixel(x, y)).value() <= 128) at = x;
    ASSERT_GE(at, 0);
    int first = -1, last = -1;
    for (int x = 0; x < drawn.width(); ++x)
      for (int y = 0; y < drawn.height(); ++y)
        if (QColor(drawn.pixel(x, y)).value() > 128 && QColor(bare.pixel(x, y)).value() <= 128 && std::abs(x - at) > 2) {
          if (first < 0) first = x;
          last = x;
        }
    ASSERT_GE(first, 0);
    // Pixels per drawing unit: the view fits the part's 40 units across or its 25 up.
    const double unit = std::min(drawn.width() / 40.0, drawn.height() / 25.0) * 0.8;
    if (std::string(said) == "right") {
      EXPECT_LT(last, at);
      EXPECT_GT(last, at - 0.3 * unit) << at;  // the last letter's side bearing
    } else {
      EXPECT_NEAR((first + last) / 2.0, at, 0.3 * unit);
    }
  }
}

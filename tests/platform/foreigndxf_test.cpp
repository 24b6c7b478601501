// Drawings made by another CAD writer (ezdxf, the Debian package) in each DXF version: opened
// and saved by the program, every entity is still there, in its space and its block, with its
// texts and names, and the saved file passes the independent audit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>

#include "platform/cad.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "support/command.h"

namespace {

using namespace platform::cad;
using platform::cad::point;

// Every entity kind the writer makes in a version, in the model space, in a block and (as far
// as the writer can in R12) in the paper space; dimensions with their blocks; a layer and texts
// beyond ASCII, one character beyond code page 1252.
const char* const makescript = R"(import sys, ezdxf
from ezdxf.math import Vec3
ver, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new(ver, setup=True)
doc.layers.add('Bewehrung_äöü', color=3)
def tryadd(f):
    try: f()
    except ezdxf.DXFVersionError: pass
blk = doc.blocks.new('MARK')
blk.add_line((0, 0), (1, 1), dxfattribs={'layer': 'Bewehrung_äöü'})
blk.add_circle((0, 0), 0.5)
blk.add_attdef('TAG', (0, 0.6), dxfattribs={'height': 0.2})
blk.add_point((0.2, 0.2))
inner = doc.blocks.new('OUTER')
inner.add_blockref('MARK', (1, 1))
def everything(sp, full):
    sp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'Bewehrung_äöü'})
    sp.add_point((1, 2))
    sp.add_circle((5, 5), 2)
    sp.add_arc((5, 5), 3, 0, 90)
    sp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    sp.add_text('Stäbe Ø12 € 中', dxfattribs={'height': 0.5}).set_placement((2, 2))
    ref = sp.add_blockref('MARK', (20, 20))
    ref.add_attrib('TAG', 'Wert ä', (20, 20.6))
    sp.add_blockref('OUTER', (30, 0))
    if not full: return
    sp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
    sp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    sp.add_shape('X', (0, 0), 1) if False else None
    sp.add_attdef('T2', (0, 0))
    sp.add_polyline2d([(0, 0), (3, 0), (3, 3)], close=True)
    sp.add_polyline3d([(0, 0, 0), (3, 0, 1), (3, 3, 2)])
    m = sp.add_polymesh((3, 3))
    for i in range(3):
        for j in range(3): m.set_mesh_vertex((i, j), (i, j, 0))
    sp.add_polyface().append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    sp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
    sp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1).render()
    sp.add_radius_dim(center=(5, 5), radius=2, angle=45).render()
    sp.add_diameter_dim(center=(5, 5), radius=2, angle=45).render()
    tryadd(lambda: sp.add_lwpolyline([(0, 0), (1, 1, 0, 0, 0.5), (2, 0)]))
    tryadd(lambda: sp.add_ellipse((0, 0), (3, 0, 0), 0.5))
    tryadd(lambda: sp.add_mtext('Mehrzeilig äöü\\Pzweite', dxfattribs={'char_height': 0.3}))
    tryadd(lambda: sp.add_ray((0, 0), (1, 1)))
    tryadd(lambda: sp.add_xline((0, 0), (1, 0)))
    tryadd(lambda: sp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)]))
    tryadd(lambda: sp.add_open_spline([(0, 0), (1, 2), (3, 1), (4, 4)]))
    def hatch():
        h = sp.add_hatch(color=2)
        h.paths.add_polyline_path([(0, 0), (5, 0), (5, 5), (0, 5)], is_closed=True)
        e = h.paths.add_edge_path()
        e.add_line((10, 0), (15, 0)); e.add_arc((15, 2.5), 2.5, 270, 90)
        e.add_line((15, 5), (10, 5)); e.add_line((10, 5), (10, 0))
    tryadd(hatch)
    tryadd(lambda: sp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (1, 0)), line2=((0, 0), (0, 1))).render())
    tryadd(lambda: sp.add_leader([(0, 0), (2, 2), (4, 2)]))
    def mesh():
        with sp.add_mesh().edit_data() as d:
            d.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]; d.faces = [(0, 1, 2)]
    tryadd(mesh)
    def image():
        sp.add_image(doc.add_image_def('pic.png', (100, 100)), (0, 0), (10, 10))
    tryadd(image)
    tryadd(lambda: sp.add_wipeout([(0, 0), (1, 0), (1, 1)]))
    tryadd(lambda: sp.add_3dsolid())
    tryadd(lambda: sp.add_region())
    tryadd(lambda: sp.add_body())
    tryadd(lambda: sp.add_mpolygon().paths.add_polyline_path([(0, 0), (1, 0), (1, 1)]))
    tryadd(lambda: sp.add_helix(1, 1, 3))
everything(doc.modelspace(), True)
everything(doc.blocks.new('ALLKINDS'), True)
# The writer's own R12 paper space takes no meshes.
everything(doc.layout(), ver != 'R12')
doc.saveas(out)
)";

// Per-kind counts in the model space, the paper space and each block, the texts and the
// layers, as the independent reader sees a file; then its audit's errors.
const char* const countscript = R"(import re, sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
# The \U+XXXX of a text, as the version's CAD readers show it.
def shown(t): return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), t)
def show(where, layout):
    for k, n in sorted(Counter(e.dxftype() for e in layout).items()): print(where, k, n)
    for e in layout:
        if e.dxftype() in ('TEXT', 'MTEXT', 'ATTDEF'): print(where, 'text', shown(e.dxf.text))
        if e.dxftype() == 'INSERT':
            for a in e.attribs: print(where, 'attrib', a.dxf.tag, shown(a.dxf.text))
show('model', doc.modelspace())
show('paper', doc.layout('Layout1'))
for b in sorted(doc.blocks, key=lambda b: b.name):
    if not b.name.lower().startswith(('*model_space', '*paper_space')): show('block ' + b.name, b)
print('layers', sorted(l.dxf.name for l in doc.layers if l.dxf.name not in ('Defpoints',)))
if len(sys.argv) > 2:
    a = doc.audit()
    print('errors', len(a.errors), [e.message for e in a.errors][:5])
)";


TEST(foreigndxf, everyentityofeveryversionsurvivesanopenandasave) {
  testsupport::tempdrive drive;
  const std::string make = drive.root() + "/make.py", count = drive.root() + "/count.py";
  std::ofstream(make) << makescript;
  std::ofstream(count) << countscript;
  std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
  for (const char* version : {"R12", "R2000", "R2010", "R2018"}) {
    SCOPED_TRACE(version);
    const std::string from = "C:\\DWG\\" + std::string(version) + ".DXF", to = "C:\\DWG\\SAVED" + std::string(version) + ".DXF";
    const std::string made = testsupport::pythonoutput(make + " " + version + " " + platform::hostpath(from));
    ASSERT_EQ(made, "");
    document d;
    const platform::fileresult r = opendxf(from, d);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(savedxf(d, to).ok);
    const std::string before = testsupport::pythonoutput(count + " " + platform::hostpath(from));
    const std::string after = testsupport::pythonoutput(count + " " + platform::hostpath(to) + " audit");
    ASSERT_NE(before.find("model DIMENSION"), std::string::npos) << before;
    ASSERT_NE(before.find("paper CIRCLE 1"), std::string::npos) << before;
    ASSERT_NE(before.find("block *D"), std::string::npos) << before;
    EXPECT_EQ(after, before + "errors 0 []\n");
  }
}

// A drawing far larger than one stretch of the save, from another CAD writer, with every kind
// whose records take handles of their own (a polyline's vertices, an insert's attributes) spread
// over it and kinds the program keeps as read (splines): the saved file is byte for byte the
// drawing's text as one plain pass makes it, and the independent reader still finds everything.
const char* const manyscript = R"(import sys, ezdxf
ver, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new(ver)
blk = doc.blocks.new('MARK')
blk.add_circle((0, 0), 0.5)
blk.add_attdef('TAG', (0, 0.6), dxfattribs={'height': 0.2})
msp = doc.modelspace()
for i in range(1600):
    x = i * 3.0
    msp.add_polyline2d([(x, 0), (x + 1, 1 + i % 7), (x + 2, 0)][: 2 + i % 2])
    ref = msp.add_blockref('MARK', (x, 10))
    for k in range(i % 3): ref.add_attrib('TAG', 'M%d-%d' % (i, k), (x, 10.6 + k))
    msp.add_polyline3d([(x, 20, 0), (x, 21, i % 5), (x + 1, 22, 1)])
    msp.add_line((x, 30), (x + 1, 31))
    if ver != 'R12' and i % 10 == 0: msp.add_spline([(x, 40), (x + 1, 42), (x + 2, 41), (x + 3, 43)])
doc.saveas(out)
)";

TEST(foreigndxf, alargedrawingsavesasthetextofoneplainpass) {
  testsupport::tempdrive drive;
  const std::string make = drive.root() + "/many.py", count = drive.root() + "/count.py";
  std::ofstream(make) << manyscript;
  std::ofstream(count) << countscript;
  std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
  for (const char* version : {"R12", "R2000"}) {
    SCOPED_TRACE(version);
    const std::string from = "C:\\DWG\\MANY" + std::string(version) + ".DXF", to = "C:\\DWG\\SAVEDMANY.DXF";
    ASSERT_EQ(testsupport::pythonoutput(make + " " + version + " " + platform::hostpath(from)), "");
    document d;
    const platform::fileresult r = opendxf(from, d);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_GE(d.count(), 6400u);
    ASSERT_TRUE(savedxf(d, to).ok);
    std::string saved;
    ASSERT_TRUE(platform::readall(to, saved).ok);
    const std::string text = dxftext(d);
    ASSERT_EQ(saved.size(), text.size());
    EXPECT_TRUE(saved == text);
    const std::string before = testsupport::pythonoutput(count + " " + platform::hostpath(from));
    const std::string after = testsupport::pythonoutput(count + " " + platform::hostpath(to) + " audit");
    EXPECT_EQ(after, before + "errors 0 []\n");
  }
}

// The window draws what it can of the kinds it keeps: a spline by its fit or control points, a
// hatch by its boundary, a solid, a point, a dimension by its block; the kinds it does not draw
// are named on its status lines once.
TEST(foreigndxf, thewindowdrawskeptkindsandnamestheothersonce) {
  testsupport::tempdrive drive;
  testsupport::qtapp();
  const std::string script = drive.root() + "/kinds.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "doc = ezdxf.new('R2010')\n"
                           "msp = doc.modelspace()\n"
                           "msp.add_spline([(0, 0), (10, 20), (30, 10), (40, 40)], dxfattribs={'color': 1})\n"
                           "msp.add_open_spline([(50, 0), (60, 20), (70, 10), (80, 40)], dxfattribs={'color': 1})\n"
                           "h = msp.add_hatch(color=2)\n"
                           "h.paths.add_polyline_path([(0, 50), (20, 50), (20, 70)], is_closed=True)\n"
                           "e = h.paths.add_edge_path()\n"
                           "e.add_line((30, 50), (40, 50)); e.add_arc((40, 55), 5, 270, 90); e.add_line((40, 60), (30, 50))\n"
                           "msp.add_solid([(50, 50), (60, 50), (50, 60), (60, 60)], dxfattribs={'color': 3})\n"
                           "msp.add_point((90, 90), dxfattribs={'color': 4})\n"
                           "msp.add_linear_dim(base=(0, -10), p1=(0, 0), p2=(40, 0), dxfattribs={'color': 5}).render()\n"
                           "msp.add_image(doc.add_image_def('p.png', (10, 10)), (100, 0), (10, 10))\n"
                           "msp.add_xline((0, 0), (1, 0))\n"
                           "doc.saveas(sys.argv[1])\n";
  std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
  ASSERT_EQ(testsupport::pythonoutput(script + " " + platform::hostpath("C:\\DWG\\KINDS.DXF")), "");
  platform::cad::resetapp();
  platform::cad::installcadwindow();
  auto& a = platform::cad::app();
  platform::fileresult r;
  const auto d = a.open("C:\\DWG\\KINDS.DXF", r);
  ASSERT_TRUE(d) << r.error;
  std::map<std::string, std::vector<std::vector<point>>> drawn;
  for (const entity* e : d->inorder())
    if (e->kind == entitykind::kept) drawn[e->kept->type] = entitystrokes(*d, *e);
  ASSERT_EQ(drawn.size(), 7u);  // SPLINE, HATCH, SOLID, POINT, DIMENSION, IMAGE, XLINE
  // The fitted spline by its fit points, the other by its control points.
  std::vector<std::vector<point>> splines;
  for (const entity* e : d->inorder())
    if (e->kind == entitykind::kept && e->kept->type == "SPLINE") splines.push_back(e->points);
  ASSERT_EQ(splines.size(), 2u);
  EXPECT_EQ(splines[0].size(), 4u);
  EXPECT_EQ(splines[0][1], (point{10, 20, 0}));
  EXPECT_EQ(splines[1].front(), (point{50, 0, 0}));
  ASSERT_EQ(drawn["HATCH"].size(), 2u);  // its two boundary paths
  EXPECT_EQ(drawn["HATCH"][0].front(), (point{0, 50, 0}));
  EXPECT_EQ(drawn["HATCH"][0].back(), (point{0, 50, 0}));  // closed
  EXPECT_GT(drawn["HATCH"][1].size(), 10u);                // the arc as chords
  ASSERT_EQ(drawn["SOLID"].size(), 1u);
  EXPECT_EQ(drawn["SOLID"][0].size(), 5u);
  EXPECT_EQ(drawn["SOLID"][0][2], (point{60, 60, 0}));  // the corners in drawing order
  ASSERT_EQ(drawn["POINT"].size(), 1u);
  EXPECT_EQ(drawn["POINT"][0], std::vector<point>{(point{90, 90, 0})});
  EXPECT_GE(drawn["DIMENSION"].size(), 3u);  // its block's lines and text
  EXPECT_TRUE(drawn["IMAGE"].empty());
  EXPECT_TRUE(drawn["XLINE"].empty());
  // What is drawn of a kept entity stays with what is saved of it: moved, both move; a turn,
  // which the program cannot make of it exactly, leaves both.
  entity* spline = nullptr;
  for (const entity* e : d->inorder())
    if (e->kind == entitykind::kept && e->kept->type == "SPLINE" && !spline) spline = d->byhandle(e->handle);
  ASSERT_NE(spline, nullptr);
  EXPECT_TRUE(d->move(*spline, {0, 0, 0}, {5, 5, 0}));
  EXPECT_FALSE(d->rotate(*spline, {0, 0, 0}, 1));
  std::vector<point> moved = splines[0];
  for (point& p : moved) p = {p.x + 5, p.y + 5, p.z};
  EXPECT_EQ(spline->points, moved);
  EXPECT_EQ(d->mirror(spline->handle, {0, 0, 0}, {1, 0, 0}), "");

  a.visible = true;
  a.notify();
  auto* w = platform::cad::drawingwindow();
  w->resize(900, 640);
  QCoreApplication::processEvents();
  w->zoomextents();
  a.notify();
  const QStringList told = w->history().filter("Kept but not shown");
  ASSERT_EQ(told.size(), 1) << w->history().join('\n').toStdString();
  EXPECT_EQ(told[0], "Kept but not shown: IMAGE, XLINE.");
  const QImage image = w->grab().toImage();
  if (const QByteArray folder = qgetenv("TRILK_SCREENSHOTS"); !folder.isEmpty())
    image.save(QString::fromUtf8(folder) + "/foreignkinds.png");
  int coloured = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).hsvSaturationF() > 0.5) ++coloured;
  EXPECT_GT(coloured, 200);
  w->hide();
  platform::cad::resetapp();
}

}  // namespace

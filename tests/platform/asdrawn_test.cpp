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
#include <string>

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
    elif t == 'INSERT': print(t, [(v(l.dxf.start), v(l.dxf.end)) for l in e.virtual_entities()])
)";

TEST_F(asdrawn, amirroredentitystayswhereitwasdrawn) {
  document d;
  sameasmade(mirrored, d, worldplaces);
  ASSERT_EQ(d.count(), 5u);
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
  EXPECT_EQ(insert.points[0].x, -30);
  const auto box = d.boundingbox(arc);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x, -7, 1e-9);
  EXPECT_NEAR(box->max.x, -5, 1e-9);
  EXPECT_NEAR(box->max.y, 2, 1e-9);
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
  testsupport::qtapp();
  const std::string unmirrored = R"(doc = ezdxf.new('R2010')
doc.blocks.new('B').add_line((0, 0), (2, 1))
msp = doc.modelspace()
msp.add_circle((-5, 5), 1)
msp.add_arc((-5, 0), 2, 90, 180)
msp.add_lwpolyline([(-10, 0), (-12, 0, 0, 0, -0.5), (-12, 3)])
msp.add_blockref('B', (-30, 2), dxfattribs={'rotation': 170, 'yscale': -1})
doc.saveas(sys.argv[1])
)";
  // The mirrored drawing without its text, whose letters are mirrored too.
  std::string make = mirrored;
  make.erase(make.find("msp.add_text"), make.find("msp.add_blockref") - make.find("msp.add_text"));
  ASSERT_EQ(python(make, "C:\\DWG\\MIRRORED.DXF"), "");
  ASSERT_EQ(python(unmirrored, "C:\\DWG\\PLAIN.DXF"), "");
  resetapp();
  installcadwindow();
  auto& a = app();
  a.visible = true;
  auto* w = drawingwindow();
  w->resize(800, 500);
  const auto picture = [&](const std::string& path) {
    platform::fileresult r;
    const auto d = a.open(path, r);
    EXPECT_TRUE(d) << r.error;
    a.active = d;
    a.notify();
    QCoreApplication::processEvents();
    w->zoomto(bbox{{-40, -5, 0}, {0, 15, 0}});
    return w->grab().toImage();
  };
  const QImage drawn = picture("C:\\DWG\\MIRRORED.DXF");
  const QImage plain = picture("C:\\DWG\\PLAIN.DXF");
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
  w->hide();
  resetapp();
}

}  // namespace

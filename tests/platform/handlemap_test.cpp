// Every reference of a drawing from elsewhere, after the program's save: a generator makes
// references from every kind of record to every kind (model space, paper space, blocks, extended
// data, objects and tables), and an independent reader of the DXF text names every record by
// what it is and every reference by what it names, in the drawing and in its save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad.h"
#include "platform/files.h"
#include "platform/handlerefs.h"
#include "platform/paths.h"
#include "support/command.h"
#include "support/tempdrive.h"

namespace {

using namespace platform::cad;

// python3 make.py VERSION FILE
const char* const makescript = R"(import sys, ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader
ver, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new(ver, setup=True)
msp = doc.modelspace()
psp = doc.layout('Layout1')
doc.appids.new('LINKS')
walls = doc.layers.add('WALLS', color=3)
doc.linetypes.add('DASHED2', pattern=[0.6, 0.5, -0.1], description='Dashed')
notes = doc.styles.new('NOTES', dxfattribs={'font': 'romans.shx'})
shapes = doc.styles.add_shx('shapes.shx')
dim = doc.dimstyles.new('PLANDIM')
# An xref and its dependent records.
doc.add_xref_def('C:/Plans/plan.dxf', 'PLAN')
xl = doc.layers.add('PLAN|WALLS', color=5)
xl.dxf.flags = 16 | 32
# Named UCS, view and viewport setup.
doc.ucs.new('SIDE', dxfattribs={'origin': (1, 2, 0), 'xaxis': (0, 1, 0), 'yaxis': (0, 0, 1)})
doc.views.new('DETAIL', dxfattribs={'center': (5, 5), 'height': 10, 'width': 20})
doc.viewports.new('TWO', dxfattribs={'center': (3, 3), 'height': 8})
arrow = doc.blocks.new('ARROW')
arrow.add_solid([(0, 0), (-1, 0.2), (-1, -0.2)])
mark = doc.blocks.new('MARK')
mark.block.dxf.description = 'A bar mark'
mark.block_record.dxf.units = 4
mark.block_record.dxf.explode = 0
mark.block_record.dxf.scale = 1
inner = mark.add_line((0, 0), (1, 1), dxfattribs={'layer': 'WALLS'})
mark.add_attdef('T', (0, 0), dxfattribs={'height': 0.2})
# Model space.
line = msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALLS'})
circle = msp.add_circle((5, 5), 2)
text = msp.add_text('Stab', dxfattribs={'style': 'NOTES'})
ref = msp.add_blockref('MARK', (20, 0))
ref.add_attrib('T', 'A1', (20, 0))
ref.attribs[0].set_xdata('LINKS', [(1005, line.dxf.handle)])
ldr = msp.add_leader([(0, 0), (2, 2), (4, 2)], override={'dimasz': 0.3, 'dimldrblk': 'ARROW'})
ml = msp.add_multileader_mtext('Standard')
ml.set_content('Bügel', char_height=0.5, style='NOTES')
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0), Vec2(2, 2)])
ml.build(Vec2(5, 5))
ml.multileader.dxf.leader_linetype_handle = doc.linetypes.get('ByLayer').dxf.handle
ml2 = msp.add_multileader_mtext('Standard')
ml2.set_content('Zwei', char_height=0.5)
ml2.add_leader_line(mleader.ConnectionSide.left, [Vec2(10, 0), Vec2(12, 2)])
ml2.build(Vec2(15, 5))
ml2.multileader.dxf.leader_linetype_handle = doc.linetypes.get('Continuous').dxf.handle
# A multiline style named only through another kept object.
outer, inner_style = doc.mline_styles.new('OUTER'), doc.mline_styles.new('INNER')
outer.elements.append(0.5, 1)
inner_style.elements.append(0.25, 2)
outer.set_xdata('LINKS', [(1005, inner_style.dxf.handle)])
msp.add_mline([(0, 20), (10, 20)], dxfattribs={'style_name': 'OUTER'})
# A definition told of the underlay that shows it (its reactors).
msp.add_underlay(doc.add_underlay_def('C:/Plans/plan.pdf', fmt='pdf', name='1'), insert=(70, 0))
xr = doc.rootdict.add_new_dict('TRILK_LINKS')
rec = xr.add_xrecord('TARGETS')
rec.reset([(1, 'targets'), (340, line.dxf.handle), (340, walls.dxf.handle), (340, notes.dxf.handle),
           (340, mark.block_record.dxf.handle), (340, doc.dimstyles.get('PLANDIM').dxf.handle), (330, circle.dxf.handle)])
box = msp.add_lwpolyline([(30, 0), (40, 0), (40, 10), (30, 10)], close=True)
poly = msp.add_polyline2d([(50, 0), (60, 0), (60, 5)])
poly.vertices[1].set_xdata('LINKS', [(1000, 'corner'), (1005, circle.dxf.handle)])
line.set_xdata('LINKS', [(1005, walls.dxf.handle), (1005, notes.dxf.handle), (1005, doc.dimstyles.get('PLANDIM').dxf.handle),
                         (1005, doc.linetypes.get('DASHED2').dxf.handle), (1005, mark.block_record.dxf.handle),
                         (1005, rec.dxf.handle), (1005, circle.dxf.handle), (1005, xr.dxf.handle)])
xd = line.new_extension_dict()
xd.add_xrecord('OWN').reset([(1, 'own'), (340, circle.dxf.handle), (340, walls.dxf.handle)])
notes.new_extension_dict().add_xrecord('STYLEDATA').reset([(1, 'style data'), (340, line.dxf.handle)])
mark.block_record.new_extension_dict().add_xrecord('RECORDDATA').reset([(1, 'record data')])
ref.attribs[0].new_extension_dict().add_xrecord('ATTDATA').reset([(1, 'attrib data')])
doc.groups.new('PAIR').extend([line, circle])
# Draw order: the circle behind the box.
msp.set_redraw_order({circle.dxf.handle: 'FF', box.dxf.handle: '10'})
# Associative hatch with the box as its boundary.
h = msp.add_hatch(color=2)
path = h.paths.add_polyline_path([(30, 0), (40, 0), (40, 10), (30, 10)], is_closed=True)
h.dxf.associative = 1
path.source_boundary_objects = [box.dxf.handle]
box.append_reactor_handle(h.dxf.handle)
# Paper space, and a block's entity naming across.
pl = psp.add_line((0, 0), (5, 5))
pl.set_xdata('LINKS', [(1005, line.dxf.handle), (1005, walls.dxf.handle)])
inner.set_xdata('LINKS', [(1005, walls.dxf.handle), (1005, notes.dxf.handle)])
circle.set_xdata('LINKS', [(1005, pl.dxf.handle)])
doc.saveas(out)
)";



class handlemap : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::string make, refs;
  void SetUp() override {
    std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
    make = drive.root() + "/make.py";
    refs = drive.root() + "/refs.py";
    std::ofstream(make) << makescript;
    std::ofstream(refs) << testsupport::handlerefsscript;
  }
};

// Each version's drawing opened and saved: the save's every reference names what the drawing's
// named, every record of the drawing's own is there, and nothing names what is not.
TEST_F(handlemap, everyreferencenamesthesameobjectafterthesave) {
  for (const char* version : {"R2000", "R2007", "R2018"}) {
    SCOPED_TRACE(version);
    const std::string from = std::string("C:\\DWG\\REFS") + version + ".DXF", to = std::string("C:\\DWG\\SAVEDREFS") + version + ".DXF";
    ASSERT_EQ(testsupport::pythonoutput(make + " " + version + " " + platform::hostpath(from)), "");
    document d;
    platform::fileresult r = opendxf(from, d);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_TRUE(savedxf(d, to).ok);
    document back;
    r = opendxf(to, back);
    ASSERT_TRUE(r.ok) << r.error;
    std::string first;
    ASSERT_TRUE(platform::readall(to, first).ok);
    EXPECT_TRUE(dxftext(back) == first);
    std::string notes;
    for (const std::string& n : d.readnotes) notes += n + "\n";
    EXPECT_EQ(testsupport::pythonoutput(refs + " " + platform::hostpath(from) + " " + platform::hostpath(to)), "") << notes;
    // Everything is kept: no note says otherwise.
    EXPECT_EQ(notes, "Kept but not shown: ATTDEF, MLINE, MULTILEADER, PDFUNDERLAY.\n");
  }
}

// The save reads no value it did not write first (valgrind, where the machine has it, runs the
// test above in a program of its own).
TEST_F(handlemap, thesavereadsnothingitdidnotwrite) {
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "valgrind is not installed";
  const std::string log = drive.root() + "/valgrind.log";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const int status = std::system(("QT_QPA_PLATFORM=offscreen valgrind -q --error-exitcode=99 --log-file=" + log +
                                  " " + self + " --gtest_filter=handlemap.everyreferencenamesthesameobjectafterthesave >/dev/null 2>&1")
                                     .c_str());
  std::string report;
  (void)platform::readall(log, report);
  EXPECT_EQ(status, 0) << report;
  EXPECT_EQ(report, "");
}

// A handle naming what the drawing does not keep (an entity of a block, an object of a kind not
// kept, nothing at all) is left out of extended data and application data, and made a null
// handle in a kind kept as read: never the handle of what the save writes under that number
// (here the line the read numbers anew, as 100, which a block's entity had in the file). The
// read says how many.
TEST(handlereferences, ahandlenamingwhatisnotkeptisleftoutandtold) {
  const std::string text =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nLINKS\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
      "0\nCIRCLE\n5\n100\n8\n0\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nCIRCLE\n5\n3B\n8\n0\n10\n0\n20\n0\n40\n2\n1001\nLINKS\n1005\n100\n1005\n2A\n1005\n77\n1005\nABC\n"
      "0\nSPLINE\n5\n3C\n100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n70\n8\n71\n3\n72\n0\n73\n0\n340\n100\n348\n77\n"
      "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_VISUALSTYLE\n350\n76\n"
      "0\nDICTIONARY\n5\n76\n330\nC\n100\nAcDbDictionary\n3\nFlat\n350\n77\n"
      "0\nVISUALSTYLE\n5\n77\n330\n76\n100\nAcDbVisualStyle\n2\nFlat\n0\nENDSEC\n0\nEOF\n";
  document d;
  const platform::fileresult r = opendxftext(text, "C:\\DWG\\GONE.DXF", d);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(d.count(), 3u);
  const std::string line = d.inorder()[0]->handle;
  ASSERT_EQ(line, "100");  // (the number the block's circle had)
  const entity* circle = d.byhandle("3B");
  ASSERT_NE(circle, nullptr);
  ASSERT_EQ(circle->xdata.at("LINKS").size(), 1u);
  EXPECT_EQ(circle->xdata.at("LINKS")[0].text, line);  // the line, given its new handle
  const std::string saved = dxftext(d);
  const std::size_t spline = saved.find("SPLINE\n  5\n3C\n");
  ASSERT_NE(spline, std::string::npos);
  const std::string own = saved.substr(spline, saved.find("\n  0\n", spline) + 1 - spline);
  EXPECT_NE(own.find("\n340\n0\n"), std::string::npos) << own;
  EXPECT_NE(own.find("\n348\n0\n"), std::string::npos) << own;
  EXPECT_EQ(std::count(d.readnotes.begin(), d.readnotes.end(),
                       "Handles naming what the drawing does not keep (objects of other kinds, entities of blocks) are left out (5)."),
            1)
      << (d.readnotes.empty() ? std::string() : d.readnotes[0]);
  // A save read again names nothing it did not.
  document back;
  ASSERT_TRUE(opendxftext(saved, "C:\\DWG\\GONE.DXF", back).ok);
  EXPECT_EQ(dxftext(back), saved);
}

// The save begins with its header: no comment naming the writer (another reader takes a file
// with one for an older writer's, and spaces a note's lines otherwise).
TEST(handlereferences, thesavebeginswithitsheader) {
  document d;
  entity e;
  e.kind = entitykind::mtext;
  e.points = {{0, 0, 0}};
  e.height = 1;
  e.text = "one\\Ptwo";
  d.add(e);
  const std::string saved = dxftext(d);
  EXPECT_EQ(saved.substr(0, 23), "  0\nSECTION\n  2\nHEADER\n");
  EXPECT_EQ(saved.find("\n999\n"), std::string::npos);
}

}  // namespace

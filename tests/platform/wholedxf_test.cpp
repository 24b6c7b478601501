// Drawings from another CAD writer (ezdxf) with what other programs keep and this one once lost:
// array inserts, names that meet once mapped, dimension styles, a leader's link to its note and
// characters beyond 16 bits. Each is made by ezdxf, opened and saved by the program and read
// back by ezdxf, whose audit finds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/ezdxftrip.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "support/command.h"
#include "support/tempdrive.h"

namespace {

using namespace platform::cad;

class wholedxf : public testsupport::ezdxftrip {};

TEST_F(wholedxf, anarrayinsertkeepsitscopies) {
  const std::string make = R"(doc = ezdxf.new('R2010')
b = doc.blocks.new('B')
b.add_circle((0, 0), 1)
b.add_line((0, 0), (2, 0))
msp = doc.modelspace()
msp.add_blockref('B', (10, 20), dxfattribs={'rotation': 90}).grid(size=(3, 4), spacing=(7, 5))
o = doc.blocks.new('OUTER')
o.add_blockref('B', (0, 0)).grid(size=(2, 2), spacing=(1, 1))
msp.add_blockref('OUTER', (100, 0))
msp.add_blockref('B', (50, 50))
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(for e in doc.modelspace().query('INSERT'):
    print(e.dxf.name, e.dxf.row_count, e.dxf.column_count, e.dxf.row_spacing, e.dxf.column_spacing, e.mcount)
i = doc.blocks.get('OUTER').query('INSERT')[0]
print('OUTER', i.dxf.row_count, i.dxf.column_count, i.mcount)
)";
  document d;
  EXPECT_EQ(roundtrip(make, d, check),
            "B 3 4 7.0 5.0 12\nOUTER 1 1 0 0 1\nB 1 1 0 0 1\nOUTER 2 2 4\nerrors 0\n");
  ASSERT_EQ(d.count(), 3u);
  const entity& array = *d.inorder()[0];
  EXPECT_EQ(array.columns, 4);
  EXPECT_EQ(array.rows, 3);
  EXPECT_EQ(insertcopies(array), 12);
  EXPECT_EQ(insertcopies(*d.inorder()[2]), 1);
  // The window draws each copy (a circle and a line each), the array turned with the insert:
  // the last column lies 15 up, the last row 14 to the left.
  const auto strokes = entitystrokes(d, array);
  ASSERT_EQ(strokes.size(), 24u);
  const point lastline = strokes.back().front();
  EXPECT_NEAR(lastline.x, 10 - 14, 1e-9);
  EXPECT_NEAR(lastline.y, 20 + 15, 1e-9);
  EXPECT_EQ(entitystrokes(d, *d.inorder()[1]).size(), 8u);  // the array inside a block
  // Its box holds every copy.
  const auto box = d.boundingbox(array);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x, 10 - 14 - 1, 1e-9);
  EXPECT_NEAR(box->max.y, 20 + 15 + 2, 1e-9);
}

// Names that differ only in a character the DXF forbids stay apart: the mapped one takes a
// suffix, everything that names it follows, and the detailer is told.
TEST_F(wholedxf, amappednamethatmeetsanotherstaysitsown) {
  const std::string make = R"(doc = ezdxf.new('R2000')
doc.layers.add('LQ1', color=1)
doc.layers.add('L_1', color=5)
doc.blocks.new('XQ1').add_circle((0, 0), 1)
doc.blocks.new('X_1').add_line((0, 0), (1, 0))
msp = doc.modelspace()
msp.add_blockref('XQ1', (0, 0), dxfattribs={'layer': 'LQ1'})
msp.add_blockref('X_1', (5, 0), dxfattribs={'layer': 'L_1'})
doc.saveas(sys.argv[1])
t = open(sys.argv[1]).read().replace('XQ1', 'X<1').replace('LQ1', 'L<1')
open(sys.argv[1], 'w').write(t)
)";
  const std::string check = R"(for e in doc.modelspace().query('INSERT'):
    b = doc.blocks.get(e.dxf.name)
    print(e.dxf.name, e.dxf.layer, doc.layers.get(e.dxf.layer).color, [x.dxftype() for x in b])
)";
  document d;
  EXPECT_EQ(roundtrip(make, d, check), "X_1_2 L_1_2 1 ['CIRCLE']\nX_1 L_1 5 ['LINE']\nerrors 0\n");
  std::string notes;
  for (const std::string& n : d.readnotes) notes += n + "\n";
  EXPECT_NE(notes.find("The name \"X<1\" is not allowed in a drawing: it is kept as \"X_1_2\"."), std::string::npos) << notes;
  EXPECT_NE(notes.find("The name \"L<1\" is not allowed in a drawing: it is kept as \"L_1_2\"."), std::string::npos) << notes;
  EXPECT_EQ(d.blocks.size(), 2u);
}

// A drawing's dimension styles, with the text style, arrow block and linetype they name, and
// the linetypes its entities name, are kept; its dimensions and leaders still name their style.
TEST_F(wholedxf, dimensionstylesandlinetypesarekept) {
  const std::string make = R"(doc = ezdxf.new('R2010', setup=True)
ds = doc.dimstyles.new('SHOPDIM', dxfattribs={'dimtxt': 0.35, 'dimasz': 0.4, 'dimtxsty': 'OpenSans'})
ds.set_arrows(blk='ARCHTICK')
ds.dxf.dimltype = 'DASHED'
msp = doc.modelspace()
msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dimstyle='SHOPDIM').render()
msp.add_leader([(0, 0), (2, 2)], dimstyle='SHOPDIM')
msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)], dxfattribs={'linetype': 'DASHDOT'})
doc.saveas(sys.argv[1])
)";
  const std::string check = R"(ds = doc.dimstyles.get('SHOPDIM')
print(ds.dxf.dimtxt, ds.dxf.dimasz, ds.dxf.dimtxsty, ds.dxf.dimblk, ds.dxf.dimltype)
print(sorted(e.dxftype() + ' ' + e.dxf.dimstyle for e in doc.modelspace() if e.dxftype() in ('DIMENSION', 'LEADER')))
print('DASHDOT' in doc.linetypes, 'DASHED' in doc.linetypes, 'Standard' in doc.dimstyles, 'EZDXF' in doc.dimstyles)
)";
  document d;
  EXPECT_EQ(roundtrip(make, d, check),
            "0.35 0.4 OpenSans _ARCHTICK DASHED\n['DIMENSION SHOPDIM', 'LEADER SHOPDIM']\nTrue True True True\nerrors 0\n");
  // Read again, the program's own file keeps them as well.
  document back;
  ASSERT_TRUE(opendxf("C:\\DWG\\SAVED.DXF", back).ok);
  EXPECT_EQ(back.keptdimstyles.size(), d.keptdimstyles.size());
  EXPECT_EQ(dxftext(back), dxftext(d));
}

// A leader keeps its link to its note and the note its handle, also where the read had to give
// the note a handle of its own.
TEST_F(wholedxf, aleaderkeepsitslinktoitsnote) {
  const std::string make = R"(doc = ezdxf.new('R2010')
msp = doc.modelspace()
for n, at in (('NOTE 1', (4, 2)), ('NOTE 2', (14, 2))):
    m = msp.add_mtext(n, dxfattribs={'insert': at, 'char_height': 0.5})
    l = msp.add_leader([(at[0] - 4, 0), (at[0] - 2, 2), at])
    l.dxf.annotation_type = 0
    l.dxf.annotation_handle = m.dxf.handle
doc.saveas(sys.argv[1])
# The second note under a handle of dxflib's own range, which the program gives anew.
lines = open(sys.argv[1]).read().split('\n')
h = msp.query('MTEXT')[1].dxf.handle
for j in range(1, len(lines), 2):
    if lines[j] == h and lines[j - 1].strip() in ('5', '340'): lines[j] = '2B'
open(sys.argv[1], 'w').write('\n'.join(lines))
)";
  const std::string check = R"(for l in doc.modelspace().query('LEADER'):
    m = doc.entitydb.get(l.dxf.annotation_handle)
    print(l.dxf.annotation_type, m.dxftype(), m.text, m.dxf.handle)
)";
  document d;
  const std::string saved = roundtrip(make, d, check);
  std::vector<std::string> notes;
  for (const entity* e : d.inorder())
    if (e->kind == entitykind::mtext) notes.push_back(e->handle);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[1], "2B");
  EXPECT_EQ(saved, "0 MTEXT NOTE 1 " + notes[0] + "\n0 MTEXT NOTE 2 " + notes[1] + "\nerrors 0\n");
  // A note erased: the leader is saved without a link.
  ASSERT_TRUE(d.erase(notes[0]));
  EXPECT_EQ(dxftext(d).find("340\n" + notes[0] + "\n"), std::string::npos);
}

// A character beyond 16 bits (an emoji) in a layer name and texts is one character after a save:
// the file is then written in UTF-8 (R2007), and what the file read from elsewhere held, as UTF-8
// or as ezdxf's eight-digit escape before R2007, comes back as it was.
TEST_F(wholedxf, acharacterbeyondsixteenbitsstaysone) {
  const std::string check = R"(print(doc.dxfversion, sorted(l.dxf.name for l in doc.layers))
for e in doc.modelspace(): print(e.dxftype(), e.dxf.layer, e.dxf.text if e.dxftype() == 'TEXT' else e.text)
)";
  for (const char* version : {"R2013", "R2000"}) {
    SCOPED_TRACE(version);
    const std::string make = std::string("doc = ezdxf.new('") + version + R"(')
doc.layers.add('Stab😀')
msp = doc.modelspace()
msp.add_text('Bügel 😀 Ø12 中', dxfattribs={'layer': 'Stab😀', 'height': 1})
msp.add_mtext('Notiz 🔩', dxfattribs={'layer': 'Stab😀'})
doc.saveas(sys.argv[1])
)";
    document d;
    EXPECT_EQ(roundtrip(make, d, check),
              "AC1021 ['0', 'Defpoints', 'Stab😀']\nTEXT Stab😀 Bügel 😀 Ø12 中\nMTEXT Stab😀 Notiz 🔩\nerrors 0\n");
    ASSERT_EQ(d.count(), 2u);
    EXPECT_EQ(d.inorder()[0]->layer, "Stab\\U+D83D\\U+DE00");  // held as one character of two halves
    // The program's own file read again is saved as it was.
    document back, again;
    ASSERT_TRUE(opendxf("C:\\DWG\\SAVED.DXF", back).ok);
    EXPECT_EQ(back.inorder()[0]->layer, d.inorder()[0]->layer);
    const std::string saved = dxftext(back);
    ASSERT_TRUE(opendxftext(saved, "C:\\DWG\\SAVED.DXF", again).ok);
    EXPECT_EQ(dxftext(again), saved);
  }
  // A drawing without such a character is written as before: R2000 in its code page.
  document plain;
  plain.addlayer("B\xFCgel \\U+4E2D");
  const std::string text = dxftext(plain);
  EXPECT_NE(text.find("\nAC1015\n"), std::string::npos);
  EXPECT_NE(text.find("\nB\xFCgel \\U+4E2D\n"), std::string::npos);
}

// A block defined twice takes its later definition; an application only the earlier one's
// entities gave data to is not written in the saved drawing's table, so that the save read
// again saves the same text.
TEST(dxfblocks, ablockdefinedagainleavesnoapplicationbehind) {
  const auto line = [](const std::string& more) {
    return "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n" + more;
  };
  const std::string block = "  0\nBLOCK\n  8\n0\n  2\nPART\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nPART\n";
  const std::string text = "  0\nSECTION\n  2\nBLOCKS\n" + block + line("1001\nOTHERAPP\n1000\nFIRST\n") +
                           "  0\nENDBLK\n" + block + line("") + "  0\nENDBLK\n  0\nENDSEC\n" +
                           "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  8\n0\n  2\nPART\n 10\n0.0\n 20\n0.0\n 30\n"
                           "0.0\n  0\nENDSEC\n  0\nEOF\n";
  testsupport::tempdrive drive;
  document d;
  ASSERT_TRUE(opendxftext(text, "C:\\DWG\\TWICE.DXF", d).ok);
  ASSERT_EQ(d.blocks.size(), 1u);
  const std::string saved = dxftext(d);
  EXPECT_EQ(saved.find("OTHERAPP"), std::string::npos);
  document back;
  ASSERT_TRUE(opendxftext(saved, "C:\\DWG\\TWICE.DXF", back).ok);
  EXPECT_EQ(dxftext(back), saved);
}

// Drawings whose save, read again, once saved other text: each is read and saved, its save keeps
// what the drawing held, and the save read again saves the same text.
TEST(dxfroundtrip, adrawingasreadsavesthesametexteverytime) {
  const std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n", entities = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string line = "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n";
  const std::string end = "  0\nENDSEC\n", eof = "  0\nEOF\n";
  const struct {
    const char* what;
    std::string text;
    std::string kept;  // what the save holds of the drawing
  } cases[] = {
      // The writer marks what a kept record names by two control characters a text may hold.
      {"a text holding the characters the writer marks a name with",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n  0\nLTYPE\n  2\nDASHED\n 70\n0\n  3\nA\x01\x02" "B\n"
       " 72\n65\n 73\n0\n 40\n0.0\n  0\nENDTAB\n" + end + eof,
       "\n  3\nA\x01\x02" "B\n"},
      {"a class with groups an owner has elsewhere",
       "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nSHOPDATA\n  2\nShopData\n  3\nShop\n330\nA1\n330\nA2\n"
       " 90\n0\n" + end + eof,
       "\n  3\nShop\n330\nA1\n330\nA2\n 90\n0\n"},
      // The save writes its blocks by name; the table of applications follows it.
      {"blocks giving data to applications, not in the order of their names",
       blocks + "  0\nBLOCK\n  8\n0\n  2\nZED\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + line +
           "1001\nZAPP\n1000\nz\n  0\nENDBLK\n  0\nBLOCK\n  8\n0\n  2\nABC\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" +
           line + "1001\nAAPP\n1000\na\n  0\nENDBLK\n" + end + entities +
           "  0\nINSERT\n  8\n0\n  2\nZED\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\nINSERT\n  8\n0\n  2\nABC\n 10\n0.0\n"
           " 20\n0.0\n 30\n0.0\n" + end + eof,
       "\n1001\nZAPP\n1000\nz\n"},
      {"an application named in two cases",
       blocks + "  0\nBLOCK\n  8\n0\n  2\nZED\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + line +
           "1001\nZapp\n1000\nz\n  0\nENDBLK\n  0\nBLOCK\n  8\n0\n  2\nABC\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" +
           line + "1001\nZAPP\n1000\na\n  0\nENDBLK\n" + end + eof,
       "\n1001\nZapp\n1000\nz\n"},
      // The save leaves the reference out, and with it the only data of its application.
      {"a block's reference to a block the file does not hold, with data",
       blocks + "  0\nBLOCK\n  8\n0\n  2\nPART\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + line +
           "  0\nINSERT\n  8\n0\n  2\nNOWHERE\n 10\n0.0\n 20\n0.0\n 30\n0.0\n1001\nLOSTAPP\n1000\nx\n  0\nENDBLK\n" + end +
           eof,
       "\n  2\nPART\n"},
      {"a paper space naming a block the file does not hold",
       blocks + "  0\nBLOCK\n  8\n0\n  2\n*Paper_Space\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + line +
           "  0\nINSERT\n  8\n0\n  2\nNOWHERE\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\nENDBLK\n" + end + eof,
       "\n 67\n1\n"},
      // The second 5 names the model space's line: the handle is the first.
      {"an entity with a second handle group",
       entities + "  0\nLINE\n  5\n100\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
           "  0\nRAY\n  5\n40\n 67\n1\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  5\n100.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
           "  0\nLINE\n 67\n1\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n" + end + eof,
       "\nRAY\n  5\n40\n"},
      {"a note of another program's at an angle, written by its direction",
       entities + "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n 41\n5.0\n"
           "  1\nNOTE\n 50\n270.0\n" + end + eof,
       "\n 41\n5.0\n"},
      // Its layer is the last 8 group; the one among its own groups is not kept beside it.
      {"a note with a layer among its own groups and another after them",
       entities + "  0\nMTEXT\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n"
           "  1\nNOTE\n  8\nOTHER\n100\nAcDbEntity\n  8\n0\n" + end + eof,
       "\n  1\nNOTE\n"},
      // Their handles' order as text is not their numbers' order.
      {"two layouts of one tab order",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nBLOCK_RECORD\n  5\n40\n  2\n*Paper_Space0\n"
       "  0\nBLOCK_RECORD\n  5\n41\n  2\n*Paper_Space1\n  0\nENDTAB\n" + end +
           "  0\nSECTION\n  2\nOBJECTS\n  0\nLAYOUT\n  5\n9A\n100\nAcDbLayout\n  1\nB\n 71\n1\n330\n40\n"
           "  0\nLAYOUT\n  5\n100\n100\nAcDbLayout\n  1\nA\n 71\n1\n330\n41\n" + end + eof,
       "AcDbLayout\n  1\nB\n"},
      {"a block whose name is mapped to a paper space's",
       blocks + "  0\nBLOCK\n  8\n0\n  2\n$Paper\x1FSpace\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" + line +
           "  0\nENDBLK\n" + end + entities + "  0\nINSERT\n  8\n0\n  2\n$Paper\x1FSpace\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" +
           end + eof,
       "\n  2\n$_Paper_Space\n"},
  };
  testsupport::tempdrive drive;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document d;
    ASSERT_TRUE(opendxftext(c.text, "C:\\DWG\\TRIP.DXF", d).ok);
    const std::string saved = dxftext(d);
    EXPECT_NE(saved.find(c.kept), std::string::npos) << saved;
    document back;
    ASSERT_TRUE(opendxftext(saved, "C:\\DWG\\TRIP.DXF", back).ok);
    EXPECT_EQ(back.count(), d.count());
    EXPECT_EQ(back.paperspace.size(), d.paperspace.size());
    EXPECT_EQ(dxftext(back), saved);
  }
}

}  // namespace

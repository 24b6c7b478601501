// Drawings from elsewhere, as another CAD writer (ezdxf) makes them in every DXF version, each
// on one theme: opened and saved by the program, the save opens again in the program, a save of
// that is the same text byte for byte, and ezdxf reads back, group by group, what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/files.h"
#include "platform/handlerefs.h"
#include "platform/paths.h"
#include "support/command.h"
#include "support/tempdrive.h"

namespace {

using namespace platform::cad;

// The drawings: python3 make.py VERSION THEME FILE.
const char* const makescript = R"(import sys, ezdxf
ver, theme, out = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(ver)
msp = doc.modelspace()
r12 = ver == 'R12'
def note(n, seed):
    # A general note of n letters: words, umlauts, paragraph breaks and one character beyond
    # the code page.
    words = ['Bewehrung', 'Stäbe', 'Ø12', 'Überdeckung', '\\P', 'Bügel', '中', 'mm', 'siehe', 'Plan']
    t, i = '', seed
    while len(t) < n:
        t += words[i % len(words)] + ' '
        i += 3
    return t[:n]
if theme == 'notes':
    msp.add_text(note(250, 1), dxfattribs={'height': 0.5, 'insert': (0, 0)})
    blk = doc.blocks.new('TAG')
    blk.add_attdef('T', (0, 0), dxfattribs={'height': 0.2})
    ref = msp.add_blockref('TAG', (5, 5))
    ref.add_attrib('T', note(200, 2), (5, 5))
    if not r12:
        for k, n in enumerate((900, 1100, 1434, 1500)):
            msp.add_mtext(note(n, k), dxfattribs={'char_height': 0.3, 'insert': (0, 10 * k), 'width': 40})
        blk.add_mtext(note(1200, 7), dxfattribs={'char_height': 0.3})
        doc.layout('Layout1').add_mtext(note(1300, 8), dxfattribs={'char_height': 0.3})
if theme == 'header':
    values = {'$INSUNITS': 4, '$MEASUREMENT': 1, '$LTSCALE': 25.0, '$DIMSCALE': 20.0, '$DIMTXT': 2.5,
              '$DIMASZ': 0.25, '$PDMODE': 34, '$PDSIZE': 0.5, '$LIMMAX': (420, 297), '$CLAYER': 'Bewehrung',
              '$MIRRTEXT': 1, '$ATTMODE': 2, '$LUPREC': 2, '$EXTMIN': (-1, -2, 0), '$TEXTSIZE': 3.5}
    if r12: values = {k: v for k, v in values.items() if k not in ('$INSUNITS', '$MEASUREMENT')}
    doc.layers.add('Bewehrung', color=1)
    for k, v in values.items(): doc.header[k] = v
    doc.linetypes.add('DASHED2', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
    msp.add_line((0, 0), (10, 0), dxfattribs={'linetype': 'DASHED2', 'layer': 'Bewehrung'})
if theme == 'styles':
    doc.appids.new('TRILKTEST')
    s = doc.styles.new('ROMANS', dxfattribs={'font': 'romans.shx', 'bigfont': 'gbcbig.shx', 'oblique': 15,
                                             'generation_flags': 6, 'width': 0.8, 'height': 0})
    s.set_xdata('TRILKTEST', [(1000, 'style data'), (1070, 3)])
    doc.styles.new('VERTICAL', dxfattribs={'font': 'txt', 'flags': 4, 'last_height': 3.5})
    if not r12:
        doc.styles.new('LIBERATION', dxfattribs={'font': 'LiberationSans-Regular.ttf'}).set_extended_font_data('Liberation Sans', italic=True)
    msp.add_text('Schrift', dxfattribs={'style': 'ROMANS', 'height': 2})
    msp.add_text('Senkrecht', dxfattribs={'style': 'VERTICAL', 'height': 2, 'insert': (0, 5)})
if theme == 'blocks':
    doc.appids.new('TRILKTEST')
    plain = doc.blocks.new('PLAIN')
    plain.add_line((0, 0), (1, 1))
    plain.block.set_xdata('TRILKTEST', [(1000, 'on the block'), (1040, 2.5)])
    if not r12: plain.block_record.set_xdata('TRILKTEST', [(1000, 'on the record'), (1071, 7)])
    tagged = doc.blocks.new('TAGGED')
    tagged.add_attdef('TAG', (0, 0), dxfattribs={'height': 0.2})
    tagged.block.dxf.flags = 2
    anonymous = doc.blocks.new_anonymous_block()
    anonymous.add_circle((0, 0), 1)
    doc.add_xref_def('C:/Plans/Grundriss.dxf', 'GRUNDRISS')
    doc.add_xref_def('C:/Plans/Schnitt.dxf', 'SCHNITT', flags=8)
    for k, name in enumerate(('PLAIN', 'TAGGED', anonymous.name, 'GRUNDRISS', 'SCHNITT')):
        msp.add_blockref(name, (10 * k, 0))
if theme == 'overrides':
    # A rotated linear dimension (its line at 15 degrees) and an aligned one, leaders with
    # dimension-style overrides (the arrow size among them, or not), a dimension with its own.
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), angle=15).render()
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 3)).render()
    msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1).render()
    msp.add_linear_dim(base=(20, 5), p1=(20, 0), p2=(30, 0), override={'dimtxt': 0.7, 'dimclrd': 3}).render()
    if not r12:
        msp.add_leader([(0, 0), (2, 2), (4, 2)], override={'dimasz': 0.3, 'dimclrd': 1, 'dimgap': 0.2})
        msp.add_leader([(5, 0), (7, 2)], override={'dimclrd': 2, 'dimldrblk': ''})
if theme == 'columns' and not r12:
    msp.add_mtext_static_columns(['Erste Spalte: Bügel Ø12', 'Zweite Spalte', 'Dritte'], width=10, gutter_width=1,
                                 height=20, dxfattribs={'char_height': 0.5, 'insert': (5, 7)})
    msp.add_mtext_dynamic_auto_height_columns('Fließtext ' * 40, width=8, gutter_width=0.5, height=6, count=3,
                                              dxfattribs={'char_height': 0.4, 'insert': (40, 7)})
    msp.add_mtext('Ohne Spalten', dxfattribs={'char_height': 0.3, 'insert': (0, -5)})
if theme == 'references' and not r12:
    from ezdxf.math import Vec2
    from ezdxf.render import mleader
    doc.mline_styles.new('DOPPEL').elements.append(0.5, 1)
    msp.add_mline([(0, 0), (10, 0), (10, 5)], dxfattribs={'style_name': 'DOPPEL'})
    msp.add_mline([(0, 10), (10, 10)])
    doc.styles.new('NOTES', dxfattribs={'font': 'romans.shx'})
    doc.linetypes.add('DASHED2', pattern=[0.6, 0.5, -0.1], description='Dashed __ __')
    ml = msp.add_multileader_mtext('Standard')
    ml.set_content('Bügel', char_height=0.5, style='NOTES')
    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0), Vec2(2, 2)])
    ml.build(Vec2(5, 5))
    ml.multileader.dxf.leader_linetype_handle = doc.linetypes.get('DASHED2').dxf.handle
    msp.add_underlay(doc.add_underlay_def('C:/Plans/plan.pdf', fmt='pdf', name='1'), insert=(20, 0))
    msp.add_underlay(doc.add_underlay_def('C:/Plans/plan.dgn', fmt='dgn', name='default'), insert=(40, 0))
doc.saveas(out)
)";

// What ezdxf reads of a drawing on the theme: python3 dump.py THEME FILE.
const char* const dumpscript = R"(import hashlib, re, sys, ezdxf
theme, doc = sys.argv[1], ezdxf.readfile(sys.argv[2])
# A text as the version's CAD readers show it (\U+XXXX one character), by its length and a digest.
def md5(t):
    t = re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), t)
    return '%d %s' % (len(t), hashlib.md5(t.encode('utf-8')).hexdigest()[:12])
def spaces():
    yield 'model', doc.modelspace()
    for l in doc.layouts:
        if l.name != 'Model': yield 'layout ' + l.name, l
    for b in sorted(doc.blocks, key=lambda b: b.name):
        if not b.name.lower().startswith(('*model_space', '*paper_space')): yield 'block ' + b.name, b
if theme == 'notes':
    for where, space in spaces():
        for e in space:
            t = e.dxftype()
            if t == 'MTEXT': print(where, t, md5(e.text))
            elif t in ('TEXT', 'ATTDEF'): print(where, t, md5(e.dxf.text))
            elif t == 'INSERT':
                for a in e.attribs: print(where, 'ATTRIB', md5(a.dxf.text))
if theme == 'header':
    # Every variable but the version, the next handle, the code page and those naming objects.
    def shown(v):
        if isinstance(v, float): return '%.6g' % v
        if isinstance(v, (tuple, list)) or hasattr(v, 'x'): return '(' + ', '.join('%.6g' % c for c in v) + ')'
        return repr(v)
    for name in sorted(doc.header.varnames()):
        # (ezdxf gives an R12 file identities of its own each time it reads one.)
        if name in ('$ACADVER', '$HANDSEED', '$DWGCODEPAGE', '$FINGERPRINTGUID', '$VERSIONGUID'): continue
        if name in ('$INTERFEREOBJVS', '$INTERFEREVPVS', '$DRAGVS', '$CMATERIAL'): continue  # objects by handle
        print(name, shown(doc.header[name]))
    for e in doc.modelspace(): print(e.dxftype(), e.dxf.layer, e.dxf.get('linetype', ''))
    own = ('BYBLOCK', 'BYLAYER', 'CONTINUOUS')  # every save's
    print('linetypes', sorted((l.dxf.name, l.dxf.get('description', '')) for l in doc.linetypes if l.dxf.name.upper() not in own))
def xdata(e):
    out = []
    if e.xdata:
        for app in sorted(e.xdata.data): out.append((app, [tuple(t) for t in e.xdata.get(app)]))
    return out
def attribs(e): return sorted((k, round(v, 6) if isinstance(v, float) else v) for k, v in e.dxfattribs().items() if k not in ('handle', 'owner'))
if theme == 'styles':
    for s in sorted(doc.styles, key=lambda s: s.dxf.name.upper()): print('style', attribs(s), xdata(s))
    for e in doc.modelspace(): print(e.dxftype(), e.dxf.style, e.dxf.text)
if theme == 'blocks':
    for b in sorted(doc.blocks, key=lambda b: b.name):
        if b.name.lower().startswith(('*model_space', '*paper_space')): continue
        blk = b.block
        print('block', b.name, blk.dxf.flags, blk.dxf.get('xref_path', ''), xdata(blk), len(b))
        if b.block_record and xdata(b.block_record): print('record', b.name, xdata(b.block_record))
    for e in doc.modelspace(): print(e.dxftype(), e.dxf.name)
if theme == 'columns':
    for e in doc.modelspace():
        if e.dxftype() != 'MTEXT': continue
        c = e.columns
        print('MTEXT', tuple(round(v, 6) for v in e.dxf.insert), round(e.dxf.char_height, 6), md5(e.text),
              (c.column_type, c.count, round(c.width, 6), round(c.gutter_width, 6), round(c.defined_height, 6),
               [round(h, 6) for h in c.heights], [md5(l.text) for l in c.linked_columns]) if c else None)
if theme == 'references':
    def named(h):
        o = doc.entitydb.get(h)
        if o is None: return None if h in (None, '0') else 'nothing'
        return (o.dxftype(),) + tuple(o.dxf.get(k, '') for k in ('name', 'filename') if o.dxf.is_supported(k))
    for e in doc.modelspace():
        t = e.dxftype()
        if t in ('MLINE', 'MULTILEADER', 'PDFUNDERLAY', 'DGNUNDERLAY'):
            print(t, sorted((k, named(v)) for k, v in e.dxfattribs().items() if k.endswith('_handle')))
        if t == 'MULTILEADER' and e.context.mtext: print('  text', named(e.context.mtext.style_handle), e.context.mtext.default_content)
    for s in doc.objects.query('MLINESTYLE'): print('MLINESTYLE', s.dxf.name.upper(), [round(x.offset, 6) for x in s.elements])
    for s in doc.objects.query('MLEADERSTYLE'): print('MLEADERSTYLE', s.dxf.name, named(s.dxf.get('text_style_handle')))
if theme == 'overrides':
    for e in doc.modelspace():
        t = e.dxftype()
        if t == 'DIMENSION':
            print(t, e.dimtype, round(e.dxf.get('angle', 0), 6), '%.6f' % e.get_measurement(), xdata(e))
        elif t == 'LEADER': print(t, xdata(e), [tuple(round(c, 6) for c in v) for v in e.vertices])
print('errors', len(doc.audit().errors))
)";

// The lines of a that b lacks ("-") and of b that a lacks ("+").
std::string differing(const std::string& a, const std::string& b) {
  // The multiset sorts the lines and drops their place in the text, so a line that merely moved
  // does not show as a difference. A repeated line is kept as often as it stands.
  const auto lines = [](const std::string& t) {
    std::multiset<std::string> out;
    std::istringstream in(t);
    for (std::string l; std::getline(in, l);) out.insert(l);
    return out;
  };
  const auto la = lines(a), lb = lines(b);
  std::string out;
  // A line counts as found if the other text holds it at all, so a change of order or of the
  // number of repeats gives an empty result. The verdict therefore comes from comparing the whole
  // texts in everyversion; this list just explains it.
  for (const std::string& l : la)
    if (!lb.count(l)) out += "- " + l + "\n";
  for (const std::string& l : lb)
    if (!la.count(l)) out += "+ " + l + "\n";
  return out;
}

// GoogleTest builds a new fixture for each TEST_F, so a test gets its own tempdrive and freshly
// written scripts, and no drawing of one test is there for the next through these members.
class elsewhere : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::string make, dump, refs;
  void SetUp() override {
    // The folder has to exist before make.py or savedxf writes into it. X.DXF is just a name below
    // the folder, so that "/.." leads back to C:\DWG as the host sees it; no test opens it.
    std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
    make = drive.root() + "/make.py";
    dump = drive.root() + "/dump.py";
    refs = drive.root() + "/refs.py";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the script is whole on disk before Python is started on it.
    std::ofstream(make) << makescript;
    std::ofstream(dump) << dumpscript;
    std::ofstream(refs) << testsupport::handlerefsscript;
  }
  // The first word of args is the script's path and the rest become its sys.argv, in the order the
  // script unpacks them.
  std::string python(const std::string& args) { return testsupport::pythonoutput(args); }
  // Each version's drawing on the theme made, opened, saved and opened again: the two saves
  // the same text, and ezdxf's reading of the save the same as of the drawing made (the lines
  // that differ shown).
  void everyversion(const std::string& theme) {
    // Themes that R12 cannot hold are skipped inside make.py, which still saves a drawing:
    // "columns" in R12 is an empty model space that goes through the same steps. An ASSERT that
    // fails returns from this function, so the later versions of the theme are not run, but the
    // test that called it goes on.
    for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
      // The checks below are the same for all seven versions, so the trace is what tells in a
      // failure which version and theme it belongs to. It ends with the loop's round.
      SCOPED_TRACE(std::string(version) + " " + theme);
      // For "notes" in R12 these are C:\DWG\notesR12.DXF and C:\DWG\SAVEDnotesR12.DXF. Two names
      // are needed because the drawing made is read again by ezdxf after the save.
      const std::string from = "C:\\DWG\\" + theme + version + ".DXF", to = "C:\\DWG\\SAVED" + theme + version + ".DXF";
      ASSERT_EQ(python(make + " " + version + " " + theme + " " + platform::hostpath(from)), "");
      document d;
      platform::fileresult r = opendxf(from, d);
      ASSERT_TRUE(r.ok) << r.error;
      ASSERT_TRUE(savedxf(d, to).ok);
      document back;
      r = opendxf(to, back);
      ASSERT_TRUE(r.ok) << r.error;
      std::string first;
      ASSERT_TRUE(platform::readall(to, first).ok);
      // The second save is made in memory and held against the bytes of the first on disk.
      // Anything the read loses or the save reorders shows up here, even where ezdxf would see no
      // difference. EXPECT_TRUE keeps two whole drawings out of the failure message.
      EXPECT_TRUE(dxftext(back) == first);
      const std::string before = python(dump + " " + theme + " " + platform::hostpath(from));
      // The error count is the last thing dump.py prints, so finding it proves that the script ran
      // to its end. Without this check two runs that failed in the same way would compare as equal
      // below.
      ASSERT_NE(before.find("errors 0"), std::string::npos) << before;
      const std::string after = python(dump + " " + theme + " " + platform::hostpath(to));
      // The output includes the line "errors 0", so the save has to pass ezdxf's audit as well as
      // read the same on the theme.
      EXPECT_TRUE(after == before) << differing(before, after);
      // Every record, and every reference by what it names, as the drawing had them.
      EXPECT_EQ(python(refs + " " + platform::hostpath(from) + " " + platform::hostpath(to)), "");
    }
  }
};

// The theme's name has to match a branch in both scripts. A name they don't know would still make
// an empty drawing, and the dump would hold nothing but the error count.
TEST_F(elsewhere, longnotes) { everyversion("notes"); }
TEST_F(elsewhere, headervariables) { everyversion("header"); }
TEST_F(elsewhere, textstyles) { everyversion("styles"); }
// For each block the dump prints the flags, the path of an external reference, the extended data
// and the number of entities, so a block that merely keeps its name does not pass.
TEST_F(elsewhere, blocksofeveryflag) { everyversion("blocks"); }
// Overrides of the dimension style are stored as extended data on the dimension or leader, which
// is why the dump prints xdata for both. It also has ezdxf work out the measurement, so a lost
// angle or point shows too.
TEST_F(elsewhere, dimensionsandleaderswiththeiroverrides) { everyversion("overrides"); }
// Handles may change in a save, so the dump looks each one up and prints the type and name of what
// it points at. A handle that leads nowhere prints as 'nothing'.
TEST_F(elsewhere, objectsthekeptentitiesnameandtheirreferences) { everyversion("references"); }

TEST_F(elsewhere, notesincolumns) {
  everyversion("columns");
  // The note in columns stands, in the program's window too, where and as high as it was drawn.
  const std::string from = "C:\\DWG\\COLUMNS.DXF";
  // A drawing of its own is made here because the documents opened in everyversion are local to it
  // and gone by now.
  ASSERT_EQ(python(make + " R2018 columns " + platform::hostpath(from)), "");
  document d;
  ASSERT_TRUE(opendxf(from, d).ok);
  // The theme adds three notes: static columns, dynamic columns and one without columns. A count
  // of three shows that the columns did not come in as notes of their own.
  ASSERT_EQ(d.count(), 3u);
  // The static columns were added first, so they come first in the drawing's order. The reference
  // points into d and must not outlive it.
  const entity& note = *d.inorder()[0];
  EXPECT_EQ(note.points.at(0), (point{5, 7, 0}));
  EXPECT_EQ(note.height, 0.5);
  // The text is held in single code page bytes, \xFC for ü and \xD8 for Ø, and \N parts the three
  // columns. The literal is split before "12" because a hex escape takes in all hex digits that
  // follow it, and \xD812 would be one character too large.
  EXPECT_EQ(note.text, "Erste Spalte: B\xFCgel \xD8" "12\\NZweite Spalte\\NDritte");
}

// The drawing's variables are the program's: read from the header (the leader's arrow size
// among them), set by name and saved over the drawing's, and read again from the save; the
// variables the program sets of its own are saved too, and none is written twice.
TEST_F(elsewhere, variablessetbynamearesavedandreadagain) {
  const std::string from = "C:\\DWG\\VARS.DXF", to = "C:\\DWG\\SAVEDVARS.DXF";
  ASSERT_EQ(python(make + " R2013 header " + platform::hostpath(from)), "");
  document d;
  ASSERT_TRUE(opendxf(from, d).ok);
  // The header's name loses its "$" here, and the next line asks in small letters, so the lookup
  // does not depend on case. The ASSERT guards the dereference that follows.
  ASSERT_TRUE(d.getvariable("DIMASZ"));
  // std::get throws if the value is held as another type, so these two lines check the stored type
  // as well as the number: a real for DIMASZ, a 32-bit integer for MIRRTEXT.
  EXPECT_EQ(std::get<double>(*d.getvariable("dimasz")), 0.25);
  EXPECT_EQ(std::get<std::int32_t>(*d.getvariable("MIRRTEXT")), 1);
  // DIMSCALE goes from the drawing's 20 to 2 and MIRRTEXT from 1 to 0, so a save that wrote the
  // old header back would be noticed. The explicit std::int32_t matters, as the values are
  // compared together with their type after the reload.
  d.setvariable("DIMSCALE", 2.0);
  d.setvariable("MIRRTEXT", std::int32_t{0});
  d.setvariable("OSMODE", std::int32_t{33});
  d.setvariable("LUNITS", std::int32_t{4});
  d.setvariable("PLINEGEN", std::int32_t{1});
  d.setvariable("PLINETYPE", std::int32_t{2});
  // A point is set as text, "12.5,40", and has to reach the file as coordinates: ezdxf reads it
  // back below as (12.5, 40.0).
  d.setvariable("VIEWCTR", std::string("12.5,40"));
  d.setvariable("CMDACTIVE", std::int32_t{1});
  ASSERT_TRUE(savedxf(d, to).ok);
  document back;
  ASSERT_TRUE(opendxf(to, back).ok);
  // DIMASZ and LTSCALE are not set above; they stand for variables that come from the drawing and
  // must pass through the save unchanged. The rest were set by name.
  for (const char* name : {"DIMASZ", "DIMSCALE", "MIRRTEXT", "OSMODE", "LUNITS", "PLINEGEN", "PLINETYPE", "LTSCALE"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(back.getvariable(name));
    EXPECT_EQ(*back.getvariable(name), *d.getvariable(name));
  }
  EXPECT_FALSE(back.getvariable("CMDACTIVE"));  // the application's state, not the drawing's
  std::string saved;
  ASSERT_TRUE(platform::readall(to, saved).ok);
  // The first and the last place of the name are the same only if it stands once. The script below
  // reads the variable, so its being absent altogether would fail there.
  EXPECT_EQ(saved.find("$DIMSCALE"), saved.rfind("$DIMSCALE"));
  const std::string script = drive.root() + "/vars.py";
  std::ofstream(script) << "import sys, ezdxf\nh = ezdxf.readfile(sys.argv[1]).header\n"
                           "for n in ('$DIMSCALE', '$MIRRTEXT', '$OSMODE', '$PLINETYPE', '$DIMASZ', '$LTSCALE', '$INSUNITS'):"
                           " print(n, h[n])\nprint('$VIEWCTR', tuple(h['$VIEWCTR']))\n";
  // The expected text mixes values set here, such as $DIMSCALE 2.0, with those of the drawing,
  // such as $INSUNITS 4, to show that the first replace and the second survive.
  EXPECT_EQ(python(script + " " + platform::hostpath(to)),
            "$DIMSCALE 2.0\n$MIRRTEXT 0\n$OSMODE 33\n$PLINETYPE 2\n$DIMASZ 0.25\n$LTSCALE 25.0\n$INSUNITS 4\n"
            "$VIEWCTR (12.5, 40.0)\n");
}

// A note of the program's own far longer than a line of DXF holds: written in parts of 250
// characters as the DXF rules have it (a character written as an escape is one), and read back
// whole.
TEST(longnotes, arewritteninpartsandreadwhole) {
  // The lengths lie around the limit of 250: 249 and 250 fit in one group, 251 needs two. 1100
  // gives 5 groups, and 1434 and 1500 give 6, the last of them filled exactly.
  for (const std::size_t letters : {249u, 250u, 251u, 1100u, 1434u, 1500u}) {
    SCOPED_TRACE(letters);
    document d;
    entity e;
    e.kind = entitykind::mtext;
    e.points = {{0, 0, 0}};
    e.height = 1;
    // Every seventh character is an escape of seven bytes, the others are one byte. With 250
    // letters that is 35 escapes and 215 plain bytes, 460 bytes in all, so a writer that counted
    // bytes would cut too early.
    for (std::size_t i = 0; i < letters; ++i) e.text += i % 7 == 6 ? "\\U+4E2D" : "\xE4";
    const std::string text = e.text;
    const std::string handle = d.add(e).handle;
    const std::string saved = dxftext(d);
    std::istringstream lines(saved);
    std::string code, value, parts;
    std::size_t groups = 0;
    bool note = false;
    // DXF text is pairs of lines, a group code and its value. Reading both at once keeps a value
    // that looks like a code from being taken for one.
    while (std::getline(lines, code) && std::getline(lines, value)) {
      // Group 0 starts a new record, so the flag is set anew at each one, and groups 1 and 3 of
      // other records are not counted. The writer pads codes to three places, hence the blanks.
      if (code == "  0") note = value == "MTEXT";
      if (!note || (code != "  3" && code != "  1")) continue;
      if (code == "  3") {
        std::size_t characters = 0;
        // An escape is stepped over whole, as one character of seven bytes. This works because the
        // test's text has no backslash except at the start of an escape.
        for (std::size_t i = 0; i < value.size(); i += value[i] == '\\' ? 7 : 1) ++characters;
        EXPECT_EQ(characters, 250u);
      }
      parts += value;
      ++groups;
    }
    EXPECT_EQ(parts, text);
    // This is the division by 250 rounded up: (250 + 249) / 250 is 1 and (251 + 249) / 250 is 2. A
    // text that fills its last part must not be followed by an empty group.
    EXPECT_EQ(groups, (letters + 249) / 250);
    document back;
    const platform::fileresult r = opendxftext(saved, "C:\\DWG\\LONG.DXF", back);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_NE(back.byhandle(handle), nullptr);
    EXPECT_EQ(back.byhandle(handle)->text, text);
  }
}

}  // namespace

namespace {

// A dimension style whose owner a file gives twice, before its subclass markers or among them,
// with its handle or without: saved, read and saved again, the same text.
TEST(dimensionstyles, ownedtwicesavethesametexteverytime) {
  // The frame is the least drawing the test needs: a version, a DIMSTYLE table with handle A and
  // no entities. The record goes in right after its "0 DIMSTYLE" pair, so it must start with a
  // group code and end with a line break.
  const auto file = [](const std::string& record) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n"
           "70\n1\n0\nDIMSTYLE\n" +
           record + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  };
  // A dimension style has its handle in group 105, and 330 names its owner. In order: both owners
  // before the markers, one between them, one before the handle, a record with neither handle nor
  // markers and two different owners, and the first case again as "Standard" without its 41.
  const std::vector<std::string> records = {
      "105\n2A\n330\nA\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nPLAN\n70\n0\n41\n2.5\n",
      "105\n2A\n330\nA\n100\nAcDbSymbolTableRecord\n330\nA\n100\nAcDbDimStyleTableRecord\n2\nPLAN\n70\n0\n",
      "330\nA\n105\n2A\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nPLAN\n70\n0\n",
      "2\nPLAN\n70\n0\n330\nA\n330\nB\n41\n2.5\n",
      "105\n2A\n330\nA\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nStandard\n70\n0\n",
  };
  for (const std::string& r : records) {
    SCOPED_TRACE(r);
    document d;
    platform::fileresult ok = opendxftext(file(r), "C:\\DWG\\DIM.DXF", d);
    ASSERT_TRUE(ok.ok) << ok.error;
    const std::string first = dxftext(d);
    document back;
    ok = opendxftext(first, "C:\\DWG\\DIM.DXF", back);
    ASSERT_TRUE(ok.ok) << ok.error;
    // The first save is the yardstick, not the text read, because the read may tidy the doubled
    // owner. From then on the text has to stay the same.
    EXPECT_EQ(dxftext(back), first);
  }
}

}  // namespace

namespace {

// What the read leaves out is told in its notes: a block defined twice keeps its later
// definition, and says so once.
TEST(readnotes, ablockdefinedtwicekeepsitslaterdefinitionandsaysso) {
  // MARK and mark differ in case alone and count as one name. The first holds a line and the
  // second a circle, so the entity found tells which definition was kept. OTHER is defined once
  // and must cause no note.
  const std::string text =
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n2\nMARK\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n"
      "0\nBLOCK\n2\nmark\n70\n0\n10\n0\n20\n0\n30\n0\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2\n0\nENDBLK\n"
      "0\nBLOCK\n2\nOTHER\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n0\nENDSEC\n0\nEOF\n";
  document d;
  const platform::fileresult r = opendxftext(text, "C:\\DWG\\TWICE.DXF", d);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_NE(d.block("MARK"), nullptr);
  // One entity means that the later definition replaced the earlier; had the two been merged, the
  // line and the circle would both be here.
  ASSERT_EQ(d.block("MARK")->entities.size(), 1u);
  EXPECT_EQ(d.block("MARK")->entities[0].kind, entitykind::circle);
  EXPECT_EQ(std::count(d.readnotes.begin(), d.readnotes.end(),
                       "The block \"MARK\" is defined more than once: its last definition is kept."),
            1);
  // Together with the count above this shows that the one note is the whole list.
  EXPECT_EQ(d.readnotes.size(), 1u);
}

}  // namespace

namespace {

// An entity's extended data naming another by handle (1005) follows it when the read gives
// that entity a handle anew (one below those the save gives its own records, here).
TEST(handlereferences, extendeddatafollowsanentitygivenanewhandle) {
  // The circle and the spline both point at the line by its handle 2A, under the application
  // LINKS, which the APPID table declares. The line comes first, so its handle is already settled
  // one way or the other when the others are read.
  const std::string text =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n0\nAPPID\n2\nLINKS\n70\n0\n0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n2A\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"
      "0\nCIRCLE\n5\n3B\n8\n0\n10\n0\n20\n0\n40\n2\n1001\nLINKS\n1005\n2A\n"
      "0\nSPLINE\n5\n3C\n8\n0\n70\n8\n71\n3\n72\n0\n73\n0\n1001\nLINKS\n1005\n2A\n0\nENDSEC\n0\nEOF\n";
  document d;
  const platform::fileresult r = opendxftext(text, "C:\\DWG\\LINKS.DXF", d);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(d.count(), 3u);
  // The new handle is read from the document instead of being written into the test, which needs
  // to know just that it is no longer 2A. The circle is still found under 3B, so handles that can
  // stay do stay.
  const std::string line = d.inorder()[0]->handle;
  EXPECT_NE(line, "2A");
  const entity* circle = d.byhandle("3B");
  ASSERT_NE(circle, nullptr);
  // The application's name from group 1001 is the key of the map and not an item, so the single
  // item is the 1005 with the handle.
  ASSERT_EQ(circle->xdata.at("LINKS").size(), 1u);
  EXPECT_EQ(circle->xdata.at("LINKS")[0].text, line);
  // A kind kept as read names it so too, in its save.
  const std::string saved = dxftext(d);
  // The search takes in the type, the group code and the handle, so it lands on the spline's own
  // record and not on some other mention of the word.
  const std::size_t spline = saved.find("SPLINE\n  5\n3C\n");
  ASSERT_NE(spline, std::string::npos);
  // The search starts at the spline, so the same pair in the circle before it does not count. The
  // line break after the handle stops a longer handle with the same beginning from matching.
  EXPECT_NE(saved.find("1005\n" + line + "\n", spline), std::string::npos);
}

}  // namespace

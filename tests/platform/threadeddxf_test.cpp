// A large drawing read on several threads is the document one plain pass makes of it: the same
// entities in the same order with the same handles (renumbered and clashing ones too), the same
// paper space, blocks, applications and read notes; and a broken one is refused with the plain
// pass's words for its first fault, wherever in the file that fault lies.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "support/tempdrive.h"
#include "support/command.h"

namespace {

using namespace platform::cad;

// Callouts of every kind whose records follow them (a polyline's vertices, an insert's
// attributes), blocks, paper space, extended data of several applications (one first used late
// in the file), kinds kept as read, texts beyond ASCII; then, in the text, handles below 0x30,
// handles used twice and a layer name the DXF forbids, spread over the file.
const char* const makescript = R"(import sys, ezdxf
out = sys.argv[1]
doc = ezdxf.new('R2000')
for app in ('TRILKCAD', 'SECONDAPP', 'LATEAPP'): doc.appids.new(app)
mark = doc.blocks.new('MARK')
mark.add_circle((0, 0), 0.5)
mark.add_attdef('TAG', (0, 0.6), dxfattribs={'height': 0.2})
plain = doc.blocks.new('PLAIN')
plain.add_line((0, 0), (1, 0))
plain.add_blockref('MARK', (2, 2))
msp, psp = doc.modelspace(), doc.layout()
n = 1400
for i in range(n):
    x = i * 3.0
    msp.add_polyline2d([(x, 0), (x + 1, 1 + i % 7), (x + 2, 0), (x + 3, 2)][: 2 + i % 3])
    ref = msp.add_blockref('MARK', (x, 10))
    for k in range(i % 3): ref.add_attrib('TAG', 'M%d-%d' % (i, k), (x, 10.6 + k))
    msp.add_blockref('PLAIN', (x, 12))
    l = msp.add_line((x, 30), (x + 1, 31))
    l.set_xdata('TRILKCAD', [(1000, 'L%d' % i), (1070, i % 100), (1040, i * 0.5)])
    if i % 4 == 0: l.set_xdata('SECONDAPP', [(1000, 'second')])
    if i > n * 3 // 4 and i % 5 == 0: l.set_xdata('LATEAPP', [(1000, 'late')])
    t = msp.add_text('Stab %d Ø12 ä €' % i, dxfattribs={'height': 2.5})
    t.set_placement((x, 40))
    msp.add_lwpolyline([(x, 50, 0, 0, 0.4), (x + 2, 50), (x + 2, 52)], format='xyseb')
    msp.add_polyline3d([(x, 60, 0), (x, 61, i % 5), (x + 1, 62, 1)])
    if i % 10 == 0: msp.add_spline([(x, 70), (x + 1, 72), (x + 2, 71), (x + 3, 73)])
    if i % 25 == 0: msp.add_mtext('Notiz %d' % i, dxfattribs={'char_height': 1})
    if i % 7 == 0:
        psp.add_circle((x, 0), 1)
        psp.add_blockref('MARK', (x, 5)).add_attrib('TAG', 'P%d' % i, (x, 5.6))
doc.saveas(out)
# Handles below 0x30 and handles used twice, and a forbidden layer name, in the text.
lines = open(out, encoding='cp1252').read().split('\n')
seen, entity, count = [], False, 0
for j in range(0, len(lines) - 1, 2):
    code, value = lines[j].strip(), lines[j + 1]
    if code == '2' and lines[j - 1] == 'SECTION': entity = value == 'ENTITIES'
    if not entity: continue
    if code == '0': count += 1
    if code == '5' and lines[j - 2].strip() == '0' and lines[j - 1] in ('LINE', 'TEXT', 'LWPOLYLINE'):
        if count % 97 == 0: lines[j + 1] = '2A'
        elif count % 89 == 0 and seen: lines[j + 1] = seen[len(seen) // 2]
        else: seen.append(value)
    if code == '8' and count % 53 == 0 and count > 1000: lines[j + 1] = 'BAD<NAME'
open(out, 'w', encoding='cp1252').write('\n'.join(lines))
)";

std::string run(const std::string& command) { return testsupport::commandoutput(command + " 2>&1"); }

// Everything a document holds that a read makes, the entities with their handles by the text
// a save makes of them.
void expectsame(const document& one, const document& many) {
  EXPECT_EQ(one.order(), many.order());
  EXPECT_EQ(one.nexthandle(), many.nexthandle());
  EXPECT_EQ(one.paperspace.size(), many.paperspace.size());
  EXPECT_EQ(one.blocks.size(), many.blocks.size());
  EXPECT_EQ(one.registeredapps, many.registeredapps);
  EXPECT_EQ(one.readnotes, many.readnotes);
  ASSERT_EQ(one.layers.size(), many.layers.size());
  for (std::size_t i = 0; i < one.layers.size(); ++i) EXPECT_EQ(one.layers[i].name, many.layers[i].name);
  const std::string a = dxftext(one), b = dxftext(many);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
}

// The text with `what` put in place of the first `from` at or after a share of its length.
std::string changed(const std::string& text, double share, const std::string& from, const std::string& what) {
  const std::size_t at = text.find(from, static_cast<std::size_t>(static_cast<double>(text.size()) * share));
  if (at == std::string::npos) return {};
  return text.substr(0, at) + what + text.substr(at + from.size());
}

TEST(threadeddxf, alargedrawingreadinpartsisthedocumentofoneplainpass) {
  testsupport::tempdrive drive;
  const std::string script = drive.root() + "/make.py", file = drive.root() + "/large.dxf";
  std::ofstream(script) << makescript;
  ASSERT_EQ(run("/usr/bin/python3 " + script + " " + file), "");
  std::stringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string text = bytes.str();
  // Far more than the least a read in parts takes, so it is cut into many parts.
  ASSERT_GT(text.size(), std::size_t{2} << 20);

  document one, many;
  const platform::fileresult r1 = opendxftext(text, "C:\\DWG\\LARGE.DXF", one, 1);
  ASSERT_TRUE(r1.ok) << r1.error;
  ASSERT_GT(one.count(), 9000u);
  ASSERT_FALSE(one.paperspace.empty());
  EXPECT_EQ(one.bykey("2A"), nullptr);  // a handle below 0x30 is given anew
  ASSERT_FALSE(one.readnotes.empty());
  EXPECT_NE(one.readnotes.front().find("BAD<NAME"), std::string::npos);
  ASSERT_EQ(one.registeredapps.back(), "LATEAPP");
  for (const unsigned threads : {8u, 3u, 2u}) {
    SCOPED_TRACE(threads);
    const platform::fileresult r = opendxftext(text, "C:\\DWG\\LARGE.DXF", many, threads);
    ASSERT_TRUE(r.ok) << r.error;
    expectsame(one, many);
  }

  // Records that change where the reader is, in the middle of the entities: the plain pass
  // goes on from them, and the document is still the one of a plain pass.
  struct variant {
    const char* what;
    std::string text;
  };
  const std::vector<variant> readable = {
      {"a layer record", changed(text, 0.5, "  0\nLINE\n", "  0\nLAYER\n  2\nMIDDLE\n 62\n5\n  0\nLINE\n")},
      {"a layer record while a polyline waits",
       changed(text, 0.4, "  0\nVERTEX\n", "  0\nLAYER\n  2\nWAITING\n 62\n4\n  0\nVERTEX\n")},
      {"a block in the section", changed(text, 0.6, "  0\nLINE\n", "  0\nBLOCK\n  2\nINSIDE\n 10\n0\n 20\n0\n 30\n0\n"
                                                                  "  0\nCIRCLE\n 10\n1\n 20\n1\n 40\n2\n  0\nENDBLK\n  0\nLINE\n")},
      {"a second entities section", changed(text, 0.7, "  0\nLINE\n", "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n")},
      {"CR LF line ends from the middle on", [&] {
         std::string t = text.substr(0, text.size() / 2);
         for (std::size_t i = text.size() / 2; i < text.size(); ++i) {
           if (text[i] == '\n') t += '\r';
           t += text[i];
         }
         return t;
       }()},
  };
  for (const variant& v : readable) {
    SCOPED_TRACE(v.what);
    ASSERT_FALSE(v.text.empty());
    document a, b;
    const platform::fileresult ra = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", a, 1);
    ASSERT_TRUE(ra.ok) << ra.error;
    const platform::fileresult rb = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", b, 8);
    ASSERT_TRUE(rb.ok) << rb.error;
    expectsame(a, b);
  }

  // Faults past the first part: the first in the file is told, in the plain pass's words.
  const std::string badnumber = changed(text, 0.55, "AcDbLine\n 10\n", "AcDbLine\n 10\n1e999\n 99\n");
  const std::vector<variant> broken = {
      {"a number beyond a double", badnumber},
      {"a number, then a code that is none", changed(badnumber, 0.8, "\n 20\n", "\n 2x\n")},
      {"a code that is none, then a number", changed(changed(text, 0.8, "AcDbLine\n 10\n", "AcDbLine\n 10\nnan\n 99\n"), 0.45, "\n 20\n", "\n 2x\n")},
      {"a count larger than the file", changed(text, 0.65, " 90\n3\n", " 90\n99999999\n")},
      {"a line too long", changed(text, 0.75, "  1\n", "  1\n" + std::string(1100, 'x') + "\n 99\n")},
      {"the end of file missing", text.substr(0, text.size() * 3 / 4)},
      {"a number early in the section", changed(text, 0.3, "AcDbLine\n 10\n", "AcDbLine\n 10\n-inf\n 99\n")},
  };
  for (const variant& v : broken) {
    SCOPED_TRACE(v.what);
    ASSERT_FALSE(v.text.empty());
    document a, b;
    const platform::fileresult ra = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", a, 1);
    ASSERT_FALSE(ra.ok);
    for (const unsigned threads : {8u, 5u}) {
      const platform::fileresult rb = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", b, threads);
      EXPECT_FALSE(rb.ok);
      EXPECT_EQ(rb.error, ra.error);
    }
    EXPECT_EQ(b.count(), 0u);  // the document is left as it was
  }
}

}  // namespace

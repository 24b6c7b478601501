// A large drawing from another CAD writer with every kind whose records follow it, blocks,
// paper space, extended data of several applications, handles the program must give anew and a
// forbidden layer name: opened, saved and read back by the independent reader whole; records
// that change where the reader is, in the middle of the entities, read as they stand; and a
// broken one refused naming its first fault, the document left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/paths.h"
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
n = 400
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
    if code == '8' and count % 53 == 0 and count > 300: lines[j + 1] = 'BAD<NAME'
open(out, 'w', encoding='cp1252').write('\n'.join(lines))
)";


// The text with `what` put in place of the first `from` at or after a share of its length.
std::string changed(const std::string& text, double share, const std::string& from, const std::string& what) {
  const std::size_t at = text.find(from, static_cast<std::size_t>(static_cast<double>(text.size()) * share));
  if (at == std::string::npos) return {};
  return text.substr(0, at) + what + text.substr(at + from.size());
}

// The saved text read again makes the same text: nothing read is lost on the way.
void expectsteady(const document& d) {
  const std::string a = dxftext(d);
  document back;
  const platform::fileresult r = opendxftext(a, "C:\\DWG\\BACK.DXF", back);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(back.count(), d.count());
  const std::string b = dxftext(back);
  EXPECT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
}

TEST(largedxf, alargedrawingfromelsewheresurvivesanopenandasave) {
  testsupport::tempdrive drive;
  std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
  const std::string script = drive.root() + "/make.py", file = platform::hostpath("C:\\DWG\\LARGE.DXF");
  std::ofstream(script) << makescript;
  ASSERT_EQ(testsupport::pythonoutput(script + " " + file), "");
  std::stringstream bytes;
  bytes << std::ifstream(file, std::ios::binary).rdbuf();
  const std::string text = bytes.str();

  document d;
  const platform::fileresult r = opendxf("C:\\DWG\\LARGE.DXF", d);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_GT(d.count(), 2500u);
  ASSERT_FALSE(d.paperspace.empty());
  EXPECT_EQ(d.bykey("2A"), nullptr);  // a handle below 0x30 is given anew
  ASSERT_FALSE(d.readnotes.empty());
  EXPECT_NE(d.readnotes.front().find("BAD<NAME"), std::string::npos);
  ASSERT_EQ(d.registeredapps.back(), "LATEAPP");
  expectsteady(d);
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\SAVED.DXF").ok);
  const std::string count = drive.root() + "/count.py";
  std::ofstream(count) << "import sys, ezdxf\nfrom collections import Counter\n"
                          "doc = ezdxf.readfile(sys.argv[1]); c = Counter(e.dxftype() for e in doc.modelspace())\n"
                          "print(c['POLYLINE'], c['INSERT'], c['LINE'], len(doc.audit().errors))\n";
  const std::string audit = testsupport::pythonoutput(count + " " + platform::hostpath("C:\\DWG\\SAVED.DXF"));
  EXPECT_EQ(audit, "800 800 400 0\n");  // polylines 2-D and 3-D, both inserts, and no fault

  // Records that change where the reader is, in the middle of the entities.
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
    document a;
    const platform::fileresult ra = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", a);
    ASSERT_TRUE(ra.ok) << ra.error;
    EXPECT_GE(a.count() + 1, d.count());  // a line may go into the block
    expectsteady(a);
  }
  document b;
  ASSERT_TRUE(opendxftext(readable[0].text, "C:\\DWG\\LARGE.DXF", b).ok);
  EXPECT_NE(b.findlayer("MIDDLE"), nullptr);
  ASSERT_TRUE(opendxftext(readable[2].text, "C:\\DWG\\LARGE.DXF", b).ok);
  ASSERT_NE(b.block("INSIDE"), nullptr);
  EXPECT_EQ(b.block("INSIDE")->entities.size(), 1u);

  // Faults far into the file: refused with the first one's words, the document left as it was.
  const std::string badnumber = changed(text, 0.55, "AcDbLine\n 10\n", "AcDbLine\n 10\n1e999\n 99\n");
  struct fault {
    const char* what;
    std::string text;
    const char* words;
  };
  const std::vector<fault> broken = {
      {"a number beyond a double", badnumber, "holds a number no drawing can hold (\"1e999\") in line "},
      {"a number, then a code that is none", changed(badnumber, 0.8, "\n 20\n", "\n 2x\n"), "(\"1e999\")"},
      {"a code that is none, then a number",
       changed(changed(text, 0.8, "AcDbLine\n 10\n", "AcDbLine\n 10\nnan\n 99\n"), 0.45, "\n 20\n", "\n 2x\n"),
       "is not a DXF drawing"},
      {"a count larger than the file", changed(text, 0.65, " 90\n3\n", " 90\n99999999\n"),
       "claims more items in a LWPOLYLINE than the file holds"},
      {"the end of file missing", text.substr(0, text.size() * 3 / 4), "is not a DXF drawing"},
      {"a number early in the section", changed(text, 0.3, "AcDbLine\n 10\n", "AcDbLine\n 10\n-inf\n 99\n"), "(\"-inf\")"},
  };
  for (const fault& v : broken) {
    SCOPED_TRACE(v.what);
    ASSERT_FALSE(v.text.empty());
    document kept = d;
    const platform::fileresult rb = opendxftext(v.text, "C:\\DWG\\LARGE.DXF", kept);
    ASSERT_FALSE(rb.ok);
    EXPECT_NE(rb.error.find("The drawing C:\\DWG\\LARGE.DXF "), std::string::npos) << rb.error;
    EXPECT_NE(rb.error.find(v.words), std::string::npos) << rb.error;
    EXPECT_EQ(kept.count(), d.count());
  }
}

}  // namespace

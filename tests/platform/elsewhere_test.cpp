// Drawings from elsewhere, as another CAD writer (ezdxf) makes them in every DXF version, each
// on one theme: opened and saved by the program, the save opens again in the program, a save of
// that is the same text byte for byte, and ezdxf reads back, group by group, what it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad.h"
#include "platform/files.h"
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
print('errors', len(doc.audit().errors))
)";

class elsewhere : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::string make, dump;
  void SetUp() override {
    std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/..");
    make = drive.root() + "/make.py";
    dump = drive.root() + "/dump.py";
    std::ofstream(make) << makescript;
    std::ofstream(dump) << dumpscript;
  }
  std::string python(const std::string& args) { return testsupport::pythonoutput(args); }
  // Each version's drawing on the theme made, opened, saved and opened again: the two saves
  // the same text, and ezdxf's reading of the save the same as of the drawing made.
  void everyversion(const std::string& theme) {
    for (const char* version : {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"}) {
      SCOPED_TRACE(std::string(version) + " " + theme);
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
      EXPECT_TRUE(dxftext(back) == first);
      const std::string before = python(dump + " " + theme + " " + platform::hostpath(from));
      ASSERT_NE(before.find("errors 0"), std::string::npos) << before;
      EXPECT_EQ(python(dump + " " + theme + " " + platform::hostpath(to)), before);
    }
  }
};

TEST_F(elsewhere, longnotes) { everyversion("notes"); }

// A note of the program's own far longer than a line of DXF holds: written in parts of 250
// characters as the DXF rules have it (a character written as an escape is one), and read back
// whole.
TEST(longnotes, arewritteninpartsandreadwhole) {
  for (const std::size_t letters : {249u, 250u, 251u, 1100u, 1434u, 1500u}) {
    SCOPED_TRACE(letters);
    document d;
    entity e;
    e.kind = entitykind::mtext;
    e.points = {{0, 0, 0}};
    e.height = 1;
    for (std::size_t i = 0; i < letters; ++i) e.text += i % 7 == 6 ? "\\U+4E2D" : "\xE4";
    const std::string text = e.text;
    const std::string handle = d.add(e).handle;
    const std::string saved = dxftext(d);
    std::istringstream lines(saved);
    std::string code, value, parts;
    std::size_t groups = 0;
    bool note = false;
    while (std::getline(lines, code) && std::getline(lines, value)) {
      if (code == "  0") note = value == "MTEXT";
      if (!note || (code != "  3" && code != "  1")) continue;
      if (code == "  3") {
        std::size_t characters = 0;
        for (std::size_t i = 0; i < value.size(); i += value[i] == '\\' ? 7 : 1) ++characters;
        EXPECT_EQ(characters, 250u);
      }
      parts += value;
      ++groups;
    }
    EXPECT_EQ(parts, text);
    EXPECT_EQ(groups, (letters + 249) / 250);
    document back;
    const platform::fileresult r = opendxftext(saved, "C:\\DWG\\LONG.DXF", back);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_NE(back.byhandle(handle), nullptr);
    EXPECT_EQ(back.byhandle(handle)->text, text);
  }
}

}  // namespace

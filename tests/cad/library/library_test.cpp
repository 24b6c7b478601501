// The drawing library: a release's drawing, lines and callout tables exported under a name and
// imported into another release at a picked point, renumbered so lines, callouts, links and
// entities still belong together.
#include "../cadtextfixture.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "cad/library/library.h"
#include "core/files.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/menus/winseek.h"
#include "store/barlistfiles.h"
#include "support/command.h"

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using namespace cadtest;
using platform::resno;
using platform::resok;
using platform::resyes;

store::barline barline(std::int16_t callno, std::int16_t group, const std::string& handle = "") {
  store::barline l;
  l.qty = 4;
  l.szgr = "5";
  l.code = "STR";
  l.callno = callno;
  l.functiongroup = group;
  if (!handle.empty()) l.cadentityhandle = core::padright(handle, 8);
  return l;
}

class library : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    cad::cg.caddrawingpath = "C:\\DWG\\";
    detailing::resetgridstate();
    detailing::dg.linearray = std::vector<store::barline>(2);
    detailing::showwinseekform = nullptr;
  }
  void TearDown() override {
    detailing::showwinseekform = nullptr;
    detailing::resetgridstate();
    cadprims::TearDown();
  }
  entity* addline(double x) {
    entity e;
    e.kind = entitykind::line;
    e.points = {{x, 0, 0}, {x + 10, 0, 0}};
    return &doc->add(e);
  }
  bool anymark() {
    for (entity* e : all())
      for (const auto& t : links(e))
        if (t.find("HANDLE =") != std::string::npos) return true;
    return false;
  }
  // The source release: an outline for callout 1, a text of callout 2, three lines (call
  // numbers 1, 2 and 0; function groups 0, 1 and 2), exported as "my.lib".
  // A new empty drawing made the active one.
  void fresh(const std::string& prefix) {
    const std::string name = prefix + std::to_string(++drawings) + ".dxf";
    doc = platform::cad::app().add(name).get();
    platform::cad::app().active = platform::cad::app().byname(name);
  }
  int drawings = 0;
  void exportsource() {
    if (drawings > 0) fresh("J1-");
    detailing::dg.curbarlistpath = store::barlistfullpath("1234-1");
    ASSERT_TRUE(core::makedirectorypath(cad::dwglibraryfolder()).ok);
    entity* outline = addline(0);
    cad::cadlinkentity(outline, "1", 0);
    entity* text = addline(20);
    cad::cadlinkentity(text, "2", -1);
    addline(40);  // unlinked: travels in the drawing, not in the map
    outlinehandle = outline->handle;
    texthandle = text->handle;
    auto& lines = detailing::dg.linearray;
    lines = {store::barline{}, barline(1, 0, outline->handle), barline(2, 1), barline(0, 2)};
    ASSERT_TRUE(store::writebarlistfile(detailing::dg.curbarlistpath, lines).ok);
    cad::ca.callouts.resize(3);
    cad::ca.callouts[1].handle1 = core::padright(outline->handle, 8);
    cad::ca.callouts[1].placex = 5;
    cad::ca.callouts[1].placey = 7;
    cad::ca.callouts[2].handle2 = core::padright(text->handle, 8);
    dialogs->expectinput("Please enter the TITLE of this Library Drawing below", "my.lib")
        .expectmsgbox("Library drawing successfully Exported", resok);
    EXPECT_TRUE(cad::cmdLibraryExportSUB());
  }
  // The receiving release: an empty drawing, one line (call number 10, function group 4) and
  // twelve callout records; the chooser picks MYLIB.DXF and the point (100, 50).
  void receive() {
    fresh("J2-");
    detailing::dg.curbarlistpath = store::barlistfullpath("1234-2");
    detailing::dg.linearray = {store::barline{}, barline(10, 4), store::barline{}};
    cad::ca = cad::calloutarrays{};
    cad::ca.callouts.resize(13);
    cad::ca.calloutlinks.resize(2);
    detailing::showwinseekform = [this](detailing::winseekmodel& m) {
      m.filepath = folder;
      m.selectedfile = "MYLIB.DXF";
    };
    picks->points = {point{100, 50, 0}};
  }
  std::string outlinehandle, texthandle;
  const std::string folder = "C:\\DWG\\DWGLIBRARY";
};

TEST_F(library, exportwritesfourfilesandleavesnomark) {
  exportsource();
  for (const char* ext : {".DXF", ".DET", ".DEE", ".DEC"}) EXPECT_TRUE(platform::fileexists(folder + "\\MYLIB" + ext)) << ext;
  EXPECT_EQ(drive.read(folder + "\\MYLIB.DET"), drive.read(detailing::dg.curbarlistpath));
  EXPECT_FALSE(anymark());
}

TEST_F(library, importrenumbersandtranslateshandles) {
  exportsource();
  ASSERT_FALSE(HasFailure());
  // The receiving release: its highest call number 10, twelve callout records, function group 4.
  doc = platform::cad::app().add("J2-1.dxf").get();
  platform::cad::app().active = platform::cad::app().byname("J2-1.dxf");
  doc->sethandleseed(0x900);
  detailing::dg.curbarlistpath = store::barlistfullpath("1234-2");
  auto& lines = detailing::dg.linearray;
  lines = {store::barline{}, barline(10, 4), store::barline{}};
  cad::ca = cad::calloutarrays{};
  cad::ca.callouts.resize(13);
  cad::ca.calloutlinks.resize(2);
  detailing::showwinseekform = [this](detailing::winseekmodel& m) {
    m.filepath = folder;
    m.selectedfile = "MYLIB.DXF";
  };
  picks->points = {point{100, 50, 0}};
  dialogs->expectmsgbox("Browse for Library Drawing to Import?", resyes)
      .expectmsgbox("Import Library Drawing File MYLIB ?", resyes)
      .expectmsgbox("Library drawing successfully imported 3 Lines", resok)
      .allowunscripted();
  ASSERT_TRUE(cad::cmdLibraryImportSUB());

  ASSERT_EQ(doc->count(), 3u);
  EXPECT_FALSE(anymark());
  const entity* outline = all()[0];
  near(outline->points[0], 100, 50);
  ASSERT_GE(detailing::dg.n(), 4);
  EXPECT_EQ(lines[1].callno, 10);
  EXPECT_EQ(lines[2].callno, 13);
  EXPECT_EQ(lines[3].callno, 14);
  EXPECT_EQ(lines[4].callno, 15);
  EXPECT_EQ(lines[2].functiongroup, 0);
  EXPECT_EQ(lines[3].functiongroup, 5);
  EXPECT_EQ(lines[4].functiongroup, 6);
  EXPECT_EQ(core::trimvariant(lines[2].cadentityhandle), outline->handle);
  EXPECT_TRUE(store::islineblank(lines[static_cast<std::size_t>(detailing::dg.n())]));

  ASSERT_EQ(cad::ca.callouts.size(), 15u);  // 12 records and the library's two
  EXPECT_EQ(core::trimvariant(cad::ca.callouts[13].handle1), outline->handle);
  EXPECT_EQ(cad::ca.callouts[13].placex, 105);
  EXPECT_EQ(cad::ca.callouts[13].placey, 57);
  EXPECT_EQ(core::trimvariant(cad::ca.callouts[14].handle2), all()[1]->handle);
  std::vector<std::int32_t> calls;
  for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
    if (cad::ca.calloutlinks[k].callno) calls.push_back(cad::ca.calloutlinks[k].callno);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{13, 14}));
  // The copy's entities carry the copy's call numbers, as the list and the link table do.
  for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k) {
    const cad::calloutlinkrecord& link = cad::ca.calloutlinks[k];
    if (!link.callno) continue;
    const entity* e = doc->byhandle(core::trimvariant(link.handle));
    ASSERT_NE(e, nullptr) << link.handle;
    std::string mark;
    EXPECT_EQ(cad::Coval(e, mark), link.callno) << e->handle;
  }
}

TEST_F(library, refusedimports) {
  exportsource();
  ASSERT_FALSE(HasFailure());
  // A file from a sub-folder is refused by the folder rule.
  drive.write(folder + "\\SUB\\X.DXF", "");
  detailing::showwinseekform = [this](detailing::winseekmodel& m) {
    m.filepath = folder + "\\SUB";
    m.selectedfile = "X.DXF";
  };
  dialogs->expectmsgbox("Browse for Library Drawing to Import?", resyes)
      .expectmsgbox("The file you choose must be from this folder", resno)
      .expectmsgbox("Library drawing NOT IMPORTED", resok);
  EXPECT_FALSE(cad::cmdLibraryImportSUB());

  // What a refused import must leave as it was: the drawing, the list and the callouts.
  receive();
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* message;
  } cases[] = {
      {"no bar list", [&] { ASSERT_TRUE(platform::deletefile(folder + "\\MYLIB.DET").ok); }, "MYLIB.DET"},
      {"random bytes as its bar list, written before entries had a marker",
       [&] {
         std::mt19937 random(71);
         std::string bytes(20000, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         drive.write(folder + "\\MYLIB.DET", bytes);
         ASSERT_TRUE(platform::deletefile(folder + "\\MYLIB.LIB").ok);
       },
       "MYLIB.DET cannot be used"},
      {"call numbers past 32767", [&] { detailing::dg.linearray[1].callno = 32766; }, "would pass 32767"},
      {"function groups past 32767", [&] { detailing::dg.linearray[1].functiongroup = 32767; }, "would pass 32767"},
  };
  for (const auto& k : cases) {
    exportsource();
    receive();
    k.spoil();
    const auto lines = detailing::dg.linearray;
    const auto entities = doc->count();
    const auto callouts = cad::ca.callouts.size(), links = cad::ca.calloutlinks.size();
    dialogs->expectmsgbox("Browse for Library Drawing to Import?", resyes)
        .expectmsgbox("Import Library Drawing File MYLIB ?", resyes)
        .expectmsgbox(k.message, resok)
        .expectmsgbox("Library drawing NOT IMPORTED", resok);
    EXPECT_FALSE(cad::cmdLibraryImportSUB()) << k.what;
    EXPECT_TRUE(dialogs->done()) << k.what << dialogs->transcripttext();
    EXPECT_EQ(doc->count(), entities) << k.what;
    ASSERT_EQ(detailing::dg.linearray.size(), lines.size()) << k.what;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(detailing::dg.linearray[i].callno, lines[i].callno) << k.what;
      EXPECT_EQ(detailing::dg.linearray[i].functiongroup, lines[i].functiongroup) << k.what;
    }
    EXPECT_EQ(cad::ca.callouts.size(), callouts) << k.what;
    EXPECT_EQ(cad::ca.calloutlinks.size(), links) << k.what;
  }
}

// An export over an existing entry that stops at any moment leaves the old entry or the new
// one, never a mixture: the import reads the files its marker names, under their own names or
// still under the temporary ones, and refuses a set that matches no marker.
TEST_F(library, anexportthatstopsleavestheoldentryorthenewone) {
  exportsource();  // the old entry: three lines
  ASSERT_FALSE(HasFailure());
  std::map<std::string, std::string> old, made;
  const std::vector<std::string> files = {".DXF", ".DET", ".DEE", ".DEC", ".LIB"};
  for (const auto& ext : files) old[ext] = drive.read(folder + "\\MYLIB" + ext);
  // The new entry: one more entity and one line.
  addline(60);
  detailing::dg.linearray = {store::barline{}, barline(1, 0)};
  ASSERT_TRUE(store::writebarlistfile(detailing::dg.curbarlistpath, detailing::dg.linearray).ok);
  dialogs->expectinput("TITLE", "MYLIB").expectmsgbox("successfully Exported", resok);
  ASSERT_TRUE(cad::cmdLibraryExportSUB());
  for (const auto& ext : files) {
    made[ext] = drive.read(folder + "\\MYLIB" + ext);
    EXPECT_FALSE(platform::fileexists(folder + "\\MYLIB" + ext + ".NEW")) << ext;
  }
  ASSERT_NE(old[".DXF"], made[".DXF"]);

  // Each state an export passes through: the files in place, those still under a temporary
  // name, and what the import then takes (0: refused).
  const struct {
    const char* moment;
    std::vector<std::pair<std::string, const std::map<std::string, std::string>*>> inplace, temporary;
    std::size_t lines;
  } states[] = {
      {"new files written, marker not yet",
       {{".DXF", &old}, {".DET", &old}, {".DEE", &old}, {".DEC", &old}, {".LIB", &old}},
       {{".DXF", &made}, {".DET", &made}, {".DEE", &made}},
       3},
      {"marker written, two files renamed",
       {{".DXF", &made}, {".DET", &made}, {".DEE", &old}, {".DEC", &old}, {".LIB", &made}},
       {{".DEE", &made}, {".DEC", &made}},
       1},
      {"marker written, nothing renamed",
       {{".DXF", &old}, {".DET", &old}, {".DEE", &old}, {".DEC", &old}, {".LIB", &made}},
       {{".DXF", &made}, {".DET", &made}, {".DEE", &made}, {".DEC", &made}},
       1},
      {"a new drawing beside the old files, no temporary files",
       {{".DXF", &made}, {".DET", &old}, {".DEE", &old}, {".DEC", &old}, {".LIB", &old}},
       {},
       0},
  };
  for (const auto& st : states) {
    for (const auto& ext : files) {
      (void)platform::deletefile(folder + "\\MYLIB" + ext);
      (void)platform::deletefile(folder + "\\MYLIB" + ext + ".NEW");
    }
    for (const auto& [ext, from] : st.inplace) drive.write(folder + "\\MYLIB" + ext, from->at(ext));
    for (const auto& [ext, from] : st.temporary) drive.write(folder + "\\MYLIB" + ext + ".NEW", from->at(ext));
    receive();
    const auto entities = doc->count();
    dialogs->expectmsgbox("Browse for Library Drawing to Import?", resyes)
        .expectmsgbox("Import Library Drawing File MYLIB ?", resyes);
    if (st.lines)
      dialogs->expectmsgbox("successfully imported " + std::to_string(st.lines) + " Lines", resok);
    else
      dialogs->expectmsgbox("is incomplete", resok).expectmsgbox("Library drawing NOT IMPORTED", resok);
    EXPECT_EQ(cad::cmdLibraryImportSUB(), st.lines > 0) << st.moment;
    EXPECT_TRUE(dialogs->done()) << st.moment << dialogs->transcripttext();
    EXPECT_EQ(doc->count(), entities + (st.lines == 3 ? 3 : st.lines == 1 ? 4 : 0)) << st.moment;
  }
}

TEST_F(library, choicesandnames) {
  // -1 and 4 ask again; a letter, Cancel and 3 do nothing; 2.5 rounds to 2 (import).
  dialogs->expectinput("Library drawing: Import or Export", "-1")
      .expectinput("Library drawing: Import or Export", "4")
      .expectinput("Library drawing: Import or Export", "x");
  cad::cmdLibrary_Click();
  dialogs->expectinput("Library drawing: Import or Export", "2.5")
      .expectmsgbox("Browse for Library Drawing to Import?", resno)
      .expectmsgbox("Library drawing NOT IMPORTED", resok);
  cad::cmdLibrary_Click();
  EXPECT_TRUE(platform::folderexists(folder));
  // An empty drawing exports nothing.
  dialogs->expectinput("TITLE", "EMPTY")
      .expectmsgbox("No Drawing Objects found!", resok)
      .expectmsgbox("Library drawing NOT EXPORTED", resok);
  EXPECT_FALSE(cad::cmdLibraryExportSUB());
  EXPECT_FALSE(platform::fileexists(folder + "\\EMPTY.DXF"));

  const std::vector<std::pair<std::string, std::string>> marks = {
      {"HANDLE = 2A - LIB = MYLIB", "2A"}, {"HANDLE = 2A - LIB = other", ""}, {"HANDLE = 1F0 - LIB =  mylib ", "1F0"}};
  for (const auto& [mark, old] : marks) EXPECT_EQ(cad::libraryoldhandle(mark, "MYLIB"), old) << mark;
  EXPECT_EQ(cad::handletext(cad::handlenumber("00a1")), "A1");
  EXPECT_EQ(cad::handlenumber("ZZ"), 0);
}

}  // namespace

// A library drawing made elsewhere (by ezdxf) comes in whole at the picked point: every kind it
// holds lies where ezdxf moves it, its block references keep their blocks and attributes (and
// survive the next save), a leader its note, an entity its linetype; twice imported, each
// dimension keeps a picture of its own.
TEST_F(library, adrawingfromelsewherecomeswholeatthepickedpoint) {
  const auto python = [&](const std::string& script, const std::string& winpath) {
    const std::string file = drive.root() + "/script.py";
    std::ofstream(file) << "import sys, ezdxf\nfrom ezdxf import bbox\n"
                        << "def v(p): return '(' + ', '.join('%.6f' % (round(c, 6) + 0.0) for c in p) + ')'\n"
                        << script;
    return testsupport::pythonoutput(file + " " + platform::hostpath(winpath));
  };
  ASSERT_TRUE(core::makedirectorypath("C:\\DWG").ok);
  ASSERT_EQ(python(R"(doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()
b = doc.blocks.new('TAG')
b.add_circle((0, 0), 1)
b.add_attdef('MARK', (1, 0))
tag = msp.add_blockref('TAG', (5, 5))
tag.add_attrib('MARK', 'B7', (6, 5), dxfattribs={'height': 0.5})
l = msp.add_leader([(0, 0), (5, 5)])
l.dxf.annotation_type = 2
l.dxf.annotation_handle = tag.dxf.handle
msp.add_point((1, 2))
msp.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)])
msp.add_3dface([(0, 0, 0), (3, 0, 1), (3, 3, 2)])
msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
h = msp.add_hatch()
h.paths.add_polyline_path([(0, 0), (4, 0), (4, 3)], is_closed=True)
msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
msp.add_line((0, 0), (10, 10), dxfattribs={'linetype': 'DASHED'})
msp.add_circle((0, 0), 2, dxfattribs={'extrusion': (0, 0.6, 0.8)})
doc.saveas(sys.argv[1])
)",
                   "C:\\DWG\\SHOP.DXF"),
            "");
  // Each entity's box in the drawing, its linetype, a reference's attributes, a leader's note.
  const std::string where = R"(for e in doc.modelspace():
    b = bbox.extents([e])
    out = e.dxftype() + ' ' + v(b.extmin) + ' ' + v(b.extmax) + ' ' + e.dxf.linetype
    if e.dxftype() == 'INSERT': out += ' ' + e.dxf.name + ' ' + str([(a.dxf.tag, v(a.dxf.insert)) for a in e.attribs])
    if e.dxftype() == 'LEADER':
        n = doc.entitydb.get(e.dxf.get('annotation_handle', '0'))
        out += ' ' + (n.dxftype() if n else '-')
    print(out)
)";
  platform::cad::app().active = platform::cad::app().byname("J1-1.dxf");
  std::vector<std::string> added;
  ASSERT_TRUE(cad::cadimportdxf("C:\\DWG\\SHOP.DXF", 100, 50, added));
  EXPECT_EQ(added.size(), 10u);
  for (const std::string& note : doc->readnotes) EXPECT_EQ(note.find("Not moved"), std::string::npos) << note;
  ASSERT_TRUE(platform::cad::savedxf(*doc, "C:\\DWG\\OUT.DXF").ok);
  EXPECT_EQ(python("doc = ezdxf.readfile(sys.argv[1])\n" + where + "print('errors', len(doc.audit().errors))\n", "C:\\DWG\\OUT.DXF"),
            python("doc = ezdxf.readfile(sys.argv[1])\nfor e in doc.modelspace(): e.translate(100, 50, 0)\n" + where +
                       "print('errors', 0)\n",
                   "C:\\DWG\\SHOP.DXF"));
  // The saved drawing opened again keeps every reference.
  platform::cad::document back;
  ASSERT_TRUE(platform::cad::opendxf("C:\\DWG\\OUT.DXF", back).ok);
  EXPECT_EQ(back.count(), doc->count());
  // A second import: the two dimensions are drawn by blocks of their own.
  ASSERT_TRUE(cad::cadimportdxf("C:\\DWG\\SHOP.DXF", -100, 0, added));
  std::set<std::string> pictures;
  for (entity* e : all())
    if (e->kind == entitykind::kept && e->kept->type == "DIMENSION") pictures.insert(e->blockname);
  EXPECT_EQ(pictures.size(), 2u);
}

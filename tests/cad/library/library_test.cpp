// The drawing library: a release's drawing, lines and callout tables exported under a name and
// imported into another release at a picked point, renumbered so lines, callouts, links and
// entities still belong together.
#include "../cadtextfixture.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/library/library.h"
#include "core/files.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/menus/winseek.h"
#include "store/barlistfiles.h"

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
  void exportsource() {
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
}

TEST_F(library, refusedimports) {
  exportsource();
  ASSERT_FALSE(HasFailure());
  const auto before = detailing::dg.linearray.size();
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
  // A library without its bar list: the drawing comes in, the list stays.
  ASSERT_TRUE(platform::deletefile(folder + "\\MYLIB.DET").ok);
  detailing::showwinseekform = [this](detailing::winseekmodel& m) {
    m.filepath = folder;
    m.selectedfile = "MYLIB.DXF";
  };
  picks->points = {point{0, 0, 0}};
  const auto entities = doc->count();
  dialogs->expectmsgbox("Browse for Library Drawing to Import?", resyes)
      .expectmsgbox("Import Library Drawing File MYLIB ?", resyes)
      .expectmsgbox("Library drawing NOT IMPORTED", resok);
  EXPECT_FALSE(cad::cmdLibraryImportSUB());
  EXPECT_EQ(doc->count(), entities * 2);
  EXPECT_EQ(detailing::dg.linearray.size(), before);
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

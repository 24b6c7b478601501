// Copying and mirroring callouts with their bar lines: marking through links and structure
// handles, new call numbers and records, the copies' links, the duplicated lines and where they
// go in the list.
#include "../cadtextfixture.h"

#include "cad/copying/copy.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/companion.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"

namespace {

using namespace cadtest;
using platform::resno;
using platform::resok;
using platform::resyes;

store::barline barline(std::int16_t callno, std::int16_t group = 0, const std::string& handle = "") {
  store::barline l;
  l.qty = 10;
  l.szgr = "5";
  l.mark = "A1";
  l.fab = "T ";
  l.relindex = 3;
  l.callno = callno;
  l.functiongroup = group;
  if (!handle.empty()) l.cadentityhandle = core::padright(handle, 8);
  return l;
}

class copying : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    detailing::resetgridstate();
    cad::resetcopyglobals();
    // The copy's lines go before the grid's active line: the first, on the first page.
    detailing::dg.zgrid.setmaxrows(25);
    detailing::dg.zgrid.setmaxcols(30);
    detailing::dg.zgrid.setactivecell(1, 1);
    detailing::dg.vsbCurrenttopindex.value = 1;
    detailing::dg.linearray = std::vector<store::barline>(2);
  }
  void TearDown() override {
    detailing::resetgridstate();
    cadprims::TearDown();
  }
  entity* addline(double x, const std::string& link, core::flag text = 0) {
    entity e;
    e.kind = entitykind::line;
    e.points = {{x, 0, 0}, {x + 2, 0, 0}};
    entity* made = &doc->add(e);
    if (!link.empty()) cad::cadlinkentity(made, link, text);
    return made;
  }
};

TEST_F(copying, plaincopymakesnewcalloutslinksandlines) {
  // Callout 1: an outline (its first entity) and a text; callout 2 is not chosen.
  entity* outline = addline(0, "1");
  entity* text = addline(4, "1", -1);
  entity* other = addline(20, "2");
  cad::ca.callouts.resize(4);  // record 3 belongs to no line: new numbers start above the lines'
  auto& r1 = cad::ca.callouts[1];
  r1.handle1 = core::padright(outline->handle, 8);
  r1.hasplacement = -1;
  r1.placex = 1;
  r1.placey = 2;
  r1.handle2 = core::padright(text->handle, 8);
  r1.textdx = 0.5;
  auto& lines = detailing::dg.linearray;
  lines = {store::barline{}, barline(1, 7, outline->handle), barline(2), barline(1, 7), store::barline{}};
  detailing::renumberlines();
  picks->selections = {std::vector<std::string>{text->handle}};
  picks->points = {point{0, 0, 0}, point{5, 0, 0}};
  dialogs->expectmsgbox("1 = Total Callouts you selected to be Copied", resok)
      .expectmsgbox("Do you want to Copy rather than Copy and Mirror all objects?", resyes)
      .expectmsgbox("These 2 new lines you're adding would be inserted BEFORE line 1", resno)
      .expectmsgbox("Do you want to quit being asked", resno)
      .expectmsgbox("Procedure Successfully Completed", resok);
  core::flag made = 0;
  cad::cmdCopycalloutsSUB(made, 1);
  EXPECT_NE(made, 0);

  EXPECT_EQ(doc->count(), 5u);  // both entities of callout 1 copied, callout 2 not
  ASSERT_EQ(cad::ca.callouts.size(), 4u);
  // Record 3 was free of lines, so the copy takes number 3 (the lines' highest is 2).
  const auto& r3 = cad::ca.callouts[3];
  EXPECT_EQ(r3.placex, 6);
  EXPECT_EQ(r3.placey, 2);
  EXPECT_EQ(r3.textdx, 0);
  EXPECT_TRUE(core::isblanktext(r3.handle2));
  const entity* outlinecopy = all()[4];  // the chosen text is copied first, then the outline it brings
  EXPECT_EQ(core::trimvariant(r3.handle1), outlinecopy->handle);
  near(outlinecopy->points[0], 5, 0);
  EXPECT_EQ(links(outlinecopy).back(), "3");
  std::vector<std::int32_t> linked;
  for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k) linked.push_back(cad::ca.calloutlinks[k].callno);
  EXPECT_EQ(linked, (std::vector<std::int32_t>{1, 1, 2, 3, 3}));

  // The duplicates stand before line 1, with the new number, the copy's handle, no F and no REL,
  // and a function group above those in use.
  ASSERT_GE(detailing::dg.n(), 5);
  EXPECT_EQ(lines[1].callno, 3);
  EXPECT_EQ(lines[2].callno, 3);
  EXPECT_EQ(core::trimvariant(lines[1].cadentityhandle), outlinecopy->handle);
  EXPECT_TRUE(core::isblanktext(lines[2].cadentityhandle));
  EXPECT_TRUE(core::isblanktext(lines[1].fab));
  EXPECT_EQ(lines[1].relindex, 0);
  EXPECT_EQ(lines[1].functiongroup, 8);
  EXPECT_EQ(lines[3].callno, 1);
  EXPECT_EQ(lines[3].fab, "T ");
  (void)other;
}

TEST_F(copying, nothingchosenornothinglinked) {
  picks->selections = {std::vector<std::string>{}};
  dialogs->expectmsgbox("No Callouts Selected!", resok);
  core::flag made = 0;
  cad::cmdCopycalloutsSUB(made, 1);
  EXPECT_EQ(made, 0);
  entity* loose = addline(0, "");
  picks->selections = {std::vector<std::string>{loose->handle}};
  dialogs->expectmsgbox("0 = Total Callouts you selected to be Copied", resok)
      .expectmsgbox("Procedure canceled", resok);
  cad::cmdCopycalloutsSUB(made, 1);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(doc->count(), 1u);
}

TEST_F(copying, mirrorcopyplacesrecordsandputsmodesback) {
  entity c;
  c.kind = entitykind::circle;
  c.points = {{12, 0, 0}};
  c.radius = 1.5;
  entity* circle = &doc->add(c);
  cad::cadlinkentity(circle, "1", 0);
  cad::ca.callouts.resize(2);
  auto& r1 = cad::ca.callouts[1];
  r1.handle1 = core::padright(circle->handle, 8);
  r1.haspoint = -1;
  r1.pointx = 12;
  r1.hasplacement = -1;
  r1.placex = 14;
  detailing::dg.linearray = {store::barline{}, barline(1), store::barline{}};
  doc->setvariable("ORTHOMODE", std::int32_t{0});
  doc->setvariable("MIRRTEXT", std::int32_t{1});
  picks->selections = {std::vector<std::string>{circle->handle}};
  picks->points = {point{10, 0, 0}, point{10, 5, 0}};
  dialogs->expectmsgbox("1 = Total Callouts", resok)
      .expectmsgbox("Do you want to Copy rather than Copy and Mirror", resno)
      .expectmsgbox("inserted BEFORE line 1", resyes)
      .expectmsgbox("Procedure Successfully Completed", resok);
  core::flag made = 0;
  cad::cmdCopycalloutsSUB(made, 1);
  ASSERT_NE(made, 0);
  ASSERT_EQ(cad::ca.callouts.size(), 3u);
  EXPECT_EQ(cad::ca.callouts[2].pointx, 8);
  EXPECT_EQ(cad::ca.callouts[2].placex, 6);
  near(all()[1]->points[0], 8, 0);
  EXPECT_EQ(std::get<std::int32_t>(*doc->getvariable("ORTHOMODE")), 0);
  EXPECT_EQ(std::get<std::int32_t>(*doc->getvariable("MIRRTEXT")), 1);
  // Yes to the end of the list: the block goes before the list's last, empty line.
  auto& lines = detailing::dg.linearray;
  ASSERT_EQ(detailing::dg.n(), 3);
  EXPECT_EQ(lines[1].callno, 1);
  EXPECT_EQ(lines[2].callno, 2);
  EXPECT_TRUE(store::islineblank(lines[3]));
}

TEST_F(copying, functiongroupsandweights) {
  auto& lines = detailing::dg.linearray;
  lines = {store::barline{}, barline(1, 7), barline(1, 7), barline(1, 7), barline(2, 9), barline(2, 9),
           barline(3, 12), store::barline{}};
  cad::calloutcopy w;
  w.calloutcopymarks = {{0, 0}, {1, 20}, {1, 21}, {0, 0}};
  w.linestocopy = 5;
  // The active row below the last used line: no question, the block goes there.
  const int at = cad::copycalloutbarlines(w, 8, "t");
  EXPECT_EQ(at, 8);
  std::vector<std::int16_t> groups;
  for (int i = 8; i <= 12; ++i) groups.push_back(lines[static_cast<std::size_t>(i)].functiongroup);
  EXPECT_EQ(groups, (std::vector<std::int16_t>{13, 13, 13, 14, 14}));
  EXPECT_EQ(lines[8].callno, 20);
  EXPECT_EQ(lines[11].callno, 21);

  EXPECT_EQ(cad::copyweighttext(12345.6, false), "12,345 lbs = 6.2 tons\n\n( 5,599 kg = 5.6 metric tons )");
  EXPECT_EQ(cad::copyweighttext(12345.6, true), "5,599 kg = 5.6 metric tons\n\n( 12,345 lbs = 6.2 tons )");
}

}  // namespace

namespace {

// A point kept as another CAD program wrote it.
entity keptpoint(double x, double y) {
  entity e;
  e.kind = entitykind::kept;
  auto k = std::make_shared<platform::cad::keptentity>();
  k->type = "POINT";
  k->groups = {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPoint"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0.0"}};
  k->strokes = {1};
  e.points = {{x, y, 0}};
  e.kept = k;
  return e;
}

}  // namespace

// A kind kept as read is copied where the copy goes (its groups moved, what is drawn of it too);
// mirrored, which the program cannot make of it exactly, it is not copied, and that is told on
// the command line and in the drawing's notes.
TEST_F(copying, akeptkindiscopiedwheretheothersgoandtoldofwhereitcannotbe) {
  const std::string source = doc->add(keptpoint(1, 2)).handle;
  cad::calloutcopy w;
  w.dx = 10;
  w.dy = 5;
  cad::cpg.copyselection = {source};
  cad::copycalloutentities(w);
  ASSERT_EQ(doc->count(), 2u);
  const entity* copy = all()[1];
  near(copy->points[0], 11, 7);
  const auto& groups = copy->kept->groups;
  EXPECT_EQ(std::stod(std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.code == 10; })->value), 11);
  EXPECT_EQ(std::stod(std::find_if(groups.begin(), groups.end(), [](const auto& g) { return g.code == 20; })->value), 7);
  EXPECT_EQ(std::stod(std::find_if(all()[0]->kept->groups.begin(), all()[0]->kept->groups.end(),
                                   [](const auto& g) { return g.code == 10; })->value),
            1);  // the original stays
  cad::calloutcopy m;
  m.mirror = true;
  m.x1 = m.x2 = 50;
  m.y2 = 10;
  cad::copycalloutentities(m);
  EXPECT_EQ(doc->count(), 2u);
  const std::string note = "Not moved by the mirrored copy, as the program cannot move them exactly: POINT (1).";
  EXPECT_EQ(doc->readnotes.back(), note);
  EXPECT_NE(std::find(picks->transcript.begin(), picks->transcript.end(), "prompt: " + note), picks->transcript.end());
}

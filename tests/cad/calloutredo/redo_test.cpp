// Redoing a placed callout from its record when its lines change, the redo pending when the
// cursor leaves a line with the callouts of the lines sharing its mark, the callouts of deleted
// lines, and every callout redone by the unit switch.
#include <cmath>
#include <map>

#include "bending/types/bendtypes.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/calloutredo/redofixture.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutfile.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
#include "functions/engine/functioncodes.h"

namespace {

using namespace redotest;

class redo : public redoroad {
 protected:
  entity* firsttext(int c) { return doc->byhandle(core::trimvariant(record(c).handle2)); }
  // The first text's own point as the host reports it (IntelliCAD: the alignment point).
  static platform::cad::point pointof(const entity* t) { return t->alignment; }
  std::vector<std::string> handlesof(int c) {
    std::vector<std::string> out;
    for (entity* e : textsof(c)) out.push_back(e->handle);
    return out;
  }
};

// A schedule whose first text the user moved to (-30, 12) is redone there (the stored offsets
// added back), also in the negative half of the drawing; without boxes it keeps its stored
// position.
TEST_F(redo, amovedschedulestayswheretheusermovedit) {
  struct movecase {
    const char* name;
    bool boxes;
    platform::cad::point to;
  };
  for (const movecase& c : {movecase{"boxed", true, {-30, 12, 0}}, movecase{"boxed at 0", true, {0, -4, 0}},
                            movecase{"no boxes", false, {-30, 12, 0}}}) {
    SCOPED_TRACE(c.name);
    doc = platform::cad::app().add(std::string("J1-") + c.name + ".dxf").get();
    doc->style(doc->activestyle)->height = 2;
    cad::resetcalloutarrays();
    release(9);
    placecallout(2, 1, 5, 9, 10, 50, c.boxes);
    entity* first = firsttext(2);
    ASSERT_NE(first, nullptr);
    const platform::cad::point was = pointof(first);
    const cad::calloutrecord stored = record(2);
    const platform::cad::point by{c.to.x - was.x, c.to.y - was.y, 0};
    for (entity* e : all()) doc->move(*e, {0, 0, 0}, by);  // the user moves the whole callout
    line(6).qty = 77;
    cad::CADeraseandredocallout(2, 0, 6, core::flagtrue, core::flagtrue);
    ASSERT_NE(joined(2).find("77"), std::string::npos) << joined(2);
    entity* again = firsttext(2);
    ASSERT_NE(again, nullptr);
    if (c.boxes) {
      EXPECT_DOUBLE_EQ(record(2).placex, c.to.x + stored.textdx);
      EXPECT_DOUBLE_EQ(record(2).placey, c.to.y + stored.textdy);
      cadtest::near(pointof(again), c.to.x, c.to.y, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(record(2).placex, 10);
      EXPECT_DOUBLE_EQ(record(2).placey, 50);
      cadtest::near(pointof(again), was.x, was.y, 1e-9);
    }
    // Redone again unmoved, it stays where it is.
    const platform::cad::point now = pointof(again);
    cad::CADeraseandredocallout(2, 0, 6, core::flagtrue, core::flagtrue);
    cadtest::near(pointof(firsttext(2)), now.x, now.y, 1e-9);
    // Only the first text's handle is new in the record; its choices and format stay.
    EXPECT_EQ(record(2).calloutformat, 1);
    EXPECT_EQ(record(2).choiceflags, stored.choiceflags);
    EXPECT_EQ(linkcount(2), static_cast<int>(all().size()));  // no entity of the old callout is left
  }
}

// A callout placed at a point just picked, with or without boxes and heading, is redone with
// every text where it was placed, however often.
TEST_F(redo, anewcalloutstayswhereitwasplacedthroughitsredos) {
  struct placecase {
    const char* name;
    std::int16_t format;
    bool boxes;
    const char* heading;
  };
  for (const placecase& c : {placecase{"boxed label", 1, true, ""}, placecase{"boxed schedule", 5, true, "BAR SCHEDULE"},
                             placecase{"schedule without boxes", 5, false, "WALL BARS"},
                             placecase{"label without boxes", 1, false, ""}}) {
    SCOPED_TRACE(c.name);
    cad::resetcalloutarrays();
    for (entity* e : all()) doc->erase(e->handle);
    release(3);
    for (int i = 1; i <= 3; ++i) line(i).callno = 6;
    choices(c.format, 1, 3, c.boxes, c.heading);
    std::string activate;
    flag written = 0;
    std::vector<std::int32_t> callnos;
    std::vector<std::string> rows;
    cad::CADcreatecallouttxtfile(activate, written, callnos, rows);
    double x = 10, y = 50;
    flag ok = -1;
    cad::inserttextcallout(x, y, callnos, -1, ok, 0, 0, 0, cad::lapschedule(2), rows);
    std::vector<platform::cad::point> placed;
    for (entity* e : textsof(6)) placed.push_back(e->points[0]);
    ASSERT_GT(placed.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
      line(2).qty = 40 + k;
      cad::CADeraseandredocallout(6, 0, 2, core::flagtrue, core::flagtrue);
      const std::vector<entity*> now = textsof(6);
      ASSERT_EQ(now.size(), placed.size()) << "redo " << k;
      for (std::size_t t = 0; t < now.size(); ++t) cadtest::near(now[t]->points[0], placed[t].x, placed[t].y, 1e-9);
    }
    EXPECT_NE(joined(6).find("43"), std::string::npos) << joined(6);
  }
}

// A callout whose record has lost its point is redone where its first text stands; when the
// drawing does not show that either it is left as it is and the user is told: never drawn at the
// origin. Each redo tells the drawing window.
TEST_F(redo, acalloutwithoutitspointisneverredoneattheorigin) {
  int told = 0;
  platform::cad::app().changed = [&] { ++told; };
  for (const bool firsttextthere : {true, false}) {
    SCOPED_TRACE(firsttextthere ? "its first text in the drawing" : "nothing to go by");
    cad::resetcalloutarrays();
    release(3);
    placecallout(4, 1, 1, 2, -20, 35, true);
    const std::vector<entity*> before = textsof(4);
    ASSERT_FALSE(before.empty());
    const platform::cad::point was = before[0]->points[0];
    cad::calloutrecord& r = cad::ca.callouts[4];
    r.hasplacement = 0;
    r.placex = r.placey = 0;
    if (!firsttextthere) r.handle2 = std::string(8, ' ');
    if (!firsttextthere) dialogs->expectmsgbox("Callout 4 was not redone", platform::resok);
    line(1).qty = 61;
    told = 0;
    cad::CADeraseandredocallout(4, 0, 1, core::flagtrue, core::flagtrue);
    EXPECT_GT(told, 0) << "the drawing window is told";
    const std::vector<entity*> after = textsof(4);
    ASSERT_FALSE(after.empty());
    cadtest::near(after[0]->points[0], was.x, was.y, 1e-9);
    for (entity* e : all()) {
      if (e->kind != entitykind::text) continue;
      EXPECT_FALSE(std::fabs(e->points[0].x) < 1e-9 && std::fabs(e->points[0].y) < 1e-9) << e->text;
    }
    EXPECT_EQ(joined(4).find("61") != std::string::npos, firsttextthere) << joined(4);
    for (entity* e : all()) doc->erase(e->handle);
  }
  platform::cad::app().changed = nullptr;
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// A detailing callout whose lines carry their own texts: with CAD preference line 12 on, only
// the edited line's text is rewritten (or, for a texts-only change such as a mark prefix, every
// line's text) and nothing is erased; with it off the whole callout is redone, also for a
// texts-only change, whose new texts would otherwise never reach the drawing.
TEST_F(redo, adetailingcalloutrewritesonlyitslinestexts) {
  struct textcase {
    const char* name;
    bool ownline, textsonly, samehandles;
  };
  for (const textcase& c : {textcase{"line 12 on", true, false, true}, textcase{"line 12 off", false, false, false},
                            textcase{"texts only", true, true, true}, textcase{"texts only, line 12 off", false, true, false}}) {
    SCOPED_TRACE(c.name);
    doc = platform::cad::app().add(std::string("J1-") + c.name + ".dxf").get();
    doc->style(doc->activestyle)->height = 2;
    cad::resetcalloutarrays();
    cad::cg.cadprefline12 = c.ownline ? -1 : 0;
    release(5);
    placecallout(3, 6, 2, 4, 10, 50);
    const std::vector<std::string> before = handlesof(3);
    ASSERT_EQ(before.size(), 3u) << joined(3);
    ASSERT_EQ(core::trimvariant(line(3).cadentityhandle), before[1]);
    const std::string line2text = doc->byhandle(before[0])->text;
    line(3).qty = 55;
    if (c.textsonly) {
      line(4).mark = core::padright("XM4", 8);
      detailing::bk.redocalloutlinebyline = -1;
    }
    cad::CADeraseandredocallout(3, 0, c.textsonly ? 0 : 3, core::flagtrue, core::flagtrue);
    EXPECT_EQ(handlesof(3) == before, c.samehandles);
    EXPECT_NE(joined(3).find("55"), std::string::npos) << joined(3);
    if (c.textsonly) {
      EXPECT_NE(joined(3).find("XM4"), std::string::npos) << joined(3);
    }
    EXPECT_EQ(textsof(3).front()->text, line2text);
    EXPECT_EQ(detailing::bk.redocalloutlinebyline, 0);
  }
}

TEST_F(redo, formatzeroredoesnothingandafunctionlinedrawnbarisnotredrawn) {
  release(3);
  placecallout(4, 1, 1, 2, 10, 50);
  cad::ca.callouts[4].calloutformat = 0;
  cad::CADeraseandredocallout(4, 0, 0, core::flagtrue, core::flagtrue);
  EXPECT_TRUE(textsof(4).empty());
  EXPECT_EQ(record(4).calloutformat, 0);
  // A drawn bar redone as a function-line callout: its format is cleared first.
  line(3).callno = 5;
  cad::ca.callouts.resize(6);
  cad::ca.callouts[5].calloutformat = 11;
  cad::CADeraseandredocallout(0, 5, 0, core::flagtrue, core::flagfalse);
  EXPECT_EQ(record(5).calloutformat, 0);
  for (entity* d : all()) EXPECT_NE(d->kind, entitykind::polyline);
}

// A bar drawn to scale as a line's callout in plan view at 30 degrees: after its middle leg
// grows by a foot the redo draws it again in the same place, at the same angle and in the same
// view (nothing asked), a foot longer, and the old bar is gone.
TEST_F(redo, adrawnbarcomesbackatitsplaceangleandviewwithitsnewlength) {
  settings::gs.isimperiallengths = settings::gs.isimperialsizes = -1;
  release(2);
  store::barline& l = line(2);
  l.callno = 8;
  l.typ = core::padright("8", 3);  // its first hook up, its second down
  l.dim[static_cast<std::size_t>(bending::dimensionletterindex("A"))] = 48;
  l.dim[static_cast<std::size_t>(bending::dimensionletterindex("B"))] = 96;
  l.dim[static_cast<std::size_t>(bending::dimensionletterindex("G"))] = 48;
  const double x1 = -12, y1 = 30, a = 30 * core::pi / 180;
  dialogs->expectinput("PLAN VIEW, showing first hook as +, enter either + or 1", "+");
  cad::drawbaroptions o;
  o.callout = o.link = -1;
  o.askview = true;
  entity* e = nullptr;
  std::string none;
  cad::caddrawbentbar(cad::barlinebenddims(l), l, x1, y1, x1 + std::cos(a), y1 + std::sin(a), o, e, none);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->points.size(), 2u);
  const double before = std::hypot(e->points[1].x - e->points[0].x, e->points[1].y - e->points[0].y);
  const std::string oldbar = e->handle;
  ASSERT_EQ(record(8).calloutformat, 11);

  l.dim[static_cast<std::size_t>(bending::dimensionletterindex("B"))] = 144;
  cad::CADeraseandredocallout(8, 0, 2, core::flagtrue, core::flagtrue);
  EXPECT_EQ(doc->byhandle(oldbar), nullptr);
  std::vector<entity*> barsdrawn;
  int circles = 0;
  for (entity* d : all()) {
    if (d->kind == entitykind::polyline) barsdrawn.push_back(d);
    if (d->kind == entitykind::circle) ++circles;
  }
  ASSERT_EQ(barsdrawn.size(), 1u);
  const entity* b = barsdrawn[0];
  ASSERT_EQ(b->points.size(), 2u);  // the plan view's one stroke, not the section's three legs
  EXPECT_EQ(circles, 2);            // its two hook markers, the old ones gone
  const double dx = b->points[1].x - b->points[0].x, dy = b->points[1].y - b->points[0].y;
  EXPECT_NEAR(std::hypot(dx, dy) - before, 12, 0.05);  // a foot, to the path's whole millimetres
  EXPECT_NEAR(std::atan2(dy, dx), a, 1e-9);
  // The stroke starts 0.95 bar diameters from the insertion point, along the bar.
  EXPECT_NEAR(b->points[0].x, x1 + 0.95 * 0.625 * std::cos(a), 1e-3);
  EXPECT_NEAR(b->points[0].y, y1 + 0.95 * 0.625 * std::sin(a), 1e-3);
  EXPECT_EQ(links(b), (std::vector<std::string>{"8"}));
  EXPECT_NEAR(record(8).rotation, 30, 1e-9);
  EXPECT_DOUBLE_EQ(record(8).placex, x1);
  EXPECT_DOUBLE_EQ(record(8).placey, y1);
  EXPECT_EQ(record(8).drawstate, cad::viewplanplus);
  EXPECT_EQ(record(8).calloutformat, 11);
}

// A drawn bar whose line no longer has a drawing (its size is no rebar size) is said and
// nothing is drawn.
TEST_F(redo, adrawnbarthatcannotbedrawnissaid) {
  release(2);
  line(2).callno = 8;
  line(2).typ = core::padright("17", 3);
  line(2).szgr = core::padright("XX", 12);
  cad::ca.callouts.resize(9);
  cad::calloutrecord& r = cad::ca.callouts[8];
  r.calloutformat = 11;
  r.placex = -12, r.placey = 30;
  dialogs->expectmsgbox("This particular Bend type can not be drawn!", platform::resok);
  cad::CADeraseandredocallout(8, 0, 0, core::flagtrue, core::flagtrue);
  for (entity* d : all()) EXPECT_NE(d->kind, entitykind::polyline);
  EXPECT_EQ(record(8).calloutformat, 11);
}

// Deleting lines 6 and 7 of a callout of lines 4 to 8 redoes it without them; deleting the
// whole callout erases its texts.
TEST_F(redo, deletedlinesleavetheircallout) {
  release(9);
  placecallout(3, 1, 4, 8, 10, 50);
  placecallout(4, 1, 9, 9, 10, 10);
  cad::deletecalloutsfromdrawingorredoforlines(6, 7);
  EXPECT_EQ(line(6).qty, -1);
  EXPECT_EQ(line(7).qty, -1);
  EXPECT_EQ(line(8).qty, 18);
  const std::string t = joined(3);
  for (const char* kept : {"M4", "M5", "M8"}) EXPECT_NE(t.find(kept), std::string::npos) << kept << " " << t;
  for (const char* gone : {"M6", "M7"}) EXPECT_EQ(t.find(gone), std::string::npos) << gone << " " << t;
  // From the callout's first line to its last, and one more line of another callout.
  cad::deletecalloutsfromdrawingorredoforlines(4, 9);
  EXPECT_TRUE(textsof(3).empty());
  EXPECT_TRUE(textsof(4).empty());
}

// A boxed schedule redone after a quantity change has the same boxes and rules as before, not
// the old ones under the new; deleting its lines leaves nothing of it in the drawing.
TEST_F(redo, aboxedcalloutredoneordeletedleavesnoneofitsentities) {
  release(3);
  placecallout(2, 1, 1, 3, 10, 50, true);
  auto kinds = [&] {
    std::map<int, int> n;
    for (entity* e : all()) ++n[static_cast<int>(e->kind)];
    return n;
  };
  const auto before = kinds();
  ASSERT_GE(before.count(static_cast<int>(entitykind::line)), 1u) << "the schedule has its boxes";
  line(2).qty = 77;
  cad::CADeraseandredocallout(2, 0, 2, core::flagtrue, core::flagtrue);
  ASSERT_NE(joined(2).find("77"), std::string::npos) << joined(2);
  EXPECT_EQ(kinds(), before);
  cad::deletecalloutsfromdrawingorredoforlines(1, 3);
  EXPECT_TRUE(all().empty()) << all().size() << " entities left";
}

// A GRID function line's callout with its outline and runs: the redo erases everything linked
// to it and draws the outline and the runs again, the record naming the new outline.
TEST_F(redo, astructurecalloutgetsitsoutlineandrunsagain) {
  settings::gs.isimperialsizes = -1;
  functions::loadfunctioncodetable();
  dialogs->allowunscripted();
  cad::cg.cadprefline14 = 0;
  store::barline grid = bar(1, "5", 0);
  grid.code = core::padright("GRID", 4);
  grid.dfinputs[1] = 192, grid.dfinputs[2] = 192, grid.dfinputs[3] = 48, grid.dfinputs[4] = 2880;
  lines({grid, bar(5, "5", 192, "G1"), bar(5, "5", 192, "G2")});
  for (int i = 1; i <= 3; ++i) line(i).callno = 6;
  entity* outline = nullptr;
  cad::cadstructureoutline(5, 5, 0, line(1), outline, 1);
  ASSERT_NE(outline, nullptr);
  std::vector<store::barline> work(1);
  cad::cadstructuredispatch(outline, 1, detailing::dg.linearray, work, 1);
  cad::ca.callouts.resize(7);
  cad::calloutrecord& r = cad::ca.callouts[6];
  r.structureplaced = r.haspoint = r.lineeditflag = -1;
  r.pointx = r.pointy = 5;
  r.handle1 = core::padright(outline->handle, 8);
  const std::string old = outline->handle;
  auto count = [this](bool closed) {
    std::size_t n = 0;
    for (entity* e : all()) n += e->kind == entitykind::lwpolyline && e->closed == closed;
    return n;
  };
  const std::size_t runs = count(false);
  ASSERT_GT(runs, 0u);
  r.hasplacement = -1, r.placex = 200, r.placey = 50, r.calloutformat = 1;
  r.choiceflags[5] = r.choiceflags[6] = -1;
  doc->setvariable("VIEWCTR", std::string("0,0"));
  const std::uint32_t zooms = platform::cad::app().zoomcount;
  cad::CADeraseandredocallout(0, 6, 0, core::flagfalse, core::flagfalse);
  EXPECT_NE(std::get<std::string>(*doc->getvariable("VIEWCTR")), "0,0") << "the view goes to the structure";
  // The window on screen goes there too, centred on the view.
  ASSERT_GT(platform::cad::app().zoomcount, zooms);
  ASSERT_TRUE(platform::cad::app().zoomedwindow);
  const auto& w = *platform::cad::app().zoomedwindow;
  EXPECT_EQ(core::numtext((w.min.x + w.max.x) / 2) + "," + core::numtext((w.min.y + w.max.y) / 2),
            std::get<std::string>(*doc->getvariable("VIEWCTR")));
  EXPECT_EQ(doc->byhandle(old), nullptr);
  EXPECT_EQ(count(true), 1u);
  EXPECT_EQ(count(false), runs);
  entity* again = doc->byhandle(core::trimvariant(record(6).handle1));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->closed);
  cadtest::near(again->points[0], 5, 5, 1e-9);
  EXPECT_NE(joined(6).find("G2"), std::string::npos) << joined(6);
}

// The same line whose structure the line editor drew (its placement kept beside the record, the
// callout not placed yet) or the user picked, left after a change in the function grid: the
// drawn outline comes back with its runs, the picked one stays the user's.
TEST_F(redo, afunctionlineleftafteritsgridredoesitsstructure) {
  settings::gs.isimperialsizes = -1;
  functions::loadfunctioncodetable();
  dialogs->allowunscripted();
  cad::cg.cadprefline14 = 0;
  for (const bool picked : {false, true}) {
    SCOPED_TRACE(picked ? "picked" : "drawn");
    doc = platform::cad::app().add(picked ? "J1-picked.dxf" : "J1-drawn.dxf").get();
    cad::resetcalloutarrays();
    detailing::cq = detailing::codeqtystate{};
    store::barline grid = bar(1, "5", 0);
    grid.code = core::padright("GRID", 4);
    grid.dfinputs[1] = 192, grid.dfinputs[2] = 192, grid.dfinputs[3] = 48, grid.dfinputs[4] = 2880;
    grid.callno = 6;
    lines({grid});
    entity* outline = nullptr;
    cad::cadstructureoutline(5, 5, 0, line(1), outline, 1);
    ASSERT_NE(outline, nullptr);
    const std::string old = outline->handle;
    std::vector<store::barline> work(1);
    cad::cadstructuredispatch(outline, 1, detailing::dg.linearray, work, 1);
    auto& co = detailing::cq.callouts;
    co.resize(7);
    co[6].structureplaced = picked ? 0 : -1;
    co[6].structurepicked = picked ? -1 : 0;
    co[6].structurex = co[6].structurey = 5;
    co[6].lengthsideflag = -1;
    co[6].entitylinked = -1;
    co[6].handle1 = core::padright(old, 8);
    std::size_t runs = 0;
    for (entity* e : all()) runs += e->kind == entitykind::lwpolyline && !e->closed;
    ASSERT_GT(runs, 0u);
    detailing::dg.pendingcallno = 6;
    cad::leavinglineredocalloutmaybe(1);
    std::size_t outlines = 0, runsafter = 0;
    for (entity* e : all()) {
      if (e->kind != entitykind::lwpolyline) continue;
      (e->closed ? outlines : runsafter) += 1;
    }
    EXPECT_EQ(outlines, 1u);
    EXPECT_EQ(runsafter, runs);
    EXPECT_EQ(doc->byhandle(old) != nullptr, picked);
    EXPECT_NE(doc->byhandle(core::trimvariant(record(6).handle1)), nullptr);
    EXPECT_EQ(detailing::dg.pendingcallno, 0);
  }
  detailing::cq = detailing::codeqtystate{};
}

class leaving : public redo {
 protected:
  void SetUp() override {
    redo::SetUp();
    cad::cg.cadprefline12 = 0;
  }
  static void bent(int i, const std::string& mark) {
    line(i).typ = core::padright("17", 3);
    line(i).mark = core::padright(mark, 8);
  }
};

TEST_F(leaving, thependingcalloutisredoneonlywhenitisonthedrawing) {
  release(4);
  placecallout(4, 1, 1, 2, 10, 50);
  const std::vector<std::string> before = handlesof(4);
  line(1).qty = 66;
  for (int i = 1; i <= 2; ++i) line(i).calloutondrawing = 0;  // not on the drawing
  detailing::dg.editedcallno = 4;
  cad::leavinglineredocalloutmaybe(1);
  EXPECT_EQ(handlesof(4), before);
  EXPECT_EQ(detailing::dg.editedcallno, 0);
  EXPECT_EQ(detailing::dg.pendingcallno, 0);
  for (int i = 1; i <= 2; ++i) line(i).calloutondrawing = -1;
  detailing::dg.editedcallno = 4;
  cad::leavinglineredocalloutmaybe(1);
  EXPECT_NE(joined(4).find("66"), std::string::npos) << joined(4);
  EXPECT_EQ(detailing::dg.editedcallno, 0);
}

// Line 1 (callout 1) had its mark's other lines changed with it: lines 3 (callout 2, a
// schedule) and 5 and 6 (callout 3, a detailing callout) carry the mark; only callout 2 is
// offered, and Yes redoes it.
TEST_F(leaving, matchingmarksofferthenondetailingcallouts) {
  release(7);
  for (int i : {1, 3, 5, 6}) bent(i, "B5");
  placecallout(1, 1, 1, 1, 10, 80);
  placecallout(2, 1, 3, 4, 10, 50);
  placecallout(3, 6, 5, 6, 10, 20);
  const std::vector<std::string> two = handlesof(2), three = handlesof(3);
  detailing::dg.editedcallno = 1;
  detailing::eds.changedmatchingmark = core::padright("B5", 8);
  dialogs->expectmsgbox("There are 1 (non-detailing format) Callouts on the Drawing with this Mark", platform::resyes);
  cad::leavinglineredocalloutmaybe(1);
  EXPECT_NE(handlesof(2), two);
  EXPECT_EQ(handlesof(3), three);
  EXPECT_TRUE(detailing::eds.changedmatchingmark.empty());
  EXPECT_NE(dialogs->transcripttext().find("Mark = B5 Change Matching Mark Callouts on Drawing?"), std::string::npos)
      << dialogs->transcripttext();
  // No: nothing more is redone, and the note is used up all the same.
  detailing::eds.changedmatchingmark = core::padright("B5", 8);
  const std::vector<std::string> now = handlesof(2);
  dialogs->expectmsgbox("Re-generate all of these", platform::resno);
  cad::leavinglineredocalloutmaybe(1);
  EXPECT_EQ(handlesof(2), now);
  EXPECT_TRUE(detailing::eds.changedmatchingmark.empty());
}

TEST_F(redo, theunitswitchredoeseverycallout) {
  release(6);
  placecallout(1, 1, 1, 2, 10, 80);
  placecallout(2, 6, 3, 4, 10, 50);
  line(1).qty = 91;
  line(4).qty = 94;
  cad::switchcallsimperialtofrommetric(core::flagtrue);
  EXPECT_NE(joined(1).find("91"), std::string::npos) << joined(1);
  EXPECT_NE(joined(2).find("94"), std::string::npos) << joined(2);
  EXPECT_EQ(linkcount(1) + linkcount(2), static_cast<int>(all().size()));
}

// Without callouts, or with only the record of a bend schedule whose lines are gone, the switch
// draws and asks nothing.
TEST_F(redo, withoutcalloutstheunitswitchdrawsnothing) {
  release(3);
  cad::switchcallsimperialtofrommetric(core::flagfalse);
  EXPECT_EQ(doc->count(), 0u);
  cad::ca.callouts.resize(4);
  cad::ca.callouts[3].calloutformat = 2;
  cad::switchcallsimperialtofrommetric(core::flagtrue);
  EXPECT_EQ(doc->count(), 0u);
}

}  // namespace

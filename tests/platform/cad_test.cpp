// The in-process drawing: handles, edits and geometry, selections, and the DXF file it is saved
// as, read back by the program and by an independent reader.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/cad.h"
#include "platform/paths.h"
#include "support/dxfaudit.h"
#include "support/tempdrive.h"

namespace {

using namespace platform::cad;
using platform::fileresult;

entity line(double x1, double y1, double x2, double y2) {
  entity e;
  e.kind = entitykind::line;
  e.points = {{x1, y1, 0}, {x2, y2, 0}};
  return e;
}

entity text(const std::string& s, double x, double y, double h) {
  entity e;
  e.kind = entitykind::text;
  e.text = s;
  e.points = {{x, y, 0}};
  e.height = h;
  return e;
}

void near(const point& a, const point& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(caddocument, handlesareuniqueandfoundhoweverwritten) {
  document d;
  const std::string a = d.add(line(0, 0, 1, 1)).handle;
  const std::string b = d.add(line(0, 0, 2, 2)).handle;
  EXPECT_NE(a, b);
  EXPECT_EQ(d.order(), (std::vector<std::string>{a, b}));
  ASSERT_NE(d.byhandle("&H" + a), nullptr);
  EXPECT_EQ(d.byhandle(" 00" + a + " "), d.byhandle(a));
  EXPECT_EQ(d.byhandle("FFFFFF"), nullptr);
  // A handle an opened file gave is kept; a taken one is replaced.
  entity kept = line(0, 0, 3, 3);
  kept.handle = "2a0";
  EXPECT_EQ(d.add(kept).handle, "2A0");
  EXPECT_NE(d.add(kept).handle, "2A0");
  EXPECT_EQ(d.nexthandle(), "2A2");
  // A handle that is no 32-bit hexadecimal number never stops the add: a new one is given.
  for (const char* bad : {"XYZ", "123456789AB", "12G"}) {
    entity odd = line(0, 0, 1, 1);
    odd.handle = bad;
    std::string got;
    ASSERT_NO_THROW(got = d.add(odd).handle) << bad;
    EXPECT_NE(got, bad);
    ASSERT_NE(d.byhandle(got), nullptr);
    d.erase(got);
  }
  d.selectionset("SX") = {a, b};
  EXPECT_TRUE(d.erase(a));
  EXPECT_FALSE(d.erase(a));
  EXPECT_EQ(d.selectionset("sx"), std::vector<std::string>{b});
  EXPECT_EQ(d.count(), 3u);
}

TEST(caddocument, editsmoveturnscaleandmirror) {
  document d;
  entity& l = d.add(line(1, 0, 3, 0));
  d.move(l, {0, 0, 0}, {1, 2, 0});
  near(l.points[0], {2, 2, 0});
  d.rotate(l, {2, 2, 0}, 3.14159265358979323846 / 2);
  near(l.points[1], {2, 4, 0});
  d.scale(l, {2, 2, 0}, 0.5);
  near(l.points[1], {2, 3, 0});
  entity& t = d.add(text("A1", 0, 0, 2));
  d.scale(t, {0, 0, 0}, 2);
  EXPECT_DOUBLE_EQ(t.height, 4);
  entity arc;
  arc.kind = entitykind::arc;
  arc.points = {{0, 0, 0}};
  arc.radius = 1;
  arc.startangle = 0;
  arc.endangle = 3.14159265358979323846 / 2;
  const std::string ah = d.add(arc).handle;
  // Mirrored about the y axis: the quarter from 90 to 180 degrees.
  const std::string mh = d.mirror(ah, {0, 0, 0}, {0, 1, 0});
  const entity* m = d.byhandle(mh);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->startangle, 3.14159265358979323846 / 2, 1e-9);
  EXPECT_NEAR(m->endangle, 3.14159265358979323846, 1e-9);
  const std::string ch = d.copy(ah);
  EXPECT_NE(ch, ah);
  EXPECT_EQ(d.byhandle(ch)->radius, 1);
}

TEST(caddocument, boundingboxesandwindows) {
  document d;
  const std::string l = d.add(line(0, 0, 4, 2)).handle;
  entity c;
  c.kind = entitykind::circle;
  c.points = {{10, 10, 0}};
  c.radius = 2;
  const std::string ch = d.add(c).handle;
  const auto bb = d.boundingbox(*d.byhandle(ch));
  ASSERT_TRUE(bb);
  near(bb->min, {8, 8, 0});
  near(bb->max, {12, 12, 0});
  EXPECT_EQ(d.inwindow({-1, -1, 0}, {5, 5, 0}, false), std::vector<std::string>{l});
  EXPECT_TRUE(d.inwindow({-1, -1, 0}, {9, 9, 0}, false).size() == 1);
  EXPECT_EQ(d.inwindow({-1, -1, 0}, {9, 9, 0}, true).size(), 2u);  // the circle crosses
  d.byhandle(ch)->xdata["TrilkCAD"] = {{1000, "L7", 0}};
  EXPECT_EQ(d.withxdata("trilkcad"), std::vector<std::string>{ch});
}

class caddxf : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  std::string audit(const std::string& winpath) { return testsupport::dxfaudit(drive, winpath); }
};

TEST_F(caddxf, everykindsurvivesasaveandanopen) {
  document d;
  d.addlayer("REBAR").color = 1;
  d.addstyle("ROMANS").widthfactor = 0.8;
  d.registerapp("TrilkCAD");
  entity l = line(0, 0, 120, 0);
  l.layer = "REBAR";
  l.xdata["TrilkCAD"] = {{1000, "L12", 0}, {1070, "", 3}};
  const std::string lh = d.add(l).handle;
  entity t = text("3-#5 x 20'-0\"", 10, 5, 4);
  t.style = "ROMANS";
  t.rotation = 3.14159265358979323846 / 6;
  const std::string th = d.add(t).handle;
  entity lw;
  lw.kind = entitykind::lwpolyline;
  lw.points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  lw.bulges = {0, 0.5, 0};
  lw.closed = true;
  lw.constantwidth = 0.25;
  d.add(lw);
  entity pl;
  pl.kind = entitykind::polyline;
  pl.points = {{0, 0, 0}, {5, 5, 0}};
  pl.xdata["TrilkCAD"] = {{1000, "P1", 0}};
  const std::string ph = d.add(pl).handle;
  entity p3 = pl;
  p3.kind = entitykind::polyline3d;
  p3.points = {{0, 0, 0}, {5, 5, 5}};
  p3.xdata.clear();
  d.add(p3);
  entity c;
  c.kind = entitykind::circle;
  c.points = {{1, 2, 0}};
  c.radius = 3;
  d.add(c);
  entity a = c;
  a.kind = entitykind::arc;
  a.startangle = 0;
  a.endangle = 1;
  d.add(a);
  entity el;
  el.kind = entitykind::ellipse;
  el.points = {{0, 0, 0}};
  el.majoraxis = {4, 0, 0};
  el.ratio = 0.5;
  el.endangle = 6.283185307179586;
  d.add(el);
  entity ld;
  ld.kind = entitykind::leader;
  ld.points = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
  d.add(ld);

  EXPECT_FALSE(savedxf(d, "C:\\NOSUCH\\J100-1.DXF").ok);  // no such folder: a failure, not a file
  drive.write("C:\\DWG\\keep.txt", "");
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\J100-1.DXF").ok);

  const std::string report = audit("C:\\DWG\\J100-1.DXF");
  EXPECT_NE(report.find("errors 0\nfixes 0\n"), std::string::npos) << report;
  EXPECT_NE(report.find("LINE " + lh + " REBAR ['L12', 3]"), std::string::npos) << report;
  EXPECT_NE(report.find("POLYLINE " + ph + " 0 ['P1']"), std::string::npos) << report;
  for (const char* kind : {"TEXT", "LWPOLYLINE", "CIRCLE", "ARC", "ELLIPSE", "LEADER"})
    EXPECT_NE(report.find(std::string(kind) + " "), std::string::npos) << kind << "\n" << report;

  document back;
  ASSERT_TRUE(opendxf("C:\\DWG\\J100-1.DXF", back).ok);
  EXPECT_EQ(back.order(), d.order());
  EXPECT_EQ(back.path, "C:\\DWG\\J100-1.DXF");
  ASSERT_NE(back.findlayer("REBAR"), nullptr);
  EXPECT_EQ(back.findlayer("REBAR")->color, 1);
  ASSERT_NE(back.style("ROMANS"), nullptr);
  EXPECT_DOUBLE_EQ(back.style("ROMANS")->widthfactor, 0.8);
  const entity* bl = back.byhandle(lh);
  ASSERT_NE(bl, nullptr);
  EXPECT_EQ(bl->layer, "REBAR");
  EXPECT_EQ(bl->xdata.at("TrilkCAD"), l.xdata.at("TrilkCAD"));
  near(bl->points[1], {120, 0, 0});
  const entity* bt = back.byhandle(th);
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ(bt->text, "3-#5 x 20'-0\"");
  EXPECT_EQ(bt->style, "ROMANS");
  EXPECT_NEAR(bt->rotation, 3.14159265358979323846 / 6, 1e-9);
  const entity* bp = back.byhandle(ph);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->kind, entitykind::polyline);
  EXPECT_EQ(bp->points.size(), 2u);
  EXPECT_EQ(bp->xdata.at("TrilkCAD"), pl.xdata.at("TrilkCAD"));
  std::size_t kinds[14] = {};
  for (const auto& h : back.order()) ++kinds[static_cast<int>(back.byhandle(h)->kind)];
  EXPECT_EQ(kinds[static_cast<int>(entitykind::lwpolyline)], 1u);
  EXPECT_EQ(kinds[static_cast<int>(entitykind::polyline3d)], 1u);
  EXPECT_EQ(kinds[static_cast<int>(entitykind::ellipse)], 1u);
  // New entities of the opened drawing never take a handle the file already used.
  const std::string fresh = back.add(line(0, 0, 1, 1)).handle;
  for (const auto& h : d.order()) EXPECT_NE(fresh, h);
  EXPECT_FALSE(opendxf("C:\\DWG\\NONE.DXF", back).ok);
}

// Numbers are written as the shortest plain decimals that read back the same, with a point:
// whole numbers (the common case, written the quick way) and fractions alike, negative zero
// and numbers past the whole-number range included; codes right-aligned in three places.
TEST(caddxftext, numbersandcodesarewrittenastheyread) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.0"},          {-0.0, "-0.0"},      {60, "60.0"},
      {-12, "-12.0"},      {0.25, "0.25"},      {-0.5, "-0.5"},
      {0.41421356, "0.41421356"},               {123456789.25, "123456789.25"},
      {1e-7, "0.0000001"}, {999999999999999, "999999999999999.0"},
      {1e15, "1000000000000000.0"},             {-3e16, "-30000000000000000.0"},
  };
  for (const auto& c : cases) {
    document d;
    entity e;
    e.kind = entitykind::circle;
    e.points = {{c.value, 1, 2}};
    e.radius = 3;
    const std::string h = d.add(e).handle;
    const std::string text = dxftext(d);
    const std::string circle = " 10\n" + std::string(c.text) + "\n 20\n1.0\n 30\n2.0\n 40\n3.0\n";
    EXPECT_NE(text.find(circle), std::string::npos) << c.text;
    // The entity's own groups: its type at code 0, its handle in capitals at code 5.
    EXPECT_NE(text.find("  0\nCIRCLE\n  5\n" + h + "\n330\n1F\n"), std::string::npos) << h;
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 8), "  0\nEOF\n");
    document back;
    ASSERT_TRUE(opendxftext(text, "C:\\X.DXF", back).ok) << c.text;
    ASSERT_EQ(back.order().size(), 1u);
    const double got = back.byhandle(back.order()[0])->points.at(0).x;
    EXPECT_EQ(got, c.value) << c.text;
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << c.text;
  }
}

TEST_F(caddxf, widthsleadersandstyledatakeeptheirplace) {
  document d;
  d.addstyle("SIMPLEX").font = "simplex.shx";
  entity lw;
  lw.kind = entitykind::lwpolyline;
  lw.points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
  lw.startwidths = {0.5, 0.25, 0};
  lw.endwidths = {0.5, 0.75, 0};
  const std::string lwh = d.add(lw).handle;
  entity pl;
  pl.kind = entitykind::polyline;
  pl.points = {{0, 0, 0}, {5, 5, 0}};
  pl.constantwidth = 0.3;
  const std::string plh = d.add(pl).handle;
  entity ld;
  ld.kind = entitykind::leader;
  ld.points = {{0, 0, 0}, {3, 3, 0}};
  ld.arrowsize = 0.18;
  ld.leadertype = 3;
  ld.xdata["TrilkCAD"] = {{1000, "4", 0}};
  const std::string ldh = d.add(ld).handle;
  entity plain = ld;
  plain.arrowsize = 0;
  plain.leadertype = 0;
  plain.xdata.clear();
  const std::string plainh = d.add(plain).handle;
  drive.write("C:\\DWG\\keep.txt", "");
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\W.DXF").ok);
  const std::string report = audit("C:\\DWG\\W.DXF");
  EXPECT_NE(report.find("errors 0\nfixes 0\n"), std::string::npos) << report;
  EXPECT_NE(report.find("LEADER " + ldh + " 0 ['4']"), std::string::npos) << report;

  document back;
  ASSERT_TRUE(opendxf("C:\\DWG\\W.DXF", back).ok);
  EXPECT_EQ(back.style("SIMPLEX")->font, "simplex.shx");
  const entity* blw = back.byhandle(lwh);
  EXPECT_EQ(blw->startwidths, lw.startwidths);
  EXPECT_EQ(blw->endwidths, lw.endwidths);
  EXPECT_TRUE(blw->xdata.empty());  // the style's data stay with the style
  EXPECT_DOUBLE_EQ(back.byhandle(plh)->constantwidth, 0.3);
  const entity* bld = back.byhandle(ldh);
  EXPECT_DOUBLE_EQ(bld->arrowsize, 0.18);
  EXPECT_EQ(bld->leadertype, 3);
  EXPECT_EQ(bld->xdata, ld.xdata);
  EXPECT_EQ(back.byhandle(plainh)->leadertype, 0);
  EXPECT_EQ(back.byhandle(plainh)->arrowsize, 0);
}

// A drawing written by the independent writer (as a prototype or a library drawing from
// elsewhere is): its layers, styles, entities, widths, long texts and extended data are read.
TEST_F(caddxf, adrawingfromanotherwriterisread) {
  const std::string script = drive.root() + "/write.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "doc = ezdxf.new('R2000')\n"
                           "doc.layers.add('REBAR', color=1)\n"
                           "doc.styles.add('ROMANS', font='romans.shx')\n"
                           "msp = doc.modelspace()\n"
                           "msp.add_line((0, 0), (120.5, 0), dxfattribs={'layer': 'REBAR', 'color': 3})\n"
                           "t = msp.add_text('3-#5', dxfattribs={'height': 4, 'rotation': 30, 'style': 'ROMANS'})\n"
                           "t.set_placement((10, 5))\n"
                           "msp.add_lwpolyline([(0, 0, 0.5, 0.5, 0), (10, 0, 0.25, 0.75, 0.5), (10, 10, 0, 0, 0)],"
                           " format='xyseb', close=True)\n"
                           "msp.add_arc((1, 2), 3, 0, 90)\n"
                           "msp.add_mtext('A' * 300, dxfattribs={'char_height': 2})\n"
                           "doc.appids.add('TrilkCAD')\n"
                           "l = msp.add_line((0, 0), (1, 1))\n"
                           "l.set_xdata('TrilkCAD', [(1000, 'L12'), (1070, 3), (1040, 2.5)])\n"
                           "doc.saveas(sys.argv[1])\n";
  const std::string out = platform::hostpath("C:\\DWG\\OTHER.DXF");
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  ASSERT_EQ(testsupport::pythonoutput(script + " " + out), "");
  document d;
  const fileresult r = opendxf("C:\\DWG\\OTHER.DXF", d);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_NE(d.findlayer("REBAR"), nullptr);
  EXPECT_EQ(d.findlayer("REBAR")->color, 1);
  ASSERT_NE(d.style("ROMANS"), nullptr);
  EXPECT_EQ(d.style("ROMANS")->font, "romans.shx");
  std::vector<const entity*> kinds[16];
  for (const auto& h : d.order()) kinds[static_cast<int>(d.byhandle(h)->kind)].push_back(d.byhandle(h));
  ASSERT_EQ(kinds[static_cast<int>(entitykind::line)].size(), 2u);
  const entity& l = *kinds[static_cast<int>(entitykind::line)][0];
  EXPECT_EQ(l.layer, "REBAR");
  EXPECT_EQ(l.color, 3);
  near(l.points[1], {120.5, 0, 0});
  const entity& linked = *kinds[static_cast<int>(entitykind::line)][1];
  ASSERT_EQ(linked.xdata.count("TrilkCAD"), 1u);
  const xdatalist& x = linked.xdata.at("TrilkCAD");
  ASSERT_EQ(x.size(), 3u);
  EXPECT_EQ(x[0].text, "L12");
  EXPECT_EQ(x[1].number, 3);
  EXPECT_EQ(x[2].number, 2.5);
  ASSERT_EQ(kinds[static_cast<int>(entitykind::text)].size(), 1u);
  const entity& t = *kinds[static_cast<int>(entitykind::text)][0];
  EXPECT_EQ(t.text, "3-#5");
  EXPECT_EQ(t.style, "ROMANS");
  EXPECT_NEAR(t.rotation, 3.14159265358979323846 / 6, 1e-9);
  near(t.points[0], {10, 5, 0});
  ASSERT_EQ(kinds[static_cast<int>(entitykind::lwpolyline)].size(), 1u);
  const entity& pl = *kinds[static_cast<int>(entitykind::lwpolyline)][0];
  EXPECT_TRUE(pl.closed);
  ASSERT_EQ(pl.points.size(), 3u);
  EXPECT_EQ(pl.startwidths, (std::vector<double>{0.5, 0.25, 0}));
  EXPECT_EQ(pl.endwidths, (std::vector<double>{0.5, 0.75, 0}));
  EXPECT_EQ(pl.bulges, (std::vector<double>{0, 0.5, 0}));
  ASSERT_EQ(kinds[static_cast<int>(entitykind::arc)].size(), 1u);
  EXPECT_NEAR(kinds[static_cast<int>(entitykind::arc)][0]->endangle, 3.14159265358979323846 / 2, 1e-9);
  ASSERT_EQ(kinds[static_cast<int>(entitykind::mtext)].size(), 1u);
  EXPECT_EQ(kinds[static_cast<int>(entitykind::mtext)][0]->text, std::string(300, 'A'));  // its chunks joined
  // Saved again, it passes the independent audit.
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\OTHER.DXF").ok);
  const std::string report = audit("C:\\DWG\\OTHER.DXF");
  EXPECT_NE(report.find("errors 0\nfixes 0\n"), std::string::npos) << report;
}

// A block is written once with its entities; each reference places it scaled and turned, and
// the independent reader sees the references. A file from elsewhere keeps the entities of its
// blocks in the blocks, not in the model space.
TEST_F(caddxf, blocksAndTheirReferencesSurvive) {
  document d;
  blockdef* b = d.addblock("T22");
  ASSERT_NE(b, nullptr);
  // A name the file cannot hold is taken as an allowed one, the same for its references.
  ASSERT_NE(d.addblock("A/B"), nullptr);
  EXPECT_EQ(d.addblock("A/B"), d.block("a_b"));
  EXPECT_EQ(d.addblock("A/B")->name, "A_B");
  d.blocks.erase("A_B");
  b->entities.push_back(line(0, 0, 10, 0));
  b->entities.push_back(line(10, 0, 10, 5));
  entity ref;
  ref.kind = entitykind::blockref;
  ref.blockname = "t22";
  ref.layer = "REBAR";
  ref.points = {{100, 50, 0}};
  ref.scale = {2, 3, 1};
  ref.rotation = 3.14159265358979323846 / 2;
  const std::string rh = d.add(ref).handle;
  entity orphan = ref;
  orphan.blockname = "NONE";
  d.add(orphan);  // a reference to a block the drawing does not hold is not written
  const auto box = d.boundingbox(*d.byhandle(rh));
  ASSERT_TRUE(box);
  near(box->min, {85, 50, 0});  // (10, 5) scaled to (20, 15), turned a quarter
  near(box->max, {100, 70, 0});
  drive.write("C:\\DWG\\keep.txt", "");
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\BLOCKS.DXF").ok);
  const std::string report = audit("C:\\DWG\\BLOCKS.DXF");
  EXPECT_NE(report.find("errors 0\nfixes 0\n"), std::string::npos) << report;
  EXPECT_NE(report.find("INSERT " + rh + " REBAR"), std::string::npos) << report;
  document back;
  ASSERT_TRUE(opendxf("C:\\DWG\\BLOCKS.DXF", back).ok);
  ASSERT_EQ(back.count(), 1u);
  const entity& r = *back.byhandle(rh);
  EXPECT_EQ(r.kind, entitykind::blockref);
  EXPECT_EQ(r.scale, (point{2, 3, 1}));
  EXPECT_NEAR(r.rotation, 3.14159265358979323846 / 2, 1e-9);
  ASSERT_NE(back.block("T22"), nullptr);
  ASSERT_EQ(back.block("T22")->entities.size(), 2u);
  near(back.block("T22")->entities[1].points[1], {10, 5, 0});

  const std::string script = drive.root() + "/blocks.py";
  std::ofstream(script) << "import sys, ezdxf\n"
                           "doc = ezdxf.new('R2000')\n"
                           "blk = doc.blocks.new(name='HOOK', base_point=(1, 1))\n"
                           "blk.add_line((1, 1), (5, 1))\n"
                           "msp = doc.modelspace()\n"
                           "msp.add_blockref('HOOK', (20, 0))\n"
                           "msp.add_line((0, 0), (1, 0))\n"
                           "doc.saveas(sys.argv[1])\n";
  const std::string out = platform::hostpath("C:\\DWG\\OTHERBLK.DXF");
  ASSERT_EQ(testsupport::pythonoutput(script + " " + out), "");
  document other;
  ASSERT_TRUE(opendxf("C:\\DWG\\OTHERBLK.DXF", other).ok);
  ASSERT_EQ(other.count(), 2u);  // the reference and the line; the block's line stays in it
  ASSERT_NE(other.block("HOOK"), nullptr);
  EXPECT_EQ(other.block("HOOK")->base, (point{1, 1, 0}));
  const auto placed = other.boundingbox(*other.byhandle(other.order().front()));
  ASSERT_TRUE(placed);
  near(placed->min, {20, 0, 0});
  near(placed->max, {24, 0, 0});
}

// Drawings come from elsewhere: a count the file cannot hold or a cut file is refused with the
// drawing's name, and nothing escapes the reader; a long line is read whole.
TEST_F(caddxf, craftedfilesarerefusedbyname) {
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"spline knots", "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n72\n2000000000\n0\nENDSEC\n0\nEOF\n"},
      {"spline control points", "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n73\n  99999999999999\n0\nENDSEC\n0\nEOF\n"},
      {"leader vertices", "0\nSECTION\n2\nENTITIES\n0\nLEADER\n76\n2000000000\n0\nENDSEC\n0\nEOF\n"},
      {"polyline count", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n1000000\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n"},
      {"negative count", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n-5\n0\nENDSEC\n0\nEOF\n"},
      {"hatch edges", "0\nSECTION\n2\nENTITIES\n0\nHATCH\n93\n2000000000\n0\nENDSEC\n0\nEOF\n"},
      {"cut file", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.0\n"},
      {"not a code", "0\nSECTION\nX\nENTITIES\n0\nEOF\n"},
  };
  EXPECT_EQ(std::string(cases[0].text).size(), 59u);
  for (const auto& c : cases) {
    drive.write("C:\\DWG\\BAD.DXF", c.text);
    document back;
    back.add(line(0, 0, 1, 1));
    fileresult r{};
    ASSERT_NO_THROW(r = opendxf("C:\\DWG\\BAD.DXF", back)) << c.why;
    EXPECT_FALSE(r.ok) << c.why;
    EXPECT_NE(r.error.find("C:\\DWG\\BAD.DXF"), std::string::npos) << c.why << ": " << r.error;
    EXPECT_EQ(back.order().size(), 1u) << c.why;  // the document is left as it was
  }
  // A line longer than other readers' buffers is a text whole.
  drive.write("C:\\DWG\\LONG.DXF", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n2AC\n1\n" + std::string(5000, 'x') +
                                      "\n0\nENDSEC\n0\nEOF\n");
  document longline;
  ASSERT_TRUE(opendxf("C:\\DWG\\LONG.DXF", longline).ok);
  ASSERT_NE(longline.byhandle("2AC"), nullptr);
  EXPECT_EQ(longline.byhandle("2AC")->text, std::string(5000, 'x'));
  // A count the file does hold is read.
  drive.write("C:\\DWG\\OK.DXF",
              "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\n2AB\n90\n2\n70\n0\n10\n0\n20\n0\n10\n5\n20\n5\n0\nENDSEC\n0\nEOF\n");
  document good;
  ASSERT_TRUE(opendxf("C:\\DWG\\OK.DXF", good).ok);
  ASSERT_NE(good.byhandle("2AB"), nullptr);
  EXPECT_EQ(good.byhandle("2AB")->points.size(), 2u);
}

// Groups of a DXF text, one code or value a line.
std::string dxflines(std::initializer_list<const char*> items) {
  std::string out;
  for (const char* i : items) out += std::string(i) + "\n";
  return out;
}

// A number no drawing holds (beyond a double, not a number, infinite), in an entity the program
// draws or one it only keeps, refuses the file naming it and the line; one too small to hold
// is read as nothing.
TEST_F(caddxf, numbersnodrawingholdsarerefusedwiththeirline) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {dxflines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1e400", "0", "ENDSEC", "0", "EOF"}), 8},
      {dxflines({"0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "10", "0", "40", "nan", "0", "ENDSEC", "0", "EOF"}), 10},
      {dxflines({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "10", "-inf", "0", "ENDSEC", "0", "EOF"}), 8},
      {dxflines({"0", "SECTION", "2", "ENTITIES", "0", "SPLINE", "100", "AcDbSpline", "10", "-1e400", "0", "ENDSEC",
                 "0", "EOF"}),
       10},
      {dxflines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "10", "1,5e999", "0", "ENDBLK", "0", "ENDSEC",
                 "0", "EOF"}),
       10},
  };
  for (const auto& c : cases) {
    drive.write("C:\\DWG\\NUMBERS.DXF", c.text);
    document back;
    const fileresult r = opendxf("C:\\DWG\\NUMBERS.DXF", back);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find("C:\\DWG\\NUMBERS.DXF"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("line " + std::to_string(c.line)), std::string::npos) << r.error;
  }
  drive.write("C:\\DWG\\TINY.DXF", dxflines({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1e-400", "11", "2", "0",
                                             "ENDSEC", "0", "EOF"}));
  document tiny;
  ASSERT_TRUE(opendxf("C:\\DWG\\TINY.DXF", tiny).ok);
  ASSERT_EQ(tiny.count(), 1u);
  EXPECT_EQ(tiny.inorder()[0]->points[1].x, 2);
}

// A POLYLINE of a block broken off by another entity before its VERTEX: the vertex is dropped,
// nothing else is touched (it was written through a moved vector once), and what was read saves
// and opens again. The same 96 bytes seed the reader's fuzzer.
TEST_F(caddxf, avertexafteranotherentityofablocktouchesnothing) {
  const std::string text = dxflines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "POLYLINE", "0", "LINE", "0",
                                     "VERTEX", "10", "1", "0", "SEQEND", "0", "ENDBLK", "0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(text.size(), 96u);
  drive.write("C:\\DWG\\VERTEX.DXF", text);
  document d;
  ASSERT_TRUE(opendxf("C:\\DWG\\VERTEX.DXF", d).ok);
  ASSERT_NE(d.block("B"), nullptr);
  const auto& inner = d.block("B")->entities;
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0].kind, entitykind::polyline);
  EXPECT_TRUE(inner[0].points.empty());
  EXPECT_EQ(inner[1].kind, entitykind::line);
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\VERTEX2.DXF").ok);
  document again;
  ASSERT_TRUE(opendxf("C:\\DWG\\VERTEX2.DXF", again).ok);
  ASSERT_NE(again.block("B"), nullptr);
  EXPECT_EQ(again.block("B")->entities.size(), 2u);
}

// A layer, style or block name the format forbids, wherever it enters (a file from elsewhere,
// the program's own calls), becomes one allowed name, the same for the table and for every
// reference; the detailer is told once for each; the saved file passes the independent audit.
TEST_F(caddxf, forbiddennamesaremappedthesamewherevertheyenter) {
  drive.write("C:\\DWG\\NAMES.DXF",
              dxflines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "Site\\Level 2", "62", "3",
                        "70", "0", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "T1/2",
                        "10", "0", "20", "0", "0", "LINE", "8", "Site\\Level 2", "10", "0", "20", "0", "11", "1", "21", "0",
                        "0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "INSERT", "8", "Site\\Level 2",
                        "2", "T1/2", "10", "5", "20", "5", "0", "POINT", "8", "Site\\Level 2", "10", "1", "20", "1", "0",
                        "ENDSEC", "0", "EOF"}));
  document d;
  ASSERT_TRUE(opendxf("C:\\DWG\\NAMES.DXF", d).ok);
  ASSERT_NE(d.findlayer("Site_Level 2"), nullptr);
  EXPECT_EQ(d.findlayer("Site\\Level 2"), d.findlayer("Site_Level 2"));
  EXPECT_EQ(d.findlayer("Site_Level 2")->color, 3);
  ASSERT_NE(d.block("T1_2"), nullptr);
  EXPECT_EQ(d.block("T1_2")->entities.at(0).layer, "Site_Level 2");
  ASSERT_EQ(d.count(), 2u);
  EXPECT_EQ(d.inorder()[0]->kind, entitykind::blockref);
  EXPECT_EQ(d.inorder()[0]->blockname, "T1_2");
  EXPECT_EQ(d.inorder()[1]->layer, "Site_Level 2");
  ASSERT_EQ(d.readnotes.size(), 2u);
  EXPECT_NE(d.readnotes[0].find("\"Site\\Level 2\""), std::string::npos) << d.readnotes[0];
  EXPECT_NE(d.readnotes[0].find("\"Site_Level 2\""), std::string::npos) << d.readnotes[0];
  EXPECT_NE(d.readnotes[1].find("\"T1_2\""), std::string::npos) << d.readnotes[1];
  // The program's own calls take the same names.
  EXPECT_EQ(&d.addlayer("Site\\Level 2"), d.findlayer("Site_Level 2"));
  EXPECT_EQ(d.addstyle("Rom:ans").name, "Rom_ans");
  EXPECT_EQ(d.addblock("T1/2"), d.block("T1_2"));
  EXPECT_EQ(document::tablename(std::string(300, 'x')).size(), 255u);
  // A character beyond code page 1252 (an escape) counts as one and is never halved.
  EXPECT_EQ(document::tablename(std::string(254, 'x') + "\\U+4E2D\\U+4E2D"), std::string(254, 'x') + "\\U+4E2D");
  // A character beyond 16 bits is one character of two halves, kept or cut whole.
  EXPECT_EQ(document::tablename(std::string(254, 'x') + "\\U+D83D\\U+DE00<"), std::string(254, 'x') + "\\U+D83D\\U+DE00");
  EXPECT_EQ(document::tablename(std::string(255, 'x') + "\\U+D83D\\U+DE00<"), std::string(255, 'x'));
  EXPECT_TRUE(document::validtablename("\\U+4E2D-\x80"));
  entity placed;
  placed.kind = entitykind::blockref;
  placed.blockname = "T1/2";
  placed.layer = "New|Layer";
  placed.points = {{0, 0, 0}};
  d.add(placed);
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\NAMES2.DXF").ok);
  const std::string report = audit("C:\\DWG\\NAMES2.DXF");
  EXPECT_NE(report.find("errors 0\nfixes 0\n"), std::string::npos) << report;
  EXPECT_NE(report.find("INSERT " + d.order().back() + " New_Layer"), std::string::npos) << report;
  const std::string saved = drive.read("C:\\DWG\\NAMES2.DXF");
  EXPECT_EQ(saved.find("T1/2"), std::string::npos);
  EXPECT_EQ(saved.find("Site\\Level"), std::string::npos);
}

// Texts as the program holds them (code page 1252, \U+XXXX beyond it): an R12 to R2004 file in
// its code page (ANSI_1252 when it names none), a later one in UTF-8; the escapes of characters
// code page 1252 holds become them. The save names its code page; a drawing holding a character
// beyond 16 bits is saved in UTF-8 (R2007), where that character is one.
TEST_F(caddxf, textsarereadintheircodepageandsavedinansi1252) {
  const struct {
    const char* why;
    std::string text;
    std::string layer, value;
    std::string saved = value;  // the value as the saved file holds it
  } cases[] = {
      {"R12 without a code page",
       dxflines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0", "SECTION", "2",
                 "ENTITIES", "0", "TEXT", "8", "Bewehrung_\xE4\xF6\xFC", "1", "\x80 5 \\U+00D8 \\U+4E2D", "0", "ENDSEC", "0",
                 "EOF"}),
       "Bewehrung_\xE4\xF6\xFC", "\x80 5 \xD8 \\U+4E2D"},
      {"R2000 in ANSI_1251",
       dxflines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "9", "$DWGCODEPAGE", "3", "ANSI_1251", "0",
                 "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "TEXT", "8", "\xC0\xF0\xEC", "1", "\xE4\xEB\xE8\xED\xE0 5",
                 "0", "ENDSEC", "0", "EOF"}),
       "\\U+0410\\U+0440\\U+043C", "\\U+0434\\U+043B\\U+0438\\U+043D\\U+0430 5"},
      {"R2018 in UTF-8",
       dxflines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1032", "0", "ENDSEC", "0", "SECTION", "2",
                 "ENTITIES", "0", "TEXT", "8", "Bewehrung_\xC3\xA4\xC3\xB6\xC3\xBC", "1", "\xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80", "0",
                 "ENDSEC", "0", "EOF"}),
       "Bewehrung_\xE4\xF6\xFC", "\x80 \\U+4E2D \\U+D83D\\U+DE00", "\xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    drive.write("C:\\DWG\\CP.DXF", c.text);
    document d;
    const fileresult r = opendxf("C:\\DWG\\CP.DXF", d);
    ASSERT_TRUE(r.ok) << c.why << ": " << r.error;
    ASSERT_EQ(d.count(), 1u) << c.why;
    EXPECT_EQ(d.inorder()[0]->layer, c.layer) << c.why;
    EXPECT_EQ(d.inorder()[0]->text, c.value) << c.why;
    ASSERT_TRUE(savedxf(d, "C:\\DWG\\CP2.DXF").ok);
    const std::string saved = drive.read("C:\\DWG\\CP2.DXF");
    EXPECT_NE(saved.find("$DWGCODEPAGE\n  3\nANSI_1252\n"), std::string::npos) << c.why;
    EXPECT_NE(saved.find("\n" + c.saved + "\n"), std::string::npos) << c.why;
    EXPECT_NE(saved.find(c.saved == c.value ? "\nAC1015\n" : "\nAC1021\n"), std::string::npos) << c.why;
    document again;
    ASSERT_TRUE(opendxf("C:\\DWG\\CP2.DXF", again).ok);
    EXPECT_EQ(again.inorder().at(0)->text, c.value) << c.why;
  }
}

// A save that cannot be written whole (the disk full, here the file size limit) fails with the
// drawing's name and leaves the old drawing and no temporary file.
TEST_F(caddxf, afailedsavekeepstheolddrawing) {
  drive.write("C:\\DWG\\FULL.DXF", "old drawing");
  document d;
  for (int i = 0; i < 2000; ++i) d.add(line(i, 0, i, 100));
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const fileresult r = savedxf(d, "C:\\DWG\\FULL.DXF");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldsignal);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("C:\\DWG\\FULL.DXF"), std::string::npos) << r.error;
  std::ifstream in(drive.host("C:\\DWG\\FULL.DXF"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old drawing");
  std::size_t files = 0;
  for (const auto& f : std::filesystem::directory_iterator(drive.host("C:\\DWG"))) {
    ++files;
    EXPECT_EQ(f.path().filename().string(), "FULL.DXF");
  }
  EXPECT_EQ(files, 1u);
}

// A save killed midway once left "<name>.tmp<process>" beside the drawing; the next save takes
// away those of processes that no longer run, and never one still writing.
TEST_F(caddxf, asaveremovesthetemporariesofkilledsaves) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = "C:\\DWG\\J100-1.DXF.tmp" + std::to_string(child);
  const std::string running = "C:\\DWG\\J100-1.DXF.tmp" + std::to_string(::getppid());
  drive.write(dead, "0\nSECTION\n");
  drive.write(running, "0\nSECTION\n");
  drive.write("C:\\DWG\\J100-2.DXF.tmp" + std::to_string(child), "another drawing's");
  document d;
  d.add(line(0, 0, 1, 1));
  ASSERT_TRUE(savedxf(d, "C:\\DWG\\J100-1.DXF").ok);
  EXPECT_FALSE(std::filesystem::exists(drive.host(dead)));
  EXPECT_TRUE(std::filesystem::exists(drive.host(running)));
  EXPECT_TRUE(std::filesystem::exists(drive.host("C:\\DWG\\J100-2.DXF.tmp" + std::to_string(child))));
}

TEST(cadpicker, scriptedfailuresandsnaps) {
  document d;
  scriptpicker p;
  p.pointfailures = {"Input failed"};
  p.points = {point{1, 2, 0}};
  p.snaps = {{point{1, 2, 0}, point{1, 3, 0}}};
  EXPECT_THROW(p.getpoint(d, "A: ", nullptr), pickfailure);
  const point base{5, 5, 0};
  EXPECT_EQ(p.getpoint(d, "B: ", &base), (point{1, 2, 0}));
  EXPECT_EQ(p.snap(d, {1, 2, 0}, 1), (point{1, 3, 0}));
  EXPECT_EQ(p.snap(d, {7, 7, 0}, 1), (point{7, 7, 0}));
  EXPECT_FALSE(p.getpoint(d, "C: ", nullptr));
  EXPECT_EQ(p.transcript[1], "point: B:  (from a base point)");
  EXPECT_TRUE(document::validtablename("REBAR-TEXT"));
  for (const char* bad : {"", "A/B", "A:B", "A*", "A\\B", "A`B"}) EXPECT_FALSE(document::validtablename(bad)) << bad;
}

}  // namespace

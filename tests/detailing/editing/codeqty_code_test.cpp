// A function code typed into the Code column, with stand-ins for the drawing's picks and the
// structure generator; the tag length picked in the drawing.
#include "detailing/codeqty_support.h"

#include <algorithm>

#include "detailing/functiongrid/functiongrid.h"

#include "core/mathconst.h"

namespace edittest {
namespace {

// A blank line at the end of a list of n bars, for the function line.
int functionrow(int n) {
  int count = n + 1;
  detailing::resetarraytotallines(count);
  detailing::showgridpageofindex(1);
  return n + 1;
}

TEST_F(codeqtyscreen, sizePromptSuffixesAndMaterialCheck) {
  openjob();
  fill(2);
  struct row {
    std::string code, answer, suffix, size;
  };
  for (const row& r : {row{"GRID", "4P", "P", "4"}, row{"GRID", "ZZPD", "", ""}, row{"GRID", "4DD", "DD", "4"},
                       row{"LINE", "5", "", "5"}}) {
    const int i = functionrow(2);
    line(i) = store::barline{};
    std::string picked;
    detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline&, std::string& size, bool, bool, const std::string&) {
      picked = detailing::cq.pickedfunctioncode;
      const std::string s = core::trimvariant(size);
      line(i).szgr = core::padright(s.substr(0, s.size() - picked.size()), 12);
    };
    if (r.size.empty()) {
      // "ZZ" is no material: refused before the drawing is asked for a pick, the size is asked
      // again, and left empty.
      dialogs->expectinput("For GRID, this is the size of the bars Each Way", r.answer)
          .expectmsgbox("Material Code ZZ           Not Found")
          .expectinput("Size/Grade needs to be entered now.", "");
    } else {
      dialogs->expectinput("Size/Grade needs to be entered now.", r.answer);
    }
    type(i, ccode, r.code);
    EXPECT_EQ(picked, r.suffix) << r.answer;
    EXPECT_EQ(core::trimvariant(line(i).szgr), r.size) << r.answer;
    EXPECT_EQ(core::trimvariant(line(i).code), r.code);
  }
  // A suffix the code does not take is refused and the size asked again.
  const int i = functionrow(2);
  line(i) = store::barline{};
  dialogs->expectinput("Size/Grade", "5P").expectmsgbox("P: this is Not Valid for code: VARY").expectinput("Size/Grade", "5");
  type(i, ccode, "VARY");
  EXPECT_EQ(core::trimvariant(line(i).szgr), "5");
}

// The size box cancelled backs out of the function: the line is as it was before the code was
// typed, no function line without a size is left; answered empty it keeps its code (and no size).
TEST_F(codeqtyscreen, aCancelledSizeBoxPutsTheLineBack) {
  openjob();
  fill(2);
  const int i = functionrow(2);
  line(i) = store::barline{};
  dialogs->expectinputcancel("Size/Grade needs to be entered now.");
  type(i, ccode, "LINE");
  EXPECT_EQ(core::trimvariant(line(i).code), "");
  EXPECT_EQ(core::trimvariant(line(i).szgr), "");
  EXPECT_EQ(core::trimvariant(detailing::gridcelltextbycolumn(i, ccode)), "");
  dialogs->expectinput("Size/Grade needs to be entered now.", "");
  type(i, ccode, "LINE");
  EXPECT_EQ(core::trimvariant(line(i).code), "LINE");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(codeqtyscreen, codeRefusedInsideAFunctionGroupAndSpiralQuantity) {
  openjob();
  fill(3);
  line(1).functiongroup = 4;
  line(3).functiongroup = 4;
  line(2) = store::barline{};
  dialogs->expectmsgbox("Function code is not allowed in the middle of another function group!");
  type(2, ccode, "GRID");
  EXPECT_TRUE(core::isblanktext(line(2).code));
  const int i = functionrow(3);
  dialogs->expectinput("SPRL Enter quantity of bars", "x");
  type(i, ccode, "SPRL");
  EXPECT_EQ(line(i).qty, 0);
  EXPECT_EQ(core::trimvariant(line(i).code), "SPRL");
}

TEST_F(codeqtyscreen, rangOutlineChecksAndOpenings) {
  openjob();
  fill(1);
  const int i = functionrow(1);
  std::vector<detailing::cadentity> picks;
  std::vector<std::string> prompts;
  detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline& at, std::string& size, bool, bool, const std::string& prompt) {
    prompts.push_back(prompt);
    if (!picks.empty()) {
      detailing::cq.pickedentity = picks.front();
      picks.erase(picks.begin());
    }
    const std::string s = core::trimvariant(size);
    line(at.index).szgr = core::padright(s.substr(0, s.size() - 2), 12);
  };
  detailing::cadentity small;
  small.handle = "1A";
  small.kind = detailing::entitykind::circle;
  small.x2 = 7.99;
  small.y2 = 20;
  detailing::cadentity outline = small;
  outline.handle = "2B";
  outline.kind = detailing::entitykind::lwpolyline;
  outline.x2 = 8;
  outline.y2 = 8;
  detailing::codeqtyhooks.closepolyline = [](detailing::cadentity&) { return true; };
  detailing::cadentity opening;
  opening.handle = "FFFFFFFF";
  detailing::cadentity toolong;
  toolong.handle = "123456789";
  picks = {small, outline, opening, toolong};
  line(i).dim[2] = 55;
  dialogs->expectinput("RANG: You will Pick a Polyline", "4")
      .expectmsgbox("Range Function: Polyline too small")
      .expectmsgbox("Material Code              Not Found")
      .expectinput("Add PO to Pick Opgs", "4po");
  type(i, ccode, "RANG");
  EXPECT_EQ(core::trimvariant(line(i).szgr), "4");
  EXPECT_EQ(line(i).dim[1], -1);
  EXPECT_EQ(line(i).dim[2], 0);  // no stale opening
  ASSERT_GE(prompts.size(), 4u);
  EXPECT_EQ(prompts[2], "Opening 1 Pick next Opening to ignore (bars run thru)");
  EXPECT_TRUE(detailing::cq.pickedentity.empty());
}

// A new line takes Rq and X over from the line above before its code is typed; once the code
// is RANG, whose bars are counted by the runs it draws, the copied ones go and a typed one stays.
TEST_F(codeqtyscreen, aRangLineKeepsItsOwnRqAndXHoweverTheLineWasMade) {
  struct row {
    std::int32_t typedreq, req, times;
  };
  openjob();
  for (const row& r : {row{0, 0, 0}, row{3, 3, 0}}) {
    fill(1);
    line(1).req = 7;
    line(1).times = 2;
    const int i = functionrow(1);
    detailing::setsomefieldssameaslineabove(i);
    ASSERT_EQ(line(i).req, 7);
    if (r.typedreq != 0) line(i).req = r.typedreq;
    // A line inserted above moves the line, not what it took over.
    detailing::dg.dwork.assign(2, store::barline{});
    detailing::dg.dwork[1].code = core::padright("C", 4);
    detailing::insertarraylines(1);
    const int at = i + 1;
    detailing::cadentity outline;
    outline.handle = "2B";
    outline.kind = detailing::entitykind::lwpolyline;
    outline.closed = true;
    outline.x2 = 120;
    outline.y2 = 120;
    detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline& c, std::string& size, bool, bool,
                                                   const std::string&) {
      detailing::cq.pickedentity = outline;
      const std::string t = core::trimvariant(size);
      line(c.index).szgr = core::padright(t.substr(0, t.size() - 2), 12);
    };
    dialogs->expectinput("RANG: You will Pick a Polyline", "5");
    type(at, ccode, "RANG");
    EXPECT_EQ(core::trimvariant(line(at).code), "RANG");
    EXPECT_EQ(line(at).req, r.req) << r.typedreq;
    EXPECT_EQ(line(at).times, r.times) << r.typedreq;
    EXPECT_EQ(line(2).req, 7);  // the line above keeps its own
  }
}

// A new line under a structure's generated lines takes the Rq the detailer gave the structure,
// not the count of the structure's own positions its lines hold (a block wall's 7 bar
// positions); under a plain line it takes that line's.
TEST_F(codeqtyscreen, aNewLineTakesTheStructuresMultiplierNotItsCountOfPositions) {
  struct row {
    const char* above;  // the line above: a plain bar or a block wall's lift bar
    std::int32_t functionreq, req, taken;
  };
  openjob();
  for (const row& r : {row{"plain", 0, 7, 7}, row{"wall", 0, 7, 0}, row{"wall", 2, 14, 2}}) {
    SCOPED_TRACE(std::string(r.above) + " " + std::to_string(r.functionreq));
    fill(2);
    if (std::string(r.above) == "wall") {
      line(1) = store::barline{};
      line(1).code = core::padright("CMUV", 4);
      line(1).functiongroup = 2;
      line(1).req = r.functionreq;
      line(2).functiongroup = 2;
    }
    line(2).req = r.req;
    const int i = functionrow(2);
    detailing::setsomefieldssameaslineabove(i);
    EXPECT_EQ(line(i).req, r.taken);
  }
}

// A bar function is offered the size of the line above only when it is a bar size, and takes no
// mesh size; a mesh line is offered only a mesh size.
TEST_F(codeqtyscreen, aBarFunctionTakesOnlyABarSize) {
  openjob();
  settings::gs.parmsline70 = -1;
  struct row {
    std::string above, code, offered;
  };
  for (const row& r : {row{"SW2.1", "LINE", ""}, row{"5", "LINE", "5"}, row{"5", "MESH", ""}}) {
    fill(1);
    line(1).szgr = core::padright(r.above, 12);
    const int i = functionrow(1);
    line(i) = store::barline{};
    // The size box is answered with what it offers.
    dialogs->allowunscripted(true);
    const std::size_t shown = dialogs->transcript().size();
    type(i, ccode, r.code);
    dialogs->allowunscripted(false);
    std::string offered = "(no size box)";
    for (std::size_t k = shown; k < dialogs->transcript().size(); ++k) {
      const std::string& e = dialogs->transcript()[k];
      if (e.find("Size/Grade needs to be entered now") == std::string::npos) continue;
      const auto q = e.rfind(" -> \"");
      offered = e.substr(q + 5, e.find('"', q + 5) - q - 5);
      break;
    }
    EXPECT_EQ(offered, r.offered) << r.above << " above " << r.code;
    EXPECT_EQ(core::trimvariant(line(i).szgr), r.offered) << r.above << " above " << r.code;
  }
  fill(1);
  const int i = functionrow(1);
  line(i) = store::barline{};
  dialogs->expectinput("Size/Grade", "SW2.1")
      .expectmsgbox("SW2.1 is a mesh size: the LINE function lays bars.")
      .expectinput("Size/Grade", "5");
  type(i, ccode, "LINE");
  EXPECT_EQ(core::trimvariant(line(i).szgr), "5");
}

TEST_F(codeqtyscreen, beamStartsFromTheBeamAboveAndPanelIdIsAsked) {
  openjob();
  fill(1);
  int count = 4;
  detailing::resetarraytotallines(count);
  line(2) = store::barline{};
  line(2).code = "BEAM";
  line(2).dfinputs[1] = 11;
  line(2).dfinputs[49] = 9;
  line(2).dim[3] = 33;
  line(2).commentexpanded = core::padright("BEAM TEXT", 50);
  line(3) = store::barline{};
  line(3).code = "PANL";
  line(4) = store::barline{};
  dialogs->expectinput("To Initialize this from the BEAM on line # 2, then", "3")
      .expectmsgbox("Line 3 does not contain a BEAM function! Please try again . . .")
      .expectinput("BEAM on line # 2", "4")
      .expectmsgbox("Line 4 is invalid. Please try again . . .")
      .expectinput("BEAM on line # 2", "2");
  type(4, ccode, "BEAM");
  EXPECT_EQ(line(4).dfinputs[1], 11);
  EXPECT_EQ(line(4).dfinputs[49], 0);
  EXPECT_EQ(line(4).dim[3], 33);
  EXPECT_EQ(core::trimvariant(line(4).commentexpanded), "BEAM TEXT");
  // A stiffener below a panel takes its groups from the panel and a width.
  count = 5;
  detailing::resetarraytotallines(count);
  line(5) = store::barline{};
  line(3).dfinputs[2] = 100;
  line(3).dfinputs[3] = 4;
  line(3).dfinputs[13] = 10;
  line(3).dfinputs[14] = 10;
  line(3).dfinputs[15] = 50;
  dialogs->expectinput("Enter the Stiffener width below, ex 2-0", "2-0");
  type(5, ccode, "STIF");
  EXPECT_EQ(line(5).dfinputs[2], 96);
  EXPECT_EQ(line(5).dfinputs[3], 92);
  // 2-0 and the bar do not fit before the opening: only the position after it.
  EXPECT_EQ(line(5).dfinputs[4], 10 + 50 + 4);
  EXPECT_EQ(line(5).dfinputs[8], 0);
}

TEST_F(codeqtyscreen, pickedAndDrawnStructureInsertsTheGeneratedBars) {
  openjob();
  fill(2);
  const int i = functionrow(2);
  line(i).callno = 3;
  detailing::cadentity circle;
  circle.handle = "C1";
  circle.kind = detailing::entitykind::circle;
  circle.centerx = 12;
  circle.centery = 34;
  detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline& at, std::string& size, bool, bool, const std::string&) {
    detailing::cq.pickedentity = circle;
    line(at.index).szgr = core::padright("SW2.1", 12);
  };
  int deleted = 0;
  detailing::codeqtyhooks.deleteentity = [&](detailing::cadentity& e) { deleted += e.handle == "C1"; };
  detailing::codeqtyhooks.structureoutline = [](double, double, double, const functions::codedline&, core::flag) {
    detailing::cadentity o;
    o.handle = "0D";
    return o;
  };
  // The drawing's side of the generated lines: marks, range labels and stock lengths as they were.
  detailing::codeqtyhooks.rangbentlabelsdraw = [] {};
  detailing::codeqtyhooks.rangstocklengths = [](const store::barline&, std::vector<store::barline>&) {};
  detailing::codeqtyhooks.structuredispatch = [](const detailing::cadentity& e, const functions::codedline& at,
                                                 std::vector<store::barline>& w, core::flag) {
    EXPECT_EQ(e.handle, "0D");
    // The line comes with the slot its code was typed as.
    EXPECT_STREQ(at.traits().code, "CIRC");
    w.assign(3, store::barline{});
    w[1].szgr = core::padright("4", 12);
    w[1].qty = 8;
    w[2].szgr = core::padright("4", 12);
    w[2].qty = 9;
    detailing::cq.structurerunsreport = "2 runs";
  };
  dialogs->expectinput("Size/Grade", "4PD").expectmsgbox("2 runs");
  type(i, ccode, "CIRC");
  // The function's inputs were shown for it.
  EXPECT_NE(std::find(detailing::fcg.fpromptlabel.begin(), detailing::fcg.fpromptlabel.end(), "Act Y/N"),
            detailing::fcg.fpromptlabel.end());
  EXPECT_EQ(deleted, 1);
  ASSERT_EQ(detailing::dg.n(), i + 2);
  EXPECT_EQ(line(i + 1).qty, 8);
  EXPECT_EQ(line(i + 2).qty, 9);
  const auto& co = detailing::cq.callouts.at(3);
  EXPECT_EQ(co.structurex, 12);
  EXPECT_EQ(co.structurey, 34);
  EXPECT_NE(co.structureplaced, 0);
  EXPECT_EQ(co.handle1, "0D      ");
  EXPECT_TRUE(detailing::cq.pickedentity.empty());
  EXPECT_TRUE(detailing::cq.pickedfunctioncode.empty());
  EXPECT_TRUE(detailing::cq.structurerunsreport.empty());
}

TEST_F(codeqtyscreen, meshOutlineSuggestsTheSideOfTheNetArea) {
  openjob();
  fill(1);
  const int i = functionrow(1);
  detailing::cadentity outline;
  outline.handle = "A0";
  outline.kind = detailing::entitykind::lwpolyline;
  outline.x2 = 120;
  outline.y2 = 120;
  outline.area = 14400;
  detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline& at, std::string&, bool, bool, const std::string&) {
    detailing::cq.pickedentity = outline;
    line(at.index).szgr = core::padright("SW2.1", 12);
  };
  detailing::codeqtyhooks.updateentity = [](detailing::cadentity&) {};  // the outline kept in the drawing
  detailing::codeqtyhooks.selectoutlinesinarea = [&](double, double, double, double) {
    detailing::cadentity hole;
    hole.handle = "B1";
    hole.area = 576;
    return std::vector<detailing::cadentity>{outline, hole};
  };
  // A bar size is no mesh: refused before the pick, and asked again.
  dialogs->expectinput("Add P to Pick a Polyline", "4P")
      .expectmsgbox("4 is not a mesh size, sheets/rolls, examples are: SW2.1   RW1.4")
      .expectinput("Add P to Pick a Polyline", "SW2.1P")
      .expectmsgbox("1 Enclosed Polylines, Total sq ft = 4.00\r\n\r\nNet Total sq ft = 96");
  type(i, ccode, "MESH");
  // 96 square feet: 470 quarter-inches, or the whole inch when tag lengths round to it.
  EXPECT_EQ(line(i).dfinputs[1], core::roundtowholeinchifset(470));
  EXPECT_EQ(line(i).dfinputs[2], line(i).dfinputs[1]);
}

TEST_F(codeqtyscreen, tagLengthFromAnArcPickedInTheDrawing) {
  openjob();
  fill(1);
  struct row {
    detailing::entitykind kind;
    double length, radius, bulge;
    std::int32_t tag, r;
    std::string typ;
  };
  for (const row& r : {row{detailing::entitykind::arc, core::pi * 12 - 1, 12, 0, 147, 48, "9"},
                       row{detailing::entitykind::arc, 50, 12, 0, 200, 48, "37"},
                       row{detailing::entitykind::lwpolyline, 60, 0, -1.5, 240, 0, "37"},
                       row{detailing::entitykind::line, 30, 0, 0, 120, 0, ""}}) {
    line(1).typ = "   ";
    line(1).dim = {};
    detailing::cadentity e;
    e.handle = "E";
    e.kind = r.kind;
    e.radius = r.radius;
    e.bulge1 = r.bulge;
    e.v2x = 10;
    detailing::codeqtyhooks.cadpickstructure = [&](const functions::codedline&, std::string&, bool, bool, const std::string&) {
      detailing::cq.pickedentity = e;
    };
    detailing::codeqtyhooks.pickedlength = [&](const detailing::cadentity&) { return r.length; };
    type(1, csize, "4p");
    EXPECT_EQ(core::trimvariant(line(1).szgr), "4");
    EXPECT_EQ(line(1).dim[12] > 0, r.r > 0 || r.bulge != 0) << r.length;
    if (r.r > 0) {
      EXPECT_EQ(line(1).dim[12], r.r);
    }
    EXPECT_EQ(core::trimvariant(line(1).typ), r.typ) << r.length;
  }
}

}  // namespace
}  // namespace edittest

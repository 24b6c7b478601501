// Lengths picked, span and spacing, and structure picks in the drawing.
#include "cad/structures/picking/picking.h"

#include <algorithm>

#include "cad/cadtextfixture.h"
#include "cad/drawing/cadpick.h"
#include "core/files.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"

namespace {

using namespace cadtest;

// Both fixtures share process-wide state: the detailing::cq pick record and the hooks. SetUp and
// TearDown therefore each reset them, and no test inherits a pick from the one before.
class picking : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    detailing::cq = detailing::codeqtystate{};
    // The hook reports success by its return value, while the cad function fills a flag. The
    // lambda joins the two, so detailing code under test reaches the real drawing pick.
    detailing::editinghooks.cadpicktwopoints = [](std::int32_t& length) {
      flag ok = 0;
      cad::cadpicktwopoints(length, ok);
      return ok != 0;
    };
  }
  // Undone in the reverse order of SetUp: the state and the hook go first, the base fixture last.
  void TearDown() override {
    detailing::cq = detailing::codeqtystate{};
    detailing::editinghooks.cadpicktwopoints = nullptr;
    cadprims::TearDown();
  }
  // Returns the handle because scripted entity picks name their entity by handle.
  std::string addline(double x1, double y1, double x2, double y2) {
    entity l;
    l.kind = entitykind::line;
    l.points = {{x1, y1, 0}, {x2, y2, 0}};
    return doc->add(l).handle;
  }
  static store::barline line(const std::string& code) {
    store::barline l;
    l.code = core::padright(code, 4);
    return l;
  }
};

// "--" measures a length on the drawing for the calculator and leaves a structure pick in
// progress as it was.
TEST_F(picking, theCalculatorStartsFromTwoPickedPoints) {
  // Flags hold -1 for true. With imperial lengths on, lengths count quarter inches, so 30 inches
  // are 120.
  settings::gs.isimperiallengths = -1;
  detailing::cq.pickedfunctioncode = "PD";
  detailing::cq.pickedentity.handle = "ABC";
  dialogs->expectmsgbox("Pick Length from CAD Drawing?", platform::resyes);
  dialogs->expectmsgbox("Entity not selected. Try again to pick?", platform::resno);
  // The entity pick comes first. An empty answer cancels it, and the No to trying again leads on
  // to the two points, 30 inches apart.
  picks->entities = {std::nullopt};
  picks->points = {point{10, 5, 0}, point{40, 5, 0}};
  // Starts at a value no pick gives, so a calculator that never opened would show.
  std::int32_t initial = -1;
  // Stands in for the calculator window: it notes the length the window would open with, then
  // leaves 500 as the user's result, which lengthcalcwrap must return.
  detailing::calculatorhooks.showlencalc = [&] {
    initial = detailing::lc.lencalcinitiallength;
    detailing::lc.lencalcresult = 500;
  };
  std::string text = "--";
  EXPECT_EQ(detailing::lengthcalcwrap(text), 500);
  EXPECT_EQ(initial, 120);
  EXPECT_EQ(text, "");
  EXPECT_EQ(detailing::cq.pickedfunctioncode, "PD");
  EXPECT_EQ(detailing::cq.pickedentity.handle, "ABC");
  EXPECT_EQ(doc->count(), 0u);
  // The hook captures a local of this test by reference, so it has to be gone before the test
  // returns.
  detailing::resetcalculatorhooks();
}

TEST_F(picking, spanAndSpacingCounts) {
  settings::gs.isimperiallengths = -1;
  struct row {
    const char* answer;
    const char* count;
    const char* note;
  };
  // 12-00 is 144 inches; at 18 inches that is 8 spaces, hence 9 bars. The count carries a trailing
  // blank, and a final N asks for the spacing as a note.
  const row cases[] = {
      {"12-00,18\"", "9 ", ""},        // the inch mark makes the spacing 1-06
      {"12-00,18\"N", "9 ", "spac 18\""},
      {"12-00,18", "", ""},           // 18 feet: no bar fits
      {"12-00,", "", ""},             // nothing after the only comma
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.answer);
    dialogs->expectinput("", c.answer);
    // The note starts filled, so an empty expected note proves that it was cleared and not just
    // left alone.
    std::string cell = "ss", note = "x";
    EXPECT_EQ(cad::spanspacing(cell, note, "5"), c.count);
    EXPECT_EQ(cell, c.count);
    EXPECT_EQ(note, c.note);
  }
  // Ten groups with an @ each, one more than the nine allowed: the message appears and the cell
  // comes back empty.
  dialogs->expectinput("", "12-00,1@6,1@6,1@6,1@6,1@6,1@6,1@6,1@6,1@6,1@6");
  dialogs->expectmsgbox("Too many @ signs, 9 maximum");
  std::string cell = "SS", note;
  EXPECT_EQ(cad::spanspacing(cell, note, "5"), "");
  // A cell that holds a plain count asks nothing and comes back unchanged.
  std::string other = "12";
  EXPECT_EQ(cad::spanspacing(other, note, "5"), "12");
}

TEST_F(picking, spanPickedInTheDrawingIsOfferedWithAComma) {
  settings::gs.isimperiallengths = -1;
  picks->points = {point{0, 0, 0}, point{120, 0, 0}};
  // Unscripted dialogs take the offered answer and log it, so the transcript shows what was
  // offered: 120 inches as 10-00 with its comma. Accepted as it stands, it has no spacing and
  // leaves the cell empty.
  dialogs->allowunscripted();
  std::string cell = "SSP", note;
  cad::spanspacing(cell, note, "5");
  ASSERT_FALSE(dialogs->transcript().empty());
  EXPECT_NE(dialogs->transcript().back().find("-> \"10-00,\""), std::string::npos) << dialogs->transcripttext();
  EXPECT_EQ(cell, "");
  EXPECT_EQ(doc->count(), 0u);
}

TEST_F(picking, pointPicksAskTheRotationOnlyWhereAStructureTurns) {
  // Element 0 is a blank filler, since lines are addressed from 1.
  std::vector<store::barline> lines{store::barline{}, line("LINE"), line("BEAM"), line("PANL")};
  detailing::cq.pickedfunctioncode = "D";
  // 360 lies just outside the range and is refused, and the question comes again; -359.99 lies
  // just inside and is taken.
  dialogs->expectinput("Enter the Rotation Angle for this Structure", "360");
  dialogs->expectmsgbox("\"360\" is not a rotation between 0 and (+ or -) 359.99 degrees.");
  dialogs->expectinput("Enter the Rotation Angle for this Structure", "-359.99");
  picks->points = {point{3, 4, 0}, point{5, 6, 0}};
  std::string size = "5D";
  cad::cadpickstructure(lines, 1, size, core::flagtrue, core::flagfalse, "");
  EXPECT_DOUBLE_EQ(detailing::cq.pickedstructureangle, -359.99);
  EXPECT_DOUBLE_EQ(detailing::cq.pickedpointx, 3);
  // The picked function code D is cut from the end of 5D, which leaves the bar size.
  EXPECT_EQ(lines[1].szgr, "5");
  EXPECT_NE(std::find(picks->transcript.begin(), picks->transcript.end(),
                      "point: Pick the Lower Left Point of this Structure"),
            picks->transcript.end());

  // A leftover angle, to show that placing a BEAM sets it back to 0 without asking for a rotation.
  detailing::cq.pickedstructureangle = 45;
  size = "6D";
  cad::cadpickstructure(lines, 2, size, core::flagtrue, core::flagfalse, "");
  EXPECT_DOUBLE_EQ(detailing::cq.pickedstructureangle, 0);
  EXPECT_TRUE(core::isblanktext(lines[2].szgr));  // a BEAM keeps its size field as it was
  // A point pick is a value: nothing is left in the drawing.
  EXPECT_EQ(doc->count(), 0u);
}

// The last rotation is offered again for the next structure of its job, not in another job.
TEST_F(picking, theLastRotationIsOfferedInItsOwnJobOnly) {
  std::vector<store::barline> lines{store::barline{}, line("LINE")};
  detailing::cq.pickedfunctioncode = "D";
  // The current job is global; it is kept here and put back at the end because place overwrites
  // its number.
  const store::jobrecord kept = store::stg.curjob;
  // Places one structure in the given job and returns the last dialog logged, or an empty string
  // if there was none.
  auto place = [&](const char* job) {
    store::stg.curjob.jobnumber = core::padright(job, 8);
    picks->points = {point{3, 4, 0}};
    std::string size = "5D";
    cad::cadpickstructure(lines, 1, size, core::flagtrue, core::flagfalse, "");
    return dialogs->transcript().empty() ? std::string() : dialogs->transcript().back();
  };
  dialogs->expectinput("Enter the Rotation Angle for this Structure", "300");
  place("4711");
  EXPECT_DOUBLE_EQ(detailing::cq.pickedstructureangle, 300);
  dialogs->allowunscripted();  // the offered answer taken, and logged
  EXPECT_NE(place("4711").find("-> \"300.0\""), std::string::npos) << dialogs->transcripttext();
  // Another job number drops the remembered 300, so 0.0 is offered and becomes the angle.
  EXPECT_NE(place("4712").find("-> \"0.0\""), std::string::npos) << dialogs->transcripttext();
  EXPECT_DOUBLE_EQ(detailing::cq.pickedstructureangle, 0);
  store::stg.curjob = kept;
}

TEST_F(picking, theSuffixIsCutFromTheSizeButNotForAPanel) {
  std::vector<store::barline> lines{store::barline{}, line("LINE"), line("PANL")};
  detailing::cq.pickedfunctioncode = "PD";
  const std::string h = addline(0, 0, 10, 0);
  // The same line is picked twice, once for each structure placed below.
  picks->entities = {std::make_pair(h, point{5, 0, 0}), std::make_pair(h, point{5, 0, 0})};
  std::string size = "6PD";
  cad::cadpickstructure(lines, 1, size, core::flagtrue, core::flagfalse, "");
  EXPECT_EQ(lines[1].szgr, "6");
  EXPECT_EQ(detailing::cq.pickedentity.handle, h);
  // Set beforehand to the full text: for a PANL the PD must still be there after the pick.
  lines[2].szgr = "6PD";
  cad::cadpickstructure(lines, 2, size, core::flagtrue, core::flagfalse, "");
  EXPECT_EQ(lines[2].szgr, "6PD");
}

// An entity pick the user cancels ends, for every code, instead of asking without end.
TEST_F(picking, aCancelledEntityPickEnds) {
  std::vector<store::barline> lines{store::barline{}, line("GRID")};
  detailing::cq.pickedfunctioncode = "P";
  picks->entities = {std::nullopt};
  std::string size = "5P";
  cad::cadpickstructure(lines, 1, size, core::flagtrue, core::flagtrue, "");
  EXPECT_TRUE(detailing::cq.pickedentity.empty());
  // One prompt in the transcript shows that the cancel was not followed by a second request.
  EXPECT_EQ(picks->transcript.size(), 1u);
}

TEST_F(picking, lengthsMeasuredOnEntities) {
  settings::gs.isimperiallengths = -1;
  const std::string l = addline(0, 0, 30, 0);
  entity c;
  c.kind = entitykind::circle;
  c.points = {{0, 0, 0}};
  c.radius = 10;
  const std::string ch = doc->add(c).handle;
  entity t;
  t.kind = entitykind::text;
  t.text = "A";
  t.points = {{0, 0, 0}};
  const std::string th = doc->add(t).handle;
  struct row {
    std::string handle;
    std::int32_t length;
  };
  // In quarter inches: the line is 30 x 4 = 120, and the circle's circumference is 2 x pi x 10 =
  // 62.83 inches, or 251. A text has no length to measure.
  for (const row& r : {row{l, 120}, row{ch, 251}, row{th, 0}}) {
    SCOPED_TRACE(r.handle);
    picks->entities = {std::make_pair(r.handle, point{0, 0, 0})};
    // Not 0, so the text's expected 0 must have been written by the call.
    std::int32_t length = -1;
    flag ok = 0;
    cad::cadpicktwopoints(length, ok);
    EXPECT_EQ(length, r.length);
    // Success goes with a positive length only; the text yields 0 and a false flag.
    EXPECT_EQ(ok != 0, r.length > 0);
  }
}

}  // namespace

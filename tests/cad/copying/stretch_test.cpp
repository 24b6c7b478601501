// The stretch of drawn structures: which input changes, near or far end, the units, and CIRC.
#include "../cadtextfixture.h"

#include "cad/copying/stretch.h"
#include "cad/drawing/companion.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "materials/materials.h"

namespace {

using namespace cadtest;

class structurestretch : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    cad::ca.callouts.resize(2);
  }
  void TearDown() override {
    settings::gs.isimperiallengths = -1;
    cadprims::TearDown();
  }
};

TEST_F(structurestretch, inputsfollowthepicks) {
  struct row {
    const char* code;
    bool imperial;
    std::int16_t lengthalongx;
    double x0, y0, x1, y1;
    int input;
    std::int32_t before, after;
    double originx;
  };
  const std::vector<row> rows = {
      {"LINE", true, -1, 118, 0, 130, 2, 1, 480, 528, 0},  // far end
      {"LINE", true, -1, 2, 0, 10, 1, 1, 480, 448, 8},     // near end moves the origin
      {"GRID", true, 0, 118, 0, 130, 2, 2, 480, 528, 0},   // length along y: input 2
      {"LINE", true, -1, 0, 24, 5, 29, 2, 100, 120, 0},    // a tie counts as vertical
      {"CMUV", true, -1, 118, 0, 130, 2, 3, 480, 528, 0},
      {"LINE", false, -1, 118, 0, 130, 2, 1, 120, 132, 0},  // metric: the distance itself
      {"CIRC", true, -1, 12, 0, 15, 0, 1, 96, 120, 0},
      {"CIRC", true, -1, 15, 0, 12, 0, 1, 96, 72, 0},
  };
  for (const auto& r : rows) {
    settings::gs.isimperiallengths = r.imperial ? -1 : 0;
    auto& rec = cad::ca.callouts[1];
    rec = cad::calloutrecord{};
    rec.lineeditflag = r.lengthalongx;
    store::barline line;
    line.code = r.code;
    line.callno = 1;
    line.dfinputs[static_cast<std::size_t>(r.input)] = r.before;
    EXPECT_TRUE(cad::stretchstructureinputs(line, 1, r.x0, r.y0, r.x1, r.y1)) << r.code;
    EXPECT_EQ(line.dfinputs[static_cast<std::size_t>(r.input)], r.after) << r.code << " " << r.x0;
    EXPECT_EQ(rec.pointx, r.originx) << r.code << " " << r.x0;
  }
  // A value that would not stay above 0 is refused and the input kept.
  settings::gs.isimperiallengths = -1;
  store::barline line;
  line.code = "LINE";
  line.dfinputs[1] = 8;
  cad::ca.callouts[1] = cad::calloutrecord{};
  cad::ca.callouts[1].lineeditflag = -1;
  EXPECT_FALSE(cad::stretchstructureinputs(line, 1, 10, 0, 0, 0));
  EXPECT_EQ(line.dfinputs[1], 8);
  // Refused at its near end, the structure keeps its origin as well.
  line.dfinputs[1] = 160;
  EXPECT_FALSE(cad::stretchstructureinputs(line, 1, -10, 0, 48, 0));
  EXPECT_EQ(line.dfinputs[1], 160);
  EXPECT_EQ(cad::ca.callouts[1].pointx, 0);
}

}  // namespace

namespace {

using namespace cadtest;
using platform::resno;
using platform::resok;

class stretchcommand : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    detailing::resetgridstate();
  }
  void TearDown() override {
    detailing::resetgridstate();
    cadprims::TearDown();
  }
  // A structure outline of callout 1 whose function line has the code given.
  entity* structure(const std::string& code, double rotation) {
    entity e;
    e.kind = entitykind::lwpolyline;
    e.points = {{0, 0, 0}, {120, 0, 0}, {120, 60, 0}, {0, 60, 0}};
    entity* made = &doc->add(e);
    cad::ca.callouts.resize(2);
    cad::ca.callouts[1].handle1 = core::padright(made->handle, 8);
    cad::ca.callouts[1].rotation = rotation;
    store::barline l;
    l.code = core::padright(code, 4);
    l.callno = 1;
    detailing::dg.linearray = {store::barline{}, l};
    return made;
  }
};

// The structures a stretch refuses, each with its message; nothing picked asks again.
TEST_F(stretchcommand, refusedstructuresaresaidandchangenothing) {
  materials::materialshooks.linehasfunctioncode = [](store::barline& l) { return !core::isblanktext(l.code); };
  entity* turned = structure("LINE", 30);
  picks->entities = {std::nullopt, std::pair<std::string, point>{turned->handle, point{1, 1, 0}}};
  dialogs->expectmsgbox("Structure not selected. Try again to pick?", platform::resyes)
      .expectmsgbox("Invalid Structure for Stretch: Rotation needs to be zero. Must Cancel.", resok);
  cad::cmdStretchedit_Click();
  entity* beam = structure("BEAM", 0);
  picks->entities = {std::pair<std::string, point>{beam->handle, point{1, 1, 0}}};
  dialogs->expectmsgbox("BEAM is an Invalid Structure for Stretch. Must Cancel.", resok);
  cad::cmdStretchedit_Click();
  picks->entities = {std::nullopt};
  dialogs->expectmsgbox("Structure not selected. Try again to pick?", resno);
  cad::cmdStretchedit_Click();
  EXPECT_EQ(picks->entities.size(), 0u);
  materials::materialshooks.linehasfunctioncode = nullptr;
}

}  // namespace

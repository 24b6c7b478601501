// The detailing screen reaching the redo through its seams: leaving an edited line, deleting
// lines, the grid's erase, and what each answers without a drawing.
#include "cad/calloutredo/redofixture.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/bulk.h"

namespace {

using namespace redotest;

class installed : public redoroad {
 protected:
  void SetUp() override {
    redoroad::SetUp();
    cad::installcalloutredo();
  }
  void TearDown() override {
    detailing::resetleavinghooks();
    detailing::resetbulkhooks();
    detailing::resetcalculatorhooks();
    detailing::resetcodeqtyhooks();
    redoroad::TearDown();
  }
};

TEST_F(installed, leavinganeditedlineredoesitscallout) {
  release(5);
  placecallout(2, 1, 1, 5, 10, 50);
  line(3).qty = 42;
  detailing::dg.editedcallno = 2;  // the grid's change of a line with a call number
  detailing::redocalloutsonleaving(3);
  EXPECT_NE(joined(2).find("42"), std::string::npos) << joined(2);
  EXPECT_EQ(detailing::dg.editedcallno, 0);
}

TEST_F(installed, deletinglinesredoesthecalloutwithouttheminthedrawing) {
  release(9);
  placecallout(3, 1, 4, 8, 10, 50);
  detailing::deletearraylinesandcallouts(6, 7);
  EXPECT_EQ(detailing::dg.n(), 7);
  const std::string t = joined(3);
  for (const char* kept : {"M4", "M5", "M8"}) EXPECT_NE(t.find(kept), std::string::npos) << kept << " " << t;
  for (const char* gone : {"M6", "M7"}) EXPECT_EQ(t.find(gone), std::string::npos) << gone << " " << t;
  // The grid's erase: the texts go and the record keeps no format to redo.
  detailing::actionhooks.deletecalloutsfromdrawingforlines(4, 6);
  EXPECT_TRUE(textsof(3).empty());
  EXPECT_EQ(record(3).calloutformat, 0);
}

TEST_F(installed, withoutadrawingthebulkcommandsaresaidnottohavebeendone) {
  release(3);
  line(1).callno = 1;
  cad::ca.callouts.resize(2);
  cad::ca.callouts[1].calloutformat = 6;
  EXPECT_EQ(detailing::bulkhooks.calloutkind(1), 6);
  EXPECT_EQ(detailing::bulkhooks.calloutkind(9), 0);
  platform::cad::app().active = nullptr;
  EXPECT_FALSE(detailing::bulkhooks.CADeraseandredocallout(1));
  EXPECT_FALSE(detailing::bulkhooks.deletecalloutsfromdrawingorredoforlines(1, 1));
  detailing::dg.editedcallno = 1;
  line(1).calloutondrawing = -1;
  detailing::leavinghooks.leavinglineredocalloutmaybe(1);
  EXPECT_EQ(detailing::dg.editedcallno, 0);
}

}  // namespace

// A callout's entry in the callout table, and the lookups from an entity back to its callouts.
#include "cadtextfixture.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/callouttextchoices.h"

namespace {

using namespace cadtest;

class calloutrecord : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    cad::resetcalloutsettings();
  }
  void TearDown() override {
    cad::resetcalloutsettings();
    cadprims::TearDown();
  }
  entity* line() {
    entity e;
    e.kind = entitykind::line;
    e.points = {{0, 0, 0}, {1, 1, 0}};
    return &doc->add(e);
  }
};

TEST_F(calloutrecord, growskeepsandreplacesasasked) {
  auto& ch = cad::cs.calloutchoices;
  cad::ca.callouts.resize(3);
  cad::ca.callouts[2].handle1 = "KEEP    ";
  cad::cs.calloutformat = 3;
  ch.heading = "WALL W1";
  ch.sortlines = -1;
  ch.includetimesinqty = -1;
  cad::storecalloutrecord(3, 0, 10, 20, -1, 0, 5, 7);
  ASSERT_EQ(cad::ca.callouts.size(), 4u);
  EXPECT_EQ(cad::ca.callouts[2].handle1, "KEEP    ");
  const auto& r = cad::ca.callouts[3];
  EXPECT_NE(r.hasplacement, 0);
  EXPECT_EQ(r.placex, 10);
  EXPECT_EQ(r.placey, 20);
  EXPECT_EQ(r.calloutformat, 3);
  EXPECT_EQ(r.callouttext, "WALL W1" + std::string(73, ' '));
  EXPECT_NE(cad::recordflags(r).sortlines, 0);
  EXPECT_NE(cad::recordflags(r).includetimesinqty, 0);
  EXPECT_EQ(cad::recordflags(r).drawboxes, 0);

  // A second store without newpoint or force keeps the place and takes the rest.
  cad::cs.calloutformat = 5;
  ch.sortlines = 0;
  cad::storecalloutrecord(3, 0, 99, 99, 0, 0, 0, 0);
  EXPECT_EQ(r.placex, 10);
  EXPECT_EQ(r.calloutformat, 5);
  EXPECT_EQ(r.callouttext, std::string(80, ' '));
  EXPECT_EQ(cad::recordflags(r).sortlines, 0);

  // Boxes without a heading: y plus the box offset and the box width; with boxes off the width stays.
  ch.drawboxes = -1;
  cad::storecalloutrecord(3, -1, 1, 2, 0, 0, 0.5, 12);
  EXPECT_EQ(r.placey, 2.5);
  EXPECT_EQ(r.extraoffset, 12);
  ch.drawboxes = 0;
  cad::storecalloutrecord(3, 0, 4, 6, 0, -1, 0.5, 30);
  EXPECT_EQ(r.placey, 6);
  EXPECT_EQ(r.extraoffset, 12);

  // A drawn bar leaves the position alone; a call number below 1 changes nothing.
  cad::cs.calloutformat = 11;
  cad::storecalloutrecord(3, -1, 50, 60, -1, -1, 0, 0);
  EXPECT_EQ(r.placex, 4);
  EXPECT_EQ(r.calloutformat, 11);
  cad::storecalloutrecord(0, -1, 1, 1, 0, 0, 0, 0);
  cad::storecalloutrecord(-4, -1, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(cad::ca.callouts.size(), 4u);
}

TEST_F(calloutrecord, entitiesleadbacktotheircallouts) {
  entity* e = line();
  std::string mark;
  EXPECT_EQ(cad::Coval(e, mark), 0);
  EXPECT_EQ(mark, "");
  cad::cadlinkentity(e, "12.6", 0);
  EXPECT_EQ(cad::Coval(e, mark), 13);
  EXPECT_EQ(cad::Coval(nullptr, mark), 0);

  cad::ca.callouts.resize(10);
  cad::ca.callouts[3].handle1 = core::padright(core::ucase(e->handle), 8);
  cad::ca.callouts[8].handle1 = e->handle;
  std::vector<std::int32_t> calls{0};
  cad::zcallnolistfromzobj(e, calls);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{3, 8}));
  std::vector<std::int32_t> none{0};
  entity* other = line();
  cad::zcallnolistfromzobj(other, none);
  EXPECT_EQ(none, (std::vector<std::int32_t>{0}));
}

}  // namespace

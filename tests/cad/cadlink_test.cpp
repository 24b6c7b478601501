// Entity links: the "TrilkCAD" extended data and the link table, library marks and reading
// the texts back.
#include "cadtextfixture.h"

#include "cad/drawing/cadlink.h"

namespace {

using namespace cadtest;

class cadlink : public cadprims {
 protected:
  entity* line() {
    entity e;
    e.kind = entitykind::line;
    e.points = {{0, 0, 0}, {1, 1, 0}};
    return &doc->add(e);
  }
};

TEST_F(cadlink, linksappendtotheentityandthetable) {
  entity* e = line();
  for (const char* none : {"", "0", "abc", " 0.0"}) cad::cadlinkentity(e, none, -1);
  EXPECT_TRUE(e->xdata.empty());
  EXPECT_EQ(cad::ca.calloutlinks.size(), 2u);

  cad::cadlinkentity(e, "12", 0);
  EXPECT_EQ(links(e), std::vector<std::string>{"12"});
  ASSERT_EQ(cad::ca.calloutlinks.size(), 2u);  // the blank last record is filled
  EXPECT_EQ(cad::ca.calloutlinks[1].handle, core::padright(e->handle, 8));
  EXPECT_EQ(cad::ca.calloutlinks[1].callno, 12);
  cad::cadlinkentity(e, "13.5", -1);
  EXPECT_EQ(links(e), (std::vector<std::string>{"12", "13.5"}));
  ASSERT_EQ(cad::ca.calloutlinks.size(), 3u);
  EXPECT_EQ(cad::ca.calloutlinks[2].callno, 14);
  EXPECT_EQ(cad::ca.calloutlinks[2].textflag, -1);
  cad::cadlinkentity(e, "12.5", 0);
  EXPECT_EQ(cad::ca.calloutlinks[3].callno, 12);
  // Other applications' data are never touched.
  e->xdata["OTHER"] = {{1000, "X", 0}};
  cad::cadlinkentity(e, "2", 0);
  EXPECT_EQ(e->xdata.at("OTHER").size(), 1u);
  // A handle longer than the table's field is cut there; the extended data keep it whole.
  e->handle = "123456789A";
  cad::cadentityxdata(e, "", 0, 0, 0, "LIBX");
  EXPECT_EQ(links(e).back(), "HANDLE = 123456789A - LIB = LIBX");
  cad::cadlinkentity(e, "3", 0);
  EXPECT_EQ(cad::ca.calloutlinks.back().handle, "12345678");
}

TEST_F(cadlink, librarymarksareremovedandtextsreadback) {
  entity* e = line();
  cad::cadlinkentity(e, "7", 0);
  cad::cadentityxdata(e, "", 0, 0, 0, "WALLS");
  cad::cadentityxdata(e, "", 0, 0, 0, "WALLS");
  cad::cadlinkentity(e, "9", 0);
  std::string other, mark;
  cad::cadreadcalloutxdata(e, other, mark);
  EXPECT_EQ(other, "9");
  EXPECT_EQ(mark, "HANDLE = " + e->handle + " - LIB = WALLS");
  cad::cadentityxdata(e, "", 0, 0, -1, "");
  EXPECT_EQ(links(e), (std::vector<std::string>{"7", "9"}));
  // A list without marks is not written again.
  doc->modified = false;
  cad::cadentityxdata(e, "", 0, 0, -1, "");
  EXPECT_FALSE(doc->modified);
  entity* bare = line();
  other = mark = "x";
  cad::cadreadcalloutxdata(bare, other, mark);
  EXPECT_EQ(other, "");
  EXPECT_EQ(mark, "");
  cad::cadentityxdata(bare, "", 0, 0, -1, "");
  EXPECT_TRUE(bare->xdata.empty());

  platform::cad::document back;
  const std::string report = saveandopen(back);
  EXPECT_NE(report.find("LINE " + e->handle + " 0 ['7', '9']"), std::string::npos) << report;
  other.clear();
  cad::cadreadcalloutxdata(back.byhandle(e->handle), other, mark);
  EXPECT_EQ(other, "9");
}

}  // namespace

// A callout's drawn entities moved or turned through the link table, with its record kept in
// step.
#include "cadtextfixture.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadmove.h"
#include "cad/drawing/cadtext.h"
#include "core/clock.h"

namespace {

using namespace cadtest;

class cadmove : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    cad::ca.callouts.resize(8);
    cad::calloutrecord& r = cad::ca.callouts[5];
    r.calloutformat = 2;
    r.structureplaced = -1;
    r.pointx = 1, r.pointy = 2, r.placex = 10, r.placey = 20;
    r.handle2 = core::padright("ABC", 8);
    flag ok = 0;
    std::string h;
    flag err = 0;
    const double refy = 0;
    cad::cadaddtext(0, refy, 0, 0, "5-#4", 1, err, 0, 5, h, -1, 0);
    text = doc->byhandle(h);
    cad::cadaddline(0, 0, 4, 0, ok, 0, 5, 0, 0);
    line = last();
    cad::cadaddline(0, 0, 4, 0, ok, 0, 6, 0, 0);
    other = last();
  }
  void move(double dx, double dy, flag textonly, flag allbut, double angle = 0, flag rang = 0) {
    const double w = 0;
    cad::cadmovecallouttext(5, dx, dy, textonly, -1, angle, allbut, rang, 0, w);
  }
  entity* text = nullptr;
  entity* line = nullptr;
  entity* other = nullptr;
};

TEST_F(cadmove, allentitiesmoveandtherecordfollows) {
  move(5, 3, 0, 0);
  near(text->points[0], 5, 3);
  near(line->points[1], 9, 3);
  near(other->points[1], 4, 0);
  const cad::calloutrecord& r = cad::ca.callouts[5];
  EXPECT_EQ(std::vector<double>({r.pointx, r.pointy, r.placex, r.placey}), std::vector<double>({6, 5, 15, 23}));
  EXPECT_EQ(r.hasplacement, -1);
  EXPECT_TRUE(core::isblanktext(r.handle2));
  move(1, 1, -1, 0);
  near(text->points[0], 6, 4);
  near(line->points[1], 9, 3);
  EXPECT_EQ(r.placex, 16);
  // All but the text: the text stays, and so does its place in the record, where a redo
  // writes it; the structure's point follows what moved.
  move(1, 0, 0, -1);
  near(text->points[0], 6, 4);
  near(line->points[1], 10, 3);
  EXPECT_EQ(std::vector<double>({r.pointx, r.pointy, r.placex, r.placey}), std::vector<double>({8, 6, 16, 24}));
  move(1, 1, -1, -1);  // no link passes both
  near(text->points[0], 6, 4);
  near(line->points[1], 10, 3);
  EXPECT_EQ(r.placex, 16);
}

// A line's kept bar (a drawn bar beside a label of its line) moved with the callout: its redo
// draws it at the record's point, which follows; a move of the text alone leaves both.
TEST_F(cadmove, akeptbarmovedtakesitspointalong) {
  cad::calloutrecord& r = cad::ca.callouts[5];
  r.structureplaced = 0;
  for (auto& l : cad::ca.calloutlinks)
    if (core::trimvariant(l.handle) == line->handle) cad::markkeptbarlink(l);
  move(1, 1, -1, 0);
  near(line->points[1], 4, 0);
  EXPECT_EQ(std::vector<double>({r.pointx, r.pointy}), std::vector<double>({1, 2}));
  move(2, 3, 0, 0);
  near(line->points[1], 6, 3);
  EXPECT_EQ(std::vector<double>({r.pointx, r.pointy}), std::vector<double>({3, 5}));
}

TEST_F(cadmove, nothingmovedleavestherecord) {
  const cad::calloutrecord before = cad::ca.callouts[5];
  const double w = 0;
  cad::cadmovecallouttext(0, 5, 5, 0, -1, 0, 0, 0, 0, w);
  cad::cadmovecallouttext(-2, 5, 5, 0, -1, 0, 0, 0, 0, w);
  near(text->points[0], 0, 0);
  doc->erase(text->handle);
  doc->erase(line->handle);
  move(5, 5, 0, 0);
  EXPECT_EQ(cad::ca.callouts[5].placex, before.placex);
  EXPECT_EQ(cad::ca.callouts[5].hasplacement, before.hasplacement);
}

TEST_F(cadmove, arotationturnsonly) {
  cad::ca.callouts[5].handle1 = other->handle;
  move(0, 0, 0, 0, 90, -1);
  near(line->points[1], 0, 4, 1e-4);
  EXPECT_NEAR(text->rotation, 90 * 3.14159 / 180, 1e-12);
  near(other->points[1], 4, 0);  // no move: no RANG text, no record change
  EXPECT_EQ(cad::ca.callouts[5].placex, 10);
  // A move with the RANG flag takes the record's first entity along.
  move(2, 0, -1, 0, 0, -1);
  near(other->points[1], 6, 0);
}

TEST_F(cadmove, ahandlelinkedtwiceinanycasemovesonce) {
  cad::calloutlinkrecord copy = cad::ca.calloutlinks[2];
  std::string lower = copy.handle;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  copy.handle = lower;
  cad::ca.calloutlinks.push_back(copy);
  move(1, 0, 0, -1);
  near(line->points[1], 5, 0);
}

TEST_F(cadmove, keepingtherightendofarewrittentext) {
  // Text boxes are measured as the window draws their letters.
  text->text = "ABCDEFGHI";
  const auto box = doc->boundingbox(*text);
  ASSERT_TRUE(box);
  const double drawn = box->max.x - box->min.x;
  const double w = 10;
  cad::cadmovecallouttext(5, 1, 1, -1, -1, 0, 0, 0, -1, w);
  near(text->points[0], 1 + (10 - drawn), 1, 1e-9);
  // Wider than the old width and a unit: trailing blanks go before it is measured again.
  text->points[0] = {0, 0, 0};
  text->text = "ABCDEFGHI    ";
  const double narrow = 5;
  cad::cadmovecallouttext(5, 0, 0, -1, -1, 0, 0, 0, -1, narrow);
  EXPECT_EQ(text->text, "ABCDEFGHI");
  near(text->points[0], 5 - drawn, 0, 1e-9);
  EXPECT_EQ(cad::ca.callouts[5].placex, 11);  // the extra shift is not recorded
}

// A move lets the drawing show for a second and a half before the program goes on; asked not
// to wait, it does not.
TEST_F(cadmove, thewaitfollowsamove) {
  core::setwaitingclock();
  const double w = 0;
  cad::cadmovecallouttext(5, 1, 0, 0, 0, 0, 0, 0, 0, w);
  EXPECT_EQ(core::waitsseen(), (std::vector<double>{1.5}));
  core::waitsseen().clear();
  cad::cadmovecallouttext(5, 1, 0, 0, -1, 0, 0, 0, 0, w);
  EXPECT_TRUE(core::waitsseen().empty());
}

}  // namespace

// Points and entities picked in the drawing, and picked distances as stored lengths.
#include "cadtextfixture.h"

#include <variant>

#include "cad/drawing/cadpick.h"
#include "data/settingsstate.h"

namespace {

using namespace cadtest;

// Checks picks of points and entities with a scripted picker, and the conversion of picked
// distances to stored lengths. The tests queue answers, failures and snaps in picks, call the
// pick, and compare the transcript of prompts with the values returned. Point picks switch
// BLIPMODE on for the pick and afterwards put back the drawing's own value, also after a cancel or
// a failure. The global length settings decide the unit and rounding of a stored length.
class cadpick : public cadprims {
 protected:
  std::int32_t blipmode() {
    const auto v = doc->getvariable("BLIPMODE");
    // The -99 marks a missing variable, so a test expecting 0 or 1 fails instead of reading it as
    // off.
    return v ? std::get<std::int32_t>(*v) : -99;
  }
};

TEST_F(cadpick, entitypickthanksbyname) {
  entity l;
  l.kind = entitykind::line;
  l.points = {{0, 0, 0}, {4, 0, 0}};
  const std::string h = doc->add(l).handle;
  // The answers are used in order; an empty one stands for a cancelled pick.
  picks->entities = {std::make_pair(h, point{2, 0.1, 0}), std::nullopt};
  entity* e = nullptr;
  double x = 0, y = 0;
  flag ok = 0;
  // A prompt of blanks counts as none, so the default wording is shown.
  cad::cadpickentity(e, x, y, ok, "  ");
  EXPECT_EQ(ok, -1);
  EXPECT_EQ(e, doc->byhandle(h));
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 0.1);
  ok = 0;
  x = 9;
  cad::cadpickentity(e, x, y, ok, "Pick the bar: ");  // cancelled
  EXPECT_EQ(ok, 0);
  // A cancelled pick leaves the caller's coordinates alone: the 9 set before it is still there.
  EXPECT_EQ(x, 9);
  EXPECT_EQ(picks->transcript, (std::vector<std::string>{"entity: Pick a Drawing Entity: ",
                                                         "prompt: Line was just Picked - Thank You!",
                                                         "entity: Pick the bar: "}));
  // The other application reports the entity by its class name, so the thanks read AcDbLine where
  // they read Line above.
  host(false);
  picks->transcript.clear();
  picks->entities = {std::make_pair(h, point{1, 0, 0})};
  cad::cadpickentity(e, x, y, ok, "");
  EXPECT_EQ(picks->transcript.back(), "prompt: AcDbLine was just Picked - Thank You!");
}

TEST_F(cadpick, pointpickssetandputbackblipmode) {
  doc->setvariable("BLIPMODE", 0);
  doc->setvariable("OSMODE", 33);
  picks->points = {point{3, 4, 0}, std::nullopt};
  // Pairs the picked point with the place it snaps to, so x becomes 3.5 instead of 3.
  picks->snaps = {{point{3, 4, 0}, point{3.5, 4, 0}}};
  double x = 0, y = 0;
  flag ok = 0;
  cad::cadpickpoint(x, y, ok, "");
  EXPECT_EQ(ok, -1);
  EXPECT_DOUBLE_EQ(x, 3.5);  // IntelliCAD snaps the pick by OSMODE
  EXPECT_EQ(blipmode(), 0);
  // The last two arguments are a base point, which changes the prompt. ok still holds -1 from the
  // first pick, so the 0 below shows that a cancel clears it.
  cad::cadpickpointfull(x, y, ok, "Corner: ", 0, 5);  // cancelled
  EXPECT_EQ(ok, 0);
  EXPECT_DOUBLE_EQ(x, 3.5);
  EXPECT_EQ(blipmode(), 0);
  EXPECT_EQ(picks->transcript,
            (std::vector<std::string>{"prompt: \r", "point: Pick a Point: ", "snap: 33",
                                      "prompt: Point was just Picked - Thank You!", "prompt: \r",
                                      "point: Corner:  (from a base point)"}));
}

TEST_F(cadpick, autocadasksagainafterafailedinputonly) {
  host(false);
  doc->setvariable("BLIPMODE", 1);
  // Both messages contain "failed" in different letter cases, and both lead to another question:
  // two failures and one answer make three prompts.
  picks->pointfailures = {"Input Failed", "point input FAILED"};
  picks->points = {point{1, 2, 0}};
  double x = 0, y = 0;
  flag ok = 0;
  cad::cadpickpointfull(x, y, ok, "Base: ", 1, 0);
  EXPECT_EQ(ok, -1);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_EQ(std::count(picks->transcript.begin(), picks->transcript.end(), "point: Base:  (from a base point)"), 3);
  EXPECT_EQ(picks->transcript.back(), "prompt: Point was just Picked - Thank You!");
  picks->transcript.clear();
  // "Invalid point" is another kind of error, so the pick ends at once and the point queued below
  // is not used.
  picks->pointfailures = {"Invalid point", "Input failed"};
  picks->points = {point{7, 7, 0}};
  cad::cadpickpoint(x, y, ok, "");
  EXPECT_EQ(ok, 0);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_EQ(picks->transcript.size(), 2u);  // asked once, no thanks
  EXPECT_EQ(blipmode(), 1);
  // A failure that never ends is not asked for ever.
  picks->pointfailures.assign(cad::cadpickretries + 5, "Failed");
  // The queue holds five more failures than cadpickretries, so the call has to give up by itself.
  cad::cadpickpoint(x, y, ok, "");
  EXPECT_EQ(ok, 0);
}

TEST_F(cadpick, distancesbecomestoredlengths) {
  struct row {
    bool imperial, line15;
    double value;
    flag whole, fives;
    std::int32_t length;
  };
  // Imperial lengths are stored in quarter inches and rounded down: 10.2 * 4 = 40.8 gives 40, and
  // -1.2 gives -2. With parmsline15 and the whole flag, 10.995 is taken as 11 and gives 44. Metric
  // values with the fives flag go down to a multiple of 5, so 1237.2 gives 1235, but 1239.995 is
  // close enough to count as 1240.
  const row rows[] = {
      {true, false, 10.2, 0, 0, 40},     {true, true, 10.995, -1, 0, 44},   {true, false, 10.995, -1, 0, 43},
      {true, true, 10.995, 0, -1, 43},   {true, false, -0.3, 0, 0, -2},     {false, true, 1234.6, 0, 0, 1234},
      {false, false, 1234.6, 0, -1, 1230}, {false, false, 1237.2, 0, -1, 1235}, {false, false, 1239.995, 0, -1, 1240},
      {false, true, 1237.2, -1, 0, 1237},
  };
  for (const row& r : rows) {
    settings::gs.isimperiallengths = r.imperial ? -1 : 0;
    settings::gs.ismetriclengths = r.imperial ? 0 : -1;
    settings::gs.parmsline15 = r.line15 ? -1 : 0;
    EXPECT_EQ(cad::inchestostoredlength(r.value, r.whole, r.fives), r.length) << r.value;
  }
  settings::gs.isimperiallengths = -1;
  settings::gs.parmsline15 = -1;
  // Rounding 7.996 * 4 = 31.984 down would give 31; the value is first taken as 8, which gives 32.
  EXPECT_EQ(cad::inchestostoredlength2(7.996), 32);
}

TEST_F(cadpick, blipmodeisonwhilethepointispicked) {
  struct watcher : platform::cad::scriptpicker {
    std::int32_t seen = -1;
    std::optional<point> getpoint(platform::cad::document& d, const std::string& p, const point* b) override {
      // The variable is read inside the pick, because it is already back at its old value when
      // cadpickpoint returns.
      seen = std::get<std::int32_t>(*d.getvariable("BLIPMODE"));
      return scriptpicker::getpoint(d, p, b);
    }
  };
  auto w = std::make_shared<watcher>();
  w->points = {point{1, 1, 0}};
  // The watcher replaces the fixture's picker for this test; w shares ownership, so seen can be
  // read afterwards.
  platform::cad::app().picks = w;
  doc->setvariable("BLIPMODE", 0);
  double x = 0, y = 0;
  flag ok = 0;
  cad::cadpickpoint(x, y, ok, "");
  EXPECT_EQ(w->seen, 1);
  EXPECT_EQ(blipmode(), 0);
}

}  // namespace

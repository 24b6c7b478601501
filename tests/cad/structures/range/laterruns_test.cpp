// A range's labels are placed run by run, each clear of what the drawing holds when it is
// placed; a run drawn later may still come through one (the last run stands nearer than the
// spacing, a tall label reaches over the next run). Once the direction is drawn, every label is
// looked at again: measured as drawn in the saved drawing, no text of the range stands on
// another or under a bar.
#include "cad/structures/range/rangefixture.h"
#include "cad/structures/range/drawnoverlaps.h"
#include "detailing/gridstate.h"

namespace {

using namespace rangetest;

class laterruns : public range {
 protected:
  void TearDown() override {
    detailing::dg.dwgsettings[1].clear();
    range::TearDown();
  }
  entity* polygon(const std::vector<point>& corners) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = corners;
    r.closed = true;
    return doc->byhandle(doc->add(r).handle);
  }
};

TEST_F(laterruns, noLabelIsLeftUnderARunDrawnAfterIt) {
  struct row {
    const char* name;
    double textheight;
    std::int32_t spacing;  // quarter-inches, both ways
    std::vector<point> corners;
  };
  const row cases[] = {
      // The last run stands nearer than the spacing: a spacing label placed between two runs
      // has a run drawn through it afterwards, and no place is left for it.
      {"a steep side, runs at 6\"", 4, 24, {{0, 0, 0}, {240, 0, 0}, {216, 45, 0}, {0, 45, 0}}},
      {"a roof of 1 in 4, runs at 12\"", 4, 48, {{0, 0, 0}, {240, 0, 0}, {240, 90, 0}, {0, 30, 0}}},
      // Texts two thirds of the spacing high over a narrow wall: a piece label of the vertical
      // bars is placed before the runs beside it are drawn through it, and moves clear again.
      {"a wall 4-00 wide, 8-00 high", 8, 48, {{0, 0, 0}, {48, 0, 0}, {48, 96, 0}, {0, 96, 0}}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    detailing::dg.dwgsettings[1] = core::numtext(c.textheight);
    doc->style(doc->activestyle)->height = c.textheight;
    entity* o = polygon(c.corners);
    draw(rang({{1, c.spacing}, {2, 960}, {3, 96}, {12, 8}}), o);
    const std::string found = drawnoverlaps(*doc, drive.root() + "/later.dxf");
    EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
    std::size_t texts = 0;
    for (entity* e : all()) texts += e->kind == entitykind::text;
    EXPECT_GE(texts, 3u) << "the header and a label of each way's pieces at the least";
  }
}

}  // namespace

// The labels of a range's bent bars written with the generated lines' final marks.
#include "cad/calloutredo/redofixture.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadprefs.h"
#include "data/settingsstate.h"

namespace {

using namespace redotest;

class ranglabels : public redoroad {
 protected:
  std::vector<store::barline> generated = std::vector<store::barline>(1);
  void SetUp() override {
    redoroad::SetUp();
    cad::cg.cadprefline38 = 0;
  }
  // A generated line of mark A1 whose label is record k.
  void genline(std::int32_t k, const std::string& mark = "A1") {
    store::barline l = bar(1, "5", 480, mark);
    l.k9 = k;
    generated.push_back(l);
  }
  static void label(double spacing, double lap, std::int32_t barcount = 1, const std::string& handle = "") {
    cad::ranglabelrecord r;
    r.x1 = 0, r.y1 = 0, r.x2 = 40, r.y2 = 0;
    r.alongsegment = true;
    r.barcount = barcount;
    r.spacing = spacing;
    r.lap = lap;
    r.labelhandle = core::padright(handle, 20);
    cad::ranglabels.push_back(r);
    cad::ranglabelcount = static_cast<std::int32_t>(cad::ranglabels.size()) - 1;
  }
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    for (entity* e : texts()) out.push_back(e->text);
    return out;
  }
};

static bool endswith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST_F(ranglabels, spacingandlapfollowthelabel) {
  struct labelcase {
    const char* name;
    bool imperial, spacingon, lapon;
    double spacing, lap;
    std::string end;
    bool haslap;
  };
  const std::vector<labelcase> cases = {
      {"metric spacing and lap", false, true, true, 250, 600, " @ 250mm, Lap 600mm ", true},
      {"metric spacing", false, true, false, 300, 600, " @ 300mm ", false},
      {"imperial spacing in quarter-inches", true, true, false, 12, 0, " @ " + core::trimvariant(core::formatlengthorinches(48)) + " ", false},
      {"lap of 0", false, true, true, 250, 0, " @ 250mm ", false},
      {"lap without spacing", false, false, true, 250, 600, "A1, Lap 600mm ", true},
  };
  for (const labelcase& c : cases) {
    SCOPED_TRACE(c.name);
    doc = platform::cad::app().add(std::string("J1-") + c.name + ".dxf").get();
    settings::gs.isimperiallengths = c.imperial ? -1 : 0;
    cad::cg.cadprefline118 = c.spacingon ? -1 : 0;
    cad::cg.cadprefline137 = c.lapon ? -1 : 0;
    cad::resetranglabels();
    generated.assign(1, store::barline{});
    label(c.spacing, c.lap);
    genline(1);
    cad::rangbentlabelsdraw(generated);
    const std::vector<std::string> t = drawn();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(endswith(t[0], c.end)) << "\"" << t[0] << "\"";
    EXPECT_EQ(t[0].find("Lap") != std::string::npos, c.haslap) << t[0];
    EXPECT_EQ(t[0].find("MKA1"), 0u) << t[0];
  }
  settings::gs.isimperiallengths = -1;
}

// Line 119 "Y": a label over three bars rewrites the label text that stands and draws none.
TEST_F(ranglabels, asharedlabelrewritesthestoredtext) {
  cad::cg.cadprefline119 = "Y";
  entity old;
  old.kind = entitykind::text;
  old.text = "MK?";
  old.points = {{5, 5, 0}};
  const std::string h = doc->add(std::move(old)).handle;
  label(250, 0, 3, h);
  genline(1, "B7");
  cad::rangbentlabelsdraw(generated);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(doc->byhandle(h)->text.find("MKB7"), 0u) << doc->byhandle(h)->text;
}

// Everything collected is used up: the count and the lines' indexes go to 0, an index beyond
// the collected labels is passed over, a line without a label keeps its 0, and a second call
// draws nothing.
TEST_F(ranglabels, thelabelsareusedupandabadindexisnotread) {
  label(250, 0);
  genline(1, "A1");
  genline(0, "A2");
  genline(9, "A3");  // no such label
  cad::rangbentlabelsdraw(generated);
  EXPECT_EQ(drawn().size(), 1u);
  EXPECT_EQ(cad::ranglabelcount, 0);
  for (std::size_t i = 1; i < generated.size(); ++i) EXPECT_EQ(generated[i].k9, 0) << i;
  generated[1].k9 = 1;
  cad::rangbentlabelsdraw(generated);
  EXPECT_EQ(drawn().size(), 1u);
  EXPECT_EQ(generated[1].k9, 1);  // nothing collected: the line is not looked at
}

}  // namespace

// The labels a structure draws stand clear of each other and of the labels already on the
// drawing: every pair of texts of the drawing is looked at, as a reader of the saved file sees
// them.
#include "cad/copying/stretchfixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cad/structures/range/inkcheck.h"
#include "cad/structures/textoverlaps.h"
#include "platform/cad.h"
#include "platform/paths.h"
#include "support/command.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

class labelsclear : public cadtest::stretchscreen {
 protected:
  // The same as the independent reader finds it in the saved drawing: the pairs of TEXT
  // entities whose ink (the window's face read from its font file) overlaps, one line each.
  std::string overlapsinsaveddrawing() {
    const std::string dxf = drive.root() + "/labels.dxf", script = drive.root() + "/overlaps.py";
    std::ofstream(dxf) << platform::cad::dxftext(*doc);
    std::ofstream(script) << rangetest::inkfontscript
                          << "doc = ezdxf.readfile(sys.argv[1])\n"
                             "texts = [(e.dxf.text, textbox(e)) for e in doc.modelspace().query('TEXT')]\n"
                             "for i in range(len(texts)):\n"
                             "    for j in range(i + 1, len(texts)):\n"
                             "        a, b = texts[i][1], texts[j][1]\n"
                             "        if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]:\n"
                             "            print(texts[i][0], '/', texts[j][0])\n";
    return testsupport::pythonoutput(script + " " + dxf);
  }
};

// A metric circle barred each way at the text height's spacing: each way's spacing once, in
// millimetres, outside the circle.
TEST_F(labelsclear, aMetricCirclesLabelsStandOutsideItOncePerDirection) {
  openjob("M");
  drawstructure("CIRC", "5DD", {6000, 300, 12000, 600, 0, 0, 0, 2}, "300");
  std::vector<const entity*> labels;
  const entity* circle = nullptr;
  for (const auto& h : doc->order()) {
    const entity* e = doc->byhandle(h);
    if (e && e->kind == entitykind::text && e->text.rfind("@ ", 0) == 0) labels.push_back(e);
    if (e && e->kind == entitykind::circle) circle = e;
  }
  ASSERT_NE(circle, nullptr) << dialogs->transcripttext();
  ASSERT_EQ(labels.size(), 2u) << doc->count() << " entities\n" << dialogs->transcripttext();
  for (const entity* t : labels) {
    EXPECT_EQ(t->text, "@ 300");
    const auto b = doc->boundingbox(*t);
    ASSERT_TRUE(b);
    // The box's nearest point lies beyond the circle.
    const double nx = std::clamp(circle->points[0].x, b->min.x, b->max.x);
    const double ny = std::clamp(circle->points[0].y, b->min.y, b->max.y);
    EXPECT_GT(std::hypot(nx - circle->points[0].x, ny - circle->points[0].y), circle->radius) << t->text;
  }
  screenshot("labelsclear-circ-metric");
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  EXPECT_EQ(overlapsinsaveddrawing(), "");
}

}  // namespace

// The labels a structure draws stand clear of each other and of the labels already on the
// drawing: every pair of texts of the drawing is looked at, as a reader of the saved file sees
// them.
#include "cad/copying/stretchfixture.h"

#include <string>
#include <vector>

#include <fstream>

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
  // entities whose extents (by the reader's own font measure) overlap, one line each.
  std::string overlapsinsaveddrawing() {
    const std::string dxf = drive.root() + "/labels.dxf", script = drive.root() + "/overlaps.py";
    std::ofstream(dxf) << platform::cad::dxftext(*doc);
    std::ofstream(script) << "import sys, ezdxf\n"
                             "from ezdxf import bbox\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "texts = [(e.dxf.text, bbox.extents([e])) for e in doc.modelspace().query('TEXT')]\n"
                             "for i in range(len(texts)):\n"
                             "    for j in range(i + 1, len(texts)):\n"
                             "        a, b = texts[i][1], texts[j][1]\n"
                             "        if a.has_data and b.has_data and a.has_intersection(b):\n"
                             "            print(texts[i][0], '/', texts[j][0])\n";
    return testsupport::commandoutput("/usr/bin/python3 " + script + " " + dxf + " 2>&1");
  }
};

TEST_F(labelsclear, aMetricCirclesLabelsAtTheTextHeightsSpacingStandApart) {
  openjob("M");
  drawstructure("CIRC", "5DD", {6000, 300, 12000, 600}, "300");
  std::size_t labels = 0;
  for (const auto& h : doc->order())
    if (const entity* e = doc->byhandle(h); e && e->kind == entitykind::text && e->text.rfind("@ ", 0) == 0) ++labels;
  EXPECT_GE(labels, 10u) << doc->count() << " entities\n" << dialogs->transcripttext();
  screenshot("labelsclear-circ-metric");
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  EXPECT_EQ(overlapsinsaveddrawing(), "");
}

}  // namespace

#pragma once
// The drawing primitives' fixture: a fresh drive, scripted dialogs and picks, an empty drawing
// as the active document, the CAD globals at their start values; and the drawing saved as DXF,
// checked by an independent reader and opened again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "platform/cad.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "support/dxfaudit.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace cadtest {

using core::flag;
using platform::cad::entity;
using platform::cad::entitykind;
using platform::cad::point;

// The drawing's own state goes back with every library's (the fixture's tempdrive); these are
// the drawing window's pieces on top of it.
inline void resetdrawing() {
  cad::resetranglabels();
  cad::cadcoatingcode.clear();
  cad::cadlastlwpolyline.clear();
  cad::cadscalebasex = cad::cadscalebasey = 0;
  detailing::dg.dwgsettings = {};
  platform::cad::resetapp();
  platform::setsoundplayer(nullptr);
}

class cadprims : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  // The detailing screen's seams the test stands in for, or the drawing fills, go back.
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  testsupport::kept<detailing::screenhookset> screens{detailing::screenhooks};
  platform::cad::document* doc = nullptr;
  std::shared_ptr<platform::cad::scriptpicker> picks;

  void SetUp() override {
    resetdrawing();
    doc = platform::cad::app().add("J1-1.dxf").get();
    picks = std::make_shared<platform::cad::scriptpicker>();
    platform::cad::app().picks = picks;
    cad::cg.cadtextwidthfactor = 1;
    host(true);
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    resetdrawing();
  }
  void host(bool intellicad) {
    cad::cg.isintellicadhost = intellicad ? -1 : 0;
    cad::setcadentitycodes();
  }
  // The entities in drawing order.
  std::vector<entity*> all() {
    std::vector<entity*> out;
    for (const auto& h : doc->order()) out.push_back(doc->byhandle(h));
    return out;
  }
  entity* last() { return doc->count() ? doc->byhandle(doc->order().back()) : nullptr; }
  // The "TrilkCAD" items of the entity, as stored.
  std::vector<std::string> links(const entity* e) {
    std::vector<std::string> out;
    const auto it = e->xdata.find("TrilkCAD");
    if (it != e->xdata.end())
      for (const auto& x : it->second) out.push_back(x.text);
    return out;
  }

  // Saves the drawing, runs the independent reader over the file (its audit and one line per
  // entity: type, handle, layer, link texts) and opens the file into back.
  std::string saveandopen(platform::cad::document& back) {
    drive.write("C:\\DWG\\keep.txt", "");
    const std::string path = "C:\\DWG\\PRIMS.DXF";
    EXPECT_TRUE(platform::cad::savedxf(*doc, path).ok);
    const std::string out = testsupport::dxfaudit(drive, path);
    EXPECT_NE(out.find("errors 0\nfixes 0\n"), std::string::npos) << out;
    EXPECT_TRUE(platform::cad::opendxf(path, back).ok);
    return out;
  }
};

inline void near(const point& a, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(a.x, x, tol);
  EXPECT_NEAR(a.y, y, tol);
}

}  // namespace cadtest

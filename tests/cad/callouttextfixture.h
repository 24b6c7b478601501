#pragma once
// A fresh program state for the callout text tests: settings, materials (the standard table),
// CAD preferences, callout choices and the detailing screen's lines all at their start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/callouttextheight.h"
#include "cad/drawing/rangelabels.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "materials/materials.h"
#include "support/kept.h"
#include "support/tempdrive.h"
#include "units/sizes.h"

namespace testsupport {

class calloutstate : public ::testing::Test {
 protected:
  tempdrive drive;
  kept<detailing::screenhookset> screens{detailing::screenhooks};
  void SetUp() override {
    reset();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    core::buildfractionsizetable();
    cad::cg.cadprefline6 = std::string(1, static_cast<char>(188));  // the ANSI quarter signs
    cad::cg.cadprefline7 = std::string(1, static_cast<char>(189));
    cad::cg.cadprefline8 = std::string(1, static_cast<char>(190));
  }
  void TearDown() override { reset(); }
  static void reset() {
    cad::resetcalloutsettings();
    cad::resettextheightlist();
    detailing::resetgridstate();
  }
  static void metric() {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  }
  static void softmetric() {
    settings::gs.isimperialsizes = 0;
    settings::gs.issoftmetricsizes = -1;
  }
  // A bar line: quantity, size, tag length (quarter-inches or millimetres), mark, bend type.
  static store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                            const std::string& mark = "", const std::string& type = "") {
    store::barline l;
    l.qty = qty;
    l.szgr = core::padright(size, 12);
    l.taglen = taglen;
    l.mark = core::padright(mark, 8);
    l.typ = core::padright(type, 3);
    l.req = 1;
    l.times = 1;
    return l;
  }
  static std::string q(char c) { return std::string(1, c); }
};

}  // namespace testsupport

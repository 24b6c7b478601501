#pragma once
// The detailing program's start as the drawing roads need it: the program's own hooks, the
// start-up's load on a new drive (its notices let through) and the standard materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/materialsstate.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "materials/materials.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace callouttest {

inline void startprogram(testsupport::scripteddialogs& dialogs) {
  store::resetstore();
  materials::resetmaterials();
  dialogs->allowunscripted();  // the start-up's own notices of a new drive
  detailing::installprogramhooks();
  ASSERT_TRUE(detailing::formloadsub());
  dialogs->allowunscripted(false);
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
}

}  // namespace callouttest

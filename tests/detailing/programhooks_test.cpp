// The program's start on a new drive: the hooks reach the higher libraries and the default
// files are laid down and read.
#include <gtest/gtest.h>

#include "bending/types/state.h"
#include "units/bendseqfields.h"
#include "detailing/programhooks.h"
#include "materials/materials.h"
#include "data/materialsstate.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "store/hooks.h"
#include "support/tempdrive.h"

namespace {

TEST(programstart, newDriveGetsItsDefaultFilesAndTheyAreRead) {
  testsupport::tempdrive drive;
  materials::resetmaterials();
  detailing::installprogramhooks();
  ASSERT_TRUE(detailing::loadprogramdata());
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\SYSTEM\\PARMS.TXT"));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT"));
  EXPECT_GT(materials::mg.materialcount, 10);
  EXPECT_GT(materials::materialindexbysize("5"), 0);
}

TEST(programstart, hooksReachTheHigherLibraries) {
  detailing::installprogramhooks();
  ASSERT_TRUE(store::storehooks.islineblank);
}

}  // namespace

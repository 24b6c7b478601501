// The bend types form on screen and the dot pattern it samples from the pictures.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <cstdlib>

#include "platform/smallwmf.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "printing/barlist/barlist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/bendsheet/ui/frmZZprintbendtypes.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

class bendsheetform : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    testsupport::qtapp();
    for (const char* t : {"1", "2", "17", "S1"})
      drive.write(settings::gs.miscfolder + "bendswmf\\" + t + ".wmf", smallwmf::filled(40, 20, 0x0000FF));
  }
};

TEST_F(bendsheetform, browsingpicksabendtype) {
  frmZZprintbendtypes form;
  auto* list = form.findChild<QListWidget*>("File1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 4);
  list->setCurrentRow(2);
  EXPECT_FALSE(pickedbendtype.empty());
  auto* subset = form.findChild<QLineEdit*>("txtSubset");
  ASSERT_NE(subset, nullptr);
  subset->setText("S");
  emit subset->textEdited("S");
  EXPECT_EQ(list->count(), 1);
  if (const char* dir = std::getenv("TRILK_BENDSHEET_PNG")) form.grab().save(QString(dir) + "/bendtypesform.png");
}

TEST_F(bendsheetform, dotpatternmarksthedrawnpartonly) {
  installbendtypesform();
  const auto pic = platform::loadpicture(settings::gs.miscfolder + "bendswmf\\1.wmf");
  ASSERT_TRUE(pic);
  ASSERT_TRUE(bendsheethooks.dotpattern);
  const auto dots = bendsheethooks.dotpattern(*pic, 5);
  ASSERT_TRUE(dots.has_value());
  // A picture of one colour is all background, and the box outside it is no picture: no dots.
  EXPECT_TRUE(dots->empty()) << dots->size();
}

// On a new drive (no pictures yet) the list is not empty: the program draws the standard bend
// types' pictures itself, and a click previews the shape.
TEST(bendsheetnewdrive, theListShowsTheProgramsOwnPictures) {
  testsupport::tempdrive drive;
  testsupport::qtapp();
  frmZZprintbendtypes form;
  auto* list = form.findChild<QListWidget*>("File1");
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->count(), 200);
  const auto found = list->findItems("17.WMF", Qt::MatchFixedString);
  ASSERT_EQ(found.size(), 1);
  list->setCurrentItem(found[0]);
  EXPECT_EQ(pickedbendtype, "17");
  ASSERT_TRUE(btf.preview);
  EXPECT_EQ(btf.preview->kind, platform::picture::wmf);
  form.resize(form.sizeHint());
  if (const char* dir = std::getenv("TRILK_BENDSHEET_PNG")) form.grab().save(QString(dir) + "/bendtypesform-newdrive.png");
  resetbendsheet();
}

}  // namespace

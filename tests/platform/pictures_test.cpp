// Metafiles on screen: a file is found whatever the case of its name, and the image control
// stretches its picture over the whole box (and shows nothing without one).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>

#include "platform/pictures.h"
#include "platform/qt/wmfplayer.h"
#include "platform/smallwmf.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

constexpr std::uint32_t red = 0x0000FF;

TEST(pictures, metafileNamesMatchedWithoutRegardToCase) {
  testsupport::tempdrive drive;
  drive.write("C:\\TRILK97\\SYSTEM\\MISC\\BENDSWMF\\22.WMF", smallwmf::filled(2880, 1440, red));
  for (const char* asked : {"C:\\TRILK97\\SYSTEM\\misc\\bendswmf\\22.wmf", "c:\\trilk97\\system\\MISC\\BENDSWMF\\22.WMF"}) {
    auto pic = platform::loadpicture(asked);
    ASSERT_NE(pic, nullptr) << asked;
    EXPECT_EQ(pic->kind, platform::picture::wmf);
    EXPECT_DOUBLE_EQ(pic->ownwidth, 2.0);
    EXPECT_DOUBLE_EQ(pic->ownheight, 1.0);
  }
  EXPECT_EQ(platform::loadpicture("C:\\TRILK97\\SYSTEM\\MISC\\BENDSWMF\\23.wmf"), nullptr);
}

TEST(pictures, imageControlStretchesItsPictureToTheBox) {
  testsupport::qtapp();
  QWidget form;
  form.resize(400, 200);
  form.setAutoFillBackground(true);
  QPalette white = form.palette();
  white.setColor(QPalette::Window, Qt::white);
  form.setPalette(white);
  platform::qt::pictureimage image(&form);
  // A 2 x 1 inch frame into a box of another shape: it fills the box, corner to corner.
  image.setGeometry(20, 30, 300, 90);
  auto pic = platform::decodepicture(smallwmf::filled(2880, 1440, red));
  ASSERT_NE(pic, nullptr);
  image.setpicture(pic);
  QImage shot = form.grab().toImage();
  for (QPoint inside : {QPoint(22, 32), QPoint(317, 32), QPoint(22, 117), QPoint(317, 117), QPoint(170, 75)})
    EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::red)) << inside.x() << "," << inside.y();
  for (QPoint outside : {QPoint(17, 75), QPoint(323, 75), QPoint(170, 27), QPoint(170, 123)})
    EXPECT_EQ(shot.pixelColor(outside), QColor(Qt::white)) << outside.x() << "," << outside.y();
  // The empty picture shows nothing.
  image.setpicture(nullptr);
  shot = form.grab().toImage();
  EXPECT_EQ(shot.pixelColor(170, 75), QColor(Qt::white));
}

}  // namespace

#include "bending/pictures/bendpictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bending/types/bendletters.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "support/tempdrive.h"

namespace {

class bendpictures : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  std::string folder() const { return settings::gs.miscfolder + "bendswmf\\"; }
};

// The text of a TEXTOUT record's parameters.
std::string textof(const platform::wmfrecord& r) {
  std::string t;
  for (int i = 0; i < r.params[0]; ++i) {
    const auto word = static_cast<std::uint16_t>(r.params[1 + i / 2]);
    t += static_cast<char>(i % 2 ? word >> 8 : word & 0xff);
  }
  return t;
}

// Each picture reads back as a metafile whose bar is a line of several points inside its frame,
// with the letters of the type's legs beside it, inside the frame too.
TEST_F(bendpictures, aPictureIsTheBarInItsFrameWithItsLetters) {
  struct kase {
    const char* type;
    std::set<std::string> letters;  // at least these are written
  };
  for (const kase& k : std::vector<kase>{{"17", {"B", "C", "D"}}, {"T1", {"A", "B", "C"}}, {"2", {"A", "B"}}, {"S1", {}}, {"22", {}}}) {
    SCOPED_TRACE(k.type);
    const std::string bytes = bending::bendpicturemetafile(k.type);
    ASSERT_FALSE(bytes.empty());
    const auto picture = platform::decodepicture(bytes);
    ASSERT_NE(picture, nullptr) << "not a metafile the program reads";
    EXPECT_EQ(picture->kind, platform::picture::wmf);
    const int width = picture->right - picture->left, height = picture->bottom - picture->top;
    EXPECT_NEAR(static_cast<double>(width) / height, 2.7, 0.01);
    int points = 0;
    std::set<std::string> letters;
    for (const auto& r : picture->records) {
      if (r.function == 0x0325) {
        points = r.params[0];
        for (int i = 0; i < points; ++i) {
          const int x = r.params[1 + 2 * i], y = r.params[2 + 2 * i];
          EXPECT_TRUE(x >= 0 && x <= width && y >= 0 && y <= height) << x << "," << y;
        }
      } else if (r.function == 0x0521) {
        letters.insert(textof(r));
        const int count = r.params[0];
        const int y = r.params[1 + (count + 1) / 2], x = r.params[2 + (count + 1) / 2];
        EXPECT_TRUE(x >= 0 && x < width && y >= 0 && y < height) << textof(r) << " at " << x << "," << y;
      }
    }
    EXPECT_GE(points, 3) << "no bent bar drawn";
    for (const auto& l : k.letters) EXPECT_EQ(letters.count(l), 1u) << "letter " << l << " missing";
    for (const auto& l : letters) EXPECT_NE(bending::bendtypeletters(k.type).find(l), std::string::npos) << l;
  }
  // Types the path builder does not draw get no picture.
  EXPECT_EQ(bending::bendpicturemetafile(""), "");
  EXPECT_EQ(bending::bendpicturemetafile("QQ9"), "");
}

// A new drive gets a picture for every standard type the path builder draws, in the folder the
// screen and the bend types list read; a folder that holds pictures already is left alone.
TEST_F(bendpictures, aNewDriveGetsThePicturesOnce) {
  EXPECT_TRUE(bending::writedefaultbendpictures());
  const auto written = platform::listfiles(folder() + "*.WMF");
  EXPECT_GT(written.size(), 200u);
  for (const char* type : {"17", "T1", "S1", "2"}) {
    SCOPED_TRACE(type);
    std::string bytes;
    ASSERT_TRUE(platform::readall(folder() + type + ".WMF", bytes).ok);
    EXPECT_EQ(bytes, bending::bendpicturemetafile(type));
  }
  // A site's own set: one picture of its own, the rest taken away, stays so.
  for (const auto& name : written) ASSERT_TRUE(platform::deletefile(folder() + name).ok);
  drive.write(folder() + "17.WMF", "own");
  EXPECT_TRUE(bending::writedefaultbendpictures());
  EXPECT_EQ(platform::listfiles(folder() + "*.WMF"), std::vector<std::string>{"17.WMF"});
  EXPECT_EQ(drive.read(folder() + "17.WMF"), "own");
}

// A folder that cannot be made is said, naming it, and reads as a failure.
TEST_F(bendpictures, aFolderThatCannotBeMadeIsSaid) {
  drive.write(settings::gs.miscfolder + "bendswmf", "a file in the folder's place");
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("bendswmf");
  EXPECT_FALSE(bending::writedefaultbendpictures());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

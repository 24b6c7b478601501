// The area calculator popup reached with "CALC".
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/engine/calcpopup.h"
#include "platform/os.h"
#include "support/tempdrive.h"

namespace {

// Gives each test a temporary drive with an error sound on it and a script of dialog answers.
// TearDown fails the test if a scripted dialog never appeared, so a popup that ends early is
// noticed.
class calcpopuptest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    settings::gs.isimperialsizes = -1;
    drive.write("C:\\SOUNDS\\ERROR.WAV", "RIFF");
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERROR.WAV";
  }
  void TearDown() override { EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext(); }
};

TEST_F(calcpopuptest, steelToConcreteAreas) {
  struct cas {
    std::string answer, column, rebar, last;
  };
  // A fifth field makes the column rectangular, 28" x 28" = 784; with four it is round, and 42"
  // across gives 1385.44. Steel counts both the bar and the one lapping it: 12 x (0.196 + 0.196) =
  // 4.71. An empty answer gives an area of zero and an error in place of the percentage.
  for (const cas& c : {cas{"12,4,4,2-4,2-4", "784.00", "4.71", "Rebar/Column Area Percentage = .60 %"},
                       cas{"12,4,5,3-6", "1385.44", "6.04", "Rebar/Column Area Percentage = .44 %"},
                       cas{"", ".00", ".00", "Error: Column area is zero! Please try again."}}) {
    const std::string r = functions::steelareareport(c.answer);
    EXPECT_NE(r.find("Column Area = " + c.column + " square inches\r\n\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("Total Rebar Area = " + c.rebar + " square inches"), std::string::npos) << r;
    EXPECT_NE(r.find(c.last), std::string::npos) << r;
  }
  const std::string rect = functions::steelareareport("12,4,4,2-4,2-4");
  // Compares only the echoed inputs, which end at the underscore rule.
  EXPECT_EQ(rect.substr(0, rect.find(std::string(35, '_'))),
            "Your inputs were: 12,4,4,2-4,2-4\r\n\r\nBar Qty = 12\r\n\r\nBar Size = 4\r\n\r\nLapping Bar Size = 4\r\n\r\n"
            "Rect Col =2-4 x 2-4\r\n\r\n");
  EXPECT_NE(functions::steelareareport("12,4,5,3-6").find("Circ Col Diameter =3-6\r\n"), std::string::npos);
}

TEST_F(calcpopuptest, menuLoopsUntilExit) {
  platform::recordedcalls().clear();
  // The order is the test: 3 is not on the menu and brings it back, 1 opens the calculator, and
  // the menu returns after the error message.
  dialogs->expectinput("Enter your choice 1-2 below", "3");
  dialogs->expectinput("Enter your choice 1-2 below", "1");
  dialogs->expectinput("separate with commas", "");
  dialogs->expectmsgbox("Error: Column area is zero!");
  dialogs->expectinput("Enter your choice 1-2 below", "");  // Cancel ends the popup
  functions::calcpopup();
  ASSERT_FALSE(platform::recordedcalls().empty());
  EXPECT_EQ(platform::recordedcalls().front(), "sound:error");
}

}  // namespace

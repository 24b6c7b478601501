// The callout text height list of the "TxHt" button.
#include "cad/drawing/callouttextheight.h"

#include "callouttextfixture.h"

namespace {

// Plays a user at the callout height list: the button handler opens it, a text is typed, and the
// key handler takes it on Enter. Both handlers work on detailing::dg.dwgsettings[1], where the
// drawing's height is kept as text, and the unit follows the settings that metric() switches. The
// inherited SetUp resets this state before each test.
class textheight : public testsupport::calloutstate {
 protected:
  testsupport::scripteddialogs dialogs;
};

TEST_F(textheight, itemsbyunit) {
  const std::vector<std::string> inch = cad::textheightitems();
  ASSERT_EQ(inch.size(), 21u);
  // The steps are uneven: place 7 is 10 inch, yet place 10 is 14 inch, so a place cannot be worked
  // out from the height.
  EXPECT_EQ(inch.front(), "3 inch");
  EXPECT_EQ(inch[10], "14 inch");
  EXPECT_EQ(inch.back(), "48 inch");
  metric();
  const std::vector<std::string> mm = cad::textheightitems();
  EXPECT_EQ(mm.front(), "75 mm");
  EXPECT_EQ(mm.back(), "1200 mm");
}

TEST_F(textheight, openingselectsthedrawingsheight) {
  detailing::dg.dwgsettings[1] = "10";
  cad::cmdTextht_Click();
  EXPECT_TRUE(cad::ComboTextht.visible);
  EXPECT_EQ(cad::ComboTextht.top, 1368);
  EXPECT_EQ(cad::ComboTextht.height, 7038);
  // Places count from 0, so 3 inch is place 0 and 10 inch is place 7.
  EXPECT_EQ(cad::ComboTextht.selected, 7);
  EXPECT_EQ(cad::ComboTextht.text, "10 inch");
  metric();
  detailing::dg.dwgsettings[1] = "100";
  cad::cmdTextht_Click();
  EXPECT_EQ(cad::ComboTextht.text, "100 mm");
  // 90 is not among the metric items, so no place is selected.
  detailing::dg.dwgsettings[1] = "90";
  cad::cmdTextht_Click();
  EXPECT_EQ(cad::ComboTextht.selected, -1);
}

TEST_F(textheight, typedheightandenter) {
  cad::cmdTextht_Click();
  cad::ComboTextht.text = "7.5";
  std::int16_t key = 13;
  // The count runs on through the test, so later checks compare with this starting value.
  const int focus = detailing::dg.zgrid.focusrequests();
  const float preference = cad::cg.cadtextheight;
  cad::ComboTextht_KeyDown(key, 0);
  EXPECT_EQ(detailing::dg.dwgsettings[1], "7.5");
  EXPECT_FLOAT_EQ(cad::cg.cadtextheight, preference) << "the drawing's height, not the preference";
  EXPECT_FALSE(cad::ComboTextht.visible);
  EXPECT_EQ(detailing::dg.zgrid.focusrequests(), focus + 1);
  ASSERT_FALSE(dialogs->transcript().empty());
  EXPECT_EQ(dialogs->transcript().back(), "displaybox: Text Height 7.5");  // the user sees it took
  cad::cmdTextht_Click();
  // A blank entry keeps the height but still closes the entry normally: the focus goes back to the
  // grid a second time.
  cad::ComboTextht.text = "  ";
  cad::ComboTextht_KeyDown(key, 0);
  EXPECT_EQ(detailing::dg.dwgsettings[1], "7.5");  // unchanged
  EXPECT_EQ(detailing::dg.zgrid.focusrequests(), focus + 2);
}

}  // namespace

namespace {

TEST_F(textheight, storedmetricheightandatextthatisnoheight) {
  metric();
  detailing::dg.dwgsettings[1] = "250";
  cad::cmdTextht_Click();
  EXPECT_EQ(cad::ComboTextht.text, "250 mm");
  // The selected place has to index the list as built for the current unit, not the inch list.
  EXPECT_EQ(cad::textheightitems()[static_cast<std::size_t>(cad::ComboTextht.selected)], "250 mm");
  // A height that is not above 0 is ignored: the drawing keeps its height.
  for (const char* typed : {"abc", "0", "-5"}) {
    // Enter hides the list, so each pass opens it again.
    cad::cmdTextht_Click();
    cad::ComboTextht.text = typed;
    std::int16_t key = 13;
    cad::ComboTextht_KeyDown(key, 0);
    EXPECT_EQ(detailing::dg.dwgsettings[1], "250") << typed;
    EXPECT_FALSE(cad::ComboTextht.visible);
  }
}

}  // namespace

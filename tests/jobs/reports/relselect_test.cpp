// The release selection screen: its model, the Qt form from the keyboard (with a screenshot),
// and the road from the releases screen's "Report" through the screen to the report file.
#include "jobs/reports/relselect.h"

#include <cstdlib>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "jobs/relscreen.h"
#include "jobs/reports/ui/relselectform.h"
#include "platform/qt/qtgrid.h"
#include "releasereports_fixture.h"
#include "support/qtapp.h"

namespace {

using jobs::reports::rs;
using platform::resno;
using platform::resyes;

class relselect : public relreportstest::reportsfixture {
 protected:
  // The release file keeps no blank release number; the screen's array may hold one.
  static void blankthird(jobs::reports::relselectscreen& s) {
    s.releases[3].releasenumber = std::string(12, ' ');
    s.releases[3].materialusage = core::padright("NOTHING", 30);
    s.grid.clearcells();
    s.setupgrid();
  }
  void SetUp() override {
    reportsfixture::SetUp();
    auto first = release("1234", "1234-1");
    first.materialusage = core::padright("FOOTINGS", 30);
    writereleases("1234", {first, release("1234", "1234-2"), release("1234", "1234-3"), release("1234", "r4 "), release("1234", "1234-5")});
    rs.relselectcaption = "Select Releases for Releases Report";
    rs.relselectjob = "1234";
  }
};

TEST_F(relselect, gridpicksandhandingback) {
  jobs::reports::relselectscreen s;
  s.Form_Load();
  blankthird(s);
  EXPECT_EQ(s.caption, "Select Releases for Releases Report");
  ASSERT_EQ(s.grid.maxrows(), 5);
  EXPECT_EQ(s.grid.celltext(1, 1), core::padright("1234-1", 12));
  EXPECT_EQ(s.grid.celltext(1, 2), "FOOTINGS");
  EXPECT_EQ(s.grid.celltext(3, 1), "");  // a blank release number leaves its row empty
  EXPECT_EQ(s.grid.celltext(3, 2), "");
  EXPECT_EQ(rs.relselectlistedcount, 4);
  EXPECT_TRUE(s.grid.celllocked(2, 2));

  s.zgrid_Click(1, 5);
  s.zgrid_DblClick(2, 1);  // any column picks the row
  s.zgrid_Click(0, 2);
  s.zgrid_Click(1, 5);  // already listed
  s.zgrid_Click(1, 3);  // empty row
  s.zgrid_Click(1, 4);
  EXPECT_EQ(errorsounds(), 2);
  EXPECT_EQ(s.List1, (std::vector<std::string>{"1234-5", "1234-1", "1234-2", "r4"}));
  s.List1_Click(1);
  s.List1_Click(-1);  // nothing selected
  s.cmdOkay_Click();
  EXPECT_FALSE(rs.relselectcancelled);
  EXPECT_EQ(rs.relselectedreleases, (std::vector<std::string>{"", "1234-5", "1234-2", "r4"}));
  EXPECT_TRUE(jobs::reports::isreleasepicked(" R4 "));
  EXPECT_EQ(jobs::reports::pickedcount(), 3);
}

TEST_F(relselect, selectallunselectallandcancel) {
  jobs::reports::relselectscreen s;
  s.Form_Load();
  blankthird(s);
  s.cmdSelectallmand1_Click();
  EXPECT_EQ(s.List1, (std::vector<std::string>{"1234-1", "1234-2", "r4", "1234-5"}));
  s.cmdUnselectallCommand2_Click();
  s.cmdOkay_Click();
  EXPECT_EQ(rs.relselectedreleases, std::vector<std::string>(2));  // one empty entry

  rs.relselectedreleases.assign(2, "");
  rs.relselectexcluded = "1234-2";
  jobs::reports::relselectscreen t;
  t.Form_Load();
  EXPECT_EQ(t.grid.celltext(2, 2), "Current File: Can't pick this");
  t.zgrid_Click(1, 2);
  t.zgrid_Click(1, 1);
  EXPECT_EQ(t.List1, std::vector<std::string>{"1234-1"});
  t.cmdCancel_Click();
  EXPECT_TRUE(rs.relselectcancelled);
  EXPECT_EQ(rs.relselectedreleases, (std::vector<std::string>{"", "1234-1"}));  // handed back all the same

  // A screen nobody filled is named, never taken for a pick; a job without a release file
  // lists nothing and Select ALL adds nothing.
  jobs::reports::showrelselecthook = nullptr;
  EXPECT_THROW(jobs::reports::pickreleasesforreport("x", "1234"), platform::seamerror);
  jobs::reports::showrelselecthook = [](jobs::reports::relselectscreen& m) {
    EXPECT_EQ(m.grid.maxrows(), 1);
    EXPECT_EQ(rs.relselectlistedcount, 0);
    m.cmdSelectallmand1_Click();
    m.Form_Unload();  // the close box: as Okay
  };
  EXPECT_TRUE(jobs::reports::pickreleasesforreport("x", "999"));
  EXPECT_EQ(rs.relselectedreleases, std::vector<std::string>(2));
}

void key(QWidget* w, int k) {
  const QString text = k == Qt::Key_Space ? QString(" ") : QString();
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

TEST_F(relselect, fromthereleasesscreenbykeyboardtothereport) {
  testsupport::qtapp();
  jobs::reports::installrelselectscreen();
  EXPECT_TRUE(static_cast<bool>(jobs::reports::releasereportshooks.showviewfilebig));
  jobs::reports::releasereportshooks.showviewfilebig = [this] { shown.push_back({printing::viewfiletitle, 0, 0, {}}); };
  bool ran = false;
  jobs::reports::showrelselectform = [&ran](jobs::reports::frmRelselect& f) {
    f.show();
    QApplication::processEvents();
    platform::qt::qtgrid* g = f.zgrid();
    EXPECT_EQ(f.windowTitle(), "Select Releases for Releases Report");
    // Down to the second row and Enter; then Down twice to r4 and Space.
    g->setFocus();
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Return);
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Down);
    key(g, Qt::Key_Space);
    EXPECT_EQ(g->grid().activerow(), 4);
    EXPECT_EQ(f.List1()->count(), 2);
    // In the list, Delete drops the selected entry; Select ALL from its button.
    f.List1()->setCurrentRow(0);
    key(f.List1(), Qt::Key_Delete);
    ASSERT_EQ(f.List1()->count(), 1);
    EXPECT_EQ(f.List1()->item(0)->text(), "r4");
    key(g, Qt::Key_Up);
    key(g, Qt::Key_Up);
    key(g, Qt::Key_Up);
    key(g, Qt::Key_F3);
    EXPECT_EQ(f.List1()->count(), 2);
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(keep) + "/release-selection.png");
    QPushButton* okay = f.button("Okay");
    ASSERT_NE(okay, nullptr);
    okay->setFocus();
    key(okay, Qt::Key_Space);
    ran = !f.isVisible();
  };

  store::stg.curjob = job("1234", "MAIN ST", "CITY");
  jobs::releasescreen screen;
  ASSERT_TRUE(store::readreleasefile("1234", screen.rellst).ok);
  dialogs->expectmsgbox("Include All releases (or a range of line numbers)", resno)
      .expectmsgbox("Show Tons rather than Lbs", resno)
      .expectmsgbox("Show Material Usage rather than 2 Notes", resyes)
      .expectmsgbox("Show Line Numbers on report", resyes)
      .expectmsgbox("Show 'Revision' in Heading", resno)
      .expectmsgbox("Export Job-Releases Report to File", resno)
      .expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::releasescommand(screen, "cmdReport");
  EXPECT_TRUE(ran);
  EXPECT_EQ(rs.relselectedreleases, (std::vector<std::string>{"", "r4", "1234-1"}));
  const auto f = reportfile();
  ASSERT_EQ(f.size(), 5u + 4 + 2);
  EXPECT_EQ(f[5].substr(0, 21), "   1 1234-1   FOOTING");  // list order: 1234-1 before r4
  EXPECT_EQ(f[7].substr(0, 8), "   2 r4 ");
  ASSERT_EQ(shown.size(), 1u);
}

}  // namespace

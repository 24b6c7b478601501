// The redo as a detailer meets it, offscreen: five lines typed into the detailing screen's grid
// and placed as one callout in the drawing window, a quantity typed over and the line left with
// Down; the callout in the window shows the new quantity.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <string>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "detailing/calculators.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/bulk.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "platform/qt/qtgrid.h"
#include "detailing/screenroad.h"
#include "materials/materials.h"
#include "platform/cad.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/tempdrive.h"
#include "units/sizes.h"

namespace {

using screenroad::cell;
using screenroad::press;
using screenroad::type;

// Joins the texts linked to call number 1, in the document's own order, each closed by "|". The
// bar lets a search such as "13|" match only where a text ends, so a 13 in the middle of a longer
// text does not count.
std::string calloutwords(const platform::cad::document& doc) {
  std::string s;
  for (const std::string& h : doc.order()) {
    const platform::cad::entity* e = doc.byhandle(h);
    std::string handle;
    // Coval also fills in a handle, but only the call number it returns matters here.
    if (e->kind == platform::cad::entitykind::text && cad::Coval(e, handle) == 1) s += e->text + "|";
  }
  return s;
}

TEST(redoroad, aquantitytypedovershowsinthecalloutinthedrawingwindow) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  // The drawing window stands in for the drawing program; the release's drawing file and its
  // companion files are not opened.
  testsupport::nodrawing drawing;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  // The copy starts at element 1, so element 0 of the table is left as it was.
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  core::buildfractionsizetable();
  drive.write(settings::gs.acadfolder + "keep", "");
  platform::cad::resetapp();
  platform::cad::installcadwindow();
  auto& app = platform::cad::app();
  auto doc = app.add("78-A.DXF");
  doc->style(doc->activestyle)->height = 2;
  app.active = doc;
  app.visible = true;
  app.notify();
  cad::installcalloutredo();
  platform::cad::cadwindow* w = platform::cad::drawingwindow();
  w->resize(900, 640);
  {
    auto* screen = screenroad::openemptyrelease(dialogs, "78", "78-A");
    ASSERT_FALSE(HasFailure());
    detailing::zactivaterowcol(1, 15);
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    for (int i = 1; i <= 5; ++i) {
      // Return moves the cursor on until it reaches column 15, the quantity. The limit of six
      // presses keeps a cursor that never arrives from hanging the test.
      for (int n = 0; n < 6 && detailing::dg.zgrid.activecol() < 15; ++n) press(screen, Qt::Key_Return);
      cell(screen, std::to_string(i + 10));
      cell(screen, "5");
      for (int n = 0; n < 6 && detailing::dg.zgrid.activecol() < 18; ++n) press(screen, Qt::Key_Return);
      type(screen, "10");
      press(screen, Qt::Key_Down);
    }
    ASSERT_EQ(detailing::dg.linearray[5].qty, 15);
    // The five lines as the CAD Callout command leaves them: one call number, a schedule at
    // (10, 50).
    for (int i = 1; i <= 5; ++i) detailing::dg.linearray[static_cast<std::size_t>(i)].callno = 1;
    // Call numbers index the records directly, so call number 1 needs two elements.
    cad::ca.callouts.resize(2);
    cad::calloutrecord& r = cad::ca.callouts[1];
    // No text of this callout is drawn yet that could show its place, so the record must carry the
    // point itself.
    r.hasplacement = -1, r.placex = 10, r.placey = 50, r.calloutformat = 1;
    r.callouttext = std::string(80, ' ');
    r.choiceflags[5] = r.choiceflags[6] = -1;
    cad::CADeraseandredocallout(1, 0, 0, core::flagtrue, core::flagtrue);
    // The old quantity has to be in the drawing first, or its absence after the edit would prove
    // nothing.
    ASSERT_NE(calloutwords(*doc).find("13|"), std::string::npos) << calloutwords(*doc);

    // Line 3's quantity typed over, and Down leaves the line.
    detailing::zactivateindex(3, 15);
    // The active cell was changed in the grid's state, so the screen is brought level with it
    // before keys are sent.
    screen->refreshfromstate();
    QCoreApplication::processEvents();
    type(screen, "42");
    // Nothing here calls the redo directly, unlike the first placement: leaving the line by this
    // key has to bring it about.
    press(screen, Qt::Key_Down);
    EXPECT_EQ(detailing::dg.linearray[3].qty, 42);
    const std::string words = calloutwords(*doc);
    EXPECT_NE(words.find("42|"), std::string::npos) << words;
    EXPECT_EQ(words.find("13|"), std::string::npos) << words;
    EXPECT_NE(words.find("15|"), std::string::npos) << words;

    EXPECT_TRUE(w->isVisible());
    w->zoomextents();
    QCoreApplication::processEvents();
    const std::string shot = platform::hostpath("C:\\calloutredo.png");
    EXPECT_TRUE(w->grab().save(QString::fromStdString(shot)));
    const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
    // A second copy of the picture is written only when the environment variable names a folder.
    if (!folder.isEmpty()) w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("calloutredo.png"));
    // The form must agree to unload before the screen is deleted, and both come before the hooks
    // are reset below.
    EXPECT_TRUE(detailing::formqueryunload());
    delete screen;
  }
  w->cancelpick();
  w->hide();
  detailing::releaseinstance();
  detailing::resetleavinghooks();
  detailing::resetbulkhooks();
  detailing::resetcalculatorhooks();
  detailing::resetcodeqtyhooks();
  platform::cad::resetapp();
  cad::resetcalloutarrays();
  // Checked last, so dialogs raised while closing count too.
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace

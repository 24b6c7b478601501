// A day's stretching as a detailer walks it in the drawing window: every kind of thing the grid
// draws is picked where a person points at it (an outline, a bar, a spacing label, a drawn
// bar's label) and stretched; the line's inputs or lengths follow, and what is drawn follows
// the line.
#include "cad/copying/stretchfixture.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>
#include <functional>

#include "cad/drawing/cadlink.h"
#include "cad/library/library.h"
#include "cad/selections/selections.h"
#include "core/files.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridclicks.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/winseek.h"
#include "platform/cad.h"
#include "platform/qt/qtplatform.h"
#include "support/qtwait.h"
#include "store/barlistfiles.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

class stretchwalk : public cadtest::stretchscreen {
 protected:
  // The entities linked to a call number, in drawing order.
  std::vector<const entity*> linked(std::int32_t callno, entitykind kind) {
    std::vector<const entity*> out;
    for (const auto& h : doc->order()) {
      const entity* e = doc->byhandle(h);
      if (!e || e->kind != kind) continue;
      for (std::size_t k = 1; k < cad::ca.calloutlinks.size(); ++k)
        if (cad::ca.calloutlinks[k].callno == callno &&
            core::sametextignorecase(core::trimvariant(cad::ca.calloutlinks[k].handle), e->handle)) {
          out.push_back(e);
          break;
        }
    }
    return out;
  }
  std::vector<const entity*> polylines(std::int32_t callno) {
    std::vector<const entity*> out;
    for (entitykind k : {entitykind::lwpolyline, entitykind::polyline, entitykind::polyline3d})
      for (const entity* e : linked(callno, k)) out.push_back(e);
    return out;
  }
  std::vector<const entity*> spacinglabels(std::int32_t callno) {
    std::vector<const entity*> out;
    for (const entity* t : linked(callno, entitykind::text))
      if (t->text.rfind("@ ", 0) == 0) out.push_back(t);
    return out;
  }
  // The release's companion files saved and read back, as after a restart.
  void saveandreadback() {
    const std::string det = detailing::dg.curbarlistpath;
    ASSERT_FALSE(det.empty());
    ASSERT_TRUE(cad::savereleasefiles(det));
    cad::resetcalloutarrays();
    cad::loaddeefile(cad::companionpath(det, ".DEE"));
    cad::loaddecfile(cad::companionpath(det, ".DEC"));
  }
  static double length(const entity& e) {
    double l = 0;
    for (std::size_t i = 1; i < e.points.size(); ++i)
      l += std::hypot(e.points[i].x - e.points[i - 1].x, e.points[i].y - e.points[i - 1].y);
    return l;
  }
};

// A LINE drawn as its outline alone ("D") is in its callout record as the structure it is, in
// memory and in the saved callout file, and stretches by its outline.
TEST_F(stretchwalk, aLineDrawnAsItsOutlineStretchesByTheOutline) {
  openjob();
  drawstructure("LINE", "5D", {384, 480, 48, 2880});
  detailing::Leavingline(2);  // the cursor goes on to the next line
  ASSERT_GE(cad::ca.callouts.size(), 2u);
  saveandreadback();
  ASSERT_GE(cad::ca.callouts.size(), 2u);
  EXPECT_FALSE(core::isblanktext(cad::ca.callouts[1].handle1)) << "the outline is the structure's entity";
  EXPECT_DOUBLE_EQ(cad::ca.callouts[1].pointx, 10);
  screenshot("stretchwalk-d-line");
  const std::int32_t before = line(2).dfinputs[1];
  const double right = 10 + before / 4.0;
  stretch(right, 30, QString("%1,30").arg(right), QString("%1,31").arg(right + 12));
  EXPECT_EQ(line(2).dfinputs[1], before + 48);
  screenshot("stretchwalk-d-line-stretched");
}

// A LINE drawn with its bars ("DD") and a circle, each picked on a spacing label (not the
// entity its callout record names).
TEST_F(stretchwalk, aStructurePickedOnASpacingLabelStretches) {
  struct row {
    const char* code;
    std::vector<std::int32_t> inputs;
    QString base, displacement;
    std::int32_t after;  // input 1
  };
  // The LINE's right side (x = 10 + 384 / 4) dragged 12 inches on; the circle's pulled 3 out.
  const row rows[] = {{"LINE", {384, 480, 48, 2880}, "106,30", "118,31", 384 + 48},
                      {"CIRC", {960, 48, 2880, 120}, "130,20", "133,20", 960 + 24}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    openjob();
    drawstructure(r.code, "5DD", r.inputs);
    const std::vector<const entity*> labels = spacinglabels(1);
    ASSERT_FALSE(labels.empty());
    const entity* label = labels.back();
    ASSERT_FALSE(core::sametextignorecase(core::trimvariant(cad::ca.callouts[1].handle1), label->handle));
    screenshot(std::string("stretchwalk-") + r.code);
    stretch(label->points[0].x, label->points[0].y, r.base, r.displacement);
    EXPECT_EQ(line(2).dfinputs[1], r.after);
    screenshot(std::string("stretchwalk-") + r.code + "-stretched");
    for (const auto& h : std::vector<std::string>(doc->order())) doc->erase(h);
    cad::resetcalloutarrays();
  }
}

// A bar drawn by a right click on its type is the line's bar: picked on its line it stretches,
// and is drawn again at its new length where it stood; after a save and a read of the release's
// files it is found again by its label.
TEST_F(stretchwalk, aBarDrawnByARightClickStretchesPickedOnItsLineOrItsLabel) {
  openjob();
  fill(1);
  detailing::dg.dwgsettings[1] = "3";
  cad::cg.cadprefline71 = -1;
  ASSERT_EQ(line(1).taglen, 480);
  drawbar(1, false);
  ASSERT_GT(line(1).callno, 0) << "the line's bar is tied to it";
  const std::int32_t c = line(1).callno;
  ASSERT_EQ(linked(c, entitykind::text).size(), 1u) << "its label";
  EXPECT_EQ(line(1).calloutondrawing, 0) << "a drawing, not the line's callout";
  screenshot("stretchwalk-rightclick");
  dialogs->allowunscripted();
  dialogs->expectmsgbox("Drawn Bar Stretch Edit Succeeded!\r\n\r\nWould you like to Stretch another Drawn Bar?",
                        platform::resno);
  detailing::cmdtotwtrefreshsub();
  const std::string totalbefore = detailing::dg.controls["txtTotalweight"].caption;
  stretch(70, 20, "130,20", "142,20");
  EXPECT_EQ(line(1).taglen, 528);
  // The grid's row and the running total show the new length as soon as the stretch is done.
  const int row = detailing::gridrowofindex(1);
  EXPECT_EQ(core::trimvariant(detailing::dg.zgrid.celltext(row, edittest::ctag)),
            core::trimvariant(detailing::gridcelltextbycolumn(1, edittest::ctag)));
  EXPECT_NE(core::trimvariant(detailing::dg.zgrid.celltext(row, edittest::ctag)), "40-0");
  EXPECT_EQ(detailing::dg.controls["txtTotalweight"].caption, detailing::releaseweighttext(detailing::dg.linearray));
  EXPECT_NE(detailing::dg.controls["txtTotalweight"].caption, totalbefore);
  std::vector<const entity*> bars = polylines(c);
  ASSERT_EQ(bars.size(), 1u) << "the old bar gave way to the new one";
  EXPECT_NEAR(length(*bars[0]), 132, 0.05);  // the path is in whole millimetres
  EXPECT_NEAR(bars[0]->points[0].x, 10, 1e-9);
  EXPECT_NEAR(bars[0]->points[0].y, 20, 1e-9);
  ASSERT_EQ(linked(c, entitykind::text).size(), 1u) << "one label, of the new length";
  screenshot("stretchwalk-rightclick-stretched");
  saveandreadback();
  const entity* label = linked(c, entitykind::text).front();
  dialogs->expectmsgbox("Drawn Bar Stretch Edit Succeeded!\r\n\r\nWould you like to Stretch another Drawn Bar?",
                        platform::resno);
  stretch(label->points[0].x + 1, label->points[0].y + 1, "142,20", "154,20");
  EXPECT_EQ(line(1).taglen, 576);
  bars = polylines(c);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_NEAR(length(*bars[0]), 144, 0.05);
  screenshot("stretchwalk-rightclick-stretched-again");
}

// A drawn bar callout whose record names its label (as a redo leaves it) is picked on that
// label.
TEST_F(stretchwalk, aDrawnBarCalloutPickedOnTheLabelItsRecordNamesStretches) {
  openjob();
  fill(1);
  detailing::dg.dwgsettings[1] = "3";
  drawbar(1, true);
  const std::int32_t c = line(1).callno;
  ASSERT_GT(c, 0);
  detailing::Leavingline(1);
  const std::vector<const entity*> texts = linked(c, entitykind::text);
  ASSERT_EQ(texts.size(), 1u);
  cad::ca.callouts[static_cast<std::size_t>(c)].handle1 = core::padright(texts[0]->handle, 8);
  dialogs->allowunscripted();
  dialogs->expectmsgbox("Drawn Bar Stretch Edit Succeeded!\r\n\r\nWould you like to Stretch another Drawn Bar?",
                        platform::resno);
  stretch(texts[0]->points[0].x + 1, texts[0]->points[0].y + 1, "130,20", "142,20");
  EXPECT_EQ(line(1).taglen, 528);
}

// A structure a library import brought in is stretched as the one it was copied from.
TEST_F(stretchwalk, aStructureALibraryImportBroughtInStretches) {
  openjob();
  drawstructure("LINE", "5DD", {384, 480, 48, 2880});
  cad::cg.caddrawingpath = "C:\\DWG\\";
  ASSERT_TRUE(core::makedirectorypath(cad::dwglibraryfolder()).ok);
  ASSERT_TRUE(store::writebarlistfile(detailing::dg.curbarlistpath, detailing::dg.linearray).ok);
  dialogs->expectinput("Please enter the TITLE of this Library Drawing below", "LIBA")
      .expectmsgbox("Library drawing successfully Exported", platform::resok);
  ASSERT_TRUE(cad::cmdLibraryExportSUB());
  const std::string folder = core::ucase(cad::dwglibraryfolder());
  detailing::showwinseekform = [folder](detailing::winseekmodel& m) {
    m.filepath = folder.substr(0, folder.size() - 1);
    m.selectedfile = "LIBA.DXF";
  };
  dialogs->expectmsgbox("Browse for Library Drawing to Import?", platform::resyes)
      .expectmsgbox("Import Library Drawing File LIBA ?", platform::resyes)
      .expectmsgbox("Library drawing successfully imported", platform::resok);
  const int before = detailing::dg.n();
  QTimer::singleShot(0, [&] { typeinwindow("200,0"); });
  ASSERT_TRUE(cad::cmdLibraryImportSUB());
  detailing::showwinseekform = nullptr;
  int imported = 0;
  for (int i = before + 1; i <= detailing::dg.n() && !imported; ++i)
    if (core::trimvariant(line(i).code) == "LINE") imported = i;
  ASSERT_GT(imported, 0);
  const std::int32_t c = line(imported).callno;
  ASSERT_NE(c, 1);
  screenshot("stretchwalk-imported");
  const std::int32_t size = line(imported).dfinputs[1];
  const double right = 210 + size / 4.0;
  stretch(right, 30, QString("%1,30").arg(right), QString("%1,31").arg(right + 12));
  EXPECT_EQ(line(imported).dfinputs[1], size + 48);
  EXPECT_EQ(line(2).dfinputs[1], 384) << "the structure it came from stays";
  screenshot("stretchwalk-imported-stretched");
}

// The keys after the boxes a drawing command shows: the detailing screen (here a window with
// one cell, the keyboard's home) is hidden while the drawing picks, if the command hides it,
// and shown again for the box; each box, shown over the drawing window that the pick left
// active, is answered with Enter, and the next key typed lands in the screen's cell, not in
// the drawing. The titles of the boxes come back.
class keysafterboxes : public stretchwalk {
 protected:
  // Every box the command shows is answered with Enter, after answering(box) has filled it in.
  std::vector<QString> walk(const std::function<void()>& command,
                            const std::function<void(QWidget*)>& answering = nullptr) {
    QWidget screen;
    screen.setWindowTitle("TrilkCAD Detailing Screen");
    auto* cell = new QLineEdit(&screen);
    cell->setObjectName("cell");
    screen.setGeometry(920, 40, 300, 200);
    screen.show();
    screen.activateWindow();
    cell->setFocus();
    EXPECT_TRUE(testsupport::waitforexposed(&screen));
    platform::qt::setkeyboardhome(&screen);
    auto& hide = detailing::actionhooks.hidescreen;
    const auto kepthide = hide;
    hide = [&screen](bool hidden) {
      screen.setVisible(!hidden);
      if (!hidden) {
        screen.raise();
        screen.activateWindow();
      }
    };
    const auto scripted = platform::setui(platform::qt::makeqtdialogs());
    std::vector<QString> boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible()) return;
      boxes.push_back(box->windowTitle());
      if (answering) answering(box);
      QWidget* to = box->focusWidget() ? box->focusWidget() : box;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(to, &press);
    });
    answer.start(100);
    w->zoomextents();
    QCoreApplication::processEvents();
    command();
    answer.stop();
    platform::setui(scripted);
    hide = kepthide;
    EXPECT_TRUE(testsupport::waitfor([&] { return QApplication::activeWindow() == &screen; }, 3000))
        << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    // A moment later, as a person types: the key goes where the keyboard is.
    testsupport::waitfor([] { return false; }, 300);
    EXPECT_EQ(QApplication::activeWindow(), &screen);
    if (QWidget* focus = QApplication::focusWidget()) {
      for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_7, Qt::NoModifier, "7");
        QCoreApplication::sendEvent(focus, &key);
      }
    }
    EXPECT_EQ(cell->text(), "7") << "the key went to "
                                 << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                 : "nothing");
    platform::qt::setkeyboardhome(nullptr);
    return boxes;
  }
};

TEST_F(keysafterboxes, aRefusedStretchPick) {
  openjob();
  fill(1);
  platform::cad::entity stray;
  stray.kind = entitykind::line;
  stray.points = {{0, 0, 0}, {50, 0, 0}};
  doc->add(stray);
  const auto boxes = walk([this] {
    QTimer::singleShot(0, [this] { click(25, 0); });
    detailing::actionhooks.cmdStretchedit_Click();
  });
  EXPECT_EQ(boxes, std::vector<QString>{"Stretch Structure or 'Drawn Bar Callout'"});
}

// Setting the F column from a selection in the drawing asks its questions over the drawing
// window; the keyboard is the detailing screen's again when the last one closes, whether the
// selection was empty or the detailer answered every question.
TEST_F(keysafterboxes, settingTheFColumnFromTheDrawing) {
  openjob();
  fill(1);
  detailing::dg.dwgsettings[1] = "3";
  drawbar(1, true);
  ASSERT_GT(line(1).callno, 0);
  struct walkcase {
    bool selectbar;
    std::vector<QString> boxes;
  };
  for (const walkcase& c : {walkcase{false, {"Set F column from Cad Screen selection"}},
                            walkcase{true,
                                     {"Set F column from Cad Screen selection", "Set F column from Cad Screen selection",
                                      "Set F column from Cad Screen selection"}}}) {
    SCOPED_TRACE(c.selectbar ? "a bar selected" : "nothing selected");
    // The pick is made from the event loop the walk runs; a walk that ends before it ran drops
    // it with this scope instead of leaving it to fire into a later test.
    QObject scope;
    const auto boxes = walk([this, &c, &scope] {
      QTimer::singleShot(0, &scope, [this, &c] {
        if (c.selectbar) selectall();
        else typeinwindow("");
      });
      cad::zsetfcolfromcadscreen();
    });
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(detailing::relorfempty(line(1))) << "an empty answer sets nothing";
  }
}

// A second range on the detailing screen asks, right after its outline was picked in the
// drawing, whether to start from the first; the keys are the detailing screen's once it closes.
TEST_F(keysafterboxes, aSecondRangeStartedFromTheFirst) {
  openjob();
  int count = 2;
  detailing::resetarraytotallines(count);
  line(1) = store::barline{};
  line(1).code = "RANG";
  line(1).szgr = core::padright("5", 12);
  line(1).callno = 1;
  auto& in = line(1).dfinputs;
  in[1] = 48, in[2] = 960, in[3] = 96, in[12] = 8;
  line(2) = store::barline{};
  line(2).callno = 2;
  detailing::showgridpageofindex(1);
  cad::cg.cadprefline86 = 0;
  detailing::dg.dwgsettings[1] = "2";
  platform::cad::entity wall;
  wall.kind = entitykind::lwpolyline;
  wall.points = {{10, 20, 0}, {58, 20, 0}, {58, 56, 0}, {10, 56, 0}};
  wall.closed = true;
  doc->add(wall);
  const auto boxes = walk([this] { type(2, edittest::ccode, "RANG"); },
                          [this](QWidget* box) {
                            auto* input = qobject_cast<QInputDialog*>(box);
                            if (!input || !input->labelText().contains("Size/Grade")) return;
                            input->setTextValue("5");
                            // The outline is picked once the size is in.
                            QTimer::singleShot(300, [this] { click(10, 30); });
                          });
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "RANG Initialization");
  EXPECT_EQ(line(2).dfinputs[3], 96) << "started from line 1";
}

}  // namespace

#pragma once
// The detailing screen beside the drawing window with the stretch and what it stretches
// installed: structures drawn by their function lines, bars drawn through the grid, the callout
// redo, the selections. A click on the drawing picks; points are typed on the window's command
// line.
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "cad/bars/install.h"
#include "cad/calloutredo/calloutredo.h"
#include "cad/connect/connection.h"
#include "cad/copying/stretch.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/drawingroad.h"
#include "cad/selections/selections.h"
#include "cad/structures/install.h"
#include "detailing/gridactions.h"
#include "detailing/gridclicks.h"
#include "detailing/gridscreen.h"
#include "functions/engine/functioncodes.h"

namespace cadtest {

class stretchscreen : public drawingroad {
 protected:
  cad::cadglobals preferences;
  void installcommands() override {
    preferences = cad::cg;
    cad::resetcalloutarrays();
    cad::installcalloutredo();
    cad::installdrawingcommands();
    cad::installbars();
    cad::installstructures();
    cad::installstretch();
    cad::installselections();
  }
  void TearDown() override {
    drawingroad::TearDown();
    cad::cg = preferences;
    cad::resetcalloutarrays();
  }
  // A window dragged over the whole drawing and ended with Enter, as a selection takes it.
  void selectall() {
    QWidget* canvas = w->findChild<QWidget*>("cadcanvas");
    const QPointF from(2, 2), to(canvas->width() - 2, canvas->height() - 2);
    for (auto [type, p] : {std::pair{QEvent::MouseButtonPress, from}, std::pair{QEvent::MouseMove, (from + to) / 2},
                           std::pair{QEvent::MouseMove, to}, std::pair{QEvent::MouseButtonRelease, to}}) {
      QMouseEvent e(type, p, canvas->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(canvas, &e);
    }
    typeinwindow("");
  }
  // The stretch picked at (px, py), from the base point to the displacement point.
  void stretch(double px, double py, const QString& base, const QString& displacement) {
    w->zoomextents();
    QCoreApplication::processEvents();
    QTimer::singleShot(0, [=, this] {
      click(px, py);
      QTimer::singleShot(50, [=, this] {
        typeinwindow(base);
        QTimer::singleShot(50, [=, this] { typeinwindow(displacement); });
      });
    });
    detailing::actionhooks.cmdStretchedit_Click();
    QCoreApplication::processEvents();
  }
  // A structure line 2 typed with its code and drawn at (10, 20); the size's suffix says how
  // ("D" the outline, "DD" the outline and its bars); height is the release's text height.
  void drawstructure(const std::string& code, const std::string& size, std::vector<std::int32_t> inputs,
                     const std::string& height = "3") {
    functionlineattwo();
    for (std::size_t k = 0; k < inputs.size(); ++k) line(2).dfinputs[k + 1] = inputs[k];
    cad::cg.cadprefline14 = 0;
    detailing::dg.dwgsettings[1] = height;
    dialogs->allowunscripted();
    dialogs->expectinput("Size/Grade needs to be entered now.", size);
    // A circle is placed by its centre alone, and a code that does not turn asks no angle.
    if (functions::traitsofcode(code).rotates && code != "CIRC" && code != "RADI" && code != "DNUT")
      dialogs->expectinput("Enter the Rotation Angle for this Structure", "0");
    QTimer::singleShot(0, [&] { typeinwindow("10,20"); });
    type(2, edittest::ccode, code);
    QCoreApplication::processEvents();
  }
  // Line i's bar drawn through the grid from (10, 20) towards +x in section view: a double
  // click on its type draws it as the line's callout, a right click as a plain drawing.
  void drawbar(int i, bool ascallout) {
    dialogs->allowunscripted(false);
    dialogs->expectinput("SECTION VIEW, press ENTER or click OKAY", "");
    QTimer::singleShot(0, [this] {
      typeinwindow("10,20");
      QTimer::singleShot(100, [this] { typeinwindow("40,20"); });
    });
    if (ascallout)
      detailing::zgrid_DblClick(edittest::ctyp, detailing::gridrowofindex(i));
    else
      detailing::zgrid_RightClick(edittest::ctyp, detailing::gridrowofindex(i));
  }
  // The drawing as the window shows it, kept where TRILK_SCREENSHOTS names a folder.
  void screenshot(const std::string& name) {
    w->zoomextents();
    QCoreApplication::processEvents();
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
      w->grab().save(QDir(QString::fromUtf8(keep)).filePath(QString::fromStdString(name) + ".png"));
  }
};

}  // namespace cadtest

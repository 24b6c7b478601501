// installall: the program's one ordered install. Every library that fills a seam of a lower
// one does it here, once, lowest library first; nothing installs on first use or twice. The
// start-up check (tests/app) calls the same routine and names every seam still waiting.
#include "installall.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cad/calloutredo/calloutredo.h"
#include "cad/callouts/calloutcommand.h"
#include "cad/callouts/ui/frmCalloutchoices.h"
#include "cad/bars/install.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/companion.h"
#include "cad/connect/connection.h"
#include "cad/connect/ui/cadscreen.h"
#include "cad/selections/selections.h"
#include "cad/copying/copy.h"
#include "cad/copying/stretch.h"
#include "cad/library/library.h"
#include "cad/structures/install.h"
#include "core/files.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "materials/ui/frmMaterial.h"
#include "detailing/gridactions.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/calculators.h"
#include "detailing/menus/menus.h"
#include "detailing/ui/frmGetmacros.h"
#include "detailing/ui/frmQtycalc.h"
#include "detailing/ui/frmSortoptions.h"
#include "detailing/ui/frmStocklap.h"
#include "detailing/ui/menuforms.h"
#include "jobs/jobscreen.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/ui/frmJobselect.h"
#include "jobs/ui/frmRelmaster.h"
#include "jobs/ui/screenlinks.h"
#include "jobs/reports/ui/relselectform.h"
#include "lines/state.h"
#include "links/asa.h"
#include "links/jobtracker.h"
#include "printing/helpers.h"
#include "printing/install.h"
#include "printing/ui/install.h"
#include "printing/ui/frmViewfile.h"
#include "platform/qt/qtdatabase.h"
#include "platform/qt/qtplatform.h"
#include "printing/pages.h"
#include "platform/dialogs.h"
#include "platform/programthread.h"
#include "platform/seam.h"
#include "printing/ui/FVSP.h"
#include "store/dbmirror/install.h"


void installall() {
  // A seam nobody filled tells the user which service is missing instead of doing nothing.
  platform::setunfilledhandler([](const std::string& name) {
    platform::msgbox("This command is not available yet (" + name + ").", platform::okonly + platform::information,
                     "TrilkCAD");
  });
  // Work off the program's thread never reaches the user: the call is refused, and logged so
  // the fault can be found.
  platform::setoffthreadhandler([](const std::string& service) {
    std::fprintf(stderr, "TrilkCAD: %s was refused off the program's thread\n", service.c_str());
  });
  platform::qt::installqtplatform();
  platform::db::installqtdatabase();
  detailing::installprogramhooks();
  // After the program's own hooks: the mirror fills isedbon (nothing else does) and its table
  // routines.
  store::dbmirror::installdbmirror();
  // The orderly end closes every screen (each saves what it holds) and leaves the event loop
  // before the process ends.
  detailing::shutdownhooks.closescreens = [] {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
  };
  // The orderly end is a clean close too: it leaves no run marker behind.
  detailing::shutdownhooks.exitprocess = [](int code) {
    detailing::releaseinstance();
    std::exit(code);
  };
  // The misc and setup menus, the multipurpose dialog and the folder search (winseek, also
  // behind settings::parmshooks.winseek).
  detailing::installmenus();
  detailing::installmenuforms();
  detailing::installsortoptionsdialog();
  detailing::ui::installmacrosscreen();
  detailing::ui::installstocklapscreen();
  // The detailing screen hides while the user picks in the drawing.
  detailing::installscreenhiding();
  // The "Enter Release Number" dialog with its "Job and Releases Screens" button.
  detailing::installreleasedialog();
  detailing::menuhooks.printclipboardpicture = [] { printing::printclipboardpicture(); };
  detailing::menuhooks.showtextviewer = [](const std::string& path, const std::string& title, std::int16_t width,
                                           std::int16_t option, bool printscreen) {
    printing::viewfilesettings s{path, title, width, option};
    s.pressenter2 = printscreen ? -1 : 0;
    printing::showviewfilebig(s);
  };
  // A form is loaded while a top-level window of that name exists.
  core::loadedformnames = [] {
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets()) names.push_back(w->objectName().toStdString());
    return names;
  };
  jobs::installjobreportscreens();
  jobs::reports::installrelselectscreen();
  materials::installmaterialscreens();
  // The CAD preferences (PARMSCAD.TXT) are read and decoded by the drawing library.
  cad::installcadprefs();
  cad::installcompanionfiles();
  cad::installcallnumbers();
  cad::installcadscreen();
  cad::installdrawingcommands();
  // The "CAD Callout" command and its choices dialog.
  cad::installcalloutcommand();
  cad::installcalloutchoicesscreen();
  // Lengths, picks, outlines and the bars of structure lines in the drawing.
  cad::installstructures();
  // The misc menu's selections on the drawing, zoom to a callout, the picked rectangle's sides
  // and the net area of a picked outline (quantity calculator and MESH lines).
  cad::installselections();
  // The drawing library's export and import (the "Library" button).
  cad::installlibrary();
  cad::installcopying();
  cad::installstretch();
  // Bars drawn to scale from the grid's clicks, and the "Insert Bends" chart.
  cad::installbars();
  // Callouts kept in step with their lines: redone, deleted, blinked, recoloured, switched
  // between the unit systems, and the labels of a range's bent bars.
  cad::installcalloutredo();
  // The printouts behind the settings and detailing screens' commands, then the print
  // preview, printer dialog, choices dialogs, bend types form and generated lines viewer (F9 on
  // a function line lists its generated lines beside the cursor row).
  printing::installprinting();
  printing::installprintingui();
  detailing::screenhooks.entrytips = [] { printing::frmViewfile::entrytips(); };
  // A function code's guidelines: at the top left, 0.9 of the screen wide, as high as its lines,
  // a text column 105 characters wide.
  detailing::actionhooks.showguidelinesviewer = [](const std::string& path, const std::string& title, int) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screentwips = screen ? screen->availableGeometry().width() * 1440.0 / screen->logicalDotsPerInch() : 0;
    printing::viewfilesettings s{path, title};
    s.widthtwips = 0.9 * screentwips;
    s.colwidth = 105;
    s.option1 = s.pressenter = s.pressenter2 = -1;
    printing::showviewfilebig(s);
  };
  detailing::ui::installcalculatorforms();
  detailing::calculatorhooks.printclipboardpicture = printing::printclipboardpicture;
  // A saved bar list carries its weights into its release and job.
  jobs::installreleaseweights();
  // "Job and Releases Screens" -> jobs screen -> Releases -> "Goto List" back to the bar list.
  jobs::installscreenlinks();
  // Job Notes opens its document with the desktop's opener when no word processor is found.
  jobs::installjobnotesopener();
  // Reports written as text files open in the large text viewer.
  auto showtext = [](const std::string& path, const std::string& title, std::int16_t width) {
    printing::showviewfilebig(printing::viewfilesettings{path, title, width, 1});
  };
  lines::lineshooks.showtextfile = showtext;
  // The misc menu's ASA bar list file.
  links::installasaexport();
  // The job-tracker link, sending while preference line 480 switches it on.
  links::installjobtracker();
  jobs::jobscreenhooks.showtextviewer = [showtext](const std::string& path, const std::string& caption) {
    showtext(path, caption, 0);
  };
}

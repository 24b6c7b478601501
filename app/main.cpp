// trilkcad: the detailing program. Builds the Qt application, installs the Qt platform layer
// and the program's hooks, reads the setup preferences (a new drive gets its default files)
// and shows the detailing screen. A failure to read the preferences ends the start with a
// message; the program's one way out on a file error is detailing::orderlyshutdown. The program
// ends when the detailing screen closes (after asking to save), never because some other window
// closed while the screen was hidden for a pick.
#include <QApplication>
#include <QWidget>

#include <string>

#include "detailing/programhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "installall.h"
#include "store/moves.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("TrilkCAD");
  installall();
  // --quit: start-up check for scripts; the screen's own load reads the preferences and tables
  // when it opens.
  if (argc > 1 && std::string(argv[1]) == "--quit") return detailing::loadprogramdata() ? 0 : 1;
  // A move a killed copy left half made is put back before any screen shows its files.
  store::finishinterruptedmoves();
  auto* screen = detailing::showdetailingscreen();
  if (!screen) return 0;
  detailing::addmenubuttons(screen);
  detailing::endprogramwithscreen(screen);
  return QApplication::exec();
}

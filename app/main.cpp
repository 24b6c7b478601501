// trilkcad: the detailing program. Builds the Qt application, installs the Qt platform layer
// and the program's hooks, reads the setup preferences (a new drive gets its default files)
// and shows the detailing screen.
#include <QApplication>

#include <string>

#include "detailing/programhooks.h"
#include "materials/ui/frmMaterial.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtplatform.h"
#include "store/ui/frmProductionreport.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("TrilkCAD");
  platform::qt::installqtplatform();
  detailing::installprogramhooks();
  store::installjobselectionscreen();
  materials::installmaterialscreens();
  detailing::loadprogramdata();
  detailing::CADfrmBarlst screen;
  screen.show();
  if (argc > 1 && std::string(argv[1]) == "--quit") return 0;  // start-up check for scripts
  return QApplication::exec();
}

// trilkcad: the detailing program. Builds the Qt application, installs the Qt platform layer,
// points the drive letters at the user's drives folder and shows the detailing screen.
#include <QApplication>

#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtplatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("TrilkCAD");
  platform::qt::installqtplatform();
  detailing::CADfrmBarlst screen;
  screen.show();
  return QApplication::exec();
}

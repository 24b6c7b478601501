#include "detailing/ui/CADfrmBarlst.h"

#include <QLabel>

namespace detailing {

CADfrmBarlst::CADfrmBarlst(QWidget* parent) : QMainWindow(parent) {
  setObjectName("CADfrmBarlst");
  setWindowTitle("TrilkCAD Detailing Screen");
  resize(1024, 700);
}

}  // namespace detailing

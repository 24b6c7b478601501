#pragma once
// The detailing screen: the program's start-up form and main window.
#include <QMainWindow>

namespace detailing {

class CADfrmBarlst : public QMainWindow {
  Q_OBJECT
 public:
  explicit CADfrmBarlst(QWidget* parent = nullptr);
};

}  // namespace detailing

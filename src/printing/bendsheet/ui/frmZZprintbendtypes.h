#pragma once
// The bend types form: browse the bend-type pictures, pick one, print all of them or those of
// a prefix as a sheet. Over printing::btf.
#include <QDialog>

#include <functional>

#include "platform/seam.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform::qt {
class pictureimage;
}

namespace printing {

class frmZZprintbendtypes : public QDialog {
  Q_OBJECT
 public:
  explicit frmZZprintbendtypes(QWidget* parent = nullptr);
  void refresh();

 private:
  platform::qt::pictureimage* Picture1;
  QPushButton *cmdPrintbendtypes, *cmdExit;
  QListWidget* File1;
  QLabel *Label1, *Label2, *Label3;
  QLineEdit* txtSubset;
};

// How the form is shown modally (exec); a test replaces it to click in the form.
extern platform::seam<void(frmZZprintbendtypes&)> showbendtypesform;

// The setup menu's bend types button shows the form, and so does "?" in the detailing screen's
// Typ column, which takes the picture clicked as the line's bend type; the sheet's dot pattern
// samples the pictures as the screen draws them.
void installbendtypesform();

}  // namespace printing

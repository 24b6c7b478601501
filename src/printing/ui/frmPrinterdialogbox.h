#pragma once
// The printer dialog over its model (printing/helpers.h): the "Selected Printer" box, the
// installed printers, and the Portrait / Landscape choice, the copies box and the read-only font
// text when their switches are on. Okay and Cancel act on the model, which writes the globals.
#include <QDialog>

#include "printing/helpers.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace printing {

class frmPrinterdialogbox : public QDialog {
  Q_OBJECT
 public:
  frmPrinterdialogbox(printerdialogbox& box, QWidget* parent = nullptr);

 protected:
  void reject() override;  // Esc and the close box count as Cancel

 private:
  void cmdOkay_Click();
  printerdialogbox& box_;
  QLineEdit* selected_;
  QListWidget* printers_;
  QRadioButton* portrait_ = nullptr;
  QLineEdit* copies_ = nullptr;
};

}  // namespace printing

#pragma once
// The "Detailing Printout Choices" dialog over its model (printing/detailinglist/dlinputs.h):
// the unit pairs in three frames, the line range with the totals-only box, the list options,
// the check boxes and Okay / Cancel. Enter is Okay, Esc is Cancel; the window's close box
// prints as Okay does. A wrong line range keeps the dialog open with its messages.
#include <QDialog>

#include "printing/detailinglist/dlinputs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace printing {

class frmzDLinputs : public QDialog {
  Q_OBJECT
 public:
  explicit frmzDLinputs(dlinputsform& form, QWidget* parent = nullptr);

 protected:
  void reject() override;  // Esc: Cancel
  void closeEvent(QCloseEvent* event) override;

 private:
  void show(const dlinputsform::option& o, QRadioButton* b);
  void refresh();   // model -> widgets
  void collect();   // widgets -> model
  void cmdOkay_Click();
  void cmdCancel_Click();

  dlinputsform& form_;
  QRadioButton *optLenimperial_, *optLenmetric_, *optSzImperial_, *optSzMetric_, *optWtlbs_, *optWtkg_;
  QRadioButton *optLandscape_, *optPortrait_, *optCutsheet_, *OptLandscape11x17_, *optLandscape85x14_;
  QRadioButton *optBendingdetails_, *optLabellist_, *optVarystrbarslist_;
  QCheckBox *chkTotalspageonly_, *chkWeightssuppress_, *chkPagenumberssupress_, *chkTotalspageyes_,
      *chkPrintbendtypes_;
  QLineEdit *txtLinenumberstart_, *txtLinenumberend_;
  QPushButton *cmdOkay_, *cmdCancel_;
};

// Puts the Qt dialog behind the printing::dlinputshook seam (installprintingui).
void installdlinputsdialog();

}  // namespace printing

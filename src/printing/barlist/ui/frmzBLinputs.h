#pragma once
// The bar list printout choices dialog over its model (printing/barlist/choices.h).
#include <QDialog>

#include "printing/barlist/choices.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace printing {

class frmzBLinputs : public QDialog {
  Q_OBJECT
 public:
  explicit frmzBLinputs(blinputsbox& box, QWidget* parent = nullptr);

  QRadioButton *optLenimperial, *optLenmetric, *optLenboth, *optWtimperial, *optWtmetric;
  QRadioButton *optTaglen, *optCutlen;
  QRadioButton *optLQXrecutlist, *optStandardbarlist, *optLandscapebarlist, *optBendschedule,
      *optDotschedule;
  QRadioButton *optOLXall, *optOLXblack, *optOLXepoxy;
  QCheckBox *chkTotalspageonly, *chkPrintbendtypes, *chkHidewts, *chkChecklist, *chkUnitpric;
  QLineEdit *txtBarliststyle, *txtPagelength, *txtBarlistsequencenumber;
  QPushButton *cmdOkay, *cmdCancel;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;  // Esc and the close box

 private:
  void showmodel();      // model to controls
  void takecontrols();   // controls to model
  blinputsbox& box_;
  QGroupBox* colourframe_;
  QLabel* sequencelabel_;
  bool updating_ = false;
};

// Puts the Qt dialog into barlisthooks.choicesdialog.
void installbarlistdialog();

}  // namespace printing

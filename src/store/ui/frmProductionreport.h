#pragma once
// The production report selections screen, also shown as the jobs selection screen: the user
// picks jobs from store::gs.jobselectionlist and sets the report choices; OK stores them in
// store::gs, Cancel sets isjoblistcancelled.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;

namespace store {

class frmProductionreport : public QDialog {
  Q_OBJECT
 public:
  explicit frmProductionreport(QWidget* parent = nullptr);

 private:
  void acceptchoices();
  void cancelchoices();

  QListWidget* lstJobs_;
  QLineEdit* txtLengthbrk_[2];
  QLineEdit* txtDatestart_;
  QLineEdit* txtDateend_;
  QCheckBox* chkJobanddaterange_;
  QButtonGroup* quantitykind_;
  QButtonGroup* datekind_;
};

// Makes showjobselectionscreen show this screen modally (called once at start-up).
void installjobselectionscreen();

}  // namespace store

#pragma once
// The production report selections screen, also shown as the jobs selection screen: the user
// picks jobs from store::gs.jobselectionlist and sets the report choices. Whichever way it
// closes it stores them in store::gs (the next showing starts from them); Cancel also sets
// isjoblistcancelled, so the caller abandons its report.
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

 protected:
  void done(int result) override;

 private:
  void storechoices();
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

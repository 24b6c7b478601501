#pragma once
// The macro formulas files screen: the file list, the grid of the edited file, the create,
// delete and print buttons. The logic lives in detailing/macros/macrosscreen.h.
#include <QDialog>

#include "detailing/macros/macrosscreen.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace platform::qt {
class qtgrid;
}

namespace detailing::ui {

class frmGetmacros : public QDialog {
 public:
  explicit frmGetmacros(QWidget* parent = nullptr);
  macros::macrosscreen& model() { return model_; }
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void refresh();
  macros::macrosscreen model_;
  platform::qt::qtgrid* grid_;
  QListWidget* files_;
  QLabel* label2_;
  bool closed_ = false;
};

// Puts the screen behind detailing::menuhooks.frmGetmacros and the varying bars behind the Qty
// column's "V".
void installmacrosscreen();

}  // namespace detailing::ui

#pragma once
// The stock and lap file screen (the setup menu's "Stock and Lap File"): the set chosen at the
// top, its lengths by bar size in the grid, the buttons to save and activate the sets and to
// make or delete a job's or a company's own file. The logic lives in
// detailing/menus/stocklapscreen.h.
#include <QDialog>

#include <functional>

#include "detailing/menus/stocklapscreen.h"
#include "platform/seam.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace platform::qt {
class qtgrid;
}

namespace detailing::ui {

class frmStocklap : public QDialog {
  Q_OBJECT
 public:
  explicit frmStocklap(QWidget* parent = nullptr);
  stocklapscreen& model() { return model_; }
  platform::qt::qtgrid* gridview() const { return grid_; }
  void done(int result) override;
  void refresh();

 private:
  stocklapscreen model_;
  platform::qt::qtgrid* grid_;
  QButtonGroup* sets_;
  QLabel* active_;
  QLineEdit* job_;
  QLineEdit* company_;
};

// How the screen is shown modally; tests replace it to work the screen instead.
extern platform::seam<void(frmStocklap&)> showstocklapform;

// Puts the screen behind detailing::menuhooks.frmStocklap.
void installstocklapscreen();

}  // namespace detailing::ui

#pragma once
// The jobs selection screen on Qt: the form frmProductionreport over jobs::jobselectscreen,
// its controls placed where the model puts them (twips). Keyboard: Enter or Space in the grid
// adds the job of the current row; Enter or Delete in the list removes the current entry;
// Escape is Cancel. installjobreportscreens() puts it behind store::storehooks.
// showproductionreportscreen and the report viewers behind jobs::jobreportshooks.
#include <QDialog>
#include <functional>
#include <map>

#include "jobs/reports/jobselect.h"

#include "platform/seam.h"
#include "platform/state.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace platform::qt {
class qtgrid;
}

namespace jobs {

class frmJobselect : public QDialog {
  Q_OBJECT
 public:
  explicit frmJobselect(QWidget* parent = nullptr);
  jobselectscreen& model() { return model_; }
  platform::qt::qtgrid* grid() const { return grid_; }
  QListWidget* list() const { return list_; }
  QLineEdit* box(const std::string& name) const { return boxes_.at(name); }
  // The model's state back into the widgets.
  void refresh();

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place(QWidget* w, const std::string& control);
  void boxestomodel();

  jobselectscreen model_;
  platform::qt::qtgrid* grid_ = nullptr;
  QListWidget* list_ = nullptr;
  std::map<std::string, QLineEdit*> boxes_;
  std::map<std::string, QWidget*> placed_;
  QRadioButton* optAnd_ = nullptr;
  QRadioButton* optOr_ = nullptr;
  QButtonGroup* units_ = nullptr;
  QButtonGroup* datekinds_ = nullptr;
  bool closing_ = false;
  bool closebox_ = false;
};

// How the screen is shown modally; tests replace it to drive the window instead.
inline platform::seam<void(frmJobselect&)> showjobselect{"jobs::showjobselect", [](auto& d) { d.exec(); }};
// Back to the modal run (tests).
inline void resetshowjobselect() { showjobselect = [](auto& d) { d.exec(); }; }
inline const int showjobselectreset = platform::registerstatereset(&resetshowjobselect);

// The jobs selection screen behind store::storehooks.showproductionreportscreen (the store's
// production report and the jobs screen's reports share it), the large and the small text
// viewer behind jobs::jobreportshooks (called once at start-up).
void installjobreportscreens();

}  // namespace jobs

#pragma once
// The release selection screen on screen (frmRelselect) over jobs::reports::relselectscreen,
// and the installer of the report screens' Qt side (this screen and the large text viewer the
// reports show their text in).
//
// Keyboard: in the grid, Enter, Space or F3 adds the release of the current row; in the list,
// Delete or Enter drops the selected entry; Escape is Cancel; the close box counts as Okay.
#include <QDialog>

#include "jobs/reports/relselect.h"

#include "platform/seam.h"
#include "platform/state.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace platform::qt {
class qtgrid;
}

namespace jobs::reports {

class frmRelselect : public QDialog {
  Q_OBJECT
 public:
  explicit frmRelselect(relselectscreen& model, QWidget* parent = nullptr);

  QListWidget* List1() const { return list_; }
  platform::qt::qtgrid* zgrid() const { return grid_; }
  QPushButton* button(const QString& caption) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refreshlist();
  relselectscreen& model_;
  QListWidget* list_ = nullptr;
  platform::qt::qtgrid* grid_ = nullptr;
  QList<QPushButton*> buttons_;
};

// How the form is shown modally; tests replace it to look at the window instead.
inline platform::seam<void(frmRelselect&)> showrelselectform{"jobs::reports::showrelselectform", [](auto& d) { d.exec(); }};
// Back to the modal run (tests).
inline void resetshowrelselectform() { showrelselectform = [](auto& d) { d.exec(); }; }
inline const int showrelselectformreset = platform::registerstatereset(&resetshowrelselectform);

// Fills showrelselecthook with the form and releasereportshooks.showviewfilebig with the large viewer
// (called once at start-up).
void installrelselectscreen();

}  // namespace jobs::reports

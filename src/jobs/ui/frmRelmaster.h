#pragma once
// The releases screen of the current job (store::stg.curjob): one release per grid row, typed
// in place; Goto List hands the release of the active row to the bar list screen.
#include <QDialog>

#include <memory>
#include <optional>

#include "jobs/relscreen.h"
#include "store/records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QVBoxLayout;

namespace platform::qt {
class qtgrid;
}

namespace jobs {

class frmRelmaster : public QDialog {
  Q_OBJECT
 public:
  explicit frmRelmaster(QWidget* parent = nullptr);
  ~frmRelmaster() override;

  releasescreen& screen() { return screen_; }
  platform::qt::qtgrid* grid() const { return grid_; }
  QScrollBar* scrollbar() const { return vsb_; }
  QPushButton* gotolistbutton() const { return cmdGotolist_; }
  QPushButton* printallbutton() const { return cmdPrintall_; }

  // Load and the first activation (what showing the screen does).
  void start();
  // Repaints the texts, the scroll bar and the hidden columns from the screen's state.
  void refresh();

  void done(int result) override;  // every way of closing goes through the screen's closing

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  template <typename F>
  void inscreen(F&& f);
  void entertonextcolumn();

  releasescreen screen_;
  platform::qt::qtgrid* grid_ = nullptr;
  QScrollBar* vsb_ = nullptr;
  QVBoxLayout* vsbbox_ = nullptr;
  QLabel* fieldprompt_ = nullptr;
  QLineEdit* jobrelinfo_ = nullptr;
  QLineEdit* whichline_ = nullptr;
  QPushButton* cmdGotolist_ = nullptr;
  QPushButton* cmdPrintall_ = nullptr;
  std::vector<QPushButton*> sortbuttons_;
  int depth_ = 0;        // inside a call into the screen: cell moves come from code
  bool closing_ = false;
  bool started_ = false;
};

// The desktop's document opener behind Job Notes where no word processor is found.
void installjobnotesopener();

// The vertical release view in the small text viewer, at the right of the display.
void showreleaseview(const std::string& text, const std::string& caption);

// Shows the releases screen of store::stg.curjob modally. Returns the release chosen with Goto
// List (also left in store::stg.currelease), or nothing when the screen was left otherwise.
std::optional<store::releaserecord> showreleasesscreen(QWidget* parent = nullptr);

// The releases screen of store::stg.curjob opened for a new release: on its first empty line,
// with the screen's offer of a new release there, and on leaving the offer of the detailing file
// of each release that has none. Returns the release to open: one chosen with Goto List, else
// the last release added on the screen whose detailing file now exists; nothing otherwise.
std::optional<store::releaserecord> shownewreleasescreen(QWidget* parent = nullptr);

}  // namespace jobs

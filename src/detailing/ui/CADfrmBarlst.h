#pragma once
// The detailing screen: the program's start-up form and main window. The state and the grid
// operations live in detailing::dg (detailing/gridstate.h); this form shows them: the grid over
// the grid model, the page scroll bar, the comment boxes over their rows, the field prompt, the
// line count and the top buttons, and hands the grid's events to the screen's handlers.
#include <QMainWindow>
#include <QMargins>
#include <QRect>

#include <vector>

#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace platform::qt {
class qtgrid;
}

namespace detailing {

class dimsgridview;
class functiongridview;

class CADfrmBarlst : public QMainWindow {
  Q_OBJECT
 public:
  explicit CADfrmBarlst(QWidget* parent = nullptr);
  ~CADfrmBarlst() override;
  // Shows dg's state in the widgets (after any handler ran).
  void refreshfromstate();
  platform::qt::qtgrid* gridview() { return grid_; }
  dimsgridview* dimsview() { return dims_; }
  functiongridview* functionview() { return functions_; }
  // The screen's load (formloadsub); false when the program must end.
  bool loadform();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void wiregrid();
  void placecomments();
  void placematlist();
  void placetextheights();
  void applybuttons();
  QPushButton* addbutton(const char* name, const char* caption, QWidget* parent);
  int commentrow(QObject* o) const;
  bool isgrideditor(QObject* o) const;
  void refreshlater();
  void savefromscreen();
  void placepopup(bool popup);
  void fitpopup();
  void showprompt();
  // The keyboard to the place the screen's state names (the function grid while it waits, the
  // dimension grid, the comment box, else the main grid's current cell) when the screen comes
  // back in front after a box, a pick or another window.
  void keyboardbacktostate();

  platform::qt::qtgrid* grid_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLineEdit* whichline_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* release_ = nullptr;
  QPushButton* tips_ = nullptr;
  std::vector<QLineEdit*> comments_;
  std::map<std::string, QPushButton*> buttons_;
  QListWidget* lstMats_ = nullptr;
  QWidget* texthts_ = nullptr;  // the "TxHt" list: its edit field over its items
  dimsgridview* dims_ = nullptr;  // the dimension grid and the bend picture
  functiongridview* functions_ = nullptr;  // the function-parameter grid
  bool refreshqueued_ = false;
  // The save's word on the status line and the list it spoke of: another list opened clears it.
  QString savednote_;
  QString functionnote_;  // the last function dialogue's notice on the status line
  std::string savednotepath_;
  bool activated_ = false;
  bool syncing_ = false;
  bool inpopup_ = false;
  bool tabpressed_ = false;  // the last key typed on the screen was Tab or Backtab
  QRect mainlayout_;  // the window's place before the popup
  QMargins mainmargins_;
};

// The screen hidden while the user picks in the drawing (actionhooks.hidescreen): the form
// alive at the time hides and shows with the state.
void installscreenhiding();
// Installs the Qt "Enter Release Number" dialog as detailing::screenhooks.askreleasenumber.
void installreleasedialog();
// The program's start: loads the screen and shows it; nullptr when the program must end.
CADfrmBarlst* showdetailingscreen();
// The program runs as long as `screen` lives: closing other windows, while the screen is hidden
// for a pick in the drawing, ends nothing (Qt's own rule would end the event loop when its last
// visible window closes); the screen's close, which asks to save first, ends the event loop.
void endprogramwithscreen(CADfrmBarlst* screen);

}  // namespace detailing

#pragma once
// The function-parameter grid on the detailing screen: a grid view over detailing::fcg.zgridfcn
// that floats over the main grid at the place the grid's layout sets, takes the keyboard while
// a function line is edited and gives it back to the main grid when the detailer leaves; with
// it the function-code picker list, and the waits of both, which let the screen's events run.
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <string>

class QTableView;
class QWidget;

namespace platform::qt {
class qtgrid;
}

namespace detailing {

class functionlistview;

class functiongridview : public QObject {
  Q_OBJECT
 public:
  explicit functiongridview(QWidget* form);
  ~functiongridview() override;
  // Shows the state: position, size, captions row and visibility of the grid.
  void place();
  platform::qt::qtgrid* grid() { return grid_; }
  functionlistview* list() { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool open() const;
  double pixelspertwip() const;
  int px(double twips) const;
  QTableView* mainview() const;
  void keepbuttonrow();
  int rowlayouttop(int height) const;
  // The prompt line shows the prompt of the cell the cursor is in while the grid is open.
  void showprompt();

  QWidget* form_;
  platform::qt::qtgrid* grid_;
  functionlistview* list_;
  // Where the grid stands on the screen: over the main grid, below the top buttons and above
  // the prompt and the bottom buttons.
  QRect area() const;
  QRect placed_;  // where the open grid was put; it stays there while it fits
  QPointer<QTableView> watchedmain_;  // the main grid, whose box the open grid is laid in
  int passes_ = 0;  // passes of a wait under way
  int listener_ = 0;
  std::function<void()> headlesswait_;  // the window's wait pass before this one (none: headless)
  std::function<void()> headlesslist_;
  bool prompting_ = false;
  std::string savedprompt_, shownprompt_;
};

}  // namespace detailing

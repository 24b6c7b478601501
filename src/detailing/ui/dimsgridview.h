#pragma once
// The dimension grid and the bend picture on the detailing screen: a grid view over
// detailing::dd.Zgriddims and an image box, placed in twips as the screen's layout sets them.
#include <QObject>

#include <functional>

class QWidget;

namespace platform::qt {
class qtgrid;
class pictureimage;
}

namespace detailing {

class dimsgridview : public QObject {
  Q_OBJECT
 public:
  explicit dimsgridview(QWidget* form);
  ~dimsgridview() override;
  // Shows the state: position, size and visibility of the grid and the picture.
  void place();
  platform::qt::qtgrid* grid() { return grid_; }
  platform::qt::pictureimage* picture() { return picture_; }
  // The lowest bottom edge, in the form's pixels, of the grid and the picture while shown; -1
  // when neither is.
  int shownbottom() const;
  // Runs after each placing (the popup's window is fitted to what is shown).
  std::function<void()> placed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool open() const;
  // Rows and columns to the box, scrolled to the first cell.
  void fit();
  QWidget* form_;
  platform::qt::qtgrid* grid_;
  platform::qt::pictureimage* picture_;
  int listener_ = 0;
  bool ineditor_ = false;  // the focus is in the grid's cell editor
};

}  // namespace detailing

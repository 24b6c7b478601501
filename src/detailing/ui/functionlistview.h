#pragma once
// The function-code picker `lstFunctioncodes` on the detailing screen: a list over the picker's
// rows in detailing::fcg (row 0 the heading, row k table entry k), shown while a pick waits.
// A left click toggles a row's selection (simple multiple selection), Space does the same from
// the keyboard and Enter picks the current row; a right-button press picks the row under the
// pointer and asks for the guidelines; the list losing the focus (or Escape) ends the pick
// without a code.
#include <QListWidget>
#include <QPointer>

#include <string>
#include <vector>

namespace detailing {

class functionlistview : public QListWidget {
  Q_OBJECT
 public:
  explicit functionlistview(QWidget* form);
  // Shows the picker's state: rows, font, place and size (twips by the display's resolution),
  // selection and visibility; a list that has just been shown takes the keyboard.
  void place();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill();
  void showselection();
  double pixelspertwip() const;

  std::vector<std::string> shown_;
  QPointer<QWidget> before_;  // had the keyboard before the list was shown
  bool syncing_ = false;
};

}  // namespace detailing

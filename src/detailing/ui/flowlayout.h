#pragma once
// A row of buttons and boxes that wraps onto further rows when the window is too narrow for
// it, so a narrow screen (the detailing screen beside the drawing window) cuts none of them.
// Items are laid left to right in the order added; an item added with Qt::AlignRight goes to
// the right end of its row instead. Hidden widgets take no room.
//
// The height asked for is that of the rows at the width last given, not a height for width:
// a window whose layout has a height for width has its size hints renewed at every pass on a
// real display, and the window system's answers then race with the keyboard's focus.
#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace detailing {

class flowlayout : public QLayout {
 public:
  explicit flowlayout(QWidget* parent = nullptr);
  ~flowlayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in rect (or only measures when place is false); the height used.
  int arrange(const QRect& rect, bool place) const;
  int gap() const;
  QList<QLayoutItem*> items_;
  int width_ = -1;  // the width last given; -1: all on one row
};

}  // namespace detailing

#pragma once
// A row of buttons and boxes that wraps onto further rows when the window is too narrow for
// it, so a narrow screen (the detailing screen beside the drawing window) cuts none of them.
// Items are laid left to right in the order added; an item added with Qt::AlignRight goes to
// the right end of its row instead. Hidden widgets take no room.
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
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in rect (or only measures when place is false); the height used.
  int arrange(const QRect& rect, bool place) const;
  int gap() const;
  QList<QLayoutItem*> items_;
};

}  // namespace detailing

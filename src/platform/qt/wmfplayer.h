#pragma once
// Plays a checked Windows metafile (platform/pictures.h) on a painter: pens, brushes, fonts,
// lines, polylines, polygons, rectangles, ellipses, texts and device-independent bitmaps. Records
// it does not know, or whose parameters are too short, are skipped. The picture's frame is
// stretched to the target.
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/pictures.h"

class QPainter;

namespace platform::qt {

// The font family that draws a metafile's face name; without one the face name is asked for.
using wmffontfamily = std::function<QString(const std::string& facename)>;

void playwmf(QPainter& painter, const picture& pic, const QRectF& target, const wmffontfamily& family = {});

// The image control of the screens: its picture (a metafile played, a bitmap drawn) stretched to
// the whole box; without a picture it shows nothing.
class pictureimage : public QWidget {
 public:
  explicit pictureimage(QWidget* parent = nullptr);
  void setpicture(std::shared_ptr<const picture> pic);
  const std::shared_ptr<const picture>& shown() const { return pic_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<const picture> pic_;
};

}  // namespace platform::qt

#pragma once
// Plays a checked Windows metafile (printing/pictures.h) on a painter: pens, brushes, fonts,
// lines, polylines, polygons, rectangles, ellipses, texts and device-independent bitmaps. Records
// it does not know, or whose parameters are too short, are skipped.
#include <QRectF>

#include "printing/pictures.h"

class QPainter;

namespace printing {

void playwmf(QPainter& painter, const picture& pic, const QRectF& target);

}  // namespace printing

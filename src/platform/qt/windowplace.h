#pragma once
// A top-level window put where the program wants it, also while a window manager maps it.
#include <QPoint>
#include <QSize>

class QWidget;

namespace platform::qt {

// Puts the window `w` with its frame's top left at `at` and its inside `size`. A window shown
// but not yet on screen is being placed by the window manager, whose own place reaches Qt only
// once the window maps: a place asked for meanwhile would be taken for done and then lost. Such
// a window gets the last place asked for once more as it comes on screen.
void placewindow(QWidget* w, const QPoint& at, const QSize& size);

}  // namespace platform::qt

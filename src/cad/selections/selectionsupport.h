#pragma once
// What the selection commands share: the detailing screen out of the way while the user works
// in the drawing, the on-screen selection, the hourglass and the redraw of what was selected.
#include <vector>

#include "cad/drawing/cadentities.h"

namespace cad {

// The detailing screen hidden (or shown again) while the user works in the drawing.
void detailingscreenhidden(bool hidden);
// The user's selection on the drawing (1-based, element 0 unused), the screen hidden meanwhile;
// false when nothing was selected.
bool selectonscreen(std::vector<entity*>& selected);
// The selected entities drawn again (their colours may have changed).
void updateselected(const std::vector<entity*>& selected);

// The hourglass for as long as the object lives, also when a step throws.
struct selectionbusy {
  selectionbusy();
  ~selectionbusy();
  selectionbusy(const selectionbusy&) = delete;
  selectionbusy& operator=(const selectionbusy&) = delete;
};

}  // namespace cad

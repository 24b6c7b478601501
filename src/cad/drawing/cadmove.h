#pragma once
// Moving one callout's drawn entities by a displacement, or turning them about a point, found
// through the link table: all of them, only the text, or all but the text. A move keeps the
// callout record's points in step: the text's place follows the text (all but the text leaves
// it where it stood), the structure's or kept bar's point follows the rest.
#include <cstdint>

#include "cad/drawing/cadentities.h"

namespace cad {

// angle 0 moves by (dx, dy); any other angle (degrees) turns about (dx, dy). keeprightend keeps
// the right end of a re-written text where it was (previouswidth its width before).
void cadmovecallouttext(std::int32_t callno, double dx, double dy, flag textonly, flag nowait, double angle,
                        flag allbuttext, flag rangcallout, flag keeprightend, const double& previouswidth);

}  // namespace cad

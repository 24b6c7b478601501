// Path rules of the zig-zag, polygon, closed and sloped multi-leg types.
#include "bending/barpath.h"

namespace bending {

void addmultilegpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

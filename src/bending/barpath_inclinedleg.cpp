// Path rules of the inclined-leg types.
#include "bending/barpath.h"

namespace bending {

void addinclinedlegpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

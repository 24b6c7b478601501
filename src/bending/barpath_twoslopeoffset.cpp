// Path rules of the two-slope offset types.
#include "bending/barpath.h"

namespace bending {

void addtwoslopeoffsetpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

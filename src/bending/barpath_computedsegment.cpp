// Path rules of the multi-leg and computed-segment types.
#include "bending/barpath.h"

namespace bending {

void addcomputedsegmentpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

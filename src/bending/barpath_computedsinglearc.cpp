// Path rules of the computed single-arc types.
#include "bending/barpath.h"

namespace bending {

void addcomputedsinglearcpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

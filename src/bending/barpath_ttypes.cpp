// Path rules of the T-series types.
#include "bending/barpath.h"

namespace bending {

void addttypespathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

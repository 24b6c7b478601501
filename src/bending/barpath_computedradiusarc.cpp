// Path rules of the arc types with a computed radius.
#include "bending/barpath.h"

namespace bending {

void addcomputedradiusarcpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

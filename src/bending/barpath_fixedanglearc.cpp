// Path rules of the fixed-angle arc types and the sloped and hooked straight types.
#include "bending/barpath.h"

namespace bending {

void addfixedanglearcpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

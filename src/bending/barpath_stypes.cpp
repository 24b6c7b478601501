// Path rules of the S1 to S9, S23, T19, T34, T55.
#include "bending/barpath.h"

namespace bending {

void addstypespathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

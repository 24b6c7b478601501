// Path rules of the repeated-loop types.
#include "bending/barpath.h"

namespace bending {

void addrepeatedlooppathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

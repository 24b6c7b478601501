// Path rules of the masked-segment types.
#include "bending/barpath.h"

namespace bending {

void addmaskedsegmentpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

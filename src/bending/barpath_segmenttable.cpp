// Path rules of the segment-table types.
#include "bending/barpath.h"

namespace bending {

void addsegmenttablepathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

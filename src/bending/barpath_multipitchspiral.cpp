// Path rules of the multi-pitch spiral type.
#include "bending/barpath.h"

namespace bending {

void addmultipitchspiralpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

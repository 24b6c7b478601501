// Path rules of the arc-length types.
#include "bending/barpath.h"

namespace bending {

void addarclengthpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

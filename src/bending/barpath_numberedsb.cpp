// Path rules of the numbered, S-series and B-series types.
#include "bending/barpath.h"

namespace bending {

void addnumberedsbpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

// Path rules of the sloped-leg types.
#include "bending/barpath.h"

namespace bending {

void addslopedlegpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

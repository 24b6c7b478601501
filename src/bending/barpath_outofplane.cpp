// Path rules of the out-of-plane leg types.
#include "bending/barpath.h"

namespace bending {

void addoutofplanepathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

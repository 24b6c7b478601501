// Path rules of the spiral, coil and compound-arc types.
#include "bending/barpath.h"

namespace bending {

void addspiralcoilpathrules(pathregistry& registry) { (void)registry; }

}  // namespace bending

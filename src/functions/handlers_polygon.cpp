// HEXA and OCTA: a mat of bars each way over a hexagon or octagon with bent edge bars.
#include "functions/handlers.h"
#include "functions/inputslots.h"

namespace functions {

void registerpolygonhandlers() {}

}  // namespace functions

/*
 * Forwards to installrecutlist, the one step of this install.
 */
#include "printing/loadlists/install.h"

#include "printing/loadlists/recutlist.h"

namespace printing {

void installloadlists() { installrecutlist(); }

}  // namespace printing

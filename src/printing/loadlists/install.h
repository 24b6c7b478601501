#pragma once
// Puts the recut list into the bar list printout's hooks (called by its body installer).
namespace printing {
void installloadlists();
}  // namespace printing

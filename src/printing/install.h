#pragma once
// The printing library's one install: what its printouts fill in for the lower libraries (the
// settings screens' text printout, the detailing screen's bar list and detailing list
// commands). Called once from installall, after the drawing library's installs.
namespace printing {

void installprinting();

}  // namespace printing

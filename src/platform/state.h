#pragma once
// The resets of every library's state, for tests. Each library's state header registers its
// reset once (an inline variable, so any program that includes the header has it); the test
// support's resetglobals runs them all, so no suite resets libraries by hand and a library
// linked into a test program is never left with another test's state.
namespace platform {

using resetfunction = void (*)();
// Registers a reset; returns a value to initialise the registering inline variable with.
int registerstatereset(resetfunction reset);
// Runs every registered reset, in the order they were registered.
void resetallstate();

}  // namespace platform

#pragma once
// A bar line packed straight into its place in a buffer the caller has sized for it.
#include "data/records.h"

namespace store {

// Writes exactly barlinesize bytes at `at`, as pack() appends them.
void packbarlineat(const barline& r, char* at);

}  // namespace store

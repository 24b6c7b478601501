#pragma once
// Puts the drawing's length entry, picks, outlines and structure dispatcher behind the line
// editing engine, the function input grid and the calculators.
#include <cstdint>

namespace cad {
void installstructures();
// Where the line editor placed or picked the structure of a call number (detailing::cq) goes
// into the release's callout record at once, so that stretch, copy, selection and the saved
// callout file find the structure without waiting for a callout redo.
void keepstructureplacement(std::int32_t callno);
}  // namespace cad

#pragma once
// Puts the drawing's length entry, picks, outlines and structure dispatcher behind the line
// editing engine, the function input grid and the calculators.
namespace cad {
void installstructures();
}

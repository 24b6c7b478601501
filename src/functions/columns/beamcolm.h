#pragma once
// The grade beam (BEAM) and column (COLM) functions, registered from functionhandlers().
namespace functions {

void registerbeamhandler();  // BEAM
void registercolmhandler();  // COLM

}  // namespace functions

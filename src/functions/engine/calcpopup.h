#pragma once
// The calculations reached by typing "CALC" in the grid: a menu of input boxes whose one
// calculation is the steel-to-concrete area percentage of a column at a lap splice.
#include <string>

namespace functions {

// The menu, asked again after each calculation, until Exit, an empty answer or Cancel.
void calcpopup();
// The report of one answer "qty,size,lapping size,width[,depth]" in the current units.
std::string steelareareport(const std::string& answer);

}  // namespace functions

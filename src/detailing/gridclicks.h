#pragma once
// Clicks, double clicks and right clicks on the detailing grid: the two-click callout range,
// the jump to a line number, the function-code guidelines, the conversion box, drawing a bar
// (as the line's callout or as a plain drawing), and the callout move, blink, colour and erase.
namespace detailing {

void zgrid_Click(int col, int row);
void zgrid_DblClick(int col, int row);
void zgrid_RightClick(int col, int row);

}  // namespace detailing

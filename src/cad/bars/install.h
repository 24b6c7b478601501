#pragma once
// Puts the bars drawn to scale and the bend-type chart behind the detailing screen: the grid's
// double click (the bar as the line's callout) and right click (a plain drawing), the drawing
// path they ask first, and the "Insert Bends" button.
namespace cad {
void installbars();
}

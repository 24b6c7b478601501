#pragma once
// The keyboard and edit-commit layer of the detailing grid: the screen's key preview (F12),
// the grid's key down, key press and key up, the change and cell-leave routing that hands rows
// to the line editing engine, inserting, repeating and deleting lines from the keyboard, the
// dimensions popup wait and the automatic save after each leave. Headless: the Qt form feeds
// its events here (installgridhandlers wires the grid model's events).
#include <string>

namespace detailing {

// Every key of the screen before its controls; F12 without Shift, Ctrl or Alt is the popup
// layout. The key may be cleared (0).
void Form_KeyDown(int& key, int shift);
void zgrid_KeyDown(int& key, int shift);
void zgrid_KeyPress(int& ascii);
// typed: the text of the cell's open editor (nullptr: the grid's cell text).
void zgrid_KeyUp(int key, int shift, const std::string* typed = nullptr);
void zgrid_Change(int col, int row);
void zgrid_LeaveCell(int col, int row, int newcol, int newrow, bool& cancel);
void zgrid_LostFocus();
// The mouse wheel over the grid: the window over the list moves by that many rows (down when
// positive); the cursor stays on its line and cell, and the window keeps that line on it.
void zgrid_Wheel(int rows);
bool Isleavinglinekey(int key);

// The grid's own action on an Enter it receives: the next shown cell to the right (on the last
// one, the next row's first editable cell), reported as a cell leave.
void gridentermove();

// Wires the grid model's events (edited, leavecell, keydown with the key preview and the Enter
// move, keypress, click, double click, right click, lost focus) to the screen's handlers.
void installgridhandlers();

}  // namespace detailing

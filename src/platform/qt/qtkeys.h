#pragma once
// The Qt side of the keyboard helpers of platform/os.h: text typed into the focused widget as
// its characters, the window or screen picture onto the clipboard. On an X display the Caps,
// Num and Scroll Lock states are read and set through the X keyboard extension (XKB); elsewhere
// (offscreen) the program keeps its own state of the three, all off at start, flipped by its
// toggles.
namespace platform::qt {

void installqtkeys();

}  // namespace platform::qt

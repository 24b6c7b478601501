#pragma once
// Keys typed ahead of a box. A detailer types on without looking at the screen: what was typed
// before a box came up was meant for the screen it was typed on, not as the box's answer. A box
// run through execbox keeps those keys and gives them back to their window once it is answered,
// in the order typed, so they land where they would have landed without the box.
//
// A key counts as typed ahead of the box when it
// - was typed before the box was shown (still on its way to the program when the box was asked
//   for, or given back by an earlier box),
// - went to another window while the box was up (the box did not have the keyboard yet), or
// - reached the box within `boxunseenms` of its coming up, or less than `burstgapms` after the
//   key before it (the typing that began before the box had not stopped).
// Keys after a pause are the box's answers. Only keys from the keyboard (those the window system
// hands to a window) are looked at; keys code sends to a widget go where they are sent.
#include <QDialog>

namespace platform::qt {

constexpr int boxunseenms = 150;
constexpr int burstgapms = 300;

// Starts watching the keyboard (the time of the last key); execbox does it too.
void installtypeahead();

// QDialog::exec for a box, with the keys typed ahead of it kept for their window.
int execbox(QDialog& box);

// True while keys given back by a box are still on their way to their window: a screen that
// would put a text in front of the user's typing (a cell's prefix) lets their typing replace it.
bool keystypedahead();

}  // namespace platform::qt

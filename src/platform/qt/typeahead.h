#pragma once
// Keys typed ahead of a box. A detailer types on without looking at the screen: what was typed
// before a box could be seen was meant for the screen it was typed on, not as the box's answer.
// A box run through execbox keeps those keys and gives them back to their window once it is
// answered, whole and in the order typed, so they land where they would have landed without the
// box.
//
// A box owns every key typed once it has had the keyboard for a person's reaction time
// (`reactionms`), however fast the keys come. A key was typed ahead of the box when it
// - was typed before the box was shown (still on its way to the program when the box was asked
//   for, or given back by an earlier box),
// - went to another window while the box was up (the box did not have the keyboard yet), or
// - was typed less than `reactionms` after the box took the keyboard.
// A key typed once the box is answered (its button on the way down, or the box gone) is the
// window's too, after those typed ahead. A key's moment is the one the window system stamped on
// it, so keys the program takes in late still count from when they were typed; the gaps between
// keys and the modifier keys (Shift, Ctrl, Alt, the locks) play no part. A release goes where its
// press went. Only keys from the keyboard (those the window system hands to a window) are looked
// at; keys code sends to a widget go where they are sent.
//
// A question that is only worth an answer from someone who has read it (one that sets a
// preference, an offer, a warning about the line being typed) steps aside instead: asked with
// `withdrawn`, it does not come up while keys typed before it are still on their way to the
// program or to their window, and it closes unanswered as soon as a key reaches it that was typed
// before it could be seen, that went to another window, or that it has no use for (a letter,
// digit or sign that is none of its buttons' letters, on a box without a text field). That key
// and every key after it go to the window they were typed into, in order, and the caller is told
// the box was withdrawn: it asks again once the typing stops (`whentypingstops`), or lets the
// question be.
#include <QDialog>
#include <QtGlobal>

#include <functional>

namespace platform::qt {

constexpr int reactionms = 250;

// Starts watching the keyboard; execbox does it too.
void installtypeahead();

// QDialog::exec for a box, with the keys typed ahead of it kept for their window.
// With `withdrawn` the box may step aside as said above; *withdrawn tells whether it did (the
// result is then QDialog::Rejected).
int execbox(QDialog& box, bool* withdrawn = nullptr);

// How long the keyboard is left alone before a withdrawn question is asked again: longer than
// the gap between the keys of a slow typist, so the question never comes up between two keys.
constexpr int typingpausems = 1500;

// Runs `ask` from the event loop once no key has been typed for `typingpausems`, no box is up and
// every key typed ahead has reached its window.
void whentypingstops(std::function<void()> ask);

// True while keys given back by a box are still on their way to their window: a screen that
// would put a text in front of the user's typing (a cell's prefix) lets their typing replace it.
bool keystypedahead();

// The clock keys and boxes are timed by, in milliseconds: the steady clock, or a test's own
// (nullptr goes back to the steady clock). A test stamps the keys it posts with its clock.
void settypingclock(std::function<qint64()> clock);
qint64 typingclock();

}  // namespace platform::qt

#pragma once
// The keyboard buffer. A detailer who knows the program types on without looking: the answers
// of the boxes they know will come, the next line, the keys of the list a button opens. Every
// key is taken in the order typed and goes to what has the keyboard once the program has
// finished with the keys before it, as a terminal's keyboard buffer hands each key to whatever
// reads the keyboard next:
// - while a key, a click or any other handler is still at work (its own waits, a screen being
//   loaded, a box being built) the keys typed meanwhile wait, in order;
// - a box or screen those keys raise takes the keys after them once its loop waits for input,
//   as it would had they been typed at it slowly: its answers answer it, a key that is none of
//   them does what it does there;
// - a key the window system sends to a window that has gone since (a box already closed) goes
//   to the window that has the keyboard then.
// Nothing is decided by the time between keys; the one time that counts is how long a box that
// came by itself has been on the screen (answeredafter). "Finished" is seen in the event loops
// themselves: the innermost loop is waiting for input (not a pass of events inside a handler),
// and what the last key set going through the event queue has run.
#include <QtGlobal>

class QWidget;
class QWindow;

namespace platform::qt {

// Starts the keyboard buffer; installqtplatform does it.
void installtypeahead();

// True while typed keys wait for the program (a test's typing is done only once they are in).
bool keystypedahead();

// A box that takes no keys (the timed display box, a wait box): keys typed while it is up wait
// for what has the keyboard once it has gone.
void takesnokeys(QWidget* box);

// A box that tells of a failure or a refusal (shown with the unasked style): it came by itself
// while the detailer typed on, so only a key pressed once it could be read answers it. The keys
// typed before it came (waiting in the buffer, or on X stamped before the moment it is shown) and
// those pressed in its first second on the screen are set aside in order and, once the box has
// gone, go on to what has the keyboard then, ahead of the keys typed after the box's answer; the
// box stands until a key pressed after that second. Called as the box is about to show.
void answeredafter(QWidget* box);

// Drops the keys typed ahead that no window has taken yet (a box that refused its answer: the
// keys after it were meant for what was to come after the box); a key's release still goes, so
// no key stays held.
void droptypedahead();

// Takes apart a box that has closed once the window system has moved the keyboard away from it
// (at once when it has): until then keys it sends to the box's window still reach the program.
void retirebox(QWidget* box);

// After a box that came over another window (the drawing) closes, the program hands the
// keyboard to `window`; the keys go there from now on, before the window system has moved its
// focus, until it has or another box or screen takes the keyboard.
void keyboardgoesto(QWindow* window);

// A window the program shows beside the one typed in, without the keyboard (the drawing beside
// the list): where the window system gives it the focus all the same, the keys go on to the
// window that had the keyboard, until the user clicks in it or the program brings it forward.
void showsbeside(QWindow* window);
void bringsforward(QWindow* window);

}  // namespace platform::qt

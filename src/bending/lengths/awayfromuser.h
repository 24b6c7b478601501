#pragma once
// Lines worked out on a helper thread (computetagcutlengthsofall) must not reach the user from
// there: a message box or a sound belongs to the program's own thread, and a question's answer
// changes the line. Where the working out would tell the user something, it asks
// holdbackfromuser() first; on a helper thread that marks the line, which is then worked out
// again on the program's own thread, where the user sees the message in list order.
namespace bending {

// Set for the time a helper thread works lines out.
inline thread_local bool awayfromuser = false;
// Set when something was held back on this thread since it was last cleared.
inline thread_local bool heldbackfromuser = false;

// True (and the line marked) when a message or sound must be held back on this thread.
inline bool holdbackfromuser() {
  if (!awayfromuser) return false;
  heldbackfromuser = true;
  return true;
}

}  // namespace bending

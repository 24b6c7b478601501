/*
 * Every line of the range is paired with every line of the array, and pairs with the same mark go
 * through up to three comparisons on copies: as they are, with the notes blanked, and with the cut
 * length zeroed. A pair that is equal at the first is passed over. One that is equal only at the
 * second or third gets a milder question that can be answered once for the whole scan. Whatever is
 * left leads to the rename question, and only its Yes writes to the array.
 */
#include "lines/conflicts.h"

#include <string>

#include "core/text.h"
#include "lines/compare.h"
#include "platform/dialogs.h"

namespace lines {

namespace {

const std::string crlf = "\r\n";

bool blank(const std::string& s) { return core::isblanktext(s) != 0; }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }
std::string blankedlike(const std::string& field) { return std::string(field.size(), ' '); }

// Bound to the scope, so the hourglass goes off on each way out of the scan, the early return on
// Cancel included.
struct waitpointer {
  waitpointer() { platform::ui().hourglass(true); }
  ~waitpointer() { platform::ui().hourglass(false); }
  waitpointer(const waitpointer&) = delete;
  waitpointer& operator=(const waitpointer&) = delete;
};

std::string acceptquestion(const std::string& mark, std::int32_t a, std::int32_t b,
                           const std::string& what) {
  return "WARNING: Mark " + mark + crlf + crlf + "appears on both of these Lines: " +
         std::to_string(a) + " and " + std::to_string(b) + crlf + crlf + crlf +
         "These lines are the Same except they have Different " + what + " " + crlf + crlf + crlf +
         "Do you want to accept different " + what + " without asking?" + crlf + crlf;
}

}  // namespace

void markconflictscan(std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                      bool ignorenotes) {
  waitpointer wait;
  // An empty array gives 0 here, so numbers still has one element and neither loop runs.
  const std::size_t upper = lines.empty() ? 0 : lines.size() - 1;
  // The number of each mark from its first digit on; -1 for a blank mark.
  std::vector<std::int32_t> numbers(upper + 1, -1);
  for (std::size_t i = 1; i <= upper; ++i)
    if (!blank(lines[i].mark)) numbers[i] = core::clng32(core::val(core::fromfirstdigit(lines[i].mark)));

  bool notesaccepted = false;
  bool cutlengthsaccepted = false;
  for (std::int32_t a = first < 1 ? 1 : first; a <= last && static_cast<std::size_t>(a) <= upper; ++a) {
    const auto ia = static_cast<std::size_t>(a);
    for (std::size_t ib = 1; ib <= upper; ++ib) {
      const auto b = static_cast<std::int32_t>(ib);
      const store::barline& la = lines[ia];
      const store::barline& lb = lines[ib];
      // A cheap test on integers before the text comparison. "A401" and "B401" both give 401 and
      // pass here, then part at the next test.
      if (numbers[ia] == -1 || numbers[ib] == -1 || numbers[ia] != numbers[ib]) continue;
      if (!same(la.mark, lb.mark) || blank(la.mark)) continue;
      if (same(la.mark, changememark) || same(lb.mark, changememark)) continue;

      store::barline cb = lb, ca = la;
      for (store::barline* l : {&cb, &ca}) {
        l->req = 0;
        l->times = 0;
        l->estmult = 0;
        l->qty = 0;
        l->fab = blankedlike(l->fab);
        if (ignorenotes) l->comment = blankedlike(l->comment);
      }
      std::string message;
      {
        // Compared through further copies, so that cb and ca stay as prepared for the two later
        // passes.
        store::barline x = cb, y = ca;
        if (comparelineswithmessage(x, y, message)) continue;
      }
      const std::string mark = core::trimvariant(lb.mark);

      store::barline nb = cb, na = ca;
      nb.comment = blankedlike(nb.comment);
      na.comment = blankedlike(na.comment);
      std::string ignored;
      if (comparelineswithmessage(nb, na, ignored)) {
        // The acceptance covers all later pairs of this scan. The flag is local, so the next scan
        // asks again.
        if (notesaccepted) continue;
        if (platform::msgbox(acceptquestion(mark, a, b, "NOTES"), platform::yesno,
                             "Notes Different " + mark) == platform::resyes) {
          notesaccepted = true;
          continue;
        }
      }

      // Starts from cb and not from nb, so the notes count again: a pair differing in both notes
      // and cut length passes neither mild question and reaches the rename prompt.
      store::barline kb = cb, ka = ca;
      kb.cutlen = 0;
      ka.cutlen = 0;
      std::string kept;
      if (comparelineswithmessage(kb, ka, kept)) {
        if (cutlengthsaccepted) continue;
        if (platform::msgbox(acceptquestion(mark, a, b, "CUTLENGTHS"), platform::yesno,
                             "CUTLENGTHS Different " + mark) == platform::resyes) {
          cutlengthsaccepted = true;
          continue;
        }
      }

      const std::string prompt =
          "WARNING: Mark " + mark + crlf + crlf + "appears on both of these Lines: " +
          std::to_string(a) + " and " + std::to_string(b) + crlf + crlf +
          "yet these lines have Different Data!! " + "(" + kept + ")" + crlf + crlf + crlf +
          "Do you want to Change the mark on line" + core::numstr(a) + crlf + crlf +
          "to read 'Changeme'?" + crlf;
      const auto answer =
          platform::msgbox(prompt, platform::yesnocancel + platform::critical, "Mark Conflict " + mark);
      if (answer == platform::resyes) {
        // Line a is renamed, not b. As la refers to the same element, the remaining partners of a
        // are skipped by the changememark test, although numbers still holds the old number.
        lines[ia].mark = changememark;
      } else if (answer == platform::rescancel) {
        // Marks renamed before the Cancel stay renamed.
        platform::msgbox("Cancelling Mark Conflict Scan", platform::okonly, "Mark Conflict Scan");
        return;
      }
    }
  }
}

}  // namespace lines

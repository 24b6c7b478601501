// Hook steps of the bar line check: short or missing hooks against the standard hook lengths
// of the bar size, the missing bend dimension, and the J hook that is longer than standard
// (which offers to lengthen the A and G hooks). None of them counts as a problem.
#include <map>
#include <string>

#include "bending/checks/bendchecks.h"
#include "bending/types/bendletters.h"
#include "bending/types/hooklengths.h"
#include "core/files.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "core/text.h"
#include "lines/barcheck_steps.h"
#include "lines/state.h"
#include "platform/dialogs.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"

namespace lines::barcheck {

namespace {

// The two hook letters of a bend type and what must be present. With bothrequired neither may be
// zero, with onerequired one of them is enough, and with both flags false a missing hook goes
// unreported and only a short one is warned about. A type with a single hook carries the same
// letter twice.
struct hookpair {
  char first;
  char second;
  bool bothrequired;
  bool onerequired;
};

// Built once, on the first call, and shared afterwards. Keys are in capitals to match run::utype.
// emplace keeps the first entry for a key, so adding a type that is already listed further up
// would have no effect.
const std::map<std::string, hookpair>& hooktable() {
  static const std::map<std::string, hookpair> table = [] {
    std::map<std::string, hookpair> t;
    auto add = [&t](std::initializer_list<const char*> types, hookpair p) {
      for (const char* s : types) t.emplace(s, p);
    };
    add({"B17"}, {'A', 'J', true, false});
    add({"T1", "T1A", "T1B", "T2", "T3A", "T3B", "T3C", "T3E", "T3F", "T3K", "T3L", "T3P", "T3G",
         "T3H", "T3J", "T4", "T4A", "T6", "T7B", "T7G", "T8", "T12", "T13", "T14", "T18", "T26",
         "T28", "T35", "T36", "T59", "T60", "T47", "B4", "B5", "B5A", "B13", "B14", "T91", "T57",
         "T56", "T67", "T66", "B19"},
        {'A', 'G', true, false});
    add({"S1", "S2", "S2A", "S2B", "S2C", "S3", "S3B", "S4", "S5", "S6", "S7", "S7A", "S7B", "S8",
         "S9", "S9A", "S9B", "S9D", "S12", "S20", "S21", "S9K", "S9L", "S9M"},
        {'A', 'G', false, true});
    add({"T38", "T39", "T40", "T43", "T45", "T46", "T52", "T50", "T87", "T88", "T89", "T92", "B7",
         "B8", "B9", "B10", "G", "N", "111", "112", "DTH", "GT", "GP", "S16"},
        {'A', 'A', true, false});
    add({"P", "AA", "AP"}, {'B', 'B', true, false});
    add({"W"}, {'C', 'C', true, false});
    add({"B11", "B16"}, {'A', 'H', true, false});
    add({"B12"}, {'A', 'K', true, false});
    add({"B2A"}, {'A', 'O', true, false});
    add({"1", "1A", "1B", "2", "2A", "2B", "6B", "6C", "8", "9B", "9E", "9G", "9H", "9C", "9D", "9L",
         "10A", "24", "37A", "37B", "37C", "80", "80A"},
        {'A', 'G', false, true});
    add({"2D", "2E", "18"}, {'A', 'C', false, true});
    add({"20"}, {'B', 'D', false, true});
    add({"82", "82A"}, {'B', 'F', false, true});
    add({"3", "3A", "3B", "3C", "3F", "3D", "4", "4A", "4B", "5", "5A", "5B", "6", "6A", "6F", "7",
         "7A", "7B", "7C", "7D", "14X", "15", "23", "23A", "24A", "27", "39", "41", "4C", "S4A",
         "S4B", "S4C", "S9F", "S9G", "S9R", "S9J", "T37", "S9P", "S9S", "S9Q"},
        {'A', 'G', false, false});
    add({"44", "6D", "6E", "11", "12", "12A", "12B", "12C", "16", "20A", "32", "35", "35A", "35B",
         "40", "47", "49", "72B", "72C", "H12", "H16", "H13", "H14"},
        {'A', 'A', false, false});
    add({"13", "13A"}, {'G', 'G', false, false});
    add({"S9E"}, {'A', 'R', false, false});
    add({"48A", "48B"}, {'A', 'D', false, false});
    add({"74B"}, {'B', 'E', false, false});
    add({"B1", "B2", "B3", "B6"}, {'A', 'J', false, false});
    return t;
  }();
  return table;
}

// Slots count from 1 while find counts from 0, hence the added 1: the first letter in the list is
// slot 1.
std::int16_t slotofletter(char letter) {
  const std::string letters = bending::dimensionletters;
  return static_cast<std::int16_t>(letters.find(letter) + 1);
}

}  // namespace

// Must be asked before hookstep, whose at() throws for a type that is not in the table.
bool hashooktableentry(const std::string& utype) { return hooktable().count(utype) != 0; }

// Compares both hooks with the standard lengths for this bend type and bar size, and builds at
// most one text: short hooks if the required ones are present, otherwise the missing ones.
void hookstep(run& r) {
  const hookpair p = hooktable().at(r.utype);
  const std::string h1(1, p.first), h2(1, p.second);
  const std::int16_t s1 = slotofletter(p.first), s2 = slotofletter(p.second);
  const std::int32_t d1 = r.d(s1), d2 = r.d(s2);
  const std::int16_t size = core::sizenumberfromtext(r.line.szgr);
  const std::int16_t l1 = bending::hooklength(s1, r.type, size, false);
  const std::int16_t l2 = bending::hooklength(s2, r.type, size, false);

  const std::string head = "Warning: Type " + r.utype + ", ";
  std::string text;
  // Example: with A=0 and G=40, type T1 (both required) is reported as missing a hook, while type
  // S1 (one required) counts as present and goes on to the length test.
  const bool present = ((d1 != 0 && d2 != 0) || !p.bothrequired) &&
                       (d1 != 0 || d2 != 0 || !p.onerequired);
  if (present) {
    // A zero hook is not called short; whether it may be absent was settled by the test above.
    const bool short1 = d1 > 0 && d1 < l1, short2 = d2 > 0 && d2 < l2;
    // With one letter listed twice both tests agree, so the letters are compared to get the
    // singular wording.
    if (short1 && short2 && h1 != h2)
      text = head + "Hook Dimensions " + h1 + " and " + h2 + " are" + crlf +
             "less than the standard hook length!";
    else if (short1 || short2)
      text = head + "Hook Dimension " + (short1 ? h1 : h2) + " is" + crlf +
             "less than the standard hook length!";
  } else if (d1 != 0 || d2 != 0) {
    text = head + "Missing Hook Dimension. " + h1 + " or " + h2 + " is missing!";
  } else {
    text = head + "Missing Hook Dimensions. " + h1 + " and " + h2 + " are missing!";
  }

  // The text is dropped when messages are off or the user has silenced this warning.
  if (!text.empty() && r.show && settings::gs.parmsline617 == 0) {
    r.warn(text);
    // Yes sets a shared settings flag, so the warning stays off for the lines checked after this
    // one as well.
    if (askturnoff(settings::producttitle(), "lines with a Short Hook Length?", "Short Hook Length"))
      settings::gs.parmsline617 = core::flagtrue;
  }
  // A short or missing hook is a warning, never a problem of the line.
  r.problem = core::flagfalse;
}

// A result of 0 means there is nothing to report. The step changes neither the line nor the
// problem flag, so the check goes on after the box.
void missingdimensionstep(run& r) {
  if (bending::checkbenddimensions(r.line) == 0) return;
  // Shown even when the caller asked for no messages.
  core::playerrorsound();
  platform::msgbox("There is a MISSING BEND DIMENSION in this bent bar line!",
                   platform::okonly + platform::critical,
                   "Bent Bar Entry - Line # " + core::numstr(r.line.line) + "     Bend Type=" + r.type);
}

// Needs a J dimension together with at least one of A and G, since those are the hooks that
// jhookstep can lengthen.
bool isjhooktype(const run& r) {
  return r.d(J) > 0 && (r.d(A) > 0 || r.d(G) > 0) && r.is({"1", "3", "5", "5A", "11", "12", "12A"});
}

// Offers longer A and G hooks when J exceeds its standard. Both standard lengths are looked up for
// type 1, whatever the line's own type is. The box does not depend on show; only an earlier answer
// of 3 keeps it away.
void jhookstep(run& r) {
  const std::int16_t size = core::sizenumberfromtext(r.line.szgr);
  const std::int32_t jstd = bending::hooklength(J, "1", size, false);
  const std::int32_t astd = bending::hooklength(A, "1", size, false);
  // A reference into the shared state: what is stored here outlasts this line.
  auto& choice = lines::lg.jhookchoice;
  if (!(r.d(J) > jstd && choice != 3)) return;
  choice = 0;
  // The surplus height times 1.57, about a quarter turn's arc per unit of radius, rounded to the
  // nearest unit. Example: J is 8 over its standard, 8 * 1.57 + 0.5 = 13.06, so extra is 13.
  const auto extra = static_cast<std::int32_t>(core::wholepart((r.d(J) - jstd) * 1.57 + 0.5));
  // The shortfall of a hook that is in use. Example: standard 48, extra 13 and A=50 give 48 + 13 -
  // 50 = 11, so A should become 61. An absent hook gets 0 and is not offered.
  const std::int32_t needa = r.d(A) > 0 ? astd + extra - r.d(A) : 0;
  const std::int32_t needg = r.d(G) > 0 ? astd + extra - r.d(G) : 0;
  // Hooks that already make up for the higher J need no box.
  if (needa <= 0 && needg <= 0) return;

  std::string prompt = r.title() + crlf + crlf + crlf +
                       "The J hook height is longer than standard. Therefore:" + crlf + crlf;
  if (needa > 0)
    prompt += "The A hook should be increased by " +
              core::trimvariant(core::formatlengthorinches(needa)) + " to " +
              core::formatlengthorinches(r.d(A) + needa) + crlf + crlf;
  if (needg > 0)
    prompt += "The G hook should be increased by " +
              core::trimvariant(core::formatlengthorinches(needg)) + " to " +
              core::formatlengthorinches(r.d(G) + needg) + crlf + crlf;
  prompt += crlf + "1 = Increase hook length for the: " + (needa > 0 ? "A hook" : "") +
            (needa > 0 && needg > 0 ? " and " : "") + (needg > 0 ? "G hook " : "") + crlf + crlf +
            "2 = Take no action. I'll handle this myself." + crlf + crlf +
            "3 = No action AND Quit showing this message." + crlf + crlf +
            "Enter the hook length you want below," + crlf + "<OR>" + crlf +
            "Enter your choice 1-3 below." + crlf + crlf;

  // Asks again until a length is accepted or the choice is 1, 2 or 3.
  for (;;) {
    core::playerrorsound();
    const std::string answer =
        core::trimvariant(platform::inputbox(prompt, "Increase Hook length choice.", ""));
    // Length of the answer decides its meaning: one character is a menu choice, two or more are a
    // hook length. So 9 inches has to be typed with its inch mark, which gives 9 * 4 = 36
    // quarter-inches.
    if (answer.size() >= 2) {
      // A hook length: inches when it ends with the inch mark, in any length mode.
      std::int32_t value = 0;
      if (answer.back() == '"')
        value = core::clng32(core::val(answer.substr(0, answer.size() - 1)) * 4);
      else
        value = core::parselength(answer);
      // A typed length may not shorten a hook that needs lengthening; a smaller value brings the
      // box back. It may still be below the suggested length.
      if ((value >= r.d(A) || needa <= 0) && (value >= r.d(G) || needg <= 0)) {
        core::beepunlesssoundsoff();
        // The typed value replaces the hook, and the same value goes into both when both need it.
        if (needa > 0) r.line.dim[A] = value;
        if (needg > 0) r.line.dim[G] = value;
        r.adjusted = core::flagtrue;
        return;
      }
      continue;
    }
    // Written straight to the shared state, so a 3 entered here silences the box for later lines.
    choice = static_cast<std::int16_t>(core::val(answer));
    if (choice == 1) {
      core::beepunlesssoundsoff();
      // Here the shortfall is added to the present hook, unlike the typed length, which replaces
      // it.
      if (needa > 0) r.line.dim[A] += needa;
      if (needg > 0) r.line.dim[G] += needg;
      r.adjusted = core::flagtrue;
    }
    // Choices 2 and 3 leave the line unchanged.
    if (choice >= 1 && choice <= 3) return;
  }
}

}  // namespace lines::barcheck

// Cell texts and line summaries of the detailing list printouts.
#include "printing/detailinglist/dltexts.h"

#include <array>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/sketch/sketchtexts.h"
#include "settings/parms.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Up to 50 distinct codes (trimmed, case ignored) in the order first met, joined by ",".
template <class Value>
std::string distinctcodes(const std::vector<store::barline>& lines, Value value) {
  std::vector<std::string> kept;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string code = core::trimvariant(value(lines[i]));
    if (code.empty()) continue;
    bool known = false;
    // The spelling met first is the one kept: "A1", "b2", "a1" give "A1,b2". Once 50 codes are
    // held, further new ones are left out without notice.
    for (const std::string& k : kept)
      if (core::sametextignorecase(k, code)) known = true;
    if (!known && kept.size() < 50) kept.push_back(code);
  }
  std::string out;
  for (const std::string& k : kept) out += (out.empty() ? "" : ",") + k;
  return out;
}

}  // namespace

std::string dllengthnoquarter(const std::string& text) {
  if (!settings::gs.parmsline52) return text;
  const std::size_t p = core::instr(text, "-");
  // Position p counts from 1, so this accepts only texts with exactly three characters after the
  // first dash. The last one is swapped for a blank, which keeps the width: "12-063" becomes
  // "12-06 ".
  if (p == 0 || text.size() != p + 3) return text;
  return core::left(text, static_cast<std::int64_t>(p + 2)) + " ";
}

std::string dlsizetext(const std::string& sizetext, const std::string& sizegrade) {
  const auto& gs = settings::gs;
  if (gs.parmsline18 || !materials::materialisrebar(sizegrade)) return sizetext;
  // The "#" is removed first so that val reads the bar number from the front of the text.
  const double n = core::val(core::replaceall(sizetext, "#", ""));
  const bool imperialchosen = dlchoices.printimperialsizes != 0;
  // Converts only when the chosen system differs from the job's own; otherwise the text already
  // names the size as wanted and goes back unchanged.
  if (!core::isfractionsizename(sizegrade)) {
    if (imperialchosen && gs.issoftmetricsizes)
      return "#" + core::numtext(core::sizenumbercurrentmode(n));
    if (!imperialchosen && gs.isimperialsizes)
      return "#" + core::numtext(core::softmetricsizeforbar(static_cast<std::int16_t>(n)));
    return sizetext;
  }
  const std::string stripped = core::stripsizeunitsuffix(core::replaceall(sizetext, "mm", ""));
  if (!imperialchosen && gs.issoftmetricsizes && gs.parmsline39) {
    const std::int16_t eighths = core::fractionsizenumber(sizegrade);
    // Sizes of 2 and 12 eighths keep their stripped text, while the others get the soft metric
    // number with "SM" behind it.
    if (eighths == 2 || eighths == 12) return stripped;
    return core::numtext(core::softmetricsizeforbar(eighths)) + "SM";
  }
  return stripped;
}

std::string dlmultipliertext(const std::string& text) {
  if (!settings::gs.parmsline32b) return text;
  if (core::sametextignorecase(settings::parmsvalue(185), "N")) return text;
  // A text that already holds an "x" is returned as it is, so a second call adds nothing. Shorter
  // texts are padded to three characters so the numbers line up: "5" becomes "x  5" and "125"
  // becomes "x125".
  if (text.find('x') != std::string::npos || core::isblanktext(text)) return text;
  return "x" + (text.size() < 3 ? core::padleft(text, 3) : text);
}

std::string dlsizeprefixtext(const store::barline& line, const std::string& text) {
  const std::string t = core::trimvariant(text);
  // The note must start with "RE" in its first two characters, in either case. With size number 5,
  // the text "A1" then becomes "5-A1".
  if (!core::sametextignorecase(core::left(line.comment, 2), "RE")) return t;
  return core::numtext(core::sizenumberfromtext(line.szgr)) + "-" + t;
}

std::string dlstructurecodes(const std::vector<store::barline>& lines) {
  // Codes that differ only after their sixth character count as one.
  return distinctcodes(lines, [](const store::barline& l) { return core::left(l.structure, 6); });
}

std::string dljobnumbersinnotes(const std::vector<store::barline>& lines) {
  return distinctcodes(lines, [](const store::barline& l) {
    // Notes that yield no digits give an empty code, which distinctcodes skips.
    return digitsbeforedash(core::trimrightnulsandblanks(l.comment));
  });
}

std::string dlpiecerange(const std::vector<store::barline>& lines, const std::string& piece) {
  if (core::isblanktext(piece)) return "";
  const std::string name = core::trimvariant(piece);
  std::array<bool, 101> set{};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string note = core::trimrightnulsandblanks(lines[i].comment);
    if (!core::sametextignorecase(core::left(core::trimvariant(note), 2), "PM")) continue;
    // Reads the note from its fourth character. "PM 12-B4,3" leaves "12-B4,3", which gives piece
    // "B4" and number 3. A note with nothing before the dash, or nothing between dash and comma,
    // is passed over.
    const std::string tail = core::mid(note, 4);
    const std::size_t dash = tail.find('-');
    if (dash == std::string::npos || dash == 0) continue;
    const std::string after = tail.substr(dash + 1);
    const std::size_t comma = after.find(',');
    if (comma == std::string::npos || comma == 0) continue;
    const std::string pname = after.substr(0, comma);
    // Decimals are cut off before the range test, and the limits 1 to 100 keep the index inside
    // the array. A number met twice just sets the same entry again.
    const double number = core::fixpart(core::val(after.substr(comma + 1)));
    if (core::sametextignorecase(core::trimvariant(pname), name) && number >= 1 && number <= 100)
      set[static_cast<std::size_t>(number)] = true;
  }
  std::size_t first = 0;
  for (std::size_t k = 1; k <= 100 && first == 0; ++k)
    if (set[k]) first = k;
  if (first == 0) return "";
  // Follows the first unbroken run only: numbers 2, 3, 4 and 7 give "2-4", and a lone 5 gives "5".
  // The test against 100 comes first, so entry 101 is never read.
  std::size_t last = first;
  while (last < 100 && set[last + 1]) ++last;
  if (last == first) return std::to_string(first);
  return std::to_string(first) + "-" + std::to_string(last);
}

bool dlisbreakline(const store::barline& line) {
  // The whole trimmed text must match, so a comment with more words after the sign is not a break.
  return core::trimvariant(line.commentexpanded) == "`>";
}

std::int32_t dlcountbreaklines(const std::vector<store::barline>& lines) {
  std::int32_t n = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (dlisbreakline(lines[i])) ++n;
  return n;
}

}  // namespace printing

#pragma once
// Sort and accumulate: puts a bar line array in the order the eleven sort switches ask for and
// merges the lines that are one bar, adding up their quantities. Every printout, the callout
// file, the wall panel corner bars and the jobs screen's report call it on the lines they are
// about to use. The switches are the settings::gs flags of parmsort.TXT (issortallbentfirst ..
// issortmeshfirst).
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// The Sort Options dialog's answer to the call that showed it: "Do NOT Sort" ticked, or the
// dialog cancelled. They stay readable after the call (the bar list printout that follows looks
// at them); only that call obeys them, the preset modes never do.
inline flag sortnotchosen = 0;
inline flag sortcancelled = 0;

// The Sort Options dialog, shown modally for the modes outside 89 to 99; the screens fill it
// once at start-up.
struct sorthookset {
  platform::seam<void()> showsortoptions{"functions::sorthooks.showsortoptions"};
};
inline sorthookset sorthooks;
inline void resetsorthooks() {
  sorthooks = sorthookset{};
  sortnotchosen = 0;
  sortcancelled = 0;
}
inline const int sorthooksreset = platform::registerstatereset(&resetsorthooks);

// One key per line being sorted; only the keys move while sorting. Texts are fixed width,
// blank padded, compared by character code.
struct sortkey {
  std::int32_t position = 0;  // of the line in the keyed array (1..n)
  std::int32_t sizerank = 0;
  std::int32_t length = 0;
  std::int16_t bentcode = 0;  // 0 straight, 1 bent, 2 or -2 mesh and accessory lines
  std::string mark = std::string(8, ' ');
  std::string lab = std::string(2, ' ');
  std::string fcode = std::string(4, ' ');
  std::string ep = std::string(2, ' ');
};

// Cut length with issortbycutlength when it is above 0, else the tag length.
std::int32_t sortlength(const store::barline& line);
// Rebar from 4001, mesh from 3001, accessories from 2001, labor from 1001 (materials index plus
// the category's base); mesh and accessories by their index alone with issortmeshfirst; minus
// the position for "ACC" and for a size only the size-grade table knows (plus its index for
// "ACC"); 0 for a size nobody knows.
std::int32_t sortsizerank(const std::string& sizetext, std::int32_t position);
// The trimmed text up to its first digit; all of it when it holds none.
std::string textbeforefirstdigit(const std::string& text);
// Trims text in place; "Z-12" -> "Z-000012" (zeros after the dash to 8 characters) when all after
// the first dash, which is not the last character, are digits; else the trimmed text.
std::string zeropadafterdash(std::string& text);
// The DOT sort's key of a mark: A12 -> A000012, ABC1234 -> ABC01234, AB -> ABAB.
std::string dotsortkey(const std::string& mark);

// The keys of lines 1..n. secondbuild with allnumeric writes numeric marks as 8 zero-padded
// digits; mode 98 keeps only the lengths.
std::vector<sortkey> buildsortkeys(const std::vector<store::barline>& lines, bool secondbuild, bool allnumeric,
                                   std::int16_t mode);
// The gap insertion sort of keys 1..n. Order 1 brings lines that may merge together; order 2 is
// the order the switches ask for (it reads the lines' vary groups by the keys' positions).
void sortkeysorder1(std::vector<sortkey>& keys);
void sortkeysorder2(std::vector<sortkey>& keys, const std::vector<store::barline>& lines);

// Sorts and accumulates lines 1..n in place; the array may shrink (lines without weight go,
// identical lines merge). Modes: below 89 or above 99 the Sort Options dialog first; 89 the
// settings re-derived from the setup lines; 90..95 the switches as they are; 96 the jobs
// report's preset; 97 bent first by mark, multipliers kept; 98 every line kept, nothing merged,
// by length; 99 as 97 with the multipliers folded into the quantities.
void sortaccumulatelines(std::vector<store::barline>& lines, std::int16_t mode);

}  // namespace functions

/*
 * Puts a 1-based array of bar lines in the order the sort switches ask for and merges identical
 * neighbours, adding up their quantities. The public call settles the switches, then each pass
 * filters the lines, applies the mode's preset, builds keys and sorts them so that merge
 * candidates stand side by side. One walk over that order does the merging, and the keys are built
 * again on the merged lines for the final order. The switches are shared settings that presets and
 * the DOT sort overwrite, so they stay changed after the call. Keys hold positions into the array
 * they were built from and must not outlive it.
 */
#include "functions/engine/sort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "units/quantities.h"
#include "data/settingsstate.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "materials/materials.h"
#include "bending/types/bendtypes.h"
#include "lines/marks.h"
#include "functions/engine/functioncodes.h"
#include "platform/dialogs.h"

namespace functions {

namespace {

auto& gs() { return settings::gs; }

bool on(flag f) { return f != 0; }

// A field as a fixed text of width w: padding NULs read as blanks, blank padded, cut to w.
std::string fixedtext(const std::string& text, std::size_t w) {
  std::string t = text.substr(0, std::min(text.size(), w));
  // Both sides of a key comparison must use the same filler: a NUL sorts below a blank, so "A1"
  // padded with NULs would otherwise differ from "A1" padded with blanks.
  for (char& c : t)
    if (c == '\0') c = ' ';
  t.resize(w, ' ');
  return t;
}

std::string trimmedupper(const std::string& text) { return core::ucase(core::trimvariant(text)); }

// The F field text: the REL number in the drawing product's REL field mode, else the F field.
std::string ffieldtext(const store::barline& line) {
  if (on(gs().cadproductmode) && on(gs().isrelfieldmode))
    return line.relindex == 0 ? std::string() : core::decodecharcodes(line.relindex);
  return line.fab;
}

bool knownsize(const std::string& sizetext) {
  return materials::materialindexbysize(sizetext) != 0 || materials::materialindexbyname(sizetext) != 0;
}

// The line's size is on file for the merge: known to either table, or every size counts.
bool onfile(const store::barline& line) { return on(gs().parmsline302) || knownsize(line.szgr); }

// A mark counts as numeric when it reads as a number and holds no exponent letter or dash.
bool numericmark(const std::string& mark) {
  const std::string m = trimmedupper(mark);
  // An unmarked line must not switch off number order for all the others, so a blank mark passes.
  if (m.empty()) return true;
  // "1E5" and "1D5" could be read as numbers with an exponent and "-5" as a negative one; as marks
  // they are texts, so they are refused before the number test.
  if (m.find_first_of("DE-") != std::string::npos) return false;
  return core::isnumeric(m);
}

bool bent(const store::barline& line) { return !core::isblanktext(line.typ); }

// --- the order tests: true when key j must follow key k ---

enum class verdict { keep, exchange, undecided };

// Needs only operator< of the type. Undecided means equal, which tells the caller to go on to its
// next criterion.
template <class T>
verdict ascending(const T& j, const T& k) {
  if (j < k) return verdict::keep;
  if (k < j) return verdict::exchange;
  return verdict::undecided;
}
template <class T>
verdict descending(const T& j, const T& k) {
  return ascending(k, j);
}

bool order1follows(const sortkey& j, const sortkey& k) {
  // The first criterion that differs decides. Longer bars come first, so of two lines with the
  // same mark and size the one without a length follows the one that has it, and the merge meets
  // them in that order. The F field is left out in the drawing product's mode, just as identical()
  // leaves it out there.
  for (verdict v : {ascending(j.mark, k.mark), descending(j.sizerank, k.sizerank), descending(j.length, k.length),
                    descending(j.lab, k.lab),
                    on(gs().cadproductmode) ? verdict::undecided : descending(j.fcode, k.fcode),
                    descending(j.ep, k.ep)})
    if (v != verdict::undecided) return v == verdict::exchange;
  return false;
}

verdict minustwofirst(const sortkey& j, const sortkey& k) {
  // j is looked at first, so two keys that both carry -2 are settled as keep and the later tests
  // never see them.
  if (j.bentcode == -2) return verdict::keep;
  if (k.bentcode == -2) return verdict::exchange;
  return verdict::undecided;
}

bool blankmark(const std::string& mark) { return core::isblanktext(mark) != 0; }

bool order2follows(const sortkey& j, const sortkey& k, const std::vector<store::barline>& lines) {
  const bool variant = on(gs().isvariant101);
  auto decided = [](verdict v) { return v != verdict::undecided; };
  verdict v = verdict::undecided;
  if (on(gs().issortmarkedfirst)) {
    // False sorts below true, so marked lines come before unmarked ones whatever the other
    // switches say.
    v = ascending(blankmark(j.mark), blankmark(k.mark));  // non-blank (false) first
    if (decided(v)) return v == verdict::exchange;
  }
  if (on(gs().issortbylengthwithinsize)) {
    // This switch settles the order completely: mark, vary group and bend state are not consulted
    // once it is on.
    for (verdict w : {minustwofirst(j, k), descending(j.sizerank, k.sizerank), descending(j.length, k.length)})
      if (decided(w)) return w == verdict::exchange;
    return true;  // equal lengths exchange
  }
  // Bent first wins when both switches are on. Descending codes put 1 (bent) before 0 (straight),
  // ascending codes the reverse; with neither switch the size criteria below take over.
  const verdict bycode = on(gs().issortallbentfirst)  ? descending(j.bentcode, k.bentcode)
                        : on(gs().issortallstrfirst) ? ascending(j.bentcode, k.bentcode)
                                                     : verdict::undecided;
  const bool bysize = !on(gs().issortallbentfirst) && !on(gs().issortallstrfirst);
  const bool strfirst = on(gs().issortbysizestrfirst);
  // The default is code first, then size. The two by-size branches overwrite slots of this array,
  // so the order of the slots is the order of importance.
  verdict tests[3] = {bycode, descending(j.sizerank, k.sizerank), verdict::undecided};
  if (bysize && !variant) {
    tests[0] = minustwofirst(j, k);
    tests[2] = strfirst ? ascending(j.bentcode, k.bentcode) : descending(j.bentcode, k.bentcode);
  } else if (bysize) {
    // The variant reverses the size order and, with it, the meaning of both bend directions; it
    // has no separate step for the -2 codes.
    tests[0] = ascending(j.sizerank, k.sizerank);
    tests[1] = strfirst ? descending(j.bentcode, k.bentcode) : ascending(j.bentcode, k.bentcode);
  }
  for (verdict w : tests)
    if (decided(w)) return w == verdict::exchange;
  if (on(gs().isvarygroupmessages)) {
    const std::int32_t gj = lines[static_cast<std::size_t>(j.position)].varygroup;
    const std::int32_t gk = lines[static_cast<std::size_t>(k.position)].varygroup;
    // Lines without a vary group go before lines with one. Two grouped lines keep the order of
    // their positions, even when their groups differ, and neither mark nor length is looked at.
    if (gj == 0 && gk != 0) return false;
    if (gj != 0 && gk == 0) return true;
    if (gj != 0 && gk != 0) return j.position > k.position;
  }
  if (on(gs().issortbymark) && !(blankmark(j.mark) && blankmark(k.mark))) {
    // Padding makes the text comparison follow the number: unpadded, "10" would sort before "9".
    // The result is final, so lengths count only when both marks are blank or the switch is off.
    return lines::zeropadmark(j.mark) > lines::zeropadmark(k.mark);
  }
  v = variant ? ascending(j.length, k.length) : descending(j.length, k.length);
  if (decided(v)) return v == verdict::exchange;
  return true;  // equal lengths exchange
}

// Gap insertion sort over keys 1..n.
template <class follows>
void gapinsertionsort(std::vector<sortkey>& keys, follows mustfollow) {
  // Besides saving work this guards the subtraction below: size() is unsigned, and an empty vector
  // would give a huge count.
  if (keys.size() < 2) return;
  core::shellsort(
      keys.size() - 1, [&](std::size_t j, std::size_t k) { return mustfollow(keys[j], keys[k]); },
      [&](std::size_t j, std::size_t k) { std::swap(keys[j], keys[k]); });
}

// --- the switches of the presets ---

void applypreset(std::int16_t mode) {
  // A reference to the shared settings, so a preset is not undone when the sort ends. Modes
  // without a case leave the switches as they are.
  auto& s = gs();
  switch (mode) {
    case 96:
      s.issortbylengthwithinsize = -1;
      s.issortallbentfirst = s.issortallstrfirst = s.issortbysizestrfirst = s.issortbymark = s.issortepoxyfirst = 0;
      break;
    case 97:
    case 99:
      s.issortallbentfirst = s.issortbymark = -1;
      s.issortallstrfirst = s.issortbysizestrfirst = s.issortbylengthwithinsize = s.issortepoxyfirst = 0;
      if (mode == 99 && on(s.isvariant101)) {
        // Here mode 99 drops the preset just made. The switches are cleared before the options are
        // read, because clearing afterwards would wipe out what the reading set.
        s.issortallbentfirst = s.issortbymark = s.isdotsort = s.isvarygroupmessages = 0;
        s.issortbysizestrfirst = s.issortallstrfirst = s.issortbylengthwithinsize = 0;
        s.issortmarkedfirst = s.issortepoxyfirst = s.issortbycutlength = 0;
        settings::readsortoptions();
      }
      break;
    case 98:
      s.issortallbentfirst = s.issortallstrfirst = s.issortbysizestrfirst = s.issortbymark = 0;
      s.issortbylengthwithinsize = s.issortepoxyfirst = 0;
      break;
    default:
      break;
  }
}

// --- the merge of identical lines ---

bool identical(const store::barline& a, const store::barline& b) {
  // With vary groups in use a grouped line merges only within its own group; group 0 against group
  // 4 is a difference too.
  if ((a.varygroup != 0 || b.varygroup != 0) && on(gs().isvarygroupmessages) && a.varygroup != b.varygroup)
    return false;
  // Accessory lines share the one size text "ACC", so the size says nothing about their being the
  // same item, and they stay separate.
  if (trimmedupper(a.szgr) == "ACC") return false;
  if (!core::sametextignorecase(a.szgr, b.szgr)) return false;
  if (!on(gs().cadproductmode) && !core::sametextignorecase(ffieldtext(a), ffieldtext(b))) return false;
  if (!core::sametextignorecase(a.lab, b.lab) || !core::sametextignorecase(a.ep, b.ep)) return false;
  const std::int32_t la = sortlength(a), lb = sortlength(b);
  // A missing length (0) does not contradict a known one as long as the lines share a mark.
  // Unmarked lines have nothing else to tie them together, so the next test asks for equal
  // lengths: 0 against 120 merges under mark "A1" but not under a blank mark.
  if (la != 0 && lb != 0 && la != lb) return false;
  if (blankmark(a.mark) && blankmark(b.mark) && la != lb) return false;
  if (!core::sametextignorecase(a.mark, b.mark)) return false;
  for (std::size_t d = 1; d <= 12; ++d)
    if (a.dim[d] != b.dim[d]) return false;
  // Under the same mark, spelled alike, the bend types may differ, which lets a line without a
  // type join the one that has it. Unmarked lines must agree in type as well.
  const bool samemark = !blankmark(a.mark) && core::trimvariant(a.mark) == core::trimvariant(b.mark);
  return samemark || core::sametextignorecase(a.typ, b.typ);
}

// Merges a into b: the summed quantity, the larger vary group, the one note (or none when
// they disagree), and the record that has the length or the bend type.
void mergeinto(store::barline& a, store::barline& b, bool& noteconflict) {
  b.qty = a.qty + b.qty;
  // Both records get the larger group and, below, the one note, because either of them may be the
  // record that survives.
  if (a.varygroup != 0 && b.varygroup != 0) a.varygroup = b.varygroup = std::max(a.varygroup, b.varygroup);
  const bool ablank = core::isblanktext(a.comment) != 0, bblank = core::isblanktext(b.comment) != 0;
  // Only noted here; the caller blanks the note when the merged line is put out, since further
  // lines may still join it.
  if (!ablank && !bblank && !core::sametextignorecase(a.comment, b.comment)) noteconflict = true;
  if (bblank && !ablank) b.comment = a.comment;
  else if (ablank && !bblank) a.comment = b.comment;
  // The record of a is taken over whole when it knows something b lacks: a length, a cut length or
  // a bend type. The quantity is saved around the copy because b already holds the sum: 3 and 5
  // must stay 8, not fall back to 3.
  const bool takea = (sortlength(a) > 0 && sortlength(b) == 0) ||
                     (!on(gs().issortbycutlength) && a.cutlen > 0 && b.cutlen == 0) || (bent(a) && !bent(b));
  if (takea) {
    const std::int32_t qty = b.qty;
    b = a;
    b.qty = qty;
  }
}

std::vector<store::barline> mergeidentical(const std::vector<store::barline>& lines, const std::vector<sortkey>& keys,
                                           std::int16_t mode) {
  // Element 0 is a filler, so merged lines count from 1 like the input.
  std::vector<store::barline> merged(1);
  const std::size_t n = keys.size() - 1;
  bool noteconflict = false;
  auto output = [&](store::barline& a) {
    if (noteconflict) {
      a.comment = std::string(30, ' ');
      noteconflict = false;
    }
    // Every line that goes out passes through here, so the flag is blanked on merged and unmerged
    // lines alike.
    a.markexists = " ";
    merged.push_back(a);
  };
  if (n == 0) return merged;
  store::barline a = lines[static_cast<std::size_t>(keys[1].position)];
  // a is the line being accumulated and p the last key taken into it. Only the next key is
  // compared with it, so identical lines that are not adjacent in the keys' order stay separate.
  for (std::size_t p = 1;; ++p) {
    if (!onfile(a) || p == n) {
      output(a);
      if (p == n) break;
      a = lines[static_cast<std::size_t>(keys[p + 1].position)];
      continue;
    }
    store::barline b = lines[static_cast<std::size_t>(keys[p + 1].position)];
    // The sum is formed in 64 bits and held to 99999: with 99990 in a and 20 in b the total would
    // be 100010, so a is put out as it stands and b starts a new line.
    if (!onfile(b) || mode == 98 || !identical(a, b) ||
        static_cast<std::int64_t>(a.qty) + b.qty > 99999) {
      output(a);
      a = b;
      continue;
    }
    mergeinto(a, b, noteconflict);
    a = b;
  }
  return merged;
}

// The lines of a vary group (and the lines without one) that follow a line in the same size
// and bent state move up behind it.
void gathervarygroups(std::vector<store::barline>& lines) {
  const std::size_t n = lines.size() - 1;
  std::vector<char> taken(n + 1, 0);
  std::vector<store::barline> out(1);
  out.reserve(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    if (taken[i]) continue;
    out.push_back(lines[i]);
    for (std::size_t j = i + 1; j <= n; ++j) {
      if (taken[j]) continue;
      // Taken lines are passed over, but the first other line of a different size or bend state
      // ends the search, so nothing moves across such a border. Groups 0, 3, 0, 3 in one size come
      // out as 0, 0, 3, 3.
      if (!core::sametextignorecase(lines[j].szgr, lines[i].szgr) || bent(lines[j]) != bent(lines[i])) break;
      if (lines[j].varygroup == lines[i].varygroup) {
        out.push_back(lines[j]);
        taken[j] = 1;
      }
    }
  }
  lines.swap(out);
}

// The lines for which first holds come first, each group in its order.
template <class test>
void groupfirst(std::vector<store::barline>& lines, test first) {
  // The partition must be stable, because the lines already stand in their final order within each
  // group. Element 0 is left out.
  std::stable_partition(lines.begin() + 1, lines.end(), first);
}

// The hourglass for the time of the sort, whichever way it ends.
struct hourglassguard {
  hourglassguard() { platform::ui().hourglass(true); }
  ~hourglassguard() { platform::ui().hourglass(false); }
  // A copy would switch the hourglass off a second time, and too early.
  hourglassguard(const hourglassguard&) = delete;
  hourglassguard& operator=(const hourglassguard&) = delete;
};

// One pass: filter, preset, fold, merge, order. False when the sort was stopped.
bool sortpass(std::vector<store::barline>& lines, std::int16_t mode, bool fold) {
  std::vector<store::barline> kept(1);
  bool allnumeric = true;
  const std::size_t n = lines.empty() ? 0 : lines.size() - 1;
  // This loop only reads the lines and collects copies, so stopping at an unknown size or an
  // uncountable quantity returns the caller's array untouched.
  for (std::size_t i = 1; i <= n; ++i) {
    store::barline& line = lines[i];
    if (!on(gs().parmsline302) && !core::isblanktext(line.szgr) && !knownsize(line.szgr)) {
      platform::msgbox("Must Cancel Sorting; Please Add Item To Your Materials File", platform::okonly,
                       "Material Not On File: " + core::trimvariant(line.szgr));
      return false;
    }
    // Judged over all lines, including those that are dropped below for having no weight.
    if (!numericmark(line.mark)) allnumeric = false;
    if (mode == 98 || linehasweight(line)) {
      // The folded quantity has to fit its field: stop before anything has changed.
      const double total = core::roundhalfeven(core::linetotalpieces(line));
      if (fold && std::fabs(total) > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        platform::msgbox("Must Cancel Sorting; the pieces of line" + core::numstr(line.line) + " are too many to count",
                         platform::okonly + platform::exclamation, "Sort & Accumulate");
        return false;
      }
      kept.push_back(line);
    }
  }
  if (kept.size() == 1) {
    // Nothing was left to sort: the caller gets one blank line at index 1 rather than an empty
    // array, and false ends any further passes.
    lines.assign(2, store::barline{});
    return false;
  }
  lines.swap(kept);
  applypreset(mode);
  if (fold) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      store::barline& line = lines[i];
      line.qty = static_cast<std::int32_t>(core::roundhalfeven(core::linetotalpieces(line)));
      // The pieces total now sits in qty, so both multipliers go to 1; otherwise the next total
      // would count them twice.
      line.req = 1;
      line.times = 1;
    }
  }
  // The first build uses the marks as texts, which is enough to bring equal marks together; number
  // order matters only for the final keys.
  std::vector<sortkey> keys = buildsortkeys(lines, false, allnumeric, mode);
  sortkeysorder1(keys);
  std::vector<store::barline> merged = mergeidentical(lines, keys, mode);
  // Merging changed the positions and perhaps the lengths and types, so the old keys no longer
  // describe the lines.
  keys = buildsortkeys(merged, true, allnumeric, mode);
  if (on(gs().isdotsort))
    sortkeysorder1(keys);
  else
    sortkeysorder2(keys, merged);
  lines.resize(merged.size());
  for (std::size_t i = 1; i < merged.size(); ++i) lines[i] = merged[static_cast<std::size_t>(keys[i].position)];
  if (on(gs().isvarygroupmessages) && !on(gs().issortbylengthwithinsize)) gathervarygroups(lines);
  if (on(gs().issortepoxyfirst))
    groupfirst(lines, [](const store::barline& l) { return !core::isblanktext(l.ep); });
  // The later grouping weighs more: with both switches on, this split is the outer one and the
  // epoxy-first order survives only inside its two parts.
  if (on(gs().isvariant101))
    groupfirst(lines, [](const store::barline& l) { return !on(materials::isepoxycoating(l.ep)); });
  return true;
}

}  // namespace

// --- keys ---

std::int32_t sortlength(const store::barline& line) {
  if (on(gs().issortbycutlength) && line.cutlen > 0) return line.cutlen;
  return line.taglen;
}

std::int32_t sortsizerank(const std::string& sizetext, std::int32_t position) {
  const std::int32_t i = materials::materialindexbysize(sizetext);
  const std::int32_t j = materials::materialindexbyname(sizetext);
  if (i == 0 && j == 0) return 0;
  const std::int32_t c = materials::materialcategory(i);
  // The category base keeps the kinds apart: category 1 with index 5 ranks 4005, category 2 with
  // index 5 ranks 3005. Minus the position gives each such line its own rank, and since ranks sort
  // descending, -3 comes before -7 and the entered order holds.
  std::int32_t base = (trimmedupper(sizetext) == "ACC" || i == 0) ? -position : (5 - c) * 1000;
  if (on(gs().issortmeshfirst) && (c == 2 || c == 3)) base = 0;
  return i + base;
}

std::string textbeforefirstdigit(const std::string& text) {
  const std::string t = core::trimvariant(text);
  const auto at = t.find_first_of("0123456789");
  return at == std::string::npos ? t : t.substr(0, at);
}

std::string zeropadafterdash(std::string& text) {
  text = core::trimvariant(text);
  const auto dash = text.find('-');
  if (dash == std::string::npos || dash + 1 >= text.size()) return text;
  const std::string digits = text.substr(dash + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return text;
  // The 8 characters include the part up to the dash: "Z-7" has 3, so 5 zeros go in. A text that
  // is longer already gets none.
  const std::int64_t zeros = 8 - static_cast<std::int64_t>(text.size());
  return text.substr(0, dash + 1) + std::string(static_cast<std::size_t>(std::max<std::int64_t>(zeros, 0)), '0') +
         digits;
}

std::string dotsortkey(const std::string& mark) {
  const std::string prefix = textbeforefirstdigit(mark);
  // The "Z-" is borrowed only to get at the zero padding and is removed again. "AB7" becomes
  // "Z-7", then "Z-000007", then "000007"; the prefix leaves room for 6 characters, so the key is
  // "AB000007".
  std::string zed = "Z-" + core::fromfirstdigit(mark);
  const std::string padded = core::replaceall(zeropadafterdash(zed), "Z-", "");
  const std::int64_t keep = 8 - static_cast<std::int64_t>(prefix.size());
  // A prefix of 8 characters or more leaves no room for the number and is the key by itself; the
  // caller cuts it to 8.
  if (keep <= 0) return prefix;
  const std::size_t k = static_cast<std::size_t>(keep);
  return prefix + (padded.size() > k ? padded.substr(padded.size() - k) : padded);
}

std::vector<sortkey> buildsortkeys(const std::vector<store::barline>& lines, bool secondbuild, bool allnumeric,
                                   std::int16_t mode) {
  const std::size_t n = lines.empty() ? 0 : lines.size() - 1;
  std::vector<sortkey> keys(n + 1);
  // The code for mesh and accessories depends on how it will be sorted. With bent first alone it
  // is -2, which descending order puts last; with bent first and mesh first together it is 2,
  // which the same order puts first.
  const bool exactlyone = on(gs().issortallbentfirst) != on(gs().issortmeshfirst);
  for (std::size_t p = 1; p <= n; ++p) {
    const store::barline& line = lines[p];
    sortkey& k = keys[p];
    k.position = static_cast<std::int32_t>(p);
    if (on(gs().isdotsort)) {
      k.mark = fixedtext(dotsortkey(line.mark), 8);
      if (mode == 98) k.mark = std::string(8, ' ');
      continue;
    }
    k.length = sortlength(line);
    if (mode == 98) continue;  // the length alone
    k.sizerank = sortsizerank(line.szgr, k.position);
    k.bentcode = bending::linehasbendtype(line) ? 1 : 0;
    if (on(materials::linematerialindex(line)) || ismeshline(line)) k.bentcode = exactlyone ? -2 : 2;
    k.lab = fixedtext(line.lab, 2);
    k.fcode = on(gs().cadproductmode) ? std::string(4, ' ') : fixedtext(ffieldtext(line), 4);
    k.ep = fixedtext(line.ep, 2);
    if (secondbuild && allnumeric && !blankmark(line.mark)) {
      const std::string number = core::numtext(core::val(trimmedupper(line.mark)));
      // Mark "12" becomes "00000012" and "9" becomes "00000009", so comparing texts gives number
      // order. Of more than 8 digits only the last 8 count.
      const std::string padded = "00000000" + number;
      k.mark = padded.substr(padded.size() - 8);
    } else {
      k.mark = fixedtext(line.mark, 8);
    }
  }
  return keys;
}

void sortkeysorder1(std::vector<sortkey>& keys) { gapinsertionsort(keys, order1follows); }

void sortkeysorder2(std::vector<sortkey>& keys, const std::vector<store::barline>& lines) {
  gapinsertionsort(keys, [&](const sortkey& j, const sortkey& k) { return order2follows(j, k, lines); });
}

// --- sort and accumulate ---

void sortaccumulatelines(std::vector<store::barline>& lines, std::int16_t mode) {
  const bool dialog = mode < 89 || mode > 99;
  if (dialog) sorthooks.showsortoptions();
  if (mode == 89) settings::refreshparmsettings();
  // Only the call that showed the dialog obeys its answer: later preset calls (the printouts,
  // the callout file, the corner bars) always sort.
  if (dialog && (on(sortnotchosen) || on(sortcancelled))) return;
  auto& s = gs();
  // Runs after the dialog and the settings refresh, so it overrides whatever they chose for these
  // switches.
  if (on(s.isdotsort)) {
    s.issortbymark = -1;
    s.isvarygroupmessages = s.issortmarkedfirst = s.issortbycutlength = 0;
  }
  // Gives the array its unused element 0. A call without lines thus ends with one blank line.
  if (lines.empty()) lines.resize(1);
  hourglassguard busy;
  // Each pass starts from the order and the merged lines the one before left, so later passes can
  // merge lines that were not neighbours earlier.
  const int passes = on(s.isvariant101) ? 5 : 1;
  // The multipliers are folded once: a later pass would count a deduct line's sign and the
  // estimating factor again.
  for (int pass = 0; pass < passes; ++pass)
    if (!sortpass(lines, mode, mode != 97 && pass == 0)) return;
}

}  // namespace functions

/*
 * Trims, compares, replaces, splits and filters texts byte by byte, and packs short texts into
 * whole numbers. Trimming removes NULs at an end and then blanks, in that order, and the blank
 * test and the comparisons that ignore case follow the same rule, some of them in place to avoid
 * copies. The two list routines share one splitter, which hands pieces to a store function and
 * counts those it accepts; the arrays they fill start at element 1. Most functions return a new
 * text and leave their input alone, apart from the in-place trims and the exchange helpers.
 */
#include "core/text.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace core {

namespace {
// Upper limit for the pieces counted in one split; text after the twentieth is dropped.
constexpr std::size_t maxpieces = 20;

bool isdigitbyte(char c) { return c >= '0' && c <= '9'; }

// Division that rounds down, where the language rounds toward zero: -1 gives -1, not 0. With it
// the remainder in decodecharcodes stays from 0 to 99 for negative values too.
std::int64_t floordiv100(std::int64_t v) {
  std::int64_t q = v / 100;
  if (v % 100 != 0 && v < 0) --q;
  return q;
}
}  // namespace

// --- trimming, blank test and comparison ---

namespace {
// Where the text begins past its leading NULs and then blanks.
std::size_t leftnulsandblanks(const std::string& text) {
  // NULs are passed first and blanks second, once each, so a NUL that follows a blank stays. The
  // result is at most the size of the text, which keeps the substr and erase calls of the callers
  // in range.
  std::size_t i = 0;
  while (i < text.size() && text[i] == '\0') ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}
// How much of the text is left before its trailing NULs and then blanks.
std::size_t beforerightnulsandblanks(const std::string& text) {
  // Mirrors the left side: NULs at the very end go first, then the blanks before them, and a NUL
  // in front of those blanks stays.
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == '\0') --n;
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}
}  // namespace

std::string trimleftnulsandblanks(const std::string& text) { return text.substr(leftnulsandblanks(text)); }

std::string trimrightnulsandblanks(const std::string& text) {
  return text.substr(0, beforerightnulsandblanks(text));
}

void trimleftnulsandblanksinplace(std::string& text) { text.erase(0, leftnulsandblanks(text)); }

void trimrightnulsandblanksinplace(std::string& text) { text.resize(beforerightnulsandblanks(text)); }

std::string trimvariant(const std::string& text) {
  // The right trim works on what the left trim leaves; one copy of the bounds between.
  return std::string(textdetail::trimmedview(text));
}

std::string trimvariant(const std::optional<std::string>& value) {
  // A missing value counts as an empty text.
  return value ? trimvariant(*value) : std::string();
}

std::string trimvariant(const char* text) {
  // A null pointer gives "" and is tested before the std::string is built, which must not be done
  // from null.
  return text ? trimvariant(std::string(text)) : std::string();
}

// Compares the trimmed text with word without making a copy. The word must be given in upper case,
// since only the text is folded, and only for the letters a to z.
bool isupperword(const std::string& text, std::string_view word) {
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == '\0') ++first;
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == '\0') --last;
  while (last > first && text[last - 1] == ' ') --last;
  // Equal lengths are required first, so the loop below cannot read past the trimmed part of the
  // text.
  if (last - first != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = text[first + i];
    if (c != word[i] && !(c >= 'a' && c <= 'z' && c - 32 == word[i])) return false;
  }
  return true;
}

flag isblanktext(const std::string& text) {
  // What trimvariant leaves holds nothing but NULs; read in place (asked for every line).
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == '\0') ++first;
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == '\0') --last;
  while (last > first && text[last - 1] == ' ') --last;
  for (std::size_t i = first; i < last; ++i)
    if (text[i] != '\0') return toflag(false);
  return toflag(true);
}

// Built on the first call from ucase itself, one byte at a time, and kept for the rest of the run.
// Comparisons made through the table therefore fold a byte just as ucase does when given that byte
// alone.
const std::array<unsigned char, 256>& upperbytes() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
      t[c] = static_cast<unsigned char>(ucase(std::string(1, static_cast<char>(c)))[0]);
    return t;
  }();
  return table;
}

// The part of the text that trimvariant keeps, as [first, last).
void trimmedbounds(const std::string& text, std::size_t& first, std::size_t& last) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == '\0') ++i;
  while (i < n && text[i] == ' ') ++i;
  // The right end stops at i, so a text of NULs and blanks alone gives an empty range and last
  // does not fall below first.
  std::size_t e = n;
  while (e > i && text[e - 1] == '\0') --e;
  while (e > i && text[e - 1] == ' ') --e;
  first = i;
  last = e;
}

// Called for every bend-type and size test, so both sides are trimmed and folded in place
// instead of through copies; the answer is that of comparing the trimmed upper-cased copies.
flag sametextignorecase(const std::string& a, const std::string& b) {
  std::size_t a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  trimmedbounds(a, a0, a1);
  trimmedbounds(b, b0, b1);
  // Unequal lengths settle the answer early, and equal ones make the index into b valid in the
  // loop. Two blank texts have length 0 and count as the same.
  if (a1 - a0 != b1 - b0) return flagfalse;
  const auto& up = upperbytes();
  for (std::size_t i = 0; i < a1 - a0; ++i)
    if (up[static_cast<unsigned char>(a[a0 + i])] != up[static_cast<unsigned char>(b[b0 + i])])
      return flagfalse;
  return flagtrue;
}

flag isnoneorblank(const std::string& text) {
  return toflag(isblanktext(text) || sametextignorecase(text, "NONE"));
}

std::string normalizeyesno(const std::string& value) {
  std::string t = ucase(trimvariant(value));
  if (t == "Y" || t == "YES") return "Y";
  if (t == "N" || t == "NO") return "N";
  // Other answers come back as they were given, neither trimmed nor upper-cased.
  return value;
}

// --- replacing, counting, quotes ---

std::string replaceall(const std::string& text, const std::string& search,
                       const std::string& replacement) {
  // An empty search text would match at every position, and replacing a text by itself changes
  // nothing, so both return at once.
  if (search.empty() || search == replacement) return text;
  std::string t = text;
  // When the replacement contains the search text, as in "a" to "aa", the search must go on behind
  // the inserted text or it would find its own work again. Otherwise new matches are replaced too:
  // "aa" to "a" takes "aaaa" through "aaa" and "aa" down to "a".
  const bool selfcontaining = replacement.find(search) != std::string::npos;
  std::size_t start = 0;  // 0-based here
  // A replacement that keeps forming new occurrences with its neighbours could otherwise grow
  // the text without end; no real text needs anywhere near this many rounds.
  std::size_t rounds = 0;
  const std::size_t maxrounds = 4 * (text.size() + 1) * (replacement.size() + 1) + 1000;
  while (rounds++ < maxrounds) {
    std::size_t pos = t.find(search, start);
    if (pos == std::string::npos) break;
    t.replace(pos, search.size(), replacement);
    if (selfcontaining) {
      start = pos + replacement.size();
    } else {
      // Searching again from the old start finds nothing before the last hit that does not
      // overlap the inserted text, so resume where an overlapping occurrence could begin.
      std::size_t back = search.size() - 1;
      // An unsigned difference would wrap round for a hit near the beginning, so the position is
      // held at 0.
      std::size_t resume = pos > back ? pos - back : 0;
      if (resume > start) start = resume;
    }
  }
  return t;
}

std::string replaceallbyref(const std::string& text, const std::string& search,
                            const std::string& replacement) {
  return replaceall(text, search, replacement);
}

// Overlapping hits count, because the search moves on by one character: "aa" occurs twice in
// "aaa".
std::int16_t countoccurrences(const std::string& text, const std::string& search) {
  if (search.empty() || text.empty()) return 0;
  std::int32_t count = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t hit = text.find(search, from);
    if (hit == std::string::npos) break;
    // Stops counting at the largest 16-bit value, so the cast at the end keeps the number intact.
    if (count < 32767) ++count;
    if (hit + 1 >= text.size()) break;
    from = hit + 1;
  }
  return static_cast<std::int16_t>(count);
}

// Drops the double quotes everywhere in the text, whereas stripquotes takes off one enclosing
// pair.
std::string fieldtextnoquotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"') out += c;
  return out;
}

std::string stripquotes(const std::string& text) {
  // There must be something between the quotes: "" written as two quote characters comes back
  // unchanged.
  if (text.size() > 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// --- splitting and comma fields ---

namespace {
// The split both list routines share; store is called with each piece in turn and returns
// whether the piece counts.
template <typename Store>
void splitpieces(char sep, const std::string& text, std::int16_t& count, Store store) {
  // The callers pass their own n as count, and their store functions read that same n to find the
  // next free element. So count must start at 0 here and go up after store returns, not before.
  count = 0;
  if (isblanktext(text)) return;
  std::string rest = text;
  while (true) {
    std::size_t p = rest.find(sep);
    if (p == std::string::npos) {
      std::string piece = rest;
      rest.clear();
      if (store(piece)) ++count;
    } else if (p == 0) {
      // A separator at the very start of the rest ends the split: "A,,B" gives the single piece
      // "A", and a text that begins with the separator gives none.
      rest.clear();
    } else {
      std::string piece = rest.substr(0, p);
      rest = rest.substr(p + 1);
      if (store(piece)) ++count;
    }
    // A rest of blanks is not a piece, so "A, " counts one.
    if (static_cast<std::size_t>(count) >= maxpieces || isblanktext(rest)) break;
  }
}
}  // namespace

void splittextintoarray(const std::string& separator, const std::string& text,
                        std::vector<std::string>& pieces, std::int16_t& count) {
  // Only the first character of the separator is used, and an empty separator means a comma.
  char sep = separator.empty() ? ',' : separator[0];
  std::int16_t n = 0;
  splitpieces(sep, text, n, [&](const std::string& piece) {
    std::size_t at = static_cast<std::size_t>(n) + 1;
    // Pieces beyond the end of the array are counted but not stored, so count can exceed what
    // pieces holds. Elements after the last piece keep their old contents.
    if (at < pieces.size()) pieces[at] = piece;
    return true;
  });
  count = n;
}

void splitcommalist(const std::string& text, std::vector<std::string>& pieces,
                    std::int16_t& count) {
  std::int16_t n = 0;
  splitpieces(',', text, n, [&](const std::string& piece) {
    // A piece of blanks is passed over without ending the split: "A, ,B" stores "A" and "B" and
    // counts 2.
    if (isblanktext(piece)) return false;
    std::size_t at = static_cast<std::size_t>(n) + 1;
    if (at >= pieces.size()) {
      // The count is handed over before the exception leaves, so the caller can still tell how
      // many elements were filled.
      count = n;
      throw std::out_of_range("splitcommalist: more pieces than the array holds");
    }
    pieces[at] = piece;
    return true;
  });
  count = n;
}

std::string commafield(const std::string& text, std::int16_t n) {
  // The blank test also ensures that t.back() below is not called on an empty text.
  if (isblanktext(text) || n < 1) return "";
  std::string t = text;
  // A closing comma lets the loop end the last field like the others: "A,B" becomes "A,B,", and
  // field 2 is found at the second comma.
  if (t.back() != ',') t += ',';
  std::int32_t commas = 0;
  std::size_t fieldstart = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != ',') continue;
    ++commas;
    // Empty fields keep their place, unlike in the split routines, so field 3 of "A,,C" is "C". A
    // number past the last field gives "".
    if (commas == n) {
      std::string out;
      // Copies the field without its apostrophes; blanks around it stay.
      for (std::size_t j = fieldstart; j < i; ++j)
        if (t[j] != '\'') out += t[j];
      return out;
    }
    fieldstart = i + 1;
  }
  return "";
}

// --- digits and keys ---

flag isdigitchar(const std::string& text) {
  // std::string compares bytes as unsigned values, as the character codes compare.
  return toflag(text >= "0" && text <= "9");
}

flag startswithnondigit(const std::string& text) {
  // Blank text answers false, which sends it through datetextmmddyy in normalizedatetext, where it
  // becomes "".
  if (isblanktext(text)) return flagfalse;
  std::string t = trimvariant(text);
  return toflag(t.empty() || !isdigitbyte(t[0]));
}

std::string fromfirstdigit(const std::string& text) {
  std::string t = trimvariant(text);
  for (std::size_t i = 0; i < t.size(); ++i)
    if (isdigitbyte(t[i])) return t.substr(i);
  // Without a digit the whole trimmed text comes back, not an empty one; "AB12C" gives "12C".
  return t;
}

std::string uptolastdigit(const std::string& text) {
  // Only the right end is trimmed, so leading blanks stay in the result: "AB12C" gives "AB12".
  std::string t = trimrightnulsandblanks(text);
  for (std::size_t i = t.size(); i >= 2; --i)
    if (isdigitbyte(t[i - 1])) return t.substr(0, i);
  return t;
}

std::string digitsonly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (isdigitbyte(c)) out += c;
  return out;
}

std::string numericcharsonly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (isdigitchar(std::string(1, c))) out += c;
  // isdigitchar compares whole texts, so it is given one character at a time here; a longer text
  // such as "5x" would also lie between "0" and "9".
  return out;
}

flag isalldigits(const std::string& text) {
  // Empty text would pass the loop untested, so it is refused here. The text is not trimmed, so a
  // blank beside the digits makes the answer false.
  if (isblanktext(text)) return flagfalse;
  for (char c : text)
    if (!isdigitchar(std::string(1, c))) return flagfalse;
  return flagtrue;
}

flag isnavigationkey(std::int16_t keycode) {
  switch (keycode) {
    case 13: case 33: case 34: case 35: case 36: case 38: case 40: case 45: case 46:
      return flagtrue;
    default:
      return flagfalse;
  }
}

// --- small formatting helpers ---

std::string rightalign7chars(const std::string& text) {
  if (text.size() <= 7) return text;
  std::string t = trimvariant(text);
  if (t.size() > 7) return text;
  return padleft(t, 7);
}

std::string pluralsuffix(std::int16_t count) { return count == 1 ? "" : "s"; }

std::string leftbounded(const std::string& text, std::int32_t n) {
  // Handles negative lengths before the cast to an unsigned size, where they would turn into huge
  // ones.
  if (n <= 0) return "";
  if (static_cast<std::size_t>(n) >= text.size()) return text;
  return text.substr(0, static_cast<std::size_t>(n));
}

// --- exchanging two values ---

void swapdoubles(double& a, double& b) { std::swap(a, b); }
void swapstrings(std::string& a, std::string& b) { a.swap(b); }
void swapintegers(std::int16_t& a, std::int16_t& b) { std::swap(a, b); }
void swaplongs(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

// --- packed short texts ---

std::int32_t encodecharcodes(const std::string& text) {
  // Each character becomes a two-digit group in base 100, the last one lowest: "AB" gives 65 * 100
  // + 66 = 6566. Upper case matters, because capitals have codes up to 90 while small letters from
  // "d" on reach 100 and would spill into the next group.
  std::string t = ucase(trimvariant(text));
  std::int64_t total = 0;
  std::int64_t weight = 1;  // 100 to the power of the characters after this one
  bool weightfits = true;
  for (std::size_t i = t.size(); i-- > 0;) {
    if (weightfits) {
      std::int64_t next = total + static_cast<unsigned char>(t[i]) * weight;
      // A character that would push the total past 32 bits is left out. Four letters fit; a fifth
      // would already add at least 65 * 100000000.
      if (next <= INT32_MAX) total = next;
    }
    // Stops the weight from growing once it is past 32 bits, so the 64-bit product above cannot
    // overflow on a long text.
    if (weight > INT32_MAX) weightfits = false;
    else weight *= 100;
  }
  return static_cast<std::int32_t>(total);
}

std::string decodecharcodes(std::int32_t value) {
  std::string out;
  std::int64_t v = value;
  // Takes groups from the low end and puts each in front, so 6566 gives "B" and then "AB". A group
  // of 0 ends the text, and at most four characters are read.
  for (int round = 0; round < 4; ++round) {
    std::int64_t code = v - 100 * floordiv100(v);
    if (code <= 0) break;
    out.insert(out.begin(), static_cast<char>(code));
    v = floordiv100(v);
  }
  return out;
}

std::int32_t standardcolorrgb(const std::string& name) {
  // Red is in the lowest byte, then green, then blue: GREEN is 50 + 256 * 155 + 65536 * 100 =
  // 6593330.
  auto rgb = [](std::int32_t r, std::int32_t g, std::int32_t b) { return r + 256 * g + 65536 * b; };
  const std::string n = ucase(trimvariant(name));
  if (n == "GREEN") return rgb(50, 155, 100);
  if (n == "PURPLE") return rgb(80, 0, 255);
  if (n == "BLUE") return rgb(50, 100, 225);
  if (n == "ORANGE") return rgb(155, 50, 0);
  if (n == "YELLOW") return rgb(255, 255, 80);
  if (n == "BROWN") return rgb(138, 0, 0);
  if (n == "RED") return rgb(255, 0, 35);
  if (n == "BLACK") return rgb(0, 0, 0);
  if (n == "WHITE") return rgb(255, 255, 255);
  // An unknown name gives the same 0 as BLACK, so the caller cannot tell the two apart from the
  // result.
  return 0;
}

}  // namespace core

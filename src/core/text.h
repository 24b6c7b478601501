#pragma once
// Small text helpers used everywhere. Their one peculiarity: the NUL character counts as padding
// like the blank, because fixed-width fields come back from the record files blank-padded when
// they were assigned and NUL-filled when they never were, and both must read as empty.
//
// Texts are Windows-1252 bytes; comparisons are by byte value (case-sensitive) unless a routine
// says it ignores case, which always means: both sides through trimvariant, upper-cased, then
// compared exactly. Arrays filled here are 1-based: element 0 is never used.
#include <cstdint>
#include <optional>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/basic.h"
#include "data/fixedtext.h"

namespace core {

// The colour (red + 256 x green + 65536 x blue) of a standard colour name: GREEN, PURPLE, BLUE,
// ORANGE, YELLOW, BROWN, RED, BLACK, WHITE (trimmed, any case); 0 for any other name.
std::int32_t standardcolorrgb(const std::string& name);

// --- trimming, blank test and comparison ---

// Each byte as ucase gives it, so comparisons can fold text in place without copies.
const std::array<unsigned char, 256>& upperbytes();
// The part of the text that trimvariant keeps, as [first, last), found without copying it.
void trimmedbounds(const std::string& text, std::size_t& first, std::size_t& last);

// Leading NULs are removed first, then leading blanks; a NUL behind a blank survives.
std::string trimleftnulsandblanks(const std::string& text);
// Trailing NULs first, then trailing blanks.
std::string trimrightnulsandblanks(const std::string& text);
// The same two on the text itself, which keeps its storage (for texts trimmed by the thousand).
void trimleftnulsandblanksinplace(std::string& text);
void trimrightnulsandblanksinplace(std::string& text);
// Both ends; a null value (a database field with no value) gives the empty text.
std::string trimvariant(const std::string& text);
std::string trimvariant(const std::optional<std::string>& value);
std::string trimvariant(const char* text);
// Blank when, trimmed, nothing or only NULs remain.
flag isblanktext(const std::string& text);
flag sametextignorecase(const std::string& a, const std::string& b);
// ucase(trimvariant(text)) == word, for a word of capitals and digits, without making copies
// (the weights and totals ask it for every line).
bool isupperword(const std::string& text, std::string_view word);

// The same for a record's own texts (data/fixedtext.h), read in place: the jobs screen asks
// them of every job in its list.
namespace textdetail {
inline std::string_view trimmedview(std::string_view t) {
  std::size_t first = 0, last = t.size();
  while (first < last && t[first] == '\0') ++first;
  while (first < last && t[first] == ' ') ++first;
  while (last > first && t[last - 1] == '\0') --last;
  while (last > first && t[last - 1] == ' ') --last;
  return t.substr(first, last - first);
}
inline flag sametext(std::string_view a, std::string_view b) {
  a = trimmedview(a);
  b = trimmedview(b);
  if (a.size() != b.size()) return flagfalse;
  const auto& up = upperbytes();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up[static_cast<unsigned char>(a[i])] != up[static_cast<unsigned char>(b[i])]) return flagfalse;
  return flagtrue;
}
}  // namespace textdetail
template <std::size_t N>
std::string trimvariant(const store::fixedtext<N>& text) {
  return std::string(textdetail::trimmedview(text.view()));
}
template <std::size_t N>
flag isblanktext(const store::fixedtext<N>& text) {
  for (const char c : textdetail::trimmedview(text.view()))
    if (c != '\0') return flagfalse;
  return flagtrue;
}
template <std::size_t N, std::size_t M>
flag sametextignorecase(const store::fixedtext<N>& a, const store::fixedtext<M>& b) {
  return textdetail::sametext(a.view(), b.view());
}
template <std::size_t N>
flag sametextignorecase(const store::fixedtext<N>& a, const std::string& b) {
  return textdetail::sametext(a.view(), b);
}
template <std::size_t N>
flag sametextignorecase(const std::string& a, const store::fixedtext<N>& b) {
  return textdetail::sametext(a, b.view());
}
// Blank, or "NONE" ignoring case.
flag isnoneorblank(const std::string& text);
// "Y" for Y/YES, "N" for N/NO (trimmed, any case); any other text unchanged.
std::string normalizeyesno(const std::string& value);

// --- replacing, counting, quotes ---

// Every occurrence replaced. When the replacement holds the search text the scan goes on behind
// the inserted text; otherwise it restarts at the same place, so an occurrence that the
// replacement forms with its neighbours is replaced too ("aabb", "ab" -> "a" gives "aa").
std::string replaceall(const std::string& text, const std::string& search,
                       const std::string& replacement);
std::string replaceallbyref(const std::string& text, const std::string& search,
                            const std::string& replacement);
// Overlapping occurrences count ("aa" is twice in "aaa").
std::int16_t countoccurrences(const std::string& text, const std::string& search);
// Every double quote removed.
std::string fieldtextnoquotes(const std::string& text);
// The text between a leading and a trailing double quote, when longer than 2 characters.
std::string stripquotes(const std::string& text);

// --- splitting and comma fields ---

// Pieces into elements 1..count, at most 20, blank pieces kept and untrimmed. An empty field
// ends the split ("A,,B" gives "A"). Pieces beyond the array's end are counted, not stored.
// The array must already be sized by the caller (element 0 unused).
void splittextintoarray(const std::string& separator, const std::string& text,
                        std::vector<std::string>& pieces, std::int16_t& count);
// As above with ",", but blank pieces are skipped and not counted, and a piece beyond the end
// of the array throws std::out_of_range.
void splitcommalist(const std::string& text, std::vector<std::string>& pieces,
                    std::int16_t& count);
// The n-th comma-separated field (from 1), untrimmed, apostrophes removed; empty when none.
std::string commafield(const std::string& text, std::int16_t n);

// --- digits and keys ---

// True when the text compares, by character codes, within "0" to "9" (one character: a digit).
flag isdigitchar(const std::string& text);
// False for a blank text; else true when the trimmed text does not start with a digit.
flag startswithnondigit(const std::string& text);
// The trimmed text from its first digit on; the whole trimmed text when it holds no digit.
std::string fromfirstdigit(const std::string& text);
// Trailing NULs and blanks removed, then cut after the last digit at position 2 or later.
std::string uptolastdigit(const std::string& text);
std::string digitsonly(const std::string& text);
std::string numericcharsonly(const std::string& text);
// Not blank and every character a digit.
flag isalldigits(const std::string& text);
// Enter, Page Up/Down, End, Home, Up, Down, Insert, Delete (not Left or Right).
flag isnavigationkey(std::int16_t keycode);

// --- small formatting helpers ---

// A cell text longer than 7 whose trimmed form fits 7: right-aligned in 7; otherwise unchanged.
std::string rightalign7chars(const std::string& text);
// "" for 1, "s" otherwise.
std::string pluralsuffix(std::int16_t count);

// --- the first n characters ---

// Nothing for n <= 0, the first n characters, or the whole text when n is not less than its length.
std::string leftbounded(const std::string& text, std::int32_t n);

// --- exchanging two values ---

void swapdoubles(double& a, double& b);
void swapstrings(std::string& a, std::string& b);
void swapintegers(std::int16_t& a, std::int16_t& b);
void swaplongs(std::int32_t& a, std::int32_t& b);

// --- packed short texts: up to 4 characters as two decimal digits each ("AB" -> 6566) ---

// Trimmed and upper-cased; a step that would overflow 32 bits is skipped, so a text of 5 or
// more characters keeps only its last 4.
std::int32_t encodecharcodes(const std::string& text);
std::string decodecharcodes(std::int32_t value);

}  // namespace core

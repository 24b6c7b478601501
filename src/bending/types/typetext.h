#pragma once
// Comparing a line's bend type text with the type names the rules list. The rules ask many of
// these per line, so the length is compared first and the texts only when it agrees; the
// answer is the same as comparing the texts.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text.h"

namespace bending {

// What core::isblanktext answers, without its copies: NULs then blanks trimmed from each end
// leave nothing but NULs. Asked of every line's type.
inline bool isblanktype(const std::string& t) {
  return core::textdetail::trimmedview(t).find_first_not_of('\0') == std::string_view::npos;
}

// What core::trimvariant answers (NULs then blanks trimmed from the left, then from the
// right), made as one string instead of two.
inline std::string trimmedtypetext(const std::string& t) { return std::string(core::textdetail::trimmedview(t)); }

template <std::size_t N>
inline bool istype(const std::string& t, const char (&code)[N]) {
  return t.size() == N - 1 && std::memcmp(t.data(), code, N - 1) == 0;
}

// A listed type name packed into one number when the program is compiled: its characters in
// the low bytes and its length in the top byte, so two names are equal exactly when their
// numbers are. Names are at most seven characters (a longer one does not compile).
struct typecode {
  std::uint64_t key = 0;
  consteval typecode(const char* code) {
    std::size_t n = 0;
    while (code[n] != '\0') ++n;
    if (n > 7) throw "a listed type name has at most seven characters";
    key = std::uint64_t{n} << 56;
    for (std::size_t i = 0; i < n; ++i)
      key |= std::uint64_t{static_cast<unsigned char>(code[i])} << (8 * i);
  }
};

// The line's type text packed as typecode packs a name; a text longer than seven characters
// gets a number no name has.
inline std::uint64_t typekeyof(const std::string& t) {
  const std::size_t n = t.size();
  if (n > 7) return ~std::uint64_t{0};
  std::uint64_t key = std::uint64_t{n} << 56;
  if (t.capacity() >= 7) {
    // The string's buffer holds at least eight bytes: one little-endian load, the bytes past
    // the text masked away.
    std::uint64_t word = 0;
    std::memcpy(&word, t.data(), 8);
    if constexpr (std::endian::native == std::endian::little)
      return key | (word & ((std::uint64_t{1} << (8 * n)) - 1));
  }
  for (std::size_t i = 0; i < n; ++i)
    key |= std::uint64_t{static_cast<unsigned char>(t[i])} << (8 * i);
  return key;
}

// One of the listed names (the rules ask many of these per line: one comparison of numbers a
// name).
inline bool istypeof(const std::string& t, std::initializer_list<typecode> codes) {
  const std::uint64_t key = typekeyof(t);
  for (const typecode& c : codes)
    if (c.key == key) return true;
  return false;
}

}  // namespace bending

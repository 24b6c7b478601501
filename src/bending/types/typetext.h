#pragma once
// Comparing a line's bend type text with the type names the rules list. The rules ask many of
// these per line, so the length is compared first and the texts only when it agrees; the
// answer is the same as comparing the texts.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace bending {

// What core::isblanktext answers, without its copies: NULs then blanks trimmed from each end
// leave nothing but NULs. Asked of every line's type.
inline bool isblanktype(const std::string& t) {
  std::size_t first = 0, last = t.size();
  while (first < last && t[first] == '\0') ++first;
  while (first < last && t[first] == ' ') ++first;
  while (last > first && t[last - 1] == '\0') --last;
  while (last > first && t[last - 1] == ' ') --last;
  for (std::size_t i = first; i < last; ++i)
    if (t[i] != '\0') return false;
  return true;
}

// What core::trimvariant answers (NULs then blanks trimmed from the left, then from the
// right), made as one string instead of two.
inline std::string trimmedtypetext(const std::string& t) {
  std::size_t first = 0, last = t.size();
  while (first < last && t[first] == '\0') ++first;
  while (first < last && t[first] == ' ') ++first;
  while (last > first && t[last - 1] == '\0') --last;
  while (last > first && t[last - 1] == ' ') --last;
  return t.substr(first, last - first);
}

template <std::size_t N>
inline bool istype(const std::string& t, const char (&code)[N]) {
  return t.size() == N - 1 && std::memcmp(t.data(), code, N - 1) == 0;
}

// One of the listed names.
inline bool istypeof(const std::string& t, std::initializer_list<const char*> codes) {
  const std::size_t n = t.size();
  const char* d = t.data();
  for (const char* c : codes) {
    std::size_t i = 0;
    while (i < n && c[i] != '\0' && c[i] == d[i]) ++i;
    if (i == n && c[n] == '\0') return true;
  }
  return false;
}

}  // namespace bending

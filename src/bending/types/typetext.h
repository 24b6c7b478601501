#pragma once
// Comparing a line's bend type text with the type names the rules list. The rules ask many of
// these per line, so the length is compared first and the texts only when it agrees; the
// answer is the same as comparing the texts.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

namespace bending {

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

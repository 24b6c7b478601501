#pragma once
// A text field of a record kept inside the record: up to N characters in place, with the string
// operations the record's users need. A list of thousands of records read from a file then costs
// one block of memory instead of a heap text for every field longer than std::string keeps in
// place (and the frees of all of them when the list goes).
//
// It behaves as a std::string: a fresh one holds N NULs, as a cleared record's texts do, and a
// value longer than N assigned in code is kept whole (on the heap, the rare case) until packing
// cuts it to the field. It converts to std::string where one is wanted, and compares and
// concatenates with std::string, string views and literals.
#include <algorithm>
#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace store {

// How many record texts hold a value on the heap, in every thread: a text's own increment
// comes before anything that can see the text, so a thread that holds a text on the heap
// never reads 0 here.
inline std::atomic<std::size_t> fixedtextheaps{0};

// GCC (12) takes the heap text of a std::string assigned here for its in-place buffer and warns
// of a copy past that buffer's end; the copy is bounded by the string's own size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"

template <std::size_t N>
class fixedtext {
  static_assert(N > 0 && N < 255, "a record text is between 1 and 254 characters wide");

 public:
  using value_type = char;
  using size_type = std::size_t;
  using iterator = char*;
  using const_iterator = const char*;
  static constexpr std::size_t npos = std::string::npos;

  // N NULs: the field of a cleared record.
  fixedtext() noexcept : len_(static_cast<std::uint8_t>(N)) { std::memset(buf_, 0, sizeof buf_); }
  explicit fixedtext(std::string_view s) { set(s.data(), s.size()); }
  explicit fixedtext(const char* s) : fixedtext(std::string_view(s)) {}
  fixedtext(std::size_t n, char c) { assign(n, c); }
  fixedtext(const fixedtext& o) {
    if (const std::string* h = o.heap()) {
      setheap(newheap(*h));
    } else {
      std::memcpy(buf_, o.buf_, sizeof buf_);
      len_ = o.len_;
    }
  }
  fixedtext(fixedtext&& o) noexcept : len_(o.len_) {
    std::memcpy(buf_, o.buf_, sizeof buf_);
    o.setlength(0);
  }
  // While no text anywhere lives on the heap, a list of records goes without reading any of
  // them: thousands of records, each with dozens of texts, would otherwise be read through
  // once more only to find nothing to free.
  ~fixedtext() {
    if (fixedtextheaps.load(std::memory_order_relaxed) != 0) freeheap(heap());
  }
  fixedtext& operator=(const fixedtext& o) {
    if (this != &o) {
      if (o.heap()) return assign(o.view());
      dropheap();
      std::memcpy(buf_, o.buf_, sizeof buf_);
      len_ = o.len_;
    }
    return *this;
  }
  fixedtext& operator=(fixedtext&& o) noexcept {
    if (this != &o) {
      dropheap();
      std::memcpy(buf_, o.buf_, sizeof buf_);
      len_ = o.len_;
      o.setlength(0);
    }
    return *this;
  }
  // The whole width from a record's bytes: the read of a file, one copy of a known size.
  void fill(const char* at) noexcept {
    dropheap();
    std::memcpy(buf_, at, N);
    setlength(N);
  }

  fixedtext& operator=(std::string_view s) { return assign(s); }
  fixedtext& operator=(const std::string& s) { return assign(std::string_view(s)); }
  fixedtext& operator=(const char* s) { return assign(std::string_view(s)); }
  fixedtext& operator=(char c) { return assign(1, c); }
  template <std::size_t M>
  fixedtext& operator=(const fixedtext<M>& s) {
    return assign(s.view());
  }

  fixedtext& assign(std::string_view s) {
    set(s.data(), s.size());
    return *this;
  }
  fixedtext& assign(const char* s, std::size_t n) { return assign(std::string_view(s, n)); }
  fixedtext& assign(std::size_t n, char c) {
    if (n > N) return assign(std::string(n, c));
    dropheap();
    std::memset(buf_, c, n);
    setlength(n);
    return *this;
  }
  fixedtext& assign(const std::string& s, std::size_t pos, std::size_t n = npos) {
    return assign(std::string_view(s).substr(pos, n));
  }

  operator std::string() const { return std::string(view()); }
  explicit operator std::string_view() const noexcept { return view(); }
  std::string_view view() const noexcept {
    const std::string* h = heap();
    return h ? std::string_view(*h) : std::string_view(buf_, len_);
  }
  std::string str() const { return std::string(view()); }

  std::size_t size() const noexcept {
    const std::string* h = heap();
    return h ? h->size() : len_;
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept {
    const std::string* h = heap();
    return h ? h->data() : buf_;
  }
  char* data() noexcept {
    std::string* h = heap();
    return h ? h->data() : buf_;
  }
  const char* c_str() const noexcept { return data(); }
  char& operator[](std::size_t i) noexcept { return data()[i]; }
  const char& operator[](std::size_t i) const noexcept { return data()[i]; }
  char& front() noexcept { return data()[0]; }
  const char& front() const noexcept { return data()[0]; }
  char& back() noexcept { return data()[size() - 1]; }
  const char& back() const noexcept { return data()[size() - 1]; }
  char* begin() noexcept { return data(); }
  char* end() noexcept { return data() + size(); }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  const char* cbegin() const noexcept { return begin(); }
  const char* cend() const noexcept { return end(); }

  void clear() noexcept {
    dropheap();
    setlength(0);
  }
  void resize(std::size_t n, char c = '\0') {
    if (heap() || n > N) {
      std::string t = str();
      t.resize(n, c);
      assign(t);
      return;
    }
    if (n > len_) std::memset(buf_ + len_, c, n - len_);
    setlength(n);
  }
  fixedtext& append(std::string_view s) {
    if (heap() || len_ + s.size() > N) return assign(str().append(s));
    std::memmove(buf_ + len_, s.data(), s.size());
    setlength(len_ + s.size());
    return *this;
  }
  fixedtext& append(std::size_t n, char c) {
    resize(size() + n, c);
    return *this;
  }
  fixedtext& operator+=(std::string_view s) { return append(s); }
  fixedtext& operator+=(const std::string& s) { return append(std::string_view(s)); }
  fixedtext& operator+=(const char* s) { return append(std::string_view(s)); }
  fixedtext& operator+=(char c) { return append(1, c); }
  void push_back(char c) { append(1, c); }
  void pop_back() { resize(size() - 1); }

  std::string substr(std::size_t pos = 0, std::size_t n = npos) const { return std::string(view().substr(pos, n)); }
  std::size_t find(std::string_view s, std::size_t pos = 0) const noexcept { return view().find(s, pos); }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
  std::size_t rfind(std::string_view s, std::size_t pos = npos) const noexcept { return view().rfind(s, pos); }
  std::size_t rfind(char c, std::size_t pos = npos) const noexcept { return view().rfind(c, pos); }
  std::size_t find_first_of(std::string_view s, std::size_t pos = 0) const noexcept {
    return view().find_first_of(s, pos);
  }
  std::size_t find_first_not_of(std::string_view s, std::size_t pos = 0) const noexcept {
    return view().find_first_not_of(s, pos);
  }
  std::size_t find_first_not_of(char c, std::size_t pos = 0) const noexcept {
    return view().find_first_not_of(c, pos);
  }
  std::size_t find_last_not_of(std::string_view s, std::size_t pos = npos) const noexcept {
    return view().find_last_not_of(s, pos);
  }
  std::size_t find_last_not_of(char c, std::size_t pos = npos) const noexcept {
    return view().find_last_not_of(c, pos);
  }
  int compare(std::string_view s) const noexcept { return view().compare(s); }

  friend bool operator==(const fixedtext& a, const fixedtext& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const fixedtext& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const fixedtext& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const fixedtext& a, const char* b) noexcept { return a.view() == b; }
  template <std::size_t M>
  friend bool operator==(const fixedtext& a, const fixedtext<M>& b) noexcept {
    return a.view() == b.view();
  }
  friend auto operator<=>(const fixedtext& a, const fixedtext& b) noexcept { return a.view() <=> b.view(); }
  friend auto operator<=>(const fixedtext& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend auto operator<=>(const fixedtext& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend auto operator<=>(const fixedtext& a, const char* b) noexcept { return a.view() <=> std::string_view(b); }

  friend std::string operator+(const fixedtext& a, std::string_view b) { return join(a.view(), b); }
  friend std::string operator+(std::string_view a, const fixedtext& b) { return join(a, b.view()); }
  friend std::string operator+(const fixedtext& a, const std::string& b) { return join(a.view(), b); }
  friend std::string operator+(const std::string& a, const fixedtext& b) { return join(a, b.view()); }
  friend std::string operator+(const fixedtext& a, const char* b) { return join(a.view(), b); }
  friend std::string operator+(const char* a, const fixedtext& b) { return join(a, b.view()); }
  friend std::string operator+(const fixedtext& a, char b) { return join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const fixedtext& b) { return join(std::string_view(&a, 1), b.view()); }
  friend std::string operator+(std::string&& a, const fixedtext& b) { return std::move(a.append(b.view())); }
  template <std::size_t M>
  friend std::string operator+(const fixedtext& a, const fixedtext<M>& b) {
    return join(a.view(), b.view());
  }

  friend std::ostream& operator<<(std::ostream& os, const fixedtext& t) { return os << t.view(); }

 private:
  static std::string join(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
  }
  // The value of n characters at s, which may lie in this text's own storage.
  void set(const char* s, std::size_t n) {
    std::string* h = heap();
    if (n > N) {
      if (h)
        h->assign(s, n);
      else
        setheap(newheap(std::string_view(s, n)));  // made before its pointer overwrites the characters
      return;
    }
    std::memmove(buf_, s, n);
    setlength(n);
    freeheap(h);
  }
  static std::string* newheap(std::string_view s) {
    auto* h = new std::string(s);
    fixedtextheaps.fetch_add(1, std::memory_order_relaxed);
    return h;
  }
  static void freeheap(std::string* h) noexcept {
    if (h == nullptr) return;
    delete h;
    fixedtextheaps.fetch_sub(1, std::memory_order_relaxed);
  }
  // A value longer than N lives on the heap, its pointer kept in the characters' place.
  static constexpr std::uint8_t heapmark = 255;
  std::string* heap() const noexcept {
    if (len_ != heapmark) return nullptr;
    std::string* h;
    std::memcpy(&h, buf_, sizeof h);
    return h;
  }
  void setheap(std::string* h) noexcept {
    std::memcpy(buf_, &h, sizeof h);
    len_ = heapmark;
  }
  void dropheap() noexcept {
    if (std::string* h = heap()) {
      setlength(0);
      freeheap(h);
    }
  }
  void setlength(std::size_t n) noexcept {
    len_ = static_cast<std::uint8_t>(n);
    buf_[n] = '\0';
  }
  // The characters and their NUL, or the pointer to a longer value: with the length byte the
  // whole text takes N + 2 bytes (9 at least) and no alignment, so a record holds its texts
  // about as tightly as its file does.
  char buf_[N + 1 > sizeof(std::string*) ? N + 1 : sizeof(std::string*)];
  std::uint8_t len_ = 0;
};

#pragma GCC diagnostic pop

}  // namespace store

#pragma once
// Packed records: fields in declared order, text one byte a character and blank padded,
// numbers little-endian, no padding. Every record's pack/unpack is written with these two.
// The reader never fails: a short buffer reads as zeros and blank texts, so a damaged or short
// file unpacks to fields the program can show.
//
// A record is described once, by its field table: a function `fields(r, v)` (a generic lambda)
// that names every field in file order to a visitor, `v.text(r.name, 8)`, `v.i32(r.qty)`, ...
// packfields walks it with the writing visitor, unpackfields with the reading one, so a field's
// width and place are written in one line for both directions.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "data/fixedtext.h"

namespace core {

class packer {
 public:
  explicit packer(std::string& out) : out_(out) {}
  void text(const std::string& s, std::size_t width) {
    const std::size_t n = std::min(s.size(), width);
    out_.append(s, 0, n);
    out_.append(width - n, ' ');
  }
  template <std::size_t N>
  void text(const store::fixedtext<N>& s, std::size_t width) {
    const std::size_t n = std::min(s.size(), width);
    out_.append(s.data(), n);
    out_.append(width - n, ' ');
  }
  void i16(std::int16_t v) { raw(&v, 2); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void u8(std::uint8_t v) { raw(&v, 1); }
  std::size_t size() const { return out_.size(); }
  // Room for n more bytes at the end of the buffer, to be written through the pointer before
  // the next call: a whole record is sized once instead of field by field.
  char* extend(std::size_t n) {
    const std::size_t at = out_.size();
    out_.resize(at + n);
    return out_.data() + at;
  }

 private:
  void raw(const void* p, std::size_t n) {
    // little-endian hosts only (x86-64 and arm64 in their usual modes)
    out_.append(static_cast<const char*>(p), n);
  }
  std::string& out_;
};

class unpacker {
 public:
  unpacker(std::string_view in, std::size_t offset = 0) : in_(in), pos_(offset) {}
  std::string text(std::size_t width) {
    std::string t;
    text(t, width);
    return t;
  }
  // The same into a string that keeps its storage.
  void text(std::string& t, std::size_t width) {
    if (pos_ < in_.size())
      t.assign(in_, pos_, width);
    else
      t.clear();
    t.resize(width, ' ');
    pos_ += width;
  }
  template <std::size_t N>
  void text(store::fixedtext<N>& t, std::size_t width) {
    std::string s;
    text(s, width);
    t = s;
  }
  std::int16_t i16() { std::int16_t v = 0; raw(&v, 2); return v; }
  std::int32_t i32() { std::int32_t v = 0; raw(&v, 4); return v; }
  float f32() { float v = 0; raw(&v, 4); return sane(v); }
  double f64() { double v = 0; raw(&v, 8); return sane(v); }
  std::uint8_t u8() { std::uint8_t v = 0; raw(&v, 1); return v; }
  void skip(std::size_t n) { pos_ += n; }
  std::size_t position() const { return pos_; }
  // The next n bytes when the buffer holds them all, the position moved past them; otherwise
  // null and the position unchanged.
  const char* take(std::size_t n) {
    if (pos_ > in_.size() || n > in_.size() - pos_) return nullptr;
    const char* p = in_.data() + pos_;
    pos_ += n;
    return p;
  }

 private:
  void raw(void* p, std::size_t n) {
    if (pos_ <= in_.size() && n <= in_.size() - pos_) {
      std::memcpy(p, in_.data() + pos_, n);  // the usual whole field: a copy of known width
    } else {
      std::memset(p, 0, n);
      if (pos_ < in_.size()) std::memcpy(p, in_.data() + pos_, in_.size() - pos_);
    }
    pos_ += n;
  }
  // Junk bytes can form NaN or infinity; they read as 0 so sums and displays stay defined.
  template <class F>
  static F sane(F v) { return (v != v || v - v != 0) ? F(0) : v; }
  std::string_view in_;
  std::size_t pos_;
};

// The visitors of a field table. Every call names one field: text of a width (blank padded),
// numbers, raw bytes (reserved fields, NUL padded and read back as they are), and `clear` for
// an element the file does not hold (index 0 of a 1-based array), which reading resets.
class fieldwriter {
 public:
  explicit fieldwriter(packer& p) : p_(p) {}
  void text(const std::string& s, std::size_t width) { p_.text(s, width); }
  template <std::size_t N>
  void text(const store::fixedtext<N>& s, std::size_t width) { p_.text(s, width); }
  void i16(const std::int16_t& v) { p_.i16(v); }
  void i32(const std::int32_t& v) { p_.i32(v); }
  // As two 32-bit halves, the low one first.
  void i64(const std::int64_t& v) {
    const auto u = static_cast<std::uint64_t>(v);
    p_.i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u & 0xFFFFFFFFu)));
    p_.i32(static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)));
  }
  void f32(const float& v) { p_.f32(v); }
  void f64(const double& v) { p_.f64(v); }
  template <class S>
  void raw(const S& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      p_.u8(static_cast<std::uint8_t>(i < s.size() ? s[i] : '\0'));
  }
  template <class T>
  void clear(const T&, const T&) {}

 private:
  packer& p_;
};

class fieldreader {
 public:
  explicit fieldreader(unpacker& u) : u_(u) {}
  void text(std::string& s, std::size_t width) { u_.text(s, width); }
  template <std::size_t N>
  void text(store::fixedtext<N>& s, std::size_t width) { u_.text(s, width); }
  void i16(std::int16_t& v) { v = u_.i16(); }
  void i32(std::int32_t& v) { v = u_.i32(); }
  void i64(std::int64_t& v) {
    const auto lo = static_cast<std::uint32_t>(u_.i32());
    const auto hi = static_cast<std::uint32_t>(u_.i32());
    v = static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
  }
  void f32(float& v) { v = u_.f32(); }
  void f64(double& v) { v = u_.f64(); }
  // A short buffer gives NULs, as a cleared record holds.
  template <class S>
  void raw(S& s, std::size_t n) {
    s.assign(n, '\0');
    for (auto& c : s) c = static_cast<char>(u_.u8());
  }
  template <class T>
  void clear(T& field, const T& value) { field = value; }

 private:
  unpacker& u_;
};

// The width of a field table: the bytes its record takes in the file.
class fieldcounter {
 public:
  template <class S>
  void text(const S&, std::size_t width) { n_ += width; }
  void i16(const std::int16_t&) { n_ += 2; }
  void i32(const std::int32_t&) { n_ += 4; }
  void i64(const std::int64_t&) { n_ += 8; }
  void f32(const float&) { n_ += 4; }
  void f64(const double&) { n_ += 8; }
  template <class S>
  void raw(const S&, std::size_t n) { n_ += n; }
  template <class T>
  void clear(const T&, const T&) {}
  std::size_t size() const { return n_; }

 private:
  std::size_t n_ = 0;
};

// The same fields as fieldwriter and fieldreader, into and out of a span already known to
// hold the whole record, so no field checks room or grows a buffer of its own.
class spanwriter {
 public:
  explicit spanwriter(char* at) : p_(at) {}
  template <class S>
  void text(const S& s, std::size_t width) {
    // A text already of its width (as records mostly hold them) is one copy of a known size.
    if (s.size() == width) {
      std::memcpy(p_, s.data(), width);
      p_ += width;
      return;
    }
    const std::size_t n = std::min(s.size(), width);
    std::memcpy(p_, s.data(), n);
    std::memset(p_ + n, ' ', width - n);
    p_ += width;
  }
  void i16(const std::int16_t& v) { put(&v, 2); }
  void i32(const std::int32_t& v) { put(&v, 4); }
  void i64(const std::int64_t& v) {
    const auto u = static_cast<std::uint64_t>(v);
    const auto lo = static_cast<std::uint32_t>(u & 0xFFFFFFFFu);
    const auto hi = static_cast<std::uint32_t>(u >> 32);
    put(&lo, 4);
    put(&hi, 4);
  }
  void f32(const float& v) { put(&v, 4); }
  void f64(const double& v) { put(&v, 8); }
  template <class S>
  void raw(const S& s, std::size_t n) {
    const std::size_t k = std::min(s.size(), n);
    std::memcpy(p_, s.data(), k);
    std::memset(p_ + k, '\0', n - k);
    p_ += n;
  }
  template <class T>
  void clear(const T&, const T&) {}

 private:
  void put(const void* v, std::size_t n) {  // little-endian hosts, as packer
    std::memcpy(p_, v, n);
    p_ += n;
  }
  char* p_;
};

class spanreader {
 public:
  explicit spanreader(const char* at) : p_(at) {}
  // A text already of its width (every text a record was read into) takes the bytes in place.
  void text(std::string& s, std::size_t width) {
    if (s.size() == width)
      std::memcpy(s.data(), p_, width);
    else
      s.assign(p_, width);
    p_ += width;
  }
  // A record's own text of its width: one copy of a known size.
  template <std::size_t N>
  void text(store::fixedtext<N>& s, std::size_t width) {
    if (width == N)
      s.fill(p_);
    else
      s.assign(p_, width);
    p_ += width;
  }
  void i16(std::int16_t& v) { get(&v, 2); }
  void i32(std::int32_t& v) { get(&v, 4); }
  void i64(std::int64_t& v) {
    std::uint32_t lo = 0, hi = 0;
    get(&lo, 4);
    get(&hi, 4);
    v = static_cast<std::int64_t>((static_cast<std::uint64_t>(hi) << 32) | lo);
  }
  void f32(float& v) {
    get(&v, 4);
    v = sane(v);
  }
  void f64(double& v) {
    get(&v, 8);
    v = sane(v);
  }
  template <class S>
  void raw(S& s, std::size_t n) { text(s, n); }
  template <class T>
  void clear(T& field, const T& value) { field = value; }

 private:
  void get(void* v, std::size_t n) {
    std::memcpy(v, p_, n);
    p_ += n;
  }
  // As unpacker: junk bytes forming NaN or infinity read as 0.
  template <class F>
  static F sane(F v) { return (v != v || v - v != 0) ? F(0) : v; }
  const char* p_;
};

// The bytes of a record by its field table, counted once per table.
template <class R, class F>
std::size_t fieldswidth(F& fields) {
  static const std::size_t width = [&fields] {
    R r{};
    fieldcounter c;
    fields(r, c);
    return c.size();
  }();
  return width;
}

template <class R, class F>
void packfields(const R& r, packer& p, F&& fields) {
  spanwriter v(p.extend(fieldswidth<R>(fields)));
  fields(r, v);
}

// A record the buffer holds whole is read from its span; a short one field by field, the
// missing bytes as zeros and blanks.
template <class R, class F>
void unpackfields(unpacker& u, R& r, F&& fields) {
  const std::size_t width = fieldswidth<R>(fields);
  if (const char* at = u.take(width)) {
    spanreader v(at);
    fields(r, v);
    return;
  }
  fieldreader v(u);
  fields(r, v);
}

// One whole record to and from its bytes by its field table.
template <class R, class F>
std::string packrecord(const R& r, F&& fields, std::size_t size = 0) {
  std::string out;
  out.reserve(size);
  packer p(out);
  packfields(r, p, fields);
  return out;
}

template <class R, class F>
R unpackrecord(const std::string& bytes, std::size_t offset, F&& fields) {
  R r;
  unpacker u(bytes, offset);
  unpackfields(u, r, fields);
  return r;
}

}  // namespace core

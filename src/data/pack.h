#pragma once
// Packed records: fields in declared order, text one byte a character and blank padded,
// numbers little-endian, no padding. Every record's pack/unpack is written with these two.
// The reader never fails: a short buffer reads as zeros and blank texts, so a damaged or short
// file unpacks to fields the program can show.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>

namespace core {

class packer {
 public:
  explicit packer(std::string& out) : out_(out) {}
  void text(const std::string& s, std::size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    out_ += t;
  }
  void i16(std::int16_t v) { raw(&v, 2); }
  void i32(std::int32_t v) { raw(&v, 4); }
  void f32(float v) { raw(&v, 4); }
  void f64(double v) { raw(&v, 8); }
  void u8(std::uint8_t v) { raw(&v, 1); }
  std::size_t size() const { return out_.size(); }

 private:
  void raw(const void* p, std::size_t n) {
    // little-endian hosts only (x86-64 and arm64 in their usual modes)
    out_.append(static_cast<const char*>(p), n);
  }
  std::string& out_;
};

class unpacker {
 public:
  unpacker(const std::string& in, std::size_t offset = 0) : in_(in), pos_(offset) {}
  std::string text(std::size_t width) {
    std::string t;
    if (pos_ < in_.size()) t = in_.substr(pos_, width);
    t.resize(width, ' ');
    pos_ += width;
    return t;
  }
  std::int16_t i16() { std::int16_t v = 0; raw(&v, 2); return v; }
  std::int32_t i32() { std::int32_t v = 0; raw(&v, 4); return v; }
  float f32() { float v = 0; raw(&v, 4); return sane(v); }
  double f64() { double v = 0; raw(&v, 8); return sane(v); }
  std::uint8_t u8() { std::uint8_t v = 0; raw(&v, 1); return v; }
  void skip(std::size_t n) { pos_ += n; }
  std::size_t position() const { return pos_; }

 private:
  void raw(void* p, std::size_t n) {
    std::memset(p, 0, n);
    if (pos_ < in_.size()) std::memcpy(p, in_.data() + pos_, std::min(n, in_.size() - pos_));
    pos_ += n;
  }
  // Junk bytes can form NaN or infinity; they read as 0 so sums and displays stay defined.
  template <class F>
  static F sane(F v) { return (v != v || v - v != 0) ? F(0) : v; }
  const std::string& in_;
  std::size_t pos_;
};

}  // namespace core

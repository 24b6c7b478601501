#pragma once
// A value put back as it was when the object goes: a fixture that stands in for the seams of a
// table (a struct of platform::seam members) keeps the whole table, so the program's own
// fillings and fallbacks are there again for the next test, whatever order they run in.
namespace testsupport {

template <class T>
class kept {
 public:
  explicit kept(T& value) : value_(value), saved_(value) {}
  ~kept() { value_ = saved_; }
  kept(const kept&) = delete;
  kept& operator=(const kept&) = delete;

 private:
  T& value_;
  T saved_;
};

}  // namespace testsupport

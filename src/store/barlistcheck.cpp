/*
 * Reads a whole file into memory and tests it from the cheapest check to the dearest: size,
 * opening bytes, then each line's texts and counts. The first check that fails ends the read with
 * a message. Lines gather in a local array that replaces the caller's only after the last one has
 * passed, and size names are converted after that.
 */
#include "store/barlistcheck.h"

#include <cmath>
#include <cstdint>

#include "units/sizes.h"
#include "units/quantities.h"

namespace store {

namespace {

constexpr std::size_t headerbytes = 3000;  // the lines begin here
constexpr char tag[] = "TRILK9X";

// Walks a line's fields by its field table and remembers the first text that holds a byte no
// text of a list holds.
struct textcheck {
  std::string badfield;
  template <class S>
  void text(const char* column, S& field, std::size_t, dbread) {
    // One checker serves a whole line, so the first bad field is kept and later ones are skipped.
    if (!badfield.empty()) return;
    for (const char c : field) {
      const auto b = static_cast<unsigned char>(c);
      // NUL passes because short texts may be padded with it.
      if (b == 0 || b == '\t' || b == '\r' || b == '\n') continue;
      if (b < 0x20 || b == 0x7F) {
        badfield = *column ? column : "a text";
        return;
      }
    }
  }
  // Numbers are not judged here; these empty members only let the field table walk every kind of
  // field.
  template <class I>
  void i32(const char*, I&) {}
  template <class I>
  void i16(const char*, I&) {}
  template <class F>
  void f32(const char*, F&) {}
  template <class F>
  void f64(const char*, F&) {}
  void extra(bool) {}
};

bool headerisalist(const std::string& bytes) {
  // Only the seven letters are compared, without the closing NUL, so a longer tag such as
  // TRILK9XESTMODE passes too.
  if (bytes.compare(0, sizeof tag - 1, tag) == 0) return true;
  // A list whose lines were written before its header holds zeros there.
  for (std::size_t i = 0; i < 200; ++i)
    if (bytes[i] != '\0') return false;
  return true;
}

}  // namespace

platform::fileresult readcheckedbarlistlines(const std::string& path, std::vector<barline>& lines) {
  if (!platform::fileexists(path)) return platform::fileresult::failure("The bar list " + path + " does not exist.");
  std::string bytes;
  if (platform::fileresult r = platform::readall(path, bytes); !r.ok) return r;
  const std::string refused = "The bar list " + path + " cannot be used: ";
  // The first test keeps the unsigned subtraction from wrapping. With 500-byte lines, 4000 bytes
  // make two lines, while 4200 leave 200 over and are refused.
  if (bytes.size() < headerbytes || (bytes.size() - headerbytes) % barlinesize != 0)
    return platform::fileresult::failure(refused + "its " + std::to_string(bytes.size()) +
                                         " bytes are not a header and whole bar lines.");
  if (!headerisalist(bytes)) return platform::fileresult::failure(refused + "it does not begin as a bar list does.");
  const std::size_t count = (bytes.size() - headerbytes) / barlinesize;
  std::vector<barline> read(1);
  read.reserve(count + 1);
  for (std::size_t i = 1; i <= count; ++i) {
    barline& l = read.emplace_back(unpackbarline(bytes, headerbytes + (i - 1) * barlinesize));
    textcheck check;
    eachbarlinefield(l, check);
    if (!check.badfield.empty())
      return platform::fileresult::failure(refused + "line " + std::to_string(i) + " holds control characters in " +
                                           check.badfield + ".");
    // Counts: -1 marks a deleted line; the pieces must fit the line's own field.
    const double pieces = core::linetotalpieces(l);
    // The negated comparison also refuses a NaN total, which a plain "greater than" would let
    // through.
    if (l.qty < -1 || l.req < -1 || l.times < -1 || !(std::fabs(pieces) <= 2147483647.0))
      return platform::fileresult::failure(refused + "line " + std::to_string(i) +
                                           " holds a count of pieces no bar line can hold.");
  }
  if (read.size() < 2) read.emplace_back();
  lines.swap(read);
  core::convertsizestofractionnames(lines);
  return platform::fileresult::success();
}

}  // namespace store

#pragma once
// Small helpers the built-in path rules share (barpath_*.cpp only; not for callers of the path).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bending/paths/barpath.h"
#include "core/mathconst.h"

namespace bending {

// An angle worked out in degrees as its 3-digit text: rounded, halves to the even neighbour,
// held at the ends of the 16-bit range.
std::string angletext(double degrees);

// The dimension's value as a single-precision number, as the angle rules work with it.
inline float len(const pathwork& work, const char* letter) {
  return static_cast<float>(work.value(letter));
}

// Bends 1 to n of a run that starts and ends in a 135-degree hook, right angles between.
std::vector<std::string> hookedrun(std::size_t bends);

// Half of a dimension value, rounded with halves to the even neighbour.
double halflength(std::int32_t value);

// The bar diameter in the unit of the dimension values: quarter-inches with feet-inch texts,
// millimetres (from the size itself, not from the rounded quarter-inches) with metric ones, so
// the two are never mixed.
double diameterindimensionunit(const pathwork& work);

// What a worked-out length below zero is written as.
enum class negativelength {
  keeptext,   // not written: the letter keeps its own text
  writezero,  // written as 0: the leg is drawn as no leg
};

// Worked-out lengths written into the dimension texts for the time of one assembly; the texts
// that stood there go back, last written first, when it goes, so the caller's array is as it
// was even when the assembly throws.
class heldlengths {
 public:
  explicit heldlengths(pathwork& work) : work_(work) {}
  ~heldlengths();
  heldlengths(const heldlengths&) = delete;
  heldlengths& operator=(const heldlengths&) = delete;

  // Writes the length rounded to a whole number. A length beyond 16 bits is not written (the
  // letter keeps its own text rather than a wrapped number); a negative one as `negative` says.
  void put(const std::string& letter, double length, negativelength negative);
  // Writes a length the caller has already made a 16-bit number, as it stands.
  void putcoded(const std::string& letter, std::int16_t length);

 private:
  pathwork& work_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace bending
